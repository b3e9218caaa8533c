// One block of the tiled vector map: one ".XIB" file covering a rectangle of the map, loaded as one
// byte image (read into memory or mapped from the file) whose layer and object records are read in
// place. An image is checked when loaded; a block whose records do not fit its file is not loaded.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/core/LayerRecords.h"
#include "maplib/core/XBlockRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGeoViewPort;

class CGeoXBlock {
public:
    CGeoXBlock();
    ~CGeoXBlock();
    // A copy refers to the same loaded image; the image is released when the last holder lets go.
    CGeoXBlock(const CGeoXBlock& other);
    CGeoXBlock& operator=(const CGeoXBlock& other);

    int IsOpen() const { return m_pData != nullptr ? 1 : 0; }
    // Loads the file named by m_strPath. Mapped: 1 when the file was mapped and its image is sound
    // (no file is created); read: the number of bytes read, 0 on failure. A refused file gives the
    // reason, with the offset of what disagrees, to the diagnostics (a Reason).
    int Load(int mapped);
    // Loads path when it holds exactly m_nFileSize bytes and a sound image (1), else 0 (reported as
    // Load(mapped) does). Mapped: as Load(mapped) on m_strPath.
    int Load(const std::string& path, int mapped);
    // Fetches the block from the map file server at baseUrl into localPath (".TXB" first, renamed
    // over the ".XIB" only when the whole answer came) and loads it; 1 unless the request could not
    // be made (whether the block loaded shows through IsOpen).
    int InternetLoad(const std::string& localPath, const std::string& baseUrl);
    int UnLoad();

    // Draws the block's layer of layer->LayerID; 0 when not loaded or there is no such layer.
    int DrawLayer(CGeoViewPort* view, XLAYER_CTRL* layer);

    // ---- object queries of the layer of layerID (loading the block first when it is not loaded):
    // 1 when that layer answered 1, 0 when it did not, the block could not load or has no such layer.
    int DrawObject(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, POINT& point, std::uint32_t* foundID);
    int GetObjectA(CGeoXBound& query, std::int32_t layerID, POINT& point, XOBJ_UNION** found);
    int GetObjectsBoundByID(std::int32_t layerID, std::uint32_t objectID, CGeoXBound* bound);
    int DrawObjectsByID(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, std::int32_t objectID);
    int DrawObjectByID(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, std::int32_t objectID, POINT& centre);
    int GetObjectsPointsByID(std::int32_t layerID, std::uint32_t objectID, std::vector<POINT>& points);
    int GetNearObjectWithPoint(std::int32_t layerID, POINT point, XOBJ_UNION** found, double* distance);
    int GetObjectWithInDistance(std::int32_t layerID, POINT point, double distance, std::vector<XOBJ_UNION*>& found);

    // The block's layer record for a layer id, or null.
    CGeoXLayerInfo* FindLayer(std::int32_t layerID) const;

    tagXBOUND m_Bound{};
    std::uint32_t m_nFileSize = 0;
    XIB_HDR* m_pHeader = nullptr;
    std::uint8_t* m_pData = nullptr;
    CGeoXLayerInfo* m_pLayers = nullptr;
    std::string m_strPath;

private:
    // The layer of layerID of the loaded block (loaded now when it is not), or null.
    CGeoXLayerInfo* QueryLayer(std::int32_t layerID);
    struct Image;
    void Attach(std::shared_ptr<Image> image);
    std::shared_ptr<Image> m_Image;  // holds the read or mapped image (the file and mapping handles)
};
