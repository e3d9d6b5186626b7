#pragma once
// Reading the merged picture of a Photoshop file (PSD). The layers are not
// read: the composite image that Photoshop stores beside them is the picture.
#include <QImage>
#include <QString>

class QIODevice;

namespace tegulor {

struct PsdHeader {
    bool valid = false;
    int version = 0;    // 1 for PSD (2 would be the large-document PSB form)
    qint64 width = 0;
    qint64 height = 0;
    int channels = 0;   // channels of the merged picture, alpha included
    int depth = 0;      // bits per channel
    int colourMode = 0; // 3 = RGB, the only mode the decoder reads
};

// True when the data starts with the Photoshop signature "8BPS".
bool LooksLikePsd(const QByteArray &head);

// Reads only the 26-byte header (no pixel memory is allocated); the device's
// position does not move.
PsdHeader ReadPsdHeader(QIODevice &device);

// True when the file holds every byte its header and section lengths
// promise for the merged picture (raw or RLE data). The decoder itself
// would fill a cut-off file with zeros.
bool PsdDataComplete(QIODevice &device, const PsdHeader &header);

// Reads the merged picture as Format_ARGB32 (alpha 255 where the file has no
// alpha channel). On failure returns a null image and sets `error` to the
// decoder's reason. The caller checks the header against its pixel budget
// before calling this.
QImage ReadPsdPicture(QIODevice &device, bool *hasAlpha, QString *error);

} // namespace tegulor
