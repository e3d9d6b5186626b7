#pragma once
// Version numbers of the program and of the BrickLink database: whole
// numbers separated by dots ("7.2.0.241"). Missing parts count as 0, so
// "1.7" equals "1.7.0.0"; "7.10.0.0" is newer than "7.9.9.9".
#include <QString>
#include <optional>
#include <vector>

namespace tegulor {

// The parts of `text`, or nothing when it is not a version: empty, a part
// that is not decimal digits, more than 8 parts or a part above 999999999.
std::optional<std::vector<unsigned>> ParseVersion(const QString &text);

// -1, 0 or 1 as `a` is older than, equal to or newer than `b`; nothing when
// either is not a version.
std::optional<int> CompareVersions(const QString &a, const QString &b);

// The program's own version ("7.2.0.241").
QString ProgramVersion();

} // namespace tegulor
