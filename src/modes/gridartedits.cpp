/*
 * Parses a Gridart edit script into Edit records and, only when every line is valid, replays them
 * in order on a GridartPainting. The first loop checks each line's verb, word count, numbers,
 * colour and quota ranges and that every point lies on the canvas, and stops at the first bad
 * line. The second loop calls the painting's edit methods. Edits that report no change are listed
 * in notes instead of failing the script.
 */
#include "modes/gridartedits.h"

#include "modes/gridartpainting.h"

#include <array>
#include <vector>

namespace tegulor {

namespace {

enum class Op { Recolour, Cut, Merge, Undo, Quotas };

// One parsed line: its 1-based number and trimmed text for messages, up to five numbers in v, and
// the ctrl and grid flags, which only cut sets.
struct Edit {
    int line = 0;
    Op op = Op::Undo;
    std::array<int, 5> v{};
    bool ctrl = false;
    bool grid = false;
    QString text;
};

// Reads words 1..count as integers into out; words[0] is the verb, and words past count are left
// to the caller's size check.
bool parseNumbers(const QStringList &words, int count, std::array<int, 5> &out)
{
    if (words.size() < count + 1)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[static_cast<size_t>(i)] = words[i + 1].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool ApplyGridartEdits(GridartPainting &painting, const QString &script, QStringList *notes, QString *error)
{
    std::vector<Edit> edits;
    const QStringList lines = script.split(QLatin1Char('\n'));
    const int w = painting.width();
    const int h = painting.height();
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    for (int n = 0; n < lines.size(); ++n) {
        const QString text = lines[n].trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // Runs of spaces count as one separator.
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Edit e;
        e.line = n + 1;
        e.text = text;
        const QString verb = words.first().toLower();
        QString why;
        if (verb == QLatin1String("recolour") || verb == QLatin1String("recolor")) {
            e.op = Op::Recolour;
            // Only the five quota colours are allowed here, although recolourAt itself takes any
            // of 1..7.
            if (words.size() != 4 || !parseNumbers(words, 3, e.v))
                why = QStringLiteral("expected: recolour X Y C");
            else if (e.v[2] < 1 || e.v[2] > 5)
                why = QStringLiteral("the colour must be 1..5");
            else if (!inside(e.v[0], e.v[1]))
                why = QStringLiteral("the point lies outside the canvas");
        } else if (verb == QLatin1String("cut")) {
            e.op = Op::Cut;
            // A wrong count or number sets why, which also stops the flag loop below.
            if (words.size() < 3 || words.size() > 5 || !parseNumbers(words, 2, e.v))
                why = QStringLiteral("expected: cut X Y [ctrl] [grid]");
            for (int i = 3; why.isEmpty() && i < words.size(); ++i) {
                const QString flag = words[i].toLower();
                if (flag == QLatin1String("ctrl"))
                    e.ctrl = true;
                else if (flag == QLatin1String("grid"))
                    e.grid = true;
                else
                    why = QStringLiteral("unknown word \"%1\" (ctrl or grid)").arg(words[i]);
            }
            // The point is checked before any grid snap; cutAt snaps it down to a multiple of the
            // step, which keeps it on the canvas.
            if (why.isEmpty() && !inside(e.v[0], e.v[1]))
                why = QStringLiteral("the point lies outside the canvas");
        } else if (verb == QLatin1String("merge")) {
            e.op = Op::Merge;
            if (words.size() != 5 || !parseNumbers(words, 4, e.v))
                why = QStringLiteral("expected: merge X1 Y1 X2 Y2");
            else if (!inside(e.v[0], e.v[1]) || !inside(e.v[2], e.v[3]))
                why = QStringLiteral("a point lies outside the canvas");
        } else if (verb == QLatin1String("undo")) {
            e.op = Op::Undo;
            if (words.size() != 1)
                why = QStringLiteral("expected: undo");
        } else if (verb == QLatin1String("quotas")) {
            e.op = Op::Quotas;
            if (words.size() != 6 || !parseNumbers(words, 5, e.v))
                why = QStringLiteral("expected: quotas R B Y W K");
            for (int q = 0; why.isEmpty() && q < 5; ++q) {
                if (!GridartSettings::QuotaRange.contains(e.v[static_cast<size_t>(q)]))
                    why = QStringLiteral("a quota must be 0..100");
            }
        } else {
            why = QStringLiteral("unknown edit \"%1\"").arg(words.first());
        }
        // Returning here leaves the painting untouched, because no edit has been applied yet.
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("edit line %1 (%2): %3").arg(e.line).arg(text, why);
            return false;
        }
        edits.push_back(e);
    }

    for (const Edit &e : edits) {
        // A quotas edit always counts as a change.
        bool changed = true;
        switch (e.op) {
        case Op::Recolour:
            changed = painting.recolourAt(e.v[0], e.v[1], e.v[2]);
            break;
        case Op::Cut:
            changed = painting.cutAt(e.v[0], e.v[1], e.ctrl, e.grid);
            break;
        case Op::Merge:
            changed = painting.mergeAt(e.v[0], e.v[1], e.v[2], e.v[3]);
            break;
        case Op::Undo:
            changed = painting.undo();
            break;
        case Op::Quotas: {
            GridartSettings s = painting.settings();
            for (int q = 0; q < 5; ++q)
                s.Quotas[static_cast<size_t>(q)] = e.v[static_cast<size_t>(q)];
            // setSettings clamps the values; colourAgain also clears the undo stack, so an undo
            // right after quotas changes nothing.
            painting.setSettings(s);
            painting.colourAgain();
            break;
        }
        }
        if (!changed && notes)
            *notes << QStringLiteral("edit line %1 (%2) changed nothing").arg(e.line).arg(e.text);
    }
    return true;
}

} // namespace tegulor
