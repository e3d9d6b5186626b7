/*
 * Builds test inputs: pictures whose pixels come from a function, PSD, BMP and PNG files written
 * byte by byte in memory, and a fixture that holds every piece of state a sizing handler reads.
 * CoordinatePicture is built through PictureFrom. The file writers share the put helpers, and the
 * PNG writer also checksums its chunks with crc32. Each make* method of the fixture starts from
 * makeLego, so no library flag from an earlier kind carries over.
 */
#include "picturetestutil.h"

#include <QtEndian>

namespace tegulor::test {

QImage CoordinatePicture(int w, int h)
{
    return PictureFrom(w, h, [](int x, int y) {
        // Red and green hold the low bytes of x and y, and blue packs their high parts: (300, 5)
        // gives (44, 5, 16). Colours stay distinct while both coordinates are below 4096.
        return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
    });
}

QImage PictureFrom(int w, int h, const std::function<QRgb(int, int)> &f)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, f(x, y));
    return image;
}

namespace {

// Big-endian, as the PSD and PNG fields need; only the low 16 bits of v are written.
void put16(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    b.append(char((v >> 24) & 0xFF));
    b.append(char((v >> 16) & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

void putLe16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void putLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray MakePsd(const QImage &image, bool withAlpha, int declaredWidth, int declaredHeight)
{
    const int w = image.width();
    const int h = image.height();
    const int channels = withAlpha ? 4 : 3;
    QByteArray b("8BPS");
    put16(b, 1);
    b.append(QByteArray(6, '\0'));
    put16(b, channels);
    // Height comes before width. A non-zero declared size changes only these fields; the pixel
    // data still follows the real image, so the file holds fewer bytes than its header claims.
    put32(b, declaredHeight ? declaredHeight : h);
    put32(b, declaredWidth ? declaredWidth : w);
    put16(b, 8); // depth
    put16(b, 3); // RGB
    put32(b, 0); // colour mode data
    put32(b, 0); // image resources
    put32(b, 0); // layer and mask information
    put16(b, 0); // raw image data
    // Planar order: all red bytes, then all green, then blue, then alpha. A 2 x 1 picture without
    // alpha gives R R G G B B.
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = image.pixel(x, y);
                const int v = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p);
                b.append(char(v));
            }
    return b;
}

QByteArray MakeBmpHeader(int w, int h)
{
    QByteArray b("BM");
    // Rows are padded to a multiple of 4 bytes: w = 10 gives 30 bytes, rounded up to 32.
    const quint32 rowBytes = ((quint32(w) * 3 + 3) / 4) * 4;
    putLe32(b, 54 + rowBytes * quint32(h));
    putLe32(b, 0);
    putLe32(b, 54);
    putLe32(b, 40);
    putLe32(b, quint32(w));
    putLe32(b, quint32(h));
    putLe16(b, 1);
    putLe16(b, 24);
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 2835);
    putLe32(b, 2835);
    putLe32(b, 0);
    putLe32(b, 0);
    b.append(QByteArray(16, '\x7f'));
    return b;
}

QByteArray MakePngHeaderOnly(int w, int h)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    put32(ihdr, quint32(w));
    put32(ihdr, quint32(h));
    ihdr.append(char(8)); // depth
    ihdr.append(char(2)); // truecolour
    ihdr.append(char(0));
    ihdr.append(char(0));
    ihdr.append(char(0));
    // A chunk's length counts only its data, 13 bytes for IHDR. Its CRC covers the type name as
    // well, so the type is written into ihdr and idat before hashing.
    put32(png, 13);
    png.append(ihdr);
    put32(png, crc32(ihdr));
    // A small IDAT (a stored zlib block of zeros): Qt reads the size only
    // once it has seen the first data chunk.
    QByteArray idat("IDAT");
    const QByteArray zlib("\x78\x01\x01\x08\x00\xf7\xff\0\0\0\0\0\0\0\0\0\0\0\0", 19);
    idat.append(zlib);
    put32(png, quint32(zlib.size()));
    png.append(idat);
    put32(png, crc32(idat));
    put32(png, 0);
    png.append("IEND");
    put32(png, crc32(QByteArray("IEND")));
    return png;
}

// Handlers that fetch these four texts by number find text. The options start at 48 x 48 studs
// with a Lego library.
SizingFixture::SizingFixture()
{
    texts.setInterface(47, QStringLiteral("Vertical studs:"));
    texts.setInterface(119, QStringLiteral("Size"));
    texts.setInterface(368, QStringLiteral("pegboard"));
    texts.setInterface(475, QStringLiteral("Picture too tall!"));
    options.HorSize = 48;
    options.VerSize = 48;
    makeLego();
}

void SizingFixture::setPicture(int w, int h)
{
    source.Working = QImage(w, h, QImage::Format_ARGB32);
    source.Working.fill(qRgb(128, 128, 128));
    source.Loaded = source.Working;
    source.Clean = source.Working;
    source.Width = w;
    source.Height = h;
}

void SizingFixture::makeLego()
{
    library.KindName = QStringLiteral("Lego");
    // Clears every kind flag, so each make* below sets only its own flags on a plain base.
    // makeMinisteck changes just the name.
    library.IsBeads = library.IsDuplo = library.IsPlates = library.IsTwoPlus = library.IsOnePlus = false;
}

void SizingFixture::makeDuplo()
{
    makeLego();
    library.IsDuplo = true;
    library.IsTwoPlus = true;
}

void SizingFixture::makePlates()
{
    makeLego();
    library.IsPlates = true;
}

void SizingFixture::makeMinisteck()
{
    makeLego();
    library.KindName = QStringLiteral("Ministeck");
}

void SizingFixture::makeBeads()
{
    makeLego();
    library.IsBeads = true;
}

} // namespace tegulor::test
