/*
 * Turns a painting and the size panel's choices into a `dataset` XML text and saves it, and reads
 * such a file back into a GridartProject. Reading opens the file, checks its size, parses it and
 * checks the root name; readDocument then walks the elements. Every check in it calls refuse,
 * which throws a Refusal that ReadGridartProject catches and turns into the error text, so a file
 * that fails any check yields no project at all. Optional elements that are missing keep the
 * values from `current`, while type, width, height and areas must be present.
 */
#include "modes/gridartproject.h"

#include "library/xmlnodes.h"
#include "library/xmltextbuilder.h"
#include "core/atomicfile.h"
#include "modes/gridartpainting.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tegulor {

namespace {

// A project of the largest canvas with one area per few pixels stays far
// below this; anything larger is not read into memory.
constexpr qint64 kMaxProjectBytes = 256 * 1024 * 1024;

// Index is colour number minus one. Writer and reader share these names, and the reader skips a
// missing colour element silently, so renaming one here makes files with the other name keep the
// current colour.
const char *const kColourElements[GridartColours::Count] = {"colour1", "colour2", "colour3", "colour4",
                                                            "colour5", "colour6", "colour7"};
// Same order as the Quotas array, which both the writer and reader index by q.
const char *const kQuotaElements[5] = {"red", "blue", "yellow", "white", "black"};

QString boolText(bool value)
{
    // optionalBool reads these back case-insensitively.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString number(long long value)
{
    return QString::number(value);
}

// A refusal: the element named in the message.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throwing lets any check, however deep in readDocument, end the whole read at once; only
// ReadGridartProject catches Refusal.
[[noreturn]] void refuse(const QString &text)
{
    throw Refusal(text.toStdString());
}

// `where` names the element in the message; the element's raw text is quoted so the user sees what
// was rejected.
int wholeNumber(const pugi::xml_node &node, const QString &where)
{
    const std::optional<int> value = ParseWholeNumber(NodeText(node));
    if (!value)
        refuse(QStringLiteral("%1 is not a whole number (\"%2\")").arg(where, NodeText(node)));
    return *value;
}

// An optional setting: the current value when the element is missing.
int optionalNumber(const pugi::xml_node &root, const char *name, int current)
{
    // A present element that is not a whole number refuses the file instead of falling back to
    // `current`.
    const pugi::xml_node node = FindChild(root, name);
    return node ? wholeNumber(node, QStringLiteral("<%1>").arg(QLatin1String(name))) : current;
}

bool optionalBool(const pugi::xml_node &root, const char *name, bool current)
{
    const pugi::xml_node node = FindChild(root, name);
    if (!node)
        return current;
    // Trimmed and case-insensitive, so " true " passes; any other text, empty included, refuses,
    // so the function never reaches its end.
    const QString text = NodeText(node).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    refuse(QStringLiteral("<%1> is neither True nor False (\"%2\")").arg(QLatin1String(name), text));
}

int requiredNumber(const pugi::xml_node &root, const char *name)
{
    const pugi::xml_node node = FindChild(root, name);
    if (!node)
        refuse(QStringLiteral("<%1> is missing").arg(QLatin1String(name)));
    return wholeNumber(node, QStringLiteral("<%1>").arg(QLatin1String(name)));
}

// Starting from `current` keeps every setting the file does not hold, such as RatioBar, at the
// value given.
GridartProject readDocument(const pugi::xml_node &root, const GridartSettings &current)
{
    GridartProject p;
    GridartSettings &s = p.settings;
    s = current;
    // Checked before clampToRanges, which would otherwise quietly turn any other type into 1.
    s.Type = requiredNumber(root, "type");
    if (s.Type != 1 && s.Type != 2)
        refuse(QStringLiteral("<type> is %1, not 1 or 2").arg(s.Type));
    p.Width = requiredNumber(root, "width");
    p.Height = requiredNumber(root, "height");
    // The canvas is refused, not clamped, because the areas are checked against these exact sizes
    // below.
    if (!GridartSettings::CanvasRange.contains(p.Width) || !GridartSettings::CanvasRange.contains(p.Height))
        refuse(QStringLiteral("the canvas %1 x %2 is outside 8..1296").arg(p.Width).arg(p.Height));
    s.CBEdge = optionalBool(root, "edge", s.CBEdge);
    // The file holds the grid step and GridSize is taken as half of it: gridwidth 6 gives 3, and
    // an odd 7 also gives 3.
    s.GridSize = optionalNumber(root, "gridwidth", s.gridStep()) / 2;
    s.MinBar = optionalNumber(root, "minimum", s.MinBar);
    s.WidthBar = optionalNumber(root, "penwidth", s.WidthBar);
    s.IterBar = optionalNumber(root, "iterations", s.IterBar);
    s.MaxCellBar = optionalNumber(root, "cell", s.MaxCellBar);
    for (int n = 1; n <= GridartColours::Count; ++n) {
        const pugi::xml_node node = FindChild(root, kColourElements[n - 1]);
        if (!node)
            continue;
        const std::optional<QRgb> rgb = GridartColours::FromHex(NodeText(node));
        if (!rgb)
            refuse(QStringLiteral("<%1> is not a colour RRGGBB (\"%2\")")
                       .arg(QLatin1String(kColourElements[n - 1]), NodeText(node)));
        s.Colours.setColour(n, *rgb);
    }
    for (int q = 0; q < 5; ++q)
        s.Quotas[static_cast<size_t>(q)] = optionalNumber(root, kQuotaElements[q], s.Quotas[static_cast<size_t>(q)]);
    // Settings out of range are pulled in rather than refused; the canvas and areas are not
    // touched by it.
    s.clampToRanges();
    // The size choices are not clamped; BasePlate takes any whole number.
    p.size.BasePlate = optionalNumber(root, "baseplate", p.size.BasePlate);
    p.size.Board = optionalBool(root, "board", p.size.Board);
    p.size.AutoSize = optionalBool(root, "auto", p.size.AutoSize);
    p.size.AutoCrop = optionalBool(root, "crop", p.size.AutoCrop);

    const pugi::xml_node areas = FindChild(root, "areas");
    if (!areas)
        refuse(QStringLiteral("<areas> is missing"));
    // Each area covers at least one pixel, so an 8 x 8 canvas allows at most 64; refusing first
    // also bounds the reserve below.
    const std::vector<pugi::xml_node> children = ElementChildren(areas);
    // Areas hold at least one pixel each.
    if (std::int64_t(children.size()) > std::int64_t(p.Width) * p.Height)
        refuse(QStringLiteral("<areas> lists %1 areas, more than the canvas has pixels").arg(children.size()));
    p.areas.reserve(children.size());
    // Only for messages: the four fields are read by position, children 0 to 3, so their order
    // counts and their names are not checked.
    static const char *const fields[4] = {"left", "top", "right", "bottom"};
    for (size_t k = 0; k < children.size(); ++k) {
        const pugi::xml_node &node = children[k];
        const QString where = QStringLiteral("area %1").arg(k + 1);
        int v[4];
        for (int f = 0; f < 4; ++f) {
            const pugi::xml_node child = ElementChildAt(node, f);
            if (!child)
                refuse(QStringLiteral("<%1> of %2 is missing").arg(QLatin1String(fields[f]), where));
            v[f] = wholeNumber(child, QStringLiteral("<%1> of %2").arg(QLatin1String(fields[f]), where));
        }
        GridartArea a;
        a.Left = v[0];
        a.Top = v[1];
        a.Right = v[2];
        a.Bottom = v[3];
        // Right and Bottom are exclusive edges and may equal the canvas size, e.g. Right 96 on a
        // width of 96.
        if (a.Left < 0 || a.Top < 0 || a.Right > p.Width || a.Bottom > p.Height)
            refuse(QStringLiteral("%1 (%2, %3, %4, %5) lies outside the canvas %6 x %7")
                       .arg(where).arg(a.Left).arg(a.Top).arg(a.Right).arg(a.Bottom).arg(p.Width).arg(p.Height));
        // Zero or negative width or height refuses the file.
        if (a.Right <= a.Left || a.Bottom <= a.Top)
            refuse(QStringLiteral("%1 (%2, %3, %4, %5) is empty")
                       .arg(where).arg(a.Left).arg(a.Top).arg(a.Right).arg(a.Bottom));
        // Position 5 skips the size text at position 4, matching the order GridartProjectText
        // writes.
        const pugi::xml_node colour = ElementChildAt(node, 5);
        if (!colour)
            refuse(QStringLiteral("<color> of %1 is missing").arg(where));
        a.Colour = GridartColours::NumberOfName(NodeText(colour));
        // NumberOfName gives 0 for a name it does not know.
        if (a.Colour == 0)
            refuse(QStringLiteral("<color> of %1 names no colour (\"%2\")").arg(where, NodeText(colour)));
        // Areas keep file order; only each area's own bounds are checked here.
        p.areas.push_back(a);
    }
    return p;
}

} // namespace

QString GridartProjectPath(const QString &folder, const QString &name)
{
    // Surrounding spaces are dropped first; ".." anywhere refuses, so "a..b" does too. Callers
    // must treat an empty result as a refused name.
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\'))
        || n.contains(QLatin1String("..")) || n.startsWith(QLatin1Char('.')))
        return QString();
    // Folder "/p" and name " tree " give "/p/Gridart_tree.xml".
    return folder + QStringLiteral("/Gridart_") + n + QStringLiteral(".xml");
}

QString GridartProjectText(const GridartPainting &painting, const GridartSizeChoices &size)
{
    const GridartSettings &s = painting.settings();
    XmlTextBuilder x;
    // The reader finds these elements by name, so their order is free; only the children of each
    // area are read by position.
    x.open("dataset");
    x.element("type", number(painting.paintingType()));
    x.element("width", number(painting.width()));
    x.element("height", number(painting.height()));
    x.element("edge", boolText(s.CBEdge));
    x.element("gridwidth", number(s.gridStep()));
    x.element("minimum", number(s.MinBar));
    x.element("penwidth", number(s.WidthBar));
    x.element("iterations", number(s.IterBar));
    x.element("cell", number(s.MaxCellBar));
    for (int n = 1; n <= GridartColours::Count; ++n)
        x.element(kColourElements[n - 1], GridartColours::ToHex(s.Colours.colour(n)));
    for (int q = 0; q < 5; ++q)
        x.element(kQuotaElements[q], number(s.Quotas[static_cast<size_t>(q)]));
    x.element("baseplate", number(size.BasePlate));
    x.element("board", boolText(size.Board));
    x.element("auto", boolText(size.AutoSize));
    x.element("crop", boolText(size.AutoCrop));
    x.open("areas");
    int k = 0;
    // Largest first; the number attribute counts from 1 and the reader ignores it.
    for (const GridartArea &a : painting.sortedAreas()) {
        x.open("area", {{"number", number(++k)}});
        x.element("left", number(a.Left));
        x.element("top", number(a.Top));
        x.element("right", number(a.Right));
        x.element("bottom", number(a.Bottom));
        // The reader skips this text, but it must stay fifth so the colour stays at position 5.
        x.element("size", QStringLiteral("%1 x %2").arg(a.width()).arg(a.height()));
        x.element("color", GridartColours::Name(a.Colour));
        x.close();
    }
    x.close();
    x.close();
    return x.text();
}

GridartSaveResult SaveGridartProject(const QString &path, const GridartPainting &painting,
                                     const GridartSizeChoices &size, QString *error)
{
    // Formatting fails before the file is touched, giving NotBuilt; a failed write gives
    // NotWritten. Both callees fill `error`.
    const std::optional<QByteArray> bytes = FormatXmlText(GridartProjectText(painting, size), error);
    if (!bytes)
        return GridartSaveResult::NotBuilt;
    if (!WriteFileAtomically(path, *bytes, error))
        return GridartSaveResult::NotWritten;
    return GridartSaveResult::Saved;
}

std::optional<GridartProject> ReadGridartProject(const QString &path, const GridartSettings &current,
                                                 QString *error)
{
    // Only the file name appears in error texts, not the folder.
    const QString shown = QFileInfo(path).fileName();
    auto fail = [&](const QString &why) -> std::optional<GridartProject> {
        if (error)
            *error = QStringLiteral("Gridart project \"%1\": %2").arg(shown, why);
        return std::nullopt;
    };
    QFile file(path);
    // isFile refuses folders and other non-files before opening.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the file cannot be read"));
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxProjectBytes)
        return fail(QStringLiteral("the file is too large"));
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadXml(doc, bytes);
    if (!parsed)
        return fail(QStringLiteral("not a well-formed XML document (%1 at byte %2)")
                        .arg(QString::fromUtf8(parsed.description()))
                        .arg(parsed.offset));
    const pugi::xml_node root = doc.document_element();
    // The root name is compared case-insensitively, so <DataSet> passes.
    if (!root || QString::fromUtf8(root.name()).compare(QLatin1String("dataset"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("the root element is <%1>, not <dataset>").arg(QString::fromUtf8(root.name())));
    // Only a Refusal is turned into an error; any other exception passes through.
    try {
        return readDocument(root, current);
    } catch (const Refusal &r) {
        return fail(QString::fromStdString(r.what()));
    }
}

} // namespace tegulor
