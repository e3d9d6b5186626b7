#pragma once
// Reading picture files into 32-bit ARGB images.
//
// ReadPictureFile reads BMP, JPEG, PNG, GIF (its first frame) and the portable
// pixmap family through Qt's readers, and Photoshop files (the merged picture)
// through stb_image. EMF and WMF metafiles are refused: no metafile renderer
// is available on the target platform. Every reader checks the picture's size
// from the file header against a pixel budget before any pixel memory is
// allocated; damaged, empty and foreign files are reported, never half-read.
// The function has no side effects: callers keep their current picture when
// it fails.
#include <QImage>
#include <QString>

namespace tegulor {

// Largest picture, in pixels, that is read at all; bigger headers are refused
// before any pixel memory is allocated.
inline constexpr qint64 PicturePixelBudget = 100'000'000;

enum class PictureReadStatus {
    Ok,
    Missing,     // no such file, or it cannot be opened
    Empty,       // the file has no bytes
    NotAPicture, // no reader recognises the content
    Metafile,    // EMF or WMF: not supported on this platform
    TooLarge,    // the header asks for more pixels than the budget
    Damaged,     // the content is truncated or corrupt
};

struct PictureReadResult {
    PictureReadStatus status = PictureReadStatus::NotAPicture;
    QImage image;          // Format_ARGB32; null unless status is Ok
    bool hasAlpha = false; // the file carries a transparency (alpha) channel
    QString format;        // "bmp", "jpeg", "png", "gif", "psd", ...
    QSize headerSize;      // the size the header declares (invalid if unknown)
    QString error;         // a sentence for the user naming the file; empty when Ok

    bool ok() const { return status == PictureReadStatus::Ok; }
};

// Reads a picture file. pixelBudget is the largest width x height accepted.
PictureReadResult ReadPictureFile(const QString &path, qint64 pixelBudget = PicturePixelBudget);

// The file filter of the "Open picture" dialog, as the program writes it
// ("All (...)|...|Bitmaps (*.bmp)|*.bmp|...").
QString OpenPictureFilter();

} // namespace tegulor
