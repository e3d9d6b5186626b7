/*
 * Builds the estimated cost line of a finished mosaic and keeps the chosen currency in the
 * options. CostLabelFor picks the Ministeck form or the brick form from the result's kind. The
 * brick form divides the total cost units by Unity and prints a whole number, while the Ministeck
 * form prints its cost with two decimals. SelectCurrency stores the entry index and takes the code
 * from the first three characters of that entry.
 */
#include "app/costlabel.h"

#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"

namespace tegulor {

QString EstimatedCostText(const InterfaceTexts &texts, float totalCost, int unity, const QString &currencyCode)
{
    // Unity of 0 or below divides by 1. For example, total 12345 with Unity 100 gives 123.45,
    // which %3.0f prints as 123.
    const double perUnit = static_cast<double>(totalCost) / (unity < 1 ? 1 : unity);
    return Format("%s: %3.0f %s", {texts.it(129), perUnit, currencyCode});
}

QString EstimatedMinisteckCostText(const InterfaceTexts &texts, double cost, const QString &currencyCode)
{
    return Format("%s: %3.2f %s", {texts.it(129), cost, currencyCode});
}

QString CostLabelFor(const MosaicResult &result, const InterfaceTexts &texts)
{
    // Ministeck results ignore Unity. Brick results pass the parts list's total cost units through
    // double to float before dividing.
    if (result.Kind == LibraryKind::Ministeck)
        return EstimatedMinisteckCostText(texts, result.Ministeck.MinisteckCost, result.CurrencyCode);
    return EstimatedCostText(texts, static_cast<float>(static_cast<double>(result.Parts.totalCostUnits())),
                             result.Unity, result.CurrencyCode);
}

QString CurrencyCodeOf(const QString &entry)
{
    return entry.left(3);
}

bool SelectCurrency(Options &options, int index, const QStringList &entries)
{
    // Guards entries[index] against out-of-range access before any field is touched.
    if (index < 0 || index >= entries.size())
        return false;
    options.CurBox = index;
    options.CurrencyCode = CurrencyCodeOf(entries[index]);
    return true;
}

} // namespace tegulor
