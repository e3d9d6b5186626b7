#pragma once
// Making a colour table of round-plate combinations, without windows:
//
// CreateComboPictures draws one picture for every ordered pair of picked
// colours (a square colour sold as "3024" over a round colour sold as
// "4073", the same colour included) into the subfolder named after the
// table, and prices each as its two plates. BuildComboTable then turns that
// folder into a LEGO picture table in which every combination is a colour,
// priced from the list of the pictures just made (or, for a folder made
// earlier, from the BrickLink prices), and writes it as `<name>.xml`.
//
// Both report what they did instead of asking: the program's menu command
// and tegulor-cli put the questions around them (app/combolibrary.h).
#include "bricklink/bricklinkmatrix.h"
#include "core/progress.h"
#include "library/bricklibrary.h"
#include "modes/photopictures.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tegulor {

enum class ComboStatus {
    Made,          // pictures were written (some may have failed)
    BadName,       // the table name cannot be a folder and file name
    MissingPart,   // the BrickLink data lack "3024" or "4073"
    OldPictures,   // the subfolder holds combination pictures and Replace is not set
    OtherPictures, // the subfolder holds pictures that are not combinations
    NoMasters,     // the master pictures cannot be read
    FolderFailed,  // the subfolder could not be made or emptied
    Cancelled,
    NoneMade,      // no picture was written
};

// One written picture: its file name (no folder) and its cost in 1/unity
// currency units.
struct ComboPicture {
    QString File;
    int Cost = 0;
};

struct ComboPicturesRequest {
    QString Folder;        // the chosen folder; the pictures go into Folder/Name
    QString Name;          // the table name
    int PriceKind = DefaultPriceKind;
    int Unity = 100;
    bool Replace = false;  // older combination pictures of the subfolder may be deleted
    QString ImagesFolder;  // where the masters are; empty: the shipped images
};

struct ComboPicturesResult {
    ComboStatus Status = ComboStatus::NoneMade;
    QString PictureFolder;               // Folder/Name
    std::vector<ComboPicture> Pictures;  // written, in creation order
    QStringList Skipped;                 // colours left out, each with the reason
    QStringList Failed;                  // pictures that could not be saved ("Error E016" logged)
    QStringList OldPictures;             // what the subfolder held before
    QString Message;                     // why nothing was made
};

// The table name's problem for a folder and a file name ("/", "\", "..",
// empty); empty when it can be used.
QString ComboTableNameProblem(const QString &name);

// The pictures of a folder that the rebuild would read (see photopictures.h).
QStringList ListedPictures(const QString &folder);

// The creation. `pickedRows` are the picked colour rows of `matrix`. The
// progress starts with "Progress of table creation" and the number of colour
// rows, and steps once per square colour; a cancel stops after the current
// square colour (the pictures written so far stay, Status Cancelled).
ComboPicturesResult CreateComboPictures(const BrickLinkMatrix &matrix, const std::vector<bool> &pickedRows,
                                        const ComboPicturesRequest &request, Progress &progress);

enum class ComboTableStatus { Written, BadName, Exists, NoPictures, NotCombinations, Cancelled, WriteFailed };

struct ComboTableRequest {
    QString PictureFolder;
    QString Name;
    QString TablesFolder;
    QString DatabaseVersion;
    int PriceKind = DefaultPriceKind;
    int Unity = 100;
    bool Replace = false;               // an existing table of that name may be replaced
    std::vector<ComboPicture> Pictures; // the costs of the pictures just made
};

struct ComboTableResult {
    ComboTableStatus Status = ComboTableStatus::NoPictures;
    QString Path;
    BrickLibrary Library;
    PictureFolderAnalysis Analysis;
    QStringList NotCombinations; // pictures whose names do not split
    QString Message;
};

// Analyses the folder, rebuilds a picture table from it with every picture
// priced as a combination, marks it as using BrickLink prices and holding
// combinations, gives every colour whose 1 x 1 picture is in the request's
// list that picture's cost, and writes it with the LEGO writer (the picture
// folder as its folder) to TablesFolder/Name.xml. Nothing is written when a
// picture of the folder is not a combination of known colours.
ComboTableResult BuildComboTable(const ComboTableRequest &request, const BrickLinkData &data, Progress &progress);

} // namespace tegulor
