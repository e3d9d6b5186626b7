// Shared main of the test executables: a GUI application object on the
// offscreen platform (QImage text and fonts need one) and a fresh
// TEGULOR_HOME for the whole executable. Tests that need a clean home of
// their own use tegulor::test::ScopedHome.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TEGULOR_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
