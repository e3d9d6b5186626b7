/*
 * Runs the video panel: it opens a video, saves its first readable frame as a picture and loads
 * that as the source, then converts a chosen number of frames into a mosaic video on a worker
 * thread. The conversion works on a copy of the application state taken at the start.
 * VideoRunProgress queues each progress count to the window's thread, and each converted frame
 * comes back as a queued signal. The VideoRunning and RunInProgress flags allow one conversion at
 * a time and none during a mosaic run. finishRun, run from the thread's finished signal, tears
 * down the progress display, may make the last frame the source picture and reports the outcome.
 */
#include "ui/dockvidpanel.h"

#include "app/appstate.h"
#include "app/videocodecs.h"
#include "app/videomosaic.h"
#include "app/videoreader.h"
#include "core/dialogs.h"
#include "core/plainname.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "ui_dockvid.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QThread>

namespace tegulor::ui {

// Progress of a conversion: called on the converting thread, it hands the
// count of frames written to the window's thread, where the progress window
// and the status bar gauge show it. Cancel is the base class's flag, set
// from the window's thread and read by the conversion at every frame.
class VideoRunProgress : public Progress {
public:
    // receiver sets the thread the queued calls run on; Qt drops a queued call whose receiver has
    // been destroyed.
    explicit VideoRunProgress(QObject *receiver, std::function<void(int done, int total)> show)
        : m_receiver(receiver), m_show(std::move(show))
    {
    }
    void start(int total, const QString &label) override
    {
        // The base class records total and label first, so the first post reports 0 of total.
        Progress::start(total, label);
        post(0, total);
    }
    void step(int count) override
    {
        Progress::step(count);
        // done() and total() are read after the base step, so each post carries the updated count.
        post(done(), total());
    }

private:
    void post(int done, int total)
    {
        // The function is copied into the queued lambda, so the call still works after this
        // progress object is gone, as long as the receiver lives.
        QMetaObject::invokeMethod(
            m_receiver, [show = m_show, done, total] { show(done, total); }, Qt::QueuedConnection);
    }
    QObject *m_receiver;
    std::function<void(int, int)> m_show;
};

DockVidPanel::DockVidPanel(AppState &state, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_ui(std::make_unique<Ui::DockVid>())
{
    m_ui->setupUi(this);
    m_ui->VideoSizeBox->addItems(VideoSizeNames());
    m_ui->VideoSizeBox->setCurrentIndex(DefaultVideoSizeIndex);
    // These are defaults until a video is opened; openVideo replaces the range and position from
    // the video's frame count.
    m_ui->FrameCountBar->setRange(10, 5000);
    m_ui->FrameCountBar->setValue(1000);
    connect(m_ui->FrameCountBar, &QScrollBar::valueChanged, this, &DockVidPanel::FrameCountBarChange);
    connect(m_ui->CodecBox, &QComboBox::currentIndexChanged, this, &DockVidPanel::storeCodecChoice);
    connect(m_ui->CreateVidBtn, &QPushButton::clicked, this, &DockVidPanel::CreateVideoMosaic);
    // Writes the label for the starting value, because setValue above ran before the handler was
    // connected.
    FrameCountBarChange();
}

DockVidPanel::~DockVidPanel()
{
    // Waiting before the delete keeps the thread object, and the progress the worker reads, alive
    // until the worker has returned.
    if (m_thread) {
        // The window closes under a conversion: it stops at the next frame
        // and the frames made are kept.
        m_progress->cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void DockVidPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is filled on the first show only; later shows return at once.
    FillCodecList();
}

void DockVidPanel::FillCodecList()
{
    if (m_codecsFilled)
        return;
    // The flag is set before filling, so the storeCodecChoice call at the end accepts the choice.
    m_codecsFilled = true;
    QuietFfmpegLog();
    const std::vector<VideoCodec> &codecs = tegulor::FillCodecList();
    {
        // Signals are blocked while the items go in, so currentIndexChanged does not store the
        // first item as the choice before the saved choice is selected; storeCodecChoice runs once
        // afterwards.
        const QSignalBlocker blocker(m_ui->CodecBox);
        m_ui->CodecBox->clear();
        for (const VideoCodec &codec : codecs)
            m_ui->CodecBox->addItem(CodecCaption(codec), codec.name);
        m_ui->CodecBox->setCurrentIndex(
            ChosenCodecIndex(codecs, m_state.options.CodecName, m_state.options.CodecSetting));
    }
    storeCodecChoice();
}

void DockVidPanel::storeCodecChoice()
{
    const int index = m_ui->CodecBox->currentIndex();
    // Ignores changes made before the list is filled, and an empty list, where the index is -1.
    if (!m_codecsFilled || index < 0)
        return;
    // Both the index and the codec name are kept, and ChosenCodecIndex gets both when the list is
    // next built.
    m_state.options.CodecSetting = index;
    m_state.options.CodecName = m_ui->CodecBox->itemData(index).toString();
}

void DockVidPanel::FrameCountBarChange()
{
    m_ui->Label32->setText(Format("%s: %d", {m_state.texts.it(255), m_ui->FrameCountBar->value()}));
}

void DockVidPanel::OpenVideoFile()
{
    // The dialog starts in the folder of the last video opened, else in the source folder.
    const QString folder = m_videoFile.isEmpty() ? m_state.folders.SourceFolder : QFileInfo(m_videoFile).path();
    const QString file = m_dialogs.chooseOpenFile(QStringLiteral("Open video"), folder,
                                                  QStringLiteral("Video files (*.avi)|*.avi"));
    if (!file.isEmpty())
        openVideo(file);
}

bool DockVidPanel::openVideo(const QString &file)
{
    QuietFfmpegLog();
    VideoReader reader;
    QString error;
    QImage first;
    bool opened = reader.open(file, &error);
    if (opened) {
        // The first frame the decoder can make: a damaged first frame is
        // passed over.
        VideoReader::Status status = VideoReader::Status::Failed;
        // Frames that fail to decode are skipped until the reader returns any other status; only a
        // frame counts as opened.
        while (status == VideoReader::Status::Failed)
            status = reader.next(&first);
        opened = status == VideoReader::Status::Frame;
        if (!opened)
            error = QStringLiteral("no frame of %1 can be read").arg(QFileInfo(file).fileName());
    }
    // The first frame as a picture file: the source picture is loaded from
    // it as from any other picture.
    const QString frameFile = QDir(m_state.folders.TempFolder).filePath(QStringLiteral("tmp~01.jpg"));
    if (opened) {
        QDir().mkpath(m_state.folders.TempFolder);
        QImageWriter writer(frameFile, "jpg");
        writer.setQuality(90);
        // The frame is converted to RGB32 before the JPEG is written at quality 90.
        opened = writer.write(first.convertToFormat(QImage::Format_RGB32));
        if (!opened)
            error = writer.errorString();
    }
    // Without a loadAsSource callback the frame is written but not loaded, and opening still
    // succeeds.
    if (opened && loadAsSource)
        opened = loadAsSource(frameFile);
    if (!opened) {
        // Shows message 244 alone, or with the error detail on a second line.
        m_dialogs.error(error.isEmpty() ? m_state.texts.it(244)
                                        : m_state.texts.it(244) + QLatin1Char('\r') + error);
        return false;
    }

    const VideoInfo &info = reader.info();
    m_videoFile = file;
    m_frameCount = info.frameCount;
    // The bar's range and position come from the video's frame count; signals are blocked while
    // they are set, and FrameCountBarChange below writes the label once.
    const FrameCountBarSetting bar = FrameCountBarFor(info.frameCount);
    {
        const QSignalBlocker blocker(m_ui->FrameCountBar);
        m_ui->FrameCountBar->setRange(bar.minimum, bar.maximum);
        m_ui->FrameCountBar->setValue(bar.position);
    }
    m_ui->FramesLbl->setText(QString::number(info.frameCount));
    m_ui->FrameSizeLbl->setText(Format("%d x %d", {info.width, info.height}));
    m_ui->RateLbl->setText(QString::number(Round(info.rate.perSecond())));
    FrameCountBarChange();
    return true;
}

void DockVidPanel::CreateVideoMosaic()
{
    // One conversion at a time, and none while a mosaic is being made.
    if (m_state.VideoRunning || m_state.RunInProgress)
        return;
    const InterfaceTexts &t = m_state.texts;
    if (m_videoFile.isEmpty() || !QFileInfo::exists(m_videoFile)) {
        m_dialogs.warn(t.it(291) + QLatin1Char('\r') + t.it(292));
        return;
    }
    FillCodecList();
    // An index below zero means the list holds no encoder.
    if (m_ui->CodecBox->currentIndex() < 0) {
        m_dialogs.error(QStringLiteral("No video encoder can be used here."));
        return;
    }
    const std::optional<QString> answer = m_dialogs.askText(QStringLiteral("File name"), QStringLiteral("Save movie as"),
                                                             QFileInfo(m_videoFile).completeBaseName());
    if (!answer)
        return;
    // E.g. " clip.AVI " becomes "clip", so the ".avi" added below is never doubled.
    QString name = answer->trimmed();
    if (name.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive))
        name.chop(4);
    if (!IsPlainName(name)) {
        m_dialogs.warn(QStringLiteral("\"%1\": a name may not be empty or hold \"/\", \"\\\" or \"..\".").arg(name));
        return;
    }
    const QString folder = m_state.folders.ResultFolder;
    QDir().mkpath(folder);
    const QString output = QDir(folder).filePath(name + QStringLiteral(".avi"));
    // An existing file is overwritten only after a yes to the question built from texts 247, 248
    // and 249.
    if (QFileInfo::exists(output)
        && !m_dialogs.askYesNo(t.it(247) + QStringLiteral(" \"") + name + QStringLiteral(".avi\" ") + t.it(248)
                               + QLatin1Char('\r') + t.it(249)))
        return;

    VideoMosaicJob job;
    job.input = m_videoFile;
    job.output = output;
    job.codec = m_ui->CodecBox->currentData().toString();
    job.outputWidth = VideoSizeWidth(m_ui->VideoSizeBox->currentIndex());
    job.first = FirstVideoFrame(m_frameCount);
    // Exactly the number the label shows, never past the end of the video.
    job.count = m_ui->FrameCountBar->value();
    job.threads = 0;

    // The frames see the state of this moment, whatever the window does
    // while they are made.
    auto snapshot = std::make_shared<const AppState>(m_state);

    // The status bar gauge is found by object name; without one, only the progress window shows
    // progress.
    auto *gauge = window()->findChild<QProgressBar *>(QStringLiteral("ProgGauge"));
    m_window = new QProgressDialog(QStringLiteral("Press \"Cancel\" to stop the mosaic automation"),
                                   QStringLiteral("Cancel"), 0, job.count, this);
    m_window->setObjectName(QStringLiteral("VideoProgress"));
    // Non-modal, with auto close and auto reset off, the window stays at its last value until
    // finishRun closes it; a minimum duration of 0 shows it at once.
    m_window->setWindowModality(Qt::NonModal);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    m_window->setMinimumDuration(0);
    m_window->setValue(0);
    if (gauge) {
        gauge->setRange(0, job.count);
        gauge->setValue(0);
        gauge->setVisible(true);
    }
    // The QPointers let queued updates skip a window or gauge deleted before they run.
    QPointer<QProgressDialog> progressWindow = m_window;
    QPointer<QProgressBar> progressGauge = gauge;
    m_progress = std::make_unique<VideoRunProgress>(this, [progressWindow, progressGauge](int done, int total) {
        if (progressWindow) {
            // A total of zero still gives a maximum of 1, and the value is capped at the maximum;
            // e.g. done 1001 with total 1000 shows 1000.
            progressWindow->setMaximum(std::max(1, total));
            progressWindow->setValue(std::min(done, progressWindow->maximum()));
        }
        if (progressGauge) {
            progressGauge->setMaximum(std::max(1, total));
            progressGauge->setValue(std::min(done, progressGauge->maximum()));
        }
    });
    // Cancel only sets the flag; the worker stops at its next frame, and finishRun still runs when
    // the thread ends.
    connect(m_window, &QProgressDialog::canceled, this, [this] {
        if (m_progress)
            m_progress->cancel();
    });
    m_window->show();

    VideoMosaicHooks hooks;
    // Runs on the worker thread; the images are copied into a queued call, so m_lastSource and the
    // signal are handled on the window's thread.
    hooks.frameWritten = [this](int, const QImage &source, const QImage &mosaic) {
        QMetaObject::invokeMethod(
            this,
            [this, source, mosaic] {
                if (!source.isNull())
                    m_lastSource = source;
                Q_EMIT frameConverted(source, mosaic);
            },
            Qt::QueuedConnection);
    };
    // The report is shared: the worker fills it, and the finished handler reads it only after the
    // thread has ended.
    auto report = std::make_shared<VideoMosaicReport>();
    Progress *progress = m_progress.get();
    // The worker holds a raw pointer to the progress; m_progress is reset only in finishRun, or
    // destroyed after the wait in the destructor, both after the worker returned.
    m_thread = QThread::create([snapshot, job, progress, hooks, report] {
        *report = MakeVideoMosaic(*snapshot, job, *progress, hooks);
    });
    m_thread->setObjectName(QStringLiteral("VideoMosaic"));
    // The connection's context is this panel, so finishRun is queued onto the window's thread
    // after the worker returns.
    connect(m_thread, &QThread::finished, this, [this, report, output] { finishRun(*report, output); });
    // The last frame is cleared before the start, so only frames of this run can become the
    // source; the source file is remembered to detect a picture opened meanwhile.
    m_lastSource = QImage();
    m_sourceFile = m_state.SourceFile;
    m_state.VideoRunning = true;
    m_ui->CreateVidBtn->setEnabled(false);
    m_thread->start();
    Q_EMIT runningChanged(true);
}

void DockVidPanel::finishRun(const VideoMosaicReport &report, const QString &output)
{
    // deleteLater is used because this runs from the thread's own finished signal.
    m_thread->deleteLater();
    m_thread = nullptr;
    if (m_window) {
        m_window->close();
        m_window->deleteLater();
        m_window = nullptr;
    }
    m_progress.reset();
    if (auto *gauge = window()->findChild<QProgressBar *>(QStringLiteral("ProgGauge"))) {
        gauge->setValue(0);
        gauge->setVisible(false);
    }
    m_ui->CreateVidBtn->setEnabled(true);
    m_state.VideoRunning = false;
    // The source picture is the last frame converted, as the source view
    // shows it, unless another picture was opened meanwhile.
    if (!m_lastSource.isNull() && m_state.SourceFile == m_sourceFile)
        SetVideoFrameSource(m_state.source, m_state.options, m_lastSource);
    // The error is shown only after the cleanup above has run.
    if (!report.ok)
        m_dialogs.error(report.error);
    Q_EMIT runningChanged(false);
    // An empty path tells listeners that no video was made.
    Q_EMIT videoFinished(report.ok ? output : QString());
}

} // namespace tegulor::ui
