/*
 * Writes the analyses of a source picture and of its rendered result as spreadsheets and layered
 * PSD files. A PsdSource adapter turns one picture and its PictureAnalysis into a merged image
 * plus one layer per used colour, each layer cropped to the bounding box of that colour's cells.
 * WriteAnalysisPsd checks that the picture and the analysis agree in size before encoding, and
 * savePsd wraps it in a QSaveFile so that a failed write leaves the target file as it was.
 * WriteAnalysisExports handles the source half, then the result half, and stops at the first
 * failure.
 */
#include "analysis/analysisexports.h"

#include "core/errorlog.h"
#include "output/psd/psdencoder.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

namespace tegulor {

namespace {

// An analysed picture as rows for the PSD encoder: layer i holds exactly the
// pixels of the i-th used colour.
class AnalysisPsdSource : public PsdSource {
public:
    // The bounding boxes come from one scan of the placement grid, where each cell widens the box
    // of its colour index and indices outside 0 to Pixels.size()-1 are ignored. The boxes are then
    // kept in LayerColours order, so layer i uses box i. A colour with no cells keeps an empty
    // QRect.
    AnalysisPsdSource(const QImage &picture, const PictureAnalysis &a)
        : m_picture(picture.convertToFormat(QImage::Format_RGB32))
        , m_analysis(a)
    {
        // One pass for every colour's box.
        const int n = static_cast<int>(a.Pixels.size());
        std::vector<QRect> boxes(static_cast<size_t>(n));
        for (int y = 0; y < a.BrickPlacement.height(); ++y)
            for (int x = 0; x < a.BrickPlacement.width(); ++x) {
                const int m = a.BrickPlacement.at(x, y).ColourIndex;
                if (m >= 0 && m < n)
                    boxes[static_cast<size_t>(m)] |= QRect(x, y, 1, 1);
            }
        for (int m : a.LayerColours)
            m_boxes.push_back(boxes[static_cast<size_t>(m)]);
    }

    QSize size() const override { return m_picture.size(); }
    int layerCount() const override { return static_cast<int>(m_analysis.LayerColours.size()); }

    PsdLayerInfo layer(int i) const override
    {
        // Falls back to the 1-based layer number when LayerNames is shorter, so the third layer
        // would be named "3".
        const QString name = i < m_analysis.LayerNames.size() ? m_analysis.LayerNames.at(i) : QString::number(i + 1);
        return {name, m_boxes[static_cast<size_t>(i)], true};
    }

    // Writes the layer colour, made opaque, only where a cell has that colour, with x measured
    // from the box's left edge, and records runs as (start, length) pairs that a directly
    // following cell extends. For example, with box left 10 and matches at x = 12, 13 and 15, the
    // spans are (2,2) and (5,1). The other pixels of out are left untouched.
    void layerRow(int i, int y, QRgb *out, std::vector<std::pair<int, int>> &spans) const override
    {
        spans.clear();
        const int m = m_analysis.LayerColours[static_cast<size_t>(i)];
        const QRgb colour = m_analysis.ColourValue[static_cast<size_t>(m)] | 0xFF000000u;
        const QRect box = m_boxes[static_cast<size_t>(i)];
        for (int x = box.left(); x <= box.right(); ++x) {
            if (m_analysis.BrickPlacement.at(x, y).ColourIndex != m)
                continue;
            out[x - box.left()] = colour;
            if (!spans.empty() && spans.back().first + spans.back().second == x - box.left())
                ++spans.back().second;
            else
                spans.push_back({x - box.left(), 1});
        }
    }

    // The merged image is the picture itself, converted to RGB32 in the constructor and forced
    // opaque here.
    void mergedRow(int y, QRgb *out) const override
    {
        const auto *line = reinterpret_cast<const QRgb *>(m_picture.constScanLine(y));
        std::transform(line, line + m_picture.width(), out, [](QRgb c) { return c | 0xFF000000u; });
    }

private:
    QImage m_picture;
    // Only a reference is held, so the analysis must outlive this object; WriteAnalysisPsd keeps
    // it alive for the whole WritePsd call.
    const PictureAnalysis &m_analysis;
    std::vector<QRect> m_boxes;
};

bool savePsd(const QString &path, const QImage &picture, const PictureAnalysis &a, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // error is written without a null check on these paths, so callers must pass a string;
    // WriteAnalysisExports passes a local one.
    if (!WriteAnalysisPsd(&file, picture, a, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool WriteAnalysisPsd(QIODevice *device, const QImage &picture, const PictureAnalysis &pictureAnalysis, QString *error)
{
    if (picture.size() != QSize(pictureAnalysis.BrickPlacement.width(), pictureAnalysis.BrickPlacement.height())) {
        if (error)
            *error = QStringLiteral("the picture and its analysis differ in size");
        return false;
    }
    QString reason;
    const bool ok = WritePsd(AnalysisPsdSource(picture, pictureAnalysis), device, &reason);
    if (!ok && error)
        *error = reason;
    return ok;
}

bool WriteAnalysisExports(const QString &folder, const QString &suffix, const AnalysisExports &exports,
                          const SourceAnalysis &analysis, const BrickLibrary &library, const InterfaceTexts &texts,
                          const AnalysisSheetSettings &settings, QStringList *written, QString *error)
{
    struct Part {
        bool xls, psd;
        const QString &stem;
        const char *code;
    };
    const Part parts[] = {{exports.SourceXls, exports.SourcePsd, AnalysedSourceName, LogCode::E042},
                          {exports.ResultXls, exports.ResultPsd, AnalysedResultName, LogCode::E044}};
    // The source part runs first, then the result part. On any failure the function returns at
    // once, and paths already appended to written stay there.
    for (const Part &part : parts) {
        if (!part.xls && !part.psd)
            continue;
        // The two parts are told apart by the address of the stem, which is the AnalysedSourceName
        // object itself only in the first entry.
        const bool source = &part.stem == &AnalysedSourceName;
        const QImage &picture = source ? analysis.Analysed : analysis.Result;
        // The analysis is computed only when at least one of the part's two exports is wanted, and
        // once for both of them.
        const PictureAnalysis pictureAnalysis =
            source ? AnalyzeSourcePicture(analysis, library) : AnalyzeRendered(analysis, library);
        const QString name = QDir(folder).filePath(part.stem + suffix);
        QString reason;
        if (part.xls) {
            // Only the stem is passed to the dump, while the written list records it with ".xls"
            // appended.
            if (!DumpAnalysisToSpreadSheet(name, pictureAnalysis, analysis, library, texts, settings, &reason)) {
                *error = reason;
                return false;
            }
            written->append(name + QStringLiteral(".xls"));
        }
        if (part.psd) {
            if (!savePsd(name + QStringLiteral(".psd"), picture, pictureAnalysis, &reason)) {
                // Only PSD failures go to the log, with E042 for the source and E044 for the
                // result.
                WriteLog(part.code);
                *error = reason;
                return false;
            }
            written->append(name + QStringLiteral(".psd"));
        }
    }
    return true;
}

} // namespace tegulor
