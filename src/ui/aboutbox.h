#pragma once
// The About window: 400 x 90 client pixels, captioned with InterfaceText 109,
// showing the logo, a text line and the version text.
#include <QDialog>

namespace tegulor::ui {

// "v" + first number + "." + second number + " build " + the three
// characters after the third dot of a four-part file version
// ("7.2.1.241" gives "v7.2 build 241").
QString VersionText(const QString &fileVersion);

// The program's logo: a 2 x 2 brick seen from above.
QPixmap LogoPixmap(int size);

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString &caption, QWidget *parent);
};

} // namespace tegulor::ui
