#pragma once

#include "app/labtests/rock/RockTestForm.h"

// The joint shear page "절리면전단시험" (page 9, the last of a borehole's page order): per test the
// depths, friction angle, cohesion, normal and shear stress and joint compressive strength
// (GEO_ROCK_JOINTSHEAR), one graph picture per sample code in Image/ROCK_JOINTSHEAR. Its "마침" ends
// the borehole and offers the next one.
class frmJointShear : public RockTestForm {
public:
    frmJointShear();

    void SettingJointShear() { Setting(); }
    bool CheckJointShear() { return Check(); }
    bool SaveJointShear() { return Save(); }

    void cmdNext_Click() override;

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
};
