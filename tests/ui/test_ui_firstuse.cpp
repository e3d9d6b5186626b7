// The desktop program as a new user meets it: a typed size is a size, the
// status bar follows every grid, a language switch keeps the mosaic's
// figures, "Show saved mosaic" opens the file saved last, the restored
// picture is fitted, the notice fits its texts, disabled items look
// disabled in every skin, and the preferences pages are not empty.
#include "uitestsupport.h"

#include "picture/studgridsizing.h"
#include "ui/desktopopener.h"
#include "ui/floatingwindow.h"
#include "ui/imageview.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"
#include "ui/skins.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// A 451 x 300 picture (the proportion of the sample cat): 64 studs across
// make round(300 / 451 x 64) = 43 rows.
QString WritePicture(const QString &folder, const QString &name, int w = 451, int h = 300)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(picture.save(path));
    return path;
}

int LanguageIndex(ProgramFixture &f, const QString &name)
{
    for (QAction *a : f.find<QMenu>(QStringLiteral("Language1"))->actions())
        if (a->property("languageName").toString() == name)
            return a->property("languageIndex").toInt();
    return -1;
}

struct FirstUse : ::testing::Test {
    ProgramFixture f;
    QString picture;

    void SetUp() override
    {
        WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n"));
        f.start();
        picture = WritePicture(f.state().folders.PicturesFolder, QStringLiteral("Cat.png"));
        f.dialogs().fileAnswers.push_back(picture);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        ASSERT_EQ(f.state().source.Width, 451);
    }

    // Types into the spin's own text field and leaves it with `key`.
    void type(const char *spinName, const QString &text, Qt::Key key)
    {
        auto *spin = f.find<QSpinBox>(QString::fromLatin1(spinName));
        spin->window()->activateWindow();
        QApplication::setActiveWindow(spin->window());
        QApplication::processEvents();
        spin->setFocus();
        auto *field = spin->findChild<QLineEdit *>();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
        QApplication::processEvents();
    }

    QString sizePanel() { return f.find<QLabel>(QStringLiteral("SizePanel"))->text(); }
    QString expectedSizePanel()
    {
        SizingContext ctx = f.state().sizingContext();
        return SizePanelText(ctx);
    }

    const MosaicRunResult &run()
    {
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
        return f.window().mosaicCommands().lastResult();
    }
};

} // namespace

TEST_F(FirstUse, ATypedSizeIsASizeAndTheStatusBarFollows)
{
    f.window().changeTab(0); // the "Mosaic size" panel, as the user opens it
    auto *ver = f.find<QSpinBox>(QStringLiteral("VerSize"));
    const QString start = sizePanel();

    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(30);
        type("HorSize", QStringLiteral("64"), leave);
        EXPECT_EQ(f.state().mosaic.GridWidth, 64);
        EXPECT_EQ(ver->value(), 43) << "leaving with key " << leave;
        EXPECT_EQ(f.state().mosaic.GridHeight, 43);
    }
    // The same grid as the one sizing function (and so tegulor-cli --studs 64).
    const StudGrid grid = SizeStudGrid(QSize(451, 300), GridTable::of(f.state().library),
                                       SizingSettings::from(f.state().options, f.state().library));
    EXPECT_EQ(QSize(grid.Width, grid.Height), QSize(64, 43));
    EXPECT_NE(sizePanel(), start);
    EXPECT_EQ(sizePanel(), expectedSizePanel());
    EXPECT_TRUE(sizePanel().contains(QStringLiteral("51.2 x 34.4 cm"))) << sizePanel().toStdString();

    // A typed height stands; ticking "Automatic vertical size" brings the
    // picture's height back, and the status bar tells it.
    auto *autoSize = f.find<QCheckBox>(QStringLiteral("CBAutoSize"));
    autoSize->setChecked(false);
    type("VerSize", QStringLiteral("20"), Qt::Key_Return);
    EXPECT_EQ(f.state().mosaic.GridHeight, 20);
    EXPECT_TRUE(sizePanel().contains(QStringLiteral("51.2 x 16.0 cm"))) << sizePanel().toStdString();
    autoSize->click();
    ASSERT_TRUE(autoSize->isChecked());
    EXPECT_EQ(f.state().mosaic.GridHeight, 43);
    EXPECT_EQ(sizePanel(), expectedSizePanel());
    EXPECT_TRUE(sizePanel().contains(QStringLiteral("51.2 x 34.4 cm")));

    // The next run lays the typed grid, and the status bar still tells it.
    const MosaicRunResult &result = run();
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished) << result.message.toStdString();
    EXPECT_EQ(result.mosaic.GridWidth, 64);
    EXPECT_EQ(result.mosaic.GridHeight, 43);
    EXPECT_EQ(sizePanel(), expectedSizePanel());

    // A big grid takes the multiplier down to 8: the megabytes follow.
    type("HorSize", QStringLiteral("300"), Qt::Key_Return);
    EXPECT_EQ(f.state().options.MultSpin, 8);
    EXPECT_EQ(sizePanel(), expectedSizePanel());
    EXPECT_EQ(f.state().mosaic.GridHeight, 200); // round(300 / 451 x 300)
    EXPECT_TRUE(sizePanel().contains(QStringLiteral("240.0 x 160.0 cm"))) << sizePanel().toStdString();
}

TEST_F(FirstUse, SwitchingTheLanguageKeepsTheMosaicsFigures)
{
    // Pounds: neither language's fixed caption ("0 USD", "0 EUR") can pass for it.
    f.state().options.CurBox = 2;
    f.state().options.CurrencyCode = QStringLiteral("GBP");
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(24);
    const MosaicRunResult &result = run();
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished);
    auto *est = f.find<QLabel>(QStringLiteral("EstLbl"));
    const QString english = est->text();
    ASSERT_TRUE(english.startsWith(QStringLiteral("Est. cost: "))) << english.toStdString();
    ASSERT_TRUE(english.endsWith(QStringLiteral(" GBP")));
    const QString figure = english.mid(QStringLiteral("Est. cost: ").size());
    const QString used = f.find<QLabel>(QStringLiteral("ColorUsedLbl"))->text();
    f.window().changeTab(0); // a tool window open across the switch

    f.window().changeLanguage(LanguageIndex(f, QStringLiteral("German")));
    EXPECT_EQ(est->text(), QStringLiteral("Gesch. Kosten: ") + figure);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("ColorUsedLbl"))->text(), used);
    // Texts put together at run time are German too.
    EXPECT_TRUE(sizePanel().startsWith(QStringLiteral("Größe: "))) << sizePanel().toStdString();
    // Status panels keep a space before their text.
    const QString status = f.find<QLabel>(QStringLiteral("StatusPanel"))->text().trimmed();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Farbtabelle: "))) << status.toStdString();
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("CBMetric"))->currentText(), QStringLiteral("Metrisch"));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("ShadeLbl"))->text(), QStringLiteral("Schattentiefe"));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("Label7"))->text(), f.state().texts.it(47));
    EXPECT_EQ(f.window().panels().toolWindow()->windowTitle(), QStringLiteral("Mosaikgröße"));

    f.window().changeLanguage(LanguageIndex(f, QStringLiteral("English")));
    EXPECT_EQ(est->text(), english);
    EXPECT_EQ(f.window().panels().toolWindow()->windowTitle(), QStringLiteral("Mosaic size"));
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("CBMetric"))->currentText(), QStringLiteral("Metric"));
}

TEST_F(FirstUse, ShowSavedMosaicOpensTheFileSavedLast)
{
    QStringList opened;
    bool viewerThere = true;
    SetFileOpener([&](const QString &file) {
        opened << file;
        return viewerThere;
    });
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    ASSERT_EQ(run().outcome, MosaicRunOutcome::Finished);
    ASSERT_TRUE(f.state().options.CBPNG || f.state().options.CBJPG || f.state().options.CBBMP);
    f.state().options.CBPNG = true; // the automatic save's format differs from the manual one
    f.state().options.CBJPG = false;
    f.state().options.CBBMP = false;

    f.dialogs().fileAnswers.push_back(f.state().folders.PicturesFolder + QStringLiteral("/mytest.jpg"));
    f.find<QAction>(QStringLiteral("Savemosaic1"))->trigger();
    const QString saved = f.state().folders.PicturesFolder + QStringLiteral("/mytest.jpg");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(f.window().savedMosaic(), saved);
    f.dialogs().clear();
    f.find<QAction>(QStringLiteral("Showmosaic1"))->trigger();
    EXPECT_EQ(opened, QStringList{saved});
    EXPECT_TRUE(f.dialogs().messages.empty());

    // No viewer takes it: the user is told, with the file's name.
    viewerThere = false;
    f.find<QAction>(QStringLiteral("Showmosaic1"))->trigger();
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages.front().text.startsWith(f.state().texts.it(596)));
    EXPECT_TRUE(f.dialogs().messages.front().text.contains(saved));

    // The file is gone: said so, and nothing is handed to the desktop.
    f.dialogs().clear();
    opened.clear();
    ASSERT_TRUE(QFile::remove(saved));
    f.find<QAction>(QStringLiteral("Showmosaic1"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages.front().text.startsWith(f.state().texts.it(597)));
    SetFileOpener({});
}

TEST(UiFirstUse, TheRestoredPictureIsFittedToTheSourceView)
{
    ProgramFixture f;
    const QString picture = WritePicture(QDir::tempPath() + QStringLiteral("/tegulor-firstuse"),
                                         QStringLiteral("Big.png"), 1600, 1000);
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n[Files]\nSource_01=%1\n").arg(picture));
    f.start();
    f.window().resize(1100, 750);
    auto *view = f.find<ImageView>(QStringLiteral("Img_L"));
    ASSERT_TRUE(view->hasImage());
    WaitFor([&]() { return std::abs(view->zoom() - view->fitZoom()) < 0.01; }, 2000);
    EXPECT_NEAR(view->zoom(), view->fitZoom(), 0.01);
    // Fitted, not a thumbnail: the picture fills the view's width.
    EXPECT_GE(view->image().width() * view->zoom() / 100.0, view->viewport()->width() - 2);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST(UiFirstUse, TheNoticeShowsItsWholeTextInEveryLanguage)
{
    for (const char *language : {"English", "German"}) {
        ProgramFixture f;
        WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=%1\n").arg(QLatin1String(language)));
        f.start();
        auto *notice = f.window().findChild<QWidget *>(QStringLiteral("StartupNotice"));
        ASSERT_NE(notice, nullptr) << language;
        const QRect inside = notice->rect();
        QList<QRect> placed;
        for (const char *name : {"NoticeLine1", "NoticeLine2", "NoticeCheck", "NoticeButton"}) {
            auto *w = notice->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            // As wide as its text asks, and inside the window.
            EXPECT_GE(w->width(), w->sizeHint().width()) << language << " " << name;
            EXPECT_GE(w->height(), w->sizeHint().height()) << language << " " << name;
            EXPECT_TRUE(inside.contains(w->geometry())) << language << " " << name;
            for (const QRect &other : placed)
                EXPECT_FALSE(other.intersects(w->geometry())) << language << " " << name;
            placed << w->geometry();
        }
    }
}

TEST(UiFirstUse, DisabledMenuItemsLookDisabledInEverySkin)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    // The "ink" of an item: how far its pixels lie from the menu's
    // background, summed. A disabled item must carry clearly less.
    auto ink = [](const QImage &image, const QRect &r) {
        // The background is the grey most pixels of the item have (a pixel
        // at the edge may belong to the menu's frame).
        int histogram[256] = {};
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++histogram[qGray(image.pixel(x, y))];
        const int bg = static_cast<int>(std::max_element(histogram, histogram + 256) - histogram);
        long long sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += std::abs(qGray(image.pixel(x, y)) - bg);
        return sum;
    };
    for (int skin = 0; skin < SkinNames().size(); ++skin) {
        f.window().applySkin(skin);
        QMenu menu;
        QAction *on = menu.addAction(QStringLiteral("Open project folder"));
        QAction *off = menu.addAction(QStringLiteral("Open project folder"));
        off->setEnabled(false);
        menu.ensurePolished();
        menu.adjustSize();
        const QImage image = menu.grab().toImage();
        const long long enabled = ink(image, menu.actionGeometry(on));
        const long long disabled = ink(image, menu.actionGeometry(off));
        EXPECT_GT(enabled, 0) << SkinNames().at(skin).toStdString();
        EXPECT_LT(disabled * 10, enabled * 7) << SkinNames().at(skin).toStdString();
    }
    f.window().applySkin(3);

    // A command that waits for its feature says so in its tooltip.
    for (const QAction *a : f.window().findChildren<QAction *>()) {
        if (a->objectName() == QLatin1String("Savevideo1"))
            EXPECT_EQ(a->toolTip(), f.state().texts.it(598));
        if (a->objectName() == QLatin1String("Showmosaic1"))
            EXPECT_NE(a->toolTip(), f.state().texts.it(598)); // waits for a save, not a feature
    }
}

TEST(UiFirstUse, PreferencesPagesAreNotEmpty)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    f.window().changeData();
    for (const char *page : {"Sheet4", "Sheet6"}) {
        auto *sheet = f.find<QWidget>(QString::fromLatin1(page));
        ASSERT_NE(sheet, nullptr) << page;
        // A page fills itself when it is shown: show it as a click on its tab does.
        for (QWidget *w = sheet->parentWidget(); w; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                tabs->setCurrentWidget(sheet);
                break;
            }
        int shown = 0;
        for (const QWidget *w : sheet->findChildren<QWidget *>())
            if (auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
                ++shown;
            else if (qobject_cast<const QAbstractButton *>(w))
                ++shown;
        EXPECT_GE(shown, 3) << page;
    }
    // The BrickLink page tells the installed data and what will be set there.
    auto *counts = f.find<QLabel>(QStringLiteral("BLCountsLbl"));
    ASSERT_NE(counts, nullptr);
    EXPECT_TRUE(counts->text().contains(
        QStringLiteral("Bricklink_Colours.xml: %1").arg(f.state().bricklink.colours.size())));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("BLNoteLbl"))->text(), f.state().texts.it(599));
}
