/*
 * Holds the program's table of commands and sends a command line to one entry of it.
 * RunCommandLine answers the help and version flags itself. Otherwise FindCommand matches the
 * leading words of the arguments against the names in AllCommands, and only the words after the
 * name are passed to that entry's run function. printHelp walks the same table, so the order of
 * entries is the order of the help listing. The table is built on the first call to AllCommands
 * and only read afterwards.
 */
#include "cli/clicommand.h"

#include <cstdio>

namespace tegulor::cli {

// Each declaration must have the int(const QStringList &) shape of CliCommand::run so that its
// address can go into the table below.
int RunBrickLinkCombos(const QStringList &arguments); // cmd_bricklink_combos.cpp
int RunBrickLinkInfo(const QStringList &arguments); // cmd_bricklink.cpp
int RunBrickLinkInstall(const QStringList &arguments); // cmd_bricklink.cpp
int RunBrickLinkMatrix(const QStringList &arguments); // cmd_bricklink.cpp
int RunBrickLinkReprice(const QStringList &arguments); // cmd_bricklink.cpp
int RunBrickLinkTable(const QStringList &arguments); // cmd_bricklink.cpp
int RunGridartEdit(const QStringList &arguments); // cmd_gridart.cpp
int RunGridartGenerate(const QStringList &arguments); // cmd_gridart.cpp
int RunGridartOpen(const QStringList &arguments); // cmd_gridart.cpp
int RunGooApply(const QStringList &arguments); // cmd_goo.cpp
int RunAnalyse(const QStringList &arguments); // cmd_analyse.cpp
int RunConvertColour(const QStringList &arguments); // cmd_convert_colour.cpp
int RunMatch(const QStringList &arguments); // cmd_match.cpp
int RunMosaic(const QStringList &arguments); // cmd_mosaic.cpp
int RunPaletteList(const QStringList &arguments); // cmd_palette.cpp
int RunPaletteShow(const QStringList &arguments); // cmd_palette.cpp
int RunPaletteSave(const QStringList &arguments); // cmd_palette.cpp
int RunProjectSave(const QStringList &arguments); // cmd_project.cpp
int RunProjectOpen(const QStringList &arguments); // cmd_project.cpp
int RunPicturesAnalyse(const QStringList &arguments); // cmd_pictures.cpp
int RunPicturesTable(const QStringList &arguments); // cmd_pictures.cpp
int RunBuilder(const QStringList &arguments); // cmd_builder.cpp
int RunStress(const QStringList &arguments); // cmd_stress.cpp
int RunTableInfo(const QStringList &arguments); // cmd_table_info.cpp
// PreloadVideo has the void() shape of CliCommand::preload, not that of a run function; only the
// two video entries use it.
void PreloadVideo(); // cmd_video.cpp
int RunTableSort(const QStringList &arguments); // cmd_table_sort.cpp
int RunUpdateCheck(const QStringList &arguments); // cmd_update.cpp
int RunUpdateDownload(const QStringList &arguments); // cmd_update.cpp
int RunUpdateInstall(const QStringList &arguments); // cmd_update.cpp
int RunBricklinkUpdate(const QStringList &arguments); // cmd_bricklink_update.cpp
int RunTableToCsv(const QStringList &arguments); // cmd_table_csv.cpp
int RunTableFromCsv(const QStringList &arguments); // cmd_table_csv.cpp
int RunTableEdit(const QStringList &arguments); // cmd_table_edit.cpp
int RunTableNew(const QStringList &arguments); // cmd_table_new.cpp
int RunVideo(const QStringList &arguments); // cmd_video.cpp
int RunVideoInfo(const QStringList &arguments); // cmd_video.cpp

// A function-local static, built once on the first call and returned by reference, so
// FindCommand's pointers into it stay valid for the rest of the run.
const std::vector<CliCommand> &AllCommands()
{
    // Entries keep needsGui true and preload null unless they give them. "update check" and
    // "update download" pass false, and the two video entries add PreloadVideo. Names that share a
    // first word, such as "video" and "video info", are told apart by FindCommand's word count, so
    // their order here only sets the help order.
    static const std::vector<CliCommand> commands = {
        {QStringLiteral("bricklink combos"), QStringLiteral("Make round-plate combination pictures and their colour table"), RunBrickLinkCombos},
        {QStringLiteral("bricklink info"), QStringLiteral("Status and record counts of the BrickLink data files"), RunBrickLinkInfo},
        {QStringLiteral("bricklink install"), QStringLiteral("Install BrickLink data files from a folder or ZIP archive"), RunBrickLinkInstall},
        {QStringLiteral("bricklink matrix"), QStringLiteral("Write the part x colour price matrix as CSV"), RunBrickLinkMatrix},
        {QStringLiteral("bricklink reprice"), QStringLiteral("Bring a colour table's prices up to date from BrickLink prices"), RunBrickLinkReprice},
        {QStringLiteral("bricklink table"), QStringLiteral("Make a colour table from picked BrickLink parts and colours"), RunBrickLinkTable},
        {QStringLiteral("gridart generate"), QStringLiteral("Generate a seeded Gridart painting; write it as BMP and as a project"), RunGridartGenerate},
        {QStringLiteral("gridart open"), QStringLiteral("Draw a Gridart project's painting as BMP"), RunGridartOpen},
        {QStringLiteral("gridart edit"), QStringLiteral("Apply recolour, cut, merge, undo and quota edits to a Gridart project"), RunGridartEdit},
        {QStringLiteral("goo apply"), QStringLiteral("Smear and paint a picture with the goo brush; write it and the pegboard preview"), RunGooApply},
        {QStringLiteral("analyse"), QStringLiteral("Source analysis: unique colours matched in a colour space (RGB, Lab, HSL, ...)"), RunAnalyse},
        {QStringLiteral("convert-colour"), QStringLiteral("Convert RGB colours to XYZ, CIE Lab, Hunter Lab, HSL or HSV"), RunConvertColour},
        {QStringLiteral("match"), QStringLiteral("Match a picture to a colour table; write the stud picture"), RunMatch},
        {QStringLiteral("mosaic"), QStringLiteral("Make a brick mosaic of a picture: result image, parts, cost, JSON report"), RunMosaic},
        {QStringLiteral("builder"), QStringLiteral("Mosaic builder: colour layers, brick replacement, layered PSD"), RunBuilder},
        {QStringLiteral("pictures analyse"), QStringLiteral("Analyse a folder of pictures as the photo mosaic sees them"), RunPicturesAnalyse},
        {QStringLiteral("pictures table"), QStringLiteral("Make a picture table for photo mosaics from a folder of pictures"), RunPicturesTable},
        {QStringLiteral("project save"), QStringLiteral("Make a mosaic of a picture and keep it as a project file"), RunProjectSave},
        {QStringLiteral("project open"), QStringLiteral("Rebuild a project's mosaic brick for brick and write its outputs"), RunProjectOpen},
        {QStringLiteral("palette list"), QStringLiteral("List the paint palettes and bead ranges with their colour counts"), RunPaletteList},
        {QStringLiteral("palette show"), QStringLiteral("Print the colour lines of a palette or a bead set"), RunPaletteShow},
        {QStringLiteral("palette save"), QStringLiteral("Save a palette or a bead set as a LEGO, DUPLO, Ministeck or bead table"), RunPaletteSave},
        {QStringLiteral("stress"), QStringLiteral("Many random unattended runs, each placement checked"), RunStress},
        {QStringLiteral("table info"), QStringLiteral("Check and load a colour table; print its kind, counts and messages"), RunTableInfo},
        {QStringLiteral("table sort"), QStringLiteral("Write a colour table with its colours sorted (Hue, Alphabetical, ...)"), RunTableSort},
        {QStringLiteral("update check"), QStringLiteral("Ask the update server whether a newer program version exists"), RunUpdateCheck, false},
        {QStringLiteral("update download"), QStringLiteral("Download and check a newer program version; never run it"), RunUpdateDownload, false},
        {QStringLiteral("update install"), QStringLiteral("Download, check and, after a Yes, start a newer version's installer"), RunUpdateInstall},
        {QStringLiteral("bricklink update"), QStringLiteral("Download, check and install a newer BrickLink database"), RunBricklinkUpdate},
        {QStringLiteral("table to-csv"), QStringLiteral("Write a colour table as CSV for a spreadsheet"), RunTableToCsv},
        {QStringLiteral("table from-csv"), QStringLiteral("Write a colour table again from its edited CSV"), RunTableFromCsv},
        {QStringLiteral("table edit"), QStringLiteral("Switch colours and shapes off, set costs and amounts, save"), RunTableEdit},
        {QStringLiteral("table new"), QStringLiteral("Write a new colour table from a grid of colours and brick sizes"), RunTableNew},
        {QStringLiteral("video"), QStringLiteral("Make a video mosaic of an AVI file; --list-codecs lists the encoders"), RunVideo, true, PreloadVideo},
        {QStringLiteral("video info"), QStringLiteral("Frame size, frame count and frame rate of a video"), RunVideoInfo, true, PreloadVideo},
    };
    return commands;
}

namespace {

// Writes to stdout and leaves the exit code to the caller. Names are padded to 14 columns; longer
// ones such as "bricklink combos" are not cut but push their summary further right.
void printHelp()
{
    std::printf("Usage: tegulor-cli COMMAND [OPTIONS]\n\n"
                "Turns pictures into brick mosaics without a window.\n\nCommands:\n");
    for (const CliCommand &c : AllCommands())
        std::printf("  %-14s %s\n", qUtf8Printable(c.name), qUtf8Printable(c.summary));
    std::printf("\nRun 'tegulor-cli COMMAND --help' for the options of a command.\n");
}

} // namespace

// Keeps the match with the most words. A candidate is skipped when its name has more words than
// the arguments, or no more words than the best so far, so between equally long names the earlier
// entry wins. Example: for {"video","info","a.avi"}, "video" matches with 1 word, then "video
// info" matches with 2 and replaces it; for {"video","a.avi"}, "video info" fails the comparison
// and "video" stays.
const CliCommand *FindCommand(const QStringList &arguments, int *words)
{
    const CliCommand *best = nullptr;
    int bestWords = 0;
    for (const CliCommand &c : AllCommands()) {
        const QStringList name = c.name.split(QLatin1Char(' '));
        if (name.size() > arguments.size() || name.size() <= bestWords)
            continue;
        // QStringList equality compares word by word and case-sensitively, so {"table","x"} does
        // not match "table info".
        if (arguments.mid(0, name.size()) == name) {
            best = &c;
            bestWords = static_cast<int>(name.size());
        }
    }
    // words may be null when the caller needs only the command.
    if (words)
        *words = bestWords;
    return best;
}

// Exit codes: 0 for asked-for help or --version, 2 for an empty line or an unknown command,
// otherwise whatever the command returns. Only the first argument is tested for these flags; later
// ones reach the command's own parser.
int RunCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        printHelp();
        // An empty command line counts as a usage error (2), while help asked for exits 0.
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.first() == QLatin1String("--version")) {
        // TEGULOR_VERSION is not defined in this file; it must expand to a C string to suit %s.
        std::printf("tegulor-cli %s\n", TEGULOR_VERSION);
        return 0;
    }
    int bestWords = 0;
    const CliCommand *best = FindCommand(arguments, &bestWords);
    if (!best) {
        // The joined arguments go to stderr, and the help then follows on stdout.
        std::fprintf(stderr, "tegulor-cli: unknown command '%s'\n\n", qUtf8Printable(arguments.join(QLatin1Char(' '))));
        printHelp();
        return 2;
    }
    // Drops the command's name words, so "table info x.tbl" runs RunTableInfo with {"x.tbl"}.
    return best->run(arguments.mid(bestWords));
}

} // namespace tegulor::cli
