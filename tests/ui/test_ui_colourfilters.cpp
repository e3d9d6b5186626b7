// The "Prepare" and "Transparency" panels on the real main window: the
// colour controls recompute the source view from the loaded colours (a drag
// for its newest position only), the photo filter with its colour dialog,
// the key picked by a click in Trans_L, and the way between both panels.
#include "uitestsupport.h"

#include "picture/chromakey.h"
#include "ui/floatingwindow.h"
#include "ui/imageview.h"
#include "ui/optionpanels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

constexpr QRgb Red = 0xFFC81E1Eu;   // (200, 30, 30): left half
constexpr QRgb Green = 0xFF10F010u; // (16, 240, 16): right half, the key colour

struct ColourPanels : ::testing::Test {
    ProgramFixture f;

    void SetUp() override
    {
        f.start();
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, x < 20 ? Red : Green);
        const QString path = f.state().folders.PicturesFolder + QStringLiteral("/halves.png");
        QDir().mkpath(f.state().folders.PicturesFolder);
        ASSERT_TRUE(picture.save(path));
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        ASSERT_TRUE(f.state().source.isLoaded());
        f.find<QAction>(QStringLiteral("ControlPrepBtn"))->trigger();
        ASSERT_EQ(f.window().panels().dockedPanel(), 2);
    }

    template <typename T>
    T *find(const char *name)
    {
        T *w = f.find<T>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QImage shown() { return find<ImageView>("Img_L")->image(); }
    // Lets the pending recompute run.
    void settle() { QTest::qWait(20); }
};

} // namespace

TEST_F(ColourPanels, AdjustmentsRecomputeFromTheLoadedColours)
{
    EXPECT_TRUE(find<QAction>("ControlPrepBtn")->isEnabled());
    auto *red = find<QSpinBox>("RedSpin");
    EXPECT_EQ(red->minimum(), -10);
    EXPECT_EQ(red->maximum(), 10);
    red->setValue(10);
    f.state().source.PreparedPictureValid = true;
    settle();
    EXPECT_EQ(f.state().options.RedSpin, 10);
    EXPECT_FALSE(f.state().source.PreparedPictureValid);
    EXPECT_EQ(shown().pixel(0, 0), 0xFFFF1E1Eu); // 260 clamps to 255

    // A drag over many positions: the label follows each, the picture is
    // made once for the last one.
    auto *contrast = find<QScrollBar>("ContrastBar");
    EXPECT_EQ(contrast->minimum(), -20);
    const qint64 before = shown().cacheKey();
    for (int v = 1; v <= 20; ++v)
        contrast->setValue(v);
    EXPECT_EQ(shown().cacheKey(), before) << "nothing recomputed during the drag";
    EXPECT_EQ(find<QLabel>("ContrastLbl")->text(), QStringLiteral("Contrast: 20"));
    settle();
    // Red 255 -> 128 + 127 x 1.6 clamps; green 30 -> 128 - 98 x 1.6 < 0.
    EXPECT_EQ(shown().pixel(0, 0), 0xFFFF0000u);

    find<QScrollBar>("SatBar")->setValue(-20);
    settle();
    EXPECT_EQ(find<QLabel>("SatLbl")->text(), QStringLiteral("Saturation: -20"));
    EXPECT_EQ(qRed(shown().pixel(0, 0)), qGreen(shown().pixel(0, 0)));

    // Back to 0: the loaded picture exactly.
    red->setValue(0);
    contrast->setValue(0);
    find<QScrollBar>("SatBar")->setValue(0);
    settle();
    EXPECT_EQ(shown(), f.state().source.Clean);
    EXPECT_FALSE(find<QLabel>("PictCols")->pixmap().isNull());
}

TEST_F(ColourPanels, PhotoFilterColourStrengthAndEffect)
{
    auto *effects = find<QComboBox>("FilterFXBox");
    ASSERT_EQ(effects->count(), 44);
    EXPECT_EQ(effects->itemText(10), QStringLiteral("Average "));
    EXPECT_EQ(effects->currentIndex(), 17);
    EXPECT_EQ(find<QScrollBar>("FilterBar")->value(), 50);
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("Filter strength: 50%"));

    // The filter is off: a new colour is only stored.
    f.dialogs().colourAnswers.push_back(QRgb(0xFFFF8000u));
    find<QToolButton>("FilterShape")->click();
    settle();
    EXPECT_EQ(f.state().options.FilterShape, 0xFF8000u);
    EXPECT_EQ(shown().pixel(0, 0), Red);
    EXPECT_EQ(f.dialogs().colourCaptions, QStringList{QStringLiteral("Set color")});

    effects->setCurrentIndex(4); // Multiply
    find<QScrollBar>("FilterBar")->setValue(100);
    find<QCheckBox>("CBFilter")->setChecked(true);
    settle();
    EXPECT_EQ(f.state().options.FilterFXBox, 4);
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("Filter strength: 100%"));
    EXPECT_EQ(shown().pixel(0, 0), qRgb(200, 15, 0));   // 30 x 128 / 255 = 15.06
    EXPECT_EQ(f.state().source.Working.pixel(0, 0), Red) << "the filter is composed, not burnt into Working";

    // A cancelled colour dialog keeps the colour.
    f.dialogs().colourAnswers.push_back(std::nullopt);
    find<QToolButton>("FilterShape")->click();
    EXPECT_EQ(f.state().options.FilterShape, 0xFF8000u);

    find<QCheckBox>("CBFilter")->setChecked(false);
    settle();
    EXPECT_EQ(shown().pixel(0, 0), Red);
}

TEST_F(ColourPanels, HueFactorShownHereAndOnTheColourPanel)
{
    // One option, two boxes: `CBHue` stays the only control of that name
    // (on the colour panel); the box here sets the same option and both
    // follow a change made in the other.
    auto *here = find<QCheckBox>("CBHuePrep");
    EXPECT_EQ(here->text(), QStringLiteral(" Include Hue factor"));
    EXPECT_FALSE(here->isChecked());
    here->setChecked(true);
    EXPECT_TRUE(f.state().options.CBHue);

    find<QPushButton>("ControlColorBtn")->click();
    ASSERT_EQ(f.window().panels().dockedPanel(), 1);
    EXPECT_EQ(f.window().findChildren<QCheckBox *>(QStringLiteral("CBHue")).size(), 1);
    auto *there = find<QCheckBox>("CBHue");
    ASSERT_NE(there, nullptr);
    EXPECT_TRUE(there->isChecked());
    there->setChecked(false);
    EXPECT_FALSE(f.state().options.CBHue);
    EXPECT_FALSE(here->isChecked()) << "the box here follows at once";
    here->setChecked(true);
    EXPECT_TRUE(there->isChecked());
}

TEST_F(ColourPanels, KeyPickedInTheTransparencyPanel)
{
    find<QToolButton>("TransShape")->click();
    ASSERT_EQ(f.window().panels().dockedPanel(), 9);
    auto *original = find<ImageView>("Trans_L");
    auto *preview = find<ImageView>("Trans_R");
    ASSERT_TRUE(original->hasImage());
    EXPECT_EQ(find<QScrollBar>("TolBar")->value(), 5);
    EXPECT_EQ(find<QScrollBar>("FeathBar")->value(), 1);
    EXPECT_EQ(find<QScrollBar>("BackBar")->value(), 10);

    // A click on the right (green) half picks the key.
    const QPointF at = original->imageToView(QPointF(30.5, 10.5));
    QTest::mouseClick(original->viewport(), Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(f.state().source.KeyPoint, QPoint(30, 10));
    EXPECT_EQ(qAlpha(preview->image().pixel(35, 5)), 0);
    EXPECT_EQ(qAlpha(preview->image().pixel(19, 5)), 128) << "feather 1 next to the keyed half";
    EXPECT_EQ(qAlpha(preview->image().pixel(5, 5)), 255);
    EXPECT_FALSE(f.state().source.HasTransparency) << "not applied until ticked";

    find<QScrollBar>("FeathBar")->setValue(0);
    EXPECT_EQ(qAlpha(preview->image().pixel(19, 5)), 255);

    // The preview's background: grey round(BackBar x 255 / 25), seen above
    // the fitted picture and through its keyed half.
    auto *back = find<QScrollBar>("BackBar");
    for (const auto &[position, grey] : {std::pair{10, 102}, {25, 255}, {0, 0}, {13, 133}}) {
        back->setValue(position);
        const QImage seen = preview->viewport()->grab().toImage();
        EXPECT_EQ(seen.pixel(2, 2) & 0xFFFFFFu, qRgb(grey, grey, grey) & 0xFFFFFFu) << position;
        const QPoint keyed = preview->imageToView(QPointF(35.5, 15.5)).toPoint();
        EXPECT_EQ(seen.pixel(keyed) & 0xFFFFFFu, qRgb(grey, grey, grey) & 0xFFFFFFu) << position;
    }

    find<QPushButton>("DoneBtn")->click();
    ASSERT_EQ(f.window().panels().dockedPanel(), 2);
    find<QCheckBox>("CBTrans")->setChecked(true);
    settle();
    ASSERT_TRUE(f.state().source.HasTransparency);
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(35, 5)), 0);
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(5, 5)), 255);

    // A rectangle drawn in the preview is cut away instead of the key
    // colour; the next preview after that click drops it.
    find<QToolButton>("TransShape")->click();
    const QPoint from = preview->imageToView(QPointF(2.5, 2.5)).toPoint();
    const QPoint to = preview->imageToView(QPointF(9.5, 7.5)).toPoint();
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(preview->viewport(), to);
    QTest::mouseRelease(preview->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(f.state().source.KeyArea, QRect(2, 2, 7, 5)) << "the pixels from (2, 2) up to the release at (9, 7)";
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(35, 5)), 255) << "the area replaces the key colour";
    find<QScrollBar>("TolBar")->setValue(4);
    EXPECT_TRUE(f.state().source.KeyArea.isEmpty());
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(f.state().source.WithAlpha.pixel(35, 5)), 0);

    // Unticked: the key is dropped (the file had no alpha of its own).
    find<QCheckBox>("CBTrans")->setChecked(false);
    settle();
    EXPECT_FALSE(f.state().source.HasTransparency);
}
