/*
 * Builds the work copy of the source picture: when CBFilter is set, the photo filter settings read
 * from the options are merged into Working; otherwise Working is only converted to ARGB32.
 */
#include "picture/workpicture.h"

#include "core/options.h"
#include "picture/imaging.h"
#include "picture/photofilter.h"
#include "picture/sourcepicture.h"

namespace tegulor {

QImage ProcessFilter(const SourcePicture &source, const Options &options)
{
    const PhotoFilterSettings filter = PhotoFilterSettings::from(options);
    return ApplyPhotoFilter(source.Working, filter.FilterShape, filter.FilterBar, filter.FilterFXBox);
}

QImage MakeWorkPicture(const SourcePicture &source, const Options &options)
{
    if (options.CBFilter)
        return ProcessFilter(source, options);
    return ToArgb32(source.Working); // shared: nothing writes into the work copy in place
}

} // namespace tegulor
