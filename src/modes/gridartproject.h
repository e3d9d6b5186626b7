#pragma once
// Gridart project files: an XML document with root `dataset` holding the
// painting's settings, the size panel's choices and its areas, largest first
// and numbered from 1. A file is checked whole before anything is taken from
// it, so a damaged or hostile file changes nothing.
#include "modes/gridartarea.h"
#include "modes/gridartsettings.h"

#include <QString>
#include <optional>
#include <vector>

namespace tegulor {

class GridartPainting;

// The size panel's choices a project keeps.
struct GridartSizeChoices {
    int BasePlate = 0;      // item index of the base plate list
    bool Board = false;     // CBBoard
    bool AutoSize = true;   // CBAutoSize
    bool AutoCrop = true;   // CBAutoCrop
};

struct GridartProject {
    GridartSettings settings; // RatioBar is not stored: it keeps the value given
    int Width = 0;
    int Height = 0;
    GridartSizeChoices size;
    std::vector<GridartArea> areas; // in file order
};

// "Gridart_" + name + ".xml" in `folder`; empty when the name is empty or
// would leave the folder ("/", "\", "..", a leading dot).
QString GridartProjectPath(const QString &folder, const QString &name);

// The document text of the painting.
QString GridartProjectText(const GridartPainting &painting, const GridartSizeChoices &size);

enum class GridartSaveResult { Saved, NotBuilt, NotWritten };
// Builds, formats and writes the file atomically; an old file stays whole on
// failure. `error` says why.
GridartSaveResult SaveGridartProject(const QString &path, const GridartPainting &painting,
                                     const GridartSizeChoices &size, QString *error = nullptr);

// Reads and checks a project. `current` supplies what the file does not
// hold. No value (and `error` naming the file and the element) when the file
// cannot be read, is not a Gridart project, or holds a size outside 8..1296,
// an area that is empty or leaves the canvas, an unknown colour name or a
// value that is not a whole number.
std::optional<GridartProject> ReadGridartProject(const QString &path, const GridartSettings &current,
                                                 QString *error = nullptr);

} // namespace tegulor
