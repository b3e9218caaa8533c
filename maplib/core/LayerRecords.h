// The records of the layer control file (".XIC") and the style records inside a layer record, as
// byte-exact layouts: little-endian, no padding. Style records are read from and written to the
// 100 style bytes of a layer record by copying, never by a cast of the bytes.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <cstring>

#pragma pack(push, 1)

// The 76-byte header of a layer control file: only LayerCount (offset 60) has a meaning; the other
// bytes are kept as read.
struct XIC_HDR {
    std::uint8_t Reserved1[60] = {};
    std::int32_t LayerCount = 0;
    std::uint8_t Reserved2[12] = {};
};

// One layer: its kind, identifier, drawing order, switches, display-scale range, style and name.
struct XLAYER_CTRL {
    std::int32_t Type = 0;
    std::int32_t LayerID = 0;
    std::uint32_t Order = 0;
    std::uint32_t Flags = 0;
    std::int32_t MaxZ = 0;
    std::int32_t MinZ = 0;
    std::uint8_t Style[100] = {};
    char Name[100] = {};
};

struct LINE_ATTR {
    std::int32_t LineStyle = 0;
    std::int32_t LineWidth = 0;
    COLORREF LineColor = 0;
};

struct AREA_ATTR {
    std::int32_t LineStyle = 0;
    std::int32_t LineWidth = 0;
    COLORREF LineColor = 0;
    std::int32_t FillStyle = 0;
    std::int32_t HatchStyle = 0;
    COLORREF FillColor = 0;
};

struct TEXT_ATTR {
    std::int32_t TextSize = 0;
    std::int32_t TextSize2 = 0;
    std::uint32_t TextFlags = 0;
    std::uint16_t Alignment = 0;
    std::int16_t SymbolIndex = 0;
    COLORREF TextColor = 0;
    COLORREF BackgroundColor = 0;
    std::int16_t Escapement = 0;
    char FaceName[74] = {};  // CP949, zero-terminated
};

struct SYMBOL_ATTR {
    std::int16_t SymbolIndex = 0;
};

// Two further records of the format family, kept and copied as bytes only.
struct XLT_DATA {
    std::uint8_t Bytes[146] = {};
};
struct XLT_HEADER {
    std::uint8_t Bytes[294] = {};
};

#pragma pack(pop)

static_assert(sizeof(XIC_HDR) == 76);
static_assert(sizeof(XLAYER_CTRL) == 224);
static_assert(sizeof(LINE_ATTR) == 12 && sizeof(AREA_ATTR) == 24 && sizeof(TEXT_ATTR) == 100);
static_assert(sizeof(SYMBOL_ATTR) == 2 && sizeof(XLT_DATA) == 146 && sizeof(XLT_HEADER) == 294);

// Layer kinds.
constexpr std::int32_t XLAYER_LINE = 4;
constexpr std::int32_t XLAYER_AREA = 8;
constexpr std::int32_t XLAYER_TRISTRIP = 9;
constexpr std::int32_t XLAYER_BUILDING = 10;
constexpr std::int32_t XLAYER_TEXT = 16;
constexpr std::int32_t XLAYER_ATEXT = 17;
constexpr std::int32_t XLAYER_ETEXT = 18;
constexpr std::int32_t XLAYER_FETEXT = 19;
constexpr std::int32_t XLAYER_SYMBOL = 33;
constexpr std::int32_t XLAYER_EXTSYMBOL = 34;

// Layer switches (Flags).
constexpr std::uint32_t XLAYER_SCROLL = 0x01;
constexpr std::uint32_t XLAYER_SHOW = 0x02;
constexpr std::uint32_t XLAYER_TRANSPARENT = 0x04;
constexpr std::uint32_t XLAYER_SEARCHABLE = 0x08;
constexpr std::uint32_t XLAYER_CUSTOMSTYLE = 0x10;

// Text flags (TEXT_ATTR::TextFlags).
constexpr std::uint32_t XTEXT_BOLD = 0x01;
constexpr std::uint32_t XTEXT_ITALIC = 0x02;
constexpr std::uint32_t XTEXT_UNDERLINE = 0x04;
constexpr std::uint32_t XTEXT_STRIKEOUT = 0x08;
constexpr std::uint32_t XTEXT_TRANSPARENT = 0x10;
constexpr std::uint32_t XTEXT_SYMBOL = 0x20;
constexpr std::uint32_t XTEXT_OVERLAP = 0x40;
constexpr std::uint32_t XTEXT_HALO = 0x80;

// Offset of a building layer's 3-D display scale inside the style bytes.
constexpr std::size_t Scale3DOffset = 24;

// The style record of a layer, copied out of or into its style bytes.
template <typename Attr>
Attr GetStyle(const XLAYER_CTRL& layer)
{
    static_assert(sizeof(Attr) <= sizeof(layer.Style));
    Attr attr;
    std::memcpy(&attr, layer.Style, sizeof(Attr));
    return attr;
}

template <typename Attr>
void SetStyle(XLAYER_CTRL& layer, const Attr& attr)
{
    static_assert(sizeof(Attr) <= sizeof(layer.Style));
    std::memcpy(layer.Style, &attr, sizeof(Attr));
}

inline std::int32_t GetScale3D(const XLAYER_CTRL& layer)
{
    std::int32_t value = 0;
    std::memcpy(&value, layer.Style + Scale3DOffset, sizeof value);
    return value;
}

inline void SetScale3D(XLAYER_CTRL& layer, std::int32_t value)
{
    std::memcpy(layer.Style + Scale3DOffset, &value, sizeof value);
}
