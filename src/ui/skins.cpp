#include "ui/skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace tegulor::ui {

namespace {

struct Skin {
    const char *name;
    const char *style;
    // Window, base, text, button, highlight; an invalid window colour keeps
    // the style's own palette.
    QColor window, base, text, button, highlight;
};

const Skin &skinAt(int index)
{
    static const Skin skins[] = {
        {"Light", "Fusion", QColor(239, 239, 239), QColor(255, 255, 255), QColor(0, 0, 0),
         QColor(239, 239, 239), QColor(48, 140, 198)},
        {"Dark", "Fusion", QColor(53, 53, 53), QColor(35, 35, 35), QColor(230, 230, 230),
         QColor(60, 60, 60), QColor(42, 130, 218)},
        {"Classic", "Windows", QColor(), QColor(), QColor(), QColor(), QColor()},
        {"Steel", "Fusion", QColor(222, 228, 236), QColor(250, 251, 253), QColor(20, 28, 40),
         QColor(208, 215, 229), QColor(64, 110, 170)},
        {"Graphite", "Fusion", QColor(150, 152, 156), QColor(222, 223, 225), QColor(10, 10, 12),
         QColor(170, 172, 176), QColor(70, 78, 92)},
        {"Sand", "Fusion", QColor(236, 228, 212), QColor(252, 249, 242), QColor(40, 30, 20),
         QColor(226, 214, 190), QColor(176, 120, 54)},
    };
    return skins[ValidSkin(index)];
}

QPalette paletteOf(const Skin &skin, QStyle *style)
{
    if (!skin.window.isValid())
        return style->standardPalette();
    QPalette p;
    p.setColor(QPalette::Window, skin.window);
    p.setColor(QPalette::WindowText, skin.text);
    p.setColor(QPalette::Base, skin.base);
    p.setColor(QPalette::AlternateBase, skin.window);
    p.setColor(QPalette::ToolTipBase, skin.base);
    p.setColor(QPalette::ToolTipText, skin.text);
    p.setColor(QPalette::PlaceholderText, skin.text.lighter(skin.text.lightness() > 128 ? 60 : 250));
    p.setColor(QPalette::Text, skin.text);
    p.setColor(QPalette::Button, skin.button);
    p.setColor(QPalette::ButtonText, skin.text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, skin.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, skin.highlight);
    // Bevels from the skin's own button colour, not from the default
    // (light) palette: on a dark skin those would draw a white emboss under
    // disabled text that makes it look as bright as enabled text.
    p.setColor(QPalette::Light, skin.button.lighter(130));
    p.setColor(QPalette::Midlight, skin.button.lighter(115));
    p.setColor(QPalette::Mid, skin.button.darker(130));
    p.setColor(QPalette::Dark, skin.button.darker(160));
    p.setColor(QPalette::Shadow, skin.button.darker(300));
    // Disabled text halfway between the text and the ground it stands on:
    // labels and buttons on the window colour, entry text and menu items on
    // the base colour. Plainly weaker than enabled text on every skin.
    const auto halfway = [](const QColor &a, const QColor &b) {
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, halfway(skin.text, skin.window));
    p.setColor(QPalette::Disabled, QPalette::Text, halfway(skin.text, skin.base));
    // Fusion etches disabled menu text with the light colour one pixel down:
    // on the menu's own ground (the base colour, slightly lighter) the etch
    // vanishes instead of thickening the text.
    p.setColor(QPalette::Disabled, QPalette::Light, skin.base.lighter(108));
    p.setColor(QPalette::Disabled, QPalette::Base, skin.window);
    return p;
}

} // namespace

QStringList SkinNames()
{
    return {QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("Classic"),
            QStringLiteral("Steel"), QStringLiteral("Graphite"), QStringLiteral("Sand")};
}

int ValidSkin(int index)
{
    return index >= 0 && index < SkinNames().size() ? index : DefaultSkin;
}

void ApplySkin(int index)
{
    const Skin &skin = skinAt(index);
    QStyle *style = QStyleFactory::create(QString::fromLatin1(skin.style));
    if (!style)
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return;
    QApplication::setStyle(style);
    QApplication::setPalette(paletteOf(skin, style));
}

} // namespace tegulor::ui
