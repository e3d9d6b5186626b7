/*
 * Encodes mosaic pictures with a named FFmpeg encoder and stores them in an AVI file written under
 * a part path, which replaces the target only when closing succeeds. VideoFrameConverter turns
 * 32-bit pictures into frames in the encoder's pixel format. VideoFrameEncoder codes single frames
 * on worker threads for encoders that code each frame on its own. VideoWriter takes pictures,
 * converted frames or coded packets, and stamps each with its place in the video. ConfigureEncoder
 * is shared so that packets coded by a worker match the writer's stream; open() must come before
 * write(), and close() or abandon() ends the file.
 */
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
    // Turns an FFmpeg error code into its message for the error texts.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The encoder's format that loses least from 32-bit RGB, so lossless
// encoders keep the mosaic exact.
AVPixelFormat EncoderPixelFormat(const AVCodec *codec)
{
    // Picks the format from the encoder's own list that loses least from BGRA input; an encoder
    // that lists none gets planar YUV 4:2:0.
    return codec->pix_fmts ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGRA, 0, nullptr)
                           : AV_PIX_FMT_YUV420P;
}

const AVCodec *VideoEncoderNamed(const QString &name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
    // An encoder of the same name that is not a video encoder is refused.
    return codec && codec->type == AVMEDIA_TYPE_VIDEO ? codec : nullptr;
}

void FreeFrame(AVFrame *frame)
{
    av_frame_free(&frame);
}

void FreePacket(AVPacket *packet)
{
    av_packet_free(&packet);
}

// The settings of every encoder of a video, the writer's and the frame
// workers' alike: they must code a frame the same way.
void ConfigureEncoder(AVCodecContext *enc, const AVCodec *codec, int width, int height, VideoRate rate,
                      int threads)
{
    enc->width = width;
    enc->height = height;
    // The time base is one frame, so pts values count frames: 30000/1001 frames per second gives a
    // time base of 1001/30000.
    enc->time_base = AVRational{rate.den, rate.num};
    enc->framerate = AVRational{rate.num, rate.den};
    enc->pix_fmt = EncoderPixelFormat(codec);
    // A group of pictures of 12 frames.
    enc->gop_size = 12;
    // A thread count below 1 is raised to 1.
    enc->thread_count = std::max(1, threads);
    enc->thread_type = FF_THREAD_FRAME;
    // A fixed quantiser for the encoders that take one (MJPEG, MPEG-4):
    // their default bit rate would smear the bricks.
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    // Quantiser 2, scaled to lambda units; lower values give higher quality.
    enc->global_quality = FF_QP2LAMBDA * 2;
}

} // namespace

bool CodesFramesApart(const QString &codecName)
{
    const AVCodec *codec = VideoEncoderNamed(codecName);
    // Frames are coded apart only when the encoder supports frame threads and its codec codes
    // every frame on its own, so each packet stands alone.
    if (!codec || !(codec->capabilities & AV_CODEC_CAP_FRAME_THREADS))
        return false;
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(codec->id);
    return descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
}

VideoFrameEncoder::VideoFrameEncoder(const QString &codecName, VideoRate rate) : m_codec(codecName), m_rate(rate) {}

VideoFrameEncoder::~VideoFrameEncoder()
{
    avcodec_free_context(&m_encoder);
}

EncodedFrame VideoFrameEncoder::encode(const EncoderFrame &frame)
{
    if (!frame || m_failed)
        return {};
    // The encoder is opened on the first frame, whose size becomes the encoder's. It gets one
    // thread, since each worker has an encoder of its own.
    if (!m_encoder) {
        const AVCodec *codec = VideoEncoderNamed(m_codec);
        m_encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (m_encoder)
            ConfigureEncoder(m_encoder, codec, frame->width, frame->height, m_rate, 1);
        if (!m_encoder || avcodec_open2(m_encoder, codec, nullptr) < 0) {
            // A failure sticks: every later call returns nothing, and the caller falls back to
            // writing the converted frame through the writer's own encoder.
            m_failed = true;
            return {};
        }
    }
    // A frame of another size or format gives nothing, without marking a failure, so later frames
    // that fit are still coded.
    if (frame->width != m_encoder->width || frame->height != m_encoder->height
        || frame->format != m_encoder->pix_fmt)
        return {};
    EncodedFrame packet(av_packet_alloc(), FreePacket);
    // An encoder that codes each frame on its own gives its packet at once.
    if (!packet || avcodec_send_frame(m_encoder, frame.get()) < 0
        || avcodec_receive_packet(m_encoder, packet.get()) < 0) {
        m_failed = true;
        return {};
    }
    return packet;
}

VideoFrameConverter::VideoFrameConverter(const QString &codecName)
{
    if (const AVCodec *codec = VideoEncoderNamed(codecName))
        m_format = EncoderPixelFormat(codec);
}

VideoFrameConverter::~VideoFrameConverter()
{
    sws_freeContext(m_scaler);
}

EncoderFrame VideoFrameConverter::convert(const QImage &picture)
{
    // Nothing is made while m_format is negative or the picture is null.
    if (m_format < 0 || picture.isNull())
        return {};
    // RGB32 and ARGB32 are both BGRA in memory on a little-endian machine.
    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    EncoderFrame frame(av_frame_alloc(), FreeFrame);
    if (!frame)
        return {};
    frame->format = m_format;
    frame->width = w;
    frame->height = h;
    // Allocates the planes for the frame's format and size.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    // Same size in and out, so only the pixel format changes; the cached context is reused from
    // call to call.
    m_scaler = sws_getCachedContext(m_scaler, w, h, AV_PIX_FMT_BGRA, w, h, static_cast<AVPixelFormat>(m_format),
                                    SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return {};
    const uint8_t *planes[4] = {source.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(source.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_scaler, planes, strides, 0, h, frame->data, frame->linesize) != h)
        return {};
    return frame;
}

// Owns the muxer, the encoder, the stream and the work packet of the file being written.
struct VideoWriter::Impl {
    AVFormatContext *format = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    std::unique_ptr<VideoFrameConverter> converter; // for pictures handed over unconverted
    AVPacket *packet = nullptr;
    bool fileOpen = false;

    ~Impl() { release(); }
    // Frees everything and returns to the unopened state; abandon() and close() both use it, so
    // either can be followed by another open().
    void release()
    {
        converter.reset();
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (format) {
            // The I/O context is closed only when avio_open succeeded.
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
    // Any file still open from before is abandoned, which deletes its part file.
    abandon();
    m_path = path;
    m_frames = 0;
    const QByteArray part = QFile::encodeName(partPath());
    const AVCodec *codec = VideoEncoderNamed(codecName);
    if (!codec)
        return fail(QStringLiteral("there is no video encoder named '%1' (see --list-codecs)").arg(codecName));
    // The output format is AVI whatever the file's extension, and it is written to the part path.
    if (avformat_alloc_output_context2(&m->format, nullptr, "avi", part.constData()) < 0 || !m->format)
        return fail(QStringLiteral("the AVI writer is not available"));
    // Only codecs that the AVI muxer accepts are allowed; a result of 1 means supported.
    if (avformat_query_codec(m->format->oformat, codec->id, FF_COMPLIANCE_NORMAL) != 1)
        return fail(QStringLiteral("the encoder '%1' cannot be stored in an AVI file").arg(codecName));
    if (width <= 0 || height <= 0 || width > VideoSideLimit || height > VideoSideLimit
        || static_cast<qint64>(width) * height > VideoPixelLimit)
        return fail(QStringLiteral("a frame of %1 x %2 pixels is too large to write").arg(width).arg(height));

    m->encoder = avcodec_alloc_context3(codec);
    if (!m->encoder)
        return fail(QStringLiteral("out of memory"));
    AVCodecContext *enc = m->encoder;
    ConfigureEncoder(enc, codec, width, height, rate, m_threads);
    // Containers that want codec headers once, outside the frames, get them from the encoder.
    if (m->format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(enc, codec, nullptr); opened < 0)
        return fail(QStringLiteral("the encoder '%1' cannot make %2 x %3 frames: %4")
                        .arg(codecName).arg(width).arg(height).arg(avError(opened)));

    m->stream = avformat_new_stream(m->format, nullptr);
    if (!m->stream || avcodec_parameters_from_context(m->stream->codecpar, enc) < 0)
        return fail(QStringLiteral("out of memory"));
    // The muxer may change the stream's time base when the header is written, so writePacket
    // rescales each packet from the encoder's time base.
    m->stream->time_base = enc->time_base;
    m->stream->avg_frame_rate = enc->framerate;
    m->packet = av_packet_alloc();
    if (!m->packet)
        return fail(QStringLiteral("out of memory"));
    // Used only by write(QImage).
    m->converter = std::make_unique<VideoFrameConverter>(codecName);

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
        // EAGAIN means the encoder needs more frames; when flushing, EOF means every packet is
        // out.
        if (got == AVERROR(EAGAIN) || (flush && got == AVERROR_EOF))
            return true;
        if (got < 0) {
            if (error)
                *error = QStringLiteral("the encoder failed: %1").arg(avError(got));
            return false;
        }
        if (!writePacket(m->packet, error))
            return false;
    }
}

bool VideoWriter::writePacket(AVPacket *packet, QString *error)
{
    // Packets carry the encoder's time base, and the muxer's stream may use another one.
    av_packet_rescale_ts(packet, m->encoder->time_base, m->stream->time_base);
    packet->stream_index = m->stream->index;
    const int written = av_interleaved_write_frame(m->format, packet);
    // The packet is released whether or not the write worked, so m->packet is free for the next
    // one.
    av_packet_unref(packet);
    if (written < 0) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(partPath(), avError(written));
        return false;
    }
    return true;
}

bool VideoWriter::write(const EncodedFrame &coded, QString *error)
{
    if (!m->fileOpen || !coded) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    // A new reference with the time of its place in the video.
    if (av_packet_ref(m->packet, coded.get()) < 0) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    // Decode and show times are both the frame's index, because the packets come from encoders
    // that code each frame on its own.
    m->packet->pts = m->packet->dts = m_frames;
    m->packet->duration = 1;
    if (!writePacket(m->packet, error))
        return false;
    ++m_frames;
    return true;
}

bool VideoWriter::write(const QImage &picture, QString *error)
{
    if (!m->fileOpen) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    const QSize size(m->encoder->width, m->encoder->height);
    // A picture of another size is stretched to the encoder's size, ignoring its aspect ratio.
    const EncoderFrame frame = m->converter->convert(
        picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    if (!frame) {
        if (error)
            *error = QStringLiteral("no conversion to the encoder's pixel format");
        return false;
    }
    return write(frame, error);
}

bool VideoWriter::write(const EncoderFrame &frame, QString *error)
{
    if (!m->fileOpen) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    if (!frame || frame->width != m->encoder->width || frame->height != m->encoder->height
        || frame->format != m->encoder->pix_fmt) {
        if (error)
            *error = QStringLiteral("a frame does not fit the encoder");
        return false;
    }
    // A new reference with its own time stamp: the same picture may be
    // written again (standing in for a failed frame).
    AVFrame *stamped = av_frame_clone(frame.get());
    if (!stamped) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    // The frame's index in the video, in the encoder's one-frame time base.
    stamped->pts = m_frames;
    const int sent = avcodec_send_frame(m->encoder, stamped);
    av_frame_free(&stamped);
    if (sent < 0) {
        if (error)
            *error = QStringLiteral("the encoder refused a frame: %1").arg(avError(sent));
        return false;
    }
    ++m_frames;
    // Writes whatever packets the encoder has ready; with frame threads it may have none yet.
    return drain(false, error);
}

bool VideoWriter::close(QString *error)
{
    if (!m->fileOpen) {
        if (error)
            *error = QStringLiteral("the video file is not open");
        return false;
    }
    // A null frame puts the encoder into flush mode, and drain then writes every packet it holds
    // until EOF.
    bool ok = avcodec_send_frame(m->encoder, nullptr) >= 0 && drain(true, error);
    if (ok) {
        const int trailer = av_write_trailer(m->format);
        if (trailer < 0 && error)
            *error = QStringLiteral("cannot finish %1: %2").arg(partPath(), avError(trailer));
        ok = trailer >= 0;
    }
    // Released before the rename, so the part file is closed when it is moved or removed.
    m->release();
    if (!ok) {
        // On failure the part file is deleted, so nothing is left behind.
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
    // The part file is deleted only when this writer had created it.
    const bool hadFile = m->fileOpen;
    m->release();
    if (hadFile)
        QFile::remove(partPath());
}

} // namespace tegulor
