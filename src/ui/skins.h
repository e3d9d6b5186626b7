#pragma once
// Skins of the desktop program: a Qt style with a palette, applied to the
// whole application (every window, floating window and dialog). The skin is
// stored as Options::SkinIndex; an index out of range gives the default.
#include <QStringList>

namespace tegulor::ui {

inline constexpr int DefaultSkin = 3;

QStringList SkinNames();
// index when it names a skin, else DefaultSkin.
int ValidSkin(int index);
// Applies the skin to the application.
void ApplySkin(int index);

} // namespace tegulor::ui
