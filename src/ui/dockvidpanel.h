#pragma once
// The "Video" panel (DockVid): the encoder (CodecBox), the number of frames
// to convert (FrameCountBar, its count on Label32), the output width
// (VideoSizeBox), the facts of the opened video (FrameSizeLbl, FramesLbl,
// RateLbl) and "Create video" (CreateVidBtn).
//
// Contract:
// - OpenVideoFile reads the video's header; its first frame is written as
//   "tmp~01.jpg" in the temp folder and loaded as the source picture, so
//   that the mosaic's size and crop are set on a real frame. A video that
//   cannot be opened shows message 244 and changes nothing.
// - CreateVideoMosaic converts on a worker thread from a copy of the state
//   taken at the click; the window stays live. While it runs (running()),
//   a second "Create video" and "Create mosaic" are refused. A progress
//   window's Cancel stops at the next frame and the frames made stay a
//   valid video. The source view shows each frame as it is converted and
//   ends on the last one, which then is the source picture.
// - The encoder list is filled on first need (FFmpeg is opened then), not
//   at window creation; until then the stored choice stays as read.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QProgressDialog;
class QThread;

namespace Ui {
class DockVid;
}

namespace tegulor {
struct AppState;
class Dialogs;
struct VideoMosaicReport;
} // namespace tegulor

namespace tegulor::ui {

class VideoRunProgress;

class DockVidPanel : public QWidget {
    Q_OBJECT
public:
    DockVidPanel(AppState &state, Dialogs &dialogs, QWidget *parent);
    ~DockVidPanel() override; // a conversion still running is cancelled and waited for

    // Loads a picture file as the source picture (the window's LoadPicture).
    std::function<bool(const QString &file)> loadAsSource;

    // FillCodecList: the encoders in CodecBox, the stored choice selected.
    // Does its work once.
    void FillCodecList();
    // File > "Open video": asks for the file, then openVideo().
    void OpenVideoFile();
    bool openVideo(const QString &file);
    // Label32 from the bar's position, in the current language.
    void FrameCountBarChange();
    // "Create video".
    void CreateVideoMosaic();

    bool running() const { return m_thread != nullptr; }
    const QString &videoFile() const { return m_videoFile; }
    // The settings' view of the chosen encoder (index and name).
    void storeCodecChoice();

Q_SIGNALS:
    // A conversion started or ended (the window refreshes its commands).
    void runningChanged(bool running);
    // A frame was converted: its source picture and its mosaic.
    void frameConverted(const QImage &source, const QImage &mosaic);
    // A conversion ended; `written` is the video file, empty when none was.
    void videoFinished(const QString &written);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finishRun(const VideoMosaicReport &report, const QString &output);

    AppState &m_state;
    Dialogs &m_dialogs;
    std::unique_ptr<Ui::DockVid> m_ui;
    bool m_codecsFilled = false;
    QString m_videoFile;
    int m_frameCount = 0;
    QThread *m_thread = nullptr;
    QProgressDialog *m_window = nullptr;
    std::unique_ptr<VideoRunProgress> m_progress;
    QImage m_lastSource; // the last frame converted
    QString m_sourceFile; // the source picture when the conversion started
};

} // namespace tegulor::ui
