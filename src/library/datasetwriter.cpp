/*
 * Builds colour-table XML text from a BrickLibrary and saves it to a path. The shared Append*
 * helpers emit the header, set colours and stone entries in one fixed layout. BuildLegoTableText
 * and BuildMinisteckTableText each open `dataset`, write the header, the active colours and the
 * chosen shapes, then call finish to append ProjectBlock and close the root. The Write* functions
 * wrap a builder in writeLogged, which turns an exception or failed save into a log entry and
 * false. WriteTableForKind picks the writer from library.kind().
 */
#include "library/datasetwriter.h"

#include "core/errorlog.h"

#include <exception>

namespace tegulor {

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The optional fields are written only when set, in the order bricklink, catalogue, combo; the
// Ministeck writer sets bricklink alone.
void AppendDatasetHeader(XmlTextBuilder &xml, const DatasetHeader &header)
{
    xml.element("unity", header.Unity);
    xml.element("library", header.Library);
    xml.element("folder", header.Folder);
    if (header.BrickLink)
        xml.element("bricklink", *header.BrickLink);
    if (header.Catalogue)
        xml.element("catalogue", *header.Catalogue);
    if (header.Combo)
        xml.element("combo", *header.Combo);
}

// Each channel is written as decimal text exactly as given, without clamping.
void AppendSetColour(XmlTextBuilder &xml, int number, const QString &name, int red, int green, int blue)
{
    xml.open("color", {{"number", QString::number(number)}});
    xml.element("name", name);
    xml.element("red", QString::number(red));
    xml.element("green", QString::number(green));
    xml.element("blue", QString::number(blue));
    xml.close();
}

void AppendStoneEntry(XmlTextBuilder &xml, int number, const QString &name, int width, int height,
                      const QString &cost, const QString &amount, const QString &file)
{
    // Uses the same element name as a set colour; only the parent element tells the two apart.
    xml.open("color", {{"number", QString::number(number)}});
    xml.element("name", name);
    xml.element("width", QString::number(width));
    xml.element("height", QString::number(height));
    xml.element("cost", cost);
    xml.element("amount", amount);
    xml.element("file", file);
    xml.close();
}

namespace {

void appendActiveColours(XmlTextBuilder &xml, const BrickLibrary &library)
{
    // The attribute counts every slot, inactive ones included, so it can exceed the colours
    // written; for example, 20 slots with 3 inactive give number="20" and 17 children.
    xml.open("set", {{"number", QString::number(library.ColourCount)}});
    for (const LibraryColour &c : library.colours)
        if (c.Active)
            AppendSetColour(xml, c.Number, c.Name, c.Red, c.Green, c.Blue);
    xml.close();
}

void finish(XmlTextBuilder &xml, const TableWriteContext &context)
{
    // ProjectBlock goes in unescaped, so it must already be well-formed XML; an empty block leaves
    // a plain table.
    xml.appendRaw(context.ProjectBlock);
    xml.close(); // dataset
}

// Only the exact value 1 counts as offered.
bool offeredInAnyColour(const BrickLibrary &library, int shape)
{
    for (int c = 0; c < library.ColourCount; ++c)
        if (library.entry(shape, c).Available == 1)
            return true;
    return false;
}

// An exception while building or saving is caught and reported like a failed save, so callers only
// ever see false.
bool writeLogged(const QString &path, const char *logCode, const auto &build)
{
    try {
        if (SaveXmlText(build(), path))
            return true;
    } catch (const std::exception &) {
        // Out of memory while building the text: same report as a failed save.
    }
    WriteLog(logCode);
    return false;
}

} // namespace

QString BuildLegoTableText(const BrickLibrary &library, const TableWriteContext &context)
{
    XmlTextBuilder xml;
    xml.open("dataset");
    // catalogue comes from the context's DatabaseVersion, not library.CatalogueVersion, so a
    // reload against the same installed database does not raise the catalogue question.
    AppendDatasetHeader(xml, {QString::number(library.Unity),
                              library.IsBeads ? QStringLiteral("Beads") : QStringLiteral("Lego"),
                              context.BricksFolder, BoolText(library.UsesBrickLink),
                              context.DatabaseVersion, BoolText(library.HasCombos)});
    appendActiveColours(xml, library);
    xml.open("bricks");
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[s];
        if (!shape.Active)
            continue;
        xml.open("stone", {{"ID", shape.Id}});
        for (int c = 0; c < library.ColourCount; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            // Entries are chosen by non-empty CostText, not by Available, and include inactive
            // colours whose set entries are not written.
            if (e.CostText.isEmpty())
                continue;
            const LibraryColour &colour = library.colours[c];
            AppendStoneEntry(xml, colour.Number, colour.Name, shape.Width, shape.Height, e.CostText,
                             e.AmountText, library.pictureFile(c, shape.Width, shape.Height));
        }
        xml.close();
    }
    xml.close(); // bricks
    finish(xml, context);
    return xml.text();
}

QString BuildMinisteckTableText(const BrickLibrary &library, const TableWriteContext &context)
{
    XmlTextBuilder xml;
    xml.open("dataset");
    AppendDatasetHeader(xml, {QString::number(library.Unity), QStringLiteral("Ministeck"),
                              context.BricksFolder, QStringLiteral("False"), std::nullopt,
                              std::nullopt});
    appendActiveColours(xml, library);
    xml.open("bricks");
    const QString noFile = QStringLiteral("No file");
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[s];
        if (!shape.Active || !offeredInAnyColour(library, s))
            continue;
        // The L-shape is always written as 2 by 2 and with ID "L-shape", whatever size it has
        // stored.
        const bool isL = s == library.LShapeIndex;
        const int width = isL ? 2 : shape.Width;
        const int height = isL ? 2 : shape.Height;
        const QString id = isL ? QStringLiteral("L-shape")
                               : QString::number(width) + QLatin1Char('x') + QString::number(height);
        xml.open("stone", {{"ID", id}});
        for (int c = 0; c < library.ColourCount; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            if (e.Available != 1)
                continue;
            const LibraryColour &colour = library.colours[c];
            // The numeric Cost and Amount are written, not CostText and AmountText as in the LEGO
            // writer.
            AppendStoneEntry(xml, colour.Number, colour.Name, width, height, QString::number(e.Cost),
                             QString::number(e.Amount), noFile);
        }
        xml.close();
    }
    xml.close(); // bricks
    finish(xml, context);
    return xml.text();
}

bool WriteLegoTable(const BrickLibrary &library, const QString &path, const TableWriteContext &context)
{
    return writeLogged(path, LogCode::E027, [&] { return BuildLegoTableText(library, context); });
}

bool WriteMinisteckTable(const BrickLibrary &library, const QString &path,
                         const TableWriteContext &context)
{
    return writeLogged(path, LogCode::E031, [&] { return BuildMinisteckTableText(library, context); });
}

bool WriteTableForKind(const BrickLibrary &library, const QString &path,
                       const TableWriteContext &context)
{
    // Ministeck is tested first; a kind that is neither returns false without logging.
    const LibraryKind kind = library.kind();
    if (kind == LibraryKind::Ministeck)
        return WriteMinisteckTable(library, path, context);
    if (IsBrickKind(kind))
        return WriteLegoTable(library, path, context);
    return false;
}

} // namespace tegulor
