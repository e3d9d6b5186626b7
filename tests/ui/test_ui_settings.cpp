// The settings at exit: closing the main window writes BrickConfig.ini from
// the options the controls set, and the next start brings them back into the
// controls.
#include "uitestsupport.h"

#include "app/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

TEST(UiSettings, WrittenAtCloseAndReadBackAtTheNextStart)
{
    ProgramFixture f;
    // The file starts with English, so a German value at exit shows that the language change was
    // written.
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\n"));
    f.start();

    // The user changes options through the controls.
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(120);
    f.find<QCheckBox>(QStringLiteral("CBAutoCrop"))->setChecked(false);
    f.find<QSpinBox>(QStringLiteral("MultSpin"))->setValue(30);
    f.find<QComboBox>(QStringLiteral("CBMetric"))->setCurrentIndex(0);
    f.find<QCheckBox>(QStringLiteral("CBLimit"))->setChecked(true);
    f.find<QRadioButton>(QStringLiteral("CBBMP"))->setChecked(true);
    f.find<QCheckBox>(QStringLiteral("CBAutoSave"))->setChecked(false);
    f.find<QComboBox>(QStringLiteral("CurBox"))->setCurrentIndex(1);
    EXPECT_EQ(f.state().options.CurrencyCode, QStringLiteral("USD"));
    // CurBox index 1 selects USD. The Currency edit is set to 1000.
    f.find<QLineEdit>(QStringLiteral("Currency"))->setText(QStringLiteral("1000"));
    f.window().applySkin(1);
    const QList<QAction *> languages = f.find<QMenu>(QStringLiteral("Language1"))->actions();
    int german = -1;
    for (int i = 0; i < languages.size(); ++i)
        german = languages.at(i)->text().endsWith(QStringLiteral("German")) ? i : german;
    ASSERT_GE(german, 0);
    languages.at(german)->trigger();
    f.find<QComboBox>(QStringLiteral("ResizeBox"))->setCurrentIndex(2);
    f.find<QAction>(QStringLiteral("Startmaximized1"))->trigger();
    // The flag is set directly, and the next start then shows no StartupNotice.
    f.state().options.NoticeDismissed = true;
    EXPECT_EQ(f.state().options.HorSize, 120);

    const QString settings = SettingsFilePath();
    // The old file is removed, so its existence after close proves that close wrote it.
    QFile::remove(settings);
    f.window().close();
    EXPECT_TRUE(f.window().settingsWritten());
    ASSERT_TRUE(QFileInfo::exists(settings));
    IniFile ini;
    ASSERT_TRUE(ini.load(settings));
    const QString s = QStringLiteral("Settings");
    EXPECT_EQ(ini.value(s, QStringLiteral("TilesHorizontal")), QStringLiteral("120"));
    EXPECT_EQ(ini.value(s, QStringLiteral("Metric")), QStringLiteral("0"));
    EXPECT_EQ(ini.value(s, QStringLiteral("Language")), QStringLiteral("German"));
    EXPECT_EQ(ini.value(s, QStringLiteral("Skin")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(s, QStringLiteral("ResizeMethod")), QStringLiteral("2"));
    // The Currency key is expected as 1, the index set on CurBox, while the edit holds 1000.
    EXPECT_EQ(ini.value(s, QStringLiteral("Currency")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(s, QStringLiteral("AutomaticSave")), QStringLiteral("0"));
    EXPECT_EQ(ini.value(s, QStringLiteral("SaveAsBMP")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(s, QStringLiteral("SaveAsPNG")), QStringLiteral("0"));
    // AdminMode is not set in this test yet is expected as 1.
    EXPECT_EQ(ini.value(s, QStringLiteral("AdminMode")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(s, QStringLiteral("ScreenSize")), QStringLiteral("1"));
    // The first program stops before the second starts in the same home, so the second reads the
    // file written at close.
    f.stop();

    // The next start in the same home.
    RecordingDialogs dialogs;
    {
        // The second program has its own recorder. Its scope ends before the recorder's, so the
        // recorder outlives it.
        DesktopProgram next(&dialogs);
        next.show();
        ASSERT_TRUE(WaitFor([&]() { return next.mainWindow()->activated(); }));
        MainWindow &w = *next.mainWindow();
        const Options &o = next.state().options;
        EXPECT_EQ(o.HorSize, 120);
        EXPECT_EQ(w.findChild<QSpinBox *>(QStringLiteral("HorSize"))->value(), 120);
        EXPECT_FALSE(w.findChild<QCheckBox *>(QStringLiteral("CBAutoCrop"))->isChecked());
        EXPECT_EQ(w.findChild<QSpinBox *>(QStringLiteral("MultSpin"))->value(), 30);
        EXPECT_EQ(w.findChild<QComboBox *>(QStringLiteral("CBMetric"))->currentIndex(), 0);
        EXPECT_TRUE(w.findChild<QCheckBox *>(QStringLiteral("CBLimit"))->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton *>(QStringLiteral("CBBMP"))->isChecked());
        EXPECT_FALSE(w.findChild<QCheckBox *>(QStringLiteral("CBAutoSave"))->isChecked());
        EXPECT_EQ(o.LanguageName, QStringLiteral("German"));
        EXPECT_EQ(o.SkinIndex, 1);
        // The price keys are read again at the first activation.
        EXPECT_EQ(w.findChild<QComboBox *>(QStringLiteral("ResizeBox"))->currentIndex(), 2);
        EXPECT_EQ(w.findChild<QComboBox *>(QStringLiteral("CurBox"))->currentIndex(), 1);
        EXPECT_EQ(o.CurrencyCode, QStringLiteral("USD"));
        EXPECT_TRUE(w.findChild<QAction *>(QStringLiteral("Startmaximized1"))->isChecked());
        EXPECT_EQ(w.findChild<QWidget *>(QStringLiteral("StartupNotice")), nullptr);
        // The File menu title comes from text 63 in the loaded language.
        EXPECT_EQ(w.findChild<QMenu *>(QStringLiteral("File1"))->title(), next.state().texts.it(63));
    }
}

TEST(UiSettings, ExitWritesTheSettings)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(64);
    // The file is removed before Exit1 so the check sees only what exit wrote.
    QFile::remove(SettingsFilePath());
    f.find<QAction>(QStringLiteral("Exit1"))->trigger();
    IniFile ini;
    ASSERT_TRUE(ini.load(SettingsFilePath()));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("TilesHorizontal")), QStringLiteral("64"));
}

TEST(UiSettings, PriceUnityRules)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *edit = f.find<QLineEdit>(QStringLiteral("Currency"));
    f.dialogs().clear();
    edit->setText(QStringLiteral("250"));
    // setText does not emit editingFinished, which comes from Return or focus loss, so it is
    // emitted by hand.
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(f.state().library.Unity, 250);
    EXPECT_EQ(f.state().options.Currency, QStringLiteral("250"));
    edit->setText(QStringLiteral("abc"));
    Q_EMIT edit->editingFinished();
    // Non-numeric text is refused: Unity keeps 250 and text 224 is shown once.
    EXPECT_EQ(f.state().library.Unity, 250);
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_EQ(f.dialogs().messages.back().text, f.state().texts.it(224));
    edit->setText(QStringLiteral("0"));
    Q_EMIT edit->editingFinished();
    // Zero is refused as well: Unity keeps 250 and a message made of texts 226 and 460 joined by
    // '\r' is added.
    EXPECT_EQ(f.state().library.Unity, 250);
    ASSERT_EQ(f.dialogs().messages.size(), 2u);
    EXPECT_EQ(f.dialogs().messages.back().text,
              f.state().texts.it(226) + QLatin1Char('\r') + f.state().texts.it(460));
}
