/*
 * Builds a library's conversion tables for one working space. CalculateLabColours fills five row
 * tables from each colour's Red, Green and Blue. It then copies them, with the raw RGB, into
 * column form through TableColumns::assign.
 */
#include "analysis/colourspacetables.h"

#include "library/bricklibrary.h"

namespace tegulor {

void TableColumns::assign(const std::vector<Triple> &rows)
{
    // Resized rather than appended to, so a table that shrank leaves no old values behind.
    A.resize(rows.size());
    B.resize(rows.size());
    C.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        A[i] = rows[i][0];
        B[i] = rows[i][1];
        C[i] = rows[i][2];
    }
}

void CalculateLabColours(ColourSpaceTables &tables, const BrickLibrary &library, WorkingSpace space)
{
    const size_t n = library.colours.size();
    tables.Space = space;
    // assign(n, Triple{}) replaces every row. Nothing resizes inside the loop, so the row
    // references taken there stay valid.
    tables.XyzTable.assign(n, Triple{});
    tables.LabTable.assign(n, Triple{});
    tables.HunterLabTable.assign(n, Triple{});
    tables.HslTable.assign(n, Triple{});
    tables.HsvTable.assign(n, Triple{});
    for (size_t c = 0; c < n; ++c) {
        const LibraryColour &colour = library.colours[c];
        const auto r = static_cast<std::uint8_t>(colour.Red);
        const auto g = static_cast<std::uint8_t>(colour.Green);
        const auto b = static_cast<std::uint8_t>(colour.Blue);
        Triple &xyz = tables.XyzTable[c];
        // XYZ is computed first and fed to both Lab forms, so all three share one linearisation.
        RgbToXyz(r, g, b, xyz[0], xyz[1], xyz[2], space);
        Triple &lab = tables.LabTable[c];
        XyzToLab(lab[0], lab[1], lab[2], xyz[0], xyz[1], xyz[2], space);
        Triple &hunter = tables.HunterLabTable[c];
        XyzToHunterLab(hunter[0], hunter[1], hunter[2], xyz[0], xyz[1], xyz[2], space);
        Triple &hsl = tables.HslTable[c];
        RgbToHsl(r, g, b, hsl[0], hsl[1], hsl[2]);
        Triple &hsv = tables.HsvTable[c];
        RgbToHsv(r, g, b, hsv[0], hsv[1], hsv[2]);
    }
    std::vector<Triple> rgb(n);
    for (size_t c = 0; c < n; ++c)
        rgb[c] = {float(library.colours[c].Red), float(library.colours[c].Green), float(library.colours[c].Blue)};
    // The column copies are taken only after every row table is complete.
    tables.Rgb.assign(rgb);
    tables.Xyz.assign(tables.XyzTable);
    tables.Lab.assign(tables.LabTable);
    tables.HunterLab.assign(tables.HunterLabTable);
    tables.Hsl.assign(tables.HslTable);
    tables.Hsv.assign(tables.HsvTable);
}

ColourSpaceTables CreateCIEMatrices(const BrickLibrary &library)
{
    ColourSpaceTables tables;
    // Always the sRGB working space.
    CalculateLabColours(tables, library, WorkingSpace::SRgb);
    return tables;
}

} // namespace tegulor
