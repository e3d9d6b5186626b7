// Projects and printing on the real windows: a project saved from the main
// window and opened again shows the same mosaic and cost; the print options
// window prints the result picture on n x n sheets.
#include "uitestsupport.h"

#include "app/mosaicrun.h"
#include "ui/mosaiccommands.h"
#include "ui/printoptionsform.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// The left half is red on top and white below. The right half is blue with a blue channel of 160 +
// (x*y % 7): x=100, y=3 gives 300 % 7 = 6, so 166. EXPECT is used because ASSERT cannot be used in
// a function that returns a value.
QString writePicture(const QString &folder, int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(200, 30, 30) : qRgb(250, 250, 250))
                                             : qRgb(20, 40, 160 + (x * y % 7)));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Kite.png");
    EXPECT_TRUE(picture.save(path));
    return path;
}

struct ProjectWindowFixture : ::testing::Test {
    ProgramFixture f;

    void SetUp() override
    {
        f.start();
        f.dialogs().fileAnswers.push_back(writePicture(f.state().folders.PicturesFolder, 160, 120));
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        f.find<QPushButton>(QStringLiteral("MosaicBtn"))->click();
        // The run may finish after click() returns, so the test waits until the mosaic is ready
        // and no run is in progress.
        ASSERT_TRUE(WaitFor([this] { return f.state().MosaicReady && !f.state().RunInProgress; }));
    }
    // EstLbl's text is the shown cost estimate, compared as a string.
    QString cost() { return f.find<QLabel>(QStringLiteral("EstLbl"))->text(); }
};

} // namespace

TEST_F(ProjectWindowFixture, SavedProjectOpensToTheSameMosaicAndCost)
{
    const QString costBefore = cost();
    // A copy is taken, so the later comparison is against the grid from before the save.
    const Grid<PlacementCell> placement = f.state().mosaic.BrickPlacement;
    ASSERT_FALSE(costBefore.isEmpty());

    QAction *save = f.find<QAction>(QStringLiteral("Saveproject1"));
    QAction *open = f.find<QAction>(QStringLiteral("Openproject1"));
    ASSERT_TRUE(save->isEnabled());
    ASSERT_TRUE(open->isEnabled());
    f.dialogs().textAnswers.push_back(QStringLiteral("MyProject"));
    save->trigger();
    const QString file = f.state().folders.ProjectsFolder + QStringLiteral("/MyProject.xml");
    ASSERT_TRUE(QFileInfo::exists(file));

    // Something else on the window: another size and a new run.
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(20);
    f.find<QPushButton>(QStringLiteral("MosaicBtn"))->click();
    ASSERT_TRUE(WaitFor([this] { return !f.state().RunInProgress; }));
    // The widths must differ, or the equal placement after opening would prove nothing.
    ASSERT_NE(f.state().mosaic.GridWidth, placement.width());

    f.dialogs().fileAnswers.push_back(file);
    open->trigger();
    ASSERT_TRUE(WaitFor([this] { return !f.state().RunInProgress; }));
    EXPECT_EQ(cost(), costBefore);
    EXPECT_TRUE(f.state().mosaic.BrickPlacement == placement);
    // Opening the project must leave the size update lock released.
    EXPECT_FALSE(f.state().sizing.SizeUpdateLock);
    EXPECT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);
}

TEST_F(ProjectWindowFixture, PrintOptionsWindowPrintsNByNSheets)
{
    auto *form = qobject_cast<PrintOptionsForm *>(f.window().secondaryWindow(QStringLiteral("TForm5")));
    ASSERT_NE(form, nullptr);
    QAction *print = f.find<QAction>(QStringLiteral("Printmosaic1"));
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    ASSERT_TRUE(form->isVisible());
    auto *scale = form->findChild<QScrollBar *>(QStringLiteral("ScaleBar"));
    auto *label3 = form->findChild<QLabel *>(QStringLiteral("Label3"));
    EXPECT_EQ(label3->text(), QStringLiteral("100%"));
    // At 100% the scale bar is disabled. The 160 x 120 result is wider than high, so Orient1 is
    // checked.
    EXPECT_FALSE(scale->isEnabled()); // page fill
    EXPECT_TRUE(form->findChild<QRadioButton *>(QStringLiteral("Orient1"))->isChecked()); // wider than high
    // Metric paper: the landscape preview is 260 x 184.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Preview"))->size(), QSize(260, 184));

    form->findChild<QSpinBox *>(QStringLiteral("DivsUD"))->setValue(3);
    // Three divisions each way give 3 x 3 = 9 sheets.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label5"))->text(), QStringLiteral("9"));

    const QString pdf = f.home().file(QStringLiteral("printed.pdf"));
    // The dialog hook is replaced so the job goes to a PDF file instead of a printer. Returning
    // true accepts the dialog.
    form->printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    form->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    EXPECT_FALSE(form->isVisible());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo gets up to 60 seconds. Its "Pages:" line must read 9.
    info.waitForFinished(60000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+9\\n")))) << qPrintable(text);

    // A cancelled print dialog prints nothing.
    print->trigger();
    const QString none = f.home().file(QStringLiteral("none.pdf"));
    // Returning false cancels the dialog, so nothing is written even though a file name was set.
    form->printDialog = [&](QPrinter &printer) {
        printer.setOutputFileName(none);
        return false;
    };
    form->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    EXPECT_FALSE(QFileInfo::exists(none));
}
