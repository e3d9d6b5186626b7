#pragma once
// The built-in emergency colour table, written at every start to the
// temporary folder as "EmergencySet.xml" and loaded when the settings name no
// existing table: unity 100, library "Lego", an empty folder, bricklink True,
// catalogue "1.7.12.1", no combo; 16 BrickLink colours and the five bricks
// 3001 (2 x 4), 3002 (2 x 3), 3003 (2 x 2), 3004 (1 x 2) and 3005 (1 x 1),
// each in every colour with amount 0 and file "No file". The name of colour
// 85 is stored over two lines ("Dark Bluish" and "Gray"), and reads back with
// that line break.
#include <QByteArray>
#include <QString>

namespace tegulor {

// The file contents, byte for byte (CR LF line ends).
QByteArray EmergencyTableBytes();

// Writes the table to `path`, replacing any file of that name. Returns false
// when it could not be written.
bool WriteEmergencyTable(const QString &path);

} // namespace tegulor
