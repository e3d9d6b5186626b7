#pragma once
// Small colour tables made in a test: one 1x1 shape, the given colours,
// all in the table and ticked unless `ticked` says otherwise.
#include "library/bricklibrary.h"

#include <vector>

namespace tegulor::test {

struct Rgb {
    int r, g, b;
};

inline BrickLibrary makeTable(const std::vector<Rgb> &colours, const std::vector<bool> &ticked = {})
{
    BrickLibrary library;
    library.resize(1, static_cast<int>(colours.size()));
    library.shapes[0].Width = library.shapes[0].Height = 1;
    for (size_t c = 0; c < colours.size(); ++c) {
        library.colours[c].setRgb(colours[c].r, colours[c].g, colours[c].b);
        library.colours[c].Active = true;
        library.colours[c].Ticked = ticked.empty() ? true : static_cast<bool>(ticked[c]);
    }
    library.buildShapeBySize();
    return library;
}

} // namespace tegulor::test
