#pragma once
// Ruler numbers around a section drawing: "%2d" for n = 1..N across the top
// and down the left side, counting from 1 within the section.
#include <QPointF>
#include <functional>

namespace tegulor {

class PdfCanvas;

// Draws the numbers in grey at `fontSize` points (Calibri); `top(n)` and
// `left(n)` give the top-left corner of number n on each ruler.
void DrawRulerNumbers(PdfCanvas &canvas, int count, double fontSize, const std::function<QPointF(int)> &top,
                      const std::function<QPointF(int)> &left);

} // namespace tegulor
