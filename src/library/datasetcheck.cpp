/*
 * Validates a colour table file before it is loaded. CheckTableFile reads the file within a size
 * limit and reports open or read errors itself. Otherwise it hands the bytes to CheckTableData,
 * which gets the problem lines from TableProblems, puts the heading text first and shows one
 * warning. TableProblems parses the XML and checks the set and bricks sections, the table size,
 * each colour and entry and, for Lego tables, the picture files. It gathers one line per problem
 * and only reads the library it is given.
 */
#include "library/datasetcheck.h"

#include "library/xmlnodes.h"

#include <QFile>
#include <QFileInfo>

namespace tegulor {

namespace {

// Files beyond this size cannot be a colour table worth loading.
constexpr qint64 MaxTableFileBytes = qint64(256) * 1024 * 1024;

QString dashLine(const InterfaceTexts &texts, int number)
{
    // The result is "- " followed by the interface text.
    return QStringLiteral("- ") + texts.it(number);
}

QString dashLineAt(const InterfaceTexts &texts, int number, int position, const char *dash = "- ")
{
    // Text 489 at position 3 gives "- " + text + " 3"; entry lines pass "-  " to indent one more
    // blank.
    return QLatin1String(dash) + texts.it(number) + QLatin1Char(' ') + QString::number(position);
}

bool inByteRange(int v)
{
    return v >= 0 && v <= 255;
}

bool validSide(int v)
{
    return v >= 1 && v <= BrickLibrary::MaxSide;
}

} // namespace

QStringList TableProblems(const QByteArray &contents, const BrickLibrary &current,
                          const InterfaceTexts &texts)
{
    QStringList lines;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadXml(doc, contents);
    // A document without a root element is let through, so an empty file goes on to the set and
    // bricks checks instead of getting the XML error line.
    if (!parsed && parsed.status != pugi::status_no_document_element) {
        // Said as it is: an unreadable or damaged file is not a number problem.
        lines << QStringLiteral("- The file is not readable XML: %1 (at byte %2)")
                     .arg(QString::fromUtf8(parsed.description()))
                     .arg(static_cast<qint64>(parsed.offset));
        return lines;
    }
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node set = FindChild(root, "set");
    const pugi::xml_node bricks = FindChild(root, "bricks");
    if (!set)
        lines << dashLine(texts, 353);
    if (!bricks)
        lines << dashLine(texts, 357);
    // Both missing-section lines are added before returning, so a file lacking both reports both.
    if (!set || !bricks)
        return lines;

    const std::vector<pugi::xml_node> colours = ElementChildren(set);
    const std::vector<pugi::xml_node> stones = ElementChildren(bricks);
    // An empty bricks section is reported, but the walk goes on to the colours.
    if (stones.empty())
        lines << dashLine(texts, 374);
    // The product is taken in qint64 so that large counts can't overflow. 2048 colours x 2049
    // shapes is 4,196,352, above the 4,194,304 limit, so the check stops before any element is
    // walked.
    if (static_cast<qint64>(colours.size()) * static_cast<qint64>(stones.size()) > BrickLibrary::MaxEntries) {
        lines << QStringLiteral("- The table is too large: %1 colours x %2 shapes is more than %3 entries")
                     .arg(colours.size())
                     .arg(stones.size())
                     .arg(BrickLibrary::MaxEntries);
        return lines;
    }

    const pugi::xml_node library = FindChild(root, "library");
    // Picture files are checked only for a file whose library reads Lego, and only when the
    // current library has all its pictures.
    const bool checkPictures =
        library && NodeText(library) == QLatin1String("Lego") && current.AllPicturesPresent;
    const QString folder = NodeText(FindChild(root, "folder"));

    try {
        for (size_t p = 0; p < colours.size(); ++p) {
            const pugi::xml_node colour = colours[p];
            // Only children named exactly "color" are checked, but p still counts the skipped
            // siblings. The reported position is therefore the element's place among all children
            // of set.
            if (qstrcmp(colour.name(), "color") != 0)
                continue;
            const QString name = TextAtOrThrow(colour, 0);
            const int red = WholeNumberAtOrThrow(colour, 1);
            const int green = WholeNumberAtOrThrow(colour, 2);
            const int blue = WholeNumberAtOrThrow(colour, 3);
            const int number = AttributeNumberOr0(colour, "number");
            // One line is added per bad colour, however many of its values fail.
            if (name.isEmpty() || number < 0 || !inByteRange(red) || !inByteRange(green)
                || !inByteRange(blue))
                lines << dashLineAt(texts, 489, static_cast<int>(p));
        }

        for (size_t s = 0; s < stones.size(); ++s) {
            const pugi::xml_node stone = stones[s];
            const std::vector<pugi::xml_node> entries = ElementChildren(stone);
            if (entries.empty())
                lines << dashLineAt(texts, 490, static_cast<int>(s));
            // If the stone has no attributes, pugixml's null attribute reads as an empty value, so
            // the stone counts as having an empty ID.
            const bool emptyId = *stone.first_attribute().value() == '\0';
            for (size_t e = 0; e < entries.size(); ++e) {
                const pugi::xml_node entry = entries[e];
                const int number = AttributeNumberOr0(entry, "number");
                const int width = WholeNumberAtOrThrow(entry, 1);
                const int height = WholeNumberAtOrThrow(entry, 2);
                const int cost = WholeNumberAtOrThrow(entry, 3);
                const int amount = WholeNumberAtOrThrow(entry, 4);
                // An empty stone ID flags every entry of that stone. e restarts for each stone, so
                // positions count within the stone.
                if (emptyId || number < 0 || !validSide(width) || !validSide(height) || cost < 0
                    || amount < 0)
                    lines << dashLineAt(texts, 491, static_cast<int>(e), "-  ");
                if (checkPictures) {
                    // The picture name is item 5 of the entry, joined to the file's folder text.
                    // Each missing file adds its quoted path followed by a comma.
                    const QString path = folder + QLatin1Char('/') + TextAtOrThrow(entry, 5);
                    if (!QFileInfo::exists(path))
                        lines << QLatin1Char('"') + path + QStringLiteral("\",");
                }
            }
        }

        const pugi::xml_node settings = FindChild(root, "settings");
        // Only sections that are present but have no children are reported; absent ones pass.
        if (settings && ElementChildCount(settings) == 0)
            lines << dashLine(texts, 492);
        const pugi::xml_node data = FindChild(root, "data");
        if (data && ElementChildCount(data) == 0)
            lines << dashLine(texts, 493);
    } catch (const XmlValueError &) {
        lines << dashLine(texts, 494);
    }
    return lines;
}

bool CheckTableData(const QByteArray &contents, const BrickLibrary &current,
                    const InterfaceTexts &texts, Dialogs &dialogs, QStringList *problems)
{
    QStringList lines = TableProblems(contents, current, texts);
    if (!lines.isEmpty()) {
        // The heading is added only when there is at least one problem.
        lines.prepend(texts.it(495) + QLatin1Char(':'));
        dialogs.warn(lines.join(QLatin1Char('\r')));
    }
    // problems is assigned even when empty, so a passing check clears whatever the caller held.
    if (problems)
        *problems = lines;
    return lines.isEmpty();
}

bool CheckTableFile(const QString &path, const BrickLibrary &current, const InterfaceTexts &texts,
                    Dialogs &dialogs, QStringList *problems)
{
    QFile file(path);
    QByteArray contents;
    QString why;
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (!file.open(QIODevice::ReadOnly))
        why = QStringLiteral("- The file cannot be opened: %1 (%2)").arg(path, file.errorString());
    else if (file.size() > MaxTableFileBytes)
        why = QStringLiteral("- The file is too large: %1 bytes, at most %2 are read")
                  .arg(file.size())
                  .arg(MaxTableFileBytes);
    if (why.isEmpty()) {
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError)
            why = QStringLiteral("- The file cannot be read: %1 (%2)").arg(path, file.errorString());
    }
    if (!why.isEmpty()) {
        // Open, size and read failures skip TableProblems and give the heading plus one line, in
        // the same form as content problems.
        QStringList lines{texts.it(495) + QLatin1Char(':'), why};
        dialogs.warn(lines.join(QLatin1Char('\r')));
        if (problems)
            *problems = lines;
        return false;
    }
    return CheckTableData(contents, current, texts, dialogs, problems);
}

} // namespace tegulor
