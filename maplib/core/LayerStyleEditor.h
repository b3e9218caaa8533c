// The layer manager edits a layer's style through the style dialogs of the user-interface layer,
// which registers them here when the library loads; the core never includes the dialogs. Without an
// editor registered, editing a style does nothing.
#pragma once

#include "maplib/core/CGeoXLayerManager.h"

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
