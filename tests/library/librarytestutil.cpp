/*
 * Builds the inputs the table tests share: texts whose every entry reads "T" plus its number, the
 * XML text of a table put together from plain structs, tables with one stone per size in every
 * colour, and catalogues of part ID and category records. Loader holds texts, dialogs, options,
 * catalogue and library together, and each load reads into that one library through a context that
 * points at those members. XmlLint runs the external xmllint with its output merged and reports a
 * timeout or a crash as -1.
 */
#include "librarytestutil.h"

#include "library/xmltextbuilder.h"

#include <QHash>
#include <QProcess>

namespace tegulor::test {

InterfaceTexts NumberedTexts()
{
    InterfaceTexts texts;
    // Text numbers run from 1 to InterfaceCount inclusive, so text n reads "T<n>".
    for (int n = 1; n <= InterfaceTexts::InterfaceCount; ++n)
        texts.setInterface(n, QStringLiteral("T%1").arg(n));
    return texts;
}

QByteArray TableXml(const TTable &t)
{
    auto esc = [](const QString &s) { return XmlTextBuilder::escape(s); };
    // Maps each colour number to its name, so every entry's name element repeats the name of the
    // colour with the same number.
    QHash<int, QString> names;
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset>\n");
    x += QStringLiteral("  <unity>%1</unity>\n").arg(esc(t.unity));
    x += QStringLiteral("  <library>%1</library>\n").arg(esc(t.library));
    x += QStringLiteral("  <folder>%1</folder>\n").arg(esc(t.folder));
    x += QStringLiteral("  <bricklink>%1</bricklink>\n").arg(esc(t.bricklink));
    x += QStringLiteral("  <catalogue>%1</catalogue>\n").arg(esc(t.catalogue));
    x += QStringLiteral("  <combo>%1</combo>\n").arg(esc(t.combo));
    // The number attribute is the colour count: three colours give <set number="3">.
    x += QStringLiteral("  <set number=\"%1\">\n").arg(t.colours.size());
    for (const TColour &c : t.colours) {
        // With duplicate colour numbers, insert keeps the later name, so entries take the name of
        // the last such colour.
        names.insert(c.number, c.name);
        x += QStringLiteral("    <color number=\"%1\"><name>%2</name><red>%3</red><green>%4</green>"
                            "<blue>%5</blue></color>\n")
                 .arg(c.number)
                 .arg(esc(c.name))
                 .arg(c.red)
                 .arg(c.green)
                 .arg(c.blue);
    }
    x += QStringLiteral("  </set>\n  <bricks>\n");
    for (const TStone &s : t.stones) {
        x += QStringLiteral("    <stone ID=\"%1\">\n").arg(esc(s.id));
        for (const TEntry &e : s.entries)
            x += QStringLiteral("      <color number=\"%1\"><name>%2</name><width>%3</width>"
                                "<height>%4</height><cost>%5</cost><amount>%6</amount>"
                                "<file>%7</file></color>\n")
                     .arg(e.number)
                     .arg(esc(names.value(e.number, QStringLiteral("x"))))
                     .arg(e.width)
                     .arg(e.height)
                     .arg(e.cost)
                     .arg(e.amount)
                     .arg(esc(e.file));
        x += QStringLiteral("    </stone>\n");
    }
    x += QStringLiteral("  </bricks>\n");
    // Appended as it stands, with no escaping, just before the closing tag, so a test can add raw
    // or broken elements.
    x += t.extra;
    x += QStringLiteral("</dataset>\n");
    return x.toUtf8();
}

TTable SimpleTable(const std::vector<TColour> &colours, const std::vector<std::pair<int, int>> &sizes)
{
    TTable t;
    t.colours = colours;
    int i = 0;
    for (const auto &[w, h] : sizes) {
        // IDs come from a running counter, so the first size pair gives "S0". Each entry keeps the
        // TEntry defaults for cost, amount and file.
        TStone s{QStringLiteral("S%1").arg(i++), {}};
        for (const TColour &c : colours)
            s.entries.push_back({c.number, w, h});
        t.stones.push_back(s);
    }
    return t;
}

BrickLinkData Catalogue(const std::vector<std::pair<QString, QString>> &records)
{
    BrickLinkData data;
    for (const auto &[id, category] : records) {
        CatalogueRecord r;
        r.PartId = id;
        r.Category = category;
        data.catalogue.push_back(r);
    }
    return data;
}

TableReadContext Loader::context()
{
    TableReadContext c;
    // Holds pointers to this Loader's members, so a context is usable only while this Loader
    // lives.
    c.texts = &texts;
    c.dialogs = &dialogs;
    c.options = &options;
    c.catalogue = &catalogue;
    return c;
}

TableLoadResult Loader::load(const QByteArray &xml)
{
    // Every load by the same Loader reads into the same library member.
    return ReadTableData(xml, library, context());
}

TableLoadResult Loader::loadFile(const QString &path)
{
    return ReadTableFile(path, library, context());
}

int XmlLint(const QString &path, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Waits up to 30 seconds. A process that did not start or did not finish in time gives -1, and
    // nothing is written to output.
    if (!p.waitForFinished(30000))
        return -1;
    // The channels are merged, so output holds xmllint's error messages as well as anything it
    // prints normally.
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // A crash counts as -1 rather than as an exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace tegulor::test
