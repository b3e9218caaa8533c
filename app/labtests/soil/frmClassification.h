#pragma once

#include "app/labtests/soil/TestEntryForm.h"

// The grain-size classification page "입도시험", first of the test pages: per sample selected for the
// classification test the fractions, D10/D30/D60, the two coefficients and fifteen sieves and the 0.05
// size (GEO_CLASSIFICATION), with one graph picture per sample in Image/SOIL_CLASSIFICATION (sample
// code & ".jpg"). Row 2 (NATURE) is kept hidden, row 12 is a display-only band; Previous always goes
// back to the material page.
class frmClassification : public TestEntryForm {
public:
    frmClassification();

    void SettingClassification() { TestEntryForm::Setting(); }
    bool CheckClassification() { return TestEntryForm::Check(); }
    bool SaveClassification() { return TestEntryForm::Save(); }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
    void FinishLayout() override;
    bool DeleteComparesName() const override { return false; }
};
