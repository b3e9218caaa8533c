// A two-dimensional drawing read from a DXF text file: its extents, the line-type, layer, style and
// block tables, and its entity records in reading order. Kind code 50.
#pragma once

#include "maplib/core/CGeoMapFile.h"
#include "maplib/formats/dxf/DxfGroupReader.h"
#include "maplib/formats/dxf/DxfRecords.h"
#include "maplib/io/FileIdentity.h"

#include <array>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

class CGeoViewPort;

// The 256 colours of the colour numbers.
const std::array<COLORREF, 256>& DxfPalette();

class CDxf : public CGeoMapFile {
public:
    CDxf();
    ~CDxf() override;

    tagBOUND GetBound() override;
    int GetTypeSymbolNumber() override;
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    std::pair<int, int> GetSize() const { return {m_nWidth, m_nHeight}; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // A DXF text file: Yes when its first group (after 999 comments) is 0 SECTION; No when it holds a
    // NUL byte or its first line is no group code; Unsure otherwise (Load still decides).
    static io::FileIdentity Identify(const std::uint8_t* data, std::size_t size);
    // A binary drawing file has no signature: No when it is shorter than its header or a table count
    // lies outside 0-2000 (ReadByte fails), Unsure otherwise.
    static io::FileIdentity IdentifyBinary(const std::uint8_t* data, std::size_t size);

    // Reads a DXF file; 1 when its ENTITIES section was read, 0 otherwise (the drawing is then as it
    // was, and the reason, with the file and the line, goes to the diagnostics as a Reason). A full
    // table shows its message once per table and load, with the line it was found at. The HEADER,
    // TABLES and BLOCKS sections may be missing and read as empty; a drawing whose header gives no
    // $EXTMIN and $EXTMAX takes its extents from its entities. A binary DXF file (its sentinel
    // "AutoCAD Binary DXF" CR LF SUB NUL first) is refused with a reason saying so. The file is read
    // through a window, never copied whole.
    int Load(const char* path);
    // The same over a file image in memory.
    int LoadBytes(const std::uint8_t* data, std::size_t size);

    // Draws every record on the view port's drawing DC; the DC gets its pen, brush and font back.
    void Draw(CGeoViewPort* view);
    // The colour of a colour number: its palette entry, or for numbers outside 0-255 (256 = by layer)
    // the colour of the record's layer.
    COLORREF ColourOf(std::int32_t colour, std::uint16_t layer) const;

    // The binary drawing file (".dxb"). Write adds ".dxb" to a path without that extension and writes
    // under a temporary name: 1 when written. Read and ReadByte: 1 when the whole image was read; a
    // short image, an unknown record kind, a table count above 2000 or a text longer than the data
    // gives 0 and leaves the drawing as it was.
    int Write(const std::string& path);
    int Read(const char* path);
    int ReadByte(const std::uint8_t* data, std::size_t length);

    void AllocTable();
    void DeleteTable();
    void DeleteContents();

    // The section scans, from the reader's current position.
    int Find_Entry(dxf::GroupReader& file, int code, const char* text);
    int Find_Entry(dxf::GroupReader& file, int code, std::string& value);
    int Find_Header(dxf::GroupReader& file, double& minX, double& minY, double& maxX, double& maxY);
    int Find_Table(dxf::GroupReader& file);
    int Find_Block(dxf::GroupReader& file);
    // The bodies of those sections, from the group after the section's name to its ENDSEC: 1 when
    // read to ENDSEC, 0 when the file ended first.
    int ReadHeader(dxf::GroupReader& file, double& minX, double& minY, double& maxX, double& maxY);
    int ReadTables(dxf::GroupReader& file);
    int ReadBlocks(dxf::GroupReader& file);
    // The box of the entities (zeros for none); an arc counts the part of its circle it passes.
    void EntityExtents(double& minX, double& minY, double& maxX, double& maxY) const;
    // The sentinel a binary DXF file starts with.
    static constexpr std::string_view BinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};
    static bool IsBinaryDxf(const std::uint8_t* data, std::size_t size);


    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    double m_factor[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
    std::vector<DXF_LTYPE> m_ltypes;
    std::vector<DXF_STYLE> m_styles;
    std::vector<DXF_BLOCK> m_blocks;
    std::vector<DXF_LAYER> m_layers;
    int m_nLtype = 0, m_nLayer = 0, m_nStyle = 0, m_nBlock = 0;
    CGeoBound m_bound;
    std::vector<std::unique_ptr<DXF_ENTITY>> m_entities;
    // The points of the polylines among the entities.
    DxfPointStore m_points;
    std::string m_codePage = "ANSI_949";

private:
    friend class CDxfEntityReader;
    // The groups of the ENTITIES section up to ENDSEC or EOF (CDxfEntities.cpp); false when an entity or
    // block was cut off by the end of the file.
    bool ReadEntities(dxf::GroupReader& file);
    void Overflow(const char* message, bool& shown, const dxf::GroupReader& file);
    int LoadGroups(dxf::GroupReader& file, bool binary);
    static void SkipSection(dxf::GroupReader& file);
    int m_extentsRead = 0;  // bit 0: $EXTMIN read by the header, bit 1: $EXTMAX
    int m_nWidth = 0;
    int m_nHeight = 0;
};
