#pragma once
// Reads the frames of a video file one after the other as 32-bit pictures
// (QImage::Format_ARGB32, opaque). Opening reads the header: the frame size,
// the frame count (from the header, counted by a pass over the packets when
// the header has none) and the frame rate as a fraction (30000/1001 stays
// exact). A frame size over the limits is refused before any frame buffer is
// allocated.
//
// Reading is sequential: next() returns the following frame, Failed for a
// frame the decoder rejects (damaged bytes; the next call goes on after it)
// and End after the last readable frame (a truncated file simply ends early).
#include <QImage>
#include <QString>

#include <memory>

namespace tegulor {

// The largest frame taken: each side and the whole area.
inline constexpr int VideoSideLimit = 16384;
inline constexpr qint64 VideoPixelLimit = 100'000'000;

struct VideoRate {
    int num = 0;
    int den = 1;
    double perSecond() const { return den > 0 ? static_cast<double>(num) / den : 0.0; }
};

struct VideoInfo {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    VideoRate rate;
    QString codecName; // the decoder's name, e.g. "ffv1"
};

class VideoReader {
public:
    enum class Status { Frame, Failed, End };

    VideoReader();
    ~VideoReader();
    VideoReader(const VideoReader &) = delete;
    VideoReader &operator=(const VideoReader &) = delete;

    // False with the reason in *error: no such file, not a video, no video
    // stream, no frames, a frame size over the limits, no decoder.
    bool open(const QString &path, QString *error);
    const VideoInfo &info() const { return m_info; }

    // The next frame into *frame (left alone unless Frame). With
    // convert = false the frame is decoded but not converted: skipping
    // frames before the first one wanted costs no conversion.
    Status next(QImage *frame, bool convert = true);

    // Frames returned as Frame or Failed so far.
    int position() const { return m_position; }

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    VideoInfo m_info;
    int m_position = 0;
};

} // namespace tegulor
