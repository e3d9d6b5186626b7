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

QImage ReadPsdPicture(QIODevice &device, bool *hasAlpha, QString *error)
{
    const PsdHeader header = ReadPsdHeader(device);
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
