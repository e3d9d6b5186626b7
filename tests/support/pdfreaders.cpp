/*
 * Wraps Poppler's command-line tools so tests can read back a PDF's metadata, text, fonts and
 * rendered pages. Each wrapper builds an argument list and goes through run, which gives the
 * tool's standard output or an empty string when the tool failed, so callers test for emptiness
 * rather than exit codes.
 */
#include "support/pdfreaders.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tegulor::test {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Empty for any of: no finish within 120 seconds, a crash, or a non-zero exit code.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfInfo(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

QString PdfInfoField(const QString &pdf, const QString &field)
{
    // Escaping keeps a field such as "Page size" literal; the multiline option anchors at each
    // line, so "Pages:    3" yields "3", and no match gives an empty capture.
    const QRegularExpression rx(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                QRegularExpression::MultilineOption);
    return rx.match(PdfInfo(pdf)).captured(1).trimmed();
}

QString PdfText(const QString &pdf, int first, int last)
{
    QStringList arguments;
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    // "-" makes pdftotext write to standard output instead of a file.
    arguments << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QString PdfFonts(const QString &pdf)
{
    return run(QStringLiteral("pdffonts"), {pdf});
}

QImage RenderPdfPage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile drops pdftoppm's page-number suffix, so the picture is exactly prefix.png; the
    // image is loaded before the temporary folder is deleted on return, and a failed run leaves no
    // file, hence a null image.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace tegulor::test
