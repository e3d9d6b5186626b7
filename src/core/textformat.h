#pragma once
// printf-style formatting for the formats the program uses ("%3.0f", "%2.1f",
// "%4.4d", "%s: %d", "%d x %d", "Source_%2.2d" ...). Arguments are typed so
// that a QString can stand for %s; the conversions follow C's printf.
#include <QString>
#include <initializer_list>
#include <variant>

namespace tegulor {

class FormatArg {
public:
    FormatArg(int v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_value(v) {}
    FormatArg(unsigned v) : m_value(static_cast<long long>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const QString &v) : m_value(v) {}
    FormatArg(const char *v) : m_value(QString::fromUtf8(v)) {}

    const std::variant<long long, double, QString> &value() const { return m_value; }

private:
    std::variant<long long, double, QString> m_value;
};

// Formats fmt with args. Supported: flags "-+ 0#", width, precision, and the
// conversions d i u x X f e g s c %. A missing argument formats as empty; a
// number given for %s is written in decimal, a text given for %d reads as 0.
QString Format(const char *fmt, std::initializer_list<FormatArg> args);

} // namespace tegulor
