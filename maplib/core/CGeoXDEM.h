// The library's own elevation model: a grid of signed 16-bit samples cut into equal blocks, each in a
// file of its own ("<base>_<column>+<row>.XBD" beside the index file), described by the 292-byte
// header of one index file. One block (the current block) is held in memory; a missing block is
// fetched from the map file server when a server URL was given, once while the file is open (a
// block the server does not give is not asked for again on the next redraw). Blocks in view are drawn as grey
// pictures (one 8-bit picture of a block, recoloured for every block drawn).
//
// The header is checked when opened: block counts and sizes positive, a block of at most
// MaxBlockSamples samples, at most MaxBlocks blocks, a grid at most MaxGridSide samples wide and
// high and of at most MaxGridSamples samples, a cell size positive and finite, a finite extent and a base name without
// '/' or '\'. A block file must hold its 20-byte head ("XBD" first) and every sample.
#pragma once

#include "maplib/core/CGeoMapFile.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGeoViewPort;

#pragma pack(push, 1)
struct XDEM_HDR {
    std::uint8_t Reserved[20];
    double MinX;
    double MinY;
    double MaxX;
    double MaxY;
    char BaseName[200];
    float CellSize;
    float NoData;
    float MaxValue;  // highest value of the colour ramp
    float MinValue;  // lowest value of the colour ramp
    std::uint8_t Reserved2[8];
    std::int32_t Columns;      // block columns
    std::int32_t Rows;         // block rows
    std::int32_t BlockWidth;   // samples per block row
    std::int32_t BlockHeight;  // sample rows per block
};
#pragma pack(pop)
static_assert(sizeof(XDEM_HDR) == 292, "the index header keeps its file layout");

// Exported with its assignment only; nothing reads or writes it.
struct XDEM_BLOCKINFO {
    std::uint32_t Words[6];
};

class CGeoXDEM : public CGeoMapFile {
public:
    static constexpr std::int64_t MaxBlockSamples = 16777216;
    // A redraw visits every block in view (a file look-up each, a request for each missing one), so
    // the blocks are as many as a 256 × 256 grid holds; the samples of the whole grid stay within
    // 2^32 (8 GB of block files) and either side within the 32-bit range of the view's pixels.
    static constexpr std::int64_t MaxBlocks = 65536;
    static constexpr std::int64_t MaxGridSide = 0x7FFFFFFF;
    static constexpr std::int64_t MaxGridSamples = std::int64_t{1} << 32;
    static constexpr std::size_t BlockHeadSize = 20;
    // Colour indexes of the picture: no-data, and the ramp from the lowest to the highest value.
    static constexpr std::uint8_t NoDataIndex = 5;
    static constexpr int RampSpan = 200;

    CGeoXDEM();
    ~CGeoXDEM() override;
    // The document owns its samples and picture.
    CGeoXDEM(const CGeoXDEM&) = delete;
    CGeoXDEM& operator=(const CGeoXDEM&) = delete;

    // 1 opened; 0 when the index file cannot be read or its header is refused (closed then).
    int Open(const std::string& indexPath, const std::string& serverUrl);
    // Opens over a header image (at least 292 bytes) whose block files lie in folder (ending with
    // its separator); Open reads the file and calls this.
    int OpenHeader(std::span<const std::uint8_t> header, const std::string& folder, const std::string& serverUrl);
    void Close();
    int IsOpen() const { return m_bOpen; }
    // Makes the picture of one block for levels colour levels; 1.
    int MakeBitmap(int levels);
    // 1 drawn, 0 when closed, not asked to redraw or out of view.
    int Draw(CGeoViewPort* view);
    // The sample of the cell holding (x, y), or the no-data value.
    double GetValue(double x, double y);
    int LoadBlock(int column, int row);
    // Makes a block file image current: 1, or 0 (the current block unchanged) when its head is not
    // "XBD" or it is shorter than 20 + 2 × width × height bytes.
    int TakeBlock(std::span<const std::uint8_t> file, int column, int row);
    // Fetches the block from the server (once while open): 1 when it came whole and loaded.
    int InternetLoadBlock(int column, int row);
    void DrawCurrentBlock(CGeoViewPort* view);

    tagBOUND GetBound() override;
    int GetTypeSymbolNumber() override { return 1; }
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    const XDEM_HDR& Header() const { return m_Header; }
    const std::string& Folder() const { return m_strFolder; }
    int CurrentColumn() const { return m_nCurrentColumn; }
    int CurrentRow() const { return m_nCurrentRow; }
    // The path of a block file and the URL it is asked of the server under.
    std::string BlockPath(int column, int row) const;
    std::string BlockUrl(int column, int row) const;
    // The picture's colour index for a sample.
    std::uint8_t ColourIndex(std::int16_t sample) const;
    // The picture of the last block drawn (rows top first).
    const QImage& Picture() const { return m_Picture; }

protected:
    std::int64_t WorldToColumn(double x) const;
    std::int64_t WorldToRow(double y) const;
    double ColumnToWorld(std::int64_t column) const;
    double RowToWorld(std::int64_t row) const;

private:
    void BuildIndexTable();
    std::size_t BlockSamples() const;
    // The block extent of (column, row).
    CGeoBound BlockBound(std::int64_t column, std::int64_t row) const;

    XDEM_HDR m_Header{};
    std::string m_strFolder;
    int m_bOpen = 0;
    std::string m_strServerUrl;
    int m_nCurrentColumn = -1;
    int m_nCurrentRow = -1;
    std::vector<std::int16_t> m_Samples;
    // The blocks asked of the server since the file was opened (row by row).
    std::vector<bool> m_Asked;
    QImage m_Picture;
    int m_nLevels = 0;
    // The colour index of every possible sample, made again when the ramp or the levels change.
    std::array<std::uint8_t, 65536> m_IndexTable{};
};
