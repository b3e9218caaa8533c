// The readers of the ENTITIES section and of the blocks that INSERTs place: each turns the groups of
// one entity into a record of the drawing. Readers stop at the end of the file; an entity cut off there
// fails the load.
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/io/Numbers.h"

#include "maplib/formats/dxf/DxfCodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Where a block's entities land: p -> insertion + R(rotation) (S (p - base) + (column step, row step)).
struct DxfPlacement {
    // The base is subtracted before scaling, so the block's own base point lands exactly on the
    // insertion point when the step is zero.
    double baseX = 0, baseY = 0;
    double insertX = 0, insertY = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees
    // Added after scaling and before rotation, so a grid of copies turns with the insert.
    // ReadInsert first stores the column and row spacing here, then overwrites it with the offset
    // of the copy being placed.
    double stepX = 0, stepY = 0;

    DxfPoint Place(double x, double y) const;
    double Radius(double radius) const;
    double Height(double height) const;
};

// Turns groups into records appended to the drawing's m_entities. The readers share one file
// position and one value buffer: most stop as soon as their last needed value is read, and the
// loops of ReadEntities and ReadInsert pass over whatever groups remain until the next group 0. A
// record is appended only once complete, so an entity cut off by the end of the file adds nothing.
class CDxfEntityReader {
public:
    // Texts are decoded from the code page the drawing's header named.
    CDxfEntityReader(CDxf& drawing, dxf::GroupReader& file);

    // The groups up to ENDSEC or EOF; false when an entity or block was cut off by the end of the file.
    bool ReadEntities();

    // Each is called right after the group 0 naming its entity: 1 when read, 0 when dropped, -1 when the
    // file ended inside the entity.
    int ReadPoint(const DxfPlacement& at);
    int ReadLine(const DxfPlacement& at);
    int ReadCircle(const DxfPlacement& at);
    int ReadArc(const DxfPlacement& at);
    int ReadText(const DxfPlacement& at);
    int ReadSolid(const DxfPlacement& at);
    int ReadPolyline(const DxfPlacement& at);
    int ReadLwPolyline(const DxfPlacement& at);
    // Takes no placement because an INSERT is followed only outside blocks, where the placement is
    // the identity.
    int ReadInsert();

private:
    // Passes on the result of the reader chosen by name; a name without a reader gives 1 and its
    // groups are left for the caller's loop to pass over.
    int Dispatch(const std::string& name, const DxfPlacement& at, bool inBlock);
    int LayerIndex(const std::string& name) const;
    // Leaves style untouched when the name is not in the table, so a record keeps the style it
    // had.
    bool LineType(const std::string& name, std::int32_t& style) const;
    // Reads groups until each code of codes was counted, its value in values; false at the end of the file.
    bool ReadCounted(DXF_DRAWN& record, std::span<const int> codes, double* values, bool layerStyleAlways);
    void Head(DXF_DRAWN& record, int group, const std::string& value, bool layerStyleAlways);

    CDxf& dxf_;
    dxf::GroupReader& file_;
    // Text of the last group read. It is overwritten by each Next and outlives the reader that
    // read it, which ReadInsert relies on to notice an ENDBLK.
    std::string value_;
    std::string textCharset_;
    // Kept as a member so its memory is reused; each polyline reader clears it first, which also
    // discards the points of a polyline that was dropped halfway.
    std::vector<DxfPoint> points_;  // the points of the polyline being read
};

bool CDxf::ReadEntities(dxf::GroupReader& file) { return CDxfEntityReader(*this, file).ReadEntities(); }

namespace {

// An INSERT places its block at most this many times (columns x rows).
constexpr long long kMaxPlacements = 4096;
constexpr double kDegree = 0.017453292519943295;  // atan(1) / 45

// Truncates toward zero into 32 bits, holding values out of range at the ends.
std::int32_t Trunc32(double value)
{
    // Only NaN differs from itself. It has to be caught first, as it fails both range tests below
    // and casting it to an integer is undefined.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Unlike Trunc32 the result stays a double, so whole numbers beyond 32 bits survive; NaN and
// infinities become 0.
double TruncWhole(double value)
{
    return std::isfinite(value) ? std::trunc(value) : 0;
}

// A POLYLINE vertex value: a thousandth, rounded to six decimals as "%lf" prints it in the C locale.
double Thousandth(double value)
{
    // For example 1234567.8 becomes 1234.5678, is printed as 1234.567800 and read back. An input
    // of 0.0004 falls below the sixth decimal and becomes 0.
    return dxf::ToDouble(io::FixedText(value * 0.001, 6));
}

}  // namespace

// Worked example: base (10, 0), scale 2, insertion (100, 100), rotation 90 and no step take the
// point (15, 0) to (10, 0) after scaling, to (0, 10) after rotation and to (100, 110) in the
// drawing.
DxfPoint DxfPlacement::Place(double x, double y) const
{
    const double px = scaleX * (x - baseX) + stepX;
    const double py = scaleY * (y - baseY) + stepY;
    if (rotation == 0)
        return {insertX + px, insertY + py};
    const double c = std::cos(rotation * kDegree);
    const double s = std::sin(rotation * kDegree);
    return {insertX + c * px - s * py, insertY + s * px + c * py};
}

// A circle or arc stays round whatever the two scales are, sized by the X scale alone; the
// absolute value keeps the radius from turning negative under a mirroring scale.
double DxfPlacement::Radius(double radius) const
{
    return radius * std::fabs(scaleX);
}

// Heights follow the Y scale, again without its sign.
double DxfPlacement::Height(double height) const
{
    return height * std::fabs(scaleY);
}

// The character set is worked out once, here, so the header must have set m_codePage before the
// reader is built.
CDxfEntityReader::CDxfEntityReader(CDxf& drawing, dxf::GroupReader& file)
    : dxf_(drawing), file_(file), textCharset_(dxf::CodePageCharset(drawing.m_codePage))
{
}

// Exact, case-sensitive match; the first of several equal names wins, and an unknown name falls
// back to layer 0. Callers index m_layers with the result unchecked, so the table must hold at
// least one record.
int CDxfEntityReader::LayerIndex(const std::string& name) const
{
    for (int i = 0; i < dxf_.m_nLayer; ++i)
        if (name == dxf_.m_layers[i].name)
            return i;
    return 0;
}

bool CDxfEntityReader::LineType(const std::string& name, std::int32_t& style) const
{
    for (int i = 0; i < dxf_.m_nLtype; ++i)
        if (name == dxf_.m_ltypes[i].name) {
            style = dxf_.m_ltypes[i].penStyle;
            return true;
        }
    return false;
}

// Applies one common group to the record in file order. A colour (62) after the layer (8) replaces
// the layer's colour, while a layer read later puts its own colour back.
void CDxfEntityReader::Head(DXF_DRAWN& record, int group, const std::string& value, bool layerStyleAlways)
{
    switch (group) {
    case 8: {
        const int index = LayerIndex(value);
        const DXF_LAYER& layer = dxf_.m_layers[index];
        record.layer = static_cast<std::uint16_t>(index);
        record.color = layer.color;
        // A line type of -1 counts as not set. A style from an earlier group 6 is therefore kept,
        // unless the caller asks for the layer's style to win; a group 6 that comes after the
        // layer replaces it in both cases.
        if (layerStyleAlways || record.lineType == -1)
            record.lineType = layer.penStyle;
        break;
    }
    case 6: LineType(value, record.lineType); break;
    case 62: record.color = dxf::ToInt(value); break;
    // The fraction is dropped: 2.9 is kept as 2.
    case 39: record.thickness = Trunc32(dxf::ToDouble(value)); break;
    default: break;
    }
}

// Returns right after the last counted value, so common groups reach the record only when they
// stand before it in the entity. The codes may come in any order; slot i of values belongs to
// codes[i].
bool CDxfEntityReader::ReadCounted(DXF_DRAWN& record, std::span<const int> codes, double* values,
                                   bool layerStyleAlways)
{
    for (std::size_t counted = 0; counted < codes.size();) {
        const int group = file_.Next(value_);
        if (group < 0)
            return false;
        std::size_t slot = 0;
        while (slot < codes.size() && codes[slot] != group)
            ++slot;
        // Occurrences are counted, not distinct codes: a repeated code overwrites its slot and
        // counts again.
        if (slot < codes.size()) {
            values[slot] = dxf::ToDouble(value_);
            ++counted;
        }
        else
            Head(record, group, value_, layerStyleAlways);
    }
    return true;
}

int CDxfEntityReader::ReadPoint(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_POINT>();
    double v[2] = {};
    constexpr int codes[2] = {10, 20};
    // Passing true makes a point take its layer's pen style even when a group 6 came before the
    // layer; the other callers pass false.
    if (!ReadCounted(*record, codes, v, true))
        return -1;
    const DxfPoint p = at.Place(v[0], v[1]);
    record->x = p.x;
    record->y = p.y;
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

int CDxfEntityReader::ReadLine(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_LINE>();
    double v[4] = {};
    constexpr int codes[4] = {10, 20, 11, 21};
    if (!ReadCounted(*record, codes, v, false))
        return -1;
    // Both ends go through Place separately, so scaling and rotation need no further handling for
    // lines.
    const DxfPoint a = at.Place(v[0], v[1]);
    const DxfPoint b = at.Place(v[2], v[3]);
    record->x1 = a.x;
    record->y1 = a.y;
    record->x2 = b.x;
    record->y2 = b.y;
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

int CDxfEntityReader::ReadCircle(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_CIRCLE>();
    double v[3] = {};
    constexpr int codes[3] = {10, 20, 40};
    if (!ReadCounted(*record, codes, v, false))
        return -1;
    const DxfPoint c = at.Place(v[0], v[1]);
    record->x = c.x;
    record->y = c.y;
    record->radius = at.Radius(v[2]);
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

// The centre is placed and the insert's rotation is added to both angles. The sum is not brought
// back under 360: a start of 350 in a block turned by 20 is stored as 370.
int CDxfEntityReader::ReadArc(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_ARC>();
    double v[5] = {};
    constexpr int codes[5] = {10, 20, 40, 50, 51};
    if (!ReadCounted(*record, codes, v, false))
        return -1;
    const DxfPoint c = at.Place(v[0], v[1]);
    record->x = c.x;
    record->y = c.y;
    record->radius = at.Radius(v[2]);
    record->startAngle = v[3] + at.rotation;
    record->endAngle = v[4] + at.rotation;
    const double r = record->radius;
    // The end points are derived from the placed centre, scaled radius and turned angles, so they
    // must be computed after those. Adding 0.5 before truncating rounds a positive value to the
    // nearest whole: 12.6 becomes 13.1 and then 13.
    record->startX = TruncWhole(std::cos(record->startAngle * kDegree) * r + c.x + 0.5);
    record->startY = TruncWhole(std::sin(record->startAngle * kDegree) * r + c.y + 0.5);
    record->endX = TruncWhole(std::cos(record->endAngle * kDegree) * r + c.x + 0.5);
    record->endY = TruncWhole(std::sin(record->endAngle * kDegree) * r + c.y + 0.5);
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

// Has its own loop instead of ReadCounted because a solid takes only layer and colour from the
// common groups; line type and thickness are ignored.
int CDxfEntityReader::ReadSolid(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_SOLID>();
    double v[8] = {};
    constexpr int codes[8] = {10, 20, 11, 21, 12, 22, 13, 23};
    for (int counted = 0; counted < 8;) {
        const int group = file_.Next(value_);
        if (group < 0)
            return -1;
        int slot = -1;
        for (int i = 0; i < 8; ++i)
            if (codes[i] == group)
                slot = i;
        if (slot >= 0) {
            v[slot] = dxf::ToDouble(value_);
            ++counted;
        }
        else if (group == 8) {
            const int index = LayerIndex(value_);
            record->layer = static_cast<std::uint16_t>(index);
            record->color = dxf_.m_layers[index].color;
        }
        else if (group == 62)
            record->color = dxf::ToInt(value_);
    }
    POINT corner[4];
    for (int i = 0; i < 4; ++i) {
        const DxfPoint p = at.Place(v[2 * i], v[2 * i + 1]);
        // Corners are whole 32-bit numbers, so each placed coordinate loses its fraction and is
        // held at the ends of the range.
        corner[i] = POINT{Trunc32(p.x), Trunc32(p.y)};
    }
    // The file gives the corners in zigzag order, the last two crosswise. Swapping them makes a
    // ring and repeating the first closes it: (0,0) (10,0) (0,10) (10,10) becomes (0,0) (10,0)
    // (10,10) (0,10) (0,0).
    record->corners[0] = corner[0];
    record->corners[1] = corner[1];
    record->corners[2] = corner[3];
    record->corners[3] = corner[2];
    record->corners[4] = corner[0];
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

// Collects the vertices that follow the POLYLINE as entities of their own, up to SEQEND, and
// stores them as one record. The outer loop handles the groups between vertices, the inner one the
// start of each VERTEX.
int CDxfEntityReader::ReadPolyline(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_POLYLINE>();
    points_.clear();
    bool closed = false;
    bool haveFirst = false;
    DxfPoint first;
    for (;;) {
        int group = file_.Next(value_);
        if (group < 0)
            return -1;
        if (value_ == "SEQEND")
            break;
        // Any value but 1 drops the polyline; the groups still unread are then passed over by the
        // caller's loop.
        if (group == 66) {
            if (dxf::ToInt(value_) != 1)
                return 0;
        }
        else if (group == 70) {
            // Bit 1 marks a closed line. It has to be known before the first vertex is read, since
            // only then is that vertex remembered as the closing point.
            if (dxf::ToInt(value_) & 1)
                closed = true;
        }
        else if (group == 0 && value_ == "VERTEX") {
            // Set at each vertex, so a thickness given ahead of the vertices does not last.
            record->thickness = 1;
            double x = 0, y = 0;
            // Ends once two coordinates were counted. Layer, line type and colour met before that
            // are applied to the whole polyline, so the last vertex to name them decides.
            for (int counted = 0; counted < 2;) {
                group = file_.Next(value_);
                if (group < 0)
                    return -1;
                if (group == 10 || group == 20) {
                    (group == 10 ? x : y) = Thousandth(dxf::ToDouble(value_));
                    ++counted;
                }
                else
                    Head(*record, group, value_, false);
            }
            const DxfPoint p = at.Place(x, y);
            if (closed && !haveFirst) {
                first = p;
                haveFirst = true;
            }
            points_.push_back(p);
            if (value_ == "SEQEND")
                break;
        }
        else
            Head(*record, group, value_, false);
    }
    // Closing is stored as a repeated first point, not as a flag: a closed line of 4 vertices
    // keeps 5 points. Without any vertex there is nothing to repeat.
    if (closed && haveFirst)
        points_.push_back(first);
    // points_ is reused by the next polyline, so the points are handed over to the drawing's own
    // store and the record refers to what Keep returns.
    record->points = dxf_.m_points.Keep(points_);
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

// All vertices are groups 10 and 20 of the one entity, taken at full value and not through
// Thousandth. Reading ends when the number announced by group 90 is reached, or at SEQEND.
int CDxfEntityReader::ReadLwPolyline(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_POLYLINE>();
    points_.clear();
    bool closed = false;
    // Negative means no count was announced, and then the number of points does not end the loop.
    long long count = -1;
    // Held from a group 10 until the group 20 that completes the point, so each X must come before
    // its Y.
    double x = 0;
    for (;;) {
        // Tested before the next group is read. A count of 0 thus ends at once with an empty line,
        // and after the last vertex the following groups stay unread for the caller.
        if (count >= 0 && static_cast<long long>(points_.size()) >= count)
            break;
        const int group = file_.Next(value_);
        if (group < 0)
            return -1;
        if (group == 66 && dxf::ToInt(value_) != 1)
            return 0;
        if (group == 70 && (dxf::ToInt(value_) & 1))
            closed = true;
        else if (group == 90) {
            count = dxf::ToInt(value_);
            // Room for the vertices announced, within what a few groups of text could make.
            if (count > 0)
                points_.reserve(static_cast<std::size_t>(std::min(count, 256LL)));
        }
        else if (group == 10)
            x = dxf::ToDouble(value_);
        else if (group == 20)
            points_.push_back(at.Place(x, dxf::ToDouble(value_)));
        else if (group == 8 || group == 6 || group == 62)
            Head(*record, group, value_, false);
        if (value_ == "SEQEND")
            break;
    }
    // Two points or fewer are left open, as going back to the start would only retrace the same
    // segment.
    if (closed && points_.size() > 2)
        points_.push_back(points_.front());
    record->points = dxf_.m_points.Keep(points_);
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

// Gathers all groups up to the next group 0 before computing anything, because the justification
// codes that decide which point and height apply may come after the points themselves.
int CDxfEntityReader::ReadText(const DxfPlacement& at)
{
    auto record = std::make_unique<DXF_TEXT>();
    double h = 0, r = 0, o = 0;
    // -1 stands for a group that was absent; for the vertical code it is treated like 0.
    int hJust = -1, vJust = -1;
    std::string face = "Arial";
    double x = 0, y = 0, firstX = 0, alignX = 0, alignY = 0;
    // A fitted text's width is shared among the bytes of its text as the file holds it.
    std::size_t textBytes = 0;
    for (;;) {
        // Noted before each group so that the group 0 of the next entity can be handed back;
        // without the Seek the caller would miss that entity.
        const dxf::GroupReader::Position noted = file_.Tell();
        const int group = file_.Next(value_);
        if (group < 0)
            return -1;
        if (group == 0) {
            file_.Seek(noted);
            break;
        }
        switch (group) {
        case 8: {
            const int index = LayerIndex(value_);
            record->layer = static_cast<std::uint16_t>(index);
            record->layerPenStyle = dxf_.m_layers[index].penStyle;
            record->color = dxf_.m_layers[index].color;
            break;
        }
        case 7:
            // A style's fixed height replaces a height already read, and a group 40 after it
            // replaces it in turn. Oblique angle and width factor are filled in only while still
            // 0, so values given by the text itself win in either order.
            for (int i = 0; i < dxf_.m_nStyle; ++i)
                if (value_ == dxf_.m_styles[i].name) {
                    const DXF_STYLE& style = dxf_.m_styles[i];
                    if (style.fixedHeight != 0)
                        h = style.fixedHeight;
                    if (style.obliqueAngle != 0 && o == 0)
                        o = -style.obliqueAngle;
                    if (style.widthFactor != 0 && record->widthFactor == 0)
                        record->widthFactor = style.widthFactor;
                    break;
                }
            face = value_;
            break;
        case 39: record->thickness = Trunc32(dxf::ToDouble(value_)); break;
        case 62: record->color = dxf::ToInt(value_); break;
        // The X is kept twice since firstX is needed for the width of a fitted text.
        case 10: x = firstX = dxf::ToDouble(value_); break;
        case 20: y = dxf::ToDouble(value_); break;
        case 11: alignX = dxf::ToDouble(value_); break;
        case 21: alignY = dxf::ToDouble(value_); break;
        case 40: h = dxf::ToDouble(value_); break;
        case 41: record->widthFactor = dxf::ToDouble(value_); break;
        case 50: r = -dxf::ToDouble(value_); break;
        case 51: o = -dxf::ToDouble(value_); break;
        case 1:
            record->text = dxf::DecodeText(value_, textCharset_);
            textBytes = value_.size();
            break;
        case 72: hJust = dxf::ToInt(value_); break;
        case 73: vJust = dxf::ToInt(value_); break;
        default: break;
        }
    }
    h = at.Height(h);
    // The first point is the default; most justification codes below switch to the alignment
    // point.
    double px = x, py = y;
    std::uint32_t align = 0;
    switch (hJust) {
    case 1: align = 6; px = alignX; py = alignY; break;
    case 2: align = 2; px = alignX; py = alignY; break;
    case 3: case 5: align = 0; px = alignX; py = alignY; break;
    case 4: {
        align = 6;
        px = alignX;
        py = alignY;
        // The half added to the length also keeps an empty text from dividing by zero. With X
        // going from 100 to 205, 10 bytes and scale 1, the height is 105 / 10.5 = 10.
        const double length = static_cast<double>(textBytes);
        // An alignment point left of the first one gives a negative quotient, hence the absolute
        // value; it is taken in 64 bits because -2147483648 has no positive counterpart in 32.
        record->height = static_cast<std::int32_t>(std::abs(static_cast<long long>(
            Trunc32(at.Height(alignX - firstX) / (length + 0.5)))));
        break;
    }
    default: break;
    }
    // A fitted text already has its height and alignment, so the vertical code is not looked at
    // for it.
    if (hJust != 4) {
        record->height = Trunc32(h * dxf_.m_factor[4] + 0.5);
        // The vertical part is added to the horizontal part chosen above, for example 6 + 24 = 30.
        // Codes 1 to 3 move to the alignment point even when the horizontal code did not.
        switch (vJust) {
        case -1: case 0: align += 24; break;
        case 1: align += 8; px = alignX; py = alignY; break;
        // Whole-number division: a height of 7 shifts the point by 3.
        case 2: px = alignX; py = alignY + record->height / 2; break;
        case 3: px = alignX; py = alignY; break;
        default: break;
        }
    }
    record->align = align;
    const DxfPoint p = at.Place(px, py);
    record->x = p.x;
    record->y = p.y;
    LOGFONTA& font = record->font;
    // Longer names are cut so that the last byte of the field stays free for the closing zero.
    const std::size_t faceLength = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, face.data(), faceLength);
    font.lfHeight = record->height;
    // A width factor still at 0 gives width 0, which leaves the choice of width to GDI.
    font.lfWidth = Trunc32(record->height * record->widthFactor);
    // GDI counts in tenths of a degree. The text's angle was negated on reading, so 30 in a block
    // turned by 15 gives |-30 - 15| × 10 = 450.
    font.lfEscapement = Trunc32(std::fabs(r - at.rotation) * 10);
    font.lfOrientation = Trunc32(std::fabs(o) * 10);
    font.lfWeight = Trunc32(dxf_.m_factor[1]);
    font.lfCharSet = 128;
    font.lfOutPrecision = 2;
    font.lfClipPrecision = 1;
    font.lfQuality = 0;
    font.lfPitchAndFamily = 1;
    dxf_.m_entities.push_back(std::move(record));
    return 1;
}

int CDxfEntityReader::Dispatch(const std::string& name, const DxfPlacement& at, bool inBlock)
{
    if (name == "POINT")
        return ReadPoint(at);
    if (name == "LINE")
        return ReadLine(at);
    if (name == "CIRCLE")
        return ReadCircle(at);
    if (name == "ARC")
        return ReadArc(at);
    if (name == "POLYLINE")
        return ReadPolyline(at);
    if (name == "LWPOLYLINE")
        return ReadLwPolyline(at);
    if (name == "TEXT")
        return ReadText(at);
    if (name == "SOLID")
        return inBlock ? 1 : ReadSolid(at);  // a solid inside a block is passed over
    // Inserts inside blocks are passed over, which also means a block that names itself cannot
    // recurse.
    if (name == "INSERT" && !inBlock)
        return ReadInsert();
    return 1;
}

bool CDxfEntityReader::ReadEntities()
{
    // The default placement maps each point to itself, so entities outside blocks go through the
    // same readers.
    const DxfPlacement none;
    for (;;) {
        const int group = file_.Next(value_);
        // The file ending between entities is accepted; only an end inside one fails.
        if (group < 0)
            return true;
        // Passes over groups the last reader left unread and all groups of entities without a
        // reader.
        if (group != 0)
            continue;
        if (value_ == "EOF" || value_ == "ENDSEC")
            return true;
        // Copied because the readers overwrite value_ while Dispatch still holds a reference to
        // the name.
        const std::string name = value_;
        if (Dispatch(name, none, false) < 0)
            return false;
    }
}

// First reads the INSERT's own groups, then jumps back to the block's text and reads it again for
// each column and row, and finally returns to the entity after the INSERT. The block must
// therefore be in the block table already.
int CDxfEntityReader::ReadInsert()
{
    DxfPlacement at;
    long long columns = 1, rows = 1;
    const DXF_BLOCK* block = nullptr;
    dxf::GroupReader::Position noted = file_.Tell();
    for (;;) {
        // After the loop this is the position of the group 0 that ended the INSERT.
        noted = file_.Tell();
        const int group = file_.Next(value_);
        if (group < 0)
            return -1;
        if (group == 0)
            break;
        switch (group) {
        case 2:
            block = nullptr;
            for (int i = 0; i < dxf_.m_nBlock; ++i)
                if (value_ == dxf_.m_blocks[i].name) {
                    block = &dxf_.m_blocks[i];
                    break;
                }
            // An unknown block drops the INSERT at once; ReadEntities passes over its remaining
            // groups.
            if (!block)
                return 0;
            at.baseX = block->baseX;
            at.baseY = block->baseY;
            break;
        case 10: at.insertX = dxf::ToDouble(value_); break;
        case 20: at.insertY = dxf::ToDouble(value_); break;
        case 41: at.scaleX = dxf::ToDouble(value_); break;
        case 42: at.scaleY = dxf::ToDouble(value_); break;
        case 50: at.rotation = dxf::ToDouble(value_); break;
        case 44: at.stepX = dxf::ToDouble(value_); break;
        case 45: at.stepY = dxf::ToDouble(value_); break;
        case 70: columns = dxf::ToInt(value_); break;
        case 71: rows = dxf::ToInt(value_); break;
        default: break;
        }
    }
    // Done before the early returns below, so that a dropped INSERT does not swallow the entity
    // after it.
    file_.Seek(noted);
    if (!block)
        return 0;
    // The spacing is saved because the fields of at are overwritten for each copy.
    const double stepX = at.stepX, stepY = at.stepY;
    // Counts of zero or less are taken as one, so the block is placed at least once.
    columns = std::max(columns, 1LL);
    rows = std::max(rows, 1LL);
    // Too large a grid is dropped whole, not cut: 64 × 64 = 4096 passes, 65 × 64 = 4160 does not.
    if (columns * rows > kMaxPlacements)
        return 0;
    for (long long j = 0; j < rows; ++j)
        for (long long i = 0; i < columns; ++i) {
            // With a column spacing of 20 the third column (i = 2) is offset by 40.
            at.stepX = static_cast<double>(i) * stepX;
            at.stepY = static_cast<double>(j) * stepY;
            file_.Seek({static_cast<std::size_t>(block->offset), static_cast<std::size_t>(block->position)});
            for (bool done = false; !done;) {
                const int group = file_.Next(value_);
                if (group < 0)
                    return -1;  // a block without ENDBLK
                if (group == 0 && value_ == "EOF")
                    return -1;
                // ENDSEC ends the block's text too, in which case the copy counts as complete.
                if ((group == 0 && value_ == "ENDSEC") || value_ == "ENDBLK")
                    break;
                if (group == 0) {
                    const std::string name = value_;
                    if (Dispatch(name, at, true) < 0)
                        return -1;
                    // ReadText hands the closing group 0 back to the file but leaves its text in
                    // value_. Seeing ENDBLK here ends the copy without reading it again; any other
                    // name is read again by the next round.
                    if (value_ == "ENDBLK")
                        done = true;
                }
            }
        }
    // The last copy left the position at the end of the block's text.
    file_.Seek(noted);
    return 1;
}
