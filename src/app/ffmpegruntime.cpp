// FFmpeg loaded when a video is first read or written, not at start-up.
//
// FFmpeg's libraries pull in about a hundred further shared libraries (codecs,
// TLS, X11, VA-API, ...); loading and relocating them made up most of the
// start-up time of every tegulor-cli command, video or not. The program is
// therefore not linked against FFmpeg. Instead every FFmpeg function the video
// code calls is defined here with FFmpeg's own declaration, and forwards to
// the real function found in the FFmpeg libraries, which are opened on the
// first call. The declarations come from FFmpeg's headers, so a definition
// that does not match its declaration does not compile.
//
// A video function that calls an FFmpeg function not listed here fails to
// link with "undefined reference to <name>": add a forwarder below.
//
// When the libraries cannot be opened, an error message says so once, every
// function reports failure (null, an AVERROR code, or 0) and av_strerror
// says why, so the video code reports the error it reports for any
// unreadable or unwritable file.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/rational.h>
#include <libswscale/swscale.h>
}

#include <QLibrary>
#include <QtGlobal>
#include <QString>
#include <array>
#include <cstdio>
#include <type_traits>

namespace {

struct FfmpegLibraries {
    std::array<QLibrary, 4> libraries;
    bool loaded = true;

    FfmpegLibraries()
    {
        // Dependencies first, so that each library finds the ones it needs.
        const std::array<std::pair<const char *, int>, 4> names{{{"avutil", LIBAVUTIL_VERSION_MAJOR},
                                                                  {"swscale", LIBSWSCALE_VERSION_MAJOR},
                                                                  {"avcodec", LIBAVCODEC_VERSION_MAJOR},
                                                                  {"avformat", LIBAVFORMAT_VERSION_MAJOR}}};
        for (size_t i = 0; i < names.size(); ++i) {
            libraries[i].setFileNameAndVersion(QString::fromLatin1(names[i].first), names[i].second);
            if (!libraries[i].load() && loaded) {
                loaded = false;
                // The video command's own message names the file; this says why.
                qCritical("the FFmpeg libraries could not be loaded: %s",
                          qUtf8Printable(libraries[i].errorString()));
            }
        }
    }

    QFunctionPointer resolve(const char *name)
    {
        if (!loaded)
            return nullptr;
        for (QLibrary &library : libraries)
            if (QFunctionPointer function = library.resolve(name))
                return function;
        return nullptr;
    }
};

QFunctionPointer resolveFfmpeg(const char *name)
{
    static FfmpegLibraries libraries;
    return libraries.resolve(name);
}

// What a forwarder returns when FFmpeg is missing.
template <typename R>
R unavailable()
{
    if constexpr (std::is_same_v<R, int>)
        return AVERROR(ENOSYS);
    else if constexpr (std::is_enum_v<R>)
        return static_cast<R>(-1); // AV_PIX_FMT_NONE
    else if constexpr (!std::is_void_v<R>)
        return R{};
}

} // namespace

#define TEGULOR_FFMPEG_FORWARD(ret, name, params, args)                                  \
    ret name params                                                                        \
    {                                                                                      \
        using Function = ret(*) params;                                                    \
        static const auto function = reinterpret_cast<Function>(resolveFfmpeg(#name));     \
        if (!function)                                                                     \
            return unavailable<ret>();                                                     \
        return function args;                                                             \
    }

extern "C" {

// libavutil
TEGULOR_FFMPEG_FORWARD(AVFrame *, av_frame_alloc, (void), ())
TEGULOR_FFMPEG_FORWARD(void, av_frame_free, (AVFrame **frame), (frame))
TEGULOR_FFMPEG_FORWARD(int, av_frame_get_buffer, (AVFrame *frame, int align), (frame, align))
TEGULOR_FFMPEG_FORWARD(AVFrame *, av_frame_clone, (const AVFrame *src), (src))
TEGULOR_FFMPEG_FORWARD(void, av_frame_unref, (AVFrame *frame), (frame))
TEGULOR_FFMPEG_FORWARD(int, av_log_get_level, (void), ())
TEGULOR_FFMPEG_FORWARD(void, av_log_set_level, (int level), (level))
TEGULOR_FFMPEG_FORWARD(int, av_reduce, (int *dst_num, int *dst_den, int64_t num, int64_t den, int64_t max),
                       (dst_num, dst_den, num, den, max))

int av_strerror(int errnum, char *errbuf, size_t errbuf_size)
{
    using Function = int (*)(int, char *, size_t);
    static const auto function = reinterpret_cast<Function>(resolveFfmpeg("av_strerror"));
    if (function)
        return function(errnum, errbuf, errbuf_size);
    if (errbuf && errbuf_size > 0)
        std::snprintf(errbuf, errbuf_size, "the FFmpeg libraries could not be loaded");
    return 0;
}

// libavcodec
TEGULOR_FFMPEG_FORWARD(const AVCodec *, av_codec_iterate, (void **opaque), (opaque))
TEGULOR_FFMPEG_FORWARD(int, av_codec_is_encoder, (const AVCodec *codec), (codec))
TEGULOR_FFMPEG_FORWARD(AVPacket *, av_packet_alloc, (void), ())
TEGULOR_FFMPEG_FORWARD(void, av_packet_free, (AVPacket **pkt), (pkt))
TEGULOR_FFMPEG_FORWARD(int, av_packet_ref, (AVPacket *dst, const AVPacket *src), (dst, src))
TEGULOR_FFMPEG_FORWARD(void, av_packet_rescale_ts, (AVPacket *pkt, AVRational tb_src, AVRational tb_dst),
                       (pkt, tb_src, tb_dst))
TEGULOR_FFMPEG_FORWARD(void, av_packet_unref, (AVPacket *pkt), (pkt))
TEGULOR_FFMPEG_FORWARD(AVCodecContext *, avcodec_alloc_context3, (const AVCodec *codec), (codec))
TEGULOR_FFMPEG_FORWARD(const AVCodecDescriptor *, avcodec_descriptor_get, (enum AVCodecID id), (id))
TEGULOR_FFMPEG_FORWARD(enum AVPixelFormat, avcodec_find_best_pix_fmt_of_list,
                       (const enum AVPixelFormat *pix_fmt_list, enum AVPixelFormat src_pix_fmt, int has_alpha,
                        int *loss_ptr),
                       (pix_fmt_list, src_pix_fmt, has_alpha, loss_ptr))
TEGULOR_FFMPEG_FORWARD(const AVCodec *, avcodec_find_encoder_by_name, (const char *name), (name))
TEGULOR_FFMPEG_FORWARD(void, avcodec_free_context, (AVCodecContext **avctx), (avctx))
TEGULOR_FFMPEG_FORWARD(int, avcodec_open2, (AVCodecContext *avctx, const AVCodec *codec, AVDictionary **options),
                       (avctx, codec, options))
TEGULOR_FFMPEG_FORWARD(int, avcodec_parameters_from_context, (AVCodecParameters *par, const AVCodecContext *codec),
                       (par, codec))
TEGULOR_FFMPEG_FORWARD(int, avcodec_parameters_to_context, (AVCodecContext *codec, const AVCodecParameters *par),
                       (codec, par))
TEGULOR_FFMPEG_FORWARD(int, avcodec_receive_frame, (AVCodecContext *avctx, AVFrame *frame), (avctx, frame))
TEGULOR_FFMPEG_FORWARD(int, avcodec_receive_packet, (AVCodecContext *avctx, AVPacket *avpkt), (avctx, avpkt))
TEGULOR_FFMPEG_FORWARD(int, avcodec_send_frame, (AVCodecContext *avctx, const AVFrame *frame), (avctx, frame))
TEGULOR_FFMPEG_FORWARD(int, avcodec_send_packet, (AVCodecContext *avctx, const AVPacket *avpkt), (avctx, avpkt))

// libavformat
TEGULOR_FFMPEG_FORWARD(unsigned int, av_codec_get_tag, (const struct AVCodecTag *const *tags, enum AVCodecID id),
                       (tags, id))
TEGULOR_FFMPEG_FORWARD(int, av_find_best_stream,
                       (AVFormatContext *ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec **decoder_ret, int flags),
                       (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
TEGULOR_FFMPEG_FORWARD(const AVOutputFormat *, av_guess_format,
                       (const char *short_name, const char *filename, const char *mime_type),
                       (short_name, filename, mime_type))
TEGULOR_FFMPEG_FORWARD(int, av_interleaved_write_frame, (AVFormatContext *s, AVPacket *pkt), (s, pkt))
TEGULOR_FFMPEG_FORWARD(int, av_read_frame, (AVFormatContext *s, AVPacket *pkt), (s, pkt))
TEGULOR_FFMPEG_FORWARD(int, av_seek_frame, (AVFormatContext *s, int stream_index, int64_t timestamp, int flags),
                       (s, stream_index, timestamp, flags))
TEGULOR_FFMPEG_FORWARD(int, av_write_trailer, (AVFormatContext *s), (s))
TEGULOR_FFMPEG_FORWARD(int, avformat_alloc_output_context2,
                       (AVFormatContext **ctx, const AVOutputFormat *oformat, const char *format_name,
                        const char *filename),
                       (ctx, oformat, format_name, filename))
TEGULOR_FFMPEG_FORWARD(void, avformat_close_input, (AVFormatContext **s), (s))
TEGULOR_FFMPEG_FORWARD(int, avformat_find_stream_info, (AVFormatContext *ic, AVDictionary **options), (ic, options))
TEGULOR_FFMPEG_FORWARD(void, avformat_free_context, (AVFormatContext *s), (s))
TEGULOR_FFMPEG_FORWARD(const struct AVCodecTag *, avformat_get_riff_video_tags, (void), ())
TEGULOR_FFMPEG_FORWARD(AVStream *, avformat_new_stream, (AVFormatContext *s, const AVCodec *c), (s, c))
TEGULOR_FFMPEG_FORWARD(int, avformat_open_input,
                       (AVFormatContext **ps, const char *url, const AVInputFormat *fmt, AVDictionary **options),
                       (ps, url, fmt, options))
TEGULOR_FFMPEG_FORWARD(int, avformat_query_codec,
                       (const AVOutputFormat *ofmt, enum AVCodecID codec_id, int std_compliance),
                       (ofmt, codec_id, std_compliance))
TEGULOR_FFMPEG_FORWARD(int, avformat_write_header, (AVFormatContext *s, AVDictionary **options), (s, options))
TEGULOR_FFMPEG_FORWARD(int, avio_closep, (AVIOContext **s), (s))
TEGULOR_FFMPEG_FORWARD(int, avio_open, (AVIOContext **s, const char *url, int flags), (s, url, flags))

// libswscale
TEGULOR_FFMPEG_FORWARD(void, sws_freeContext, (struct SwsContext *swsContext), (swsContext))
TEGULOR_FFMPEG_FORWARD(struct SwsContext *, sws_getCachedContext,
                       (struct SwsContext *context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
                        int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter,
                        SwsFilter *dstFilter, const double *param),
                       (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
TEGULOR_FFMPEG_FORWARD(struct SwsContext *, sws_getContext,
                       (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                        enum AVPixelFormat dstFormat, int flags, SwsFilter *srcFilter, SwsFilter *dstFilter,
                        const double *param),
                       (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
TEGULOR_FFMPEG_FORWARD(int, sws_scale,
                       (struct SwsContext *c, const uint8_t *const srcSlice[], const int srcStride[], int srcSliceY,
                        int srcSliceH, uint8_t *const dst[], const int dstStride[]),
                       (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

} // extern "C"
