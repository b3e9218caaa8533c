#pragma once

#include "app/labtests/rock/RockTestForm.h"

// The point load page "점하중" (page 8): per test the depths, diameter, length and the tensile, point
// load and uniaxial strengths (GEO_ROCK_POINTLOAD), one graph picture per sample code in
// Image/ROCK_POINTLOAD.
class frmLoadPoint : public RockTestForm {
public:
    frmLoadPoint();

    void SettingLoadPoint() { Setting(); }
    bool CheckLoadPoint() { return Check(); }
    bool SaveLoadPoint() { return Save(); }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
};
