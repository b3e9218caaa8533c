// The attribute records of a tiled vector map: one text file per layer beside the index file, its
// header line at byte 16 (field names separated by '^'), each object's record the line that starts
// at the object's ID. Records are read in the system's code page (CP949) and handed out in UTF-8.
#include "maplib/core/CGeoOrrel.h"
#include "maplib/io/WholeFile.h"

#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/IntegerConversion.h"
#include "platform/gdi/CodePage.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// ASCII letters only: the bytes of Korean text stay as they are.
std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The line that starts at offset of the file's bytes, without its line end; empty past the end.
std::string LineAt(const std::string& bytes, std::uint64_t offset)
{
    // The range check comes before the cast and before substr, which throws for a start beyond the
    // end. An offset equal to the size also gives an empty line.
    if (offset >= bytes.size())
        return {};
    // Either character ends the line, so files with CR LF and with LF alone read the same. A last
    // line without a line end runs to the end of the bytes.
    const std::size_t end = bytes.find_first_of("\r\n", static_cast<std::size_t>(offset));
    return bytes.substr(static_cast<std::size_t>(offset),
                        (end == std::string::npos ? bytes.size() : end) - static_cast<std::size_t>(offset));
}

// The record file through the library's capped reader.
bool ReadWhole(const std::string& path, std::string& bytes)
{
    const auto read = ReadWholeFile(path);
    if (!read)
        return false;
    bytes.assign(read->begin(), read->end());
    return true;
}

// The leading decimal number of a text in the C locale (blanks and a sign allowed before it); 0
// when there is none.
double LeadingNumber(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over by hand.
    if (text[at] == '+')
        ++at;
    double value = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // Text after the number is ignored, so "12.5 m" gives 12.5. A number outside the range of
    // double gives 0, like text with no number.
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

void CGeoOrrel::GetRecordsetName(std::int64_t layerID, std::string& name) const
{
    // The last four characters of the path go, whatever they are: "city.abc" with layer 7 becomes
    // "city_007.XDB". The number is padded to three characters but never cut, so layer 1234 gives
    // "_1234".
    const std::string base = m_strPath.size() >= 4 ? m_strPath.substr(0, m_strPath.size() - 4) : std::string();
    char number[32];
    std::snprintf(number, sizeof number, "%03lld", static_cast<long long>(layerID));
    name = base + "_" + number + ".XDB";
}

// An offset of -1 asks for the header line; any other offset is an object's ID. Each call reads
// the whole layer file again, so a loop over many objects should read it once, as GetFindObject
// does.
void CGeoOrrel::GetRecord(std::int64_t layerID, std::int64_t offset, std::string& record)
{
    std::string name;
    GetRecordsetName(layerID, name);
    std::string bytes;
    if (!ReadWhole(name, bytes)) {
        // Without a readable file the layer acts as a table with the single field RefID, whose
        // value is the ID itself.
        record = offset == -1 ? "RefID" : std::to_string(offset);
        return;
    }
    if (offset < -1) {
        record.clear();
        return;
    }
    record = gdi::Cp949ToUtf8(LineAt(bytes, offset == -1 ? 16 : static_cast<std::uint64_t>(offset)));
}

// Picks the object of layer id near the point, from the first block that reports one. Returns 1 on
// a hit even if lm is null or does not know the layer; layerName and record then keep their old
// values.
int CGeoOrrel::GetRecord(CGeoXLayerManager* lm, std::uint32_t id, POINT point, double tolerance, XOBJ_UNION** out,
                         std::string& layerName, std::string& record, int shownOnly)
{
    if (!m_bOpen)
        return 0;
    const std::int32_t d1 = cartavel::TruncateToInt32(tolerance * 10);
    const std::int32_t d2 = cartavel::TruncateToInt32(tolerance * -10);
    // With tolerance 2.5 and x 100, d1 is 25 and d2 is -25, so the box runs from 75 to 125. The
    // differences are taken in 64 bits and then saturated, because a point near the 32-bit limits
    // would overflow.
    CGeoXBound box(cartavel::SaturateToInt32(std::int64_t{point.x} - d1), cartavel::SaturateToInt32(std::int64_t{point.y} - d1),
                   cartavel::SaturateToInt32(std::int64_t{point.x} - d2), cartavel::SaturateToInt32(std::int64_t{point.y} - d2));
    const XLAYER_CTRL* found = nullptr;
    if (lm)
        for (int i = 0; i < lm->GetLayerCount() && !found; ++i) {
            const XLAYER_CTRL* layer = lm->GetLayer(i);
            if (layer && static_cast<std::uint32_t>(layer->LayerID) == id)
                found = layer;
        }
    // Only a layer that was found can be refused as hidden; an unknown one is still searched.
    if (found && shownOnly && !(found->Flags & XLAYER_SHOW))
        return 0;
    Tidy(box);
    XOBJ_UNION* object = nullptr;
    for (CGeoXBlock& block : m_Blocks) {
        if (!box.IntersectBound(&block.m_Bound))
            continue;
        if (!block.GetObjectA(box, static_cast<std::int32_t>(id), point, &object))
            continue;
        if (out)
            *out = object;
        if (found) {
            // The name may fill its array with no terminating zero, so its length is bounded by
            // the array size.
            layerName = gdi::Cp949ToUtf8(std::string(found->Name, strnlen(found->Name, sizeof found->Name)));
            GetRecord(id, object->Head.ID, record);
        }
        return 1;
    }
    return 0;
}

// Finds the first object, in block order, whose named field equals value as a whole, ignoring the
// case of ASCII letters.
int CGeoOrrel::GetFindObject(CGeoXLayerManager* lm, std::int64_t id, std::string field, std::string value, XOBJ_UNION** out)
{
    if (!m_bOpen || !lm)
        return 0;
    for (int i = 0; i < lm->GetLayerCount(); ++i) {
        const XLAYER_CTRL* layer = lm->GetLayer(i);
        if (!layer || layer->LayerID != id || !(layer->Flags & XLAYER_SEARCHABLE))
            continue;
        std::string header;
        GetRecord(id, -1, header);
        if (header.empty())
            continue;
        field = UpperAscii(std::move(field));
        value = UpperAscii(std::move(value));
        const int fields = GetTokenNumber(header.c_str(), '^');
        // The column index stays -1 until a name matches; if a name occurs twice, the first column
        // counts.
        int k = -1;
        for (int n = 0; n < fields && k < 0; ++n)
            if (GetToken(header.c_str(), n, '^') == field)
                k = n;
        if (k < 0)
            continue;
        const int type = layer->Type;
        if (type != XLAYER_AREA && type != XLAYER_BUILDING && type != XLAYER_LINE && type != XLAYER_TEXT &&
            type != XLAYER_SYMBOL)
            continue;
        // The record file is read once for the walk; without it every record is the object's ID.
        std::string name;
        GetRecordsetName(id, name);
        std::string bytes;
        const bool haveFile = ReadWhole(name, bytes);
        for (CGeoXBlock& block : m_Blocks) {
            // Blocks are loaded on demand, and one that fails to load is skipped without ending
            // the search.
            if (!block.IsOpen() && !block.Load(0))
                continue;
            for (std::int32_t l = 0; l < block.m_pHeader->LayerCount; ++l) {
                CGeoXLayerInfo* info = block.m_pLayers + l;
                if (info->LayerID != id)
                    continue;
                auto* object = reinterpret_cast<XOBJ_UNION*>(block.m_pData + info->DataOffset);
                for (std::int32_t n = 0; n < info->ObjectCount; ++n, object = NextObject(object)) {
                    const std::string record = haveFile ? gdi::Cp949ToUtf8(LineAt(bytes, object->Head.ID))
                                                        : std::to_string(object->Head.ID);
                    // An object without a record never matches, even when the value sought is
                    // empty.
                    if (record.empty())
                        continue;
                    if (UpperAscii(GetToken(record.c_str(), k, '^')) == value) {
                        // The result points into the block's own data, so it is usable only while
                        // that block keeps its data loaded.
                        if (out)
                            *out = object;
                        return 1;
                    }
                }
            }
        }
    }
    return 0;
}

// Type 'N' compares as numbers, any other type byte by byte with case respected: 10 is greater
// than 9 as a number but less as text. An operator outside 0 to 5 lets every record pass.
int XDB_FILTER::IsOkay(const std::string& record) const
{
    const std::string f = GetToken(record.c_str(), m_nField, '^');
    if (m_cType == 'N') {
        // An empty or non-numeric field counts as 0, so it passes a test such as less than 5.
        const double x = LeadingNumber(f);
        switch (m_nOperator) {
        case 0:
            return x == m_dValue ? 1 : 0;
        case 1:
            return x > m_dValue ? 1 : 0;
        case 2:
            return x < m_dValue ? 1 : 0;
        case 3:
            return x >= m_dValue ? 1 : 0;
        case 4:
            return x <= m_dValue ? 1 : 0;
        // Operator 5 is the substring test of the text branch; for numbers it rejects every
        // record.
        case 5:
            return 0;
        default:
            return 1;
        }
    }
    const int order = f.compare(m_strValue);
    switch (m_nOperator) {
    case 0:
        return order == 0 ? 1 : 0;
    case 1:
        return order > 0 ? 1 : 0;
    case 2:
        return order < 0 ? 1 : 0;
    case 3:
        return order >= 0 ? 1 : 0;
    case 4:
        return order <= 0 ? 1 : 0;
    case 5:
        return f.find(m_strValue) != std::string::npos ? 1 : 0;
    default:
        return 1;
    }
}
