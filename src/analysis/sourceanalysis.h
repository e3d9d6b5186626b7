#pragma once
// One analysis of the prepared picture: its unique colours, the three
// nearest table colours of each in the chosen colour space, the analysis
// result picture (every pixel in the colour of its unique colour's match)
// and the per-colour picture analyses the exports read.
//
// The analysis keeps its own placement and counts: it never touches the
// main mosaic's BrickPlacement, PlacedCount or result name.
#include "analysis/analysissettings.h"
#include "analysis/colourmatchers.h"
#include "analysis/colourspacetables.h"
#include "analysis/uniquecolours.h"
#include "core/grid.h"
#include "engine/mosaicstate.h"

#include <QImage>
#include <QStringList>
#include <vector>

namespace tegulor {

class BrickLibrary;
class Progress;

// AnalyzePicture's result for one picture: mode 0 the analysed picture by
// unique colour, mode 1 the result picture by table colour.
struct PictureAnalysis {
    int Mode = 0;
    Grid<PlacementCell> BrickPlacement;  // colour m per stud, extents 0
    EntryMatrix PlacedCount;             // first shape counts the pixels of m
    std::vector<long long> Pixels;       // per colour m
    std::vector<QRgb> ColourValue;       // per colour m, noted when it occurs
    std::vector<int> ColourUsed;         // per colour m, 1 when it occurs
    std::vector<int> LayerColours;       // the colours m with pixels, in order
    QStringList LayerNames;              // one per layer

    int usedCount() const { return static_cast<int>(LayerColours.size()); }
};

struct SourceAnalysis {
    QImage Analysed;                       // the prepared picture (W x H)
    UniqueColours Unique;                  // its unique colours, ascending
    std::vector<RankedMatch> MatchedColour;// per unique colour: nearest, second, third
    QImage Result;                         // the analysis result picture
    MatchEngine Engine = MatchEngine::Rgb;
    WorkingSpace Space = WorkingSpace::SRgb;

    int uniqueCount() const { return Unique.size(); }
    // The table colour index of every stud of the result (the first slot of
    // its unique colour), for a mosaic built from the analysis.
    Grid<int> resultGrid() const;
};

// Matches every unique colour once (however many pixels have it) with the
// engine and fills MatchedColour. Progress steps once per 1024 colours; a
// cancel leaves the rest unmatched and returns false.
bool GenerateMosaicColourSpace(SourceAnalysis &analysis, const BrickLibrary &library,
                               const ColourSpaceTables &tables, MatchEngine engine, Progress &progress);

// GenerateMosaicColourSpace, then the result picture painted from the first
// slot of MatchedColour.
bool AnalyzeColourMatches(SourceAnalysis &analysis, const BrickLibrary &library,
                          const ColourSpaceTables &tables, MatchEngine engine, Progress &progress);

// Paints the result picture from the first slot of MatchedColour (after the
// user chose another table colour for a unique colour).
void PaintResult(SourceAnalysis &analysis, const BrickLibrary &library);

// Sets unique colour j's match to table colour `tableIndex` (first slot)
// and recolours every pixel of that unique colour in the result picture.
// False when j or the index is out of range.
bool OverrideMatch(SourceAnalysis &analysis, const BrickLibrary &library, int j, int tableIndex);

// Analyses a picture against a list of colours. Mode 0: `colours` are the
// unique colours of the analysed picture; layers are named
// "%dx %d-%d-%d" (pixels, red, green, blue). Mode 1: `colours` are the table
// colours; layers are named "%dx %s %d-%d-%d" with the colour's Name. The
// counts are sized by max(table colour count, colour count).
PictureAnalysis AnalyzePicture(const QImage &picture, const std::vector<QRgb> &colours, int mode,
                               const BrickLibrary &library);
PictureAnalysis AnalyzeSourcePicture(const SourceAnalysis &analysis, const BrickLibrary &library);
PictureAnalysis AnalyzeRendered(const SourceAnalysis &analysis, const BrickLibrary &library);

// The layers of an analysed picture: one ARGB32 picture per layer colour
// holding exactly its pixels, transparent elsewhere.
std::vector<QImage> ColourLayers(const QImage &picture, const PictureAnalysis &pictureAnalysis);

// The number of distinct colours of the result picture (C).
int ResultColourCount(const SourceAnalysis &analysis);

} // namespace tegulor
