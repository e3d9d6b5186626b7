// tegulor-cli table edit: the colour table editor without its window:
// colours and shapes switched off, costs and amounts typed, the table saved
// (or saved as a Ministeck table).
#include "app/tableloading.h"
#include "cli/tableeditcli.h"
#include "library/tableeditcommands.h"

#include <QRegularExpression>
#include <cstdio>

namespace tegulor::cli {

namespace {

// One typed cell: zero-based indices and the raw text, which the editor judges, not this parser.
struct CellEdit {
    int shape = 0;  // from 0
    int colour = 0; // from 0
    QString value;
};

// "S:C=V" with S and C counted from 1; no value when it does not fit the table.
std::optional<CellEdit> parseCell(const QString &text, const BrickLibrary &library)
{
    // The value after '=' may be any text, even empty; for example "2:5=12" gives shape index 1,
    // colour index 4 and value "12". The static pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+)=(.*)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A number too long for an int converts to 0 and is then rejected by the range check.
    const int shape = m.captured(1).toInt();
    const int colour = m.captured(2).toInt();
    // Both numbers must lie between 1 and the table's counts; 0 or a number past the end gives no
    // edit.
    if (shape < 1 || shape > library.ShapeCount || colour < 1 || colour > library.ColourCount)
        return std::nullopt;
    return CellEdit{shape - 1, colour - 1, m.captured(3)};
}

} // namespace

// Loads the table and builds the editor from it, applies the edits in a fixed order, then saves
// either through the editor into the library or as a LibraryKind::Ministeck table.
int RunTableEdit(const QStringList &arguments)
{
    const char *command = "table edit";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the colour table FILE in the colour table editor, applies the edits in this order (colours off, "
        "shapes off, costs, amounts; each option may be given more than once) with the editor's rules, and "
        "saves the table to OUT with the writer of its kind (the table's picture folder is kept). Colours and "
        "shapes are counted from 1 as the editor's boxes are. A colour switched off is left out of the table; "
        "a cost of 0 or less becomes 10 and a cost makes an empty amount 0; an amount below 0 becomes 0 and an "
        "amount makes an empty cost 10; the editor's messages are printed. Exit code 0 when written, 1 when "
        "refused (a cell that is not a whole number) or failed, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The colour table (dataset XML)."));
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The table to write."), QStringLiteral("OUT"));
    const QCommandLineOption colourOff(QStringLiteral("colour-off"), QStringLiteral("Untick colour N's master box."),
                                       QStringLiteral("N"));
    const QCommandLineOption shapeOff(QStringLiteral("shape-off"), QStringLiteral("Untick shape N's master box."),
                                      QStringLiteral("N"));
    const QCommandLineOption cost(QStringLiteral("cost"), QStringLiteral("Type V into the cost cell of shape S, colour C."),
                                  QStringLiteral("S:C=V"));
    const QCommandLineOption amount(QStringLiteral("amount"),
                                    QStringLiteral("Type V into the amount cell of shape S, colour C."),
                                    QStringLiteral("S:C=V"));
    const QCommandLineOption ministeck(QStringLiteral("ministeck"),
                                       QStringLiteral("Save as a Ministeck table (1x1, 1x2, 1x3, 2x2 and the L piece, "
                                                      "every colour switched on offered in all five at cost 0)."));
    // Each option may repeat; values() returns every occurrence in command-line order.
    parser.addOptions({outOption, colourOff, shapeOff, cost, amount, ministeck});
    if (const int code = ParseTableCommand(parser, command, "tegulor-cli table edit FILE --out OUT [EDITS]", arguments, 1, 1);
        code >= 0)
        return code;
    // A missing or empty --out is a command-line error with code 2, found before the table is
    // loaded.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty())
        return FailCommand(command, QStringLiteral("--out OUT is needed"), 2);

    HeadlessSession session;
    if (!OpenWholeTable(command, session, parser.positionalArguments().first()))
        return 1;
    AppState &state = session.state;
    BrickLibrary &library = state.library;
    // The editor must be built from the loaded library before any of the edit calls below.
    TableEditor editor;
    editor.build(library);

    // Turns a 1-based number into an index; text that is not a number or is out of range gives -1,
    // so "0" and "x" are both refused.
    auto index = [](const QString &text, int count) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok && n >= 1 && n <= count ? n - 1 : -1;
    };
    // Colours are switched off before shapes, whatever the command-line order; the first bad
    // number ends with code 2 and nothing is written.
    for (const QString &v : parser.values(colourOff)) {
        const int c = index(v, library.ColourCount);
        if (c < 0)
            return FailCommand(command, QStringLiteral("--colour-off %1: the table has colours 1 to %2").arg(v).arg(library.ColourCount), 2);
        editor.MasterColorCheckBox(c, false, library);
    }
    for (const QString &v : parser.values(shapeOff)) {
        const int s = index(v, library.ShapeCount);
        if (s < 0)
            return FailCommand(command, QStringLiteral("--shape-off %1: the table has shapes 1 to %2").arg(v).arg(library.ShapeCount), 2);
        editor.MasterSetCheckBox(s, false, library);
    }
    // Messages recorded before this point, including any from the master boxes, are not printed by
    // this command.
    const size_t before = session.dialogs.messages.size();
    // All costs are typed before all amounts, so an amount can fill a cost its own cost edit left
    // empty, as the help text says.
    for (const bool isCost : {true, false})
        for (const QString &v : parser.values(isCost ? cost : amount)) {
            const std::optional<CellEdit> edit = parseCell(v, library);
            // A malformed cell ends with code 2; cells already typed are dropped because nothing
            // has been saved yet.
            if (!edit)
                return FailCommand(command, QStringLiteral("--%1 %2: give S:C=V with shape 1 to %3 and colour 1 to %4")
                                                .arg(isCost ? QStringLiteral("cost") : QStringLiteral("amount"), v)
                                                .arg(library.ShapeCount).arg(library.ColourCount), 2);
            // The raw text goes to the editor, which applies its own rules and records its
            // messages in session.dialogs.
            if (isCost)
                editor.CostGridSetEditText(edit->shape, edit->colour, edit->value, session.dialogs);
            else
                editor.AmountGridSetEditText(edit->shape, edit->colour, edit->value, session.dialogs);
        }
    // The editing messages go to stdout because they accompany a successful run.
    PrintTableMessages(stdout, session.dialogs, before, 0);

    // BricksFolder is set to the table's PictureFolder so the writer keeps that picture folder.
    state.folders.BricksFolder = library.PictureFolder;
    const QString out = parser.value(outOption);
    const TableWriteContext context = TableWriteContextFor(state);
    // The LibraryKind::Ministeck save writes straight from the editor and skips
    // SaveEditorIntoLibrary.
    if (parser.isSet(ministeck)) {
        if (!WriteEditorAsMinisteck(editor, library, out, context))
            return FailCommand(command, QStringLiteral("cannot write %1").arg(out));
        std::printf("Saved %d colours as a Ministeck table to %s\n", library.ColourCount, qUtf8Printable(out));
        return 0;
    }
    // Only messages from the save are printed when the save is refused.
    const size_t beforeSave = session.dialogs.messages.size();
    if (!SaveEditorIntoLibrary(editor, library, session.dialogs)) {
        PrintTableMessages(stderr, session.dialogs, beforeSave, 0);
        return FailCommand(command, QStringLiteral("nothing was written"));
    }
    // The table file is written only after the editor's contents were saved into the library.
    if (!WriteEditedTable(editor, library, out, context))
        return FailCommand(command, QStringLiteral("cannot write %1").arg(out));
    std::printf("Saved the edited table to %s\n", qUtf8Printable(out));
    return 0;
}

} // namespace tegulor::cli
