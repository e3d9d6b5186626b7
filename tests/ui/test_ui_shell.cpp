// The window's small commands and helpers: version text, status bar texts,
// folding the left panel, zoom buttons, follow-me label, About box, skins,
// dialog filters, the GUI progress and the option bindings.
#include "uitestsupport.h"

#include "core/shippeddata.h"
#include "core/textformat.h"
#include "ui/aboutbox.h"
#include "ui/guidialogs.h"
#include "ui/guiprogress.h"
#include "ui/imageview.h"
#include "ui/optionbindings.h"
#include "ui/skins.h"
#include "ui/statustexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QDialog>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

TEST(UiShell, VersionText)
{
    EXPECT_EQ(VersionText(QStringLiteral("7.2.0.241")), QStringLiteral("v7.2 build 241"));
    EXPECT_EQ(VersionText(QStringLiteral("7.2.1.241")), QStringLiteral("v7.2 build 241"));
    // A build longer than three digits keeps only its first three, so 12345 shows as build 123.
    EXPECT_EQ(VersionText(QStringLiteral("10.4.2.12345")), QStringLiteral("v10.4 build 123"));
    // The program's own version constant must give the same text that the About box shows.
    EXPECT_EQ(VersionText(QStringLiteral(TEGULOR_VERSION)), QStringLiteral("v7.2 build 241"));
}

TEST(UiShell, StatusTexts)
{
    // Byte counts are shown in whole megabytes of 1024 x 1024 bytes, used first and total second,
    // after one leading space.
    EXPECT_EQ(MemoryPanelText(40LL * 1024 * 1024, 2048LL * 1024 * 1024), QStringLiteral(" 40 / 2048 MB"));
    // A total of zero is printed as 0 rather than refused.
    EXPECT_EQ(MemoryPanelText(1536LL * 1024, 0), QStringLiteral(" 2 / 0 MB")); // 1.5 rounds to even
    EXPECT_GT(WorkingSetBytes(), 0);
    EXPECT_GT(AvailablePhysicalBytes(), 0);
    // A fixed moment keeps the day and time stable. The month name comes from the current locale,
    // so only its presence is checked. The day has no leading zero, the hour has one, and three
    // spaces stand before the time.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5));
    const QString date = DatePanelText(when);
    EXPECT_TRUE(date.startsWith(QStringLiteral(" 7 ")));
    EXPECT_TRUE(date.endsWith(QStringLiteral(" 2024   09:05")));
    EXPECT_TRUE(date.contains(QLocale().monthName(3)));
    EXPECT_EQ(PanelWidthFor(QStringLiteral("1234")), 23);   // 5.75 x 4
    EXPECT_EQ(PanelWidthFor(QStringLiteral("12")), 12);     // 11.5 rounds to even
}

TEST(UiShell, StatusBarTicks)
{
    ProgramFixture f;
    // Settings with AdminMode=1 are written before start; the start-up tests show that the
    // start-up notice then stays closed.
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *date = f.find<QLabel>(QStringLiteral("DatePanel"));
    auto *ram = f.find<QLabel>(QStringLiteral("RAMPanel"));
    EXPECT_EQ(date->text(), DatePanelText(QDateTime::currentDateTime()));
    EXPECT_EQ(date->width(), PanelWidthFor(date->text()));
    EXPECT_TRUE(ram->text().endsWith(QStringLiteral(" MB")));
    auto *timer = f.window().findChild<QTimer *>(QStringLiteral("DateTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // Clearing the label and waiting up to three seconds, three ticks of the 1000 ms timer, proves
    // that the timer writes the text again.
    date->clear();
    EXPECT_TRUE(WaitFor([&]() { return !date->text().isEmpty(); }, 3000));
    // The streamed name tells which status bar piece is missing when a lookup fails.
    for (const char *name : {"RAMPanel", "StatusPanel", "SizePanel", "Threshold", "ProgGauge", "TypePanel",
                             "CBMetric", "DatePanel"})
        EXPECT_NE(f.find<QWidget>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("ProgGauge"))->isVisible());
    auto *metric = f.find<QComboBox>(QStringLiteral("CBMetric"));
    EXPECT_EQ(metric->count(), 2);
    EXPECT_EQ(metric->itemText(0), QStringLiteral("Inches"));
    // Inches come first, and index 1 is chosen at start, matching the CBMetric default of 1 in the
    // start-up tests.
    EXPECT_EQ(metric->currentIndex(), 1);
}

TEST(UiShell, FoldingTheLeftPanelRestoresItsWidth)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *left = f.find<QWidget>(QStringLiteral("Leftpanel"));
    auto *label = f.find<QLabel>(QStringLiteral("Label22"));
    // The restore width is read before folding. The first click leaves a 5 pixel strip with ">",
    // and the second puts that width back with "<".
    const int width = f.window().leftPanelRestoreWidth();
    EXPECT_EQ(width, 293);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(f.window().leftPanelCollapsed());
    EXPECT_EQ(left->width(), 5);
    EXPECT_EQ(label->text(), QStringLiteral(">"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(f.window().leftPanelCollapsed());
    EXPECT_EQ(left->width(), width);
    EXPECT_EQ(label->text(), QStringLiteral("<"));
}

TEST(UiShell, ZoomBarAndButtonsDriveTheResultView)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *view = f.find<ImageView>(QStringLiteral("Img_R"));
    auto *bar = f.find<QSlider>(QStringLiteral("ZoomBar"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 50);
    // An image is set first, then the slider value is taken as the zoom percent, so 30 gives 30.0.
    QImage image(4000, 3000, QImage::Format_ARGB32);
    image.fill(Qt::white);
    view->setImage(image);
    bar->setValue(30);
    EXPECT_EQ(view->zoom(), 30.0);
    // The link runs both ways: the 100% button sets the view and moves the slider to 100.
    f.find<QPushButton>(QStringLiteral("Zoom100Btn"))->click();
    EXPECT_EQ(view->zoom(), 100.0);
    EXPECT_EQ(bar->value(), 100);
    f.find<QPushButton>(QStringLiteral("FitBtn"))->click();
    EXPECT_EQ(view->zoom(), std::floor(view->fitZoom())); // rounded down: it still fits
    EXPECT_EQ(bar->value(), static_cast<int>(view->zoom()));
}

TEST(UiShell, FollowMeLabelFollowsItsCheckBox)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *box = f.find<QCheckBox>(QStringLiteral("CBShowLabel"));
    auto *label = f.find<QLabel>(QStringLiteral("BrickLbl"));
    // The label starts hidden with the option off; the box both shows or hides it and writes
    // CBShowLabel.
    EXPECT_FALSE(label->isVisible());
    box->setChecked(true);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(f.state().options.CBShowLabel);
    box->setChecked(false);
    EXPECT_FALSE(label->isVisible());
}

TEST(UiShell, AboutBox)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    // The About1 action opens the dialog as a child of the main window, where it is found by
    // object name. It has a fixed 400 x 90 size, text 109 as its title, and the VersionText form
    // of the version.
    f.find<QAction>(QStringLiteral("About1"))->trigger();
    auto *about = f.window().findChild<QDialog *>(QStringLiteral("AboutBox"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->size(), QSize(400, 90));
    EXPECT_EQ(about->windowTitle(), f.state().texts.it(109));
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("AboutVersion"))->text(), QStringLiteral("v7.2 build 241"));
    about->close();
}

TEST(UiShell, Skins)
{
    // ValidSkin maps indices both below and above the range to DefaultSkin.
    EXPECT_GE(SkinNames().size(), 4);
    EXPECT_EQ(ValidSkin(-1), DefaultSkin);
    EXPECT_EQ(ValidSkin(99), DefaultSkin);
    // ApplySkin changes the application-wide palette, judged here by the lightness of the window
    // colour.
    ApplySkin(1); // dark
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    ApplySkin(0); // light
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);
    // The palette outlives this test, so the default skin is put back for later tests in the same
    // process.
    ApplySkin(DefaultSkin);
}

TEST(UiShell, DialogFilters)
{
    // qtFilter turns pipe-separated description and pattern pairs into Qt filter text. A
    // description with its own parentheses is kept as it is; otherwise the patterns, with
    // semicolons turned into spaces, are added in parentheses. Pairs are joined by ";;", and text
    // with no pipe passes through unchanged.
    EXPECT_EQ(GuiDialogs::qtFilter(QStringLiteral("Project files (*.xml)|*.xml")),
              QStringLiteral("Project files (*.xml)"));
    EXPECT_EQ(GuiDialogs::qtFilter(QStringLiteral("Pictures|*.png;*.jpg|All|*.*")),
              QStringLiteral("Pictures (*.png *.jpg);;All (*.*)"));
    EXPECT_EQ(GuiDialogs::qtFilter(QStringLiteral("Images (*.png)")), QStringLiteral("Images (*.png)"));
}

TEST(UiShell, GuiProgressDrivesTheGauge)
{
    // The gauge starts hidden; start shows it and sets its maximum to the count, and each step
    // moves it on by one.
    QProgressBar gauge;
    gauge.setVisible(false);
    GuiProgress progress(&gauge);
    progress.start(10, QStringLiteral("Rows"));
    EXPECT_FALSE(gauge.isHidden());
    EXPECT_EQ(gauge.maximum(), 10);
    for (int i = 0; i < 10; ++i)
        progress.step();
    EXPECT_EQ(progress.done(), 10);
    EXPECT_EQ(gauge.value(), 10);
    // Reaching the maximum does not end the job; only cancel clears active, and finish hides the
    // gauge.
    EXPECT_TRUE(progress.active());
    progress.cancel();
    EXPECT_FALSE(progress.active());
    progress.finish();
    EXPECT_TRUE(gauge.isHidden());
}

TEST(UiShell, OptionBindingsWriteAndLoad)
{
    Options options;
    QSpinBox spin;
    // The range must hold 48, 200 and 64, or the spin box would clamp them and the checks would
    // fail.
    spin.setRange(8, 1296);
    QCheckBox box;
    QComboBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Each bind copies the record's value into the control, then writes every change of the
    // control back into the record.
    OptionBindings bindings;
    bindings.bind(&spin, options.HorSize);
    bindings.bind(&box, options.CBAutoSave);
    bindings.bind(&list, options.BaseBox);
    EXPECT_EQ(spin.value(), 48);      // the record's value (the designed 48 across) goes into the control
    EXPECT_TRUE(box.isChecked());
    spin.setValue(200);
    box.setChecked(false);
    list.setCurrentIndex(2);
    EXPECT_EQ(options.HorSize, 200);
    EXPECT_FALSE(options.CBAutoSave);
    EXPECT_EQ(options.BaseBox, 2);
    // Changes made straight to the record reach the controls only when load is called.
    options.HorSize = 64;
    options.BaseBox = 1;
    bindings.load();
    EXPECT_EQ(spin.value(), 64);
    EXPECT_EQ(list.currentIndex(), 1);
}

TEST(UiShell, HelpPageIsShipped)
{
    const QString page = ShippedFile(QStringLiteral("help/index.html"));
    const QByteArray html = ReadAll(page);
    ASSERT_FALSE(html.isEmpty()) << page.toStdString();
    EXPECT_TRUE(html.contains("<html"));
    EXPECT_TRUE(html.contains("Create mosaic"));
}
