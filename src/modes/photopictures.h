#pragma once
// The pictures of a picture table: the folder listing, the 3 x 3 colour
// layout of a picture (and of a stud block, the same way), and the analysis
// that turns a folder into picture records in candidate order.
//
// A picture belongs to the folder's list when its extension is ".bmp" or
// ".jpg" as written (".JPG" and ".png" are not listed) and its name holds a
// "_"; the text before the first "_" is its group (the colour it stands for).
// The list is sorted by name, so the same folder always analyses alike.
//
// Sizes are in studs: width = shorter side div 60, height = longer side div
// 60 (a picture is filed upright; the drawing turns it to fit its brick).
// Pictures below 60 pixels, pictures that cannot be read, and pictures with
// a side above 63 studs (a table keeps picture files for sides up to 63) are skipped and
// reported.
#include "core/progress.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tegulor {

// Mean red, green and blue of the nine cells, left to right, top to bottom.
struct CellLayout {
    std::array<std::array<int, 3>, 9> cells{};

    bool operator==(const CellLayout &) const = default;
};

// The 3 x 3 cell layout of a picture: cells of Round((w - 3) / 3) by
// Round((h - 3) / 3) pixels from the top-left corner, each sampled every
// max(1, Round(cell / 8 + 0.5)) pixels and rows from its first, the cell
// colour being the rounded mean of the samples. Pictures smaller than 6 x 6
// pixels have empty cells; their layout is all zeros.
CellLayout CellLayoutOf(const QImage &picture);
// The same for the block of `blockWidth` x `blockHeight` pixels at (x0, y0)
// of a Format_RGB32 or Format_ARGB32 picture, without copying it.
CellLayout CellLayoutOfBlock(const QImage &picture, int x0, int y0, int blockWidth, int blockHeight);

// The rounded mean of the nine cells per channel.
QRgb AverageOf(const CellLayout &layout);

// The sum over the cells of the absolute red, green and blue differences.
int LayoutDistance(const CellLayout &a, const CellLayout &b);

struct PictureRecord {
    QString File;       // file name inside the folder
    QString Group;      // text before the first "_"
    int Width = 0;      // studs: shorter side div 60
    int Height = 0;     // studs: longer side div 60
    int PixelWidth = 0;
    int PixelHeight = 0;
    CellLayout Cells;
    QRgb Average = 0;   // own average; after grouping the group colour
    QRgb OwnAverage = 0; // the picture's own average, kept for reports
    int Key = 0;        // brightness key; after grouping the group's key
    int ColourIndex = -1; // the table colour the picture stands for (after the rebuild)
};

struct SkippedPicture {
    QString File;
    QString Reason;
};

// What an analysis of a folder leaves: the pictures in list order and the
// candidate order of the photo matching.
struct PictureFolderAnalysis {
    QString Folder;
    std::vector<PictureRecord> Pictures; // list order (by name)
    std::vector<int> CandidateOrder;     // indices into Pictures, by ascending key
    std::vector<SkippedPicture> Skipped; // unreadable, too small or too large
    bool cancelled = false;

    bool empty() const { return Pictures.empty(); }
    void clear() { *this = PictureFolderAnalysis(); }
};

// The picture files of `folder` that belong to the list, sorted by name.
QStringList PictureFolderFiles(const QString &folder);
// Whether a file name belongs to the list (extension and "_").
bool IsListedPictureName(const QString &fileName);
// The text before the first "_".
QString PictureGroupOf(const QString &fileName);

// Lists and analyses `folder`: one Progress step per picture; a cancel
// stops the analysis with what was analysed so far (cancelled set). Then
// every group's colour is the rounded mean of its pictures' averages, each
// picture takes its group's colour and the key round(100 x sum of the
// group's reds / its picture count), and the candidate order is the
// ShellSortPairs order of the keys.
PictureFolderAnalysis AnalysePictureFolder(const QString &folder, Progress &progress);

// The picture grid LibColorGrid: one row per picture, eight columns: file
// name, width, height, colour index (the key before the table is built),
// group (colour) name, red, green, blue.
QList<QStringList> PictureGridRows(const PictureFolderAnalysis &analysis);

} // namespace tegulor
