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
// The same with `input` written to its standard input (then closed).
CliRun RunCli(const QStringList &arguments, const QString &home, const QByteArray &input);

// Runs another program (a reader such as identify, xmllint, ffmpeg or a
// Python checker) and waits up to `timeoutMs`; with `merged` its standard
// error is read into `out` in the order written.
CliRun RunTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000, bool merged = false);

// Validates a mosaic report (JSON text) with the jsonschema package against
// docs/mosaic-report.schema.json: empty when valid, else the validator's words.
QString ReportSchemaProblems(const QString &json);

} // namespace tegulor::test
