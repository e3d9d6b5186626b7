/*
 * Turns a stretch of a video into a video of brick mosaics. MakeVideoMosaic opens a VideoReader,
 * skips to the first wanted frame and feeds decoded frames to a FramePool. The pool runs
 * MakeVideoFrame, one create-mosaic run on a private copy of the snapshot, on worker threads or
 * inline, and can also convert and code each mosaic for the encoder. Results come back keyed by
 * frame index and are taken strictly in order, so the VideoWriter gets frames in source order
 * however the workers finish. The first mosaic fixes the output size and opens the writer; failed
 * frames are filled with the nearest earlier mosaic, or with the first one when none came before.
 */
#include "app/videomosaic.h"

#include "app/appstate.h"
#include "app/mosaicrun.h"
#include "app/videowriter.h"
#include "core/errorlog.h"
#include "core/progress.h"
#include "core/recordingdialogs.h"
#include "core/rounding.h"
#include "picture/imaging.h"
#include "picture/largepicture.h"
#include "picture/loadpicture.h"
#include "picture/sourcecolours.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tegulor {

const QStringList &VideoSizeNames()
{
    static const QStringList names{
        QStringLiteral("800 x 600  (4:3)"),    QStringLiteral("1024 x 768  (4:3)"),
        QStringLiteral("1280 x 720  (16:9)"),  QStringLiteral("1280 x 960  (4:3)"),
        QStringLiteral("1280 x 1024  (5:4)"),  QStringLiteral("1360 x 768  (16:9)"),
        QStringLiteral("1366 x 768  (16:9)"),  QStringLiteral("1440 x 900  (16:10)"),
        QStringLiteral("1600 x 900  (16:9)"),  QStringLiteral("1600 x 1200  (4:3)"),
        QStringLiteral("1920 x 1080  (16:9)"), QStringLiteral("1920 x 1200  (16:10)"),
        QStringLiteral("2048 x 1152  (16:9)"), QStringLiteral("2560 x 1440  (16:9)"),
        QStringLiteral("2560 x 1600  (16:10)")};
    // The list is built once, on the first call, and the same object is returned to every caller.
    return names;
}

int VideoSizeWidth(int index)
{
    const QStringList &names = VideoSizeNames();
    // An index out of range, such as -1 when nothing is chosen, falls back to the default entry
    // instead of failing.
    if (index < 0 || index >= names.size())
        index = DefaultVideoSizeIndex;
    // Only the width is used: the first number of the entry.
    return names[index].section(QLatin1Char(' '), 0, 0).toInt();
}

int FirstVideoFrame(int frameCount)
{
    // A clip of 100 frames starts at frame 20; a clip of 15 frames starts at frame 0, so a short
    // clip is not skipped away entirely.
    return frameCount > 20 ? 20 : 0;
}

FrameCountBarSetting FrameCountBarFor(int frameCount)
{
    FrameCountBarSetting bar;
    // The maximum is the number of frames left after the first converted one, at least 1. For 100
    // frames this gives maximum 80, minimum 10 and position 25. For 5 frames all three are 5, and
    // for 0 frames all three are 1.
    bar.maximum = std::max(1, frameCount - FirstVideoFrame(frameCount));
    bar.minimum = std::min(10, bar.maximum);
    bar.position = std::clamp(frameCount / 4, bar.minimum, bar.maximum);
    return bar;
}

int VideoStudPixels(int outputWidth, int horizontalStuds)
{
    // With no studs across, the division would be by zero, so the smallest size is returned
    // instead.
    if (horizontalStuds <= 0)
        return 4;
    const int perStud = Round(static_cast<double>(outputWidth) / horizontalStuds);
    // The value is truncated to a multiple of 4: a width of 1200 over 40 studs gives 30, then 28.
    // A very small result, such as 100 over 50 studs giving 2, is raised to 4.
    return std::max(4, perStud / 4 * 4);
}

void SetVideoFrameSource(SourcePicture &source, const Options &options, const QImage &frame)
{
    // Everything below works on 32-bit ARGB, whatever format the caller handed in.
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    QImage working = options.CBVer ? RotateQuarterCounterClockwise(image) : image;
    working = LimitPictureSize(image, working);
    source.Loaded = image;
    source.Working = working;
    source.Width = working.width();
    source.Height = working.height();
    // Video frames are treated as fully opaque, so any alpha layer and filter layer left from an
    // earlier picture are cleared. The prepared picture is marked stale so the run rebuilds it.
    source.HasTransparency = false;
    source.WithAlpha = QImage();
    source.Clean = working.copy();
    source.FilterLayer = QImage();
    source.PreparedPictureValid = false;
    UpdateSourceColours(source, options);
}

MosaicResult MakeVideoFrame(const AppState &snapshot, const QImage &frame, int studPixels,
                            const QString &tempFolder, QString *error)
{
    // The snapshot is copied, so each frame's run changes only its own state; frames made at the
    // same time share only the read-only snapshot.
    AppState state = snapshot;
    SetVideoFrameSource(state.source, state.options, frame);
    // A frame saves nothing, builds no table and asks nothing.
    state.options.CBAutoSave = false;
    state.options.CBAddCols = false;
    state.UseAnalysisResult = false;
    state.UnattendedRun = true;
    state.RunInProgress = false;
    state.folders.TempFolder = tempFolder;
    // The dialogs and progress are local to this frame, so a run on a worker thread reports to no
    // one else.
    RecordingDialogs dialogs;
    Progress progress;
    MosaicRunHooks hooks;
    // The pixels per stud are fixed for the whole video, so every frame renders at the same scale.
    hooks.studPixels = studPixels;
    MosaicRunResult run = CreateMosaic(state, dialogs, progress, hooks);
    // A run that finishes without a rendered picture also counts as a failure. The caller gets an
    // empty result and treats a null Rendered picture as a failed frame.
    if (run.outcome != MosaicRunOutcome::Finished || run.mosaic.Pictures.Rendered.isNull()) {
        if (error)
            *error = run.message.isEmpty() ? QStringLiteral("no mosaic was made of the frame") : run.message;
        return {};
    }
    return run.mosaic;
}

namespace {

// A frame waiting for a worker: its position among the converted frames, and the decoded picture.
struct FrameTask {
    int index = 0;
    QImage source;
};

// A finished frame as handed back to the converting thread; the source is kept for the
// frameWritten hook.
struct FrameDone {
    QImage source;
    QImage mosaic;        // null: the frame failed
    EncoderFrame encoded; // the mosaic in the encoder's pixel format
    EncodedFrame coded;   // and coded, when frames are coded apart
};

// Makes frames and hands them back by index: on worker threads, or with one
// worker on the calling thread as each frame is submitted, so that one
// thread does all the work.
class FramePool {
public:
    // With `codeApart`, each worker also codes its frames with an encoder
    // of its own (CodesFramesApart).
    FramePool(const AppState &snapshot, int studPixels, int workers, const QString &tempFolder,
              const QString &codec, VideoRate rate, bool codeApart)
        : m_snapshot(snapshot), m_studPixels(studPixels), m_codec(codec), m_rate(rate), m_codeApart(codeApart)
    {
        // Each worker gets its own work folder under the temp folder, so the work files of frames
        // made at the same time do not collide.
        for (int i = 0; i < workers; ++i) {
            const QString folder = QDir(tempFolder).filePath(QStringLiteral("video~%1").arg(i));
            QDir().mkpath(folder);
            m_folders << folder;
            if (workers > 1)
                m_threads.emplace_back([this, folder] { work(folder); });
        }
        // With one worker no thread starts. submit() then makes each frame at once on the calling
        // thread, using this converter and encoder.
        if (workers <= 1) {
            m_inlineConverter = std::make_unique<VideoFrameConverter>(codec);
            m_inlineEncoder = std::make_unique<VideoFrameEncoder>(codec, rate);
        }
    }
    ~FramePool()
    {
        {
            // Frames not started are dropped (the conversion stopped early).
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Clearing the queue before waking the workers makes each one return once its current
            // frame is done, so the joins below wait at most one frame per worker.
            m_stop = true;
            m_tasks.clear();
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
        // Folders are removed only after every worker has joined, because a running frame could
        // still write into one.
        for (const QString &folder : std::as_const(m_folders))
            QDir(folder).removeRecursively();
    }

    void submit(FrameTask task)
    {
        // In inline mode the frame is made before submit returns, so take() finds it later without
        // waiting.
        if (m_threads.empty()) {
            FrameDone done = make(task, m_folders.constFirst(), *m_inlineConverter, *m_inlineEncoder);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done[task.index] = std::move(done);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
    }
    // Records a frame that could not be decoded as failed, without making anything. take() still
    // gets an entry for each index, so the order stays unbroken.
    void fail(int index, const QImage &source)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done[index] = FrameDone{source, QImage(), {}, {}};
    }
    // Waits for frame `index`.
    FrameDone take(int index)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Frames may finish in any order; the map holds them until the converting thread asks for
        // each index in turn.
        m_finished.wait(lock, [&] { return m_done.count(index) > 0; });
        FrameDone done = std::move(m_done[index]);
        // Erasing the entry keeps the map down to the frames still in flight.
        m_done.erase(index);
        return done;
    }

private:
    FrameDone make(const FrameTask &task, const QString &folder, VideoFrameConverter &converter,
                   VideoFrameEncoder &encoder)
    {
        FrameDone done{task.source, QImage(), {}, {}};
        try {
            QString error;
            // Each call works with its own folder, converter and encoder, so no lock is held while
            // a frame is made.
            done.mosaic = MakeVideoFrame(m_snapshot, task.source, m_studPixels, folder, &error).Pictures.Rendered;
            // Conversion only follows a mosaic, and coding only follows a conversion, so a failed
            // step leaves the later fields empty.
            if (!done.mosaic.isNull())
                done.encoded = converter.convert(done.mosaic);
            if (done.encoded && m_codeApart)
                done.coded = encoder.encode(done.encoded);
        } catch (...) {
            // Any exception from the run becomes a failed frame instead of ending the worker
            // thread, which would leave take() waiting forever.
            done = FrameDone{task.source, QImage(), {}, {}};
        }
        return done;
    }

    void work(const QString &folder)
    {
        // Each worker keeps its own converter and encoder for its whole life, so no two threads
        // use the same one.
        VideoFrameConverter converter(m_codec);
        VideoFrameEncoder encoder(m_codec, m_rate);
        for (;;) {
            FrameTask task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || !m_tasks.empty(); });
                // Waking to an empty queue can only mean a stop, because the destructor clears the
                // queue before setting it.
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            FrameDone done = make(task, folder, converter, encoder);
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_done[task.index] = std::move(done);
            }
            // Wakes the converting thread, whose take() checks whether the frame that arrived is
            // the index it wants.
            m_finished.notify_all();
        }
    }

    // Held by reference, so the snapshot passed to MakeVideoMosaic must outlive the pool; it does,
    // because the pool is a local of that call.
    const AppState &m_snapshot;
    const int m_studPixels;
    const QString m_codec;
    const VideoRate m_rate;
    const bool m_codeApart;
    std::unique_ptr<VideoFrameConverter> m_inlineConverter;
    std::unique_ptr<VideoFrameEncoder> m_inlineEncoder;
    std::vector<std::thread> m_threads;
    QStringList m_folders;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    // m_tasks hands frames to the workers in submit order; m_done holds finished frames by index
    // until they are taken.
    std::deque<FrameTask> m_tasks;
    std::map<int, FrameDone> m_done;
    bool m_stop = false;
};

} // namespace

VideoMosaicReport MakeVideoMosaic(const AppState &snapshot, const VideoMosaicJob &job, Progress &progress,
                                  const VideoMosaicHooks &hooks)
{
    VideoMosaicReport report;
    // Every early exit returns the report filled so far, with the reason set and ok left false.
    auto fail = [&report](const QString &why) {
        report.error = why;
        return report;
    };
    VideoReader reader;
    QString error;
    if (!reader.open(job.input, &error))
        return fail(error);
    report.source = reader.info();
    const int frameCount = report.source.frameCount;
    if (job.first < 0 || job.first >= frameCount)
        return fail(QStringLiteral("the video has %1 frames: there is no frame %2").arg(frameCount).arg(job.first));
    // The count is clipped to the frames the source has: a 100-frame video with first 20 and a
    // requested count of 1000 converts 80.
    const int count = std::min(job.count, frameCount - job.first);
    if (count <= 0)
        return fail(QStringLiteral("no frames to convert"));
    const QFileInfo target(job.output);
    // The output folder is checked up front, so a bad path fails before any frame is decoded.
    if (!QFileInfo(target.absolutePath()).isDir() || !QFileInfo(target.absolutePath()).isWritable())
        return fail(QStringLiteral("cannot write into the folder %1").arg(target.absolutePath()));
    report.studPixels = VideoStudPixels(job.outputWidth, Round(snapshot.options.HorSize));

    // Frames before the first one are decoded but not converted. A failed frame still counts as
    // skipped; only the end of the video stops this loop.
    for (int skipped = 0; skipped < job.first; ++skipped)
        if (reader.next(nullptr, false) == VideoReader::Status::End)
            return fail(QStringLiteral("the video ends before frame %1").arg(job.first));

    KeepFreedPicturesForReuse();
    // A threads value of 0 means one worker per core the system reports; the result is never below
    // 1.
    const int workers = std::max(1, job.threads > 0 ? job.threads : QThread::idealThreadCount());
    // With 4 workers, at most 8 frames are submitted but not yet taken. This bounds memory while
    // keeping every worker busy.
    const int inFlightLimit = 2 * workers;
    // Coding a large frame costs as much as making its mosaic. Encoders that
    // code each frame on its own do so on the frame workers, right after the
    // frame is made; others get as many threads as there are workers.
    const bool codeApart = CodesFramesApart(job.codec);
    FramePool pool(snapshot, report.studPixels, workers, snapshot.folders.TempFolder, job.codec,
                   report.source.rate, codeApart);
    VideoWriter writer;
    // When the workers code frames, the writer's own encoder handles only frames that were not
    // coded, so it gets one thread.
    writer.setEncoderThreads(codeApart ? 1 : workers);
    bool writerOpen = false;
    // previous starts empty, so a failure before any mosaic has nothing to stand in with.
    FrameDone previous;   // the last mosaic frame written
    int leadingFailures = 0; // failed frames before the first mosaic: written with it
    int submitted = 0;
    int written = 0;      // frames handed to the writer, in order
    bool sourceEnded = false;
    progress.start(count, QStringLiteral("Frames"));

    // The coded or converted frame when there is one of the encoder's size.
    auto writeFrame = [&](const FrameDone &frame) {
        // Prepared frames are used only when the mosaic has the size the writer was opened with; a
        // mosaic of any other size takes the picture path, which scales it.
        const bool fits = frame.mosaic.size() == report.frameSize;
        const bool ok = fits && frame.coded     ? writer.write(frame.coded, &error)
                        : fits && frame.encoded ? writer.write(frame.encoded, &error)
                                                : writer.write(frame.mosaic, &error);
        if (!ok)
            return false;
        ++report.framesWritten;
        return true;
    };

    // The loop runs while frames are still owed to the writer, or while more can be read and no
    // cancel has come. After a cancel, the frames in flight are still taken and written.
    while (written < submitted || (!sourceEnded && submitted < count && progress.active())) {
        // Keep the workers fed, up to two frames each in flight.
        while (!sourceEnded && submitted < count && submitted - written < inFlightLimit && progress.active()) {
            QImage frame;
            const VideoReader::Status status = reader.next(&frame);
            if (status == VideoReader::Status::End) {
                sourceEnded = true;
                break;
            }
            // A frame the decoder rejected keeps its index, so the output keeps its length; it is
            // recorded as failed.
            if (status == VideoReader::Status::Failed)
                pool.fail(submitted, QImage());
            else
                pool.submit({submitted, frame});
            ++submitted;
        }
        // Nothing is owed: reading stopped at the end, at the count or on a cancel, and every
        // frame has been written.
        if (written == submitted)
            break;
        // Blocks until the frame with the next index in order is done.
        const FrameDone done = pool.take(written);
        ++written;
        if (done.mosaic.isNull()) {
            WriteLog(LogCode::E041);
            ++report.framesFailed;
        }
        // A failed frame stands in with the previous mosaic. When none has been made yet, frame
        // refers to the empty previous, and the failure is counted for later.
        const FrameDone &frame = done.mosaic.isNull() ? previous : done;
        const QImage &mosaic = frame.mosaic;
        if (mosaic.isNull()) {
            ++leadingFailures;
        } else {
            if (!writerOpen) {
                // The first mosaic decides the video's frame size; later mosaics of another size
                // are scaled to it.
                report.frameSize = mosaic.size();
                if (!writer.open(job.output, job.codec, mosaic.width(), mosaic.height(), report.source.rate,
                                 &error)) {
                    progress.cancel();
                    return fail(error);
                }
                writerOpen = true;
            }
            // Failed frames before the first mosaic take its picture; later
            // ones the previous mosaic's.
            bool ok = true;
            // For example, if frames 0 and 1 fail and frame 2 succeeds, frame 2's mosaic is
            // written three times, so the video keeps all three positions.
            for (; ok && leadingFailures > 0; --leadingFailures)
                ok = writeFrame(frame);
            if (!ok || !writeFrame(frame)) {
                progress.cancel();
                // Removes the unfinished part file, so a failed write leaves no partial video
                // behind.
                writer.abandon();
                return fail(error);
            }
            if (hooks.frameWritten)
                hooks.frameWritten(report.framesWritten, done.source, mosaic);
            if (&frame != &previous)
                previous = frame;
        }
        // One step per frame taken, whether it was made or stood in.
        progress.step();
    }
    // Read before finish(), while a cancel is still visible on the progress.
    report.cancelled = !progress.active();
    progress.finish();
    if (!writerOpen)
        return fail(report.cancelled ? QStringLiteral("cancelled before the first frame was made")
                                     : QStringLiteral("no frame of the video could be made into a mosaic"));
    // Closing flushes the encoder, and only then is the file put in place under the output name.
    if (!writer.close(&error))
        return fail(error);
    report.ok = true;
    return report;
}

} // namespace tegulor
