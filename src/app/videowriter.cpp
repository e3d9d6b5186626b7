#include "app/videowriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace tegulor {

namespace {

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

struct VideoWriter::Impl {
    AVFormatContext *format = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    bool fileOpen = false;

    ~Impl() { release(); }
    void release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (format) {
            if (fileOpen)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        fileOpen = false;
    }
};

VideoWriter::VideoWriter() : m(std::make_unique<Impl>()) {}

VideoWriter::~VideoWriter()
{
    abandon();
}

bool VideoWriter::open(const QString &path, const QString &codecName, int width, int height,
                       VideoRate rate, QString *error)
{
    auto fail = [&](const QString &why) {
        abandon();
        if (error)
            *error = why;
        return false;
    };
    abandon();
    m_path = path;
    m_frames = 0;
    const QByteArray part = QFile::encodeName(partPath());
    const AVCodec *codec = avcodec_find_encoder_by_name(codecName.toUtf8().constData());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        return fail(QStringLiteral("there is no video encoder named '%1' (see --list-codecs)").arg(codecName));
    if (avformat_alloc_output_context2(&m->format, nullptr, "avi", part.constData()) < 0 || !m->format)
        return fail(QStringLiteral("the AVI writer is not available"));
    if (avformat_query_codec(m->format->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1)
        return fail(QStringLiteral("the encoder '%1' cannot be stored in an AVI file").arg(codecName));
    if (width <= 0 || height <= 0 || width > VideoSideLimit || height > VideoSideLimit
        || static_cast<qint64>(width) * height > VideoPixelLimit)
        return fail(QStringLiteral("a frame of %1 x %2 pixels is too large to write").arg(width).arg(height));

    m->encoder = avcodec_alloc_context3(codec);
    if (!m->encoder)
        return fail(QStringLiteral("out of memory"));
    AVCodecContext *enc = m->encoder;
    enc->width = width;
    enc->height = height;
    enc->time_base = AVRational{rate.den, rate.num};
    enc->framerate = AVRational{rate.num, rate.den};
    enc->pix_fmt = codec->pix_fmts ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGRA, 0, nullptr)
                                   : AV_PIX_FMT_YUV420P;
    enc->gop_size = 12;
    enc->thread_count = std::max(1, m_threads);
    enc->thread_type = FF_THREAD_FRAME;
    // A fixed quantiser for the encoders that take one (MJPEG, MPEG-4):
    // their default bit rate would smear the bricks.
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * 2;
    if (m->format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(enc, codec, nullptr); opened < 0)
        return fail(QStringLiteral("the encoder '%1' cannot make %2 x %3 frames: %4")
                        .arg(codecName).arg(width).arg(height).arg(avError(opened)));

    m->stream = avformat_new_stream(m->format, nullptr);
    if (!m->stream || avcodec_parameters_from_context(m->stream->codecpar, enc) < 0)
        return fail(QStringLiteral("out of memory"));
    m->stream->time_base = enc->time_base;
    m->stream->avg_frame_rate = enc->framerate;
    m->frame = av_frame_alloc();
    m->packet = av_packet_alloc();
    if (!m->frame || !m->packet)
        return fail(QStringLiteral("out of memory"));
    m->frame->format = enc->pix_fmt;
    m->frame->width = width;
    m->frame->height = height;
    if (av_frame_get_buffer(m->frame, 0) < 0)
        return fail(QStringLiteral("out of memory"));
    m->scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, enc->pix_fmt, SWS_POINT,
                               nullptr, nullptr, nullptr);
    if (!m->scaler)
        return fail(QStringLiteral("no conversion to the encoder's pixel format"));

    if (const int io = avio_open(&m->format->pb, part.constData(), AVIO_FLAG_WRITE); io < 0)
        return fail(QStringLiteral("cannot create %1: %2").arg(partPath(), avError(io)));
    m->fileOpen = true;
    if (const int header = avformat_write_header(m->format, nullptr); header < 0)
        return fail(QStringLiteral("cannot write the header of %1: %2").arg(partPath(), avError(header)));
    return true;
}

bool VideoWriter::drain(bool flush, QString *error)
{
    for (;;) {
        const int got = avcodec_receive_packet(m->encoder, m->packet);
        if (got == AVERROR(EAGAIN) || (flush && got == AVERROR_EOF))
            return true;
        if (got < 0) {
            if (error)
                *error = QStringLiteral("the encoder failed: %1").arg(avError(got));
            return false;
        }
        av_packet_rescale_ts(m->packet, m->encoder->time_base, m->stream->time_base);
        m->packet->stream_index = m->stream->index;
        const int written = av_interleaved_write_frame(m->format, m->packet);
        av_packet_unref(m->packet);
        if (written < 0) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2").arg(partPath(), avError(written));
            return false;
        }
    }
}

bool VideoWriter::write(const QImage &picture, QString *error)
{
    if (!m->fileOpen) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    const QSize size(m->encoder->width, m->encoder->height);
    QImage frame = picture.convertToFormat(QImage::Format_ARGB32);
    if (frame.size() != size)
        frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (av_frame_make_writable(m->frame) < 0) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    const uint8_t *planes[4] = {frame.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(frame.bytesPerLine()), 0, 0, 0};
    sws_scale(m->scaler, planes, strides, 0, size.height(), m->frame->data, m->frame->linesize);
    m->frame->pts = m_frames;
    const int sent = avcodec_send_frame(m->encoder, m->frame);
    if (sent < 0) {
        if (error)
            *error = QStringLiteral("the encoder refused a frame: %1").arg(avError(sent));
        return false;
    }
    ++m_frames;
    return drain(false, error);
}

bool VideoWriter::close(QString *error)
{
    if (!m->fileOpen) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    bool ok = avcodec_send_frame(m->encoder, nullptr) >= 0 && drain(true, error);
    if (ok) {
        const int trailer = av_write_trailer(m->format);
        if (trailer < 0 && error)
            *error = QStringLiteral("cannot finish %1: %2").arg(partPath(), avError(trailer));
        ok = trailer >= 0;
    }
    m->release();
    if (!ok) {
        QFile::remove(partPath());
        return false;
    }
    // rename() replaces a file already there (the user agreed to overwrite
    // it) in one step.
    if (std::rename(QFile::encodeName(partPath()).constData(), QFile::encodeName(m_path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(partPath(), m_path);
        QFile::remove(partPath());
        return false;
    }
    return true;
}

void VideoWriter::abandon()
{
    const bool hadFile = m->fileOpen;
    m->release();
    if (hadFile)
        QFile::remove(partPath());
}

} // namespace tegulor
