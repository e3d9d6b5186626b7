/*
 * A name containing ".." anywhere is rejected, so "a..b" fails as well as "../x".
 */
#include "core/plainname.h"

namespace tegulor {

bool IsPlainName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && !trimmed.contains(QLatin1Char('/'))
           && !trimmed.contains(QLatin1Char('\\')) && !trimmed.contains(QLatin1String(".."));
}

} // namespace tegulor
