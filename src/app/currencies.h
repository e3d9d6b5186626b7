#pragma once
// The currency list `CurBox`: 169 entries "CODE - English name"
// in a fixed order. The currency code is the first three characters
// of the chosen entry.
#include <QString>
#include <QStringList>

namespace tegulor {

inline constexpr int CurrencyCount = 169;

// Every entry of `CurBox`, entry 0 "EUR - Euro" first.
const QStringList &CurrencyEntries();
// Entry index of the list; empty outside 0..CurrencyCount-1.
QString CurrencyEntryAt(int index);
// The three-letter code of entry index ("EUR" for 0); empty outside the list.
QString CurrencyCodeAt(int index);
// Index of the entry whose code is code (case-sensitive); -1 when none.
int CurrencyIndexOf(const QString &code);

} // namespace tegulor
