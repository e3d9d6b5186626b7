/*
 * Reads a colour-table XML document into a BrickLibrary in one pass and returns a TableLoadResult
 * telling the window what to show. ReadTableFile and ReadTableData both lead into loadTable, which
 * resets the library, parses the bytes and lets readDocument fill the colours, shapes and entries.
 * Any exception from that read is caught, logged and followed by the rest of the load on whatever
 * was filled. loadTable then sets options and button states from the library text and runs the
 * kind and duplicate checks. It calls the optional hooks in a fixed order (applyProject inside the
 * read, then rebuildFromPictures, restoreProjectTicks, updateBrickLinkData) and shows error 338
 * last.
 */
#include "library/datasetreader.h"

#include "core/errorlog.h"
#include "library/librarykind.h"
#include "library/xmlnodes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <exception>

namespace tegulor {

// Only the first character decides, so "True", "yes" and "Y" read as true, and so does a misspelt
// "treu"; "False", "no" and the empty string read as false.
bool ReadsAsTrue(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c == QLatin1Char('T') || c == QLatin1Char('t') || c == QLatin1Char('Y') || c == QLatin1Char('y');
}

namespace {

// A missing required child becomes an XmlValueError, so the read stops at the first absent
// element; loadTable catches it.
pugi::xml_node requiredChild(const pugi::xml_node &root, const char *name)
{
    const pugi::xml_node child = FindChild(root, name);
    if (!child)
        throw XmlValueError("missing element");
    return child;
}

// `bricklink` and `combo`: a child at position 0 of the root does not count.
bool readFlag(const pugi::xml_node &root, const char *name)
{
    const pugi::xml_node child = FindChild(root, name);
    return child && ChildPosition(child) > 0 && ReadsAsTrue(NodeText(child));
}

// Keeps a colour channel within a byte, so 300 becomes 255 and -5 becomes 0.
int clampByte(int v)
{
    return std::clamp(v, 0, 255);
}

// Steps 3 to 9 of the load. Throws on a missing element or an unreadable value.
void readDocument(const pugi::xml_node &root, BrickLibrary &library, const TableReadContext &context,
                  TableLoadResult &result, QStringList &missing)
{
    // unity must parse as a whole number; otherwise the read stops before any other header field
    // is stored.
    const auto unity = ParseWholeNumber(requiredChild(root, "unity").child_value());
    if (!unity)
        throw XmlValueError("unity is not a whole number");
    library.Unity = *unity;
    result.LibraryText = NodeText(requiredChild(root, "library"));
    library.KindName = result.LibraryText;
    library.PictureFolder = NodeText(requiredChild(root, "folder"));
    // Searched at any depth, unlike the other header elements, which must be direct children of
    // the root.
    const pugi::xml_node catalogue = FindDescendant(root, "catalogue");
    library.CatalogueVersion = catalogue ? NodeText(catalogue) : QStringLiteral("unknown");
    library.HasCombos = readFlag(root, "combo");
    library.UsesBrickLink = readFlag(root, "bricklink");

    const std::vector<pugi::xml_node> colourNodes = ElementChildren(requiredChild(root, "set"));
    const std::vector<pugi::xml_node> stoneNodes = ElementChildren(requiredChild(root, "bricks"));
    // Multiplied in 64 bits so that, for example, 70000 colours times 70000 shapes cannot overflow
    // int before the comparison; the check runs before resize allocates anything.
    if (static_cast<qint64>(colourNodes.size()) * static_cast<qint64>(stoneNodes.size())
        > BrickLibrary::MaxEntries)
        throw XmlValueError("table too large");
    // The tables are sized before any colour or shape is filled, so a later throw leaves colours,
    // shapes and entries agreeing in size.
    library.resize(static_cast<int>(stoneNodes.size()), static_cast<int>(colourNodes.size()));

    // Colours that are not "color" elements stay empty and are never
    // offered, so they are left out of the number index.
    QHash<int, QList<int>> coloursByNumber;
    for (int c = 0; c < library.ColourCount; ++c) {
        const pugi::xml_node node = colourNodes[static_cast<size_t>(c)];
        if (qstrcmp(node.name(), "color") != 0)
            continue;
        LibraryColour &colour = library.colours[static_cast<size_t>(c)];
        // Name and channels are taken by child position (0 name, 1 to 3 red, green, blue), not by
        // element name; a missing or non-numeric child throws.
        colour.Name = TextAtOrThrow(node, 0);
        colour.Number = AttributeNumberOr0(node, "number");
        colour.setRgb(clampByte(WholeNumberAtOrThrow(node, 1)), clampByte(WholeNumberAtOrThrow(node, 2)),
                      clampByte(WholeNumberAtOrThrow(node, 3)));
        colour.Active = true;
        colour.Ticked = true;
        // Several colours may share a Number; indices are appended in slot order, so each list
        // ends with the highest slot, which the entry loop picks for cost and amount.
        coloursByNumber[colour.Number].append(c);
    }

    library.CorrectionName = QStringLiteral("Corrected 1x1 bricks");
    library.LShapeIndex = -1;

    // Decided once from the kind, before any stone, so every matching entry of a non-brick table
    // clears AllPicturesPresent.
    const bool lego = IsBrickKind(library.kind());
    const QString lShape = QStringLiteral("L-shape");
    for (int b = 0; b < library.ShapeCount; ++b) {
        const pugi::xml_node stone = stoneNodes[static_cast<size_t>(b)];
        BrickShape &shape = library.shapes[static_cast<size_t>(b)];
        // The first attribute is taken whatever its name; a stone without attributes gets an empty
        // Id, because pugixml gives an empty value for a null attribute.
        shape.Id = QString::fromUtf8(stone.first_attribute().value());
        for (const pugi::xml_node &entry : ElementChildren(stone)) {
            // Width and Height are overwritten by every entry, so the stone's last entry sets the
            // size used for later entries' picture files and for LargestSide.
            shape.Width = WholeNumberAtOrThrow(entry, 1);
            shape.Height = WholeNumberAtOrThrow(entry, 2);
            // An entry whose number matches no colour still sets the size and makes the shape
            // Active, but marks nothing Available.
            const auto matches = coloursByNumber.constFind(AttributeNumberOr0(entry, "number"));
            if (matches != coloursByNumber.cend() && !matches->isEmpty()) {
                // Every colour with this number is marked Available, but only the last gets Cost,
                // Amount and the picture; for example, with slots 3 and 7 both numbered 5, both
                // are Available and slot 7 holds the cost.
                for (int c : *matches)
                    library.entry(b, c).Available = 1;
                const int c = matches->last();
                BrickColourEntry &e = library.entry(b, c);
                e.Cost = WholeNumberAtOrThrow(entry, 3);
                e.Amount = WholeNumberAtOrThrow(entry, 4);
                if (lego) {
                    const QString file = TextAtOrThrow(entry, 5);
                    library.setPictureFile(c, shape.Width, shape.Height, file);
                    // The comparison ignores case, so "No file" and "NO FILE" both count as an
                    // absent picture.
                    if (file.isEmpty() || file.toLower() == QLatin1String("no file"))
                        library.AllPicturesPresent = false;
                    // LargestSide grows only for brick-kind tables; other tables leave it at the 0
                    // set by loadTable.
                    library.LargestSide = std::max({library.LargestSide, shape.Width, shape.Height});
                    // Once any picture is absent, existence checks stop, so the missing list holds
                    // only files checked before that point.
                    if (library.AllPicturesPresent) {
                        const QString path = library.PictureFolder + QLatin1Char('/') + file;
                        if (!QFileInfo::exists(path))
                            missing << QLatin1Char('"') + path + QStringLiteral("\",");
                    }
                } else {
                    library.AllPicturesPresent = false;
                }
            }
            // If several stones carry this Id, the index of the last one is kept.
            if (shape.Id == lShape)
                library.LShapeIndex = b;
            shape.Active = true;
        }
    }

    // Set only when the read gets this far; an earlier throw leaves ColLimit as it was.
    context.options->ColLimit = 70;

    if (!missing.isEmpty()) {
        const InterfaceTexts &texts = *context.texts;
        context.dialogs->warn(texts.it(156) + QStringLiteral("\r\r") + missing.join(QLatin1Char('\r'))
                              + QLatin1Char('\r') + texts.it(157) + QLatin1Char('\r') + texts.it(158));
        // Cleared after the warning so the table is not treated as a picture table, which later
        // unticks RBMosaic and RBUsePict.
        library.AllPicturesPresent = false;
    }

    const pugi::xml_node settings = FindChild(root, "settings");
    const pugi::xml_node data = FindChild(root, "data");
    // The nodes point into the document owned by loadTable's try block, so the hook must not keep
    // them after it returns.
    if ((settings || data) && context.hooks.applyProject)
        result.projectDamaged = !context.hooks.applyProject(settings, data);
}

// The whole load; `contents` is null when the file could not be read.
TableLoadResult loadTable(const QByteArray *contents, BrickLibrary &library,
                          const TableReadContext &context)
{
    const InterfaceTexts &texts = *context.texts;
    Dialogs &dialogs = *context.dialogs;
    Options &options = *context.options;
    TableLoadResult result;

    // The library is reset before parsing, so even an unreadable file ends as an emptied library.
    library.clear();
    library.LargestSide = 0;
    library.AllPicturesPresent = true;
    library.IsBeads = false;
    library.UsesBrickLink = false;

    // Steps 2 to 10.
    bool failed = false;
    try {
        if (!contents)
            throw XmlValueError("unreadable");
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = LoadXml(doc, *contents);
        // A document without a root element is not a failure: documentRead stays false,
        // readDocument is skipped, and the rest of the load runs on the cleared library without
        // logging E026.
        if (!parsed && parsed.status != pugi::status_no_document_element)
            throw XmlValueError("not well-formed");
        const pugi::xml_node root = doc.document_element();
        result.documentRead = static_cast<bool>(root);
        if (root)
            readDocument(root, library, context, result, result.MissingPictures);
    } catch (const std::exception &) {
        // Every std::exception is handled alike, XmlValueError and allocation failures included.
        failed = true;
    }
    if (failed) {
        WriteLog(LogCode::E026);
        // A table read only in part is never treated as a picture table.
        library.AllPicturesPresent = false;
    }
    result.readComplete = !failed;

    // These run even after a failed read, on whatever part was filled, since the tables keep
    // matching sizes.
    library.buildEntryTexts();
    library.buildShapeBySize();

    options.Currency = QString::number(library.Unity);
    // Compared with the text exactly as read, so "lego" in lower case shows no picture button.
    result.PictureBtnVisible = result.LibraryText == QLatin1String("Lego");
    result.BeadsBtnVisible = result.LibraryText == QLatin1String("Beads");
    result.MiniCostBtnVisible = result.LibraryText == QLatin1String("Ministeck");
    if (result.BeadsBtnVisible) {
        // From here KindName reads "Lego", so later kind checks treat the bead table as a brick
        // table and IsBeads alone tells it apart.
        library.KindName = QStringLiteral("Lego");
        library.IsBeads = true;
    }
    if (result.MiniCostBtnVisible)
        options.CB3D = false;
    options.CBAsBead = false;
    result.CBAsBeadEnabled = library.IsBeads;
    result.CBSidewaysEnabled = !(library.IsBeads || result.MiniCostBtnVisible);
    if (!result.CBSidewaysEnabled)
        options.CBSideways = false;

    // An empty catalogue is passed when the context gives none, so TellLibraryKind always receives
    // a reference.
    static const BrickLinkData noCatalogue;
    result.TypeLabel = TellLibraryKind(library, context.catalogue ? *context.catalogue : noCatalogue,
                                       options, texts, dialogs);
    CheckDuplicateShapes(library, texts, dialogs);

    if (library.AllPicturesPresent) {
        result.BricksFolder = library.PictureFolder;
        // Skipped while sorting; a throw from the hook counts as a failed read, which suppresses
        // the catalogue question and shows error 338.
        if (!context.sorting && context.hooks.rebuildFromPictures) {
            try {
                context.hooks.rebuildFromPictures(library);
            } catch (const std::exception &) {
                WriteLog(LogCode::E026);
                failed = true;
                result.readComplete = false;
            }
        }
    } else {
        options.RBMosaic = false;
        options.RBUsePict = false;
    }
    result.PictureOptionsEnabled = library.AllPicturesPresent;

    CheckIdenticalColours(library, texts, dialogs);
    if (context.hooks.restoreProjectTicks)
        context.hooks.restoreProjectTicks(library);

    // Not asked after any failure, including one in rebuildFromPictures; a table without
    // `catalogue` compares "unknown" with the installed version.
    if (!failed && library.UsesBrickLink && library.CatalogueVersion != options.DatabaseVersion) {
        result.catalogueQuestionAsked = true;
        result.catalogueUpdateAccepted = dialogs.askYesNo(
            texts.it(168) + QStringLiteral(" (") + library.CatalogueVersion + QStringLiteral(").")
            + QLatin1Char('\r') + texts.it(169) + QLatin1Char('\r') + texts.it(170));
        if (result.catalogueUpdateAccepted && context.hooks.updateBrickLinkData)
            context.hooks.updateBrickLinkData(library);
    }

    // At most one error box per load, whichever step failed.
    if (failed || result.projectDamaged)
        dialogs.error(texts.it(338));
    return result;
}

} // namespace

TableLoadResult ReadTableData(const QByteArray &contents, BrickLibrary &library,
                              const TableReadContext &context)
{
    // The pointer is never null here, so only ReadTableFile reaches the unreadable branch.
    return loadTable(&contents, library, context);
}

TableLoadResult ReadTableFile(const QString &path, BrickLibrary &library, const TableReadContext &context)
{
    QFile file(path);
    // A file that cannot be opened still runs the full load with null contents: the library is
    // cleared, E026 is logged and error 338 is shown.
    if (!file.open(QIODevice::ReadOnly))
        return loadTable(nullptr, library, context);
    const QByteArray contents = file.readAll();
    return loadTable(&contents, library, context);
}

} // namespace tegulor
