// The libcrypto SHA-256 the update downloads are checked with, against the
// published test vectors and against sha256sum on a file.
#include "app/sha256.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using tegulor::Sha256;

TEST(UpdateSha256, KnownVectorsWholeAndInPieces)
{
    const struct {
        QByteArray data;
        QByteArray hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // One object is reused for every case; taking a result starts the hash over, and the second
    // check depends on that.
    Sha256 hash;
    for (const auto &c : cases) {
        hash.addData(c.data);
        EXPECT_EQ(hash.hexResult(), c.hex) << c.data.left(20).constData();
        // Uneven pieces, as a download arrives; the result above started the hash over.
        for (qsizetype at = 0, step = 1; at < c.data.size(); at += step, step = step * 3 + 7)
            hash.addData(QByteArrayView(c.data).sliced(at, std::min(step, c.data.size() - at)));
        EXPECT_EQ(hash.hexResult(), c.hex) << "in pieces: " << c.data.left(20).constData();
    }
    hash.addData("stale");
    // reset() discards "stale", so the result equals the hash of no data, the first case.
    hash.reset();
    EXPECT_EQ(hash.hexResult(), cases[0].hex);
}

TEST(UpdateSha256, FileAgreesWithSha256sum)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.run"));
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized); // more than one read block
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 2654435761u) >> 13);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    ASSERT_TRUE(sum.waitForFinished(30000));
    // FileSha256 must give the same 64 lower-case hex digits that sha256sum prints first.
    EXPECT_EQ(tegulor::FileSha256(path), sum.readAllStandardOutput().left(64));
    // A file that does not exist gives an empty result, not a hash.
    EXPECT_TRUE(tegulor::FileSha256(dir.filePath(QStringLiteral("missing"))).isEmpty());
}
