#pragma once

#include "app/labtests/soil/TestEntryForm.h"

// The unconfined compression page "일축압축시험": per sample selected for the test the ring factor and
// load scale, seven quantities of the undisturbed and of the remoulded specimen and the sample shape as
// free text (GEO_UNCONFINED_USUAL), with one graph picture per sample in Image/SOIL_UNCONFINED (sample
// code & ".jpg"). The page has no depth row; arriving pages give its window the focus first.
class frmUnConfinedComp : public TestEntryForm {
public:
    frmUnConfinedComp();

    void SettingUnConfined() { TestEntryForm::Setting(); }
    // Rows 1 to 16 must be numbers (or empty); the shape (row 17) is free text.
    bool CheckUnConfined() { return TestEntryForm::Check(); }
    bool SaveUnConfined() { return TestEntryForm::Save(); }

    // The window takes the focus, then the first value cell becomes the grid's active cell.
    void FocusFirstCell() override;

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
    std::vector<std::pair<QString, db::Value>> ColumnValues(long c) override;
    void LoadColumn(long c, const db::Recordset& rs) override;
    void FinishLayout() override {}
    bool FreeTextRow(long row) const override { return row == kShapeRow; }
    double LabelColumnWidth() const override { return 15; }
    bool DeleteComparesName() const override { return false; }
    bool UpdateBlanksDeletedPicture() const override { return true; }
    void NoColumnForDelete() override;

private:
    static constexpr long kShapeRow = 17;
};
