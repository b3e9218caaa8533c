#pragma once

#include "app/labtests/soil/TestEntryForm.h"

// The CBR and compaction page "다짐시험": per sample selected for the CBR test the modified CBR, the
// compaction results of methods D and A and the swelling, soaking and moulding values at 55, 25 and 10
// blows (GEO_CBR_COMPAC), with two graph pictures per sample in Image/SOIL_CBR (sample code & "_I1.jpg"
// and "_I2.jpg").
class frmCBR : public TestEntryForm {
public:
    frmCBR();

    void SettingCBR() { TestEntryForm::Setting(); }
    bool CheckCBR() { return TestEntryForm::Check(); }
    bool SaveCBR() { return TestEntryForm::Save(); }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
};
