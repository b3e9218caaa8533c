// The building style dialog (1007): the area dialog's values without the transparent check box, plus
// the display scale up to which buildings are drawn in 3-D.
#pragma once

#include "maplib/ui/layerdialogs/GeAreaAttr.h"

#include <cstdint>

class GeBuildingAttr : public GeAreaAttr {
public:
    explicit GeBuildingAttr(QWidget* parent = nullptr) : GeAreaAttr(1007, parent) {}
    void SetScale3D(std::int32_t scale) { m_nScale3D = scale; }
    std::int32_t GetScale3D() const { return m_nScale3D; }

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;

private:
    std::int32_t m_nScale3D = 0;
    QLineEdit* m_pScale = nullptr;
};
