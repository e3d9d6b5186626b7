#pragma once
// The video mosaic: every frame of a stretch of an AVI file made into a brick
// mosaic and written as the frames of a new AVI file.
//
// A frame is one create-mosaic run on a copy of the state taken when the
// conversion starts (options, table, grid, crop, the user's colour ticks), with
// the frame as its source picture; no frame sees what another frame did and
// nothing of the program state changes. Frames run on worker threads, at most
// two per worker in flight (one worker: the converting thread itself), and
// are written in their order. A frame that fails is logged (E041) and the
// previous mosaic frame stands in its place, so the video keeps its length.
// A cancel lets the frames in flight finish and closes the file as a valid
// video of the frames made.
#include "app/videoreader.h"
#include "engine/mosaicresult.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tegulor {

class Progress;
struct AppState;
struct Options;
struct SourcePicture;

// The output widths of the size list, and the entry chosen by default
// ("1280 x 720").
const QStringList &VideoSizeNames();
int VideoSizeWidth(int index);
inline constexpr int DefaultVideoSizeIndex = 2;

// Frames of the source before the first one converted: 20, or none for a
// clip of up to 20 frames.
int FirstVideoFrame(int frameCount);

// The frame count bar for a video: its range (the frames from the first
// converted one; at most 10 as the lower end) and its position (a quarter of
// the frame count, kept inside the range).
struct FrameCountBarSetting {
    int minimum = 10;
    int maximum = 5000;
    int position = 1000;
};
FrameCountBarSetting FrameCountBarFor(int frameCount);

// Pixels per stud of the video frames: the output width over the studs
// across, rounded down to a multiple of 4, at least 4.
int VideoStudPixels(int outputWidth, int horizontalStuds);

// Makes `frame` the source picture as loading a picture would (turned when
// "Rotate source" is on, limited in size, colour adjustments applied),
// keeping the file name, the selection and the key point.
void SetVideoFrameSource(SourcePicture &source, const Options &options, const QImage &frame);

// One frame: a create-mosaic run on a copy of `snapshot` with `frame` as the
// source. `tempFolder` is the frame's own work folder (colour modes go
// through a work file). The rendered mosaic, or a null picture with the
// reason in *error.
MosaicResult MakeVideoFrame(const AppState &snapshot, const QImage &frame, int studPixels,
                            const QString &tempFolder, QString *error);

struct VideoMosaicJob {
    QString input;     // the source video
    QString output;    // the AVI file to write (written as ".part" first)
    QString codec;     // encoder name
    int outputWidth = 1280;
    int first = 0;     // first source frame converted (0-based)
    int count = 0;     // frames to convert (never past the end of the source)
    int threads = 0;   // frame workers; 0: one per core; 1: all on the calling thread
};

struct VideoMosaicReport {
    bool ok = false;          // a file was written
    bool cancelled = false;
    QString error;            // why nothing was written
    VideoInfo source;
    int studPixels = 0;
    QSize frameSize;
    int framesWritten = 0;
    int framesFailed = 0;     // logged and replaced by the previous frame
};

struct VideoMosaicHooks {
    // After every frame written (on the converting thread): the number
    // written so far, and the source frame and its mosaic.
    std::function<void(int written, const QImage &source, const QImage &mosaic)> frameWritten;
};

// The whole conversion (call it off the window's thread). `snapshot` is the
// state at the start, with the grid sized for the video. `progress` gets
// one step per frame written; its cancel stops at the next frame.
VideoMosaicReport MakeVideoMosaic(const AppState &snapshot, const VideoMosaicJob &job, Progress &progress,
                                  const VideoMosaicHooks &hooks = {});

} // namespace tegulor
