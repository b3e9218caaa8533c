#pragma once

#include "app/labtests/rock/RockTestForm.h"

// The rock triaxial page "암석삼축압축시험" (page 7): per test the depths, friction angle, cohesion,
// tensile strength and three confining-pressure groups of diameter, length, confining pressure and
// peak strength (GEO_ROCK_TRIAXIAL), one graph picture per sample code in Image/ROCK_TRIAXIAL.
class frmRockTriaxial : public RockTestForm {
public:
    frmRockTriaxial();

    void SettingTriaxial() { Setting(); }
    bool CheckTriaxial() { return Check(); }
    bool SaveTriaxial() { return Save(); }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
};
