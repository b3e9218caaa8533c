// The layer table of a tiled vector map: the layer control file (".XIC") read into memory, its
// records kept in drawing order, its 32 × 32 symbols in an image list, written back, searched by
// name, and each layer's style edited through its style dialog.
//
// The file: a 76-byte header (LayerCount at offset 60), LayerCount records of 224 bytes, then the
// symbol strip, a bitmap file image 32 × n pixels wide. Open checks the count against the file
// (76 + 224 × LayerCount bytes present) and the strip's header, sizes and offsets: a file that
// claims more records than it holds opens nothing, a bad strip leaves the symbols empty.
// Records stay byte-exact in memory (names in CP949); the functions that take or give a name speak
// UTF-8.
#pragma once

#include "maplib/core/LayerRecords.h"
#include "platform/gdi/Dc.h"

#include <string>
#include <vector>

class CGeoXLayerManager {
public:
    CGeoXLayerManager() = default;

    // Reads a control file; the bytes of records read (224 × LayerCount), 0 when the file cannot be
    // opened, is bad or holds no records. The path is kept even when the open fails.
    int Open(const char* path);
    // A record array is present (after an Open that read the records, possibly none).
    int IsOpen() const { return m_bOpen ? 1 : 0; }
    // Writes the whole file to m_strPath through a temporary file renamed over it, with the orders
    // rewritten as 0, 1, 2 …: 1 on success, 0 on failure (the old file then stays whole). While
    // nothing is open it says "오픈되지 않았습니다." and returns 0.
    int Save();
    // Orders the records by Order (unsigned), exchanging records in place.
    void Sort();
    // The LayerID of the first record named name (exact, case-sensitive); −1 when none matches.
    std::int32_t GetLayerID(const char* name) const;
    // Opens the style dialog of record index and stores the edited style on OK; an index out of
    // range is ignored.
    void ShowProperty(int index);
    // The style dialogs by what they edit (the layer list picks them by the layer's class name).
    enum class StyleDialog { None, Line, Area, Building, Text, FEText, Symbol };
    // Opens the given style dialog over record index and stores the edited style on OK.
    void EditStyle(int index, StyleDialog dialog);
    void Export() {}

    int GetLayerCount() const { return m_Header.LayerCount; }
    XLAYER_CTRL* GetLayer(int index);
    const XLAYER_CTRL* GetLayer(int index) const;
    // The name of a record in UTF-8.
    std::string GetLayerName(int index) const;

    gdi::ImageList m_ImageList;
    XIC_HDR m_Header;
    std::vector<XLAYER_CTRL> m_pLayers;
    std::string m_strPath;

private:
    bool m_bOpen = false;
};

// The style dialogs of the user-interface layer, as the layer manager reaches them: that layer registers
// them here when the library loads; the core never includes the dialogs. Without an editor registered,
// editing a style does nothing.
class LayerStyleEditor {
public:
    virtual ~LayerStyleEditor() = default;
    // Opens the style dialog of that kind over the record and writes the edited style into it on OK;
    // true when the record changed. symbols: the layer table's symbols, for the dialogs that offer them.
    virtual bool Edit(CGeoXLayerManager::StyleDialog kind, XLAYER_CTRL& layer, const gdi::ImageList& symbols) = 0;
};

// The editor in use (not owned; it outlives every layer manager), or null.
void SetLayerStyleEditor(LayerStyleEditor* editor);
LayerStyleEditor* GetLayerStyleEditor();
