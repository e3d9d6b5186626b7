#include "app/projectfile.h"

#include "app/appstate.h"
#include "app/spreadsheetsettings.h"
#include "app/tableloading.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/render/shades.h"
#include "library/datasetcheck.h"
#include "library/datasetwriter.h"
#include "library/librarykind.h"
#include "library/xmlnodes.h"
#include "library/xmltextbuilder.h"
#include "picture/chromakey.h"
#include "picture/loadpicture.h"
#include "picture/photofilter.h"
#include "picture/studgridsizing.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace tegulor {

namespace {

// The depth switch's element. Its traditional name, 3Ddepth, starts with a
// digit, which no XML name may: no XML reader would open such a file.
constexpr const char *ThreeDDepthElement = "_3Ddepth";

// The largest grid a project may describe: the size spins' limit, doubled
// for the studs of a DUPLO grid.
constexpr int MaxProjectSide = 1296;

// Key points beyond any picture are kept as "outside" (nothing keyed).
constexpr int MaxPictureSide = 1 << 20;

// The builder's text without the declaration line, to be appended to a
// table's text.
QString bodyOf(const XmlTextBuilder &xml)
{
    const QString &text = xml.text();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
}

QString number(int value)
{
    return QString::number(value);
}

// The position of each table colour among the colours the writers put into
// `set` (the active ones), or -1 for a colour that is not written. The
// placement and the colour ticks are written in those positions, so they
// still name the right colours when the file is read back.
std::vector<int> writtenColourIndex(const BrickLibrary &library)
{
    std::vector<int> index(library.colours.size(), -1);
    int next = 0;
    for (size_t c = 0; c < library.colours.size(); ++c)
        if (library.colours[c].Active)
            index[c] = next++;
    return index;
}

QString dataText(const Grid<PlacementCell> &placement, const std::vector<int> *colourIndex)
{
    XmlTextBuilder xml;
    xml.open("data");
    for (int y = 0; y < placement.height(); ++y) {
        xml.open("ver", {{"column", number(y)}});
        for (int x = 0; x < placement.width(); ++x) {
            const PlacementCell &cell = placement.at(x, y);
            const bool piece = cell.isAnchor() || MinisteckL::isLCell(cell);
            const bool empty = cell.ColourIndex == -1 && cell.ExtentX == 0 && cell.ExtentY == 0;
            if (!piece && !empty)
                continue;
            int colour = cell.ColourIndex;
            if (piece && colourIndex) {
                if (colour < 0 || colour >= static_cast<int>(colourIndex->size())
                    || (*colourIndex)[static_cast<size_t>(colour)] < 0)
                    continue; // a colour that is no longer in the table
                colour = (*colourIndex)[static_cast<size_t>(colour)];
            }
            xml.open("hor", {{"row", number(x)}});
            xml.element("color", number(colour));
            xml.element("studhor", number(cell.ExtentX));
            xml.element("studver", number(cell.ExtentY));
            xml.close();
        }
        xml.close();
    }
    xml.close();
    return bodyOf(xml);
}

bool isDuploTable(BrickLibrary &library, const BrickLinkData &catalogue)
{
    // The kind flags are set again by the load right after the blocks are
    // read; classifying here only tells how the grid is kept.
    ClassifyShapes(library, catalogue);
    return library.IsTwoPlus && library.IsDuplo;
}

// Reads the children of `settings` by name, without regard to case. Every
// reader throws XmlValueError when the element is missing or its value is
// not what it must be.
class SettingsReader {
public:
    explicit SettingsReader(const pugi::xml_node &settings) : m_settings(settings) {}

    QString text(const char *name) const
    {
        const pugi::xml_node node = FindChild(m_settings, name);
        if (!node)
            throw XmlValueError("missing setting");
        return NodeText(node);
    }
    int whole(const char *name, int lo, int hi) const
    {
        const std::optional<int> value = ParseWholeNumber(text(name));
        if (!value)
            throw XmlValueError("setting is not a whole number");
        return std::clamp(*value, lo, hi);
    }
    bool flag(const char *name) const
    {
        const QString value = text(name).trimmed();
        if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        throw XmlValueError("setting is not True or False");
    }

private:
    pugi::xml_node m_settings;
};

// Reads `settings` and `data` for the table load.
class ProjectBlockReader {
public:
    ProjectBlockReader(AppState &state, Dialogs &dialogs, ProjectContents &contents)
        : m_state(state), m_dialogs(dialogs), m_contents(contents)
    {
    }

    // False when the blocks are damaged.
    bool apply(const pugi::xml_node &settings, const pugi::xml_node &data)
    {
        m_contents = ProjectContents{};
        m_contents.hasSettings = static_cast<bool>(settings);
        m_contents.hasData = static_cast<bool>(data);
        if (settings && !readSettings(settings))
            return false;
        if (data)
            readData(data);
        return !m_contents.damaged;
    }

    void restoreTicks(BrickLibrary &library) const
    {
        const size_t n = std::min(m_contents.activeColours.size(), library.colours.size());
        for (size_t c = 0; c < n; ++c)
            library.colours[c].Ticked = m_contents.activeColours[c];
    }

private:
    bool readSettings(const pugi::xml_node &settings)
    {
        Options &o = m_state.options;
        const pugi::xml_node active = FindChild(settings, "activecolors");
        const int p = ChildPosition(active);
        m_contents.fullSettings = p > 17;
        const SettingsReader r(settings);
        try {
            m_state.SourceFile = r.text("sourcefile");
            o.HorSize = r.whole("horsize", 1, MaxProjectSide);
            o.VerSize = r.whole("versize", 1, MaxProjectSide);
            o.CBAutoCrop = r.flag("autocrop");
            o.CBFilter = r.flag("applyfilter");
            o.FilterBar = r.whole("filteramount", 0, 100);
            o.FilterFXBox = r.whole("filtertype", 0, BlendEffectCount - 1);
            o.FilterShape = XboxToRgb(static_cast<unsigned>(r.whole("filtercolor", 0, 0xFFFFFF))) & 0xFFFFFFu;
            o.CB3D = r.flag(ThreeDDepthElement);
            o.DepthSpin = r.whole("depth", 0, 60);
            o.MultSpin = r.whole("multiplier", 8, 60);
        } catch (const XmlValueError &) {
            m_contents.damaged = true;
            return false;
        }
        // A file without it, or with a value that cannot be read, gets the
        // balanced method.
        try {
            o.ResizeBox = r.whole("sharpedges", 0, 3);
        } catch (const XmlValueError &) {
            o.ResizeBox = 2;
        }
        try {
            o.ColourBox = r.whole("colortype", 0, 6);
            o.DithMix = r.whole("dithermix", 0, 100);
            o.RedSpin = r.whole("redweight", -10, 10);
            o.GreenSpin = r.whole("greenweight", -10, 10);
            o.BlueSpin = r.whole("blueweight", -10, 10);
        } catch (const XmlValueError &) {
            m_contents.damaged = true;
            return false;
        }
        // Only the full set carries these; `board` and `autosize` are
        // written but never read back.
        if (m_contents.fullSettings) {
            try {
                o.CBSideways = r.flag("sideways");
                o.BaseBox = r.whole("base", 0, 1000);
                o.CBVer = r.flag("rotate");
                o.UsedLimit = r.whole("uselimit", 0, MaxProjectSide * MaxProjectSide);
                o.UsedLimitPerc = r.whole("limitperc", 0, 100);
                o.ColLimit = r.whole("collimit", 0, 100000);
                o.IterQuality = r.whole("iterqual", 1, 10);
                o.CBLimit = r.flag("climit");
                o.CBIterate = r.flag("citer");
                o.CBHue = r.flag("usehue");
                o.ContrastBar = r.whole("contrast", -20, 20);
                o.SatBar = r.whole("saturation", -20, 20);
                o.CBMini1x1 = r.flag("usemini1x1");
                o.CBMiniLshap = r.flag("uselshape");
                o.CBMiniOpt = r.flag("optimmini");
                o.CBBead1 = r.flag("useartkal");
                o.CBBead2 = r.flag("usehama");
                o.CBBead3 = r.flag("useperler");
                o.CBBead4 = r.flag("usenabbi");
            } catch (const XmlValueError &) {
                m_contents.damaged = true;
            }
        }
        readKey(r);
        for (const pugi::xml_node &tick : ElementChildren(active))
            m_contents.activeColours.push_back(
                NodeText(tick).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);

        MosaicState &mosaic = m_state.mosaic;
        mosaic.GridWidth = Round(o.HorSize);
        mosaic.GridHeight = Round(o.VerSize);
        // A DUPLO run leaves the size boxes at the halved grid and the
        // placement in studs, twice as wide and high.
        const int factor = isDuploTable(m_state.library, m_state.bricklink) ? 2 : 1;
        mosaic.StoredPlacement.resize(mosaic.GridWidth * factor, mosaic.GridHeight * factor, PlacementCell{});
        mosaic.BrickPlacement.resize(mosaic.GridWidth, mosaic.GridHeight, PlacementCell{});

        if (!QFileInfo(m_state.SourceFile).isFile()) {
            m_contents.pictureMissing = true;
            const InterfaceTexts &texts = m_state.texts;
            m_dialogs.error(texts.it(418) + QStringLiteral("\r(\"") + m_state.SourceFile
                            + QStringLiteral("\")\r") + texts.it(419));
        }
        return true;
    }

    // The chroma key, when the file carries it (older files and other
    // writers do not): a group that cannot be read leaves the key as it was;
    // values out of range are clamped like the others.
    void readKey(const SettingsReader &r)
    {
        try {
            const bool on = r.flag("applytrans");
            const QPoint point(r.whole("keyx", -1, MaxPictureSide), r.whole("keyy", -1, MaxPictureSide));
            const int tolerance = r.whole("tolerance", 0, ToleranceLimit);
            const int feather = r.whole("feather", 0, FeatherLimit);
            Options &o = m_state.options;
            o.CBTrans = on;
            o.TolBar = tolerance;
            o.FeathBar = feather;
            m_state.source.KeyPoint = point;
        } catch (const XmlValueError &) {
        }
    }

    // The cells go into StoredPlacement; the first bad one ends the reading
    // and marks the file as damaged, keeping what was read before it.
    void readData(const pugi::xml_node &data)
    {
        Grid<PlacementCell> &stored = m_state.mosaic.StoredPlacement;
        if (!m_contents.hasSettings)
            stored.resize(0, 0, PlacementCell{});
        stored.fill(PlacementCell{});
        const int w = stored.width();
        const int h = stored.height();
        const int colours = m_state.library.ColourCount;
        // Studs taken by a piece read so far, so that no two pieces overlap.
        std::vector<unsigned char> taken(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        auto take = [&](int x, int y) {
            unsigned char &t = taken[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (t)
                return false;
            t = 1;
            return true;
        };
        try {
            for (const pugi::xml_node &row : ElementChildren(data)) {
                const std::optional<int> y = ParseWholeNumber(row.first_attribute().value());
                if (!y || *y < 0 || *y >= h)
                    throw XmlValueError("row outside the grid");
                for (const pugi::xml_node &entry : ElementChildren(row)) {
                    const std::optional<int> x = ParseWholeNumber(entry.first_attribute().value());
                    if (!x || *x < 0 || *x >= w)
                        throw XmlValueError("column outside the grid");
                    PlacementCell cell;
                    cell.ColourIndex = wholeChild(entry, "color");
                    cell.ExtentX = wholeChild(entry, "studhor");
                    cell.ExtentY = wholeChild(entry, "studver");
                    if (cell.isAnchor()) {
                        if (cell.ColourIndex < 0 || cell.ColourIndex >= colours || cell.ExtentX > w - *x
                            || cell.ExtentY > h - *y)
                            throw XmlValueError("piece outside the grid or the table");
                        for (int dy = 0; dy < cell.ExtentY; ++dy)
                            for (int dx = 0; dx < cell.ExtentX; ++dx)
                                if (!take(*x + dx, *y + dy))
                                    throw XmlValueError("pieces overlap");
                    } else if (MinisteckL::isLCell(cell)) {
                        if (cell.ColourIndex < 0 || cell.ColourIndex >= colours || cell.ExtentY < MinisteckL::RightUp
                            || cell.ExtentY > MinisteckL::ArmRight || !take(*x, *y))
                            throw XmlValueError("bad L-shaped piece");
                    } else if (cell.ColourIndex == -1 && cell.ExtentX == 0 && cell.ExtentY == 0) {
                        if (!take(*x, *y))
                            throw XmlValueError("empty stud under a piece");
                    } else {
                        throw XmlValueError("not a piece");
                    }
                    stored.at(*x, *y) = cell;
                }
            }
        } catch (const XmlValueError &) {
            m_contents.damaged = true;
        }
    }

    static int wholeChild(const pugi::xml_node &entry, const char *name)
    {
        const pugi::xml_node node = FindChild(entry, name);
        if (!node)
            throw XmlValueError("missing value");
        const std::optional<int> value = ParseWholeNumber(node.child_value());
        if (!value)
            throw XmlValueError("value is not a whole number");
        return *value;
    }

    AppState &m_state;
    Dialogs &m_dialogs;
    ProjectContents &m_contents;
};

} // namespace

QString ProjectSettingsText(const AppState &state, bool full)
{
    const Options &o = state.options;
    XmlTextBuilder xml;
    xml.open("settings");
    xml.element("sourcefile", state.SourceFile);
    xml.element("horsize", number(Round(o.HorSize)));
    xml.element("versize", number(Round(o.VerSize)));
    xml.element("autocrop", BoolText(o.CBAutoCrop));
    xml.element("applyfilter", BoolText(o.CBFilter));
    xml.element("filteramount", number(o.FilterBar));
    xml.element("filtertype", number(o.FilterFXBox));
    xml.element("filtercolor", QString::number(RgbToXbox(0xFF000000u | o.FilterShape)));
    xml.element(ThreeDDepthElement, BoolText(o.CB3D));
    xml.element("depth", number(Round(o.DepthSpin)));
    xml.element("multiplier", number(Round(o.MultSpin)));
    if (full)
        xml.element("sharpedges", number(o.ResizeBox));
    xml.element("colortype", number(o.ColourBox));
    xml.element("dithermix", number(o.DithMix));
    xml.element("redweight", number(o.RedSpin));
    xml.element("greenweight", number(o.GreenSpin));
    xml.element("blueweight", number(o.BlueSpin));
    if (full) {
        xml.element("sideways", BoolText(o.CBSideways));
        xml.element("board", BoolText(o.CBBoard));
        xml.element("base", number(o.BaseBox));
        xml.element("rotate", BoolText(o.CBVer));
        xml.element("autosize", BoolText(o.CBAutoSize));
        xml.element("uselimit", number(o.UsedLimit));
        xml.element("limitperc", number(Round(o.UsedLimitPerc)));
        xml.element("collimit", number(Round(o.ColLimit)));
        xml.element("iterqual", number(o.IterQuality));
        xml.element("climit", BoolText(o.CBLimit));
        xml.element("citer", BoolText(o.CBIterate));
        xml.element("usehue", BoolText(o.CBHue));
        xml.element("contrast", number(o.ContrastBar));
        xml.element("saturation", number(o.SatBar));
        xml.element("usemini1x1", BoolText(o.CBMini1x1));
        xml.element("uselshape", BoolText(o.CBMiniLshap));
        xml.element("optimmini", BoolText(o.CBMiniOpt));
        xml.element("useartkal", BoolText(o.CBBead1));
        xml.element("usehama", BoolText(o.CBBead2));
        xml.element("useperler", BoolText(o.CBBead3));
        xml.element("usenabbi", BoolText(o.CBBead4));
    }
    // One tick per colour the table part holds, in its order.
    xml.open("activecolors");
    for (const LibraryColour &colour : state.library.colours)
        if (colour.Active)
            xml.element("color", BoolText(colour.Ticked));
    xml.close();
    // The chroma key comes after the colour ticks, where it does not move
    // `activecolors` (whose position tells the full set from the short one)
    // and where readers that do not know it pass it by.
    xml.element("applytrans", BoolText(o.CBTrans));
    xml.element("keyx", number(state.source.KeyPoint.x()));
    xml.element("keyy", number(state.source.KeyPoint.y()));
    xml.element("tolerance", number(o.TolBar));
    xml.element("feather", number(o.FeathBar));
    xml.close();
    return bodyOf(xml);
}

QString ProjectDataText(const Grid<PlacementCell> &placement)
{
    return dataText(placement, nullptr);
}

QString ProjectBlockText(const AppState &state)
{
    const bool ministeck = state.library.kind() == LibraryKind::Ministeck;
    QString block = ProjectSettingsText(state, !ministeck);
    const MosaicState &mosaic = state.mosaic;
    const Grid<PlacementCell> &placement = mosaic.BrickPlacement;
    // A run that stopped half way leaves a placement of another size (a
    // DUPLO grid not expanded again): it is no mosaic to keep.
    if (state.MosaicReady && placement.width() == mosaic.GridWidth && placement.height() == mosaic.GridHeight
        && placement.width() > 0 && placement.height() > 0) {
        const std::vector<int> index = writtenColourIndex(state.library);
        block += dataText(placement, &index);
    }
    return block;
}

bool WriteProjectFile(const AppState &state, const QString &path)
{
    try {
        const TableWriteContext context = TableWriteContextFor(state, ProjectBlockText(state));
        const LibraryKind kind = state.library.kind();
        QString text;
        if (kind == LibraryKind::Ministeck)
            text = BuildMinisteckTableText(state.library, context);
        else if (IsBrickKind(kind))
            text = BuildLegoTableText(state.library, context);
        if (!text.isEmpty() && SaveXmlText(text, path))
            return true;
    } catch (const std::exception &) {
        // Out of memory while building the text: reported like a failed save.
    }
    WriteLog(LogCode::E002);
    return false;
}

QString ProjectPathForName(const QString &projectsFolder, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")
        || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'))
        || trimmed.contains(QChar(0)))
        return {};
    return projectsFolder + QLatin1Char('/') + trimmed + QStringLiteral(".xml");
}

ProjectSaveOutcome SaveAsProject(const AppState &state, Dialogs &dialogs, QString *path)
{
    const InterfaceTexts &texts = state.texts;
    const std::optional<QString> name = dialogs.askText(texts.it(121), texts.it(120), QStringLiteral("MyProject"));
    if (!name)
        return ProjectSaveOutcome::Cancelled;
    const QString file = ProjectPathForName(state.folders.ProjectsFolder, *name);
    if (file.isEmpty()) {
        dialogs.warn(QStringLiteral("A project name cannot name a folder: \"%1\"").arg(*name));
        return ProjectSaveOutcome::BadName;
    }
    if (QFileInfo::exists(file)
        && !dialogs.askYesNo(texts.it(247) + QStringLiteral(" \"") + name->trimmed() + QStringLiteral("\" ")
                             + texts.it(248) + QLatin1Char('\r') + texts.it(249)))
        return ProjectSaveOutcome::Declined;
    if (!WriteProjectFile(state, file))
        return ProjectSaveOutcome::Failed;
    if (path)
        *path = file;
    return ProjectSaveOutcome::Saved;
}

TableLoadHooks ProjectLoadHooks(AppState &state, Dialogs &dialogs, ProjectContents &contents)
{
    auto reader = std::make_shared<ProjectBlockReader>(state, dialogs, contents);
    TableLoadHooks hooks;
    hooks.applyProject = [reader](const pugi::xml_node &settings, const pugi::xml_node &data) {
        return reader->apply(settings, data);
    };
    hooks.restoreProjectTicks = [reader](BrickLibrary &library) { reader->restoreTicks(library); };
    return hooks;
}

bool LoadProjectFile(AppState &state, const QString &path, Dialogs &dialogs, ProjectContents *contents,
                     TableLoadResult *result)
{
    ProjectContents read;
    TableLoadResult loaded;
    // The check may put DataFile back to OldDataFile; a project never
    // changes which table the next start loads.
    const QString dataFile = state.DataFile;
    const QString oldDataFile = state.OldDataFile;
    LoadTableFile(state, path, dialogs, ProjectLoadHooks(state, dialogs, read), &loaded);
    state.DataFile = dataFile;
    state.OldDataFile = oldDataFile;
    if (loaded.documentRead)
        state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    if (contents)
        *contents = read;
    if (result)
        *result = loaded;
    return loaded.documentRead;
}

QImage PlacementPicture(const Grid<PlacementCell> &placement, const BrickLibrary &library)
{
    QImage picture(std::max(1, placement.width()), std::max(1, placement.height()), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    auto colourOf = [&](int c) {
        return c >= 0 && c < library.ColourCount ? library.colours[static_cast<size_t>(c)].Colour32
                                                 : QRgb(0xFFFFFFFFu);
    };
    for (int y = 0; y < placement.height(); ++y) {
        for (int x = 0; x < placement.width(); ++x) {
            const PlacementCell &cell = placement.at(x, y);
            if (MinisteckL::isLCell(cell)) {
                picture.setPixel(x, y, colourOf(cell.ColourIndex));
                continue;
            }
            if (!cell.isAnchor())
                continue;
            const QRgb rgb = colourOf(cell.ColourIndex);
            for (int dy = 0; dy < cell.ExtentY && y + dy < placement.height(); ++dy)
                for (int dx = 0; dx < cell.ExtentX && x + dx < placement.width(); ++dx)
                    picture.setPixel(x + dx, y + dy, rgb);
        }
    }
    return picture;
}

namespace {

// Puts a picture made in memory in place of the source picture.
void useStandInPicture(SourcePicture &source, const QImage &picture)
{
    source.Loaded = picture;
    source.Working = picture;
    source.Clean = picture;
    source.WithAlpha = QImage();
    source.HasTransparency = false;
    source.Width = picture.width();
    source.Height = picture.height();
    source.LastCrop = QRect();
    source.PreparedPictureValid = false;
}

} // namespace

ProjectOpenResult OpenProjectFile(AppState &state, const QString &path, Dialogs &dialogs, Progress &progress,
                                  const ProjectOpenHooks &hooks)
{
    ProjectOpenResult result;
    StudGridSizing &sizing = state.sizing;
    sizing.SizeUpdateLock = true;
    state.options.CBBoard = false;
    result.loaded = LoadProjectFile(state, path, dialogs, &result.contents);
    if (hooks.tableLoaded)
        hooks.tableLoaded();
    if (!result.loaded || !result.contents.hasSettings) {
        sizing.SizeUpdateLock = false;
        return result;
    }
    state.mosaic.RowHeightFactor = RowHeightFactorFor(state.options.CBSideways, state.library);

    if (QFileInfo(state.SourceFile).isFile()) {
        if (hooks.loadPicture) {
            hooks.loadPicture(state.SourceFile);
        } else {
            SizingContext ctx = state.sizingContext();
            LoadPicture(ctx, state.SourceFile);
        }
    }
    const Grid<PlacementCell> &stored = state.mosaic.StoredPlacement;
    const bool restore = result.contents.hasData && stored.width() > 0 && stored.height() > 0;
    // Nothing in memory to rebuild on: the stored placement stands in.
    if (!state.source.isLoaded() && restore)
        useStandInPicture(state.source, PlacementPicture(stored, state.library));

    sizing.SizeUpdateLock = false;
    {
        SizingContext ctx = state.sizingContext();
        SizeChange(ctx);
        SetBoardSize(ctx);
    }
    if (hooks.sized)
        hooks.sized();
    if (restore) {
        // The run restores the placement on the grid it was kept on.
        state.mosaic.GridWidth = stored.width();
        state.mosaic.GridHeight = stored.height();
    }
    sizing.SizeUpdateLock = restore;
    result.run = CreateMosaic(state, dialogs, progress, hooks.run);
    sizing.SizeUpdateLock = false;
    return result;
}

} // namespace tegulor
