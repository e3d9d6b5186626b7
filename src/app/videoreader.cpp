/*
 * Decodes the best video stream of a file with FFmpeg and hands out its frames one at a time as
 * opaque ARGB32 pictures. open() checks the header, sets up the decoder and works out the size,
 * rate and frame count. next() runs the decoder's send/receive loop, reading a packet only when
 * the decoder asks for one, and converts each frame with a cached swscale context. Impl owns every
 * FFmpeg object and frees them together, so reopening just replaces it.
 */
#include "app/videoreader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFileInfo>

namespace tegulor {

struct VideoReader::Impl {
    AVFormatContext *format = nullptr;
    AVCodecContext *decoder = nullptr;
    SwsContext *scaler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int stream = -1;
    bool draining = false; // every packet was sent; the decoder gives back what it holds
    bool ended = false;

    // The free calls treat null pointers as nothing to free, so a half-finished open() is cleaned
    // up the same way.
    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // Frames of the video stream counted from its packets, for headers that
    // give no count; the file is read from the start again afterwards.
    int countPackets()
    {
        // Only packets of the chosen video stream are counted.
        int count = 0;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream)
                ++count;
            av_packet_unref(packet);
        }
        // Seeks back so that next() starts from the first frame.
        av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
        return count;
    }

    QImage convert(const AVFrame *decoded)
    {
        const int w = decoded->width;
        const int h = decoded->height;
        // Size in and size out are the same; only the pixel format changes. The cached context is
        // reused while the size and format stay the same.
        scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(decoded->format), w, h,
                                      AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        if (!scaler)
            return {};
        // BGRA in memory is QImage's ARGB32 on a little-endian machine.
        QImage image(w, h, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // ARGB32 is a single plane, so only the first plane and its stride are filled.
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, decoded->data, decoded->linesize, 0, h, planes, strides) != h)
            return {};
        // Sources without alpha come out opaque; sources with alpha are made
        // opaque, as a mosaic frame has no transparency.
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] |= 0xFF000000u;
        }
        return image;
    }
};

VideoReader::VideoReader() : m(std::make_unique<Impl>()) {}
VideoReader::~VideoReader() = default;

bool VideoReader::open(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A fresh Impl drops any earlier file and decoder, so open() can be called again on the same
    // reader.
    m = std::make_unique<Impl>();
    m_info = {};
    m_position = 0;
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1: no such file").arg(path));
    if (avformat_open_input(&m->format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return fail(QStringLiteral("%1 is not a video file that can be read").arg(name));
    if (avformat_find_stream_info(m->format, nullptr) < 0)
        return fail(QStringLiteral("%1 is not a video file that can be read").arg(name));
    const AVCodec *codec = nullptr;
    m->stream = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m->stream < 0)
        return fail(QStringLiteral("%1 holds no video that can be read").arg(name));
    AVStream *stream = m->format->streams[m->stream];
    const AVCodecParameters *par = stream->codecpar;
    // The size comes from the header: it is checked before anything is
    // allocated for a frame.
    if (par->width <= 0 || par->height <= 0)
        return fail(QStringLiteral("%1 gives no frame size").arg(name));
    // The area is computed in 64 bits. A 16384 x 16384 frame passes the side check but exceeds the
    // area limit of 100,000,000.
    if (par->width > VideoSideLimit || par->height > VideoSideLimit
        || static_cast<qint64>(par->width) * par->height > VideoPixelLimit)
        return fail(QStringLiteral("the frames of %1 (%2 x %3) are too large to work with")
                        .arg(name).arg(par->width).arg(par->height));
    m->decoder = avcodec_alloc_context3(codec);
    if (!m->decoder || avcodec_parameters_to_context(m->decoder, par) < 0
        || avcodec_open2(m->decoder, codec, nullptr) < 0)
        return fail(QStringLiteral("the video of %1 cannot be decoded").arg(name));
    m->packet = av_packet_alloc();
    m->frame = av_frame_alloc();
    if (!m->packet || !m->frame)
        return fail(QStringLiteral("out of memory"));

    m_info.codecName = QString::fromUtf8(codec->name);
    m_info.width = par->width;
    m_info.height = par->height;
    // Falls back from the average rate to the base rate, then to the inverse of the stream's time
    // base.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = av_inv_q(stream->time_base);
    // Reduces the fraction, keeping both parts at most 2^30; for example, 60000/2002 becomes
    // 30000/1001.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 1 << 30);
    m_info.rate = {rate.num, rate.den};
    if (m_info.rate.num <= 0 || m_info.rate.den <= 0)
        return fail(QStringLiteral("%1 gives no frame rate").arg(name));
    // A header count that is missing or too large for an int is replaced by counting packets.
    m_info.frameCount = stream->nb_frames > 0 && stream->nb_frames < INT_MAX
                            ? static_cast<int>(stream->nb_frames)
                            : m->countPackets();
    if (m_info.frameCount <= 0)
        return fail(QStringLiteral("%1 holds no frames").arg(name));
    return true;
}

VideoReader::Status VideoReader::next(QImage *frame, bool convert)
{
    // No decoder means open() failed or was never called; both read as the end.
    if (!m->decoder || m->ended)
        return Status::End;
    for (;;) {
        // The decoder is asked first; a packet is read only when it needs more input.
        const int got = avcodec_receive_frame(m->decoder, m->frame);
        if (got == 0) {
            ++m_position;
            // A frame whose size differs from the header's is not taken: it
            // could be anything a damaged file makes of it.
            const bool sized = m->frame->width == m_info.width && m->frame->height == m_info.height;
            // With convert false nothing is converted, and a frame counts as broken only for its
            // size or its error flags.
            QImage image = sized && convert ? m->convert(m->frame) : QImage();
            const bool broken = !sized || (m->frame->decode_error_flags != 0)
                                || (m->frame->flags & AV_FRAME_FLAG_CORRUPT) || (convert && image.isNull());
            // The frame is released before returning, so the same AVFrame can be filled by the
            // next call.
            av_frame_unref(m->frame);
            if (broken)
                return Status::Failed;
            if (frame && convert)
                *frame = image;
            return Status::Frame;
        }
        if (got == AVERROR_EOF) {
            m->ended = true;
            return Status::End;
        }
        // Any error other than a request for more input.
        if (got != AVERROR(EAGAIN)) {
            // The decoder gave up on the frame it was making.
            ++m_position;
            return Status::Failed;
        }
        // If the decoder still asks for input after draining began, it holds nothing more.
        if (m->draining) {
            m->ended = true;
            return Status::End;
        }
        // The decoder wants the next packet of the video stream.
        const int read = av_read_frame(m->format, m->packet);
        // On end of file or a read error, a null packet tells the decoder to give back the frames
        // it still holds, which later turns of the loop receive.
        if (read < 0) {
            m->draining = true;
            avcodec_send_packet(m->decoder, nullptr);
            continue;
        }
        // Packets of other streams, such as audio, are dropped.
        if (m->packet->stream_index != m->stream) {
            av_packet_unref(m->packet);
            continue;
        }
        const int sent = avcodec_send_packet(m->decoder, m->packet);
        av_packet_unref(m->packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            ++m_position;
            return Status::Failed;
        }
    }
}

} // namespace tegulor
