// tegulor-cli convert-colour: RGB colours converted to XYZ, CIE Lab, Hunter
// Lab, HSL or HSV by the conversions the source analysis uses.
#include "analysis/colourspaces.h"
#include "cli/clicommand.h"
#include "cli/colourarguments.h"
#include "core/atomicfile.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <array>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Prints the text with the command prefix to standard error and returns code: 2 for a wrong
// command line or colour, 1 for a file that cannot be written.
int fail(const QString &text, int code)
{
    std::fprintf(stderr, "tegulor-cli convert-colour: %s\n", qUtf8Printable(text));
    return code;
}

// Matches after trimming and lower-casing, so " LAB " is accepted; any other text yields nullopt,
// which the caller reports with exit 2.
std::optional<ColourSpace> parseTarget(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("xyz"))
        return ColourSpace::Xyz;
    if (t == QLatin1String("lab"))
        return ColourSpace::Lab;
    if (t == QLatin1String("hunterlab"))
        return ColourSpace::HunterLab;
    if (t == QLatin1String("hsl"))
        return ColourSpace::Hsl;
    if (t == QLatin1String("hsv"))
        return ColourSpace::Hsv;
    return std::nullopt;
}

} // namespace

int RunConvertColour(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts RGB colours (R,G,B with each 0..255, or #RRGGBB; '-' reads one colour per line "
        "from standard input) into another colour space by the analysis' conversions."));
    parser.addPositionalArgument(QStringLiteral("COLOUR"), QStringLiteral("R,G,B or #RRGGBB, or - for standard input."),
                                 QStringLiteral("COLOUR..."));
    // The default is rgb, and the check below refuses every other value, so this option only
    // accepts an explicit rgb.
    const QCommandLineOption fromOption(QStringLiteral("from"), QStringLiteral("The space of the input: rgb."),
                                        QStringLiteral("SPACE"), QStringLiteral("rgb"));
    const QCommandLineOption toOption(QStringLiteral("to"),
                                      QStringLiteral("xyz, lab, hunterlab, hsl or hsv."), QStringLiteral("SPACE"));
    const QCommandLineOption spaceOption(QStringLiteral("working-space"),
        QStringLiteral("srgb (D50 white, the default) or adobe (D65 white)."), QStringLiteral("NAME"),
        QStringLiteral("srgb"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
        QStringLiteral("Also write the values as JSON to FILE ('-': standard output only JSON)."),
        QStringLiteral("FILE"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOptions({fromOption, toOption, spaceOption, jsonOption, helpOption});
    // The program name goes first because parse skips the first element.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli convert-colour")} + arguments))
        return fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        // section(..., 1) drops Qt's first help line, so the custom usage line replaces it.
        std::printf("Usage: tegulor-cli convert-colour --to SPACE [options] COLOUR...\n\n%s\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    // The value is compared after trimming and lower-casing, so "RGB" also passes.
    if (parser.value(fromOption).trimmed().toLower() != QLatin1String("rgb"))
        return fail(QStringLiteral("unknown input space '%1' (only rgb)").arg(parser.value(fromOption)), 2);
    if (!parser.isSet(toOption))
        return fail(QStringLiteral("--to SPACE is needed (xyz, lab, hunterlab, hsl, hsv)"), 2);
    const std::optional<ColourSpace> target = parseTarget(parser.value(toOption));
    if (!target)
        return fail(QStringLiteral("unknown space '%1' (xyz, lab, hunterlab, hsl, hsv)").arg(parser.value(toOption)), 2);
    const std::optional<WorkingSpace> space = ParseWorkingSpace(parser.value(spaceOption));
    if (!space)
        return fail(QStringLiteral("unknown working space '%1' (srgb, adobe)").arg(parser.value(spaceOption)), 2);

    // Texts are kept in argument order. Each "-" reads standard input line by line until it ends,
    // trimming each line and skipping blank ones.
    QStringList texts;
    for (const QString &argument : parser.positionalArguments()) {
        if (argument == QLatin1String("-")) {
            QTextStream in(stdin);
            QString line;
            while (in.readLineInto(&line))
                if (!line.trimmed().isEmpty())
                    texts << line.trimmed();
        } else {
            texts << argument;
        }
    }
    // This also fires when the only argument is "-" and standard input holds nothing but blank
    // lines.
    if (texts.isEmpty())
        return fail(QStringLiteral("no COLOUR given (see --help)"), 2);
    // Every colour is checked before anything is printed or written.
    std::vector<QRgb> colours;
    // Every text is parsed before any output, so one bad colour ends the command with exit 2, with
    // nothing printed or written.
    for (const QString &text : texts) {
        const std::optional<QRgb> colour = ParseRgbColour(text);
        if (!colour)
            return fail(QStringLiteral("'%1' is not a colour (R,G,B with each 0..255, or #RRGGBB)").arg(text), 2);
        colours.push_back(*colour);
    }

    const QString jsonFile = parser.value(jsonOption);
    QJsonArray list;
    QByteArray text;
    // A single pass fills both the JSON list and the text lines.
    for (QRgb colour : colours) {
        const std::array<float, 3> v = ConvertRgb(colour, *target, *space);
        list.append(QJsonObject{
            {QStringLiteral("rgb"), QJsonArray{qRed(colour), qGreen(colour), qBlue(colour)}},
            {QStringLiteral("values"), QJsonArray{double(v[0]), double(v[1]), double(v[2])}}});
        // Each line holds the input and the three values with four decimals, e.g. "255,0,0 "
        // followed by three numbers such as "41.2391".
        text += QStringLiteral("%1,%2,%3 %4 %5 %6\n")
                    .arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour))
                    .arg(double(v[0]), 0, 'f', 4).arg(double(v[1]), 0, 'f', 4).arg(double(v[2]), 0, 'f', 4)
                    .toUtf8();
    }
    if (!jsonFile.isEmpty()) {
        const QJsonObject document{{QStringLiteral("from"), QStringLiteral("rgb")},
                                   {QStringLiteral("to"), parser.value(toOption).trimmed().toLower()},
                                   {QStringLiteral("workingSpace"), WorkingSpaceName(*space)},
                                   {QStringLiteral("colours"), list}};
        const QByteArray json = QJsonDocument(document).toJson();
        // With "-", the JSON goes to standard output and the function returns before the text
        // lines, so the output is JSON alone.
        if (jsonFile == QLatin1String("-")) {
            std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
            return 0;
        }
        QString error;
        // The file is written before the text lines are printed, so a failed write exits with 1
        // and prints no values.
        if (!WriteFileAtomically(jsonFile, json, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(jsonFile, error), 1);
    }
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}

} // namespace tegulor::cli
