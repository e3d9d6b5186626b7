/*
 * Builds the Ministeck amount or cost window as positioned texts, pictures and colours, from the
 * brick library and a shape-by-colour count matrix. The pieces come first. Then each colour gets a
 * row header, one cell per shape and a colour total, and a last row holds the shape totals. The
 * totals are summed from the same values the cells show.
 */
#include "app/ministeckoverview.h"

#include "core/interfacetexts.h"
#include "core/textformat.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

namespace {

constexpr int PictureStud = 10; // pixels per stud of the shipped piece pictures

} // namespace

MinisteckOverviewModel CreateMinisteckOverview(const BrickLibrary &library, const EntryMatrix &placedCount,
                                               const InterfaceTexts &texts, CostOverviewMode mode)
{
    MinisteckOverviewModel m;
    const bool cost = mode == CostOverviewMode::Cost;
    m.Title = QStringLiteral("Tegulor - ") + texts.it(cost ? 233 : 234);
    const int shapes = library.ShapeCount;
    const int colours = library.ColourCount;
    // Example: 5 shapes and 10 colours give a client area of 466 by 330 pixels.
    m.ClientWidth = 42 * shapes + 256;
    m.ClientHeight = 20 * colours + 130;
    // A count matrix of other dimensions is ignored: every count is taken as 0, so every cell
    // shows "   -".
    const bool counted = placedCount.shapes() == shapes && placedCount.colours() == colours;
    // At least 1, so a Unity of 0 or below never divides a cost by zero or flips its sign.
    const double unity = std::max(1, library.Unity);

    for (int s = 0; s < shapes; ++s) {
        const BrickShape &shape = library.shapes[s];
        MinisteckPiecePicture piece;
        piece.ShapeIndex = s;
        // The L-shape gets a fixed picture of 2 by 2 studs at the left edge of its column. Its
        // label position below still uses shape.Height.
        if (s == library.LShapeIndex) {
            piece.File = QStringLiteral("ministeck/MiniL.png");
            piece.Rect = QRect(200 + 42 * s, 76 - 2 * PictureStud, 2 * PictureStud, 2 * PictureStud);
            piece.Label = texts.it(124);
        } else {
            piece.File = Format("ministeck/Mini%dx%d.png", {shape.Width, shape.Height});
            // The other pictures are centred on x = 210 + 42 s and sit on y = 76. A 2 x 1 piece in
            // column 0 gets left 200, top 66 and a size of 20 by 10 pixels.
            piece.Rect = QRect(210 + 42 * s - 5 * shape.Width, 76 - PictureStud * shape.Height,
                               PictureStud * shape.Width, PictureStud * shape.Height);
            piece.Label = Format("%d x %d", {shape.Width, shape.Height});
        }
        piece.LabelPosition = QPoint(200 + 42 * s, 58 - 12 * shape.Height);
        m.Pieces.push_back(piece);
    }

    std::vector<double> shapeTotals(shapes, 0.0);
    for (int c = 0; c < colours; ++c) {
        const LibraryColour &colour = library.colours[c];
        OverviewRowHeader header;
        header.Rect = QRect(30, 85 + 20 * c, 140, 16);
        header.Text = Format("  %s", {colour.Name});
        header.Background = qRgb(colour.Red, colour.Green, colour.Blue);
        const int light = std::max({colour.Red, colour.Green, colour.Blue}) + std::min({colour.Red, colour.Green, colour.Blue});
        // The lightness, (max + min) / 2 on a scale of 0..1, picks the text colour. Grey
        // 200,200,200 gives 0.78 and black text; pure red 255,0,0 gives exactly 0.5 and white
        // text.
        header.TextColour = light / 2.0 / 255.0 > 0.5 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        header.ColourIndex = c;
        m.RowHeaders.push_back(header);

        double colourTotal = 0;
        for (int s = 0; s < shapes; ++s) {
            const BrickColourEntry &entry = library.entry(s, c);
            const int count = counted ? placedCount.at(s, c) : 0;
            OverviewCell cell{QPoint(200 + 42 * s, 87 + 20 * c), QStringLiteral("   -"), s, c};
            // Only entries whose Available is 1 and whose count is positive show a value and add
            // to the totals; every other cell keeps "   -".
            if (entry.Available == 1 && count > 0) {
                // Example in cost mode: 12 pieces at Cost 25 with Unity 100 give 3.00.
                const double value = cost ? count * double(entry.Cost) / unity : count;
                cell.Text = cost ? Format("%3.2f", {value}) : OverviewAmountText(count);
                colourTotal += value;
                shapeTotals[s] += value;
            }
            m.Cells.push_back(cell);
        }
        // A colour total carries shape index -1; the shape totals below carry colour index -1.
        m.ColourTotals.push_back({QPoint(200 + 42 * shapes, 87 + 20 * c),
                                  cost ? Format("%3.2f", {colourTotal}) : OverviewTotalText(colourTotal), -1, c});
    }
    const int totalsTop = 97 + 20 * colours;
    for (int s = 0; s < shapes; ++s)
        m.ShapeTotals.push_back({QPoint(200 + 42 * s, totalsTop),
                                 cost ? Format("%3.2f", {shapeTotals[s]}) : OverviewTotalText(shapeTotals[s]), s, -1});
    m.TotalsLabelPosition = QPoint(30, totalsTop);
    m.TotalsLabel = QStringLiteral("Totals per brick");
    return m;
}

} // namespace tegulor
