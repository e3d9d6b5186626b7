#pragma once
// A compound document (the container of legacy Office files) holding one
// stream, written in version 3 layout with 512-byte sectors. The stream is
// padded to 4096 bytes so that it always lives in regular sectors and no mini
// stream is needed; the sector allocation table grows through extra DIFAT
// sectors for streams past about 7 MB.
#include <QByteArray>
#include <QString>

namespace tegulor {

QByteArray WriteCompoundFile(const QString &streamName, const QByteArray &stream);

} // namespace tegulor
