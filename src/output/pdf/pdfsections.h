#pragma once
// How a mosaic of W x H studs is cut into square sections of N x N studs,
// one per blueprint page, and the sizes that follow from N.
//
// Sections run row by row: (1,1), (2,1) ... (A,1), (1,2) ...; section
// (i, k) covers stud columns (i - 1) N .. i N - 1 and rows (k - 1) N ..
// k N - 1, clipped to the grid.
#include <QRect>
#include <vector>

namespace tegulor {

// The smallest whole number of at least 1 with count x N >= studs.
int PagesFor(int studs, int studsPerPage);

struct PdfSection {
    int i = 1; // page column, from 1
    int k = 1; // page row, from 1
    QRect studs; // the section's studs within the grid
};

class SectionGrid {
public:
    SectionGrid(int width, int height, int studsPerPage);

    int studsPerPage() const { return m_n; }
    int across() const { return m_across; } // A
    int down() const { return m_down; }     // D
    std::vector<PdfSection> sections() const;

    // The section font size: round(200 / N), at most 24 (N = 8: 24,
    // N = 32: 6, N = 69: 3).
    int sectionFontSize() const;
    // The stud cell of a section page: round(min((PW - 80) / N, (PH - 200) / N)).
    int studCell(int pageWidth, int pageHeight) const;
    // The ruler font for a stud cell S: min(round(0.67 S), 12).
    static int rulerFontSize(int studCell);

private:
    int m_width;
    int m_height;
    int m_n;
    int m_across;
    int m_down;
};

} // namespace tegulor
