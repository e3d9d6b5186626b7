/*
 * Declares the shared mosaic flags on a QCommandLineParser and reads them back into a
 * MosaicSettings of plain values, with checks. It then copies those values into the Options
 * record. Whole-number flags come from a table handled by ReadWholeNumberFlags; the text and
 * switch flags are read one by one. ReadMosaicOptions must succeed before ApplyMosaicOptions, and
 * the grid sizes are left to the session.
 */
#include "cli/mosaicoptions.h"

#include "app/currencies.h"
#include "cli/wholenumberflags.h"

namespace tegulor::cli {

namespace {

// Each row names a flag, two bounds that match the ranges in the help texts, and the
// MosaicSettings member that ReadWholeNumberFlags fills. A flag that is not given keeps the
// member's default.
const WholeNumberFlag<MosaicSettings> kNumbers[] = {
    {"studs", 8, 1296, &MosaicSettings::studs},
    {"vertical", 8, 1296, &MosaicSettings::vertical},
    {"mode", 0, 6, &MosaicSettings::colourBox},
    {"dither-mix", 0, 100, &MosaicSettings::ditherMix},
    {"cartoon", 1, 25, &MosaicSettings::cartoon},
    {"limit", 1, 10000, &MosaicSettings::limit},
    {"iterate", 1, 10, &MosaicSettings::iterate},
    {"threshold", 0, 100000000, &MosaicSettings::threshold},
    {"multiplier", 8, 60, &MosaicSettings::multiplier},
};

const QStringList &resizeNames()
{
    // The position of a name in this list is stored as resizeBox, so "bicubic" gives 2; reordering
    // the list changes the meaning of the stored numbers.
    static const QStringList names{QStringLiteral("linear"), QStringLiteral("nearest"),
                                   QStringLiteral("bicubic"), QStringLiteral("smart")};
    return names;
}

} // namespace

void AddMosaicOptions(QCommandLineParser &parser)
{
    // A null value name declares a plain switch, which takes no argument and is tested with isSet.
    auto add = [&](const char *name, const char *help, const char *value = nullptr) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                            value ? QString::fromLatin1(value) : QString()));
    };
    add("table", "Colour table file (default: the built-in emergency table).", "FILE");
    add("studs", "Studs across, 8..1296 (default 48).", "N");
    add("vertical", "Studs down, 8..1296 (default: from the picture's proportion).", "N");
    add("resize", "Resampling: linear (default), nearest, bicubic or smart.", "METHOD");
    add("mode", "Colour mode 0..6: full colour, colour dithered, grey, black and white (auto), "
                "black and white (max), black and white dithered, grey dithered.", "N");
    add("dither-mix", "Opacity in percent of the dithered picture in mode 1, 0..100 (default 100).", "N");
    add("hue", "Add the hue term to every colour distance.");
    add("cartoon", "Keep only the N most used colours, 1..25.", "N");
    add("rotate", "Turn the source a quarter turn.");
    add("no-crop", "Do not crop the picture to the mosaic's proportion.");
    add("wall", "Bricked like a wall: the mosaic seen from the side, one row per course.");
    add("limit", "Limit the mosaic to N colours.", "N");
    add("iterate", "Reach the colour limit by iteration; Q 1..10 is its speed.", "Q");
    add("threshold", "Drop a shape and colour used N times or fewer.", "N");
    add("multiplier", "Pixels per stud of the result image, 8..60 (default 20).", "N");
    add("no-3d", "Draw the bricks flat, without studs.");
    add("currency", "Currency code shown with prices, e.g. EUR (default), USD, GBP.", "CODE");
    add("seed", "Seed of the random Ministeck layout, to repeat a layout (default: the clock).", "N");
    add("mini-1x1", "Ministeck: minimize the use of 1x1 pieces.");
    add("no-mini-opt", "Ministeck: no second random pass and no vertical 1x2 join.");
    add("no-l-shapes", "Ministeck: do not join 1x1 pieces into L-shapes.");
    add("set-price", "Ministeck: price of one set (default 0.15).", "PRICE");
    add("strip-price", "Ministeck: price of one strip (default 0.15).", "PRICE");
    add("photo-mosaic", "Photo mosaic: match every stud to a picture of the picture table.");
    add("use-pictures", "Draw the result with the pictures of the picture table (needs --photo-mosaic).");
}

bool ReadMosaicOptions(const QCommandLineParser &parser, MosaicSettings &settings, QString *error)
{
    auto failWith = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The whole-number flags are checked first; the error text on failure comes from
    // ReadWholeNumberFlags.
    if (!ReadWholeNumberFlags(parser, kNumbers, settings, error))
        return false;
    if (parser.isSet(QStringLiteral("resize"))) {
        settings.resizeBox =
            static_cast<int>(resizeNames().indexOf(parser.value(QStringLiteral("resize")).toLower()));
        if (settings.resizeBox < 0)
            return failWith(QStringLiteral("--resize takes linear, nearest, bicubic or smart"));
    }
    if (parser.isSet(QStringLiteral("currency"))) {
        // Uppercased before the lookup, so "usd" is stored and accepted as "USD".
        settings.currency = parser.value(QStringLiteral("currency")).toUpper();
        if (CurrencyIndexOf(settings.currency) < 0)
            return failWith(QStringLiteral("unknown currency code '%1'").arg(settings.currency));
    }
    // Iteration only reaches a colour limit, so --iterate alone is refused even though its range
    // check passed.
    if (parser.isSet(QStringLiteral("iterate")) && !parser.isSet(QStringLiteral("limit")))
        return failWith(QStringLiteral("--iterate needs --limit N"));
    // Empty when --table is not given; an empty name means the emergency table.
    settings.tableFile = parser.value(QStringLiteral("table"));
    settings.hue = parser.isSet(QStringLiteral("hue"));
    settings.rotate = parser.isSet(QStringLiteral("rotate"));
    settings.noCrop = parser.isSet(QStringLiteral("no-crop"));
    settings.wall = parser.isSet(QStringLiteral("wall"));
    settings.flat = parser.isSet(QStringLiteral("no-3d"));
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        // When --seed is not given, seed stays empty.
        settings.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            return failWith(QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615"));
    }
    settings.photoMosaic = parser.isSet(QStringLiteral("photo-mosaic"));
    settings.usePictures = parser.isSet(QStringLiteral("use-pictures"));
    // Pictures can only be drawn from a photo-mosaic match, so the dependent switch is checked
    // after both are read.
    if (settings.usePictures && !settings.photoMosaic)
        return failWith(QStringLiteral("--use-pictures needs --photo-mosaic"));
    settings.mini1x1 = parser.isSet(QStringLiteral("mini-1x1"));
    // These two Ministeck options default to on, and their flags only turn them off.
    settings.miniOpt = !parser.isSet(QStringLiteral("no-mini-opt"));
    settings.lShapes = !parser.isSet(QStringLiteral("no-l-shapes"));
    // The prices are kept as text and are not checked here.
    if (parser.isSet(QStringLiteral("set-price")))
        settings.setPrice = parser.value(QStringLiteral("set-price"));
    if (parser.isSet(QStringLiteral("strip-price")))
        settings.stripPrice = parser.value(QStringLiteral("strip-price"));
    return true;
}

void ApplyMosaicOptions(const MosaicSettings &settings, Options &options)
{
    options.ResizeBox = settings.resizeBox;
    options.ColourBox = settings.colourBox;
    options.DithMix = settings.ditherMix;
    options.CBHue = settings.hue;
    // The poster count is written only when cartoon is on, so the record's previous PosterEdit
    // survives otherwise. Limit and iterate below work the same way.
    options.CBCartoon = settings.cartoon > 0;
    if (settings.cartoon > 0)
        options.PosterEdit = settings.cartoon;
    options.CBVer = settings.rotate;
    options.CBAutoCrop = !settings.noCrop;
    options.CBSideways = settings.wall;
    options.CBLimit = settings.limit > 0;
    if (settings.limit > 0)
        options.ColLimit = settings.limit;
    options.CBIterate = settings.iterate > 0;
    if (settings.iterate > 0)
        options.IterQuality = settings.iterate;
    options.UsedLimit = settings.threshold;
    options.MultSpin = settings.multiplier;
    // 3-D studs are dropped both for --no-3d and when the result is drawn with pictures.
    options.CB3D = !settings.flat && !settings.usePictures;
    options.RBMosaic = settings.photoMosaic;
    options.RBUsePict = settings.usePictures;
    options.CBMini1x1 = settings.mini1x1;
    options.CBMiniOpt = settings.miniOpt;
    options.CBMiniLshap = settings.lShapes;
    options.SetPrice = settings.setPrice;
    options.StripPrice = settings.stripPrice;
    options.RandomSeed = settings.seed;
    // Example: no --currency gives "EUR"; CurrencyCode is then read back from the index, so it
    // matches the currency table's entry.
    const QString code = settings.currency.isEmpty() ? QStringLiteral("EUR") : settings.currency;
    options.CurBox = CurrencyIndexOf(code);
    options.CurrencyCode = CurrencyCodeAt(options.CurBox);
}

} // namespace tegulor::cli
