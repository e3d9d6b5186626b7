#pragma once
// The video encoders offered for a video mosaic: those the AVI writer can
// store that also open here at 320 x 240 (which drops hardware encoders
// without their device and encoders of one fixed frame size), sorted by name,
// each with the four-character code the AVI file carries.
#include <QString>
#include <vector>

namespace tegulor {

struct VideoCodec {
    QString name;     // the encoder's name, stored in the settings ("CodecName")
    QString tag;      // four-character code in the AVI file, e.g. "CRAM"
    QString longName; // e.g. "Microsoft Video-1"
};

// The default encoder: Microsoft Video-1.
inline constexpr const char *DefaultVideoCodec = "msvideo1";

// `FillCodecList`: worked out once per run of the program (opening every
// encoder takes a moment); later calls return the same list.
const std::vector<VideoCodec> &FillCodecList();

// Index of `name` in `codecs`; else of the default encoder; else 0 (-1 for
// an empty list).
int CodecIndexFor(const std::vector<VideoCodec> &codecs, const QString &name);

// The encoder chosen at start from the settings: the one stored by name
// (key "CodecName"), or the default when that one is gone; a settings file
// without a name keeps its index (key "Codec") when it is below 99 and in
// the list. The index alone would pick another encoder whenever the list
// changes (an FFmpeg upgrade adds or drops encoders). -1 for an empty list.
int ChosenCodecIndex(const std::vector<VideoCodec> &codecs, const QString &name, int codecSetting);

// The entry of a codec list box: "Microsoft Video-1 (msvideo1, CRAM)".
QString CodecCaption(const VideoCodec &codec);

// Silences FFmpeg's own console log: the callers report every failure in
// one line of their own.
void QuietFfmpegLog();

} // namespace tegulor
