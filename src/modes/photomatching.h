#pragma once
// Photo matching: every stud of the prepared picture gets the picture whose
// 3 x 3 colour layout is nearest to the stud's own, in place of the nearest
// table colour.
//
// The prepared picture (one pixel per stud) is scaled to 16 x 16 pixels per
// stud; studs are visited column by column. A stud's block layout is
// compared with every picture in candidate order (LayoutDistance); the
// candidates are ordered by ShellSortPairs of the distances and the first
// one whose colour is ticked wins, ties included exactly as that sort leaves
// them. An identical block layout always gets the same choice, so choices
// are remembered per layout (memo hits are counted). The stud takes the
// chosen picture's colour (its group's colour) in the stud picture and in
// MosaicGrid, and the picture's number is kept per stud.
#include "core/grid.h"
#include "core/progress.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"
#include "modes/photopictures.h"

#include <QImage>
#include <memory>

namespace tegulor {

struct Options;

// The photo mosaic's program-wide data: the analysed pictures of the
// current picture table and the choices of the last photo-matching run.
struct PhotoMosaicState {
    PictureFolderAnalysis analysis;  // rebuilt by every load of a picture table
    Grid<int> ChosenPicture;   // per stud: index into analysis.Pictures, -1 none
    int MemoHits = 0;          // studs whose layout had been met before
};

// Chooses candidates for block layouts, remembering each layout's choice.
class PhotoCandidateChooser {
public:
    PhotoCandidateChooser(const PictureFolderAnalysis &analysis, const BrickLibrary &library);
    ~PhotoCandidateChooser();

    // Whether some candidate's colour is ticked (otherwise nothing can be chosen).
    bool anyTicked() const;
    // The index into analysis.Pictures of the chosen picture; -1 when no
    // candidate's colour is ticked.
    int choose(const CellLayout &block);
    int memoHits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The choice by sorting every candidate with ShellSortPairs and taking the
// first ticked one: the plain form of PhotoCandidateChooser::choose.
int ChooseCandidateBySort(const CellLayout &block, const PictureFolderAnalysis &analysis,
                          const BrickLibrary &library);

struct PhotoMatchOutcome {
    bool noTickedColour = false; // no picture's colour is ticked: nothing matched
    bool cancelled = false;
    int memoHits = 0;
};

// Matches `picture` (W x H, one pixel per stud) into state.MosaicGrid and
// state.StudPicture and fills photo.ChosenPicture. One Progress step per ten
// studs; a cancel leaves the studs not visited unmatched (colour index 0,
// picture -1).
PhotoMatchOutcome PhotoMatch(const QImage &picture, const BrickLibrary &library, MosaicState &state,
                             PhotoMosaicState &photo, Progress &progress);

// The matching step of a photo-mosaic run: the colour mode and the colour
// reduction of the picture preparation, then PhotoMatch, then the cartoon
// reduction when asked for.
PhotoMatchOutcome MatchPhotoMosaic(QImage &picture, const Options &options, const BrickLibrary &library,
                                   MosaicState &state, PhotoMosaicState &photo, const QString &tempFolder,
                                   Progress &progress);

} // namespace tegulor
