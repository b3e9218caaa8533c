// An ESRI shapefile layer: the main file (.shp) read by records through a window of it (memory stays
// flat in the file's size), the index (.shx) read by its header and the entries it announces, the
// attribute table (.dbf) read by records as they are needed; the records walked in index order, their
// attributes served (also from up to ten related dBASE tables joined by a key field), records
// converted into map objects, and the layer drawn through a view port with a default style or
// per-record legend styles.
//
// Open checks everything it will read: the index entries against the index file, every record's
// parts and points against the main file. A layer that does not fit is refused with
// "<file> 파일을 오픈할 수 없습니다.(PATH 2)" and the object keeps what it had. The .shx and .dbf
// beside x.shp are found whatever the letter case of their names. A layer without a readable .dbf
// opens with no fields. Deleted records (dBASE flag '*') keep their numbers but are not drawn, hit or
// joined, and their values read empty.
//
// SetPoints edits a record in memory: the layer's record source keeps the edited record and serves it
// in place of the file's from then on. Copies share the open files and the source, so an edit shows
// in every copy's records read after it (a copy's current record shows it from its next Move).
#pragma once

#include "maplib/core/CGeoMapFile.h"
#include "maplib/core/LegendTable.h"
#include "maplib/core/CGeoObject.h"
#include "maplib/formats/shape/CDBFFile.h"
#include "maplib/formats/shape/ShapeElem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGeoViewPort;

class CGeoXShapeFile : public CGeoMapFile {
public:
    static constexpr int MaxRelations = 10;
    static constexpr int LegendSize = 10000;

    CGeoXShapeFile();
    ~CGeoXShapeFile() override;
    CGeoXShapeFile(const CGeoXShapeFile&) = default;
    CGeoXShapeFile& operator=(const CGeoXShapeFile&) = default;

    // ---- opening and navigation
    // 1 when the layer is ready, else 0 (with a message, except for a main file of another kind).
    int Open(const char* path);
    long GetCount() const { return m_lRecordCount; }
    int GetCurrentRecordIndex() const { return m_nCurrent; }
    ShapeElem* GetCurrentElement() { return m_Current.IsValid() ? &m_Current : nullptr; }
    int IsEOF() const { return m_nCurrent >= m_lRecordCount ? 1 : 0; }
    void Move(int index);
    void MoveFirst() { Move(0); }
    void MoveNext() { Move(m_nCurrent + 1); }
    // The record at index (a view of nothing outside the layer).
    ShapeElem GetElement(int index) const;
    // Record index is flagged deleted in the attribute table.
    bool IsDeleted(int index) const { return m_Table.IsDeleted(index); }
    std::int32_t GetFileShapeType() const;
    double MinX() const;
    double MinY() const;
    double MaxX() const;
    double MaxY() const;
    tagBOUND GetBound() override;
    const std::string& GetMainFileName() const { return m_strMainFile; }
    const std::string& GetTableFileName() const { return m_strTableFile; }
    const std::string& GetIndexFileName() const { return m_strIndexFile; }

    // ---- attributes, by the combined field index (the attribute table's fields, then each
    // relation's in relation order)
    long GetFieldCount() const;
    void GetFieldName(int field, std::string& name) const;
    char GetFieldType(int field) const;
    int GetFieldLength(int field) const;
    const DBFFieldInfo* GetFieldInfo(int field) const;
    const void* GetValuePtr(int field) const;
    void GetFieldValue(int field, std::string& value);
    long GetFieldPosition(const char* name) const;
    // Empty when no table has the field.
    void GetFieldValue(const char* name, std::string& value);
    // Joins table: each record of the layer is matched with the first (live) record of table whose
    // foreignField equals the layer's keyField exactly. 0 when ten relations are held.
    int AddRelation(int keyField, int foreignField, std::unique_ptr<CDBFFile> table);
    void ReleaseRelations();
    int GetRelationCount() const { return static_cast<int>(m_Relations.size()); }

    // ---- geometry of the current record
    int GetCenter(double* x, double* y);
    int GetTextPos(double* x, double* y, double* angle);
    // The last drawn (live, in view) record whose point lies within three pixels of (x, y), whose
    // line passes within three pixels, or whose polygon holds the point (holes excluded); −1 for none.
    long PointInObject(CGeoViewPort* view, double x, double y);

    // ---- conversion into map objects
    void GetGeoPoint(CGeoPoint& point, const ShapeElem* elem) const;
    void GetGeoMultiPoints(CGeoMultiPoints& points, const ShapeElem* elem) const;
    void GetGeoPolyline(CGeoPolyline& line, const ShapeElem* elem) const;
    void GetGeoPolygon(CGeoPolygon& polygon, const ShapeElem* elem) const;

    // ---- geometric tests
    static double Orientation(shpPoint a, shpPoint b, shpPoint c);
    static bool IntersectionLineToLine(shpPoint p1, shpPoint p2, shpPoint p3, shpPoint p4);

    // ---- styles, legend and drawing (CGeoXShapeDraw.cpp)
    void SetDefaultDrawStyle();
    // One legend index per record; empty removes the legend styles.
    void SetLegendIndexArray(std::vector<std::int16_t> indexes);
    bool HasLegendIndexArray() const { return m_pLegendIndex != nullptr; }
    int GetTypeSymbolNumber() override;
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;
    void Draw(CGeoViewPort* view);
    void DrawPoints(CGeoViewPort* view);
    void DrawMultiPoints(CGeoViewPort* view);
    void DrawPolylines(CGeoViewPort* view);
    void DrawPolygons(CGeoViewPort* view);
    void DrawElem(CGeoViewPort* view);
    void DrawElemPoint(CGeoViewPort* view);
    void DrawElemMultiPoints(CGeoViewPort* view);
    void DrawElemPolyline(CGeoViewPort* view);
    void DrawElemPolygon(CGeoViewPort* view);

    LOGPEN m_DefaultPen;
    LOGBRUSH m_DefaultBrush;
    // Filled by the layer's user: legend index i selects entry i of each table (LegendSize entries,
    // held as they are written).
    int m_nLegendCount = 0;
    LegendTable<LOGPEN> m_Pens{LegendSize};
    LegendTable<LOGBRUSH> m_Brushes{LegendSize};
    LegendTable<std::string> m_LegendTexts{LegendSize};

private:
    struct Entry {
        std::uint32_t offset = 0;  // in 16-bit words
        std::uint32_t length = 0;
    };
    struct Relation {
        CDBFFile table;
        int keyField = 0;
        int foreignField = 0;
        std::shared_ptr<const std::vector<std::int32_t>> map;  // a related record per record, −1 none
    };
    // The table holding combined field index field and the index within it; null past the last.
    const CDBFFile* TableOf(int field, int& local) const;
    CDBFFile* TableOf(int field, int& local);
    // The legend style of record index: the entry of its legend index, or −1 for the default.
    int LegendOf(int index) const;
    // Selects the pen and brush of a legend entry (−1: the default) into dc.
    void SelectStyle(gdi::HDC dc, int legend);
    // The drawing of one record; legend styles and DrawTest only in the layer pass.
    enum class Pass { Layer, Element };
    void DrawPoint(CGeoViewPort* view, const ShapeElem& elem);
    void DrawMultiPoint(CGeoViewPort* view, const ShapeElem& elem);
    void DrawPolyline(CGeoViewPort* view, const ShapeElem& elem);
    void DrawPolygon(CGeoViewPort* view, const ShapeElem& elem, Pass pass);
    template <typename DrawOne>
    void DrawAll(CGeoViewPort* view, DrawOne drawOne);

    std::shared_ptr<ShapeRecordSource> m_pRecords;
    std::array<std::uint8_t, 100> m_MainHeader{};
    std::array<std::uint8_t, 100> m_IndexHeader{};
    std::string m_strMainFile;
    std::string m_strTableFile;
    std::string m_strIndexFile;
    long m_lRecordCount = 0;
    ShapeElem m_Current;
    int m_nCurrent = 0;
    std::shared_ptr<const std::vector<std::int16_t>> m_pLegendIndex;
    std::shared_ptr<const std::vector<Entry>> m_pEntries;
    CDBFFile m_Table;
    std::vector<Relation> m_Relations;
};
