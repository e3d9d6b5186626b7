#pragma once
// Writes an AVI file frame by frame with one video encoder, no audio. The
// file is written as "<path>.part" and renamed to <path> when close()
// succeeds, so a failed or abandoned conversion never leaves a half file
// under the final name. The encoder's pixel format is the one of its list
// that loses least from 32-bit RGB, so lossless encoders keep the mosaic
// exact. The frame rate is the source's fraction.
#include "app/videoreader.h"

#include <QImage>
#include <QString>

#include <memory>

namespace tegulor {

class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter(); // an open file not closed is removed
    VideoWriter(const VideoWriter &) = delete;
    VideoWriter &operator=(const VideoWriter &) = delete;

    // Threads the encoder may use for whole frames (call before open()).
    // Encoders that code each frame on its own (MJPEG) then encode several
    // frames at once; the file is the same as with one thread. Encoders
    // without frame threads keep to one.
    void setEncoderThreads(int threads) { m_threads = threads; }

    // Opens the encoder `codecName` (an FFmpeg encoder name, e.g. "msvideo1")
    // at width x height and creates the ".part" file. False with the reason
    // in *error; nothing is left on disk then.
    bool open(const QString &path, const QString &codecName, int width, int height, VideoRate rate,
              QString *error);
    // Appends one frame (scaled to the frame size when it differs).
    bool write(const QImage &frame, QString *error);
    // Finishes the file and renames it to its final name.
    bool close(QString *error);
    // Removes the ".part" file.
    void abandon();

    int framesWritten() const { return m_frames; }
    QString partPath() const { return m_path + QStringLiteral(".part"); }

private:
    bool drain(bool flush, QString *error);
    struct Impl;
    std::unique_ptr<Impl> m;
    QString m_path;
    int m_frames = 0;
    int m_threads = 1;
};

} // namespace tegulor
