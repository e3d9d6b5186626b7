/*
 * Turns the user's resize method, given by its list index, into a resampling call. It also
 * supplies the English method names and the filter names, whose list positions match the
 * ResizeMethod and ResampleFilter values.
 */
#include "picture/resampling.h"

#include "picture/resamplefilters.h"
#include "picture/smartresample.h"

namespace tegulor {

ResizeMethod ResizeMethodFromIndex(int resizeBox)
{
    switch (resizeBox) {
    case 1:
        return ResizeMethod::Sharp;
    case 2:
        return ResizeMethod::Balanced;
    case 3:
        return ResizeMethod::Smart;
    default:
        return ResizeMethod::Smooth;
    }
}

QStringList ResizeMethodNames()
{
    return {QStringLiteral("Smooth (linear)"), QStringLiteral("Sharp (nearest neighbor)"),
            QStringLiteral("Balanced (bicubic)"), QStringLiteral("Smart (preserve edges)")};
}

QStringList ResampleFilterNames()
{
    // A name's position equals the number of the matching ResampleFilter enumerator: rfNone 0,
    // rfNearest 7, rfFastLinear 9, rfBicubic 11.
    return {QStringLiteral("rfNone"),     QStringLiteral("rfTriangle"),   QStringLiteral("rfHermite"),
            QStringLiteral("rfBell"),     QStringLiteral("rfBSpline"),    QStringLiteral("rfLanczos3"),
            QStringLiteral("rfMitchell"), QStringLiteral("rfNearest"),    QStringLiteral("rfLinear"),
            QStringLiteral("rfFastLinear"), QStringLiteral("rfBilinear"), QStringLiteral("rfBicubic"),
            QStringLiteral("rfProjectBW"), QStringLiteral("rfProjectWB")};
}

QImage ResampleByMethod(const QImage &source, int width, int height, ResizeMethod method,
                        Progress &progress)
{
    // Smooth, and any value the switch does not return for, reaches the FastLinear call below.
    // Sharp uses filter None, which takes each target pixel's top-left source pixel rather than
    // the one under its centre.
    switch (method) {
    case ResizeMethod::Sharp:
        return Resample(source, width, height, ResampleFilter::None, progress);
    case ResizeMethod::Balanced:
        return Resample(source, width, height, ResampleFilter::Bicubic, progress);
    case ResizeMethod::Smart:
        return SmartResample(source, width, height, progress);
    case ResizeMethod::Smooth:
        break;
    }
    return Resample(source, width, height, ResampleFilter::FastLinear, progress);
}

} // namespace tegulor
