// An elevation grid from an ASCII grid text file (the ESRI/GDAL "AAIGrid" form): a header of
// keywords and numbers (ncols, nrows, xllcorner or xllcenter, yllcorner or yllcenter, cellsize and,
// optionally, nodata_value; any case, any order; no-data −9999 when absent), then nrows lines of
// ncols heights, the northern line first. Every cell is kept: the grid has ncols columns and nrows
// rows, row 0 the southern one. The heights become an 8-bit grey picture of 1 to 250 height classes.
//
// A file that cannot be read, whose header is not understood, that is short of values or holds a
// value that is not a number is refused with "파일 열기 에러:%s" and the object is left as it was.
// Numbers are read in the C locale. The file is read a piece at a time, its rows as they come: only
// its heights are kept.
#pragma once

#include "maplib/core/CGeoMapFile.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class AsciiGridTokens;
class CGeoViewPort;

class CAsciiDemFile : public CGeoMapFile {
public:
    static constexpr int MaxClasses = 250;
    static constexpr float DefaultNoData = -9999.0f;

    CAsciiDemFile();
    ~CAsciiDemFile() override;
    // Copies hold their own heights and picture.
    CAsciiDemFile(const CAsciiDemFile&) = default;
    CAsciiDemFile& operator=(const CAsciiDemFile&) = default;

    // 1 when read; 0 after the message "파일 열기 에러:<path>" (pointing at the byte where the text
    // stopped making sense, when it was read).
    int Read(const char* path, int headerOnly);
    // The same over the file's text, without a message: 1 read, 0 refused (object unchanged), and
    // the offset of the token it stopped at in *stoppedAt.
    int ReadText(std::string_view text, int headerOnly, std::size_t* stoppedAt = nullptr);

    void SetValue(int column, int row, float height);
    // The height of a cell; the no-data value outside the grid or without heights.
    float GetValue(int column, int row) const;

    long WorldToColumn(double x) const;
    double ColumnToWorld(long column) const { return static_cast<double>(column) * m_fCellSize + m_Bound.minx; }
    long WorldToRow(double y) const;
    double RowToWorld(long row) const { return static_cast<double>(row) * m_fCellSize + m_Bound.miny; }

    // The class picture of classes grey classes (1 to MaxClasses; 0, nothing changed, otherwise).
    int MakeBitmap(int classes);
    // The class of a height: 0 for no-data and for a grid of one height, else up to classes − 1.
    int ClassOf(float height) const;
    // Draws the class picture over the cells in view; 0 without one.
    int Draw(CGeoViewPort* view);

    tagBOUND GetBound() override { return m_Bound; }
    int GetTypeSymbolNumber() override { return m_nClasses; }
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    float GetCellSize() const { return m_fCellSize; }
    float GetNoData() const { return m_fNoData; }
    float GetMinimum() const { return m_fMinimum; }
    float GetMaximum() const { return m_fMaximum; }
    bool HasHeights() const { return !m_Heights.empty(); }
    const QImage& Picture() const { return m_Picture; }

private:
    // The header and, unless headerOnly, the heights from tokens: 1 read, 0 refused (object unchanged).
    int ReadTokens(AsciiGridTokens& tokens, int headerOnly, std::uint64_t* stoppedAt);

    CGeoBound m_Bound;
    int m_nColumns = 0;
    int m_nRows = 0;
    float m_fCellSize = 0;
    float m_fNoData = DefaultNoData;
    float m_fMaximum = 0;
    float m_fMinimum = 0;
    QImage m_Picture;
    std::vector<QRgb> m_Colours;  // the class colours of the last MakeBitmap
    std::vector<float> m_Heights;
    int m_nClasses = 1;
};
