#pragma once
// What is program-wide: the current table, the mosaic state, the folders, the
// language texts, the options record and the current files. The desktop
// program and the CLI each own one AppState; windows bind their widgets to
// its fields and a run reads only from it.
#include "bricklink/bricklinkdata.h"
#include "core/appfolders.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "engine/builder/buildergrid.h"
#include "engine/mosaicstate.h"
#include "engine/render/shades.h"
#include "library/bricklibrary.h"
#include "modes/gridartsettings.h"
#include "modes/pegboardmode.h"
#include "modes/photomatching.h"
#include "output/resultimage.h"
#include "picture/sourcepicture.h"
#include "picture/studgridsizing.h"

#include <QStringList>

namespace tegulor {

struct AppState {
    AppFolders folders;
    Options options;
    InterfaceTexts texts;
    BrickLibrary library;
    BrickLinkData bricklink;
    int BrickLinkPriceKind = DefaultPriceKind; // the data window's PriceKind (0..7)
    MosaicState mosaic;
    BuilderGrid builderGrid; // the brick covering every stud (BuildBricks after a run)
    SourcePicture source;   // the loaded picture and its working copies
    GridartSettings gridart; // the Gridart panel's controls
    StudGridSizing sizing;  // spin limits, size texts, SizeUpdateLock
    PegboardSelection pegboard; // pegboard mode (CBPeg), the chosen board and its code
    PhotoMosaicState photo;  // the picture table's pictures and the photo matching's choices

    // The context of the stud grid sizing handlers and of LoadPicture.
    SizingContext sizingContext()
    {
        return SizingContext{options, sizing, source, mosaic.GridWidth, mosaic.GridHeight,
                             mosaic.RowHeightFactor, library, texts, Activated};
    }

    QString DataFile;      // the current colour table file
    QString OldDataFile;   // the table used before it
    QString TypeLabel;     // the table's kind as the type label shows it ("Lego", "Plates", ...)
    // The palette-replacement mark: the palette the table was replaced by
    // from Label39; a colour sort then rebuilds from it. Empty: none.
    QString PaletteMark;
    QString SourceFile;    // the current source picture
    QStringList StoredRecentPictures; // the ten Source_NN keys as read (empty entries kept)
    QStringList RecentPictures;       // those that exist, newest first
    ColourShades shades;    // dark and light shade of every table colour
    ResultFiles results;    // where result images go, and what was saved

    bool Activated = false;
    bool RunInProgress = false;
    bool VideoRunning = false;  // a video mosaic is being made
    bool MosaicReady = false;
    bool UnattendedRun = false; // the stress run: no questions asked

    // The source analysis' result for a mosaic built from it: while
    // UseAnalysisResult is set, a run takes this stud picture and colour grid
    // in place of its own matching (when their size is the grid's).
    bool UseAnalysisResult = false;
    QImage AnalysisResultPicture;
    Grid<int> AnalysisResultGrid;
};

} // namespace tegulor
