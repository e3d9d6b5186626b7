/*
 * Runs outside readers that check the program's spreadsheets: a Python script that prints what a
 * workbook holds as JSON, and LibreOffice in headless mode for format conversion. LibreOfficeCsv
 * builds on LibreOfficeConvert and then parses the CSV itself. Each returns an empty result on
 * failure and, when given an error pointer, fills it with the reason.
 */
#include "support/realreaders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace tegulor::test {

QJsonObject ReadWorkbook(const QString &path, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/output/read_workbook.py"), path});
    // Five minutes are allowed; on a timeout or a non-zero exit the reader's standard error
    // becomes the error text.
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // Output that is not a JSON object parses to an empty object, without setting *error.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QString LibreOfficeConvert(const QString &path, const QString &format, const QString &workDir, QString *error)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        if (error)
            *error = QStringLiteral("soffice not installed");
        return {};
    }
    // A private LibreOffice profile and a HOME under workDir keep the conversion away from the
    // user's own LibreOffice settings.
    QDir(workDir).mkpath(QStringLiteral("lo-profile"));
    QDir(workDir).mkpath(QStringLiteral("lo-out"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), workDir);
    process.setProcessEnvironment(env);
    process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + workDir + QStringLiteral("/lo-profile"),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), workDir + QStringLiteral("/lo-out"), path});
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    // The extension is the format up to its first colon: "csv:Text - txt - csv
    // (StarCalc):44,34,76" gives "csv".
    const QString extension = format.section(QLatin1Char(':'), 0, 0);
    // The expected output keeps the input's complete base name: "book.v2.xls" converted to csv is
    // looked for as lo-out/book.v2.csv.
    const QString out = workDir + QStringLiteral("/lo-out/") + QFileInfo(path).completeBaseName() + QLatin1Char('.')
                        + extension;
    // A zero exit code alone is not taken as success; the file must exist, or else LibreOffice's
    // standard output is reported.
    if (!QFileInfo::exists(out)) {
        if (error)
            *error = QStringLiteral("LibreOffice wrote nothing: ") + QString::fromUtf8(process.readAllStandardOutput());
        return {};
    }
    return out;
}

QList<QStringList> LibreOfficeCsv(const QString &path, const QString &workDir, QString *error)
{
    const QString out = LibreOfficeConvert(path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), workDir, error);
    QFile csv(out);
    // An empty path from a failed conversion skips the open; *error was already set by
    // LibreOfficeConvert.
    if (out.isEmpty() || !csv.open(QIODevice::ReadOnly))
        return {};
    // Quoted fields may hold commas, quotes and line breaks (colour names do).
    const QString text = QString::fromUtf8(csv.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A small state machine: outside quotes a comma ends a field, a line feed ends a row and a
    // carriage return is dropped; inside quotes everything is kept, commas and line breaks too,
    // until a single closing quote. For example the line a,"b""c", followed by a line feed gives
    // the row a, b"c and an empty field.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, and the index skips the
            // second one.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote outside quoted mode starts quoting even in the middle of a field, so ab"c,d"
            // reads as the single field abc,d.
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // A last line without a line feed is still added; a final line feed leaves nothing pending, so
    // no empty row is appended.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace tegulor::test
