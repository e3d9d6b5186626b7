// The "Print special" panel: studs per page and the page count it shows,
// Print writing the PDF blueprint of the last mosaic and handing it to the
// desktop's viewer, a blueprint file another program holds (messages 281 and
// 282, nothing written), and a failed save logged as E025.
#include "uitestsupport.h"

#include "engine/mosaicresult.h"
#include "support/pdfreaders.h"
#include "ui/desktopopener.h"
#include "ui/dockprintpanel.h"
#include "ui/floatingwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

struct PrintSpecialFixture : ::testing::Test {
    ProgramFixture f;

    void SetUp() override
    {
        // Record what would open in the desktop's viewer.
        previousOpener = ui::SetFileOpener([this](const QString &file) {
            opened << file;
            return true;
        });
        f.start();
        QImage picture(120, 60, QImage::Format_RGB32);
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                picture.setPixel(x, y, x < 60 ? qRgb(220, 20, 20) : qRgb(20, 50, 170));
        const QString path = f.state().folders.PicturesFolder + QStringLiteral("/Flag.png");
        QDir().mkpath(f.state().folders.PicturesFolder);
        ASSERT_TRUE(picture.save(path));
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(40);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
        ASSERT_TRUE(f.window().mosaicCommands().lastResult().mosaic.valid);
        f.find<QAction>(QStringLiteral("SpecialPrntBtn"))->trigger();
        panel = f.find<ui::DockPrintPanel>(QStringLiteral("DockPrint"));
        ASSERT_NE(panel, nullptr);
    }

    template <typename T>
    T *in(const char *name)
    {
        return panel->findChild<T *>(QString::fromLatin1(name));
    }

    void TearDown() override { ui::SetFileOpener(previousOpener); }

    ui::DockPrintPanel *panel = nullptr;
    QStringList opened;
    ui::FileOpener previousOpener;
};

} // namespace

TEST_F(PrintSpecialFixture, StudsPerPageSetThePageCountAndPrintOpensTheBlueprint)
{
    EXPECT_EQ(f.window().panels().dockedPanel(), 7);
    auto *studs = in<QSpinBox>("PrintHor");
    ASSERT_NE(studs, nullptr);
    EXPECT_EQ(studs->minimum(), 8);
    EXPECT_EQ(studs->maximum(), 69);
    EXPECT_EQ(studs->value(), 32);
    const MosaicResult &r = f.window().mosaicCommands().lastResult().mosaic;
    ASSERT_EQ(r.GridWidth, 40);
    EXPECT_EQ(in<QLabel>("PagesLbl")->text(), QStringLiteral("2 x 1"));
    studs->setValue(8);
    EXPECT_EQ(in<QLabel>("PagesLbl")->text(), QStringLiteral("5 x %1").arg((r.GridHeight + 7) / 8));
    studs->setValue(20);
    in<QRadioButton>("RBTypeB")->setChecked(true);
    EXPECT_TRUE(f.state().options.RBTypeB);
    EXPECT_EQ(f.state().options.PrintHor, 20);

    in<QPushButton>("PrintBtn")->click();
    const QString pdf = panel->blueprintPath();
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("Flag.pdf"));
    ASSERT_EQ(opened, QStringList{pdf});
    EXPECT_FALSE(panel->busy());
    // Type 2: one page per section of 20 studs.
    const int sections = 2 * ((r.GridHeight + 19) / 20);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 2 + sections + 1);
    EXPECT_FALSE(f.window().panels().toolWindow()->isOpen());
}

TEST_F(PrintSpecialFixture, AFileInUseIsToldAndAFailedSaveIsLogged)
{
    // A folder in the blueprint's place cannot be opened for reading and
    // writing, as a file held by another program.
    const QString pdf = panel->blueprintPath();
    ASSERT_TRUE(QDir().mkpath(pdf));
    f.dialogs().clear();
    opened.clear();
    in<QPushButton>("PrintBtn")->click();
    const QString expected = f.state().texts.it(281) + QLatin1Char('\r') + f.state().texts.it(282);
    EXPECT_EQ(f.dialogs().texts(), QStringList{expected});
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(QDir().rmdir(pdf));

    // A results folder under a plain file: the save fails, E025 goes to the
    // log and nothing is opened or told.
    ASSERT_TRUE(WriteAll(f.home().file(QStringLiteral("plainfile")), "x"));
    f.state().folders.ResultFolder = f.home().file(QStringLiteral("plainfile/results"));
    f.dialogs().clear();
    in<QPushButton>("PrintBtn")->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(f.dialogs().texts().isEmpty());
    EXPECT_FALSE(panel->busy());
    EXPECT_TRUE(ReadAll(f.state().folders.logFile()).contains("Error E025"));
}

TEST_F(PrintSpecialFixture, AMinisteckTablePrintsTheMinisteckBlueprint)
{
    f.dialogs().fileAnswers.push_back(QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/Ministeck.xml"));
    f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
    ASSERT_TRUE(f.state().DataFile.endsWith(QStringLiteral("Ministeck.xml"))) << f.state().DataFile.toStdString();
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    ASSERT_EQ(f.window().mosaicCommands().lastResult().mosaic.Kind, LibraryKind::Ministeck);
    f.find<QAction>(QStringLiteral("SpecialPrntBtn"))->trigger();
    ASSERT_TRUE(in<QPushButton>("PrintBtn")->isEnabled());
    opened.clear();
    in<QPushButton>("PrintBtn")->click();
    const QString pdf = panel->blueprintPath();
    ASSERT_EQ(opened, QStringList{pdf});
    // Only the Ministeck blueprint counts L-shapes.
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("L-shape")));
}
