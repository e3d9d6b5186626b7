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

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace tegulor {

// A picture in an encoder's pixel format, ready to be written.
using EncoderFrame = std::shared_ptr<AVFrame>;

// Converts pictures to the pixel format the writer gives the encoder
// `codecName`. Converting is as costly as making a small mosaic, so every
// frame worker has a converter of its own and the writer only encodes.
class VideoFrameConverter {
public:
    explicit VideoFrameConverter(const QString &codecName);
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter &) = delete;
    VideoFrameConverter &operator=(const VideoFrameConverter &) = delete;

    // The picture at its own size; null when there is no such encoder or no
    // memory.
    EncoderFrame convert(const QImage &picture);

private:
    int m_format = -1; // AVPixelFormat
    SwsContext *m_scaler = nullptr;
};

// A frame coded by a VideoFrameEncoder.
using EncodedFrame = std::shared_ptr<AVPacket>;

// Whether the frames of `codecName` may be coded by separate encoders, one
// per thread, and written in order: the encoders that code every frame on
// its own and that FFmpeg itself runs on several threads that way (MJPEG).
// The file is the same as with one encoder.
bool CodesFramesApart(const QString &codecName);

// One such encoder, for the thread that owns it, set up as VideoWriter sets
// up its own. Opened with the size of the first frame.
class VideoFrameEncoder {
public:
    VideoFrameEncoder(const QString &codecName, VideoRate rate);
    ~VideoFrameEncoder();
    VideoFrameEncoder(const VideoFrameEncoder &) = delete;
    VideoFrameEncoder &operator=(const VideoFrameEncoder &) = delete;

    // The coded frame; null when the encoder cannot code it (the writer's
    // own encoder then takes the picture and reports why).
    EncodedFrame encode(const EncoderFrame &frame);

private:
    QString m_codec;
    VideoRate m_rate;
    AVCodecContext *m_encoder = nullptr;
    bool m_failed = false;
};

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
    // Appends a frame a converter made for this encoder; a frame of another
    // size or format is refused.
    bool write(const EncoderFrame &frame, QString *error);
    // Appends a frame a VideoFrameEncoder of this codec coded; the same one
    // may be written again (standing in for a failed frame).
    bool write(const EncodedFrame &coded, QString *error);
    // Finishes the file and renames it to its final name.
    bool close(QString *error);
    // Removes the ".part" file.
    void abandon();

    int framesWritten() const { return m_frames; }
    QString partPath() const { return m_path + QStringLiteral(".part"); }

private:
    bool drain(bool flush, QString *error);
    bool writePacket(AVPacket *packet, QString *error);
    struct Impl;
    std::unique_ptr<Impl> m;
    QString m_path;
    int m_frames = 0;
    int m_threads = 1;
};

} // namespace tegulor
