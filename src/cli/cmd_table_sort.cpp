// tegulor-cli table sort: a colour table with its colours in one of the
// orders of the colour list, written as a new table file.
#include "app/tableloading.h"
#include "cli/tablecommand.h"
#include "library/coloursort.h"

#include <QCommandLineParser>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Prints the error with the command name fixed and returns code: 1 unless a caller passes 2 for a
// command-line fault.
int fail(const QString &text, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli table sort: %s\n", qUtf8Printable(text));
    return code;
}

} // namespace

// Checks the command line in the order FILE, --by, --out, each fault exiting 2. It then loads the
// table, sorts it and writes it; a load, sort or write failure exits 1.
int RunTableSort(const QStringList &arguments)
{
    const QString sorts = QStringLiteral("Original, Hue, \"Windows RGB\", Perceptive, Luminance or Alphabetical");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the colour table FILE, orders its colours as the colour list does and writes the sorted "
        "table to OUT with the writer of its kind (every per-colour value moves with its colour; the "
        "table's picture folder is kept). Hue, Windows RGB, Perceptive and Luminance order by a colour "
        "key; Alphabetical by name without regard to case (colours of the same name keep their order; "
        "at most 1000 colours). Exit code 0 when written, 1 when the table cannot be loaded, sorted or "
        "written, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The colour table (dataset XML)."));
    const QCommandLineOption byOption(QStringLiteral("by"), QStringLiteral("The order: ") + sorts + QLatin1Char('.'),
                                      QStringLiteral("ORDER"));
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The sorted table to write."), QStringLiteral("OUT"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOptions({byOption, outOption, helpOption});
    // The parser takes the first entry as the program name, so the command's name is placed before
    // the real arguments.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli table sort")} + arguments))
        return fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        // section(..., 1) drops the first line of Qt's help text, which is replaced by the usage
        // line printed here.
        std::printf("Usage: tegulor-cli table sort FILE --by ORDER --out OUT\n\n%s\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("exactly one FILE is needed (see --help)"), 2);
    if (!parser.isSet(byOption))
        return fail(QStringLiteral("--by ORDER is needed: ") + sorts, 2);
    // ColourSortFromName returns nothing for a name it does not know; the message then lists the
    // accepted names held in sorts.
    const std::optional<ColourSort> sort = ColourSortFromName(parser.value(byOption));
    if (!sort)
        return fail(QStringLiteral("unknown order '%1'; use %2").arg(parser.value(byOption), sorts), 2);
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty())
        return fail(QStringLiteral("--out OUT is needed"), 2);

    HeadlessSession session;
    const QString file = parser.positionalArguments().first();
    bool complete = false;
    // A table that cannot be opened exits 1, with no further line printed by this function.
    if (!OpenTableForCommand("table sort", session, file, &complete))
        return 1;
    // A partly read table is refused rather than sorted, after every message recorded while
    // loading has been printed.
    if (!complete) {
        PrintTableMessages(stderr, session.dialogs, 0, 0);
        return fail(QStringLiteral("the table was read only in part: %1").arg(file));
    }

    // The message and question counts are taken before sorting, so that on failure only what the
    // sort itself added is printed.
    const size_t before = session.dialogs.messages.size();
    const int questionsBefore = static_cast<int>(session.dialogs.questions.size());
    AppState &state = session.state;
    // A converted table keeps its own picture folder (the writers write the
    // bricks folder).
    state.folders.BricksFolder = state.library.PictureFolder;
    if (!SortColours(state, *sort, session.dialogs)) {
        PrintTableMessages(stderr, session.dialogs, before, questionsBefore);
        // An alphabetical sort of more than MaxAlphabeticalColours colours gets its own message
        // naming the limit. Every other sort failure gets the general message.
        if (*sort == ColourSort::Alphabetical && state.library.ColourCount > MaxAlphabeticalColours)
            return fail(QStringLiteral("an alphabetical sort takes at most %1 colours").arg(MaxAlphabeticalColours));
        return fail(QStringLiteral("the colours could not be sorted"));
    }
    const QString out = parser.value(outOption);
    // WriteCurrentTable writes the state as it stands after the sort, so the colours go to OUT in
    // their new order.
    if (!WriteCurrentTable(state, out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    std::printf("Sorted %d colours by %s into %s\n", state.library.ColourCount,
                qUtf8Printable(ColourSortName(*sort)), qUtf8Printable(out));
    return 0;
}

} // namespace tegulor::cli
