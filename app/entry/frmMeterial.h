#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>

// The sample material page "기본물성시험정보": one grid row per sample of the current borehole with its
// basic properties (classification code, specific gravity, water content, liquid limit, plasticity
// index, unit weight), written into the sample's own GEO_SAMPLE_INFO row. It creates no samples. Next
// leads to the first selected laboratory test page (or ends the borehole), Previous back to the
// sample page.
class frmMeterial : public forms::Form, public DataPage, public ArrivalFocusPage {
public:
    frmMeterial();

    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::Label Label9{*this, QStringLiteral("Label9")};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum")};
    forms::Frame Frame5{*this, QStringLiteral("Frame5")};
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    // The grid control array; element 0 is the page's only grid (any other index is VB's error 340).
    grid::SpreadGrid& fpSpread(int Index = 0);

    // Loads the samples of the current hole (gHoleCode), which becomes the page's (PageHole); a current
    // sample code of another borehole is dropped first.
    void SettingMeterial();
    // Every row's values, in a fixed order; the first failure shows its message and gives false.
    bool CheckMeterial();
    // Writes every row into its stored sample row (a blank cell as null), in one transaction; false
    // (told and logged) when a value is not a number or a statement fails, with nothing written.
    bool SaveMeterial();

    // The texts of the classification code list, in their order.
    static const QStringList& UscsCodes();

    // DataPage
    void Setting() override { SettingMeterial(); }
    bool Check() override { return CheckMeterial(); }
    bool Save() override { return SaveMeterial(); }
    // ArrivalFocusPage: the grid takes the focus (its active cell stays).
    void FocusFirstCell() override;

protected:
    void Form_Load() override;

private:
    void SetCbUSCS();
    void SetGrid();
    void cmdNext_Click();
    void cmdPrev_Click();
    void fpSpread_Change(int Index, long Col, long Row);
    void fpSpread_KeyDown(int Index, int& KeyCode, int Shift);

    grid::SpreadGrid grid_;
};
