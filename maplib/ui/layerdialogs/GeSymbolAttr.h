// The symbol style dialog (1006 "Symbol attribute"): the symbol chosen from a copy of the layer
// symbols; a click beside the symbols chooses none (−1).
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Dc.h"

#include <cstdint>

class GeSymbolAttr : public CLayerStyleDialog {
public:
    explicit GeSymbolAttr(QWidget* parent = nullptr) : CLayerStyleDialog(1006, parent) {}
    void SetSymbolIndex(std::int16_t index) { m_nSymbolIndex = index; }
    std::int16_t GetSymbolIndex() const { return static_cast<std::int16_t>(m_nSymbolIndex); }
    void OnClickImagelist(int item);

    gdi::ImageList m_ImageList;
    long m_nSymbolIndex = 0;

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override { return true; }

private:
    QLineEdit* m_pIndex = nullptr;
};
