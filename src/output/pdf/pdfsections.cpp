/*
 * Cuts a mosaic into square sections of N studs a side, one per page, and derives the font and
 * cell sizes that follow from N. The constructor clamps negative sizes to 0 and N to at least 1.
 */
#include "output/pdf/pdfsections.h"

#include "core/rounding.h"

#include <algorithm>

namespace tegulor {

int PagesFor(int studs, int studsPerPage)
{
    // With no usable page size, one page.
    if (studsPerPage < 1)
        return 1;
    // Ceiling division with a floor of 1: 50 studs at 16 per page give (50 + 15) / 16 = 4; 0 studs
    // give 1.
    return std::max(1, (studs + studsPerPage - 1) / studsPerPage);
}

SectionGrid::SectionGrid(int width, int height, int studsPerPage)
    : m_width(std::max(0, width))
    , m_height(std::max(0, height))
    , m_n(std::max(1, studsPerPage))
    , m_across(PagesFor(m_width, m_n))
    , m_down(PagesFor(m_height, m_n))
{
}

std::vector<PdfSection> SectionGrid::sections() const
{
    std::vector<PdfSection> out;
    const QRect grid(0, 0, m_width, m_height);
    for (int k = 1; k <= m_down; ++k)
        for (int i = 1; i <= m_across; ++i)
            out.push_back({i, k, QRect((i - 1) * m_n, (k - 1) * m_n, m_n, m_n).intersected(grid)});
    return out;
}

int SectionGrid::sectionFontSize() const
{
    return std::min(Round(200.0 / m_n), 24);
}

int SectionGrid::studCell(int pageWidth, int pageHeight) const
{
    // With N 16 on an 800 x 1100 page: min(720 / 16, 900 / 16) = 45.
    return Round(std::min(double(pageWidth - 80) / m_n, double(pageHeight - 200) / m_n));
}

int SectionGrid::rulerFontSize(int studCell)
{
    return std::min(Round(studCell * 0.67), 12);
}

} // namespace tegulor
