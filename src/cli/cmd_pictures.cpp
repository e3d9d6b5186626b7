// tegulor-cli pictures analyse|table: the pictures of a folder as the photo
// mosaic sees them, and a picture table made from them.
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "core/atomicfile.h"
#include "modes/phototable.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Every error in this file exits with 1, including usage errors.
int fail(const char *command, const QString &message)
{
    std::fprintf(stderr, "tegulor-cli pictures %s: %s\n", command, qUtf8Printable(message));
    return 1;
}

// The mask drops the alpha byte and the number is zero-padded to six lower-case hex digits, e.g.
// 0xFF00A010 becomes "#00a010".
QString hexColour(QRgb rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// number is the 1-based position passed in by the caller. Each colour cell becomes a three-element
// array, "average" is the picture's own average and "groupColour" its group's colour.
QJsonObject pictureJson(const PictureRecord &p, int number)
{
    QJsonArray cells;
    for (const auto &cell : p.Cells.cells)
        cells.append(QJsonArray{cell[0], cell[1], cell[2]});
    return QJsonObject{{QStringLiteral("number"), number},
                       {QStringLiteral("file"), p.File},
                       {QStringLiteral("group"), p.Group},
                       {QStringLiteral("width"), p.Width},
                       {QStringLiteral("height"), p.Height},
                       {QStringLiteral("pixelWidth"), p.PixelWidth},
                       {QStringLiteral("pixelHeight"), p.PixelHeight},
                       {QStringLiteral("key"), p.Key},
                       {QStringLiteral("average"), QJsonArray{qRed(p.OwnAverage), qGreen(p.OwnAverage), qBlue(p.OwnAverage)}},
                       {QStringLiteral("groupColour"), QJsonArray{qRed(p.Average), qGreen(p.Average), qBlue(p.Average)}},
                       {QStringLiteral("cells"), cells}};
}

// Pictures are numbered from 1, and the 0-based CandidateOrder indices are shifted by one to match
// those numbers, e.g. index 0 is written as 1.
QJsonDocument analysisJson(const PictureFolderAnalysis &analysis)
{
    QJsonArray pictures;
    for (size_t i = 0; i < analysis.Pictures.size(); ++i)
        pictures.append(pictureJson(analysis.Pictures[i], static_cast<int>(i) + 1));
    QJsonArray order;
    for (int index : analysis.CandidateOrder)
        order.append(index + 1);
    QJsonArray skipped;
    for (const SkippedPicture &s : analysis.Skipped)
        skipped.append(QJsonObject{{QStringLiteral("file"), s.File}, {QStringLiteral("reason"), s.Reason}});
    return QJsonDocument(QJsonObject{{QStringLiteral("folder"), analysis.Folder},
                                     {QStringLiteral("pictures"), pictures},
                                     {QStringLiteral("candidateOrder"), order},
                                     {QStringLiteral("skipped"), skipped}});
}

// Returns true to go on; on false the caller returns *exitCode, which is 0 after printing help and
// 1 after any error.
bool parse(QCommandLineParser &parser, const QStringList &arguments, const char *command, int *exitCode)
{
    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli pictures ") + QLatin1String(command));
    if (!parser.parse(argv)) {
        *exitCode = fail(command, parser.errorText());
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        *exitCode = 0;
        return false;
    }
    if (parser.positionalArguments().size() != 1) {
        *exitCode = fail(command, QStringLiteral("give exactly one FOLDER (see --help)"));
        return false;
    }
    // isDir is false both for a missing path and for a file, so both get the "not a folder"
    // message.
    if (!QFileInfo(parser.positionalArguments().first()).isDir()) {
        *exitCode = fail(command, QStringLiteral("not a folder: %1").arg(parser.positionalArguments().first()));
        return false;
    }
    return true;
}

void printSkipped(const PictureFolderAnalysis &analysis)
{
    for (const SkippedPicture &s : analysis.Skipped)
        std::printf("Skipped %s: %s\n", qUtf8Printable(s.File), qUtf8Printable(s.Reason));
}

} // namespace

// Prints a text summary, or with "--json -" only the JSON, and can also save the JSON to a file.
int RunPicturesAnalyse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Analyses the pictures of FOLDER as a photo mosaic does: lists the \".bmp\" and \".jpg\" files "
        "named group_name, their sizes in studs (60 pixels per stud), their 3 x 3 colour cells, averages, "
        "group colours and keys, the candidate order, and the pictures skipped."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The picture folder."));
    parser.addOption({QStringLiteral("json"), QStringLiteral("Write the analysis as JSON to FILE ('-': standard output)."),
                      QStringLiteral("FILE")});
    int exitCode = 0;
    if (!parse(parser, arguments, "analyse", &exitCode))
        return exitCode;

    CliProgress progress;
    // The folder is made absolute before the analysis, so the printed Folder and the JSON hold the
    // absolute path.
    const PictureFolderAnalysis analysis =
        AnalysePictureFolder(QFileInfo(parser.positionalArguments().first()).absoluteFilePath(), progress);
    if (analysis.cancelled)
        return fail("analyse", QStringLiteral("cancelled"));
    const QString json = parser.value(QStringLiteral("json"));
    // The JSON is built once, before the branch, so standard output and a file receive the same
    // bytes.
    const QByteArray document = analysisJson(analysis).toJson(QJsonDocument::Indented);
    // With "-" only the JSON is written and the function returns at once, keeping stdout
    // parseable; skipped pictures then appear only inside the JSON.
    if (json == QLatin1String("-")) {
        std::fwrite(document.constData(), 1, static_cast<size_t>(document.size()), stdout);
        return 0;
    }
    std::printf("Folder: %s\n%d pictures, %d skipped\n", qUtf8Printable(analysis.Folder),
                static_cast<int>(analysis.Pictures.size()), static_cast<int>(analysis.Skipped.size()));
    std::printf("Candidate order (number, file, group, studs, key, group colour):\n");
    for (int index : analysis.CandidateOrder) {
        // CandidateOrder holds 0-based indices into Pictures; the printed number adds one to match
        // the JSON numbering.
        const PictureRecord &p = analysis.Pictures[static_cast<size_t>(index)];
        std::printf("  %4d  %-28s %-12s %2d x %-2d %6d  %s\n", index + 1, qUtf8Printable(p.File),
                    qUtf8Printable(p.Group), p.Width, p.Height, p.Key, qUtf8Printable(hexColour(p.Average)));
    }
    printSkipped(analysis);
    // The file is written after the text summary, through WriteFileAtomically; if it fails the
    // command returns 1 after the summary has already been printed.
    if (!json.isEmpty() && !WriteFileAtomically(json, document))
        return fail("analyse", QStringLiteral("cannot write %1").arg(json));
    return 0;
}

int RunPicturesTable(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a picture table of FOLDER: one colour per group of pictures, one shape per picture size, "
        "every entry costing 10 and naming its picture; written as NAME.xml into the colour tables folder "
        "(or DIR), with FOLDER as its picture folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The picture folder."));
    parser.addOption({QStringLiteral("name"), QStringLiteral("The table's name (no folders, no \"..\")."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder of the table (default: the colour tables folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("force"), QStringLiteral("Replace a table of that name.")});
    int exitCode = 0;
    if (!parse(parser, arguments, "table", &exitCode))
        return exitCode;
    // --name has no default, so it is checked by hand after the folder checks in parse.
    if (!parser.isSet(QStringLiteral("name")))
        return fail("table", QStringLiteral("--name NAME is required"));

    HeadlessSession session;
    PictureTableRequest request;
    request.PictureFolder = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    request.Name = parser.value(QStringLiteral("name"));
    // Without --out the table goes to the session's colour tables folder; with it the given folder
    // is made absolute.
    request.TablesFolder = parser.isSet(QStringLiteral("out"))
                               ? QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath()
                               : session.state.folders.ColourTablesFolder;
    request.DatabaseVersion = session.state.options.DatabaseVersion;
    // Replace is what lets BuildPictureTable overwrite an existing table.
    request.Replace = parser.isSet(QStringLiteral("force"));
    CliProgress progress;
    const PictureTableResult result = BuildPictureTable(request, session.state.bricklink, progress);
    // For every status other than Written, the skipped pictures are printed first so their reasons
    // are visible; the Exists status also gets a hint about --force.
    if (result.Status != PictureTableStatus::Written) {
        printSkipped(result.Analysis);
        return fail("table", result.Status == PictureTableStatus::Exists
                                 ? result.Message + QStringLiteral(" Give --force to replace it.")
                                 : result.Message);
    }
    const BrickLibrary &lib = result.Library;
    // The success summary lists the table's colours and shapes, then the skipped pictures again.
    std::printf("Wrote %s: %d colours, %d shapes, %d pictures\n", qUtf8Printable(result.Path), lib.ColourCount,
                lib.ShapeCount, static_cast<int>(result.Analysis.Pictures.size()));
    for (const LibraryColour &c : lib.colours)
        std::printf("  colour %d %-16s %s\n", c.Number, qUtf8Printable(c.Name), qUtf8Printable(hexColour(c.Colour32)));
    for (const BrickShape &s : lib.shapes)
        std::printf("  shape  %-10s %d x %d\n", qUtf8Printable(s.Id), s.Width, s.Height);
    printSkipped(result.Analysis);
    return 0;
}

} // namespace tegulor::cli
