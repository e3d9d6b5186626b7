#pragma once
// The files of the goo brush: the finished picture saved beside the picture
// the work started from, and the picture handed back to the main window.
//
// Saving beside the source asks before it replaces a file and reports the
// path only after the write succeeded; a failed write is logged ("Error
// E041") and leaves any old file whole. The picture handed back is written
// losslessly (draw strokes keep their exact table colours) under a unique
// name in a private folder that only this program run uses.
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tegulor {

class Dialogs;
struct InterfaceTexts;

// The folder and name of projectPictureFile with the extension replaced by
// "_peg.jpg" ("/a/cat.png" -> "/a/cat_peg.jpg"); empty for an empty name.
QString GooPicturePath(const QString &projectPictureFile);

enum class GooSaveOutcome { Saved, Declined, Failed };

struct GooSaveResult {
    GooSaveOutcome outcome = GooSaveOutcome::Failed;
    QString file;  // the path written (or meant to be written)
    QString error; // why it failed
};

// SaveGooPicture beside the source: asks (texts 247, 248, 249) before
// replacing an existing file, writes the JPEG atomically, then shows "Image
// has been saved as:", a line break and the quoted path. A failure is logged
// as "Error E041" and told; nothing is shown as saved.
GooSaveResult SaveGooPicture(const QImage &picture, const QString &projectPictureFile, Dialogs &dialogs,
                             const InterfaceTexts &texts);

// The private folder of the pictures handed back (created on first use under
// tempFolder, removed with the object) and the lossless writer into it.
class GooHandBack {
public:
    explicit GooHandBack(QString tempFolder);
    ~GooHandBack();
    // Writes the picture as a PNG under a new unique name; the path, or an
    // empty text with the reason in *error.
    QString write(const QImage &picture, QString *error = nullptr);

private:
    QString m_tempFolder;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace tegulor
