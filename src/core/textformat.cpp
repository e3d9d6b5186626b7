/*
 * A small printf interpreter. Literal text is copied as it is, and each % spec is parsed into
 * flags, width and precision. The next argument is converted to the type its conversion letter
 * needs, and then snprintf renders it. %s is padded as a QString, so width counts characters
 * rather than bytes.
 */
#include "core/textformat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tegulor {

namespace {

long long asInteger(const FormatArg &arg)
{
    // A double is cut toward zero by the cast; text that fails to parse gives 0.
    if (auto i = std::get_if<long long>(&arg.value()))
        return *i;
    if (auto d = std::get_if<double>(&arg.value()))
        return static_cast<long long>(*d);
    bool ok = false;
    const long long v = std::get<QString>(arg.value()).toLongLong(&ok);
    return ok ? v : 0;
}

double asReal(const FormatArg &arg)
{
    if (auto d = std::get_if<double>(&arg.value()))
        return *d;
    if (auto i = std::get_if<long long>(&arg.value()))
        return static_cast<double>(*i);
    bool ok = false;
    const double v = std::get<QString>(arg.value()).toDouble(&ok);
    return ok ? v : 0.0;
}

QString asText(const FormatArg &arg)
{
    if (auto s = std::get_if<QString>(&arg.value()))
        return *s;
    if (auto i = std::get_if<long long>(&arg.value()))
        return QString::number(*i);
    // Only a double is left here. QString::number writes it with six significant digits by
    // default.
    return QString::number(std::get<double>(arg.value()));
}

std::string printOne(const std::string &spec, auto value)
{
    // The first call, with a null buffer, only measures. The second writes the needed characters
    // plus the terminator.
    const int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (needed <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

} // namespace

QString Format(const char *fmt, std::initializer_list<FormatArg> args)
{
    QString out;
    auto next = args.begin();
    const std::string f(fmt);
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c != '%') {
            // Collect a run of literal bytes so UTF-8 sequences stay whole.
            size_t j = f.find('%', i);
            if (j == std::string::npos)
                j = f.size();
            out += QString::fromUtf8(f.data() + i, static_cast<qsizetype>(j - i));
            i = j;
            continue;
        }
        size_t j = i + 1;
        if (j < f.size() && f[j] == '%') {
            out += QLatin1Char('%');
            i = j + 1;
            continue;
        }
        std::string flags;
        while (j < f.size() && std::string("-+ 0#").find(f[j]) != std::string::npos)
            flags += f[j++];
        std::string width;
        while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
            width += f[j++];
        std::string precision;
        bool hasPrecision = false;
        if (j < f.size() && f[j] == '.') {
            hasPrecision = true;
            ++j;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
                precision += f[j++];
        }
        // A spec that reaches the end of fmt without a conversion letter is dropped.
        if (j >= f.size())
            break;
        const char conversion = f[j];
        i = j + 1;
        const bool haveArg = next != args.end();
        // A missing argument becomes an empty text, so numeric conversions print 0 and %s prints
        // nothing.
        const FormatArg empty(QString{});
        const FormatArg &arg = haveArg ? *next : empty;
        if (haveArg)
            ++next;
        std::string spec = "%" + flags + width + (hasPrecision ? "." + precision : std::string());
        switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            // The ll length matches the long long argument. For example, "%4.4d" with 7 becomes
            // "%4.4lld" and gives "0007".
            out += QString::fromStdString(printOne(spec + "ll" + conversion, asInteger(arg)));
            break;
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            out += QString::fromStdString(printOne(spec + conversion, asReal(arg)));
            break;
        case 'c':
            // Writes one UTF-16 unit taken from the integer; flags, width and precision are
            // ignored.
            out += QChar(static_cast<char16_t>(asInteger(arg)));
            break;
        case 's':
        // Any unrecognised letter is formatted like %s.
        default: {
            QString text = asText(arg);
            if (hasPrecision)
                text.truncate(precision.empty() ? 0 : std::stoi(precision));
            const int w = width.empty() ? 0 : std::stoi(width);
            if (text.size() < w) {
                const QString pad(w - text.size(), QLatin1Char(' '));
                // Only the - flag matters here. Padding is always spaces, so for example "%5s"
                // with "ab" gives "   ab", and "%-5s" gives "ab   ".
                text = flags.find('-') != std::string::npos ? text + pad : pad + text;
            }
            out += text;
            break;
        }
        }
    }
    return out;
}

} // namespace tegulor
