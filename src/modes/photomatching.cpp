/*
 * Gives each stud of a prepared picture the library picture with the nearest 3 x 3 layout, and
 * writes that picture's colour into the mosaic. PhotoCandidateChooser works out once whether every
 * candidate, some, or none has a ticked colour. With all ticked it picks the winner from a reused
 * distance buffer; otherwise it falls back to the full sort. Every choice is memoised by the block
 * layout's bytes. PhotoMatch must re-resolve each picture's ColourIndex before constructing the
 * chooser, because the chooser reads those indices in its constructor. MatchPhotoMosaic prepares
 * the picture's colours before matching and applies the poster reduction afterwards.
 */
#include "modes/photomatching.h"

#include "core/options.h"
#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "engine/matching/colourmatching.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"
#include "engine/matching/shellsortwinner.h"

#include <QHash>
#include <string>
#include <unordered_map>

namespace tegulor {

namespace {

// Sets the block size passed to CellLayoutOfBlock. A 16-pixel block gives cells of Round(13 / 3) =
// 4 pixels, with a sample step of Round(4 / 8 + 0.5) = 1, so every cell pixel is sampled.
constexpr int kBlockPixels = 16; // pixels per stud of the matched copy

bool colourTicked(const BrickLibrary &library, int colour)
{
    // An index out of range, such as -1 for a picture whose group no longer names a colour, counts
    // as unticked.
    return colour >= 0 && colour < library.ColourCount && library.colours[static_cast<size_t>(colour)].Ticked;
}

std::string memoKey(const CellLayout &layout)
{
    // Builds a 27-byte key, one byte for each of 9 cells times 3 channels; channel values from 0
    // to 255 each fit one byte, so distinct layouts give distinct keys.
    std::string key(27, '\0');
    size_t k = 0;
    for (const auto &cell : layout.cells)
        for (int v : cell)
            key[k++] = static_cast<char>(v);
    return key;
}

} // namespace

int ChooseCandidateBySort(const CellLayout &block, const PictureFolderAnalysis &analysis,
                          const BrickLibrary &library)
{
    const int n = static_cast<int>(analysis.CandidateOrder.size());
    // Slot 0 is left unused because ShellSortPairs sorts positions 1..n.
    std::vector<int> distances(static_cast<size_t>(n) + 1, 0);
    std::vector<int> order(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const int picture = analysis.CandidateOrder[static_cast<size_t>(i)];
        distances[static_cast<size_t>(i) + 1] =
            LayoutDistance(block, analysis.Pictures[static_cast<size_t>(picture)].Cells);
        order[static_cast<size_t>(i) + 1] = picture;
    }
    if (n > 0)
        ShellSortPairs(distances, order, n);
    // Walks the sorted order and returns the first picture whose colour is ticked; returns -1 when
    // there are no candidates or none is ticked.
    for (int i = 1; i <= n; ++i)
        if (colourTicked(library, analysis.Pictures[static_cast<size_t>(order[static_cast<size_t>(i)])].ColourIndex))
            return order[static_cast<size_t>(i)];
    return -1;
}

// Holds references only, so the analysis and the library must outlive the chooser; the memo
// assumes neither the ticks nor the pictures change meanwhile.
struct PhotoCandidateChooser::Impl {
    const PictureFolderAnalysis &analysis;
    const BrickLibrary &library;
    bool allTicked = true;
    bool anyTicked = false;
    std::vector<int> distances;
    ShellSortWinner winner;
    std::unordered_map<std::string, int> memo;
    int memoHits = 0;

    Impl(const PictureFolderAnalysis &a, const BrickLibrary &l) : analysis(a), library(l) {}
};

PhotoCandidateChooser::PhotoCandidateChooser(const PictureFolderAnalysis &analysis, const BrickLibrary &library)
    : m(std::make_unique<Impl>(analysis, library))
{
    // Both flags are fixed here from the pictures' current ColourIndex values.
    for (int picture : analysis.CandidateOrder) {
        const bool ticked = colourTicked(library, analysis.Pictures[static_cast<size_t>(picture)].ColourIndex);
        m->allTicked = m->allTicked && ticked;
        m->anyTicked = m->anyTicked || ticked;
    }
    // The buffer is sized once and reused by every all-ticked choose call.
    m->distances.resize(analysis.CandidateOrder.size());
}

PhotoCandidateChooser::~PhotoCandidateChooser() = default;

bool PhotoCandidateChooser::anyTicked() const
{
    return m->anyTicked;
}

int PhotoCandidateChooser::memoHits() const
{
    return m->memoHits;
}

int PhotoCandidateChooser::choose(const CellLayout &block)
{
    // Returns -1 when nothing can win, without touching the memo or the hit count.
    if (!m->anyTicked)
        return -1;
    std::string key = memoKey(block);
    if (const auto found = m->memo.find(key); found != m->memo.end()) {
        ++m->memoHits;
        return found->second;
    }
    int chosen;
    if (m->allTicked) {
        // Every candidate may win: the sort's first element, found without
        // sorting (the same element ShellSortPairs leaves first).
        const PictureFolderAnalysis &a = m->analysis;
        const int n = static_cast<int>(a.CandidateOrder.size());
        for (int i = 0; i < n; ++i)
            m->distances[static_cast<size_t>(i)] =
                LayoutDistance(block, a.Pictures[static_cast<size_t>(a.CandidateOrder[static_cast<size_t>(i)])].Cells);
        // The winner is a position in CandidateOrder, which the next line maps to a picture index.
        const int first = m->winner.winner(m->distances.data(), n);
        chosen = a.CandidateOrder[static_cast<size_t>(first)];
    } else {
        // With only some colours ticked, the nearest candidate may be unticked, so the full sort
        // is needed to find the first ticked one.
        chosen = ChooseCandidateBySort(block, m->analysis, m->library);
    }
    m->memo.emplace(std::move(key), chosen);
    return chosen;
}

PhotoMatchOutcome PhotoMatch(const QImage &picture, const BrickLibrary &library, MosaicState &state,
                             PhotoMosaicState &photo, Progress &progress)
{
    PhotoMatchOutcome outcome;
    const int w = picture.width();
    const int h = picture.height();
    // Pictures find their colour by their group's name, so a table whose
    // colours were sorted since the analysis still matches alike.
    QHash<QString, int> colourByName;
    for (int c = 0; c < library.ColourCount; ++c)
        colourByName.insert(library.colours[static_cast<size_t>(c)].Name, c);
    for (PictureRecord &p : photo.analysis.Pictures)
        p.ColourIndex = colourByName.value(p.Group, -1);
    PhotoCandidateChooser chooser(photo.analysis, library);
    photo.ChosenPicture.resize(std::max(0, w), std::max(0, h), -1);
    photo.MemoHits = 0;
    if (!chooser.anyTicked()) {
        outcome.noTickedColour = true;
        return outcome;
    }
    state.MosaicGrid.resize(w, h, 0);
    // One pixel per stud; each visited pixel is overwritten with the chosen colour.
    QImage studs = picture.convertToFormat(QImage::Format_ARGB32);
    // The 16-times-scaled copy that the stud blocks are cut from; for example, a 40 x 30 picture
    // becomes 640 x 480.
    const QImage blocks = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(w * kBlockPixels, h * kBlockPixels, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    // For example, 25 studs give (25 + 9) / 10 = 3 steps; the minimum of 1 covers an empty
    // picture.
    progress.start(std::max(1, (w * h + 9) / 10), QStringLiteral("Matching pictures"));
    int visited = 0;
    // Goes column by column. A cancel breaks the inner loop, and the outer condition then stops
    // the run.
    for (int x = 0; x < w && !outcome.cancelled; ++x) {
        for (int y = 0; y < h; ++y) {
            // Checks for a cancel before studs 0, 10, 20 and so on, so the last stud checked is
            // visited before it is counted.
            if (visited % 10 == 0) {
                if (!progress.active()) {
                    outcome.cancelled = true;
                    break;
                }
                progress.step();
            }
            ++visited;
            const CellLayout layout =
                CellLayoutOfBlock(blocks, x * kBlockPixels, y * kBlockPixels, kBlockPixels, kBlockPixels);
            const int chosen = chooser.choose(layout);
            // chosen cannot be -1 here, because the anyTicked check above returned early
            // otherwise.
            const PictureRecord &p = photo.analysis.Pictures[static_cast<size_t>(chosen)];
            photo.ChosenPicture.at(x, y) = chosen;
            state.MosaicGrid.at(x, y) = p.ColourIndex;
            studs.setPixel(x, y, library.colours[static_cast<size_t>(p.ColourIndex)].Colour32);
        }
    }
    photo.MemoHits = chooser.memoHits();
    outcome.memoHits = photo.MemoHits;
    state.StudPicture = studs;
    progress.finish();
    return outcome;
}

PhotoMatchOutcome MatchPhotoMosaic(QImage &picture, const Options &options, const BrickLibrary &library,
                                   MosaicState &state, PhotoMosaicState &photo, const QString &tempFolder,
                                   Progress &progress)
{
    ApplyColourMode(picture, options.ColourBox, options.DithMix, library, tempFolder, progress);
    // Reduces to the colour count only when a limit is set and no iteration is requested.
    if (options.CBLimit && !options.CBIterate)
        ReduceToColourCount(picture, Round(options.ColLimit));
    PhotoMatchOutcome outcome = PhotoMatch(picture, library, state, photo, progress);
    // On an early return, the caller's picture keeps its prepared colours and is not replaced by
    // the stud picture.
    if (outcome.noTickedColour || outcome.cancelled)
        return outcome;
    if (options.CBCartoon) {
        QImage studs = state.StudPicture;
        // The poster reduction works on a copy, and its result is converted back to ARGB32 for the
        // stud picture.
        const MatchOutcome poster = ReduceToPosterColours(studs, library, options.PosterEdit, state, progress);
        outcome.cancelled = outcome.cancelled || poster.cancelled;
        state.StudPicture = studs.convertToFormat(QImage::Format_ARGB32);
    }
    // Hands the matched stud picture back to the caller in place of the prepared one.
    picture = state.StudPicture;
    return outcome;
}

} // namespace tegulor
