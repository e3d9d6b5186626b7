/*
 * Starts child processes from tests and gathers each one's exit code and output into a CliRun.
 * RunCli launches the built tegulor-cli with TEGULOR_HOME set to the caller's folder and the
 * offscreen Qt platform, optionally feeding bytes to its standard input, while RunTool launches
 * any program with a timeout the caller picks. ReportSchemaProblems pipes JSON text into a Python
 * jsonschema check. Every helper blocks until the child ends or its timeout passes, and a timeout
 * leaves code at -1 with empty out and err.
 */
#include "support/clirun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tegulor::test {

CliRun RunCli(const QStringList &arguments, const QString &home)
{
    // Delegates with an empty input, so standard input is closed at once and the program sees end
    // of file.
    return RunCli(arguments, home, QByteArray());
}

CliRun RunCli(const QStringList &arguments, const QString &home, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The whole system environment is copied first, so PATH and the like still reach the child;
    // only these two keys are overridden.
    env.insert(QStringLiteral("TEGULOR_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TEGULOR_BINARY_DIR "/src/cli/tegulor-cli"), arguments);
    process.write(input);
    // Closing the write channel signals end of file; a program reading standard input to its end
    // could otherwise sit until the two-minute timeout.
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(120000))
        return run;
    // A crash reports -1 rather than whatever exitCode holds after an abnormal exit, matching the
    // header's meaning of -1.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

CliRun RunTool(const QString &program, const QStringList &arguments, int timeoutMs, bool merged)
{
    QProcess process;
    // Merged channels send standard error into standard output, so err stays empty and out keeps
    // both in the order written.
    if (merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForFinished(timeoutMs))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString ReportSchemaProblems(const QString &json)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys,jsonschema\n"
                                 "schema=json.load(open(sys.argv[1]))\n"
                                 "jsonschema.validate(json.load(sys.stdin), schema)\n"),
                  QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../docs/mosaic-report.schema.json")});
    python.write(json.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished(60000))
        return QStringLiteral("the validator did not finish");
    // On failure only the last 600 characters of the validator's standard error are kept, which is
    // the end of a Python traceback, where the exception message stands.
    return python.exitCode() == 0 ? QString() : QString::fromUtf8(python.readAllStandardError()).right(600);
}

} // namespace tegulor::test
