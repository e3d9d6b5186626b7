/*
 * Builds combination picture names, rejects colour names that would break them, and reads the two
 * BrickLink colour numbers back out of a name. SplitCombo adds a lookup in the BrickLink colour
 * list on top of ComboNumbersOf. The name layout and the parse only match while colour names pass
 * ComboColourNameProblem, since a "+" or "_" inside a name moves the separators the parse searches
 * for.
 */
#include "bricklink/combonames.h"

#include "bricklink/bricklinkreader.h"

#include <algorithm>

namespace tegulor {

QString ComboPictureName(const QString &squareName, const QString &roundName, int squareNumber, int roundNumber)
{
    return squareName + QLatin1Char('+') + roundName + QLatin1Char('_') + QString::number(squareNumber)
         + QLatin1Char('+') + QString::number(roundNumber) + QStringLiteral("_Combo.bmp");
}

QString ComboColourNameProblem(const QString &colourName)
{
    if (colourName.isEmpty())
        return QStringLiteral("has no name");
    // ".." is checked as a pair, so a single dot inside a colour name is allowed.
    for (const char *bad : {"+", "_", "/", "\\", ".."})
        if (colourName.contains(QLatin1String(bad)))
            return QStringLiteral("holds \"%1\"").arg(QLatin1String(bad));
    for (const QChar c : colourName)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("holds a control character");
    return {};
}

std::optional<ComboNumbers> ComboNumbersOf(const QString &pictureFile)
{
    // Only the file name: a folder may hold "+" or "_" of its own.
    QString name = pictureFile;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    // Example: in "Red+Blue_5+7_Combo.bmp", plus1 is 3, under1 is 8, plus2 is 10 and under2 is 12,
    // so the two pieces read are "5" and "7".
    const qsizetype plus1 = name.indexOf(QLatin1Char('+'));
    if (plus1 < 0)
        return std::nullopt;
    const qsizetype under1 = name.indexOf(QLatin1Char('_'), plus1 + 1);
    if (under1 < 0)
        return std::nullopt;
    const qsizetype plus2 = name.indexOf(QLatin1Char('+'), under1 + 1);
    if (plus2 < 0)
        return std::nullopt;
    const qsizetype under2 = name.indexOf(QLatin1Char('_'), plus2 + 1);
    if (under2 < 0)
        return std::nullopt;
    // Nothing after under2 is checked, so any ending that follows the second number is accepted.
    const std::optional<int> square = ParseBrickLinkWholeNumber(name.mid(under1 + 1, plus2 - under1 - 1));
    const std::optional<int> round = ParseBrickLinkWholeNumber(name.mid(plus2 + 1, under2 - plus2 - 1));
    if (!square || !round)
        return std::nullopt;
    return ComboNumbers{*square, *round};
}

std::optional<ComboSplit> SplitCombo(const QString &pictureFile, const BrickLinkData &data)
{
    const std::optional<ComboNumbers> numbers = ComboNumbersOf(pictureFile);
    if (!numbers)
        return std::nullopt;
    ComboSplit split;
    split.SquareIndex = data.colourIndexOf(numbers->Square);
    split.RoundIndex = data.colourIndexOf(numbers->Round);
    // A number that parses but is not in the colour list also gives no value, so callers cannot
    // tell an unknown colour from a malformed name.
    if (split.SquareIndex < 0 || split.RoundIndex < 0)
        return std::nullopt;
    split.Square = data.colours[static_cast<std::size_t>(split.SquareIndex)];
    split.Round = data.colours[static_cast<std::size_t>(split.RoundIndex)];
    return split;
}

} // namespace tegulor
