// tegulor-cli bricklink combos: a colour table of round-plate combinations
// made from picked BrickLink colours (every ordered pair, square plate under
// round plate), or built from a folder of combination pictures made before.
#include "app/tableloading.h"
#include "bricklink/bricklinktable.h"
#include "bricklink/combocreation.h"
#include "cli/bricklinkcli.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/tablecommand.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tegulor::cli {

namespace {

// The subcommand name used by parseCommand and by every fail() message in this file.
constexpr const char *Command = "combos";

// Builds the table from the folder, loads it as the program does and prints
// it; the exit code of the build.
int buildTable(HeadlessSession &session, const QString &pictureFolder, const QString &name, const QString &out,
               int priceKind, int unity, bool replace, const std::vector<ComboPicture> &pictures)
{
    // A from-folder build passes an empty Pictures list; a build after making pictures passes the
    // pictures just made, together with the folder they are in.
    ComboTableRequest request;
    request.PictureFolder = pictureFolder;
    request.Name = name;
    request.TablesFolder = out;
    request.DatabaseVersion = session.state.options.DatabaseVersion;
    request.PriceKind = priceKind;
    request.Unity = unity;
    request.Replace = replace;
    request.Pictures = pictures;
    CliProgress progress;
    // BuildComboTable reports its progress through CliProgress and prices from the session's
    // BrickLink data with the given kind and unity.
    const ComboTableResult built = BuildComboTable(request, session.state.bricklink, progress);
    // Any status other than Written ends the build with the message it returned.
    if (built.Status != ComboTableStatus::Written)
        return fail(Command, built.Message);
    // The session's price kind is set to the kind the table was just priced with before the table
    // is opened.
    session.state.BrickLinkPriceKind = priceKind;
    bool complete = false;
    if (!OpenTableForCommand("bricklink combos", session, built.Path, &complete))
        return 1;
    // Combinations prints True or False from the loaded library's HasCombos.
    std::printf("Table: %s\nPictures: %s\nCombinations: %s\n", qUtf8Printable(built.Path),
                qUtf8Printable(built.Analysis.Folder), session.state.library.HasCombos ? "True" : "False");
    printLibrary(session.state.library);
    // As in bricklink table, a table that opens only in part makes the exit code 1.
    return complete ? 0 : 1;
}

} // namespace

int RunBrickLinkCombos(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption coloursOption(QStringLiteral("colours"),
                                           QStringLiteral("BrickLink colour numbers to pick, comma-separated."),
                                           QStringLiteral("N,.."));
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("The table name: pictures in DIR/NAME/, table DIR/NAME.xml."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption &outOption = tablesOutOption();
    const QCommandLineOption &unityOption = tableUnityOption();
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           QStringLiteral("Replace older combination pictures and a table of that "
                                                          "name."));
    const QCommandLineOption picturesOnlyOption(QStringLiteral("pictures-only"),
                                                QStringLiteral("Make the pictures only, no table."));
    const QCommandLineOption fromFolderOption(QStringLiteral("from-folder"),
                                              QStringLiteral("Build the table from this folder of combination "
                                                             "pictures (priced from the BrickLink prices)."),
                                              QStringLiteral("DIR"));
    parser.addOptions({dataOption(), priceKindOption(), coloursOption, nameOption, outOption, unityOption,
                       replaceOption, picturesOnlyOption, fromFolderOption});
    int exit = 0;
    if (!parseCommand(parser, Command,
                      "combos --colours N,.. --name NAME [--price-kind K] [--out DIR] [--data DIR] [--replace] "
                      "[--pictures-only]\n       tegulor-cli bricklink combos --from-folder DIR --name NAME "
                      "[--out DIR] [--replace]",
                      QStringLiteral("Makes a picture of a 1 x 1 square plate (3024) under a 1 x 1 round plate "
                                     "(4073) for every ordered pair of the picked colours sold as both parts, "
                                     "costing round((3024 price + 4073 price) x unity), and a colour table whose "
                                     "colours are these combinations. Prints the pictures made, the colours left "
                                     "out and the pictures that failed; exit code 1 when any failed or none was "
                                     "made."),
                      arguments, &exit))
        return exit;
    // Checks run in order: price kind, a non-empty name, ComboTableNameProblem, unity, then the
    // mode options; each failure exits with 2 before any data are read.
    const std::optional<int> kind = priceKindFrom(parser);
    if (!kind)
        return fail(Command, QStringLiteral("unknown price kind '%1'").arg(parser.value(priceKindOption())), 2);
    const QString name = parser.value(nameOption);
    if (name.isEmpty())
        return fail(Command, QStringLiteral("--name NAME is needed"), 2);
    if (const QString problem = ComboTableNameProblem(name); !problem.isEmpty())
        return fail(Command, problem, 2);
    bool unityOk = false;
    const int unity = parser.value(unityOption).toInt(&unityOk);
    if (!unityOk || unity <= 0)
        return fail(Command, QStringLiteral("--unity needs a whole number above 0"), 2);
    const bool fromFolder = parser.isSet(fromFolderOption);
    // Exactly one of --colours and --from-folder must be set: giving both or neither makes the two
    // sides equal and the command fails.
    if (fromFolder == parser.isSet(coloursOption))
        return fail(Command, QStringLiteral("give either --colours or --from-folder"), 2);
    if (fromFolder && parser.isSet(picturesOnlyOption))
        return fail(Command, QStringLiteral("--pictures-only makes pictures; --from-folder uses them"), 2);
    std::vector<int> colourNumbers;
    // With --from-folder no colours are given, so the list stays empty; a bad item stops the
    // command with 2.
    for (const QString &item : splitList(parser.value(coloursOption))) {
        bool ok = false;
        colourNumbers.push_back(item.toInt(&ok));
        if (!ok)
            return fail(Command, QStringLiteral("'%1' is not a colour number").arg(item), 2);
    }

    HeadlessSession session;
    loadData(parser, session);
    // The tables folder is made absolute, so the picture folder and table paths built from it do
    // not depend on later changes of the working directory.
    const QString out = QFileInfo(parser.isSet(outOption) ? parser.value(outOption)
                                                          : session.state.folders.ColourTablesFolder)
                            .absoluteFilePath();
    const bool replace = parser.isSet(replaceOption);
    // --from-folder skips making pictures and builds straight from that folder, with the
    // --price-kind and --unity given.
    if (fromFolder)
        return buildTable(session, parser.value(fromFolderOption), name, out, *kind, unity, replace, {});

    // An existing table is refused before any picture is made, unless only pictures are wanted or
    // --replace is set.
    const QString tablePath = QDir(out).absoluteFilePath(name + QStringLiteral(".xml"));
    if (!parser.isSet(picturesOnlyOption) && QFileInfo::exists(tablePath) && !replace)
        return fail(Command, QStringLiteral("%1 exists; use --replace to replace it").arg(tablePath));

    const BrickLinkMatrix matrix(session.state.bricklink, *kind);
    QStringList unknown;
    // Only colours are picked; the part list is empty, and unknown colour numbers only cause
    // warnings.
    const BrickLinkPicks picks = PicksFor(matrix, {}, colourNumbers, &unknown);
    for (const QString &u : unknown)
        std::fprintf(stderr, "Warning: %s is not in the BrickLink data\n", qUtf8Printable(u));
    ComboPicturesRequest request;
    request.Folder = out;
    request.Name = name;
    request.PriceKind = *kind;
    request.Unity = unity;
    request.Replace = replace;
    CliProgress progress;
    const ComboPicturesResult made = CreateComboPictures(matrix, picks.colours, request, progress);
    // Skipped and failed are counted before the status is checked, so the counts and names show
    // even when the command then fails.
    std::printf("Made: %zu\nSkipped: %lld\nFailed: %lld\n", made.Pictures.size(),
                static_cast<long long>(made.Skipped.size()), static_cast<long long>(made.Failed.size()));
    for (const QString &s : made.Skipped)
        std::printf("  skipped colour %s\n", qUtf8Printable(s));
    for (const QString &f : made.Failed)
        std::printf("  failed picture %s\n", qUtf8Printable(f));
    // Old pictures under that name stop the command unless --replace was given; the message says
    // so.
    if (made.Status == ComboStatus::OldPictures)
        return fail(Command, made.Message + QStringLiteral(" Use --replace to replace them."));
    if (made.Status != ComboStatus::Made)
        return fail(Command, made.Message);
    std::printf("Pictures: %s\n", qUtf8Printable(made.PictureFolder));
    // Any failed picture makes the exit code at least 1, and std::max keeps the worse of that code
    // and the build's code, so a clean build cannot hide failed pictures.
    int code = made.Failed.isEmpty() ? 0 : 1;
    if (!parser.isSet(picturesOnlyOption))
        code = std::max(code, buildTable(session, made.PictureFolder, name, out, *kind, unity, replace,
                                         made.Pictures));
    return code;
}

} // namespace tegulor::cli
