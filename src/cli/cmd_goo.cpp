// tegulor-cli goo apply: the goo brush without a window. A strokes file plays
// presses, moves, timer ticks and draw strokes on the goo picture; the
// command writes the picture the desktop program would hand back, and
// optionally the pegboard preview and the picture under its peg overlay.
#include "cli/clicommand.h"
#include "cli/headlesssession.h"
#include "core/atomicfile.h"
#include "modes/gooeditor.h"
#include "modes/goopegboard.h"
#include "modes/pegboardmode.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace tegulor::cli {

namespace {

// Largest absolute X or Y a press or move line may carry; the check happens while the strokes file
// is read, so an out-of-range coordinate fails before the picture is even loaded.
constexpr int CoordinateLimit = 1'000'000;
// Largest count one 'tick K' line may carry; a count of K becomes K separate editor ticks during
// playback.
constexpr int TickLimit = 100'000;

// One parsed line of the strokes file. a and b hold its arguments: brush size, colour number, X
// and Y, or tick count, with unused ones left at 0. line is the 1-based file line, kept so errors
// found only during playback (colour beyond the table, no pen colour) can still name it.
struct GooStroke {
    enum Kind { GooMode, DrawMode, Brush, Colour, Press, Move, Tick, Release, Erase, Reset } kind;
    int a = 0;
    int b = 0;
    int line = 0;
};

// Prints the message with the command prefix on standard error and returns exit code 1, so callers
// can write return fail(...).
int fail(const QString &text)
{
    std::fprintf(stderr, "tegulor-cli goo apply: %s\n", qUtf8Printable(text));
    return 1;
}

// Accepts the text only when it parses as an int and lies in [low, high], both ends included; for
// example number("7", 1, 10) gives 7 and number("11", 1, 10) gives nothing.
std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= low && v <= high ? std::optional<int>(v) : std::nullopt;
}

// Reads the whole strokes file before anything is done; a bad line gives no
// value and "FILE:LINE: reason" in *error.
std::optional<std::vector<GooStroke>> readStrokes(const QString &file, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read (%2)").arg(file, f.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    // A NUL byte marks the file as binary, and the whole file is refused rather than split into
    // lines.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("%1: not a text file").arg(file);
        return std::nullopt;
    }
    std::vector<GooStroke> strokes;
    // Lines are split on '\n' only; a '\r' left by CRLF endings is whitespace and is removed by
    // simplified() below.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString text = lines[n];
        // Everything from the first '#' on is dropped, so a stroke and its comment may share a
        // line.
        const int hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            text.truncate(hash);
        // simplified() turns tabs and runs of spaces into single spaces and trims the ends, so
        // blank or comment-only lines give no words and are skipped.
        const QStringList w = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        // Records "FILE:LINE: reason" with the 1-based line number and yields nullopt, which
        // converts to the function's empty return value.
        const auto bad = [&](const QString &why) {
            *error = QStringLiteral("%1:%2: %3").arg(file).arg(n + 1).arg(why);
            return std::nullopt;
        };
        // Keywords are case-insensitive, but their arguments, such as goo or draw, are compared
        // exactly as written.
        const QString word = w.first().toLower();
        // Starts as a Release stroke on the current line; each branch then sets only kind or
        // replaces the whole struct.
        GooStroke s{GooStroke::Release, 0, 0, n + 1};
        // True only when exactly count words follow the keyword, so extra words are an error too.
        const auto args = [&](int count) { return w.size() == count + 1; };
        if (word == QLatin1String("mode")) {
            if (!args(1) || (w[1] != QLatin1String("goo") && w[1] != QLatin1String("draw")))
                return bad(QStringLiteral("'mode' takes goo or draw"));
            s.kind = w[1] == QLatin1String("goo") ? GooStroke::GooMode : GooStroke::DrawMode;
        } else if (word == QLatin1String("brush")) {
            // number is called only when the word count is right, so w[1] is never read past the
            // end of the list.
            const std::optional<int> b = args(1) ? number(w[1], GooMinBrush, GooMaxBrush) : std::nullopt;
            if (!b)
                return bad(QStringLiteral("'brush' takes a whole number from %1 to %2").arg(GooMinBrush).arg(GooMaxBrush));
            s = {GooStroke::Brush, *b, 0, n + 1};
        } else if (word == QLatin1String("colour") || word == QLatin1String("color")) {
            // Colour numbers are 1-based table positions; the upper bound against the real table
            // size is checked during playback, once the table is open.
            const std::optional<int> c = args(1) ? number(w[1], 1, 1'000'000) : std::nullopt;
            if (!c)
                return bad(QStringLiteral("'colour' takes a table colour number from 1"));
            s = {GooStroke::Colour, *c, 0, n + 1};
        } else if (word == QLatin1String("press") || word == QLatin1String("move")) {
            const std::optional<int> x = args(2) ? number(w[1], -CoordinateLimit, CoordinateLimit) : std::nullopt;
            const std::optional<int> y = args(2) ? number(w[2], -CoordinateLimit, CoordinateLimit) : std::nullopt;
            if (!x || !y)
                return bad(QStringLiteral("'%1' takes two whole numbers X Y").arg(word));
            s = {word == QLatin1String("press") ? GooStroke::Press : GooStroke::Move, *x, *y, n + 1};
        } else if (word == QLatin1String("tick")) {
            // A bare 'tick' means one tick; 'tick 5' means five.
            const std::optional<int> k = args(0) ? 1 : args(1) ? number(w[1], 1, TickLimit) : std::nullopt;
            if (!k)
                return bad(QStringLiteral("'tick' takes an optional count from 1 to %1").arg(TickLimit));
            s = {GooStroke::Tick, *k, 0, n + 1};
        } else if (word == QLatin1String("release") || word == QLatin1String("erase") || word == QLatin1String("reset")) {
            if (!args(0))
                return bad(QStringLiteral("'%1' takes nothing after it").arg(word));
            s.kind = word == QLatin1String("release") ? GooStroke::Release
                     : word == QLatin1String("erase") ? GooStroke::Erase
                                                      : GooStroke::Reset;
        } else {
            // The message quotes the keyword as written, not lower-cased.
            return bad(QStringLiteral("unknown stroke '%1' (mode, brush, colour, press, move, tick, release, erase, reset)").arg(w.first()));
        }
        strokes.push_back(s);
    }
    return strokes;
}

// Encodes in memory, so a failure is known before any file is touched. The format comes from the
// file's suffix, with PNG when there is none; "out.JPG" becomes "jpg" and gets quality 95. A
// suffix no image writer knows makes write() fail and fills *error.
std::optional<QByteArray> encode(const QImage &image, const QString &file, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix.isEmpty())
        suffix = QStringLiteral("png");
    QImageWriter writer(&buffer, suffix.toLatin1());
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        writer.setQuality(95);
    if (!writer.write(image)) {
        *error = QStringLiteral("%1 cannot be encoded: %2").arg(file, writer.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Parses the options, reads all strokes, loads the picture, opens a table and pegboard when
// needed, starts the editor, plays the strokes, encodes every output and only then writes them.
// Returns 0 on success and 1 on any failure.
int RunGooApply(const QStringList &arguments)
{
    QCommandLineParser p;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption pegboard(QStringLiteral("pegboard"),
                                      QStringLiteral("Pegboard picture, a file or a name in the pegboards folder (black pixels are pegs; the code follows the last \"_\"). "
                                                     "Without it the goo picture keeps the picture's proportions."),
                                      QStringLiteral("NAME|FILE"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Height of the goo picture in pixels, 16..20000 (default 464)."), QStringLiteral("N"));
    const QCommandLineOption table(QStringLiteral("table"), QStringLiteral("Colour table for 'colour N' (the built-in table when missing)."), QStringLiteral("FILE"));
    const QCommandLineOption strokes(QStringLiteral("strokes"),
                                     QStringLiteral("Strokes, one a line, in goo-picture pixels: mode goo|draw, brush B (5..300), colour N (table colour N, from 1), "
                                                    "press X Y, move X Y, tick [K], release, erase, reset. '#' starts a comment."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The finished goo picture (PNG unless the name says otherwise)."), QStringLiteral("FILE"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("The pegboard preview: a bead on every peg, pegboard-sized."), QStringLiteral("FILE"));
    const QCommandLineOption overlay(QStringLiteral("overlay"), QStringLiteral("The goo picture under the peg overlay, as the view shows it."), QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Report: width, height, pegs, brush step times (- for standard output)."), QStringLiteral("FILE"));
    p.addOptions({help, pegboard, height, table, strokes, out, preview, overlay, json});
    // QCommandLineParser treats the first entry as the program name, so the command name is put in
    // front of the arguments.
    if (!p.parse(QStringList{QStringLiteral("tegulor-cli goo apply")} + arguments))
        return fail(p.errorText());
    if (p.isSet(help)) {
        // section(..., 1) drops the parser's own first help line, leaving this usage line in its
        // place.
        std::printf("Usage: tegulor-cli goo apply PICTURE --strokes FILE --out FILE [options]\n\n"
                    "Smears and paints a picture with the goo brush, over a pegboard's outline.\n\n%s",
                    qUtf8Printable(p.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    if (p.positionalArguments().size() != 1)
        return fail(QStringLiteral("give exactly one PICTURE"));
    if (!p.isSet(strokes) || !p.isSet(out))
        return fail(QStringLiteral("--strokes and --out are required"));
    // Preview and overlay are both built from the pegboard, so asking for them without one is
    // refused up front.
    if ((p.isSet(preview) || p.isSet(overlay)) && !p.isSet(pegboard))
        return fail(QStringLiteral("--preview and --overlay need --pegboard"));
    int gooHeight = GooDefaultHeight;
    if (p.isSet(height)) {
        const std::optional<int> h = number(p.value(height).trimmed(), 16, 20000);
        if (!h)
            return fail(QStringLiteral("--height takes a whole number from 16 to 20000"));
        gooHeight = *h;
    }
    QString error;
    // The strokes file is fully checked before the picture is loaded, so a bad line fails before
    // any image work.
    const std::optional<std::vector<GooStroke>> plan = readStrokes(p.value(strokes), &error);
    if (!plan)
        return fail(error);

    HeadlessSession session;
    const QString picture = p.positionalArguments().first();
    if (!session.loadPicture(picture, &error))
        return fail(error.isEmpty() ? QStringLiteral("%1 cannot be read").arg(picture) : error);
    // A table is opened only when some 'colour' stroke needs it or --table is given; when --table
    // is absent, p.value(table) passes an empty name.
    const bool needsTable = std::any_of(plan->begin(), plan->end(), [](const GooStroke &s) { return s.kind == GooStroke::Colour; });
    if ((needsTable || p.isSet(table)) && !session.openTable(p.value(table), &error))
        return fail(error);

    std::optional<GooPegboard> board;
    if (p.isSet(pegboard)) {
        const QString file = FindPegboard(session.state.folders.PegboardsFolder, p.value(pegboard));
        // An empty result from FindPegboard means neither the file nor a name in the pegboards
        // folder matched.
        if (file.isEmpty())
            return fail(QStringLiteral("pegboard not found: %1").arg(p.value(pegboard)));
        board = ReadGooPegboard(file, &error);
        if (!board)
            return fail(error);
    }

    const QImage &source = session.state.source.Working;
    GooEditor editor;
    // The goo picture takes its proportions from the pegboard when one is given and from the
    // source picture otherwise, with gooHeight as its height.
    if (!editor.start(source, board ? board->size() : source.size(), gooHeight, 100, &error))
        return fail(error);

    const QString strokesFile = p.value(strokes);
    std::vector<double> stepMs;
    const BrickLibrary &library = session.state.library;
    for (const GooStroke &s : *plan) {
        // Times one editor call, but counts it as a brush step only when goo mode is on and the
        // mouse is down before the call. Draw-mode moves and ticks with the button up still run
        // but are not recorded. Nanoseconds are stored as milliseconds.
        const auto timed = [&](auto work) {
            const bool step = !editor.drawMode() && editor.mouseDown();
            QElapsedTimer t;
            t.start();
            work();
            if (step)
                stepMs.push_back(t.nsecsElapsed() / 1e6);
        };
        switch (s.kind) {
        case GooStroke::GooMode:
        case GooStroke::DrawMode:
            editor.setDrawMode(s.kind == GooStroke::DrawMode);
            break;
        case GooStroke::Brush:
            editor.BuildGooBrush(s.a);
            break;
        case GooStroke::Colour:
            // Table colour N is colours[N - 1]; a 10-colour table accepts 1 to 10, and 11 fails
            // with the stroke's file line.
            if (s.a > static_cast<int>(library.colours.size()))
                return fail(QStringLiteral("%1:%2: the table has %3 colours").arg(strokesFile).arg(s.line).arg(library.colours.size()));
            editor.setPenColour(library.colours[static_cast<size_t>(s.a - 1)].Colour32);
            break;
        case GooStroke::Press:
            // Only the NeedColour result stops the run; a press in draw mode before any 'colour'
            // stroke ends here.
            if (editor.press(QPoint(s.a, s.b)) == GooPressResult::NeedColour)
                return fail(QStringLiteral("%1:%2: Please select a colour before drawing").arg(strokesFile).arg(s.line));
            break;
        case GooStroke::Move:
            timed([&] { editor.move(QPoint(s.a, s.b)); });
            break;
        case GooStroke::Tick:
            // Each tick is timed on its own, so 'tick 5' adds up to five steps to the count and
            // median.
            for (int k = 0; k < s.a; ++k)
                timed([&] { editor.tick(); });
            break;
        case GooStroke::Release:
            editor.release();
            break;
        case GooStroke::Erase:
            editor.GooEraseCanvas();
            break;
        case GooStroke::Reset:
            editor.ResetGoo();
            break;
        }
    }

    // Everything is encoded before the first file is written.
    std::vector<std::pair<QString, QByteArray>> files;
    // Returns true for an unset option; otherwise encodes the image, queues it on success, and on
    // failure leaves the message in error and returns false.
    const auto add = [&](const QCommandLineOption &option, const QImage &image) {
        if (!p.isSet(option))
            return true;
        const std::optional<QByteArray> bytes = encode(image, p.value(option), &error);
        if (bytes)
            files.emplace_back(p.value(option), *bytes);
        return bytes.has_value();
    };
    if (!add(out, editor.picture()))
        return fail(error);
    if (board) {
        if (!add(preview, BuildGooPreview(*board, editor.picture())))
            return fail(error);
        // isSet is checked first so the overlay layer is built only when it is asked for.
        if (p.isSet(overlay) && !add(overlay, BlendPegOverlay(editor.picture(), PegOverlayLayer(*board, editor.size()))))
            return fail(error);
    }
    // Sorting puts the maximum last and gives the median: steps 3, 1, 2 sort to 1, 2, 3 with
    // median 2, and four steps 1, 2, 3, 4 give (2 + 3) / 2 = 2.5.
    std::sort(stepMs.begin(), stepMs.end());
    const double median = stepMs.empty() ? 0.0
                                         : stepMs.size() % 2 ? stepMs[stepMs.size() / 2]
                                                             : (stepMs[stepMs.size() / 2 - 1] + stepMs[stepMs.size() / 2]) / 2;
    QJsonObject report{{QStringLiteral("width"), editor.size().width()},
                       {QStringLiteral("height"), editor.size().height()},
                       {QStringLiteral("pegs"), board ? static_cast<int>(board->Pegs.size()) : 0},
                       {QStringLiteral("pegboardCode"), board ? board->PegboardCode : QString()},
                       {QStringLiteral("steps"), static_cast<int>(stepMs.size())},
                       {QStringLiteral("stepMsMedian"), median},
                       {QStringLiteral("stepMsMax"), stepMs.empty() ? 0.0 : stepMs.back()}};
    const QByteArray reportText = QJsonDocument(report).toJson(QJsonDocument::Indented);
    // A report file joins the queued files; "-" is kept back and printed after all writes succeed.
    if (p.isSet(json) && p.value(json) != QLatin1String("-"))
        files.emplace_back(p.value(json), reportText);
    // Files are written one at a time in queue order (out, preview, overlay, report); a failure
    // stops the loop, and files written before it stay.
    for (const auto &[file, bytes] : files)
        if (!WriteFileAtomically(file, bytes, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(file, error));
    // With --json -, standard output carries only the JSON, so the summary line is left out.
    if (p.isSet(json) && p.value(json) == QLatin1String("-"))
        std::fwrite(reportText.constData(), 1, static_cast<size_t>(reportText.size()), stdout);
    else
        std::printf("%d x %d goo picture, %d pegs, %d brush steps\n", editor.size().width(), editor.size().height(),
                    board ? static_cast<int>(board->Pegs.size()) : 0, static_cast<int>(stepMs.size()));
    return 0;
}

} // namespace tegulor::cli
