/*
 * Maps the font names the blueprints ask for onto installed families listed in kStandIns. The
 * first time a family is needed, its font file is registered with QFontDatabase. PdfFont is what
 * PdfCanvas::setFont calls, and names absent from the table pass through unchanged.
 */
#include "output/pdf/pdffonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QMutex>

namespace tegulor {

namespace {

struct StandIn {
    const char *requested;
    const char *family;
    const char *files[3]; // where Debian installs the font
};

// Rows are searched in order and the first case-insensitive match wins; unused file slots are
// null.
constexpr StandIn kStandIns[] = {
    {"Calibri", "Carlito",
     {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", nullptr, nullptr}},
    {"Calibri Light", "Carlito",
     {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", nullptr, nullptr}},
    {"Tahoma", "DejaVu Sans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, nullptr}},
    {"Verdana", "DejaVu Sans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, nullptr}},
};

// Makes sure the family is known to the font database, adding its file when
// the platform's font lookup did not list it.
void ensureFamily(const StandIn &row)
{
    // The static mutex serialises registration, so two callers cannot add the same file at the
    // same time.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString family = QString::fromLatin1(row.family);
    // Once the database knows the family, no file is read again.
    if (QFontDatabase::hasFamily(family))
        return;
    // Missing files are skipped silently. The family then stays unknown, and Qt's own font
    // matching decides what is drawn.
    for (const char *file : row.files)
        if (file && QFile::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

const StandIn *standInFor(const QString &requested)
{
    for (const StandIn &row : kStandIns)
        if (requested.compare(QLatin1String(row.requested), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

} // namespace

QString PdfFontFamily(const QString &requested)
{
    const StandIn *row = standInFor(requested);
    if (!row)
        return requested;
    ensureFamily(*row);
    return QString::fromLatin1(row->family);
}

QFont PdfFont(const QString &requested, double pointSize)
{
    QFont font(PdfFontFamily(requested));
    font.setPointSizeF(pointSize);
    // Outline glyphs are preferred and kerning is off. PdfCanvas::textSize measures with this same
    // font, so measured widths match what is drawn.
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    return font;
}

} // namespace tegulor
