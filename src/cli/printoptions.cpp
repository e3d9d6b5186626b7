/*
 * Registers, checks and carries out the print flags, which print the rendered result picture into
 * a PDF file standing in for a printer. The two whole-number flags are read through the
 * kPrintNumbers table. CheckPrintOptions tests those together with the orientation and paper texts
 * before work starts. WritePrintOption starts from the default print choice for the picture's
 * size, then overrides sheets, scale, orientation and centring from the flags. It sets up a
 * borderless A4 or letter page at 300 pixels per inch, lets PrintPicture lay the picture out, and
 * checks the file on disk before recording it in the result.
 */
#include "cli/printoptions.h"

#include "cli/wholenumberflags.h"
#include "engine/mosaicresult.h"
#include "output/print/printlayout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace tegulor::cli {

namespace {

// Printer pixels per inch of the PDF that stands in for a printer.
constexpr int PrintResolution = 300;

// Values of the whole-number flags; the defaults stand when a flag is not given.
struct PrintFlags {
    int sheets = 1;
    // The lowest accepted --print-scale is 10, so 0 can only mean the flag was not given;
    // WritePrintOption relies on that to keep the page fill.
    int scale = 0; // 0: page fill
};

// Rows of flag name, lowest, highest and target field. For example, --print-sheets 3 sets sheets
// to 3 for a poster of 3 x 3 sheets, while --print-sheets 0 is refused because the lowest is 1.
const WholeNumberFlag<PrintFlags> kPrintNumbers[] = {
    {"print-sheets", 1, MaxPrintSheets, &PrintFlags::sheets},
    {"print-scale", 10, 100, &PrintFlags::scale},
};

} // namespace

void AddPrintOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("print-pdf"),
                      QStringLiteral("Print the result picture into the PDF file FILE, laid out as the "
                                     "desktop program prints it."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("print-sheets"),
                      QStringLiteral("Sheets per side of the printed poster, 1..16 (default 1): N x N sheets."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("print-orientation"),
                      QStringLiteral("landscape or portrait (default: portrait when the picture is "
                                     "narrower than high)."),
                      QStringLiteral("SIDE")});
    parser.addOption({QStringLiteral("print-scale"),
                      QStringLiteral("Print size in percent of the page-filling size, 10..100 (default: "
                                     "page fill)."),
                      QStringLiteral("PERCENT")});
    parser.addOption({QStringLiteral("print-no-center"),
                      QStringLiteral("Print the picture at the page's top-left corner, not centred.")});
    parser.addOption({QStringLiteral("print-paper"), QStringLiteral("a4 (default) or letter."),
                      QStringLiteral("PAPER")});
}

QString CheckPrintOptions(const QCommandLineParser &parser)
{
    QString error;
    PrintFlags flags;
    if (!ReadWholeNumberFlags(parser, kPrintNumbers, flags, &error))
        return error;
    // These texts are compared exactly as given, without trimming or lowering, so "Landscape" or "
    // a4" is refused.
    const QString side = parser.value(QStringLiteral("print-orientation"));
    if (parser.isSet(QStringLiteral("print-orientation")) && side != QLatin1String("landscape")
        && side != QLatin1String("portrait"))
        return QStringLiteral("--print-orientation takes landscape or portrait, not '%1'").arg(side);
    const QString paper = parser.value(QStringLiteral("print-paper"));
    if (parser.isSet(QStringLiteral("print-paper")) && paper != QLatin1String("a4") && paper != QLatin1String("letter"))
        return QStringLiteral("--print-paper takes a4 or letter, not '%1'").arg(paper);
    return {};
}

QString WritePrintOption(const QCommandLineParser &parser, MosaicResult &result)
{
    if (!parser.isSet(QStringLiteral("print-pdf")))
        return {};
    const QImage &picture = result.Pictures.Rendered;
    if (picture.isNull())
        return QStringLiteral("there is no result picture to print");
    PrintFlags flags;
    // No error target is passed; a bad value would only stop the reading early, so the flags are
    // expected to have passed CheckPrintOptions already.
    ReadWholeNumberFlags(parser, kPrintNumbers, flags, nullptr);
    // The default choice comes from the picture's size alone; the flags below overwrite single
    // fields of it.
    PrintChoice choice = DefaultPrintChoice(picture.size());
    choice.sheets = flags.sheets;
    // Only a given scale changes the choice; with scale 0 the default page fill stays.
    if (flags.scale > 0)
        choice = WithPrintPercent(choice, flags.scale);
    if (parser.isSet(QStringLiteral("print-orientation")))
        choice.landscape = parser.value(QStringLiteral("print-orientation")) == QLatin1String("landscape");
    choice.centre = !parser.isSet(QStringLiteral("print-no-center"));

    // The path is made absolute so the error texts and WrittenFiles name the full path, whatever
    // the working folder is.
    const QString path = QFileInfo(parser.value(QStringLiteral("print-pdf"))).absoluteFilePath();
    const bool letter = parser.value(QStringLiteral("print-paper")) == QLatin1String("letter");
    {
        QPdfWriter writer(path);
        writer.setTitle(QStringLiteral("Tegulor Print"));
        writer.setCreator(QStringLiteral("Tegulor"));
        // At 300 printer pixels per inch, an A4 page of 8.27 x 11.69 inches is about 2480 x 3508
        // pixels.
        writer.setResolution(PrintResolution);
        // Zero margins leave the whole sheet to PrintPicture's layout. The orientation follows the
        // flag when given, otherwise the default choice.
        writer.setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                         choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        if (!PrintPicture(picture, choice, writer))
            return QStringLiteral("cannot print into %1").arg(path);
    }
    // A missing or empty file counts as a failure even when PrintPicture reported success.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return QStringLiteral("cannot print into %1").arg(path);
    result.WrittenFiles << path;
    return {};
}

} // namespace tegulor::cli
