// The libpng encoder of the result images: a device that fails midway gives
// an error (not a crash or a success), and pictures of other formats than
// 32-bit come out with the same pixels.
#include "output/pngencoder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tegulor;

namespace
{

// Takes `room` bytes, then refuses every write, as a full disk does.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 room)
        : m_room(room)
    {
    }

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        // A chunk larger than the room left is refused whole, with no partial write, and the
        // device's error text is set.
        if (m_room < length) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= length;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_room;
};

QImage gradient(QImage::Format format)
{
    QImage picture(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    return picture.convertToFormat(format);
}

} // namespace

TEST(PngEncoder, AFailingDeviceGivesItsError)
{
    // Each budget stops the stream at a different depth; even 2000 bytes is short of the 9216 raw
    // bytes of a 64 x 48 RGB picture that level 0 stores uncompressed.
    for (const qint64 room : { qint64(0), qint64(40), qint64(2000) }) {
        SCOPED_TRACE(room);
        FullDevice device(room);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        QString error;
        EXPECT_FALSE(EncodePng(gradient(QImage::Format_ARGB32), &device, 0, &error));
        // The device's own error text must come back unchanged in error.
        EXPECT_EQ(error, QStringLiteral("No space left on device"));
    }
    QBuffer none;
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    QString error;
    // A null image must be refused with some error text, even on a device that accepts everything.
    EXPECT_FALSE(EncodePng(QImage(), &none, 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PngEncoder, EveryFormatAndLevelKeepsThePixels)
{
    for (const QImage::Format format : { QImage::Format_ARGB32, QImage::Format_RGB32,
             QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB16 }) {
        const QImage source = gradient(format);
        // The expected pixels come from the converted source, so RGB16's lost low bits are already
        // in them, and dropping alpha matches the opaque output.
        const QImage expected = source.convertToFormat(QImage::Format_RGB32);
        for (const int level : { 0, 1, 6, 9 }) {
            SCOPED_TRACE(QStringLiteral("format %1 level %2").arg(format).arg(level).toStdString());
            QBuffer buffer;
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            QString error;
            ASSERT_TRUE(EncodePng(source, &buffer, level, &error)) << qPrintable(error);
            const QImage back = QImage::fromData(buffer.data(), "png");
            ASSERT_FALSE(back.isNull());
            EXPECT_FALSE(back.hasAlphaChannel());
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), expected);
        }
    }
}
