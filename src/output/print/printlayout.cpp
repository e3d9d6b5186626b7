/*
 * Computes, without widgets or stored state, the print window's preview geometry and the print
 * job. The preview functions feed one another: the page ratio gives the margin and preview
 * rectangle, and s0 gives the scale bar range and label. The job runs inside PrintPicture.
 * PlanPrint turns the picture size, the device page size and a PrintChoice into a PrintPlan, and
 * PrintPageImage renders that plan as one white image at the picture's resolution. Each planned
 * tile of that image is then copied out and stretched onto its own sheet.
 */
#include "output/print/printlayout.h"

#include "core/rounding.h"
#include "core/textformat.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tegulor {

double PrintPageRatio(bool metric)
{
    return metric ? 1.41421 : 1.2941177;
}

// Metric example: 260 / 1.41421 = 183.85, and (284 - 183.85) / 2 = 50.07, so m = 50.
int PrintPreviewMargin(double pageRatio)
{
    return Round((PrintPanelWidth - PrintPreviewSide / pageRatio) / 2.0);
}

double PrintPreviewScale(int pictureWidth)
{
    // A width below 1 counts as 1, avoiding a division by zero. A 520 pixel wide picture gives s0
    // = 0.5, so the bar runs from 5 to 50 and a bar position is the preview scale in hundredths.
    return static_cast<double>(PrintPreviewSide) / std::max(1, pictureWidth);
}

int PrintScaleBarMinimum(double s0)
{
    return Round(s0 * 10.0);
}

int PrintScaleBarMaximum(double s0)
{
    return Round(s0 * 100.0);
}

QString PrintScaleLabel(int position, double s0)
{
    const double scale = position / 100.0;
    // Position 25 with s0 = 0.5 gives 0.25 x 100 / 0.5 = 50, shown as "50%"; positions above the
    // bar's maximum still show "100%".
    return Format("%2.0f", {std::min(scale * 100.0 / s0, 100.0)}) + QLatin1Char('%');
}

QRect PrintPreviewRect(bool landscape, double pageRatio, int margin)
{
    const int shortSide = Round(PrintPreviewSide / pageRatio);
    if (landscape)
        return QRect(12, margin, PrintPreviewSide, shortSide);
    return QRect(margin, 12, shortSide, PrintPreviewSide);
}

PrintOutline PrintPageOutline(bool landscape, int m, int sheets)
{
    const int n = std::clamp(sheets, 1, MaxPrintSheets);
    const int s = PrintOutlineSide;
    PrintOutline outline;
    if (landscape) {
        outline.frameFrom = QPoint(4, m - 8);
        outline.frameTo = QPoint(270, s - m + 8);
    } else {
        outline.frameFrom = QPoint(m - 8, 4);
        outline.frameTo = QPoint(s - m + 8, 270);
    }
    // Marks sit at k / n of the way for k = 1 .. n - 1, four lines each, so a single sheet gets
    // only the frame. With n = 2 and m = 50: along = 131 + 4 = 135 and across = 95 + 42 = 137.
    for (int k = 1; k < n; ++k) {
        // Along the long side the 262 units of the frame, along the short
        // side the frame's own length.
        const int along = Round(k * 262.0 / n) + 4;
        const int across = Round((s - 2 * m + 16) * static_cast<double>(k) / n) + m - 8;
        if (landscape) {
            outline.marks << QLine(along, m - 12, along, m - 8) << QLine(along, s - m + 12, along, s - m + 8)
                          << QLine(0, across, 4, across) << QLine(s, across, s - 4, across);
        } else {
            outline.marks << QLine(m - 12, along, m - 9, along) << QLine(s - m + 12, along, s - m + 8, along)
                          << QLine(across, 0, across, 4) << QLine(across, s, across, s - 4);
        }
    }
    return outline;
}

PrintChoice DefaultPrintChoice(QSize picture)
{
    PrintChoice choice;
    choice.landscape = picture.width() >= picture.height();
    choice.s0 = PrintPreviewScale(picture.width());
    // The maximum brings back about s0, and PlanPrint caps previewScale / s0 at 1. For example, s0
    // = 260 / 300 = 0.8667 gives a maximum of 87, so previewScale is 0.87, the ratio is 1.004 and
    // k = 1.
    choice.previewScale = PrintScaleBarMaximum(choice.s0) / 100.0;
    return choice;
}

PrintChoice WithPrintPercent(PrintChoice choice, double percent)
{
    choice.previewScale = choice.s0 * std::clamp(percent, 10.0, 100.0) / 100.0;
    return choice;
}

PrintPlan PlanPrint(QSize picture, QSize page, const PrintChoice &choice)
{
    PrintPlan plan;
    const int bw = std::max(1, picture.width());
    const int bh = std::max(1, picture.height());
    const int pw = std::max(1, page.width());
    const int ph = std::max(1, page.height());
    const int n = std::clamp(choice.sheets, 1, MaxPrintSheets);
    plan.page = QSize(pw, ph);
    // A picture of 200 x 100 on a 1000 x 1000 page gives f = min(5, 10) = 5 and a page image of
    // 200 x 200.
    const double f = std::min(static_cast<double>(pw) / bw, static_cast<double>(ph) / bh);
    const double k = std::min(choice.previewScale / choice.s0, 1.0);
    plan.fill = f;
    plan.size = k;

    int x0 = 0;
    int y0 = 0;
    if (choice.centre) {
        // A page relatively taller than the picture leaves its free space above and below, so the
        // centring goes into y0: here Round((200 - 100) / 2) = 50.
        if (static_cast<double>(ph) / pw > static_cast<double>(bh) / bw)
            y0 = Round((ph / f - bh) / 2.0);
        else
            x0 = Round((pw / f - bw) / 2.0);
    }
    // This keeps a shrunken picture centred on the full-size one's place, whether or not centring
    // was asked for. With k = 0.5 in the example, 25 is added to y0 and 50 to x0, and the picture
    // is drawn 100 x 50.
    y0 += Round((1.0 - k) * bh / 2.0);
    x0 += Round((1.0 - k) * bw / 2.0);
    plan.offset = QPoint(x0, y0);
    plan.pageImage = QSize(std::max(1, Round(pw / f)), std::max(1, Round(ph / f)));
    plan.drawn = QSize(std::max(1, Round(bw * k)), std::max(1, Round(bh * k)));

    plan.sheetScale = n * f;
    const int width = plan.pageImage.width();
    const int height = plan.pageImage.height();
    // Tiles are cut at rounded fractions, so some can be a pixel smaller than this size. A 200
    // wide page image with n = 3 is cut at 0, 67, 133 and 200, giving tiles 67, 66 and 67 wide.
    plan.tile = QSize(std::max(1, Round(static_cast<double>(width) / n)),
                      std::max(1, Round(static_cast<double>(height) / n)));
    plan.stretched = QSize(Round(plan.tile.width() * plan.sheetScale), Round(plan.tile.height() * plan.sheetScale));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const QPoint from(Round(static_cast<double>(width) * (i - 1) / n),
                              Round(static_cast<double>(height) * (j - 1) / n));
            const QPoint to(Round(static_cast<double>(width) * i / n), Round(static_cast<double>(height) * j / n));
            plan.tiles << QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
        }
    }
    return plan;
}

QImage PrintPageImage(const QImage &picture, const PrintPlan &plan)
{
    QImage page(plan.pageImage, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(plan.offset, picture.convertToFormat(QImage::Format_RGB32)
                                       .scaled(plan.drawn, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return page;
}

bool PrintPicture(const QImage &picture, const PrintChoice &choice, QPagedPaintDevice &device)
{
    const PrintPlan plan = PlanPrint(picture.size(), QSize(device.width(), device.height()), choice);
    const QImage page = PrintPageImage(picture, plan);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Each tile is stretched pixel by pixel, as a bitmap sent to a printer is.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QImage tile(plan.tile, QImage::Format_RGB32);
    for (qsizetype t = 0; t < plan.tiles.size(); ++t) {
        // A tile one pixel smaller than the others shows white there, not
        // what the tile before left behind.
        tile.fill(Qt::white);
        {
            QPainter copy(&tile);
            copy.drawImage(QPoint(0, 0), page, plan.tiles[t]);
        }
        // Every sheet gets the whole buffer at the same stretched size, so all sheets share one
        // scale and line up when put together.
        painter.drawImage(QRect(QPoint(0, 0), plan.stretched), tile);
        if (t + 1 < plan.tiles.size())
            device.newPage();
    }
    return painter.end();
}

} // namespace tegulor
