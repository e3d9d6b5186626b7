#include "picture/psdreader.h"

#include <QIODevice>

// The one place where stb_image is compiled, with only its PSD decoder and
// without its own file functions: it reads through a QIODevice.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PSD
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <memory>

namespace tegulor {

namespace {

int readCallback(void *user, char *data, int size)
{
    auto *device = static_cast<QIODevice *>(user);
    const qint64 n = device->read(data, size);
    return n < 0 ? 0 : static_cast<int>(n);
}

void skipCallback(void *user, int n)
{
    auto *device = static_cast<QIODevice *>(user);
    if (n < 0) {
        device->seek(std::max<qint64>(0, device->pos() + n));
        return;
    }
    if (device->isSequential()) {
        device->skip(n);
        return;
    }
    // Seeking past the end must read as end of file, not as a hole.
    device->seek(std::min(device->size(), device->pos() + n));
}

int eofCallback(void *user)
{
    auto *device = static_cast<QIODevice *>(user);
    return device->atEnd() ? 1 : 0;
}

const stbi_io_callbacks deviceCallbacks = {readCallback, skipCallback, eofCallback};

} // namespace

bool LooksLikePsd(const QByteArray &head)
{
    return head.size() >= 4 && std::memcmp(head.constData(), "8BPS", 4) == 0;
}

PsdHeader ReadPsdHeader(QIODevice &device)
{
    // 26 bytes: signature, version, 6 reserved, channels, height, width,
    // depth, colour mode; all big-endian.
    PsdHeader header;
    const QByteArray head = device.peek(26);
    if (head.size() < 26 || !LooksLikePsd(head))
        return header;
    const auto *b = reinterpret_cast<const unsigned char *>(head.constData());
    auto be16 = [b](int at) { return (b[at] << 8) | b[at + 1]; };
    auto be32 = [b](int at) {
        return (quint32(b[at]) << 24) | (quint32(b[at + 1]) << 16) | (quint32(b[at + 2]) << 8)
               | quint32(b[at + 3]);
    };
    header.version = be16(4);
    header.channels = be16(12);
    const quint32 h = be32(14);
    const quint32 w = be32(18);
    header.depth = be16(22);
    header.colourMode = be16(24);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return header;
    header.width = static_cast<qint64>(w);
    header.height = static_cast<qint64>(h);
    header.valid = true;
    return header;
}

namespace {

quint32 readBe(QIODevice &device, int bytes, bool *ok)
{
    const QByteArray b = device.read(bytes);
    if (b.size() != bytes) {
        *ok = false;
        return 0;
    }
    quint32 v = 0;
    for (const char c : b)
        v = (v << 8) | static_cast<unsigned char>(c);
    return v;
}

} // namespace

bool PsdDataComplete(QIODevice &device, const PsdHeader &header)
{
    if (!header.valid || device.isSequential())
        return false;
    const qint64 start = device.pos();
    const qint64 size = device.size();
    bool ok = device.seek(26);
    // Colour mode data, image resources, layer and mask information: each a
    // 4-byte length and that many bytes.
    for (int section = 0; ok && section < 3; ++section) {
        const quint32 length = readBe(device, 4, &ok);
        ok = ok && device.pos() + qint64(length) <= size && device.seek(device.pos() + length);
    }
    const quint32 compression = ok ? readBe(device, 2, &ok) : 0;
    const qint64 channels = header.channels;
    const qint64 rowBytes = header.depth == 1 ? (header.width + 7) / 8 : header.width * (header.depth / 8);
    if (ok && compression == 0) {
        ok = device.pos() + channels * header.height * rowBytes <= size;
    } else if (ok && compression == 1) {
        // RLE: one 16-bit byte count per row and channel, then the rows.
        const qint64 rows = channels * header.height;
        ok = device.pos() + 2 * rows <= size;
        qint64 total = 0;
        for (qint64 row = 0; ok && row < rows; row += 32768) {
            const qint64 n = std::min<qint64>(32768, rows - row);
            const QByteArray counts = device.read(2 * n);
            ok = counts.size() == 2 * n;
            for (qint64 i = 0; ok && i < n; ++i)
                total += (static_cast<unsigned char>(counts[2 * i]) << 8)
                         | static_cast<unsigned char>(counts[2 * i + 1]);
        }
        ok = ok && device.pos() + total <= size;
    } else {
        ok = false; // the decoder reads raw and RLE data only
    }
    device.seek(start);
    return ok;
}

QImage ReadPsdPicture(QIODevice &device, bool *hasAlpha, QString *error)
{
    const PsdHeader header = ReadPsdHeader(device);
    if (!PsdDataComplete(device, header)) {
        if (error)
            *error = QStringLiteral("incomplete or unsupported data");
        return {};
    }
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void *)> pixels(
        stbi_load_from_callbacks(&deviceCallbacks, &device, &w, &h, &channels, 4),
        stbi_image_free);
    if (!pixels || w <= 0 || h <= 0) {
        if (error)
            *error = QString::fromLatin1(stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return {};
    }
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("out of memory");
        return {};
    }
    const stbi_uc *src = pixels.get();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += 4)
            line[x] = qRgba(src[0], src[1], src[2], src[3]);
    }
    // The decoder always answers 4 channels; the header tells whether the
    // file has a fourth (alpha) channel beside red, green and blue.
    if (hasAlpha)
        *hasAlpha = header.channels >= 4;
    return image;
}

} // namespace tegulor
