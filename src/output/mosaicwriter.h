#pragma once
// The output writer interface: one class per file format. A writer declares
// its registry name, its name filter for save dialogs and its default
// extension, and writes a MosaicResult to a QIODevice.
//
// Contract:
// - write(result, device) writes the whole file to an open device and
//   returns false with errorString() set when it cannot (nothing to write,
//   an encoder or device error). It never shows a dialog.
// - writeFile(result, path) creates the folder when missing and commits
//   through QSaveFile: a write that fails or is cancelled midway leaves the
//   file that stood at `path` before whole (or no file at all).
// - A writer holds its OutputSettings (JPEG quality, PNG level, ...); create
//   one from the registry (output/writerregistry.h) and set them before use.
//   Writers are not shared between threads.
#include <QString>
#include <functional>

class QIODevice;

namespace tegulor {

struct MosaicResult;

// The settings of the output stage. Each writer reads the ones of its format.
struct OutputSettings {
    int JpegQuality = 90; // 1..100
    // zlib level 0..9; -1: the writer's fast default. Every level gives a
    // file every PNG reader opens; higher levels only make it smaller.
    int PngLevel = -1;
};

class MosaicWriter {
public:
    virtual ~MosaicWriter() = default;

    // The registry name, also the CLI's --format value ("png", "json", ...).
    virtual QString name() const = 0;
    // The save dialog's filter, e.g. "PNG image (*.png)".
    virtual QString nameFilter() const = 0;
    // Without the dot, e.g. "png".
    virtual QString defaultExtension() const = 0;

    virtual bool write(const MosaicResult &result, QIODevice *device) = 0;
    bool writeFile(const MosaicResult &result, const QString &path);

    QString errorString() const { return m_error; }
    const OutputSettings &settings() const { return m_settings; }
    void setSettings(const OutputSettings &settings) { m_settings = settings; }

protected:
    // Opens `path` through QSaveFile, lets `body` write and commits; a body
    // that returns false cancels the file. The file overloads share it.
    bool commitFile(const QString &path, const std::function<bool(QIODevice *)> &body);
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

private:
    QString m_error;
    OutputSettings m_settings;
};

} // namespace tegulor
