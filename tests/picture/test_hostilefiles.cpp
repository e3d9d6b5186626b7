// Damaged and hostile picture files: mutated and cut-off copies of small
// pictures of every format are read; each read either succeeds within the
// budget or reports an error, and never crashes or allocates past it.
#include "picturetestutil.h"
#include "picture/imageio.h"
#include "support/testhome.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Encodes the picture into memory through a QBuffer. A failed save only records a test failure, so
// the bytes may come back empty; the ASSERT_FALSE on each seed's data stops the run before an
// empty seed reaches the modulo arithmetic below.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return data;
}

} // namespace

TEST(HostileFiles, MutatedAndCutFilesAreReportedOrRead)
{
    ScopedHome home;
    QImage picture = CoordinatePicture(23, 17);
    // One half-transparent pixel gives the PNG and PSD seeds an alpha channel to damage. The BMP
    // and JPEG seeds are converted to RGB32 first, so they carry none.
    picture.setPixel(3, 3, qRgba(1, 2, 3, 40));
    const struct {
        const char *name;
        QByteArray data;
    } seeds[] = {
        {"seed.png", encoded(picture, "PNG")},
        {"seed.bmp", encoded(picture.convertToFormat(QImage::Format_RGB32), "BMP")},
        {"seed.jpg", encoded(picture.convertToFormat(QImage::Format_RGB32), "JPEG")},
        {"seed.gif", ReadAll(TestData(QStringLiteral("pictures/no_time_for_that_tiny.gif")))},
        {"seed.psd", MakePsd(picture, true)},
        {"seed_rle.psd", ReadAll(TestData(QStringLiteral("pictures/tiny_alpha.psd")))},
    };
    constexpr qint64 budget = 1'000'000;
    // A fixed seed makes every run apply the same mutations, so a crashing file can be reproduced.
    std::mt19937 random(2024);
    const QString path = home.file(QStringLiteral("mutant"));
    int read = 0, refused = 0;
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.name);
        ASSERT_FALSE(seed.data.isEmpty());
        // Each seed is damaged 150 times, and each damaged copy overwrites the same file before it
        // is read.
        for (int round = 0; round < 150; ++round) {
            QByteArray data = seed.data;
            // Every fifth round (30 of the 150) cuts the file to a random length from 0 to size -
            // 1, so an empty file is possible. The other rounds overwrite 1 to 8 randomly chosen
            // bytes with random values. The same byte can be hit twice, or rewritten to its old
            // value.
            if (round % 5 == 0) {
                data.truncate(static_cast<int>(random() % data.size()));
            } else {
                const int flips = 1 + static_cast<int>(random() % 8);
                for (int i = 0; i < flips; ++i)
                    data[static_cast<int>(random() % data.size())] = static_cast<char>(random());
            }
            ASSERT_TRUE(WriteAll(path, data));
            const PictureReadResult r = ReadPictureFile(path, budget);
            if (r.ok()) {
                ++read;
                // A successful read must fit the one-million-pixel budget and arrive as ARGB32,
                // whatever the damage did to the header.
                EXPECT_LE(qint64(r.image.width()) * r.image.height(), budget);
                EXPECT_EQ(r.image.format(), QImage::Format_ARGB32);
            } else {
                ++refused;
                // A refused read must give no image at all and a non-empty message.
                EXPECT_TRUE(r.image.isNull());
                EXPECT_FALSE(r.error.isEmpty());
            }
        }
    }
    // Both counters must be above zero: the mutations must produce refused files and still leave
    // some readable ones.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}
