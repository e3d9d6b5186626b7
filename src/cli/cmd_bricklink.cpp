// tegulor-cli bricklink info|matrix|table|reprice|install: the BrickLink
// data of the catalogue folder (or of --data DIR), colour tables priced from
// it, and installing new data.
#include "app/tableloading.h"
#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/bricklinkreprice.h"
#include "bricklink/bricklinktable.h"
#include "bricklink/catalogueinstall.h"
#include "cli/bricklinkcli.h"
#include "cli/tablecommand.h"
#include "core/atomicfile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace tegulor::cli {

// The helpers below are shared with the other bricklink subcommands
// (cli/bricklinkcli.h).

int fail(const char *command, const QString &text, int code)
{
    // Every error line carries the subcommand name, for example "tegulor-cli bricklink matrix:
    // --csv FILE is needed", and the code comes back unchanged so callers can end with return
    // fail(...); the subcommands use 2 for bad command lines.
    std::fprintf(stderr, "tegulor-cli bricklink %s: %s\n", command, qUtf8Printable(text));
    return code;
}

const QCommandLineOption &dataOption()
{
    // A function-local static is built once, so every call returns the same object;
    // catalogueFolder and the commands can then ask the parser about dataOption() and reach the
    // option that was added to it.
    static const QCommandLineOption option(
        QStringLiteral("data"), QStringLiteral("Another catalogue folder to read instead of the installed one."),
        QStringLiteral("DIR"));
    return option;
}

const QCommandLineOption &priceKindOption()
{
    // Its value is read only through priceKindFrom, which takes either one of the names or the
    // number 0..7.
    static const QCommandLineOption option(
        QStringLiteral("price-kind"),
        QStringLiteral("The price: \"Used Minimum\", \"Used Average\" (default), \"Used Qty Average\", "
                       "\"Used Maximum\", \"New Minimum\", \"New Average\", \"New Qty Average\", "
                       "\"New Maximum\", or its number 0..7."),
        QStringLiteral("K"));
    return option;
}

const QCommandLineOption &tablesOutOption()
{
    static const QCommandLineOption option(
        QStringLiteral("out"), QStringLiteral("The folder to write to (default: the colour tables folder)."),
        QStringLiteral("DIR"));
    return option;
}

const QCommandLineOption &tableUnityOption()
{
    // The default "100" means value() gives "100" when --unity is absent, so the callers' toInt
    // check also covers the unset case.
    static const QCommandLineOption option(QStringLiteral("unity"), QStringLiteral("Price unity (default 100)."),
                                           QStringLiteral("N"), QStringLiteral("100"));
    return option;
}

static const QCommandLineOption &helpOption()
{
    // parseCommand adds this option to every subcommand's parser, so each one answers -h and
    // --help.
    static const QCommandLineOption option(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Show this help."));
    return option;
}

// Parses the command line of one subcommand; false (after printing the help
// or the error) when the command is done, with its exit code in `*exit`.
bool parseCommand(QCommandLineParser &parser, const char *command, const char *usage, const QString &about,
                  const QStringList &arguments, int *exit)
{
    parser.setApplicationDescription(about);
    parser.addOption(helpOption());
    // QCommandLineParser::parse takes its first element as the program name, so "tegulor-cli
    // bricklink <command>" is put in front of the arguments that follow the subcommand; unknown
    // options and missing values end the command with exit code 2.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli bricklink ") + QLatin1String(command)} + arguments)) {
        *exit = fail(command, parser.errorText(), 2);
        return false;
    }
    if (parser.isSet(helpOption())) {
        // Qt's help text starts with its own "Usage:" line; section('\n', 1) drops that line so
        // the command's usage string stands in its place, and asking for help exits with 0.
        std::printf("Usage: tegulor-cli bricklink %s\n\n%s\n", usage,
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        *exit = 0;
        return false;
    }
    return true;
}

std::optional<int> priceKindFrom(const QCommandLineParser &parser)
{
    // When --price-kind is absent DefaultPriceKind is used, even for commands whose help names no
    // default.
    if (!parser.isSet(priceKindOption()))
        return DefaultPriceKind;
    const QString text = parser.value(priceKindOption()).trimmed();
    bool number = false;
    // The text is trimmed first. A number is taken only in 0..PriceKindCount-1, so "8" gives
    // nullopt and is never tried as a name; any other text must equal a PriceKindName ignoring
    // case, so "used average" and "Used Average" both pick that kind.
    const int k = text.toInt(&number);
    if (number)
        return k >= 0 && k < PriceKindCount ? std::optional<int>(k) : std::nullopt;
    for (int kind = 0; kind < PriceKindCount; ++kind)
        if (PriceKindName(kind).compare(text, Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

static QString catalogueFolder(const QCommandLineParser &parser, const HeadlessSession &session)
{
    // A --data folder is made absolute against the current working directory; without it the
    // session's installed catalogue folder is read.
    return parser.isSet(dataOption()) ? QFileInfo(parser.value(dataOption())).absoluteFilePath()
                                      : session.state.folders.CatalogueFolder;
}

// Loads the data the command works on into the session (the installed data
// are already there); warns on stderr about damaged files.
BrickLinkLoadResult loadData(const QCommandLineParser &parser, HeadlessSession &session)
{
    // The warning text separates its lines with '\r'; each one is turned into a new line indented
    // by two spaces, so every damaged file gets its own line under "Warning:".
    BrickLinkLoadResult result = LoadBrickLinkCatalogue(catalogueFolder(parser, session));
    if (result.damaged())
        std::fprintf(stderr, "Warning: %s\n", qUtf8Printable(QString(result.warningText()).replace(QLatin1Char('\r'), QStringLiteral("\n  "))));
    // The data replace the session's BrickLink data even when a file is damaged, so the command
    // goes on with whatever could be read; callers decide the exit code from result.damaged().
    session.state.bricklink = result.data;
    return result;
}

static QString csvField(const QString &text)
{
    // A field is quoted only when it holds a comma, a double quote, LF or CR; inside the quotes
    // each quote is doubled, so a,"b is written as "a,""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList splitList(const QString &text)
{
    QStringList items;
    // SkipEmptyParts drops the empty pieces between commas, and pieces that are only whitespace
    // are dropped after trimming, so " 1, ,2," gives ["1", "2"] and an empty option value gives an
    // empty list.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

void printLibrary(const BrickLibrary &library)
{
    // Prints the library as it was loaded: the unity, every colour as its number and name, then
    // every shape with its size.
    std::printf("Unity: %d\nColours: %d\n", library.Unity, library.ColourCount);
    for (const LibraryColour &c : library.colours)
        std::printf("  %d %s\n", c.Number, qUtf8Printable(c.Name));
    std::printf("Shapes: %d\n", library.ShapeCount);
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[static_cast<std::size_t>(s)];
        std::printf("  %s (%d x %d):", qUtf8Printable(shape.Id), shape.Width, shape.Height);
        // Only entries with Available == 1 are listed, each as colour number=cost; entry() is
        // indexed by shape first, then colour.
        for (int c = 0; c < library.ColourCount; ++c)
            if (library.entry(s, c).Available == 1)
                std::printf(" %d=%d", library.colours[static_cast<std::size_t>(c)].Number, library.entry(s, c).Cost);
        std::printf("\n");
    }
}

int RunBrickLinkInfo(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOption(dataOption());
    int exit = 0;
    if (!parseCommand(parser, "info", "info [--data DIR]",
                      QStringLiteral("Reads the four BrickLink data files and prints the status and number of "
                                     "records of each, and how the part-colour records fill the matrix. Exit "
                                     "code 0 when every file present was read, 1 when one is damaged."),
                      arguments, &exit))
        return exit;
    // A fresh session holds the installed folders; loadData then puts in the data of the chosen
    // folder.
    HeadlessSession session;
    const BrickLinkLoadResult loaded = loadData(parser, session);
    const BrickLinkData &data = loaded.data;
    std::printf("Folder: %s\n", qUtf8Printable(loaded.folder));
    // The four files, each paired with its read status and record count, so they print through one
    // loop in a fixed order.
    const struct {
        const char *name;
        BrickLinkFileStatus status;
        std::size_t count;
    } files[] = {
        {BrickLinkFileName::Catalogue, loaded.report.catalogue, data.catalogue.size()},
        {BrickLinkFileName::Colours, loaded.report.colours, data.colours.size()},
        {BrickLinkFileName::Parts, loaded.report.parts, data.parts.size()},
        {BrickLinkFileName::Prices, loaded.report.prices, data.prices.size()},
    };
    for (const auto &f : files)
        std::printf("%s: %s, %zu records\n", f.name, qUtf8Printable(BrickLinkFileStatusText(f.status)), f.count);
    // The matrix is built with the one-argument constructor; its counts come from how the
    // part-colour records fell into cells. Columns are parts and rows are colours, which is why
    // columnCount is printed as parts.
    const BrickLinkMatrix matrix(data);
    std::printf("Matrix: %d parts x %d colours, %d cells\n", matrix.columnCount(), matrix.rowCount(),
                matrix.cellCount());
    std::printf("Records of unknown parts or colours (skipped): %d\n", matrix.skippedRecords());
    std::printf("Price rows out of step (found by part and colour): %d\n", matrix.relocatedPriceRows());
    std::printf("Records without prices: %d\n", matrix.unpricedRecords());
    // Exit code 1 means at least one file is damaged; the counts are printed either way.
    return loaded.damaged() ? 1 : 0;
}

int RunBrickLinkMatrix(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption csvOption(QStringLiteral("csv"), QStringLiteral("The CSV file to write."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption amountsOption(QStringLiteral("amounts"),
                                           QStringLiteral("Write the quantities instead of the prices."));
    parser.addOptions({dataOption(), priceKindOption(), csvOption, amountsOption});
    int exit = 0;
    if (!parseCommand(parser, "matrix", "matrix [--price-kind K] [--amounts] --csv FILE [--data DIR]",
                      QStringLiteral("Writes the data window's matrix as CSV: a header row \"ColorID\", "
                                     "\"Name\" and one column per catalogue part (its ID), then one row per "
                                     "BrickLink colour with the price (or quantity) of every part in it; empty "
                                     "where the part is not sold in that colour."),
                      arguments, &exit))
        return exit;
    // Price kind and --csv are checked before any data are read, so a bad command line returns 2
    // without a load.
    const std::optional<int> kind = priceKindFrom(parser);
    if (!kind)
        return fail("matrix", QStringLiteral("unknown price kind '%1'").arg(parser.value(priceKindOption())), 2);
    // An empty value counts as missing, just as a missing option does.
    if (parser.value(csvOption).isEmpty())
        return fail("matrix", QStringLiteral("--csv FILE is needed"), 2);
    HeadlessSession session;
    const BrickLinkLoadResult loaded = loadData(parser, session);
    const BrickLinkMatrix matrix(loaded.data, *kind);
    const bool amounts = parser.isSet(amountsOption);
    QString csv = QStringLiteral("ColorID,Name");
    // Header column i is catalogue record i and row r is colour r of the loaded data; the cells
    // below are read from the matrix by the same column and row numbers.
    for (const CatalogueRecord &part : loaded.data.catalogue)
        csv += QLatin1Char(',') + csvField(part.PartId);
    // Rows end in CRLF, the header row as well.
    csv += QStringLiteral("\r\n");
    for (int row = 0; row < matrix.rowCount(); ++row) {
        const BrickLinkColour &colour = loaded.data.colours[static_cast<std::size_t>(row)];
        csv += QString::number(colour.Number) + QLatin1Char(',') + csvField(colour.Name);
        for (int column = 0; column < matrix.columnCount(); ++column)
            csv += QLatin1Char(',')
                 + csvField(amounts ? matrix.quantity(column, row) : matrix.price(column, row));
        csv += QStringLiteral("\r\n");
    }
    QString error;
    // The whole CSV is UTF-8 encoded and handed to WriteFileAtomically in a single call; if it
    // fails, its error text is added to the message.
    if (!WriteFileAtomically(parser.value(csvOption), csv.toUtf8(), &error))
        return fail("matrix", QStringLiteral("%1 cannot be written: %2").arg(parser.value(csvOption), error));
    std::printf("Matrix: %d parts x %d colours, %s of %s, written to %s\n", matrix.columnCount(), matrix.rowCount(),
                amounts ? "quantities" : "prices", qUtf8Printable(PriceKindName(*kind)),
                qUtf8Printable(parser.value(csvOption)));
    // Damaged data still yield the file, but the exit code is then 1.
    return loaded.damaged() ? 1 : 0;
}

int RunBrickLinkTable(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption partsOption(QStringLiteral("parts"), QStringLiteral("Part IDs to pick, comma-separated."),
                                         QStringLiteral("ID,.."));
    const QCommandLineOption coloursOption(QStringLiteral("colours"),
                                           QStringLiteral("BrickLink colour numbers to pick, comma-separated."),
                                           QStringLiteral("N,.."));
    const QCommandLineOption likeOption(
        QStringLiteral("like"),
        QStringLiteral("Also pick the parts and colours of this colour table (\"Copy from current\")."),
        QStringLiteral("TABLE"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("The table name (file NAME.xml)."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption &outOption = tablesOutOption();
    const QCommandLineOption &unityOption = tableUnityOption();
    const QCommandLineOption overwriteOption(QStringLiteral("overwrite"),
                                             QStringLiteral("Replace a table of that name."));
    parser.addOptions({dataOption(), priceKindOption(), partsOption, coloursOption, likeOption, nameOption, outOption,
                       unityOption, overwriteOption});
    int exit = 0;
    if (!parseCommand(parser, "table",
                      "table --parts ID,.. --colours N,.. [--like TABLE] [--price-kind K] --name NAME [--out DIR]",
                      QStringLiteral("Makes a colour table from the picked parts and colours with their BrickLink "
                                     "prices: every picked part and colour with at least one priced cell among "
                                     "the other picks becomes a shape or colour, and every such cell an offered "
                                     "entry costing round(price x unity). The table is then loaded as the "
                                     "program loads it and printed."),
                      arguments, &exit))
        return exit;
    const std::optional<int> kind = priceKindFrom(parser);
    if (!kind)
        return fail("table", QStringLiteral("unknown price kind '%1'").arg(parser.value(priceKindOption())), 2);
    // The name is trimmed before IsValidTableName sees it; the file written is NAME.xml.
    const QString name = parser.value(nameOption).trimmed();
    if (!IsValidTableName(name))
        return fail("table", QStringLiteral("--name needs a table name without a path separator"), 2);
    bool unityOk = false;
    // toInt fails on text that is not a number, so "abc" is rejected, and 0 or a negative unity is
    // rejected too.
    const int unity = parser.value(unityOption).toInt(&unityOk);
    if (!unityOk || unity <= 0)
        return fail("table", QStringLiteral("--unity needs a whole number above 0"), 2);
    std::vector<int> colourNumbers;
    for (const QString &item : splitList(parser.value(coloursOption))) {
        bool ok = false;
        // The number is stored before the check, but the first item that fails ends the command
        // with 2, so "--colours 1,x" stops on 'x'.
        colourNumbers.push_back(item.toInt(&ok));
        if (!ok)
            return fail("table", QStringLiteral("'%1' is not a colour number").arg(item), 2);
    }
    const QStringList partIds = splitList(parser.value(partsOption));

    HeadlessSession session;
    const BrickLinkLoadResult loaded = loadData(parser, session);
    const BrickLinkMatrix matrix(loaded.data, *kind);
    QStringList unknown;
    // IDs and colour numbers that are not in the data are gathered in `unknown`; they only cause
    // warnings and the other picks still count.
    BrickLinkPicks picks = PicksFor(matrix, partIds, colourNumbers, &unknown);
    for (const QString &u : unknown)
        std::fprintf(stderr, "Warning: %s is not in the BrickLink data\n", qUtf8Printable(u));
    // --like opens that table into the session, which makes it the current library, then ORs its
    // parts and colours into the picks; both pick sets come from the same matrix, so index i means
    // the same part or colour in each.
    if (parser.isSet(likeOption)) {
        bool complete = false;
        // If the --like table cannot be opened the command ends with 1 before anything is built.
        if (!OpenTableForCommand("bricklink table", session, parser.value(likeOption), &complete))
            return 1;
        const BrickLinkPicks like = PicksFromLibrary(matrix, session.state.library);
        for (std::size_t i = 0; i < picks.parts.size(); ++i)
            picks.parts[i] = picks.parts[i] || like.parts[i];
        for (std::size_t i = 0; i < picks.colours.size(); ++i)
            picks.colours[i] = picks.colours[i] || like.colours[i];
    }
    // PickedCellCount counts the cells of the picks that have a quantity, before the library is
    // built.
    std::printf("Picked: %d parts, %d colours, %d cells with a quantity\n", picks.partCount(), picks.colourCount(),
                PickedCellCount(matrix, picks));
    // Each offered entry costs round(price × unity), so a price of 0.07 with unity 100 costs 7;
    // only parts and colours with at least one priced cell among the other picks make it in.
    BrickLibrary library = BuildLibraryFromPicks(matrix, picks, unity);
    // With no shape or no colour left nothing is written and the command fails.
    if (library.ShapeCount == 0 || library.ColourCount == 0)
        return fail("table", QStringLiteral("the picks hold no priced part in a picked colour; nothing written"));

    const QString folder = parser.isSet(outOption) ? parser.value(outOption) : session.state.folders.ColourTablesFolder;
    // The output folder is created if needed; the result of mkpath is not checked here, so a
    // folder that cannot be made shows up as a write error.
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".xml"));
    // An existing table is replaced only with --overwrite; without it the command fails before
    // writing.
    if (QFileInfo::exists(path) && !parser.isSet(overwriteOption))
        return fail("table", QStringLiteral("%1 exists; use --overwrite to replace it").arg(path));
    QString error;
    // TableWriteContextFor gives the writer what it needs from the session state, alongside the
    // library and the path.
    if (!WriteBrickLinkTable(library, path, TableWriteContextFor(session.state), &error))
        return fail("table", QStringLiteral("%1 cannot be written: %2").arg(path, error));

    // Only the written file becomes the current table, as the window does.
    bool complete = false;
    // The written file is opened again and that loaded library is what gets printed, so the output
    // shows the table as the program reads it; a partial read makes the exit code 1.
    if (!OpenTableForCommand("bricklink table", session, path, &complete))
        return 1;
    std::printf("Table: %s\nPrice kind: %s\n", qUtf8Printable(path), qUtf8Printable(PriceKindName(*kind)));
    printLibrary(session.state.library);
    return complete ? 0 : 1;
}

int RunBrickLinkReprice(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The repriced table to write."), QStringLiteral("FILE"));
    parser.addOptions({dataOption(), outOption});
    parser.addPositionalArgument(QStringLiteral("TABLE"), QStringLiteral("The colour table."));
    int exit = 0;
    if (!parseCommand(parser, "reprice", "reprice TABLE --out FILE [--data DIR]",
                      QStringLiteral("Brings the prices of a colour table up to date: every offered entry whose "
                                     "part and colour have a used average in the BrickLink prices costs "
                                     "round(unity x average); the table is written with the writer of its kind."),
                      arguments, &exit))
        return exit;
    // Exactly one TABLE must be given, and --out must be non-empty; both failures exit with 2.
    if (parser.positionalArguments().size() != 1)
        return fail("reprice", QStringLiteral("exactly one TABLE is needed (see --help)"), 2);
    if (parser.value(outOption).isEmpty())
        return fail("reprice", QStringLiteral("--out FILE is needed"), 2);
    HeadlessSession session;
    // The load result is not kept; damaged data cause a warning but do not change the exit code of
    // reprice.
    loadData(parser, session);
    bool complete = false;
    if (!OpenTableForCommand("bricklink reprice", session, parser.positionalArguments().first(), &complete))
        return 1;
    // A table that was read only in part is not repriced, so no partial table is written.
    if (!complete)
        return fail("reprice", QStringLiteral("the table was read only in part; nothing written"));
    // The number of dialog messages before repricing is taken so that only the messages added from
    // here on are printed at the end.
    const size_t before = session.dialogs.messages.size();
    // UpdateBrickLinkPrices works on the session's library with the session's BrickLink data; its
    // counts are printed after the table has been written.
    const RepriceResult result = UpdateBrickLinkPrices(session.state.library, session.state.bricklink,
                                                       session.state.texts, session.dialogs);
    if (!WriteCurrentTable(session.state, parser.value(outOption)))
        return fail("reprice", QStringLiteral("%1 cannot be written").arg(parser.value(outOption)));
    std::printf("Repriced entries: %d\nEntries without a used average: %d\nWritten: %s\n", result.repriced,
                result.unpriced, qUtf8Printable(parser.value(outOption)));
    PrintTableMessages(stdout, session.dialogs, before, static_cast<int>(session.dialogs.questions.size()));
    // Once the table is written the exit code is 0 whatever the repricing counted.
    return 0;
}

int RunBrickLinkInstall(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOption(dataOption());
    parser.addPositionalArgument(QStringLiteral("SOURCE"), QStringLiteral("A folder or a ZIP archive."));
    int exit = 0;
    if (!parseCommand(parser, "install", "install DIR|ZIP [--data DIR]",
                      QStringLiteral("Installs new BrickLink data files from a folder or a ZIP archive into the "
                                     "catalogue folder (or --data DIR): only the four known file names, at the "
                                     "archive's top level; each must read as its kind, else nothing is "
                                     "installed; each replaces the old file atomically. The data are then read "
                                     "again and their counts printed."),
                      arguments, &exit))
        return exit;
    if (parser.positionalArguments().size() != 1)
        return fail("install", QStringLiteral("exactly one DIR or ZIP is needed (see --help)"), 2);
    HeadlessSession session;
    // The target folder is worked out before installing, so --data makes install write there
    // instead of the installed catalogue folder.
    const QString target = catalogueFolder(parser, session);
    const CatalogueInstallResult result = InstallCatalogue(parser.positionalArguments().first(), target);
    // Ignored and installed names are printed before result.ok is checked, so a failed install
    // still lists what it got to.
    for (const QString &name : result.ignored)
        std::printf("Ignored: %s\n", qUtf8Printable(name));
    for (const QString &name : result.installed)
        std::printf("Installed: %s\n", qUtf8Printable(name));
    // On failure the installer's own error text is reported and the data are not read again.
    if (!result.ok)
        return fail("install", result.error);
    // The data are read again from the same folder the files went into, so the printed counts are
    // those of the new files.
    const BrickLinkLoadResult loaded = loadData(parser, session);
    std::printf("Catalogue: %zu, colours: %zu, parts: %zu, prices: %zu\n", loaded.data.catalogue.size(),
                loaded.data.colours.size(), loaded.data.parts.size(), loaded.data.prices.size());
    return loaded.damaged() ? 1 : 0;
}

} // namespace tegulor::cli
