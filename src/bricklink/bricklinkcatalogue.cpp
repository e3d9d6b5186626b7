/*
 * Loads the four BrickLink files through ReadBrickLinkData and turns the per-file statuses of its
 * report into problem lines. Files that were read or are missing give no line. The overload with
 * Dialogs shows all lines in one warning.
 */
#include "bricklink/bricklinkcatalogue.h"

#include "core/dialogs.h"

#include <QFileInfo>

namespace tegulor {

QString BrickLinkFileStatusText(BrickLinkFileStatus status)
{
    switch (status) {
    case BrickLinkFileStatus::Read:
        return QStringLiteral("read");
    case BrickLinkFileStatus::Missing:
        return QStringLiteral("missing");
    case BrickLinkFileStatus::Unreadable:
        return QStringLiteral("unreadable");
    case BrickLinkFileStatus::TooLarge:
        return QStringLiteral("too large");
    case BrickLinkFileStatus::Damaged:
        return QStringLiteral("damaged");
    case BrickLinkFileStatus::NoRoot:
        return QStringLiteral("no root element");
    }
    // A status outside the listed cases gives an empty word.
    return {};
}

QString BrickLinkLoadResult::warningText() const
{
    if (problems.isEmpty())
        return {};
    // The folder line comes first, then one "name: status" line per problem, all joined by
    // carriage returns.
    return QStringLiteral("BrickLink data could not be read from %1:").arg(folder) + QLatin1Char('\r')
         + problems.join(QLatin1Char('\r'));
}

BrickLinkLoadResult LoadBrickLinkCatalogue(const QString &folder)
{
    BrickLinkLoadResult result;
    result.folder = folder;
    result.data = ReadBrickLinkData(folder, &result.report);
    // The problem lines follow this order: catalogue, colours, parts, prices.
    const std::pair<const char *, BrickLinkFileStatus> files[] = {
        {BrickLinkFileName::Catalogue, result.report.catalogue},
        {BrickLinkFileName::Colours, result.report.colours},
        {BrickLinkFileName::Parts, result.report.parts},
        {BrickLinkFileName::Prices, result.report.prices},
    };
    for (const auto &[name, status] : files) {
        // A missing file leaves its list empty but is not reported.
        if (status == BrickLinkFileStatus::Read || status == BrickLinkFileStatus::Missing)
            continue;
        result.problems << QStringLiteral("%1: %2").arg(QString::fromLatin1(name), BrickLinkFileStatusText(status));
    }
    return result;
}

BrickLinkLoadResult LoadBrickLinkCatalogue(const QString &folder, Dialogs &dialogs)
{
    BrickLinkLoadResult result = LoadBrickLinkCatalogue(folder);
    // The warning is shown only when at least one problem line exists.
    if (result.damaged())
        dialogs.warn(result.warningText());
    return result;
}

} // namespace tegulor
