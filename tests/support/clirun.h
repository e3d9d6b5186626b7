#pragma once
// Runs the built tegulor-cli as a user would, with its own TEGULOR_HOME.
#include <QString>
#include <QStringList>

namespace tegulor::test {

struct CliRun {
    int code = -1; // exit code; -1 when it crashed or did not finish
    QString out;
    QString err;
};

CliRun RunCli(const QStringList &arguments, const QString &home);

} // namespace tegulor::test
