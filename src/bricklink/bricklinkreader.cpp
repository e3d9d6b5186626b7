#include "bricklink/bricklinkreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <pugixml.hpp>

namespace tegulor {

namespace {

// ASCII case-insensitive comparison of an element name with a field name.
// Non-ASCII bytes compare exactly, which is right for the ASCII field names.
bool NameEquals(const char *name, const char *field)
{
    for (;; ++name, ++field) {
        char a = *name;
        char b = *field;
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
        if (a == '\0')
            return true;
    }
}

// The texts of one record: its key and, per field name, the text of the first
// child element of that name (empty when there is none).
template <std::size_t N> struct RecordTexts {
    QString key;
    std::array<QString, N> values;
};

template <std::size_t N>
RecordTexts<N> ReadRecord(const pugi::xml_node &record, const std::array<const char *, N> &fields)
{
    RecordTexts<N> texts;
    texts.key = QString::fromUtf8(record.first_attribute().value());
    std::array<bool, N> found {};
    std::size_t remaining = N;
    // One pass over the children; each field takes its first match.
    for (pugi::xml_node child = record.first_child(); child && remaining > 0;
         child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        for (std::size_t f = 0; f < N; ++f) {
            if (!found[f] && NameEquals(child.name(), fields[f])) {
                found[f] = true;
                --remaining;
                texts.values[f] = QString::fromUtf8(child.text().get());
                break;
            }
        }
    }
    return texts;
}

int WholeOrZero(const QString &text)
{
    return ParseBrickLinkWholeNumber(text).value_or(0);
}

int ByteOrZero(const QString &text)
{
    return std::clamp(WholeOrZero(text), 0, 255);
}

double DecimalOrZero(const QString &text)
{
    return ParseBrickLinkDecimal(text).value_or(0.0);
}

void SetStatus(BrickLinkFileStatus *status, BrickLinkFileStatus value)
{
    if (status)
        *status = value;
}

// Parses `xml` and calls `each` for every element child of the root, in order.
template <typename Each>
void ForEachRecord(const QByteArray &xml, BrickLinkFileStatus *status, Each each)
{
    pugi::xml_document doc;
    // Parsed as a fragment so that what lies outside the root stays visible
    // and can be judged below. No comments, declarations or white-space-only
    // text are kept; only the predefined and numeric entities are expanded.
    const pugi::xml_parse_result result
        = doc.load_buffer(xml.constData(), static_cast<std::size_t>(xml.size()),
            pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    if (!result) {
        // A damaged file yields nothing, not the part before the damage.
        SetStatus(status, BrickLinkFileStatus::Damaged);
        return;
    }
    pugi::xml_node root;
    bool stray = false;
    for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
        switch (top.type()) {
        case pugi::node_element:
            if (root)
                stray = true; // a second root
            else
                root = top;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            stray = true; // text outside the root
            break;
        default:
            break;
        }
    }
    if (!root) {
        SetStatus(status, BrickLinkFileStatus::NoRoot);
        return;
    }
    if (stray) {
        SetStatus(status, BrickLinkFileStatus::Damaged);
        return;
    }
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            each(child);
    SetStatus(status, BrickLinkFileStatus::Read);
}

// Reads a whole file, refusing missing, unreadable and oversized files.
std::optional<QByteArray> LoadFile(const QString &path, BrickLinkFileStatus *status)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        SetStatus(status, BrickLinkFileStatus::Missing);
        return std::nullopt;
    }
    if (!info.isFile()) {
        SetStatus(status, BrickLinkFileStatus::Unreadable);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(status, BrickLinkFileStatus::Unreadable);
        return std::nullopt;
    }
    if (file.size() > MaxBrickLinkFileBytes) {
        SetStatus(status, BrickLinkFileStatus::TooLarge);
        return std::nullopt;
    }
    // Read at most one byte past the limit, in case the size was not known.
    QByteArray bytes = file.read(MaxBrickLinkFileBytes + 1);
    if (bytes.size() > MaxBrickLinkFileBytes) {
        SetStatus(status, BrickLinkFileStatus::TooLarge);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        SetStatus(status, BrickLinkFileStatus::Unreadable);
        return std::nullopt;
    }
    return bytes;
}

template <typename Record>
std::vector<Record> ReadFileWith(const QString &path, BrickLinkFileStatus *status,
    std::vector<Record> (*parse)(const QByteArray &, BrickLinkFileStatus *))
{
    const std::optional<QByteArray> bytes = LoadFile(path, status);
    if (!bytes)
        return {};
    return parse(*bytes, status);
}

} // namespace

std::optional<int> ParseBrickLinkWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only an optional sign and ASCII digits: no hexadecimal, no group
    // separators, no decimals.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> ParseBrickLinkDecimal(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits, one decimal point, a sign and an exponent only: the C locale
    // parser would also take "inf" and "nan".
    for (const QChar c : t) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('.') || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QLatin1Char('e') || c == QLatin1Char('E');
        if (!allowed)
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<CatalogueRecord> ParseCatalogueXml(const QByteArray &xml, BrickLinkFileStatus *status)
{
    static constexpr std::array<const char *, 6> fields
        = { "category", "catalogue", "description", "width", "length", "height" };
    std::vector<CatalogueRecord> list;
    ForEachRecord(xml, status, [&](const pugi::xml_node &node) {
        const auto t = ReadRecord(node, fields);
        CatalogueRecord r;
        r.PartId = t.key;
        r.Category = t.values[0];
        r.CatalogueNumber = WholeOrZero(t.values[1]);
        r.Description = t.values[2];
        r.Width = WholeOrZero(t.values[3]);
        r.Length = WholeOrZero(t.values[4]);
        r.Height = DecimalOrZero(t.values[5]);
        list.push_back(std::move(r));
    });
    return list;
}

std::vector<BrickLinkColour> ParseColoursXml(const QByteArray &xml, BrickLinkFileStatus *status)
{
    static constexpr std::array<const char *, 5> fields = { "name", "hex", "red", "green", "blue" };
    std::vector<BrickLinkColour> list;
    ForEachRecord(xml, status, [&](const pugi::xml_node &node) {
        const auto t = ReadRecord(node, fields);
        BrickLinkColour c;
        c.Number = WholeOrZero(t.key);
        c.Name = t.values[0];
        c.Hex = t.values[1];
        c.Red = ByteOrZero(t.values[2]);
        c.Green = ByteOrZero(t.values[3]);
        c.Blue = ByteOrZero(t.values[4]);
        list.push_back(std::move(c));
    });
    return list;
}

std::vector<PartColourRecord> ParsePartsXml(const QByteArray &xml, BrickLinkFileStatus *status)
{
    static constexpr std::array<const char *, 2> fields = { "color", "offered" };
    std::vector<PartColourRecord> list;
    ForEachRecord(xml, status, [&](const pugi::xml_node &node) {
        const auto t = ReadRecord(node, fields);
        PartColourRecord p;
        p.PartId = t.key;
        p.ColourNumber = WholeOrZero(t.values[0]);
        p.Offered = WholeOrZero(t.values[1]);
        list.push_back(std::move(p));
    });
    return list;
}

std::vector<PriceRow> ParsePricesXml(const QByteArray &xml, BrickLinkFileStatus *status)
{
    static constexpr std::array<const char *, 13> fields
        = { "color", "usedlots", "newlots", "usedqty", "newqty", "usedmin", "newmin", "usedavg",
              "newavg", "usedqtyavg", "newqtyavg", "usedmax", "newmax" };
    std::vector<PriceRow> list;
    ForEachRecord(xml, status, [&](const pugi::xml_node &node) {
        auto t = ReadRecord(node, fields);
        PriceRow p;
        p.PartId = t.key;
        p.Color = std::move(t.values[0]);
        p.UsedLots = std::move(t.values[1]);
        p.NewLots = std::move(t.values[2]);
        p.UsedQty = std::move(t.values[3]);
        p.NewQty = std::move(t.values[4]);
        p.UsedMin = std::move(t.values[5]);
        p.NewMin = std::move(t.values[6]);
        p.UsedAvg = std::move(t.values[7]);
        p.NewAvg = std::move(t.values[8]);
        p.UsedQtyAvg = std::move(t.values[9]);
        p.NewQtyAvg = std::move(t.values[10]);
        p.UsedMax = std::move(t.values[11]);
        p.NewMax = std::move(t.values[12]);
        list.push_back(std::move(p));
    });
    return list;
}

std::vector<CatalogueRecord> ReadCatalogueFile(const QString &path, BrickLinkFileStatus *status)
{
    return ReadFileWith(path, status, &ParseCatalogueXml);
}

std::vector<BrickLinkColour> ReadColoursFile(const QString &path, BrickLinkFileStatus *status)
{
    return ReadFileWith(path, status, &ParseColoursXml);
}

std::vector<PartColourRecord> ReadPartsFile(const QString &path, BrickLinkFileStatus *status)
{
    return ReadFileWith(path, status, &ParsePartsXml);
}

std::vector<PriceRow> ReadPricesFile(const QString &path, BrickLinkFileStatus *status)
{
    return ReadFileWith(path, status, &ParsePricesXml);
}

QString BrickLinkDataFilePath(const QString &folder, const QString &fileName)
{
    const QString exact = folder + QLatin1Char('/') + fileName;
    if (folder.isEmpty() || QFileInfo::exists(exact))
        return exact;
    // The files come from a download made for a system whose file names
    // ignore case; accept any spelling of the name.
    const QDir dir(folder);
    const QStringList entries
        = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

BrickLinkData ReadBrickLinkData(const QString &folder)
{
    return ReadBrickLinkData(folder, nullptr);
}

BrickLinkData ReadBrickLinkData(const QString &folder, BrickLinkReadReport *report)
{
    BrickLinkReadReport local;
    BrickLinkReadReport &r = report ? *report : local;
    r = BrickLinkReadReport {};
    if (folder.isEmpty())
        return {}; // no catalogue folder: every file counts as missing
    auto path = [&](const char *name) {
        return BrickLinkDataFilePath(folder, QString::fromLatin1(name));
    };
    BrickLinkData data;
    data.catalogue = ReadCatalogueFile(path(BrickLinkFileName::Catalogue), &r.catalogue);
    data.parts = ReadPartsFile(path(BrickLinkFileName::Parts), &r.parts);
    data.colours = ReadColoursFile(path(BrickLinkFileName::Colours), &r.colours);
    data.prices = ReadPricesFile(path(BrickLinkFileName::Prices), &r.prices);
    return data;
}

} // namespace tegulor
