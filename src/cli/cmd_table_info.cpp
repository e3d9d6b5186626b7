// tegulor-cli table info: what the program makes of a colour table file: its
// kind label, counts, and every message its load would show.
#include "app/tableloading.h"
#include "cli/tablecommand.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace tegulor::cli {

namespace {

// Prints the command's error to stderr and returns the exit code, which is 1 unless another is
// given.
int fail(const char *command, const QString &text, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli %s: %s\n", command, qUtf8Printable(text));
    return code;
}

// A message as shown: its carriage returns become line breaks, continuation
// lines indented under the first.
QString shownText(const QString &text, const QString &indent)
{
    // Example: "a\rb" becomes "a", then a line break and the indent, then "b"; a "\r\n" pair
    // becomes two breaks, leaving an indented empty line.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    return t;
}

} // namespace

// Prints messages from index from and questions from index questionsFrom; each question is shown
// with the answer dialogs.defaultYesNo gives.
void PrintTableMessages(std::FILE *out, const RecordingDialogs &dialogs, size_t from, int questionsFrom)
{
    for (size_t i = from; i < dialogs.messages.size(); ++i) {
        // The indent is the word's length plus 4 spaces, the width of "  Word: ", so that
        // continuation lines start under the text; for example "Warning" gives 11.
        const char *word = MessageKindName(dialogs.messages[i].kind);
        std::fprintf(out, "  %s: %s\n", word,
                     qUtf8Printable(shownText(dialogs.messages[i].text, QString(qsizetype(std::strlen(word)) + 4, QLatin1Char(' ')))));
    }
    // "  Question: " is 12 characters wide, which is why the continuation indent is 12 spaces.
    for (int i = questionsFrom; i < dialogs.questions.size(); ++i)
        std::fprintf(out, "  Question: %s -> %s\n", qUtf8Printable(shownText(dialogs.questions[i], QStringLiteral("            "))),
                     dialogs.defaultYesNo ? "Yes" : "No");
}

// Returns false, after printing why, only when the file is missing or its document cannot be read;
// a load that is only partial returns true and leaves *complete false.
bool OpenTableForCommand(const char *command, HeadlessSession &session, const QString &file, bool *complete)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        fail(command, QStringLiteral("no such table file: %1").arg(file));
        return false;
    }
    const size_t before = session.dialogs.messages.size();
    // The counts are noted so that, on failure, only this load's messages and questions are
    // printed.
    const int questionsBefore = static_cast<int>(session.dialogs.questions.size());
    AppState &state = session.state;
    // The previous DataFile is kept in OldDataFile before it is replaced with the absolute path.
    state.OldDataFile = state.DataFile;
    state.DataFile = info.absoluteFilePath();
    TableLoadResult result;
    *complete = LoadTableFile(state, state.DataFile, session.dialogs, {}, &result);
    if (!result.documentRead) {
        fail(command, QStringLiteral("the table cannot be loaded: %1").arg(file));
        PrintTableMessages(stderr, session.dialogs, before, questionsBefore);
        return false;
    }
    return true;
}

int RunTableInfo(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks and loads the colour table FILE as the program does (with the shipped BrickLink catalogue) "
        "and prints its kind, its counts and every message the load shows. Exit code 0 when the table "
        "loads, 1 when it fails the check or cannot be read completely, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The colour table (dataset XML)."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);
    // The program name goes in front because the parser takes the first element as the program
    // name.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli table info")} + arguments))
        return fail("table info", parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        std::printf("Usage: tegulor-cli table info FILE\n\n%s\n"
                    "Output: the file, its kind label (Duplo, Lego 2+, Lego, Plates, Lego 1+, Ministeck or "
                    "Beads),\nthe library, unity, BrickLink flag and catalogue version, the numbers of colours "
                    "and shapes,\nthe shapes, and the messages of the load (warnings, errors, questions "
                    "answered No).\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    // Zero files or more than one is a command-line error with code 2.
    if (parser.positionalArguments().size() != 1)
        return fail("table info", QStringLiteral("exactly one FILE is needed (see --help)"), 2);

    HeadlessSession session;
    // The baselines are taken before the load so that the message count covers only this table.
    const size_t before = session.dialogs.messages.size();
    const int questionsBefore = static_cast<int>(session.dialogs.questions.size());
    const QString file = parser.positionalArguments().first();
    bool complete = false;
    if (!OpenTableForCommand("table info", session, file, &complete))
        return 1;

    const BrickLibrary &lib = session.state.library;
    int offered = 0;
    // Only entries with Available exactly 1 count as offered.
    for (const BrickColourEntry &e : lib.entries)
        offered += e.Available == 1 ? 1 : 0;
    std::printf("File: %s\n", qUtf8Printable(session.state.DataFile));
    std::printf("Kind: %s\n", qUtf8Printable(session.state.TypeLabel));
    std::printf("Library: %s%s\n", qUtf8Printable(lib.KindName), lib.IsBeads ? " (beads)" : "");
    std::printf("Unity: %d\n", lib.Unity);
    std::printf("BrickLink: %s, catalogue %s\n", lib.UsesBrickLink ? "yes" : "no", qUtf8Printable(lib.CatalogueVersion));
    std::printf("Colours: %d\n", lib.ColourCount);
    std::printf("Shapes: %d\n", lib.ShapeCount);
    for (const BrickShape &s : lib.shapes)
        std::printf("  %s: %d x %d\n", qUtf8Printable(s.Id), s.Width, s.Height);
    std::printf("Offered entries: %d\n", offered);
    const size_t messageCount = session.dialogs.messages.size() - before;
    const int questionCount = static_cast<int>(session.dialogs.questions.size()) - questionsBefore;
    // The count printed adds the load's questions to its messages.
    std::printf("Messages: %d\n", static_cast<int>(messageCount) + questionCount);
    PrintTableMessages(stdout, session.dialogs, before, questionsBefore);
    // A partial load still prints the whole report and then exits with code 1.
    if (!complete)
        return fail("table info", QStringLiteral("the table was read only in part: %1").arg(file));
    return 0;
}

} // namespace tegulor::cli
