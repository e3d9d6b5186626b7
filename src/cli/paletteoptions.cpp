/*
 * Reads the palette and pegboard flags, then applies them to a loaded session. A paint palette or
 * a bead set replaces the colour table, and a pegboard is selected for bead tables.
 * ReadPaletteFlags checks the combinations before ApplyPaletteFlags changes the state. The load
 * helpers report through the name and error pointers, which are dereferenced without a test and
 * must not be null.
 */
#include "cli/paletteoptions.h"

#include "app/palettecommands.h"
#include "cli/headlesssession.h"
#include "modes/pegboardmode.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pegboardblueprint.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace tegulor::cli {

std::optional<StandardPalette> LoadPaletteArgument(const QString &standardsFolder, const QString &nameOrFile,
                                                   QString *name, QString *error)
{
    // A name is first looked up in the standards folder. An existing file ending in ".dat", in any
    // case, is then used directly instead.
    QString path = PaletteFilePath(standardsFolder, nameOrFile);
    if (nameOrFile.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) && QFileInfo(nameOrFile).isFile())
        path = nameOrFile;
    // An empty argument is refused even if the path built from it happens to exist.
    if (nameOrFile.isEmpty() || !QFileInfo(path).isFile()) {
        *error = QStringLiteral("no palette '%1' (see 'tegulor-cli palette list')").arg(nameOrFile);
        return std::nullopt;
    }
    PaletteReadResult read = ReadPaletteFile(path);
    if (!read.ok) {
        *error = read.error;
        return std::nullopt;
    }
    *name = QFileInfo(path).completeBaseName();
    return std::move(read.colours);
}

std::optional<StandardPalette> LoadBeadSetArgument(const QString &standardsFolder, const QString &list,
                                                   QString *name, QString *error)
{
    // Empty items are skipped, so "hama,,perler" reads as two brands and "," as none.
    const QStringList brands = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (brands.isEmpty()) {
        *error = QStringLiteral("--bead-set takes a list of brands: artkal, hama, perler, nabbi");
        return std::nullopt;
    }
    BeadSetResult set = LoadBeadSet(standardsFolder, brands);
    if (!set.ok) {
        *error = set.error;
        return std::nullopt;
    }
    if (set.used.isEmpty()) {
        *error = QStringLiteral("none of the bead brands %1 has a palette file").arg(set.missing.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    *name = set.used.join(QLatin1Char('+'));
    return std::move(set.colours);
}

void AddPaletteFlags(QCommandLineParser &parser)
{
    auto add = [&](const char *flag, const char *help, const char *value = nullptr) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(flag), QString::fromUtf8(help),
                                            value ? QString::fromLatin1(value) : QString()));
    };
    add("palette", "Replace the colour table by a paint palette (a name of 'palette list' or a .dat file).",
        "NAME");
    add("bead-set", "Replace the colour table by the bead colours of these brands: artkal, hama, perler, "
                    "nabbi (comma-separated).", "LIST");
    add("pegboard", "Pegboard mode (bead tables): lay beads on the pegs of this board, a name of the "
                    "pegboards folder or a picture file.", "NAME|FILE");
    add("peg-code", "The board's code when its file name has none: 1, 5 or 2.", "C");
    add("peg-size", "Peg size correction in pixels, -10..10 (default 0).", "N");
    add("3d", "Pegboard mode: lay the peg picture over every bead.");
}

bool ReadPaletteFlags(const QCommandLineParser &parser, PaletteFlags &flags, QString *error)
{
    // Unset flags read as empty strings, so the checks below rely on isEmpty as well as isSet.
    flags.palette = parser.value(QStringLiteral("palette"));
    flags.beadSet = parser.value(QStringLiteral("bead-set"));
    flags.pegboard = parser.value(QStringLiteral("pegboard"));
    flags.pegCode = parser.value(QStringLiteral("peg-code"));
    flags.peg3d = parser.isSet(QStringLiteral("3d"));
    if (parser.isSet(QStringLiteral("palette")) && parser.isSet(QStringLiteral("bead-set"))) {
        *error = QStringLiteral("give --palette or --bead-set, not both");
        return false;
    }
    if (parser.isSet(QStringLiteral("peg-size"))) {
        bool ok = false;
        // The value is trimmed before parsing, so " 3" is accepted; a non-number or a value
        // outside -10..10 fails.
        flags.pegSize = parser.value(QStringLiteral("peg-size")).trimmed().toInt(&ok);
        if (!ok || flags.pegSize < -10 || flags.pegSize > 10) {
            *error = QStringLiteral("--peg-size takes a whole number from -10 to 10");
            return false;
        }
    }
    // The code is valid when PegboardPitchFactor gives a truthy result for it.
    if (!flags.pegCode.isEmpty() && !PegboardPitchFactor(flags.pegCode)) {
        *error = QStringLiteral("--peg-code takes 1, 5 or 2, not '%1'").arg(flags.pegCode);
        return false;
    }
    for (const char *flag : {"peg-code", "peg-size", "3d"}) {
        // This test uses the pegboard value, not isSet, so "--3d" together with an empty
        // "--pegboard" value is refused too.
        if (parser.isSet(QString::fromLatin1(flag)) && flags.pegboard.isEmpty()) {
            *error = QStringLiteral("--%1 needs --pegboard").arg(QString::fromLatin1(flag));
            return false;
        }
    }
    return true;
}

bool ApplyPaletteFlags(const PaletteFlags &flags, HeadlessSession &session, QString *error)
{
    AppState &state = session.state;
    std::optional<StandardPalette> palette;
    QString name;
    // The palette takes precedence over a bead set. ReadPaletteFlags already refuses the two
    // together.
    if (!flags.palette.isEmpty())
        palette = LoadPaletteArgument(state.folders.StandardsFolder, flags.palette, &name, error);
    else if (!flags.beadSet.isEmpty())
        palette = LoadBeadSetArgument(state.folders.StandardsFolder, flags.beadSet, &name, error);
    if ((!flags.palette.isEmpty() || !flags.beadSet.isEmpty())) {
        // The failed loader has already filled *error, so the function returns without overwriting
        // it.
        if (!palette)
            return false;
        const PaletteReplaceResult replaced =
            ReplaceLibraryByPalette(state, session.dialogs, *palette, name, PaletteTrigger::ApplyButton);
        if (!replaced.replaced) {
            *error = QStringLiteral("the palette %1 could not replace the colour table").arg(name);
            return false;
        }
    }
    if (flags.pegboard.isEmpty())
        return true;
    // The bead check sees the library as left by any replacement above.
    if (!state.library.IsBeads) {
        *error = QStringLiteral("--pegboard needs a bead table (for example --table data/tables/Beads.xml)");
        return false;
    }
    const QString file = FindPegboard(state.folders.PegboardsFolder, flags.pegboard);
    if (file.isEmpty()) {
        *error = QStringLiteral("no pegboard '%1' in %2").arg(flags.pegboard, state.folders.PegboardsFolder);
        return false;
    }
    // The board is selected and loaded from its file before the code override, so a given
    // --peg-code is the last value written to PegboardCode.
    SelectPegboard(state.pegboard, true);
    MultiPegClick(state.pegboard, file);
    if (!flags.pegCode.isEmpty())
        state.pegboard.PegboardCode = flags.pegCode;
    state.options.PegEdit = flags.pegSize;
    // This overwrites the CB3D value set from the mosaic flags: in pegboard mode only --3d turns
    // studs on.
    state.options.CB3D = flags.peg3d;
    return true;
}

QString WritePegboardPdf(const AppState &state, MosaicResult &result, const QString &path, const PdfPaper &paper)
{
    QString error;
    // The writer's own error text is joined to the path. The path is recorded in WrittenFiles only
    // on success.
    if (!WritePegboardBlueprint(result, path, state.texts, paper, &error))
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    result.WrittenFiles << path;
    return {};
}

} // namespace tegulor::cli
