// The wanted-list flags of tegulor-cli mosaic: --wanted-list writes
// "Bricklink_Want_List.xml" beside the result image, priced from the
// installed BrickLink data, and names it among the run's files.
#include "app/appstate.h"
#include "core/errorlog.h"
#include "engine/mosaicresult.h"
#include "output/wantedlistwriter.h"
#include "output/writerregistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace tegulor::cli {

void AddWantedListOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("wanted-list"),
                      QStringLiteral("Also write the BrickLink wanted list Bricklink_Want_List.xml beside the result "
                                     "image (schema: docs/wanted-list.xsd).")});
    parser.addOption({QStringLiteral("wanted-remarks"), QStringLiteral("Remarks of every wanted-list item."),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("wanted-condition"),
                      QStringLiteral("Condition of every item: N (new, default) or U (used)."), QStringLiteral("N|U"),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("wanted-notify"),
                      QStringLiteral("Whether BrickLink notifies about the items: Y or N (default)."),
                      QStringLiteral("Y|N"), QStringLiteral("N")});
}

// An error text for wrong wanted-list flags; empty when they are fine.
QString CheckWantedListOptions(const QCommandLineParser &parser)
{
    const QString condition = parser.value(QStringLiteral("wanted-condition")).toUpper();
    const QString notify = parser.value(QStringLiteral("wanted-notify")).toUpper();
    if (condition != QLatin1String("N") && condition != QLatin1String("U"))
        return QStringLiteral("--wanted-condition takes N or U");
    if (notify != QLatin1String("Y") && notify != QLatin1String("N"))
        return QStringLiteral("--wanted-notify takes Y or N");
    if (!parser.isSet(QStringLiteral("wanted-list"))
        && (parser.isSet(QStringLiteral("wanted-remarks")) || parser.isSet(QStringLiteral("wanted-condition"))
            || parser.isSet(QStringLiteral("wanted-notify"))))
        return QStringLiteral("the --wanted-* settings need --wanted-list");
    return {};
}

// Writes the list when --wanted-list is set; an error text when it cannot be
// written ("Error E012" logged, an old list left whole).
QString WriteWantedListOption(const QCommandLineParser &parser, const AppState &state, MosaicResult &mosaic)
{
    if (!parser.isSet(QStringLiteral("wanted-list")))
        return {};
    WantedListDefaults defaults;
    defaults.Remarks = parser.value(QStringLiteral("wanted-remarks"));
    defaults.Condition = parser.value(QStringLiteral("wanted-condition")).toUpper();
    defaults.Notify = parser.value(QStringLiteral("wanted-notify")).toUpper();
    // The window's export takes its writer from the same registry.
    const std::unique_ptr<MosaicWriter> made = CreateWriter(QStringLiteral("wanted-list"));
    auto *writer = dynamic_cast<WantedListWriter *>(made.get());
    if (!writer)
        return QStringLiteral("no wanted-list writer is registered");
    writer->setData(&state.bricklink);
    writer->setDefaults(defaults);
    const QString path = QFileInfo(state.results.ResultName).absolutePath() + QLatin1Char('/')
                       + QLatin1String(WantedListFileName);
    if (!writer->writeFile(mosaic, path)) {
        WriteLog(LogCode::E012);
        return QStringLiteral("the wanted list %1 could not be written: %2").arg(path, writer->errorString());
    }
    mosaic.WrittenFiles << path;
    return {};
}

} // namespace tegulor::cli
