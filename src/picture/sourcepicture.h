#pragma once
// The source picture in its working states. One instance lives in AppState
// from start to end; every successful LoadPicture replaces its pictures and
// its size, a failed one leaves everything as it was.
//
// Pictures are Format_ARGB32. `Working` keeps the file's alpha values (255
// everywhere for a file without an alpha channel); `HasTransparency` says
// whether they are to be honoured.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace tegulor {

// A rectangle in pixels of `Working`: x1, y1 inclusive, x2, y2 exclusive.
// x2 = 0 means "no selection".
struct PictureSelection {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool present() const { return x2 > 0; }
    bool operator==(const PictureSelection &) const = default;
};

// Horizontal and vertical studs at one moment.
struct StudCounts {
    int across = 0;
    int down = 0;
    bool operator==(const StudCounts &) const = default;
};

struct SourcePicture {
    QString File;        // full path of the picture file (SourceFile)
    QImage Loaded;       // as read from the file, before any turn or downscale
    QImage Working;      // Loaded turned and downscaled; colour adjustments change it in place
    QImage Clean;        // copy of Working taken right after loading
    QImage WithAlpha;    // copy of Working with its alpha channel (file or chroma key)
    bool HasTransparency = false; // WithAlpha holds an alpha channel to honour
    QImage FilterLayer;  // the photo filter colour layer over Working (colour filters own it)
    int Width = 0;       // size of Working in pixels
    int Height = 0;
    PictureSelection Selection;  // the user's selection in the source view, or the last centred crop
    StudCounts SelectionStuds;   // studs when the selection was drawn
    QString ProjectPictureFile;  // picture the current work started from

    // Not in the file: kept for later steps.
    QImage CroppedOriginal;      // opaque copy of the last automatic crop, for bead tables
    QRect LastCrop;              // rectangle cut by the last automatic crop (null: not cut)
    bool PreparedPictureValid = false; // cleared by every size and colour change
    QPoint KeyPoint{-1, -1};     // chroma key pick in pixels of Working; kept across loads
    QRect KeyArea;               // area cut away instead of the key colour (the preview's selection)
    QString ColourStamp;         // what Working and WithAlpha were last made from (colour filters own it)

    bool isLoaded() const { return !Working.isNull(); }
};

// `SaveSelection`: the user drew a selection in the source view (pixels of
// Working, x2 and y2 exclusive) while the mosaic had gridWidth x gridHeight
// studs.
void SaveSelection(SourcePicture &source, const PictureSelection &selection, int gridWidth,
                   int gridHeight);

// "Tegulor - <file name>": the main window's caption after a load.
QString SourceCaption(const SourcePicture &source);

// "<file name> - <w> x <h> pixels" with the size of Loaded: the source
// view's hint after a load.
QString SourceHint(const SourcePicture &source);

} // namespace tegulor
