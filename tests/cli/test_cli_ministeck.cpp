// tegulor-cli mosaic with the shipped Ministeck table: pieces with L-shapes,
// the cost of sets and strips, a layout repeated exactly by --seed, and a
// seed that is not a number refused.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

QString writePicture(const ScopedHome &home)
{
    QImage picture(120, 90, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 120, 90);
    gradient.setColorAt(0, QColor(240, 200, 60));
    gradient.setColorAt(0.5, QColor(200, 30, 30));
    gradient.setColorAt(1, QColor(30, 60, 160));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QString path = home.file(QStringLiteral("picture.png"));
    picture.save(path);
    return path;
}

} // namespace

TEST(CliMinisteck, SeededLayoutRepeatsAndCostsSetsAndStrips)
{
    ScopedHome home;
    const QString table = qEnvironmentVariable("TEGULOR_DATA_DIR") + QStringLiteral("/tables/Ministeck.xml");
    const QString picture = writePicture(home);
    auto run = [&](const QString &out, const QString &seed) {
        return RunCli({QStringLiteral("mosaic"), picture, QStringLiteral("--studs"), QStringLiteral("40"),
                       QStringLiteral("--table"), table, QStringLiteral("--out"), home.file(out),
                       QStringLiteral("--seed"), seed, QStringLiteral("--set-price"), QStringLiteral("1.25")},
                      home.path());
    };
    const CliRun first = run(QStringLiteral("a"), QStringLiteral("5"));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("L-shape"))) << first.out.toStdString();
    const QRegularExpression costLine(QStringLiteral("Est\\. cost: (\\d+\\.\\d\\d) EUR"));
    const QRegularExpressionMatch cost = costLine.match(first.out);
    ASSERT_TRUE(cost.hasMatch()) << first.out.toStdString();
    EXPECT_GT(cost.captured(1).toDouble(), 0.0);

    const CliRun second = run(QStringLiteral("b"), QStringLiteral("5"));
    const CliRun other = run(QStringLiteral("c"), QStringLiteral("6"));
    ASSERT_EQ(second.code, 0);
    ASSERT_EQ(other.code, 0);
    const QImage a(home.file(QStringLiteral("a/picture_Result.png")));
    const QImage b(home.file(QStringLiteral("b/picture_Result.png")));
    const QImage c(home.file(QStringLiteral("c/picture_Result.png")));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), QSize(40 * 20, 30 * 20));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    const CliRun bad = run(QStringLiteral("d"), QStringLiteral("abc"));
    EXPECT_NE(bad.code, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--seed"))) << bad.err.toStdString();
}
