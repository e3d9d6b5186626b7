// The photo mosaic in the window: the Pictures button makes a picture table
// from a folder, and the colour matching panel's MosaicGroup follows it.
#include "uitestsupport.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

TEST(UiPhotoMosaic, PicturesButtonMakesATableAndTheGroupFollowsIt)
{
    ProgramFixture f;
    f.start();
    const QString pics = f.home().file(QStringLiteral("pics"));
    QDir().mkpath(pics);
    for (const char *name : {"Red_1.bmp", "Red_2.bmp", "Blue_1.bmp"}) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QString::fromLatin1(name).startsWith(QLatin1String("Red")) ? Qt::red : Qt::blue);
        ASSERT_TRUE(image.save(pics + QLatin1Char('/') + QString::fromLatin1(name), "BMP"));
    }

    // A table without pictures: the options are off and disabled.
    f.window().changeTab(1);
    auto *mosaic = f.find<QRadioButton>(QStringLiteral("RBMosaic"));
    auto *usePict = f.find<QRadioButton>(QStringLiteral("RBUsePict"));
    auto *grid = f.find<QTableWidget>(QStringLiteral("LibColorGrid"));
    ASSERT_TRUE(mosaic && usePict && grid);
    EXPECT_FALSE(mosaic->isEnabled());
    EXPECT_FALSE(usePict->isEnabled());

    auto *button = f.find<QPushButton>(QStringLiteral("PictureBtn"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    f.dialogs().yesNoAnswers = {true};
    f.dialogs().fileAnswers = {pics};
    f.dialogs().textAnswers = {QStringLiteral("Window tiles")};
    button->click();
    EXPECT_TRUE(f.state().DataFile.endsWith(QStringLiteral("/Window tiles.xml"))) << f.state().DataFile.toStdString();
    EXPECT_TRUE(f.state().library.AllPicturesPresent);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Blue_1.bmp"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("Blue"));

    EXPECT_TRUE(mosaic->isEnabled());
    EXPECT_FALSE(usePict->isEnabled()); // only with RBMosaic ticked
    mosaic->click();
    EXPECT_TRUE(f.state().options.RBMosaic);
    ASSERT_TRUE(usePict->isEnabled());
    usePict->click();
    EXPECT_TRUE(f.state().options.RBUsePict);
    if (auto *cb3d = f.find<QWidget>(QStringLiteral("CB3D"))) {
        EXPECT_FALSE(cb3d->isEnabled());
    }
    mosaic->click(); // unticking the photo mosaic unticks the picture layout
    EXPECT_FALSE(f.state().options.RBMosaic);
    EXPECT_FALSE(f.state().options.RBUsePict);
    EXPECT_FALSE(usePict->isEnabled());
}
