#pragma once
// The estimated cost line under the result and the currency shown with every
// price. Costs are never converted: a table's costs are whole numbers of
// 1/Unity of a currency unit and the code only labels them.
#include <QString>
#include <QStringList>

namespace tegulor {

struct InterfaceTexts;
struct MosaicResult;
struct Options;

// Brick tables: Format("%s: %3.0f %s") of text 129, TotalCost / Unity and the
// code. A Unity below 1 counts as 1 so that the label never reads "inf".
QString EstimatedCostText(const InterfaceTexts &texts, float totalCost, int unity, const QString &currencyCode);

// Ministeck tables: Format("%s: %3.2f %s") of text 129, the cost and the code.
QString EstimatedMinisteckCostText(const InterfaceTexts &texts, double cost, const QString &currencyCode);

// The cost line of a finished run in the given language: the result's own
// cost and currency (a later change of the currency list or of the language
// does not change what the mosaic cost), Ministeck sets and strips for
// Ministeck tables.
QString CostLabelFor(const MosaicResult &result, const InterfaceTexts &texts);

// The code of a currency list entry: its first three characters.
QString CurrencyCodeOf(const QString &entry);

// The currency list's change handler: selects entry `index` of `entries`
// (the CurBox list) and sets CurrencyCode from it. An index outside the list
// changes nothing and returns false.
bool SelectCurrency(Options &options, int index, const QStringList &entries);

} // namespace tegulor
