// The common base of every map-file reader: its extent and its legend (how many entries, the text
// and a small drawing of each). The kind code tells a host which reader an object is.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>

// Kind codes of the readers.
constexpr std::int32_t MAPFILE_ORREL = 1;
constexpr std::int32_t MAPFILE_DGN = 11;
constexpr std::int32_t MAPFILE_IMAGE = 12;
constexpr std::int32_t MAPFILE_ASCIIDEM = 15;
constexpr std::int32_t MAPFILE_XDEM = 31;
constexpr std::int32_t MAPFILE_SHAPE = 41;
constexpr std::int32_t MAPFILE_DXF = 50;
constexpr std::int32_t MAPFILE_SIMPLEORREL = 77;

class CGeoMapFile {
public:
    CGeoMapFile() = default;
    CGeoMapFile(const CGeoMapFile&) = default;
    CGeoMapFile& operator=(const CGeoMapFile&) = default;
    virtual ~CGeoMapFile();

    // The extent of the open file in world units.
    virtual tagBOUND GetBound() = 0;
    // The number of legend entries: at least 1.
    virtual int GetTypeSymbolNumber() = 0;
    // The text of legend entry index (empty where the reader has none, or for an index out of range).
    virtual void GetTypeSymbolText(int index, std::string& text) = 0;
    // Draws the symbol of legend entry index inside rect on dc, restoring what it selected.
    virtual void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) = 0;

    std::int32_t GetKindCode() const { return m_nKind; }

protected:
    // The legend box of the grid and picture readers: the rectangle outlined with a pen of the given
    // colour and filled light grey, and text in dark grey 13-pixel italic Arial at (left + 3, top + 1),
    // the background left transparent; the DC's pen, brush, font and text colour are restored.
    static void DrawLabelledBox(gdi::HDC dc, const RECT* rect, const char* text, COLORREF pen);

    std::int32_t m_nKind = 0;  // set by each reader's constructor
    std::string m_strPath;     // the open file of the readers that keep it
    std::string m_strText2;
    std::uint8_t m_byte = 0;
};
