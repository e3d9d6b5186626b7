#pragma once
// Turns the small formulas of the blueprints ("SUM(D2:D4)", "J6*J5",
// "B2+C3/2") into the parsed token form that the legacy .xls format stores.
// Understood: A1 references and ranges, numbers, + - * /, parentheses and the
// functions SUM, MIN, MAX, AVERAGE. Anything else is refused.
#include <QByteArray>
#include <QString>

#include <optional>

namespace tegulor {

std::optional<QByteArray> TokeniseFormula(const QString &formula);

} // namespace tegulor
