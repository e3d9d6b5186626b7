#pragma once
// The options record: one field per option control of the main window,
// carrying the control's name and holding its value. Windows bind their
// widgets to these fields, the settings file and project files read and write
// them, the CLI sets them from its flags; a run never reads a widget.
//
// Each subsystem keeps its fields in its own block below; defaults are the
// controls' designed defaults.
#include <QString>
#include <cstdint>
#include <optional>

namespace tegulor {

struct Options {
    // --- Program values (settings file, no control of their own) ---
    int SkinIndex = 3;
    QString LanguageName = QStringLiteral("English");
    int CodecSetting = 100;            // video codec index; 100 until the settings are read
    QString CodecName;                 // video encoder by name (key "CodecName"); wins over the index
    QString DatabaseVersion = QStringLiteral("1.6.11.24"); // BrickLink database version
    bool NoticeDismissed = false;      // key "AdminMode"
    int BuilderMax = 1200;             // read only, never written
    bool ScreenSize = false;           // Tools > "Start maximized"

    // --- Stud grid sizing ---
    int CBMetric = 1;                  // 0 "Inches", 1 "Metric"
    double HorSize = 48;               // horizontal studs (the size panel's designed default)
    double VerSize = 36;               // vertical studs
    int BaseBox = 0;                   // baseplate list item
    bool CBBoard = false;              // " Apply" baseplate size
    bool CBAutoSize = true;            // "Automatic vertical size"
    bool CBSideways = false;           // "Bricked like a wall"
    bool CBAutoCrop = true;            // "Automatic crop according to size"
    bool CBVer = false;                // rotate source
    int PegBox = 0;                    // bead pitch item: 0 "2.5", 1 "2.6", 2 "5.0" mm
    double PrintHor = 32;              // studs per printed page; the baseplate width when applied

    // --- Resampling ---
    int ResizeBox = 0;                 // resampling method item

    // --- Colour matching ---
    int ColourBox = 0;                 // colour mode 0..6
    int DithMix = 100;                 // 0..100 step 5
    bool CBHue = false;
    bool CBLimit = false;              // " Limit to # of colours:"
    double ColLimit = 0;               // target number of colours (70 after a table load)
    bool CBIterate = false;
    int IterQuality = 5;               // 1..10
    int UsedLimit = 0;                 // "Threshold of used", absolute
    double UsedLimitPerc = 0;          // the same in percent of W x H
    bool CBCartoon = false;
    int PosterEdit = 8;                // 1..25
    bool CBAddCols = false;
    int NewCols = 20;                  // 1..50
    int PaletteBox = 0;
    bool CBOnlyCustom = false;
    int SortColourBox = 0;             // colour sort item

    // --- Colour filters ---
    bool CBFilter = false;             // " Apply photo filter"
    int FilterBar = 50;                // filter transparency
    int FilterFXBox = 17;              // filter effect item
    unsigned FilterShape = 0xFFFFFFu;  // filter colour, 0xRRGGBB
    int RedSpin = 0;                   // channel weights -10..10
    int GreenSpin = 0;
    int BlueSpin = 0;
    int ContrastBar = 0;               // -20..20
    int SatBar = 0;                    // -20..20

    // --- Transparency (chroma key) ---
    bool CBTrans = false;              // "Apply transparency"
    int TolBar = 5;                    // tolerance 0..10
    int FeathBar = 1;                  // feather 0..5
    int BackBar = 10;                  // preview background grey 0..25

    // --- Rendering ---
    bool CB3D = true;                  // " Show brick in 3D"
    double DepthSpin = 5;              // brick depth
    double MultSpin = 20;              // pixels per stud
    double ShadeEdit = 4;              // shade depth
    bool CBGuides = false;             // " Show guidelines in overviews"
    bool CBAsBead = false;
    bool CBShowOrig = false;           // " Show original in beads mosaic"
    bool CBShowLabel = false;          // " Show follow-me text"
    int PegEdit = 0;                   // "Peg size correction", -10..10 pixels of bead pitch

    // --- Result images ---
    bool CBAutoSave = true;
    bool CBBMP = false;
    bool CBJPG = false;
    bool CBPNG = true;

    // --- Photo mosaic ---
    bool RBMosaic = false;             // photo-mosaic " Apply"
    bool RBUsePict = false;            // " Use pictures for  layout"

    // --- Bead brands offered (the bead panel's check boxes) ---
    bool CBBead1 = false;
    bool CBBead2 = false;
    bool CBBead3 = false;
    bool CBBead4 = false;

    // --- Cost ---
    int CurBox = 0;                    // currency item
    QString Currency = QStringLiteral("100"); // text of the price-unity edit
    int PriceUnity = 100;              // the price unity parsed from Currency
    QString CurrencyCode = QStringLiteral("EUR");

    // --- Ministeck ---
    bool CBMini1x1 = false;            // " Minimize use of 1x1"
    bool CBMiniLshap = true;           // " Use L-shapes"
    bool CBMiniOpt = true;             // " Optmize for cost"
    QString SetPrice = QStringLiteral("0.15");   // price of one set, as typed
    QString StripPrice = QStringLiteral("0.15"); // price of one strip, as typed
    // Seed of the random Ministeck layout (tegulor-cli --seed), so that a
    // layout can be repeated; none: seeded from the clock (not stored).
    std::optional<std::uint64_t> RandomSeed;

    // --- Blueprints ---
    bool RBTypeA = true;               // PDF save type " 1"
    bool RBTypeB = false;              // PDF save type " 2"
    bool CBUseName = false;
    bool CBUseCode = false;
    bool CBUseSeq = true;
    unsigned Xbox = 16777215;          // spreadsheet edge colour, blue in the high byte
    bool CBXLSRim = true;              // " Print xls rimless if possible " (not stored)

    // --- Updates ---
    bool CBUpdate = false;             // " Check for updates at startup"
};

} // namespace tegulor
