// The symbol style dialog (1006): the symbol chosen from a copy of the layer symbols.
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Dc.h"

#include <cstdint>

class GeSymbolAttr : public CLayerStyleDialog {
public:
    explicit GeSymbolAttr(QWidget* parent = nullptr) : CLayerStyleDialog(1006, parent) {}
    void SetSymbolIndex(std::int16_t index) { m_nSymbol = index; }
    std::int16_t GetSymbolIndex() const { return m_nSymbol; }

    gdi::ImageList m_ImageList;

protected:
    std::vector<Field> Fields() override
    {
        return {MakeField(QStringLiteral("Symbol"), m_nSymbol, INT16_MIN, INT16_MAX)};
    }
    void Accept() override { m_nSymbol = static_cast<std::int16_t>(form_[0]); }

private:
    std::int16_t m_nSymbol = 0;
};
