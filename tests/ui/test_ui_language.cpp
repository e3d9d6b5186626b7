// Switching the language at run time: captions, lists and hints of all six
// windows follow; entries of check boxes keep their leading blank; the three
// lists filled from the language go back to their first entry.
#include "uitestsupport.h"

#include "ui/languagetables.h"
#include "ui/translator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

int languageIndex(ProgramFixture &f, const QString &name)
{
    const QList<QAction *> items = f.find<QMenu>(QStringLiteral("Language1"))->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->text().endsWith(QStringLiteral("  ") + name))
            return i;
    }
    return -1;
}

// Every caption of the main window matches the table for the loaded texts.
void expectCaptionsMatch(ProgramFixture &f)
{
    const InterfaceTexts &texts = f.state().texts;
    QHash<QString, QString> expected; // later entries win, as applied
    for (const CaptionEntry &e : CaptionTable()) {
        if (QLatin1String(e.window) == QLatin1String("TForm1"))
            expected[QString::fromLatin1(e.control)] = texts.it(e.number) + QString::fromUtf8(e.suffix);
    }
    // The cost line is drawn from the mosaic (zero in the chosen currency
    // before a run), not left at its caption's fixed figure.
    expected.remove(QStringLiteral("EstLbl"));
    EXPECT_TRUE(f.find<QLabel>(QStringLiteral("EstLbl"))
                    ->text()
                    .startsWith(texts.it(129) + QStringLiteral(": ")));
    // The video panel's frame count reads "<text>: <count>".
    expected.remove(QStringLiteral("Label32"));
    EXPECT_TRUE(f.find<QLabel>(QStringLiteral("Label32"))->text().startsWith(texts.it(255) + QStringLiteral(": ")));
    int checked = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QObject *control = f.find(it.key());
        if (!control)
            continue;
        EXPECT_EQ(CaptionOf(control), it.value()) << it.key().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

} // namespace

TEST(UiLanguage, CaptionsFollowTheLanguage)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n"));
    f.start();
    expectCaptionsMatch(f);

    const QString englishFile = f.find<QMenu>(QStringLiteral("File1"))->title();
    const QString englishMosaic = f.find<QPushButton>(QStringLiteral("MosaicBtn"))->text();
    EXPECT_EQ(englishFile, QStringLiteral("File"));
    EXPECT_EQ(englishMosaic, QStringLiteral("Create mosaic"));

    // Entry 12 is given without its blank and shown with it.
    EXPECT_EQ(f.state().texts.it(12), QStringLiteral(" Apply photo filter"));
    EXPECT_EQ(f.find<QCheckBox>(QStringLiteral("CBFilter"))->text(), QStringLiteral(" Apply photo filter"));
    EXPECT_EQ(f.find<QCheckBox>(QStringLiteral("CBHue"))->text(), QLatin1Char(' ') + QStringLiteral("Include Hue factor"));

    const int german = languageIndex(f, QStringLiteral("German"));
    const int english = languageIndex(f, QStringLiteral("English"));
    ASSERT_GE(german, 0);
    ASSERT_GE(english, 0);

    // Lists chosen away from their first entry go back to it.
    f.find<QComboBox>(QStringLiteral("ColourBox"))->setCurrentIndex(3);
    f.find<QComboBox>(QStringLiteral("ResizeBox"))->setCurrentIndex(2);
    f.find<QComboBox>(QStringLiteral("SortColourBox"))->setCurrentIndex(4);
    EXPECT_EQ(f.state().options.ColourBox, 3);

    f.find<QMenu>(QStringLiteral("Language1"))->actions().at(german)->trigger();
    EXPECT_EQ(f.state().options.LanguageName, QStringLiteral("German"));
    EXPECT_TRUE(f.find<QMenu>(QStringLiteral("Language1"))->actions().at(german)->isChecked());
    expectCaptionsMatch(f);
    EXPECT_NE(f.find<QMenu>(QStringLiteral("File1"))->title(), englishFile);
    EXPECT_NE(f.find<QPushButton>(QStringLiteral("MosaicBtn"))->text(), englishMosaic);
    EXPECT_TRUE(f.find<QCheckBox>(QStringLiteral("CBFilter"))->text().startsWith(QLatin1Char(' ')));
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("ColourBox"))->currentIndex(), 0);
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("ResizeBox"))->currentIndex(), 0);
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("SortColourBox"))->currentIndex(), 0);
    EXPECT_EQ(f.state().options.ColourBox, 0);
    EXPECT_EQ(f.state().options.ResizeBox, 0);
    EXPECT_EQ(f.state().options.SortColourBox, 0);
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("ColourBox"))->itemText(0), f.state().texts.it(20));
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("SortColourBox"))->itemText(2), QStringLiteral("Windows RGB"));
    // Hints follow too.
    EXPECT_EQ(f.find<QWidget>(QStringLiteral("MosaicBtn"))->toolTip(), f.state().texts.hint(81));

    // And back.
    f.window().changeLanguage(english);
    EXPECT_EQ(f.state().options.LanguageName, QStringLiteral("English"));
    EXPECT_EQ(f.find<QMenu>(QStringLiteral("File1"))->title(), englishFile);
    EXPECT_EQ(f.find<QPushButton>(QStringLiteral("MosaicBtn"))->text(), englishMosaic);
    expectCaptionsMatch(f);
}

TEST(UiLanguage, ChoosingTheSameLanguageResetsTheLists)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n"));
    f.start();
    f.find<QComboBox>(QStringLiteral("ColourBox"))->setCurrentIndex(5);
    f.window().changeLanguage(languageIndex(f, QStringLiteral("English")));
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("ColourBox"))->currentIndex(), 0);
    EXPECT_EQ(f.find<QComboBox>(QStringLiteral("ColourBox"))->count(), 7);
}

TEST(UiLanguage, OtherWindowsAreTranslated)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n"));
    f.start();
    // A control of another window, named in the tables, takes its text when
    // the language changes (the windows' controls arrive with their features:
    // here one is added the way they will be).
    QWidget *builder = f.program().windows().at(2);
    auto *fit = new QPushButton(builder);
    fit->setObjectName(QStringLiteral("FitBtn"));
    f.window().changeLanguage(languageIndex(f, QStringLiteral("German")));
    EXPECT_EQ(fit->text(), f.state().texts.it(8));
    EXPECT_EQ(fit->toolTip(), f.state().texts.hint(160));
    EXPECT_EQ(builder->windowTitle(), QStringLiteral("Tegulor - Mosaic Builder"));
}
