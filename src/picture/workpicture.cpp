#include "picture/workpicture.h"

#include "core/options.h"
#include "picture/imaging.h"
#include "picture/sourcepicture.h"

namespace tegulor {

QImage ProcessFilter(const SourcePicture &source, const Options &options)
{
    // The photo filter's blend effects are not written yet: the merged
    // picture is the base layer alone.
    Q_UNUSED(options);
    return ToArgb32(source.Working).copy();
}

QImage MakeWorkPicture(const SourcePicture &source, const Options &options)
{
    if (options.CBFilter)
        return ProcessFilter(source, options);
    return ToArgb32(source.Working).copy();
}

} // namespace tegulor
