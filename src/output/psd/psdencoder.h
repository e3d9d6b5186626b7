#pragma once
// A writer of layered pictures in the PSD format (version 1, 8-bit RGB):
// named layers, bottom layer first, each cut to its own box with an alpha
// channel, hidden layers flagged, every channel run-length encoded
// (PackBits), and the merged picture after them. Layer names go out twice:
// as the Pascal name (UTF-8 bytes, at most 255) and as the Unicode name
// block, which readers prefer.
//
// The pictures are asked for row by row (PsdSource), so no whole layer
// picture is ever held: a layer row names only the stretches its pixels
// cover, and the rest of the row is written as transparent runs.
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

class QIODevice;

namespace tegulor {

class Progress;

struct PsdLayerInfo {
    QString Name;
    QRect Box;          // in picture pixels; an empty box writes no layer
    bool Visible = true;
};

class PsdSource {
public:
    virtual ~PsdSource() = default;
    virtual QSize size() const = 0;
    virtual int layerCount() const = 0;
    // Layer i, the bottom layer first.
    virtual PsdLayerInfo layer(int i) const = 0;
    // Picture row y of layer i across its box: out[x - box.left()] for the
    // pixels inside `spans` (start relative to box.left(), count); ARGB,
    // not premultiplied. Pixels outside the spans are transparent.
    virtual void layerRow(int i, int y, QRgb *out, std::vector<std::pair<int, int>> &spans) const = 0;
    // Row y of the merged picture (opaque RGB), the full width.
    virtual void mergedRow(int y, QRgb *out) const = 0;
};

// Largest side a PSD version 1 file may have.
inline constexpr int PsdMaxSide = 30000;

// Writes the file; false with *error set when the picture is too large or
// the device fails. One progress step per layer when a progress is given;
// a cancel stops the write (false).
bool WritePsd(const PsdSource &source, QIODevice *device, QString *error, Progress *progress = nullptr);

// PackBits of a row of bytes, appended to `out`.
void PackBits(const unsigned char *data, int count, std::vector<unsigned char> &out);

} // namespace tegulor
