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
    return ToArgb32(source.Working); // shared: nothing writes into the work copy in place
}

QImage MakeWorkPicture(const SourcePicture &source, const Options &options)
{
    if (options.CBFilter)
        return ProcessFilter(source, options);
    return ToArgb32(source.Working); // shared: nothing writes into the work copy in place
}

} // namespace tegulor
