// The library's simple map: one file holding elements of a single kind (lines, areas or points)
// with optional attribute texts, read whole into memory; a record cursor with attribute fields, a
// legend of up to 10000 classes that a host assigns to the elements, a random default style, a pick
// test, and a download from the map file server with a progress dialog when the file is missing.
//
// Load checks the whole file before taking it: the header's offsets and counts, and every element
// (its size not zero and inside the file; parts and points inside the element and the part counts
// adding up to the points; with attributes, its text inside the file and terminated). A bad file
// loads nothing. Attribute texts are CP949 in the file and come out in UTF-8.
#pragma once

#include "maplib/core/CGeoMapFile.h"
#include "maplib/core/LegendTable.h"
#include "platform/gdi/Dc.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGeoViewPort;

#pragma pack(push, 1)
struct SORREL_HDR {
    std::uint32_t FirstElement;  // offset of the first element
    std::uint32_t FieldText;     // offset of the field-definition text
    tagXBOUND Bound;             // extent in integer world units
    std::uint32_t FileSize;      // shown as the download's total
    std::uint32_t Flags;         // bit 0 attribute texts; bits 2 to 17 the element kind
    std::int32_t FieldCount;
    std::int32_t ElementCount;
};
#pragma pack(pop)
static_assert(sizeof(SORREL_HDR) == 40, "the simple map header keeps its file layout");

// One legend class: its text and drawing style; the last three members are kept for the host.
struct SORREL_LEGEND {
    std::string Text;
    LOGBRUSH Brush;
    LOGPEN Pen;
    int Value = 0;
    std::string Text2;
    double Extra = 0;
};

class CGeoSimpleOrrel : public CGeoMapFile {
public:
    static constexpr int ElemLine = 4;
    static constexpr int ElemArea = 8;
    static constexpr int ElemPoint = 33;
    static constexpr int MaxLegendClasses = 10000;
    // The largest file read or downloaded; a larger one is refused.
    static constexpr std::int64_t MaxFileBytes = std::int64_t{256} << 20;

    CGeoSimpleOrrel();
    ~CGeoSimpleOrrel() override;
    // The document owns its image and tables.
    CGeoSimpleOrrel(const CGeoSimpleOrrel&) = delete;
    CGeoSimpleOrrel& operator=(const CGeoSimpleOrrel&) = delete;

    // 1 loaded; 0 when the file cannot be read or is refused (nothing loaded then).
    int Load(const std::string& path);
    // The same over a file image; Load reads the file and calls this.
    int LoadImage(std::vector<std::uint8_t> image);
    // Load, else InternetLoad.
    int Open(const std::string& path, const std::string& serverUrl);
    // Fetches the file named after the last '/' of path from serverUrl + name into path (as
    // "<path>.TXM", renamed over path when whole) with the progress dialog, then loads it. 1 when
    // downloaded and loaded; 0 otherwise (a reply other than 200, one over MaxFileBytes, past the
    // download deadline or slower than its low-speed limit, a failure or a cancel leaves no ".TXM"
    // and path as it was).
    int InternetLoad(const std::string& path, const std::string& serverUrl);
    void Close();
    int IsLoaded() const { return m_Image.empty() ? 0 : 1; }

    int GetCount() const { return m_nCount; }
    // The element kind: 4, 8 or 33 (0 without a file).
    int GetElemType() const;
    // The first element's bytes (size word first); null without a file or without elements.
    const std::uint8_t* GetFirstElem() const;
    void MoveFirst() { Move(0); }
    void MoveNext() { Move(m_nCurrent + 1); }
    void Move(int index);
    int IsEOF() const { return m_nCurrent < 0 || m_nCurrent >= m_nCount ? 1 : 0; }
    const std::uint8_t* GetCurrentElem() const;
    int GetCurrentRecordIndex() const { return m_nCurrent; }

    long GetFieldCount() const;
    void GetFieldName(int index, std::string& name) const;
    long GetFieldPosition(const std::string& name) const;
    void GetFieldValue(int index, std::string& value) const;
    void GetFieldValue(const std::string& name, std::string& value) const;

    // One legend class per element; 1 taken, 0 refused when the count is not the element count.
    int SetLegendIndexArray(std::vector<std::int16_t> classes);
    // The legend classes (at most MaxLegendClasses); 1 taken, 0 refused.
    int SetLegendClassCount(int count);
    int SetLegendClass(int index, const SORREL_LEGEND& legend);
    int GetLegendClassCount() const { return m_nClassCount; }
    const SORREL_LEGEND& GetLegendClass(int index) const { return m_Classes.Get(static_cast<std::size_t>(index)); }
    // Drops the legend index array and draws new default colours.
    void SetDefaultDrawStyle();
    const LOGPEN& DefaultPen() const { return m_DefaultPen; }
    const LOGBRUSH& DefaultBrush() const { return m_DefaultBrush; }

    int Draw(CGeoViewPort* view);
    int DrawLines(CGeoViewPort* view);
    int DrawAreas(CGeoViewPort* view);
    int DrawSymbols(CGeoViewPort* view);
    // The index of the element at (x, y) (world), −1 when none: the nearest line within the
    // tolerance, the last area holding the point, the last point within 3 pixels.
    long PointInObject(CGeoViewPort* view, double x, double y);

    tagBOUND GetBound() override;
    int GetTypeSymbolNumber() override;
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

private:
    const SORREL_HDR& Header() const;
    int Kind() const;
    bool HasAttributes() const;
    // The element's bound, and its points (integer world units) and part counts into the view
    // port's work buffers.
    tagXBOUND ElementBound(const std::uint8_t* element) const;
    int LoadPoints(CGeoViewPort* view, const std::uint8_t* element, int* parts) const;
    // The pen and brush of element i: its class's when it has one in range, else the defaults.
    bool ClassOf(int element, int* legendClass) const;
    void SelectStyle(gdi::HDC dc, int legendClass);
    std::string FieldText() const;

    std::vector<std::uint8_t> m_Image;
    LOGPEN m_DefaultPen;
    LOGBRUSH m_DefaultBrush;
    int m_nCurrent = 0;
    std::vector<std::size_t> m_Elements;  // offsets into the image
    std::vector<std::int16_t> m_LegendIndex;
    int m_nCount = 0;
    LegendTable<SORREL_LEGEND> m_Classes{MaxLegendClasses};
    int m_nClassCount = 0;
};
