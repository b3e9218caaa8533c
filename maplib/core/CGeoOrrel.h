// The tiled vector map: one index file listing block files (".XIB"), each covering a rectangle of
// the map, with the attribute records of each layer in a text file (".XDB") beside the index. The
// layers themselves come from the layer manager of the view port that draws the map.
//
// The index file (little-endian): the map extent as four int32 at offset 8, the base name of the
// block files at 344 (200 bytes, zero-terminated), the block count N at 544 and N records of 20
// bytes from 548 (extent as four int32, then the expected file size as uint32). An index that does
// not hold its N records, or whose base name is unterminated, empty or holds a path separator, is
// refused and the document stays closed.
//
// Blocks near the view are loaded when drawn and unloaded when the view leaves them; a block missing
// on disk is fetched from the map file server when a server URL was given. AllLoadToMem loads every
// block once instead. Results of type int are 1 for done or found and 0 otherwise.
#pragma once

#include "maplib/core/CGeoMapFile.h"
#include "maplib/core/CGeoXBlock.h"
#include "maplib/core/CGeoXLayerManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGeoViewPort;

class CGeoOrrel : public CGeoMapFile {
public:
    CGeoOrrel();
    ~CGeoOrrel() override;
    // A document owns its blocks and index image: it is neither copied nor assigned.
    CGeoOrrel(const CGeoOrrel&) = delete;
    CGeoOrrel& operator=(const CGeoOrrel&) = delete;

    // Reads the index file and builds the block table (no block loaded): the bytes read, 0 when the
    // file cannot be opened or is refused.
    int Open(const std::string& indexPath, const std::string& serverUrl);
    // As Open, then every block loaded (mapped when mapped is not 0); blocks are never loaded or
    // unloaded by the document afterwards.
    int AllLoadToMem(const std::string& indexPath, int mapped);
    void Close();
    int IsOpen() const { return m_bOpen; }

    // Draws the layers of the view port's layer table in order within their display-scale limits:
    // 1 drawn, 0 nothing drawn. The mask skips layer i where its character i is '0' (characters
    // beyond its end count as '1').
    int Draw(CGeoViewPort* vp);
    int Draw(CGeoViewPort* vp, const std::string& mask);
    // The current symbol on every label of the present layer.
    void DrawTextsAfter(CGeoViewPort* vp);
    // The buildings of the view port's temporary list extruded floor by floor.
    void DrawBuilding3D(CGeoViewPort* vp);

    // ---- object queries
    int DrawObject(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, POINT& point, std::uint32_t* out);
    // Layers from the last to the first; id 0xFFFFFFFF takes any shown layer, and id receives the
    // identifier of the layer asked.
    int ClickObject(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t& id, POINT& point, std::uint32_t* out);
    int DrawObjectsByID(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, std::int32_t objectID);
    int DrawObjectByID(gdi::HDC dc, CGeoViewPort* vp, std::uint32_t id, std::int32_t objectID, POINT& point);
    int GetObjectsBoundByID(CGeoXLayerManager* lm, std::uint32_t id, std::uint32_t objectID, CGeoXBound* bound);
    int GetObjectA(CGeoViewPort* vp, std::uint32_t id, POINT& point, XOBJ_UNION** out);
    // Every point of the objects with the ID (the first block that has any).
    int GetObjectsPointsByID(CGeoXLayerManager* lm, std::uint32_t id, std::uint32_t objectID, std::vector<POINT>& points);
    int GetNearObjectWithPoint(CGeoXLayerManager* lm, std::int32_t id, POINT point, XOBJ_UNION** out, double* distance);
    // The object records within the distance (the first block that has any).
    int GetObjectWithInDistance(CGeoXLayerManager* lm, std::int32_t id, POINT point, double distance,
                                std::vector<XOBJ_UNION*>& found);

    // ---- attribute records (CGeoOrrelRecords.cpp)
    // The object at a point within tolerance × 10 integer units, its layer's name and its record.
    int GetRecord(CGeoXLayerManager* lm, std::uint32_t id, POINT point, double tolerance, XOBJ_UNION** out,
                  std::string& layerName, std::string& record, int shownOnly);
    // The record line at offset of the layer's record file in UTF-8 (the header line for −1); without
    // the file, the offset in decimal ("RefID" for −1); past the end of the file, empty.
    void GetRecord(std::int64_t layerID, std::int64_t offset, std::string& record);
    // The record file of a layer: the index path less its last four characters, "_", the layer
    // identifier with at least three digits, ".XDB".
    void GetRecordsetName(std::int64_t layerID, std::string& name) const;
    // The first object of a searchable layer whose field holds the value (ASCII letters compared
    // without regard to case).
    int GetFindObject(CGeoXLayerManager* lm, std::int64_t id, std::string field, std::string value, XOBJ_UNION** out);

    // ---- extent and legend
    tagBOUND GetBound() override;
    tagXBOUND GetXBound() const;
    int GetTypeSymbolNumber() override;
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    // The layer manager of the legend: the document takes it over.
    void SetLayerManager(std::unique_ptr<CGeoXLayerManager> manager) { m_pLayerManager = std::move(manager); }
    CGeoXLayerManager* GetLayerManager() const { return m_pLayerManager.get(); }

    int GetBlockCount() const { return static_cast<int>(m_Blocks.size()); }
    CGeoXBlock& GetBlock(int index) { return m_Blocks.at(static_cast<std::size_t>(index)); }
    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetServerURL() const { return m_strServerURL; }

private:
    // Steps shared by Open and AllLoadToMem: the index read and checked, the block table built.
    int ReadIndex(const std::string& indexPath, int loadMapped);
    // Unloads every block whose extent misses rect (unless everything stays in memory).
    void Tidy(const CGeoXBound& rect);
    // The early check, the blocks in view loaded (or fetched) and the others unloaded: false when
    // nothing is to be drawn.
    bool PrepareBlocks(CGeoViewPort* vp, const CGeoXBound& view, bool masked);
    int DrawLayers(CGeoViewPort* vp, const std::string* mask);
    // The layer passes the scroll, show and display-scale tests of the draw.
    static bool LayerShown(const CGeoViewPort* vp, const XLAYER_CTRL& layer, double ds);
    void DrawLegendSymbol(gdi::HDC dc, const RECT& rect, int symbolIndex);

    std::vector<std::uint8_t> m_Index;
    std::vector<CGeoXBlock> m_Blocks;
    std::string m_strFolder;
    int m_bAllInMem = 0;
    std::unique_ptr<CGeoXLayerManager> m_pLayerManager;
    int m_bOpen = 0;
    std::string m_strServerURL;
};

// A test of one attribute record against one condition.
struct XDB_FILTER {
    std::string m_strName;
    std::int32_t m_nField = 0;
    char m_cType = 0;  // 'N' numeric, anything else text
    double m_dValue = 0;
    std::string m_strValue;
    // 0 =, 1 >, 2 <, 3 >=, 4 <=, 5 never (numbers) or contains (texts); any other passes.
    std::int32_t m_nOperator = 0;

    int IsOkay(const std::string& record) const;
};
