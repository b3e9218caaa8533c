/*
 * Answers elevation queries and paints grey pictures from a grid of 16-bit samples, holding one
 * block of it at a time. Opening checks the header before keeping it; after that a world position
 * becomes a cell number, and the cell number a block and an offset inside it. GetValue and Draw
 * both try the block file first and the server second, and both replace the same current block, so
 * a redraw can change which block the next query finds in memory. Samples turn into colours
 * through a table built from the header and the number of levels. MakeBitmap has to follow the
 * opening, because the picture takes its size from the header.
 */
#include "maplib/core/CGeoXDEM.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/core/GridPicture.h"
#include "maplib/core/LegendBox.h"
#include "maplib/io/WholeFile.h"
#include "platform/inet/Http.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Truncation toward zero, held within the 64-bit range (0 for not-a-number).
std::int64_t Truncate(double value)
{
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // values the integer type cannot hold.
    if (std::isnan(value))
        return 0;
    // Just under 2^63 (about 9.223e18), so every value that passes both tests fits the cast.
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// A file shorter than atMost is no failure here: bytes shrinks to what was read and the callers
// compare its size with what they need.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t atMost)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.resize(atMost);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(atMost));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    // Meeting the end of the file sets the eof and fail flags but not bad, so a short read still
    // returns true.
    return !file.bad();
}

}  // namespace

CGeoXDEM::CGeoXDEM() { m_nKind = MAPFILE_XDEM; }

CGeoXDEM::~CGeoXDEM() = default;

int CGeoXDEM::Open(const std::string& indexPath, const std::string& serverUrl)
{
    // Closing before the read means an index file that cannot be read leaves the model closed
    // instead of still showing the previous grid.
    Close();
    m_strPath = indexPath;
    m_strServerUrl = serverUrl;
    std::vector<std::uint8_t> header;
    if (!ReadFile(indexPath, header, sizeof(XDEM_HDR)))
        return 0;
    // The index "maps/a" gives the folder "maps/". An index without a directory gives an empty
    // folder, which stays empty so that block paths remain relative.
    std::string folder = fs::path(indexPath).parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return OpenHeader(header, folder, serverUrl);
}

int CGeoXDEM::OpenHeader(std::span<const std::uint8_t> header, const std::string& folder, const std::string& serverUrl)
{
    // Needed here too, since this can be called without Open. Each refusal below then returns with
    // the model closed and the old header still in m_Header.
    Close();
    m_strServerUrl = serverUrl;
    if (header.size() < sizeof(XDEM_HDR))
        return 0;
    XDEM_HDR read;
    // Copied instead of cast, because the bytes of the span need not be aligned for the header's
    // doubles.
    std::memcpy(&read, header.data(), sizeof read);
    if (read.Columns <= 0 || read.Rows <= 0 || read.BlockWidth <= 0 || read.BlockHeight <= 0)
        return 0;
    if (std::int64_t{read.BlockWidth} * read.BlockHeight > MaxBlockSamples)
        return 0;
    if (std::int64_t{read.Columns} * read.Rows > MaxBlocks)
        return 0;
    const std::int64_t gridWidth = std::int64_t{read.Columns} * read.BlockWidth;
    const std::int64_t gridHeight = std::int64_t{read.Rows} * read.BlockHeight;
    // Both sides are tested before they are multiplied: each is then below 2^31, so the 64-bit
    // product cannot overflow.
    if (gridWidth > MaxGridSide || gridHeight > MaxGridSide || gridWidth * gridHeight > MaxGridSamples)
        return 0;
    // The cell size is the divisor in WorldToColumn and WorldToRow, so zero must not get through.
    if (!std::isfinite(read.CellSize) || read.CellSize <= 0)
        return 0;
    if (!std::isfinite(read.MinX) || !std::isfinite(read.MinY) || !std::isfinite(read.MaxX) || !std::isfinite(read.MaxY))
        return 0;
    // BlockPath and BlockUrl use the name as a null-terminated string, so a field filled to its
    // last byte is refused.
    const std::size_t nameLength = strnlen(read.BaseName, sizeof read.BaseName);
    if (nameLength == sizeof read.BaseName)
        return 0;
    const std::string_view name(read.BaseName, nameLength);
    if (name.find_first_of("/\\") != std::string_view::npos)
        return 0;
    m_Header = read;
    m_strFolder = folder;
    // Sized once for the whole time the grid is open; TakeBlock copies into this buffer without
    // resizing it.
    m_Samples.assign(BlockSamples(), 0);
    m_Asked.assign(static_cast<std::size_t>(read.Columns) * static_cast<std::size_t>(read.Rows), false);
    m_bOpen = 1;
    m_nCurrentColumn = m_nCurrentRow = -1;
    BuildIndexTable();
    return 1;
}

// The header, picture and colour table are kept, so GetBound still answers with the extent of the
// last accepted header.
void CGeoXDEM::Close()
{
    m_Samples.clear();
    m_Samples.shrink_to_fit();
    m_Asked.clear();
    m_Asked.shrink_to_fit();
    m_bOpen = 0;
    m_nCurrentColumn = m_nCurrentRow = -1;
}

std::size_t CGeoXDEM::BlockSamples() const
{
    return static_cast<std::size_t>(m_Header.BlockWidth) * static_cast<std::size_t>(m_Header.BlockHeight);
}

// Folder "maps/", base name "dem", column 3 and row 12 give "maps/dem_3+12.XBD".
std::string CGeoXDEM::BlockPath(int column, int row) const
{
    return m_strFolder + m_Header.BaseName + "_" + std::to_string(column) + "+" + std::to_string(row) + ".XBD";
}

std::string CGeoXDEM::BlockUrl(int column, int row) const
{
    return m_strServerUrl + "/" + inet::PercentEncode(m_Header.BaseName) + "_" + std::to_string(column) + "+" +
           std::to_string(row) + ".XBD";
}

int CGeoXDEM::TakeBlock(std::span<const std::uint8_t> file, int column, int row)
{
    if (!m_bOpen)
        return 0;
    const std::size_t samples = BlockSamples();
    // The size is tested first so that the signature test and the copy stay inside the span. A
    // block of 256 × 256 samples needs 20 + 131072 = 131092 bytes; further bytes are ignored.
    if (file.size() < BlockHeadSize + 2 * samples || std::memcmp(file.data(), "XBD", 3) != 0)
        return 0;
    std::memcpy(m_Samples.data(), file.data() + BlockHeadSize, 2 * samples);
    m_nCurrentColumn = column;
    m_nCurrentRow = row;
    return 1;
}

// Reads the file even when the block is already current; GetValue avoids that by comparing the
// numbers first. On failure the current block stays as it was.
int CGeoXDEM::LoadBlock(int column, int row)
{
    if (!m_bOpen)
        return 0;
    std::vector<std::uint8_t> file;
    if (!ReadFile(BlockPath(column, row), file, BlockHeadSize + 2 * BlockSamples()))
        return 0;
    return TakeBlock(file, column, row);
}

int CGeoXDEM::InternetLoadBlock(int column, int row)
{
    if (!m_bOpen || m_strServerUrl.empty())
        return 0;
    // Also keeps the index into m_Asked within its Columns × Rows entries.
    if (column < 0 || row < 0 || column >= m_Header.Columns || row >= m_Header.Rows)
        return 0;
    // A block is asked of the server once while the file is open: a block the server lacks
    // costs no request on the next redraw.
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Header.Columns) +
                              static_cast<std::size_t>(column);
    if (m_Asked[index])
        return 0;
    // Set before the outcome is known, so a failed download counts as asked as well. Opening the
    // grid again clears the marks.
    m_Asked[index] = true;
    const std::string url = BlockUrl(column, row);
    if (!inet::IsHttpUrl(url))
        return 0;
    const std::string target = BlockPath(column, row);
    const auto expected = static_cast<std::int64_t>(BlockHeadSize + 2 * BlockSamples());

    // The block is written as ".TBD" and renamed over the ".XBD" only when whole.
    std::size_t checked = 0;  // bytes of the "XBD" signature seen so far
    DownloadRequest request{.url = url, .agent = "XBLOCK", .maxBytes = expected, .expectedBytes = expected};
    // The signature may be split over chunks, so the count lives outside the callback: after a
    // first chunk "X" the next one is compared from "B" on.
    request.onChunk = [&checked](std::span<const char> chunk, const inet::Reply&) {
        for (std::size_t i = 0; i < chunk.size() && checked < 3; ++i, ++checked)
            if (chunk[i] != "XBD"[checked])
                return false;
        return true;
    };
    // Cutting the four characters of ".XBD" turns "dem_3+12.XBD" into "dem_3+12.TBD" in the same
    // folder.
    const DownloadResult result =
        DownloadToFile(request, target, target.substr(0, target.size() - 4) + ".TBD");
    ReportDownloadFailure(request, result);
    if (!result.Ok())
        return 0;
    // The stored file is read back, so a downloaded block passes the same head and size checks as
    // a local one.
    return LoadBlock(column, row);
}

// With MinX 1000 and a cell size of 10, x = 1025 gives column 2. Truncation also gives 0 for x =
// 995, so a result of 0 does not prove that x lies inside the grid.
std::int64_t CGeoXDEM::WorldToColumn(double x) const { return Truncate((x - m_Header.MinX) / m_Header.CellSize); }

std::int64_t CGeoXDEM::WorldToRow(double y) const { return Truncate((y - m_Header.MinY) / m_Header.CellSize); }

double CGeoXDEM::ColumnToWorld(std::int64_t column) const
{
    return m_Header.MinX + static_cast<double>(column) * m_Header.CellSize;
}

double CGeoXDEM::RowToWorld(std::int64_t row) const
{
    return m_Header.MinY + static_cast<double>(row) * m_Header.CellSize;
}

double CGeoXDEM::GetValue(double x, double y)
{
    const double noData = m_Header.NoData;
    if (!m_bOpen)
        return noData;
    // The edges count as inside. A position exactly on MaxX can give the column after the last
    // one, which the block test further down turns into no-data.
    if (x < m_Header.MinX || x > m_Header.MaxX || y < m_Header.MinY || y > m_Header.MaxY)
        return noData;
    const std::int64_t c = WorldToColumn(x);
    const std::int64_t r = WorldToRow(y);
    if (c < 0 || r < 0)
        return noData;
    const std::int64_t bx = c / m_Header.BlockWidth;
    const std::int64_t by = r / m_Header.BlockHeight;
    if (bx >= m_Header.Columns || by >= m_Header.Rows)
        return noData;
    const int column = static_cast<int>(bx);
    const int row = static_cast<int>(by);
    // Neighbouring queries mostly fall in the same block and cost no file access. When loading
    // fails, the previous block stays current.
    if (column != m_nCurrentColumn || row != m_nCurrentRow) {
        if (!LoadBlock(column, row) && !InternetLoadBlock(column, row))
            return noData;
    }
    // With blocks of 100 × 100, cell column 250 and row 130 lie in block column 2, row 1, at 30 ×
    // 100 + 50 = 3050.
    const std::size_t at = static_cast<std::size_t>(r % m_Header.BlockHeight) * static_cast<std::size_t>(m_Header.BlockWidth) +
                           static_cast<std::size_t>(c % m_Header.BlockWidth);
    return m_Samples[at];
}

// The cast maps negative samples to the upper half of the table: −1 reads entry 65535.
// BuildIndexTable uses the same mapping.
std::uint8_t CGeoXDEM::ColourIndex(std::int16_t sample) const
{
    return m_IndexTable[static_cast<std::uint16_t>(sample)];
}

void CGeoXDEM::BuildIndexTable()
{
    const float noData = m_Header.NoData;
    const double low = m_Header.MinValue;
    const double high = m_Header.MaxValue;
    const int levels = m_nLevels;
    // Equal ramp ends or no levels colour every sample with index 0.
    const bool flat = !(high != low) || levels == 0;
    const double step = flat ? 0 : (high - low) / levels;
    for (int v = -32768; v <= 32767; ++v) {
        std::uint8_t index = 0;
        // Tested before the ramp, so no-data keeps its own index even when its value lies between
        // the ramp's ends. Every 16-bit value is exact as a float, so the comparison needs no
        // tolerance.
        if (static_cast<float>(v) == noData) {
            index = NoDataIndex;
        } else if (!flat) {
            // With a ramp from 0 to 1000 and 10 levels the step is 100: sample 500 gives 5 × 200 /
            // 10 = 100, and sample 1500 gives 300, stored as 44.
            const double q = (v - low) / step * RampSpan / levels;
            // The low 8 bits of the truncated value; values beyond the ramp wrap.
            if (std::isfinite(q) && std::fabs(q) < 9.2e18)
                index = static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(q)));
        }
        m_IndexTable[static_cast<std::uint16_t>(static_cast<std::int16_t>(v))] = index;
    }
}

// Before a header is accepted the block size is 0 and the picture stays null, but the levels are
// kept for the table OpenHeader builds.
int CGeoXDEM::MakeBitmap(int levels)
{
    m_nLevels = levels;
    m_Picture = QImage();
    if (m_Header.BlockWidth > 0 && m_Header.BlockHeight > 0) {
        QImage picture(m_Header.BlockWidth, m_Header.BlockHeight, QImage::Format_Indexed8);
        if (!picture.isNull()) {
            // Index 5, used for no-data, shows as grey 250, and index 200 at the top of the ramp
            // as grey 55.
            QList<QRgb> table(256);
            // Grey from white down; entry 231 is pure green; 250 to 255 go on down the grey ramp.
            for (int k = 0; k < 256; ++k)
                table[k] = qRgb(255 - k, 255 - k, 255 - k);
            table[231] = qRgb(0, 255, 0);
            picture.setColorTable(table);
            m_Picture = std::move(picture);
        }
    }
    BuildIndexTable();
    return 1;
}

// The arguments go minimum x, maximum x, minimum y, maximum y, unlike tagBOUND in GetBound, which
// takes both minima first.
CGeoBound CGeoXDEM::BlockBound(std::int64_t column, std::int64_t row) const
{
    const std::int64_t w = m_Header.BlockWidth;
    const std::int64_t h = m_Header.BlockHeight;
    return CGeoBound(ColumnToWorld(w * column), ColumnToWorld(w * (column + 1)), RowToWorld(h * row),
                     RowToWorld(h * (row + 1)));
}

void CGeoXDEM::DrawCurrentBlock(CGeoViewPort* view)
{
    if (!view || !m_bOpen || m_nCurrentColumn < 0 || m_nCurrentRow < 0)
        return;
    const int w = m_Header.BlockWidth;
    const int h = m_Header.BlockHeight;
    // The picture is null before MakeBitmap and has the wrong size after a grid with other block
    // sizes is opened; the loop below would then write outside its lines.
    if (m_Picture.width() != w || m_Picture.height() != h)
        return;
    // Sample row r is picture row h − 1 − r (the picture's bottom row is the southern edge).
    const std::int16_t* samples = m_Samples.data();
    for (int r = 0; r < h; ++r) {
        // QImage pads its lines to 32 bits, so each line is addressed by itself instead of copying
        // the block as one run.
        uchar* line = m_Picture.scanLine(h - 1 - r);
        const std::int16_t* source = samples + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        for (int c = 0; c < w; ++c)
            line[c] = m_IndexTable[static_cast<std::uint16_t>(source[c])];
    }
    DrawGridPicture(view, m_Picture, m_Header.MinX, m_Header.MinY, m_Header.CellSize, std::int64_t{m_nCurrentColumn} * w,
                    std::int64_t{m_nCurrentRow} * h);
}

int CGeoXDEM::Draw(CGeoViewPort* view)
{
    if (!view || !m_bOpen || !view->GetRedrawFlag())
        return 0;
    CGeoBound extent(m_Header.MinX, m_Header.MaxX, m_Header.MinY, m_Header.MaxY);
    CGeoBound shown = view->GetViewBound();
    if (!extent.IntersectBound(&shown))
        return 0;
    // Only the blocks whose extent can meet the view are visited, in column order, then row order.
    const std::int64_t w = m_Header.BlockWidth;
    const std::int64_t h = m_Header.BlockHeight;
    // One block more on either side makes up for truncation and rounding, and the clamp keeps the
    // range inside the grid. The bound test in the loop then drops blocks that miss the view.
    const std::int64_t firstColumn = std::clamp<std::int64_t>(WorldToColumn(shown.minx) / w - 1, 0, m_Header.Columns - 1);
    const std::int64_t lastColumn = std::clamp<std::int64_t>(WorldToColumn(shown.maxx) / w + 1, 0, m_Header.Columns - 1);
    const std::int64_t firstRow = std::clamp<std::int64_t>(WorldToRow(shown.miny) / h - 1, 0, m_Header.Rows - 1);
    const std::int64_t lastRow = std::clamp<std::int64_t>(WorldToRow(shown.maxy) / h + 1, 0, m_Header.Rows - 1);
    for (std::int64_t bx = firstColumn; bx <= lastColumn; ++bx) {
        for (std::int64_t by = firstRow; by <= lastRow; ++by) {
            CGeoBound block = BlockBound(bx, by);
            if (!block.IntersectBound(&shown))
                continue;
            const int column = static_cast<int>(bx);
            const int row = static_cast<int>(by);
            if (!LoadBlock(column, row) && !InternetLoadBlock(column, row))
                continue;
            // Must come before the next block is loaded, because that one overwrites the same
            // sample buffer.
            DrawCurrentBlock(view);
        }
    }
    return 1;
}

tagBOUND CGeoXDEM::GetBound()
{
    return tagBOUND{m_Header.MinX, m_Header.MinY, m_Header.MaxX, m_Header.MaxY};
}

void CGeoXDEM::GetTypeSymbolText(int, std::string& text) { text.clear(); }

void CGeoXDEM::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int)
{
    DrawLegendBox(dc, rect, "XDM", RGB(64, 64, 64), RGB(255, 0, 0), RGB(192, 192, 192));
}
