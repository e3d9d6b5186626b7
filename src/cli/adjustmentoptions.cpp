/*
 * Defines the command-line flags for colour weights, contrast, saturation, the photo filter and
 * the chroma key, and reads them into AdjustmentSettings with a readable error text. It then
 * copies those settings into the program's Options and the source picture. Last, it checks the key
 * against the loaded picture and can write the prepared picture as a PNG. FinishAdjustmentOptions
 * needs the source's Width and Height and the key fields that ApplyAdjustmentOptions stores, so it
 * belongs after both.
 */
#include "cli/adjustmentoptions.h"

#include "cli/wholenumberflags.h"
#include "core/atomicfile.h"
#include "picture/chromakey.h"
#include "picture/colouradjustments.h"
#include "picture/photofilter.h"
#include "picture/sourcecolours.h"
#include "picture/sourcepicture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Each entry gives a flag name, its inclusive range and the settings member it fills. The help
// texts below state these ranges as numbers, so changing a limit means changing its help text too.
const WholeNumberFlag<AdjustmentSettings> kNumbers[] = {
    {"red", -WeightLimit, WeightLimit, &AdjustmentSettings::red},
    {"green", -WeightLimit, WeightLimit, &AdjustmentSettings::green},
    {"blue", -WeightLimit, WeightLimit, &AdjustmentSettings::blue},
    {"contrast", -ContrastLimit, ContrastLimit, &AdjustmentSettings::contrast},
    {"saturation", -SaturationLimit, SaturationLimit, &AdjustmentSettings::saturation},
    {"filter-strength", 0, 100, &AdjustmentSettings::filterStrength},
    {"tolerance", 0, ToleranceLimit, &AdjustmentSettings::tolerance},
    {"feather", 0, FeatherLimit, &AdjustmentSettings::feather},
};

QString flag(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

void AddAdjustmentOptions(QCommandLineParser &parser)
{
    // An option given no value name is a plain switch; with one it takes an argument.
    auto add = [&](const char *name, const char *help, const char *value = nullptr) {
        parser.addOption(QCommandLineOption(flag(name), QString::fromUtf8(help),
                                            value ? QString::fromLatin1(value) : QString()));
    };
    // By the stated formula, N = 10 scales the channel by 1.3 and N = -10 by 0.7.
    add("red", "Red weight -10..10: the channel times (100 + 3 N) / 100 (default 0).", "N");
    add("green", "Green weight -10..10 (default 0).", "N");
    add("blue", "Blue weight -10..10 (default 0).", "N");
    add("contrast", "Contrast -20..20 (default 0).", "N");
    add("saturation", "Saturation -20..20 (default 0).", "N");
    add("filter-colour", "Lay a photo filter of this colour (RRGGBB) over the picture.", "RRGGBB");
    add("filter-strength", "Photo filter strength in percent, 0..100 (default 50).", "N");
    add("filter-effect", "Photo filter blend effect, by name or number 0..43 (default XFader; "
                         "see --list-effects).", "NAME|N");
    add("list-effects", "List the photo filter's blend effects and exit.");
    add("key", "Make the colour at pixel X,Y of the picture (after a --rotate) transparent: "
               "those studs stay empty.", "X,Y");
    add("key-area", "Make the rectangle of W x H pixels at X,Y of the picture (after a --rotate) "
                    "transparent instead of a key colour: those studs stay empty.", "X,Y,W,H");
    add("tolerance", "Chroma key tolerance 0..10: keys colours whose largest channel "
                     "difference is at most 2.55 N (default 5).", "N");
    add("feather", "Chroma key soft edge in pixels, 0..5 (default 1).", "N");
    add("prepared-out", "Write the prepared picture (adjusted, filtered, keyed; before crop and "
                        "resampling) as a PNG with alpha.", "FILE");
}

bool HandleListEffects(const QCommandLineParser &parser)
{
    // Returns true only when the list was printed, so the caller can stop before doing any picture
    // work.
    if (!parser.isSet(flag("list-effects")))
        return false;
    const QStringList &names = BlendEffectNames();
    for (int i = 0; i < names.size(); ++i)
        std::printf("%2d %s\n", i, qUtf8Printable(names[i].trimmed()));
    return true;
}

bool ReadAdjustmentOptions(const QCommandLineParser &parser, AdjustmentSettings &settings, QString *error)
{
    auto failWith = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The whole-number flags are read first, so a bad number is reported before any of the text
    // flags is examined.
    if (!ReadWholeNumberFlags(parser, kNumbers, settings, error))
        return false;
    if (parser.isSet(flag("filter-colour"))) {
        // The pattern is static so it is built once. An optional leading "#" is allowed and only
        // the six digits are captured, so "#FF8000" gives 0xFF8000.
        static const QRegularExpression hex(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
        const QRegularExpressionMatch m = hex.match(parser.value(flag("filter-colour")).trimmed());
        if (!m.hasMatch())
            return failWith(QStringLiteral("--filter-colour takes a colour as six hex digits RRGGBB, "
                                           "e.g. ff8000"));
        // Giving a colour is what turns the filter on; there is no separate switch.
        settings.filter = true;
        settings.filterColour = m.captured(1).toUInt(nullptr, 16);
    }
    if (parser.isSet(flag("filter-effect"))) {
        settings.filterEffect = BlendEffectFromText(parser.value(flag("filter-effect")));
        // A negative result marks an unknown name or a number outside the list of effects.
        if (settings.filterEffect < 0)
            return failWith(QStringLiteral("--filter-effect takes an effect name or a number from 0 to "
                                           "%1 (see --list-effects)")
                                .arg(BlendEffectCount - 1));
    }
    // This runs after both filter flags are read, so a strength or effect without a colour is
    // refused even when its value is valid.
    if (!settings.filter && (parser.isSet(flag("filter-strength")) || parser.isSet(flag("filter-effect"))))
        return failWith(QStringLiteral("--filter-strength and --filter-effect need --filter-colour RRGGBB"));
    if (parser.isSet(flag("key"))) {
        // At most nine digits per coordinate keeps toInt below the int limit. Spaces around the
        // numbers are allowed.
        static const QRegularExpression point(QStringLiteral("^\\s*(\\d{1,9})\\s*,\\s*(\\d{1,9})\\s*$"));
        const QRegularExpressionMatch m = point.match(parser.value(flag("key")));
        if (!m.hasMatch())
            return failWith(QStringLiteral("--key takes a pixel X,Y of the picture, e.g. 0,0"));
        settings.key = true;
        settings.keyPoint = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (parser.isSet(flag("key-area"))) {
        static const QRegularExpression area(
            QStringLiteral("^\\s*(\\d{1,9})\\s*,\\s*(\\d{1,9})\\s*,\\s*(\\d{1,9})\\s*,\\s*(\\d{1,9})\\s*$"));
        const QRegularExpressionMatch m = area.match(parser.value(flag("key-area")));
        // A width or height of zero is refused because an empty QRect is how the later steps mean
        // "no area".
        if (!m.hasMatch() || m.captured(3).toInt() < 1 || m.captured(4).toInt() < 1)
            return failWith(QStringLiteral("--key-area takes a rectangle X,Y,W,H of the picture with W and H "
                                           "at least 1, e.g. 0,0,100,50"));
        // settings.key is already known here because --key is read above. The order of the flags
        // on the command line does not matter to the parser.
        if (settings.key)
            return failWith(QStringLiteral("--key-area and --key exclude each other"));
        settings.keyArea = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                 m.captured(4).toInt());
    }
    // Only a point key allows these, so with just --key-area they are refused, since settings.key
    // stays false.
    if (!settings.key && (parser.isSet(flag("tolerance")) || parser.isSet(flag("feather"))))
        return failWith(QStringLiteral("--tolerance and --feather need --key X,Y"));
    // value() is empty when the flag is absent, so an empty preparedOut means no file is wanted. A
    // flag given with an empty name is refused just below.
    settings.preparedOut = parser.value(flag("prepared-out"));
    if (parser.isSet(flag("prepared-out")) && settings.preparedOut.isEmpty())
        return failWith(QStringLiteral("--prepared-out needs a file name"));
    return true;
}

void ApplyAdjustmentOptions(const AdjustmentSettings &settings, Options &options, SourcePicture &source)
{
    options.RedSpin = settings.red;
    options.GreenSpin = settings.green;
    options.BlueSpin = settings.blue;
    options.ContrastBar = settings.contrast;
    options.SatBar = settings.saturation;
    options.CBFilter = settings.filter;
    options.FilterShape = settings.filterColour;
    options.FilterBar = settings.filterStrength;
    options.FilterFXBox = settings.filterEffect;
    // Keying is on for either a point or an area.
    options.CBTrans = settings.key || !settings.keyArea.isEmpty();
    options.TolBar = settings.tolerance;
    options.FeathBar = settings.feather;
    // The point is copied only when --key was given, so without it the source keeps its existing
    // KeyPoint. The area is always copied, and empty means none.
    if (settings.key)
        source.KeyPoint = settings.keyPoint;
    source.KeyArea = settings.keyArea;
}

bool FinishAdjustmentOptions(const AdjustmentSettings &settings, const Options &options,
                             SourcePicture &source, QString *error)
{
    // These bounds need source.Width and Height, which are not available while the flags are read.
    if (settings.key && !KeyPointInside(source)) {
        if (error)
            *error = QStringLiteral("--key %1,%2 lies outside the picture (0,0 to %3,%4)")
                         .arg(settings.keyPoint.x())
                         .arg(settings.keyPoint.y())
                         .arg(source.Width - 1)
                         .arg(source.Height - 1);
        return false;
    }
    const QRect &area = settings.keyArea;
    // The whole rectangle must fit: 0,0,100,50 fits a 100 x 50 picture, but 1,0,100,50 does not.
    if (!area.isEmpty() && !QRect(0, 0, source.Width, source.Height).contains(area)) {
        if (error)
            *error = QStringLiteral("--key-area %1,%2,%3,%4 does not lie inside the picture of %5 x %6 pixels")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .arg(source.Width)
                         .arg(source.Height);
        return false;
    }
    // This runs before the early return, so it happens whether or not a prepared picture is
    // wanted.
    UpdateSourceColours(source, options);
    if (settings.preparedOut.isEmpty())
        return true;
    // The PNG is encoded in memory first, so a failed encode never touches the output file, and
    // the finished bytes go to WriteFileAtomically in one piece.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PreparedSourcePicture(source, options).save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("cannot encode the prepared picture");
        return false;
    }
    QString why;
    // why carries the writer's own reason into the error text.
    if (!WriteFileAtomically(settings.preparedOut, bytes, &why)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(settings.preparedOut, why);
        return false;
    }
    return true;
}

} // namespace tegulor::cli
