#pragma once
// The pegboard side of the goo brush: the pegboard picture and its pegs, the
// translucent peg overlay laid over the goo picture, and the bead preview.
//
// A pegboard picture marks every peg with an opaque black pixel; its code is
// the part of the file name after the last "_" ("Heart_5.png" has code "5").
// The code chooses the bead size: "1" large, "5" medium, anything else small.
//
// The goo picture is height pixels high and Round(a / c x height) wide for an
// a x c pegboard, so one pegboard pixel spans height / c goo pixels both ways.
// The peg list stays in pegboard pixels; GooPegPoint maps a peg to the goo
// pixel under the centre of its pegboard pixel, and both the grey peg marks
// of the overlay and the preview's bead colours use that one point.
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QVector>
#include <optional>

namespace tegulor {

struct GooPegboard {
    QString File;
    QString PegboardCode; // file-name part after the last "_"
    QImage Picture;       // Format_ARGB32
    QVector<QPoint> Pegs; // black pixels, column by column (x, then y)

    QSize size() const { return Picture.size(); }
};

// The pegs of a pegboard picture: its opaque black pixels, column by column.
QVector<QPoint> PegboardPegs(const QImage &picture);

// "Heart_5.png" -> "5"; a name without "_" gives the whole base name.
QString PegboardCodeOfFile(const QString &file);

// Reads a pegboard picture (ReadPegboardPicture) and its pegs. A missing,
// unreadable, empty or too large file gives no value and a sentence naming
// the file in *error.
std::optional<GooPegboard> ReadGooPegboard(const QString &file, QString *error = nullptr);

// Disc radius of the overlay's dark peg discs (32, 16, 8) and of the preview's
// beads (12, 7, 4), by pegboard code.
int PegOverlayRadius(const QString &code);
int PegPreviewRadius(const QString &code);

// The goo pixel that shows pegboard pixel `peg` on a goo picture of gooSize
// made for a pegboard of boardSize.
QPoint GooPegPoint(QPoint peg, QSize boardSize, QSize gooSize);

// The peg overlay picture, gooSize: white, with the softened dark outline
// of the pegs (black discs of PegOverlayRadius around every peg) and a grey
// disc of radius 3 on every peg. Opaque Format_ARGB32; this is what the
// temporary "goo~.bmp" holds.
QImage BuildPegOverlay(const GooPegboard &pegboard, QSize gooSize);

// The overlay as a translucent layer of gooSize: inside the pegboard's
// softened outline the picture shows through untouched, outside it a pale
// veil lies over the picture, and the grey peg marks are drawn mostly
// opaque. Format_ARGB32_Premultiplied.
QImage PegOverlayLayer(const GooPegboard &pegboard, QSize gooSize);

// The goo picture with the layer blended over it (what the view shows,
// without the brush circle).
QImage BlendPegOverlay(const QImage &goo, const QImage &layer);

// The preview's background: light grey, so that white beads show.
inline constexpr QRgb GooPreviewBackground = 0xFFD8D8D8;

// The pegboard preview: a light grey picture of the pegboard's size with a disc
// of PegPreviewRadius on every peg, each in the goo picture's colour at the
// peg's GooPegPoint.
QImage BuildGooPreview(const GooPegboard &pegboard, const QImage &goo);

} // namespace tegulor
