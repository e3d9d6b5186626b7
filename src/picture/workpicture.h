#pragma once
// The first step of every picture preparation: the copy of the source picture
// that is cropped and resampled.
//
// The colour adjustments (channel weights,
// contrast, saturation) already live in `Working`, which they change in
// place from `Clean`. The photo filter lives in `FilterLayer` and is only
// burnt in here: when "Apply photo filter" (CBFilter) is checked,
// MakeWorkPicture returns ProcessFilter(source, options), the layers merged
// into one picture (blend effect FilterFXBox, strength FilterBar, colour
// FilterShape; see photofilter.h).
#include <QImage>

namespace tegulor {

struct Options;
struct SourcePicture;

// `ProcessFilter`: Working with FilterLayer composed over it by the chosen
// blend effect, as one picture (Format_ARGB32, Working's alpha kept).
QImage ProcessFilter(const SourcePicture &source, const Options &options);

// The work copy: ProcessFilter when CBFilter is checked, else a copy of
// Working.
QImage MakeWorkPicture(const SourcePicture &source, const Options &options);

} // namespace tegulor
