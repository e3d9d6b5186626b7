/*
 * Builds the list of video encoders for AVI output once, and maps the saved settings to an entry
 * in it. listCodecs walks every FFmpeg codec and keeps video encoders that are neither
 * experimental nor hardware nor wrappers. A kept encoder must also be accepted by the AVI muxer
 * and open at 320 x 240. FillCodecList caches the sorted result with std::call_once.
 */
#include "app/videocodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <mutex>

namespace tegulor {

namespace {

// Reads the tag low byte first and turns unprintable bytes into '.'. A tag of 0 gives "....".
QString fourCharacters(unsigned tag)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        text += QLatin1Char(c >= 32 && c < 127 ? c : '.');
    }
    return text;
}

// Opens the encoder at 320 x 240 in its best pixel format for RGB input.
bool opensHere(const AVCodec *codec)
{
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return false;
    ctx->width = 320;
    ctx->height = 240;
    ctx->time_base = AVRational{1, 25};
    ctx->framerate = AVRational{25, 1};
    // Picks the encoder's best listed format for a BGRA source. An encoder that lists no formats
    // is tried with YUV420P.
    ctx->pix_fmt = codec->pix_fmts ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_BGRA, 0, nullptr)
                                   : AV_PIX_FMT_YUV420P;
    const bool ok = ctx->pix_fmt != AV_PIX_FMT_NONE && avcodec_open2(ctx, codec, nullptr) >= 0;
    // The context is freed whether or not it opened.
    avcodec_free_context(&ctx);
    return ok;
}

std::vector<VideoCodec> listCodecs()
{
    std::vector<VideoCodec> codecs;
    const AVOutputFormat *avi = av_guess_format("avi", nullptr, nullptr);
    // Without an AVI muxer the list stays empty.
    if (!avi)
        return codecs;
    // av_codec_get_tag takes a null-terminated array of tag tables.
    const AVCodecTag *const riff[] = {avformat_get_riff_video_tags(), nullptr};
    // Encoders that fail to open say why on stderr; the list is quiet.
    const int level = av_log_get_level();
    // The earlier level is restored after the loop, so a QuietFfmpegLog call made before is kept.
    av_log_set_level(AV_LOG_QUIET);
    void *opaque = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&opaque)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO)
            continue;
        if (codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE))
            continue;
        // Encoders of outside libraries (x264, SVT-AV1, ...) are left out:
        // some never let go of their threads when opened and closed without
        // a frame, which would hang the list.
        if (codec->wrapper_name)
            continue;
        // Only a result of exactly 1 means the muxer can store this codec; 0 and negative answers
        // skip it.
        if (avformat_query_codec(avi, codec->id, FF_COMPLIANCE_NORMAL) != 1)
            continue;
        if (!opensHere(codec))
            continue;
        codecs.push_back({QString::fromUtf8(codec->name), fourCharacters(av_codec_get_tag(riff, codec->id)),
                          QString::fromUtf8(codec->long_name ? codec->long_name : codec->name)});
    }
    av_log_set_level(level);
    std::sort(codecs.begin(), codecs.end(),
              [](const VideoCodec &a, const VideoCodec &b) { return a.name < b.name; });
    return codecs;
}

} // namespace

const std::vector<VideoCodec> &FillCodecList()
{
    static std::once_flag once;
    static std::vector<VideoCodec> codecs;
    // The first caller builds the list under call_once, even when threads race. The returned
    // reference stays valid for the rest of the run.
    std::call_once(once, [] { codecs = listCodecs(); });
    return codecs;
}

int CodecIndexFor(const std::vector<VideoCodec> &codecs, const QString &name)
{
    if (codecs.empty())
        return -1;
    // The name is searched first, then the default. With "mpeg4" absent and "msvideo1" at index 3,
    // the result is 3; with both absent it is 0.
    for (const QString &wanted : {name, QString::fromLatin1(DefaultVideoCodec)})
        for (size_t i = 0; i < codecs.size(); ++i)
            if (codecs[i].name == wanted)
                return static_cast<int>(i);
    return 0;
}

int ChosenCodecIndex(const std::vector<VideoCodec> &codecs, const QString &name, int codecSetting)
{
    // For an empty name, a setting of 5 with 10 codecs gives 5. A setting of 120 falls through to
    // the default encoder. An empty list fails the size test, and CodecIndexFor returns -1.
    if (name.isEmpty() && codecSetting >= 0 && codecSetting < 99 && codecSetting < static_cast<int>(codecs.size()))
        return codecSetting;
    return CodecIndexFor(codecs, name);
}

QString CodecCaption(const VideoCodec &codec)
{
    return QStringLiteral("%1 (%2, %3)").arg(codec.longName, codec.name, codec.tag);
}

void QuietFfmpegLog()
{
    // Sets FFmpeg's process-wide log level.
    av_log_set_level(AV_LOG_QUIET);
}

} // namespace tegulor
