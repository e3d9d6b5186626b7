#pragma once
// The goo brush without a window: a picture that the mouse smears like a soft
// liquid, and a draw mode that paints pen strokes in table colours.
//
// The editor keeps the undistorted picture and a displacement field with one
// 16.16 fixed-point vector per pixel: pixel p of the goo picture shows the
// undistorted picture at p + field(p), read bilinearly. A brush step pushes
// the field inside a B x B circular brush by the momentum of the mouse and
// repaints only the brush rectangle, so its cost follows the brush size, not
// the picture. Every read of the picture and of the field is clamped to the
// picture, every brush rectangle is clipped to it, and vectors are held
// within the picture's size, so fixed-point values cannot overflow.
//
// Brush positions are the brush's top-left corner: a press or move at point
// p (picture pixels) puts the brush at p - (B div 2, B div 2).
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tegulor {

inline constexpr int GooDefaultHeight = 464; // the height of the goo view
inline constexpr int GooMaxAspect = 8;       // goo pictures at most 8 times as wide as high
inline constexpr int GooMinBrush = 5;
inline constexpr int GooMaxBrush = 300;
inline constexpr qint64 GooPixelBudget = 40'000'000;
inline constexpr int GooOne = 1 << 16; // 1.0 in 16.16 fixed point

// A 16.16 fixed-point vector.
struct GooVector {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const GooVector &) const = default;
};

// The size of the goo picture for a pegboard (or source) of boardSize:
// Round(a / c x height) x height. Invalid when it would be empty, more than
// GooMaxAspect x height wide, or larger than GooPixelBudget; *error says why.
QSize GooPictureSize(QSize boardSize, int height, QString *error = nullptr);

// The white canvas that centres the source in the proportions of boardSize
// (a x c): as wide as the source and Round(width x c / a) high when the
// source is relatively wider (width / height >= a / c), else as high as the
// source and Round(a / c x height) wide.
QSize GooCanvasSize(QSize sourceSize, QSize boardSize);

// The source centred on that canvas (alpha laid over white) and resized to
// gooSize with bilinear sampling, without building the canvas itself, so a
// wide pegboard costs no more memory than the result. Opaque Format_ARGB32.
QImage GooCanvasPicture(const QImage &source, QSize boardSize, QSize gooSize);

enum class GooPressResult { Pressed, NeedColour };

class GooEditor {
public:
    // StartGooEditing: the source centred on a canvas of the pegboard's
    // proportions, resized with the fast resampler to GooPictureSize; the
    // undistorted picture, the goo picture and the starting copy all become
    // that picture; the field is cleared and the brush built at brushSize.
    // False (nothing changed) with *error when the size is refused or the
    // source is empty.
    bool start(const QImage &source, QSize boardSize, int height, int brushSize, QString *error = nullptr);
    bool active() const { return !m_goo.isNull(); }
    // Ends the editing and frees the pictures.
    void clear();

    // BuildGooBrush at size B (clamped to GooMinBrush..GooMaxBrush).
    void BuildGooBrush(int brushSize);
    int brushSize() const { return m_brush; }
    // The weight of brush cell (i, j) in 16.16 (GooOne or 0).
    std::int32_t brushWeight(int i, int j) const;

    // Goo mode or draw mode; entering goo mode from draw mode runs RestartGoo.
    void setDrawMode(bool draw);
    bool drawMode() const { return m_drawMode; }
    // The draw colour (opaque); until one is set a draw-mode press is refused.
    void setPenColour(QRgb colour);
    bool hasPenColour() const { return m_hasPen; }
    QRgb penColour() const { return m_pen; }

    // Mouse on the view, in picture pixels.
    GooPressResult press(QPoint p);
    void move(QPoint p);
    void release() { m_down = false; }
    bool mouseDown() const { return m_down; }
    // GooUpdate: one timer tick; in goo mode with the mouse held down the
    // goo is applied again at the last position, so the momentum fades.
    void tick();

    // One brush step with the brush's top-left corner at (x, y).
    void ApplyGoo(int x, int y);

    // RestartGoo: the goo picture becomes the undistorted picture; the field
    // is cleared.
    void RestartGoo();
    // ResetGoo: in draw mode the goo picture turns white, in goo mode both
    // pictures go back to the starting copy; the field is cleared.
    void ResetGoo();
    // GooEraseCanvas: the goo picture and the undistorted picture turn white
    // and the field is cleared, so later smears bring nothing old back.
    void GooEraseCanvas();

    const QImage &picture() const { return m_goo; }
    const QImage &undistorted() const { return m_source; }
    const QImage &startCopy() const { return m_start; }
    QSize size() const { return m_goo.size(); }
    GooVector momentum() const { return m_momentum; }
    QPoint lastPosition() const { return m_last; }
    GooVector field(int x, int y) const;
    // The union of the rectangles changed since the last call; emptied.
    QRect takeDirtyRect();

private:
    // The field is taken zeroed from the allocator (calloc), so its pages are
    // only touched where the brush goes: starting and clearing cost no more
    // for a large picture than for a small one.
    struct FreeField {
        void operator()(GooVector *p) const { std::free(p); }
    };
    void clearField();
    void render(const QRect &rect);
    GooVector fieldAt(std::int64_t fx, std::int64_t fy) const;
    QRect brushRect(int x, int y) const;
    void drawLine(QPoint to);

    QImage m_source; // undistorted
    QImage m_goo;    // what the view shows
    QImage m_start;
    std::unique_ptr<GooVector[], FreeField> m_field;
    std::vector<std::int32_t> m_weights; // B x B, row by row
    std::vector<GooVector> m_stroke;     // the second brush map
    int m_brush = 100;
    GooVector m_momentum;
    QPoint m_last;
    QPoint m_penAt;
    QRect m_dirty;
    bool m_down = false;
    bool m_drawMode = false;
    bool m_hasPen = false;
    QRgb m_pen = 0xFF000000;
};

} // namespace tegulor
