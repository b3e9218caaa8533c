#pragma once

#include "app/foundation/CutGridLines.h"
#include "app/labtests/soil/SampleTabsForm.h"

// The consolidation page "압밀시험": one sample of the current borehole at a time, chosen in
// cmbSampleNum; its summary (GEO_CONSOLIDATION_USUAL, one row) in the grid fpSpread(0) on tab 0
// "기본정보" and its load steps (GEO_CONSOLIDATION, one row per step, in the order written) in the
// grid fpSpread(1) on tab 1 "세부정보", one column per step. One graph picture per sample in
// Image/SOIL_CONSOLIDATION named after the sample (sample code & ".jpg"), shown below the tabs while
// tab 0 is shown.
//
// The page keeps the template's picture controls (element 0), its Next and Previous buttons and the
// page order. The graph is the picture of the one line of the template's picture lines: the sample on
// show (its stored row the summary row).
class frmConsolidation : public SampleTabsForm {
public:
    frmConsolidation();

    forms::Label Label4{*this, QStringLiteral("Label4"), SSTab.Page(1)};
    forms::TextBox txtTestNum{*this, QStringLiteral("txtTestNum"), SSTab.Page(1)};
    forms::CommandButton cmInsert{*this, QStringLiteral("cmInsert"), SSTab.Page(1)};
    forms::CommandButton cmDelete{*this, QStringLiteral("cmDelete"), SSTab.Page(1)};

    void SettingConsolidation();
    // One transaction: the summary row (update, or insert with or without the picture), then the
    // sample's steps deleted and written anew from the step columns. A blank cell is stored as null; a
    // summary or a step given nothing has no row. Nothing is written while the key is empty. False
    // (told and logged, nothing written) on a value that is no number or a failed statement.
    bool SaveConsolidation();
    // Every cell of the summary grid, then of the step grid: the first that is no number shows its tab,
    // becomes the active cell and gives "숫자를 입력하세요".
    bool CheckConsolidation();

    void Setting() override { SettingConsolidation(); }
    bool Check() override { return CheckConsolidation(); }
    bool Save() override { return SaveConsolidation(); }
    // Tab 0, the summary grid focused, its cell (1, 1) active.
    void FocusFirstCell() override;

    // The graph of the sample on show, read from its line: its name and the path shown beside it, "0" for
    // none.
    QString GraphImage() const;
    QString GraphLocal() const;
    int TestNum() const { return mTestNum; }
    long ClickedIndex() const { return mIndex; }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
    void Form_Load() override;

private:
    void SetGrid(long count);
    void InitConsolidation();
    void ArrangeButtons(long nTab);
    void ApplyTestCount();
    void cmbSampleNum_Click();
    void SSTab_Click(int PreviousTab);
    void fpSpread_Click(int Index, long Col, long Row);
    void fpSpread_Change(int Index, long Col, long Row);
    void fpSpread_KeyDown(int Index, int& KeyCode, int Shift);
    void cmdPicture_Click();
    void cmdPic_Delete_Click();
    void txtImageName_Change();
    void txtTestNum_Click();
    void txtTestNum_GotFocus();
    void txtTestNum_KeyDown(int& KeyCode, int Shift);
    void txtTestNum_LostFocus();
    void txtTestNum_Change();
    void cmInsert_Click();
    void cmDelete_Click();

    // The row labels of both grids and the step numbers (the clearing of a grid empties its header cells).
    void WriteLabels();
    // The step columns a lower count cut off, back with their input when the count rises again (kept
    // in the page's edit state).
    PageEdits::Lines& StepLines() { return Edits().GridLines(1, CutGridLines::Axis::Columns); }
    CutGridLines& CutSteps() { return StepLines().CutTexts(); }
    // Empties the list, both grids, the key and the picture: a hole without consolidation samples.
    void ShowNoSample() override;
    // The graph of the sample on show (nullptr for none) and the image box showing it.
    const PageEdits::Picture* Graph() const;
    void ShowGraph();
    long mIndex = 0;
    bool mTestNumClicked = false;
    int mTestNum = 0;
    bool mLoading = false;
    // While a count the user gave is applied: SetGrid keeps the step tab shown.
    bool keepTab_ = false;
};
