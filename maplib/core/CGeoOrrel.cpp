/*
 * Opens a tiled map from its index, loads and drops block files as the view moves, draws their
 * layers and finds objects in them. Open and AllLoadToMem build the block table through ReadIndex
 * and set m_bOpen, without which drawing and queries return 0. DrawLayers has PrepareBlocks bring
 * in the blocks in view, lets them draw layer by layer, and ends a text or building layer with a
 * pass over what was left in the view port. Queries match layers by identifier and ask the blocks,
 * mostly through FirstAnswer. The legend uses the document's own layer manager instead of the
 * caller's.
 */
#include "maplib/core/CGeoOrrel.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/IntegerConversion.h"
#include "maplib/core/XLayerShapes.h"
#include "maplib/io/WholeFile.h"
#include "platform/gdi/CodePage.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <span>

namespace {

// The fields from the base name on are contiguous: 344 + 200 = 544 for the count, whose four bytes
// put the first record at 548. A change to one offset moves those after it.
constexpr std::size_t ExtentAt = 8;
constexpr std::size_t BaseNameAt = 344;
constexpr std::size_t BaseNameSize = 200;
constexpr std::size_t BlockCountAt = 544;
constexpr std::size_t BlocksAt = 548;
constexpr std::size_t BlockRecordSize = 20;

// The layer records of a layer manager (none without one).
std::span<XLAYER_CTRL> LayersOf(CGeoXLayerManager* manager)
{
    if (!manager)
        return {};
    const auto count = static_cast<std::size_t>(std::max(0, manager->GetLayerCount()));
    // The span is cut to the shorter of the reported count and the vector, and a negative count
    // becomes 0. It points into the manager's own records, so it must not outlive a change to
    // m_pLayers.
    return {manager->m_pLayers.data(), std::min(count, manager->m_pLayers.size())};
}

// The caller checks that the bytes from at lie within the image. They are copied because a record
// need not be aligned for its type, and tagXBOUND must keep the field order and size of the file.
tagXBOUND XBoundIn(const std::vector<std::uint8_t>& image, std::size_t at)
{
    tagXBOUND bound;
    std::memcpy(&bound, image.data() + at, sizeof bound);
    return bound;
}

// The base name of the block files, or empty when the index does not hold a sound one: terminated
// within its bytes, not empty, no path separator.
std::string BaseNameOf(const std::vector<std::uint8_t>& image)
{
    // Needs an image of at least BlocksAt bytes. strnlen gives 200 when no zero is found, so the
    // longest accepted name has 199 bytes.
    const auto* at = reinterpret_cast<const char*>(image.data() + BaseNameAt);
    const std::size_t length = strnlen(at, BaseNameSize);
    if (length == 0 || length == BaseNameSize)
        return {};
    std::string name(at, length);
    // The name is joined to the index's folder to form the block paths; a separator in it would
    // make them point into another folder.
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return {};
    return name;
}

// Asks the blocks, for every layer of the table with the identifier, until one answers 1.
template <typename Ask>
int FirstAnswer(CGeoXLayerManager* table, std::uint32_t id, std::vector<CGeoXBlock>& blocks, Ask ask)
{
    for (const XLAYER_CTRL& layer : LayersOf(table)) {
        // Compared as unsigned, so a LayerID of -1 matches 0xFFFFFFFF. Several layers may carry
        // the same identifier: when no block answers for one, the search goes on with the next.
        if (static_cast<std::uint32_t>(layer.LayerID) != id)
            continue;
        for (CGeoXBlock& block : blocks)
            if (ask(block, layer.LayerID))
                return 1;
    }
    return 0;
}

bool IntersectsPoint(const CGeoXBound& bound, const POINT& point) { return bound.PointInBound(point) != 0; }

// A building of the temporary list raised by raise pixels; nothing when no ring is left.
void DrawRaisedBuilding(CGeoViewPort* vp, gdi::HDC dc, XOBJ_UNION* building, const CGeoXBound& view,
                        const CGeoXBound& grown, double raise)
{
    const auto* record = reinterpret_cast<const std::uint8_t*>(building);
    const layershape::Shape shape = xlayer::LoadShape(vp, record, xlayer::CountsAt(XLAYER_BUILDING), true);
    const tagXBOUND bound = shape.bound;
    layershape::DrawRings(vp, dc, shape, view.BoundInBound(&bound) != 0, grown, raise);
}

}  // namespace

CGeoOrrel::CGeoOrrel() { m_nKind = MAPFILE_ORREL; }

CGeoOrrel::~CGeoOrrel() = default;

// ---- opening

int CGeoOrrel::ReadIndex(const std::string& indexPath, int loadMapped)
{
    namespace fs = std::filesystem;
    // Everything is read into locals and the members are replaced only at the end, so a refused
    // index leaves no half-built block table.
    const auto whole = ReadWholeFile(indexPath);
    if (!whole)
        return 0;
    std::vector<std::uint8_t> image = std::move(*whole);
    // Covers all the fixed fields at once: the base name and the block count can be read below
    // without further range checks.
    if (image.size() < BlocksAt)
        return 0;
    // Widened to 64 bits so that the size sum cannot overflow for any int32 count. Three blocks,
    // for example, need 548 + 20 * 3 = 608 bytes; extra bytes at the end are accepted.
    const std::int64_t count = ReadInt32(image.data() + BlockCountAt);
    if (count < 0 || BlocksAt + BlockRecordSize * static_cast<std::uint64_t>(count) > image.size())
        return 0;
    const std::string base = BaseNameOf(image);
    if (base.empty())
        return 0;
    // An absolute path keeps the block paths valid if the working directory changes later. The
    // error code form does not throw for a failed lookup; the path is then used as given.
    std::error_code error;
    fs::path full = fs::absolute(fs::path(indexPath), error);
    if (error)
        full = fs::path(indexPath);
    std::string folder = full.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';

    std::vector<CGeoXBlock> blocks(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::size_t at = BlocksAt + BlockRecordSize * i;
        CGeoXBlock& block = blocks[i];
        block.m_Bound = XBoundIn(image, at);
        std::memcpy(&block.m_nFileSize, image.data() + at + 16, sizeof block.m_nFileSize);
        // A single block has no number in its name. With base "town", one block gives town.XIB,
        // while three give town_0.XIB, town_1.XIB and town_2.XIB, so the order of the records
        // decides which file belongs to which extent.
        block.m_strPath = count == 1 ? folder + base + ".XIB" : folder + base + "_" + std::to_string(i) + ".XIB";
        // loadMapped has three meanings: negative builds the table only, 0 loads each block
        // unmapped and 1 loads it mapped.
        if (loadMapped >= 0)
            block.Load(loadMapped);
    }
    m_strFolder = folder;
    m_Index = std::move(image);
    m_Blocks = std::move(blocks);
    // Limited to the int range. An accepted index has at least 548 bytes, so the result is never 0
    // and the callers can take 0 as failure.
    return static_cast<int>(std::min<std::size_t>(m_Index.size(), static_cast<std::size_t>(cartavel::Int32Max)));
}

int CGeoOrrel::Open(const std::string& indexPath, const std::string& serverUrl)
{
    // Closing first means a refused index leaves the document closed, not showing the previous
    // map. Close also empties m_strPath, so indexPath must not refer to that member.
    Close();
    m_strPath = indexPath;
    m_strServerURL = serverUrl;
    const int read = ReadIndex(indexPath, -1);
    if (read == 0)
        return 0;
    // Close does not reset this flag, so it is set here; left at 1 from an earlier AllLoadToMem,
    // it would stop blocks from being loaded for the view.
    m_bAllInMem = 0;
    m_bOpen = 1;
    return read;
}

int CGeoOrrel::AllLoadToMem(const std::string& indexPath, int mapped)
{
    Close();
    m_strPath = indexPath;
    // Reduced to 1 or 0 because ReadIndex takes a negative value as "load nothing": a mapped of -1
    // has to arrive as 1.
    const int read = ReadIndex(indexPath, mapped != 0 ? 1 : 0);
    if (read == 0)
        return 0;
    m_bAllInMem = 1;
    m_bOpen = 1;
    return read;
}

void CGeoOrrel::Close()
{
    // The server URL, m_bAllInMem and the legend's layer manager survive a close.
    m_Blocks.clear();
    m_Index.clear();
    m_strFolder.clear();
    m_strPath.clear();
    m_bOpen = 0;
}

// ---- drawing

void CGeoOrrel::Tidy(const CGeoXBound& rect)
{
    // With everything in memory DrawLayers skips PrepareBlocks, so a block unloaded here would not
    // be loaded again by a draw.
    if (m_bAllInMem)
        return;
    // Only drops blocks. Loading those in view is left to PrepareBlocks during a draw.
    for (CGeoXBlock& block : m_Blocks)
        if (!rect.IntersectBound(&block.m_Bound))
            block.UnLoad();
}

bool CGeoOrrel::PrepareBlocks(CGeoViewPort* vp, const CGeoXBound& view, bool masked)
{
    const double ds = vp->GetDisplayScale();
    bool visible = false;
    for (const XLAYER_CTRL& layer : LayersOf(vp->m_pLayerControls)) {
        // A coarse test of whether loading blocks is worthwhile; LayerShown still decides for each
        // layer. With MinZ 0, MaxZ 5000 and a scale of 8000, the layer counts as visible for a
        // draw without a mask but not for one with a mask.
        const bool underMax = layer.MaxZ == 0 || ds <= layer.MaxZ || layer.MaxZ >= 100000;
        if (underMax || (!masked && layer.MinZ == 0)) {
            visible = true;
            break;
        }
    }
    // Leaves before the block loop, so blocks already loaded stay loaded even if the view has
    // moved away from them.
    if (!visible)
        return false;
    for (CGeoXBlock& block : m_Blocks) {
        if (!view.IntersectBound(&block.m_Bound)) {
            block.UnLoad();
            continue;
        }
        if (block.IsOpen() || block.Load(block.m_strPath, 0))
            continue;
        // Reached only when the block is neither open nor loadable from disk. Without a server URL
        // the block is passed over and the draw goes on; with one, a failed fetch gives up the
        // whole draw.
        if (!m_strServerURL.empty() && !block.InternetLoad(block.m_strPath, m_strServerURL))
            return false;
    }
    return true;
}

bool CGeoOrrel::LayerShown(const CGeoViewPort* vp, const XLAYER_CTRL& layer, double ds)
{
    // While the view port is in scroll mode, only layers flagged for scrolling are drawn.
    if (!(layer.Flags & XLAYER_SCROLL) && vp->m_bScrollMode)
        return false;
    if (!(layer.Flags & XLAYER_SHOW))
        return false;
    // Both limits are inclusive and 0 means no limit. With MinZ 1000 and MaxZ 5000 a layer shows
    // at scales 1000 and 5000 but not at 999 or 5001.
    if (layer.MinZ != 0 && static_cast<double>(layer.MinZ) > ds)
        return false;
    if (layer.MaxZ != 0 && static_cast<double>(layer.MaxZ) < ds)
        return false;
    return true;
}

int CGeoOrrel::DrawLayers(CGeoViewPort* vp, const std::string* mask)
{
    if (!m_bOpen || !vp || vp->m_bRedraw == 0)
        return 0;
    const CGeoXBound view = vp->GetViewXBound();
    if (!m_bAllInMem && !PrepareBlocks(vp, view, mask != nullptr))
        return 0;
    const double ds = vp->GetDisplayScale();
    const std::span<XLAYER_CTRL> layers = LayersOf(vp->m_pLayerControls);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        XLAYER_CTRL& layer = layers[i];
        if (!LayerShown(vp, layer, ds))
            continue;
        // The mask goes by position in the layer table, not by LayerID, and can only hide a layer:
        // a '1' does not show one that LayerShown turned down.
        if (mask && i < mask->size() && (*mask)[i] == '0')
            continue;
        vp->SetLayerStyle(vp->GetDrawDC(), static_cast<int>(i));
        // The temporary list, the 3D flag and the label start are state of the view port and must
        // be set anew before the blocks draw. Otherwise DrawBuilding3D would raise an earlier
        // layer's buildings again and DrawTextsAfter would mark earlier labels.
        vp->ClearTempObjects();
        vp->m_bDraw3DLayer = layer.Type == XLAYER_BUILDING && vp->m_b3DBuildings == 1 && ds <= GetScale3D(layer) ? 1 : 0;
        vp->m_nLayerLabelStart = vp->m_nLabelCount;
        vp->m_bCustomStyle = (layer.Flags & XLAYER_CUSTOMSTYLE) ? 1 : 0;
        for (CGeoXBlock& block : m_Blocks)
            if (view.IntersectBound(&block.m_Bound))
                block.DrawLayer(vp, &layer);
        // These passes run after all blocks of the layer, so that buildings from neighbouring
        // blocks rise together; done per block, the lower floors of a later block could cover the
        // upper floors of an earlier one.
        if (layer.Type == XLAYER_TEXT)
            DrawTextsAfter(vp);
        else if (layer.Type == XLAYER_BUILDING && vp->m_bDraw3DLayer == 1)
            DrawBuilding3D(vp);
    }
    return 1;
}

int CGeoOrrel::Draw(CGeoViewPort* vp) { return DrawLayers(vp, nullptr); }

int CGeoOrrel::Draw(CGeoViewPort* vp, const std::string& mask) { return DrawLayers(vp, &mask); }

void CGeoOrrel::DrawTextsAfter(CGeoViewPort* vp)
{
    gdi::HDC dc = vp ? vp->GetDrawDC() : nullptr;
    if (!dc)
        return;
    const QFontMetrics metrics(dc->CurrentFont() ? dc->CurrentFont()->QtFont() : QFont());
    // No pass without a current symbol, or when the text offset is exactly 0 in x and one font
    // height in y.
    if (vp->m_nSymbol < 0 || (vp->m_nTextOffsetY == metrics.height() && vp->m_nTextOffsetX == 0))
        return;
    // The label count is kept apart from the vector, so the range is clamped at both ends to
    // positions that exist.
    const int end = std::min(vp->m_nLabelCount, static_cast<int>(vp->m_LabelPos.size()));
    for (int i = std::max(0, vp->m_nLayerLabelStart); i < end; ++i) {
        const POINT& at = vp->m_LabelPos[static_cast<std::size_t>(i)];
        vp->DrawSymbol(dc, at.x, at.y);
    }
}

void CGeoOrrel::DrawBuilding3D(CGeoViewPort* vp)
{
    gdi::HDC dc = vp ? vp->GetDrawDC() : nullptr;
    if (!dc || vp->m_nTempObjects <= 0)
        return;
    const int objects = std::min(vp->m_nTempObjects, CGeoViewPort::TempObjectSize);
    int floors = -999;
    for (int k = 0; k < objects; ++k)
        floors = std::max<int>(floors, vp->m_TempObjects[static_cast<std::size_t>(k)]->Building.Floors);
    // At least one pass is made, so buildings whose floor count is 0 or negative are still drawn
    // once.
    floors = std::max(floors, 1);
    const CGeoXBound view = vp->GetViewXBound();
    const CGeoXBound grown = layershape::Grown(view, vp->ClientToXWorld(10));
    // The raise per floor in pixels shrinks as the zoom value grows: at a zoom value of 0.5 it is
    // 4, which puts floor 3 at 12.
    const double u = 2.0 / vp->GetZoomValue();
    // Floors are the outer loop so that higher floors are painted over lower ones across all
    // buildings. For floor counts 0, 1 and 3, the first pass draws all three buildings and the
    // second and third only the last.
    for (int f = 1; f <= floors; ++f) {
        for (int k = 0; k < objects; ++k) {
            XOBJ_UNION* building = vp->m_TempObjects[static_cast<std::size_t>(k)];
            if (f > 1 && f > building->Building.Floors)
                continue;
            DrawRaisedBuilding(vp, dc, building, view, grown, f * u);
        }
    }
}

// ---- object queries

int CGeoOrrel::DrawObject(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, POINT& point, std::uint32_t* out)
{
    if (!m_bOpen || !vp)
        return 0;
    Tidy(vp->GetViewXBound());
    return FirstAnswer(vp->m_pLayerControls, id, m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        // The point is compared directly with block extents, so it must be in the map's integer
        // coordinates. The cheap extent test comes first and spares asking blocks that cannot hold
        // the point.
        return IntersectsPoint(block.m_Bound, point) && block.DrawObject(dc, vp, layer, point, out);
    });
}

int CGeoOrrel::ClickObject(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t& id, POINT& point, std::uint32_t* out)
{
    if (!m_bOpen || !vp)
        return 0;
    Tidy(vp->GetViewXBound());
    const double ds = vp->GetDisplayScale();
    // id is overwritten with each layer asked, so the request is kept apart; otherwise "any layer"
    // would narrow to the first one tried. After a miss, id holds the last layer asked, or its old
    // value if none qualified.
    const std::uint32_t wanted = id;
    const std::span<XLAYER_CTRL> layers = LayersOf(vp->m_pLayerControls);
    // Drawing runs from first to last, so going backwards tries the layer painted on top first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (wanted != 0xFFFFFFFFu && wanted != static_cast<std::uint32_t>(layer->LayerID))
            continue;
        if (!LayerShown(vp, *layer, ds))
            continue;
        id = static_cast<std::uint32_t>(layer->LayerID);
        for (CGeoXBlock& block : m_Blocks)
            if (IntersectsPoint(block.m_Bound, point) && block.DrawObject(dc, vp, layer->LayerID, point, out))
                return 1;
    }
    return 0;
}

int CGeoOrrel::DrawObjectsByID(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, std::int32_t objectID)
{
    if (!m_bOpen || !vp)
        return 0;
    Tidy(vp->GetViewXBound());
    // An identifier says nothing about position, so no block is ruled out by its extent here.
    return FirstAnswer(vp->m_pLayerControls, id, m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return block.DrawObjectsByID(dc, vp, layer, objectID);
    });
}

int CGeoOrrel::DrawObjectByID(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, std::int32_t objectID, POINT& point)
{
    if (!m_bOpen || !vp)
        return 0;
    Tidy(vp->GetViewXBound());
    return FirstAnswer(vp->m_pLayerControls, id, m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return block.DrawObjectByID(dc, vp, layer, objectID, point);
    });
}

int CGeoOrrel::GetObjectA(CGeoViewPort* vp, std::uint32_t id, POINT& point, XOBJ_UNION** out)
{
    if (!m_bOpen || !vp)
        return 0;
    Tidy(vp->GetViewXBound());
    const std::int64_t r = vp->ClientToXWorld(10);
    // A square reaching ten client units, converted to map units, to each side of the point. The
    // sums are 64-bit and then limited: 2147483600 + 100 becomes 2147483647 and does not wrap to a
    // negative edge.
    CGeoXBound box(cartavel::SaturateToInt32(point.x - r), cartavel::SaturateToInt32(point.y - r),
                   cartavel::SaturateToInt32(point.x + r), cartavel::SaturateToInt32(point.y + r));
    return FirstAnswer(vp->m_pLayerControls, id, m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return box.IntersectBound(&block.m_Bound) && block.GetObjectA(box, layer, point, out);
    });
}

int CGeoOrrel::GetObjectsBoundByID(CGeoXLayerManager* lm, std::uint32_t id, std::uint32_t objectID, CGeoXBound* bound)
{
    if (!m_bOpen)
        return 0;
    int result = 0;
    for (const XLAYER_CTRL& layer : LayersOf(lm)) {
        if (static_cast<std::uint32_t>(layer.LayerID) != id)
            continue;
        // Unlike FirstAnswer, this goes on after a hit, so one bound passes through all blocks of
        // each matching layer. It is not initialised here; the caller's value is what the first
        // block receives.
        for (CGeoXBlock& block : m_Blocks)
            if (block.GetObjectsBoundByID(layer.LayerID, objectID, bound))
                result = 1;
    }
    return result;
}

int CGeoOrrel::GetObjectsPointsByID(CGeoXLayerManager* lm, std::uint32_t id, std::uint32_t objectID,
                                    std::vector<POINT>& points)
{
    // Cleared before the open test, so a closed document also gives an empty list and not the
    // caller's old points.
    points.clear();
    if (!m_bOpen)
        return 0;
    return FirstAnswer(lm, id, m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return block.GetObjectsPointsByID(layer, objectID, points);
    });
}

int CGeoOrrel::GetNearObjectWithPoint(CGeoXLayerManager* lm, std::int32_t id, POINT point, XOBJ_UNION** out,
                                      double* distance)
{
    if (!m_bOpen)
        return 0;
    return FirstAnswer(lm, static_cast<std::uint32_t>(id), m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return block.GetNearObjectWithPoint(layer, point, out, distance);
    });
}

int CGeoOrrel::GetObjectWithInDistance(CGeoXLayerManager* lm, std::int32_t id, POINT point, double distance,
                                       std::vector<XOBJ_UNION*>& found)
{
    found.clear();
    if (!m_bOpen)
        return 0;
    return FirstAnswer(lm, static_cast<std::uint32_t>(id), m_Blocks, [&](CGeoXBlock& block, std::int32_t layer) {
        return block.GetObjectWithInDistance(layer, point, distance, found);
    });
}

// ---- extent and legend

tagXBOUND CGeoOrrel::GetXBound() const
{
    // A closed document has an empty index and gets the default bound.
    if (m_Index.size() < ExtentAt + sizeof(tagXBOUND))
        return {};
    return XBoundIn(m_Index, ExtentAt);
}

tagBOUND CGeoOrrel::GetBound()
{
    const tagXBOUND x = GetXBound();
    // The integer coordinates count hundredths of a world unit: 12345 becomes 123.45.
    return {x.minx / 100.0, x.miny / 100.0, x.maxx / 100.0, x.maxy / 100.0};
}

int CGeoOrrel::GetTypeSymbolNumber()
{
    // Without a layer manager the legend still counts one entry, for which GetTypeSymbolText gives
    // an empty text.
    return m_pLayerManager ? static_cast<int>(LayersOf(m_pLayerManager.get()).size()) : 1;
}

void CGeoOrrel::GetTypeSymbolText(int index, std::string& text)
{
    text.clear();
    if (m_pLayerManager && m_pLayerManager->GetLayer(index))
        text = m_pLayerManager->GetLayerName(index);
}

void CGeoOrrel::DrawLegendSymbol(gdi::HDC dc, const RECT& rect, int symbolIndex)
{
    // The symbol drawn on white, then the smallest square around the centre that holds every
    // non-white pixel, stretched into the rectangle's height.
    gdi::Bitmap cell(32, 32);
    // Needs m_pLayerManager, which DrawTypeSymbol has checked. The margin m is the blank border of
    // the 32-pixel cell: m = 4 leaves a source square of 2 * (16 - 4) = 24 pixels at (4, 4), and m
    // = 16 leaves nothing to draw.
    const int m = SymbolInkMargin(&m_pLayerManager->m_ImageList, symbolIndex, dc, cell);
    const QImage& image = cell.Image();
    const int s = 2 * (16 - m);
    const int side = rect.bottom - rect.top - 2;
    QPainter* painter = dc->Painter();
    if (s <= 0 || side <= 0 || !painter)
        return;
    // Centres a square of the rectangle's height: for a rectangle 40 wide and 20 high at left 0, x
    // is 20 - 10 = 10, and the image is 18 pixels on a side.
    const int x = (rect.left + rect.right) / 2 - (rect.bottom - rect.top) / 2;
    painter->drawImage(QRect(x, rect.top, side, side), image, QRect(m, m, s, s));
}

void CGeoOrrel::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index)
{
    if (!m_pLayerManager || !dc || !rect)
        return;
    const XLAYER_CTRL* layer = m_pLayerManager->GetLayer(index);
    if (!layer)
        return;
    const RECT r = *rect;
    switch (layer->Type) {
    case XLAYER_LINE: {
        const LINE_ATTR style = GetStyle<LINE_ATTR>(*layer);
        // SelectObject hands back the previous pen, which is selected again at the end so that the
        // caller's device context keeps its own.
        gdi::HPEN old = dc->SelectObject(gdi::CreatePen(static_cast<std::uint32_t>(style.LineStyle), 1, style.LineColor));
        const std::int32_t w = r.right - r.left;
        // A zigzag of three strokes, kept 3 pixels from the top and bottom. With w = 30 its
        // corners lie at left, left + 11, left + 20 and right.
        dc->MoveTo(r.left, r.bottom - 3);
        dc->LineTo(r.left + w / 3 + 1, r.top + 3);
        dc->LineTo(r.left + 2 * (w / 3), r.bottom - 3);
        dc->LineTo(r.right, r.top + 3);
        dc->SelectObject(std::move(old));
        break;
    }
    case XLAYER_AREA:
    case XLAYER_TRISTRIP:
    case XLAYER_BUILDING: {
        const AREA_ATTR style = GetStyle<AREA_ATTR>(*layer);
        gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(static_cast<std::uint32_t>(style.LineStyle), 1, style.LineColor));
        LOGBRUSH brush;
        brush.lbStyle = static_cast<std::uint32_t>(style.FillStyle);
        brush.lbColor = style.FillColor;
        brush.lbHatch = style.HatchStyle;
        gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateBrushIndirect(brush));
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
        dc->SelectObject(std::move(oldBrush));
        dc->SelectObject(std::move(oldPen));
        break;
    }
    case XLAYER_TEXT:
    case XLAYER_FETEXT: {
        const TEXT_ATTR style = GetStyle<TEXT_ATTR>(*layer);
        // A text layer that carries a symbol shows the symbol in the legend in place of the sample
        // character.
        if (style.TextFlags & XTEXT_SYMBOL) {
            DrawLegendSymbol(dc, r, style.SymbolIndex);
            break;
        }
        LOGFONTA log;
        log.lfHeight = 13;
        log.lfWidth = 6;
        log.lfWeight = FW_THIN;
        log.lfCharSet = DEFAULT_CHARSET;
        log.lfPitchAndFamily = FF_SWISS;
        // LOGFONTA takes the face name as CP949 bytes; the copy is cut so that the last byte of
        // lfFaceName stays free for the terminating zero.
        const std::string face = gdi::Utf8ToCp949("돋움");
        std::memcpy(log.lfFaceName, face.data(), std::min(face.size(), sizeof log.lfFaceName - 1));
        gdi::HFONT font = gdi::CreateFontIndirect(log);
        gdi::HFONT oldFont = dc->SelectObject(font);
        // Each setter returns the former value; all are put back below, so the sample leaves the
        // device context as it was.
        const COLORREF oldText = dc->SetTextColor(style.TextColor);
        const COLORREF oldBack = dc->SetBkColor(style.BackgroundColor);
        const int oldMode = dc->SetBkMode((style.TextFlags & XTEXT_TRANSPARENT) ? TRANSPARENT : OPAQUE);
        const std::uint32_t oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
        const std::string text = "가";
        const QFontMetrics metrics(font->QtFont());
        const int tw = metrics.horizontalAdvance(QString::fromUtf8(text.c_str()));
        const int th = metrics.height();
        // The centring relies on the top-left alignment set above: in a rectangle 40 wide, a text
        // 12 wide starts (40 - 12) / 2 = 14 pixels from the left.
        dc->TextOut(r.left + (r.right - r.left - tw) / 2, r.top + (r.bottom - r.top - th) / 2, text);
        dc->SetTextAlign(oldAlign);
        dc->SetBkMode(oldMode);
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        dc->SelectObject(std::move(oldFont));
        break;
    }
    case XLAYER_SYMBOL:
    case XLAYER_EXTSYMBOL:
        DrawLegendSymbol(dc, r, GetStyle<SYMBOL_ATTR>(*layer).SymbolIndex);
        break;
    default:
        break;
    }
}
