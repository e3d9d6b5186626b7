// The spreadsheet blueprints from the window: the legacy workbook beside a
// manually saved picture, File > "Save as .xlsx", and the save options of
// the preferences panel. The workbooks are read back by the Python readers.
#include "uitestsupport.h"

#include "engine/mosaicresult.h"
#include "output/spreadsheet/workbook.h"
#include "support/realreaders.h"
#include "ui/mosaiccommands.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

struct SpreadsheetFixture : ::testing::Test {
    ProgramFixture f;

    void SetUp() override
    {
        f.start();
        // Three bands of colour: a quick mosaic of a few colours.
        QImage picture(90, 60, QImage::Format_RGB32);
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                picture.setPixel(x, y, x < 30 ? qRgb(220, 20, 20) : x < 60 ? qRgb(240, 240, 240) : qRgb(20, 50, 170));
        const QString path = f.state().folders.PicturesFolder + QStringLiteral("/Bands.png");
        QDir().mkpath(f.state().folders.PicturesFolder);
        ASSERT_TRUE(picture.save(path));
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(12);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
        ASSERT_TRUE(result().valid);
    }

    const MosaicResult &result() { return f.window().mosaicCommands().lastResult().mosaic; }

    // The parts total of a workbook's parts sheet (legacy: column B of row
    // n + 3; open: one row lower).
    double partsTotal(const QString &path, int row)
    {
        const QJsonObject book = ReadWorkbook(path);
        const QJsonObject cells =
            book[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
        return cells[QStringLiteral("B%1").arg(row)].toObject()[QStringLiteral("value")].toDouble(-1);
    }
};

} // namespace

TEST_F(SpreadsheetFixture, ManualSaveWritesTheLegacyWorkbookBesideThePicture)
{
    f.dialogs().fileAnswers.push_back(QStringLiteral("Bands_final.png"));
    f.find<QAction>(QStringLiteral("Savemosaic1"))->trigger();
    const QString xls = f.state().folders.PicturesFolder + QStringLiteral("/Bands_final.xls");
    ASSERT_TRUE(QFileInfo::exists(xls));
    const int n = result().UsedColourCount;
    EXPECT_EQ(partsTotal(xls, n + 3), double(result().Parts.totalParts()));
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Openxls1"))->isEnabled());
}

TEST_F(SpreadsheetFixture, SaveAsXlsxWritesTheOpenWorkbookUnderTheChosenName)
{
    QAction *save = f.find<QAction>(QStringLiteral("SaveXLSX"));
    ASSERT_TRUE(save->isEnabled());
    const QString chosen = f.home().file(QStringLiteral("out/Blueprint.xls"));
    QDir().mkpath(QFileInfo(chosen).path());
    f.dialogs().fileAnswers.push_back(chosen);
    save->trigger();
    const QString xlsx = f.home().file(QStringLiteral("out/Blueprint.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    // openpyxl shows the formula of the total; the legacy test reads its value.
    const int n = result().UsedColourCount;
    const QJsonObject cells = ReadWorkbook(xlsx)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("B%1").arg(n + 4)].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("=SUM(D%1:%2%1)").arg(QString::number(n + 4), ColumnLetters(2 + int(result().Shapes.size()))));
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Openxls1"))->isEnabled());

    // A folder that cannot be made (a plain file stands in its way): an
    // error message, and no workbook.
    ASSERT_TRUE(WriteAll(f.home().file(QStringLiteral("plain")), "x"));
    const size_t told = f.dialogs().messages.size();
    f.dialogs().fileAnswers.push_back(f.home().file(QStringLiteral("plain/Blueprint.xls")));
    save->trigger();
    ASSERT_EQ(f.dialogs().messages.size(), told + 1);
    EXPECT_EQ(f.dialogs().messages.back().kind, MessageKind::Error);
    EXPECT_FALSE(QFileInfo::exists(f.home().file(QStringLiteral("plain/Blueprint.xlsx"))));
}

TEST_F(SpreadsheetFixture, PreferencesPageBindsTheSaveOptions)
{
    QCheckBox *rim = f.window().findChild<QCheckBox *>(QStringLiteral("CBXLSRim"));
    QRadioButton *byName = f.window().findChild<QRadioButton *>(QStringLiteral("CBUseName"));
    ASSERT_TRUE(rim && byName);
    EXPECT_TRUE(rim->isChecked());
    rim->setChecked(false);
    byName->setChecked(true);
    EXPECT_FALSE(f.state().options.CBXLSRim);
    EXPECT_TRUE(f.state().options.CBUseName);
    EXPECT_FALSE(f.state().options.CBUseSeq);
}
