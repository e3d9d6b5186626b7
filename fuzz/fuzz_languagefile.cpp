// Fuzzes the language file reader: any bytes load into the text tables.
#include "app/languagefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tegulor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    InterfaceTexts texts;
    LoadLanguageFromData(texts, bytes);
    // The 41 caption entries start with the blank the program puts there.
    for (int n : BlankPrefixedEntries) {
        if (!texts.it(n).isEmpty() && !texts.it(n).startsWith(QLatin1Char(' ')))
            std::abort();
    }
    for (int i = 0; i < 25; ++i) {
        if (texts.dialogTexts[static_cast<size_t>(i)] != texts.it(130 + i))
            std::abort();
    }
    return 0;
}
