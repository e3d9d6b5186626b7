#include "library/libraryedits.h"

#include "core/rounding.h"

#include <QLocale>
#include <climits>
#include <cmath>
#include <optional>

namespace tegulor {

namespace {

// A finite number, in the C form ("2.5") or the system's ("2,5").
std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

UnityEdit ChangeUnity(const QString &text, BrickLibrary &library, const InterfaceTexts &texts,
                      Dialogs &dialogs)
{
    const std::optional<double> number = readNumber(text);
    // A number beyond the 32-bit range cannot be a unity; it is treated like
    // text that is not a number.
    if (!number || *number >= static_cast<double>(INT_MAX) + 0.5) {
        dialogs.error(texts.it(224));
        return UnityEdit::NotANumber;
    }
    if (*number <= 0) {
        dialogs.warn(texts.it(226) + QLatin1Char('\r') + texts.it(460));
        return UnityEdit::NotPositive;
    }
    const int unity = Round(*number);
    if (unity <= 0) {
        // 0 < number <= 0.5 rounds to 0: not a usable unity either.
        dialogs.warn(texts.it(226) + QLatin1Char('\r') + texts.it(460));
        return UnityEdit::NotPositive;
    }
    library.Unity = unity;
    return UnityEdit::Changed;
}

ResetColoursResult ResetColours(BrickLibrary &library, const Options &options, bool runInProgress)
{
    ResetColoursResult result;
    if (runInProgress)
        return result;
    for (LibraryColour &c : library.colours)
        if (c.Active)
            c.Ticked = true;
    result.done = true;
    result.RBUsePictEnabled = options.RBMosaic;
    return result;
}

} // namespace tegulor
