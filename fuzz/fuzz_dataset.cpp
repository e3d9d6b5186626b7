// Colour table files from anywhere: the check and the reader must survive
// any bytes, and what the reader makes of them must always write back as a
// well-formed document that, read and written again, no longer changes.
#include "bricklink/bricklinkdata.h"
#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/recordingdialogs.h"
#include "library/bricklibrary.h"
#include "library/coloursort.h"
#include "library/datasetcheck.h"
#include "library/datasetreader.h"
#include "library/datasetwriter.h"
#include "library/libraryedits.h"
#include "library/xmlnodes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace tegulor;

namespace {

// Built once, on first call: each interface entry n holds "T" followed by n, so every lookup by
// the check and the reader gets a distinct, non-empty text.
const InterfaceTexts &texts()
{
    static const InterfaceTexts t = [] {
        InterfaceTexts x;
        for (int n = 1; n <= InterfaceTexts::InterfaceCount; ++n)
            x.setInterface(n, QStringLiteral("T%1").arg(n));
        return x;
    }();
    return t;
}

// A fixed catalogue of seven part records in three groups, built once and shared by every input;
// their other fields stay zero or empty.
const BrickLinkData &catalogue()
{
    static const BrickLinkData data = [] {
        BrickLinkData d;
        for (const char *id : {"3005", "3004", "3001"})
            d.catalogue.push_back({QString::fromLatin1(id), QStringLiteral("Brick"), 0, {}, 0, 0, 0.0});
        for (const char *id : {"3024", "3023"})
            d.catalogue.push_back({QString::fromLatin1(id), QStringLiteral("Plate"), 0, {}, 0, 0, 0.0});
        for (const char *id : {"3437", "3011"})
            d.catalogue.push_back({QString::fromLatin1(id), QStringLiteral("Duplo"), 0, {}, 0, 0, 0.0});
        return d;
    }();
    return data;
}

// Aborts rather than returning, so the fuzzer records the input as a crash and stderr names the
// invariant that broke.
void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The flat entry list must have ColourCount x ShapeCount entries (26 colours and 5 shapes need
// 130), and an entry must have cost text exactly when Available is 1.
void requireConsistent(const BrickLibrary &lib)
{
    require(lib.colours.size() == static_cast<size_t>(lib.ColourCount), "colour count");
    require(lib.shapes.size() == static_cast<size_t>(lib.ShapeCount), "shape count");
    require(lib.entries.size() == static_cast<size_t>(lib.ColourCount) * static_cast<size_t>(lib.ShapeCount),
            "entry count");
    for (const BrickColourEntry &e : lib.entries)
        require(e.CostText.isEmpty() == (e.Available != 1), "entry texts agree with Available");
}

TableLoadResult load(const QByteArray &bytes, BrickLibrary &lib, Options &options, RecordingDialogs &dialogs)
{
    TableReadContext context;
    context.texts = &texts();
    context.dialogs = &dialogs;
    context.options = &options;
    context.catalogue = &catalogue();
    // The project hook accepts a settings and data pair only when together they have fewer than
    // 1000 element children, which bounds the work a single input can cause.
    context.hooks.applyProject = [](const pugi::xml_node &settings, const pugi::xml_node &data) {
        return ElementChildCount(settings) + ElementChildCount(data) < 1000;
    };
    return ReadTableData(bytes, lib, context);
}

QString build(const BrickLibrary &lib)
{
    // Ministeck tables go to their own writer; a table of any other kind name is written as a Lego
    // table.
    const TableWriteContext context{QStringLiteral("/bricks"), QStringLiteral("1.6.11.24"), QString()};
    return lib.KindName == QLatin1String("Ministeck") ? BuildMinisteckTableText(lib, context)
                                                      : BuildLegoTableText(lib, context);
}

QByteArray writeBack(const BrickLibrary &lib)
{
    const std::optional<QByteArray> bytes = FormatXmlText(build(lib));
    require(bytes.has_value(), "the writers always build a well-formed document");
    return *bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    RecordingDialogs dialogs;

    BrickLibrary current;
    // The lowest bit of the first byte sets the all-pictures flag, so the input itself decides it;
    // an empty input leaves it false.
    current.AllPicturesPresent = size > 0 && (data[0] & 1);
    const bool passed = CheckTableData(bytes, current, texts(), dialogs);

    // The reader runs on everything (it never sees unchecked files in the
    // program, but it must survive them all the same).
    Options options;
    BrickLibrary lib;
    // The load result is not checked, because lib must be consistent whatever the outcome.
    load(bytes, lib, options, dialogs);
    requireConsistent(lib);

    if (passed) {
        // Writing what was read, then reading and writing again, settles on
        // one document.
        const QByteArray a = writeBack(lib);
        BrickLibrary second;
        load(a, second, options, dialogs);
        requireConsistent(second);
        const QByteArray b = writeBack(second);
        BrickLibrary third;
        load(b, third, options, dialogs);
        const QByteArray c = writeBack(third);
        require(b == c, "a written table reads and writes back unchanged");

        // Each colour sort that yields an order must give a permutation that permuteColours
        // accepts. The sorts are applied in turn to the same table, so each later sort starts from
        // the order the earlier one left.
        for (int s = 0; s < ColourSortNames().size(); ++s) {
            const auto order = ColourSortOrder(*ColourSortFromIndex(s), second);
            if (order)
                require(second.permuteColours(*order), "a sort order is a permutation");
        }
        requireConsistent(second);
        // The first 12 input bytes become the unit text for ChangeUnity on the first table, which
        // the round trip above did not change.
        ChangeUnity(QString::fromUtf8(bytes.left(12)), lib, texts(), dialogs);
    }
    ErrorLog::instance().reset(); // the in-memory log would grow without end
    return 0;
}
