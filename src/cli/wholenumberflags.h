#pragma once
// Command-line flags that take a whole number within a range, read from a
// table of (flag, lowest, highest, settings field) rows.
#include <QCommandLineParser>
#include <QString>

namespace tegulor::cli {

template <typename Settings>
struct WholeNumberFlag {
    const char *name;
    int low;
    int high;
    int Settings::*field;
};

// Sets the field of every flag given; returns false with "--NAME takes a whole
// number from LOW to HIGH" in *error for the first value that is not one.
template <typename Settings, size_t N>
bool ReadWholeNumberFlags(const QCommandLineParser &parser, const WholeNumberFlag<Settings> (&flags)[N],
                          Settings &settings, QString *error)
{
    for (const WholeNumberFlag<Settings> &flag : flags) {
        const QString name = QString::fromLatin1(flag.name);
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const int value = parser.value(name).trimmed().toInt(&ok);
        if (!ok || value < flag.low || value > flag.high) {
            if (error)
                *error = QStringLiteral("--%1 takes a whole number from %2 to %3").arg(name).arg(flag.low).arg(flag.high);
            return false;
        }
        settings.*flag.field = value;
    }
    return true;
}

} // namespace tegulor::cli
