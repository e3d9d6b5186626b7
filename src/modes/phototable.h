#pragma once
// A new picture table made from a folder: the folder is analysed, a table is
// built from its pictures (every entry costs 10, kind "Lego", no BrickLink
// prices, no combinations) and written as `<name>.xml` into the tables
// folder, with the picture folder as its `folder`, so that the table opens
// again with every picture present. Nothing is written when the name is not
// usable, the file exists and may not be replaced, no picture is usable, or
// the analysis was cancelled; a failed write is logged as "Error E003" and
// leaves any old file whole.
#include "bricklink/bricklinkdata.h"
#include "core/progress.h"
#include "library/bricklibrary.h"
#include "modes/photopictures.h"

#include <QString>

namespace tegulor {

enum class PictureTableStatus { Written, BadName, Exists, NoPictures, Cancelled, WriteFailed };

struct PictureTableRequest {
    QString PictureFolder;
    QString Name;            // the table's name, without ".xml"
    QString TablesFolder;    // where the table is written
    QString DatabaseVersion; // written as the table's `catalogue`
    bool Replace = false;    // an existing table of that name may be replaced
};

struct PictureTableResult {
    PictureTableStatus Status = PictureTableStatus::NoPictures;
    QString Path;            // the table file (also when it was not written)
    PictureFolderAnalysis Analysis;
    BrickLibrary Library;    // the table as built
    QString Message;         // why nothing was written
};

// The path a table name gives in a folder.
QString PictureTablePath(const QString &tablesFolder, const QString &name);

PictureTableResult BuildPictureTable(const PictureTableRequest &request, const BrickLinkData &catalogue,
                                     Progress &progress);

} // namespace tegulor
