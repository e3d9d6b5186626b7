#pragma once
// The four stud pictures shipped in data/studs: LEGO stud, DUPLO stud, bead
// and empty pegboard peg, grey-shaded on a near-white ground so that the
// multiply of the stud pass darkens a colour only where a stud is shaded.
#include <QImage>

namespace tegulor {

struct StudPictures {
    QImage Nop;  // LEGO stud
    QImage Dup;  // DUPLO stud
    QImage Bead; // bead
    QImage Peg2; // empty pegboard peg

    // Reads the shipped pictures. A missing or damaged file becomes a plain
    // near-white tile: the mosaic is then drawn flat there instead of failing.
    static StudPictures load();
    // The ground colour of every stud picture and of the stud pass.
    static constexpr QRgb Ground = 0xFFFAFAFA; // RGB(250, 250, 250)
};

} // namespace tegulor
