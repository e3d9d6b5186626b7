#pragma once
// Keeps the colour-filtered states of the source picture in step with the
// colour options: `Working` is `Clean` with the colour adjustments;
// `WithAlpha` and `HasTransparency` carry the file's own alpha and, with
// "Apply transparency" (CBTrans) and a key point inside the picture, the
// chroma key. The photo filter is not burnt into `Working`: the run
// composes it (ProcessFilter), the source view shows it over `Working`.
//
// Every colour handler of the window (weights, contrast, saturation, the
// filter, the key) and every preparation call UpdateSourceColours; it
// recomputes only when the picture or a value it depends on changed, and
// then clears PreparedPictureValid. A new load is picked up by itself
// (Clean is a new image then), so the adjustments shown by the controls
// always apply to the picture on screen.
#include <QImage>
#include <QRect>

namespace tegulor {

struct Options;
struct SourcePicture;

// True when something was recomputed.
bool UpdateSourceColours(SourcePicture &source, const Options &options);

// Whether KeyPoint lies inside the loaded picture.
bool KeyPointInside(const SourcePicture &source);

// The part of KeyArea inside the loaded picture (empty: no area). With
// "Apply transparency" an area replaces the key colour: the pixels inside
// it turn fully transparent, the others keep the adjusted picture and the
// file's own alpha.
QRect KeyAreaInside(const SourcePicture &source);

// Whether any pixel of the picture is not fully opaque.
bool HasTransparentPixels(const QImage &picture);

// The picture a run starts from before the crop and the resampling: the
// adjusted picture with the photo filter when CBFilter is checked, with the
// alpha of WithAlpha when HasTransparency is true, opaque otherwise.
// Call UpdateSourceColours first.
QImage PreparedSourcePicture(const SourcePicture &source, const Options &options);

} // namespace tegulor
