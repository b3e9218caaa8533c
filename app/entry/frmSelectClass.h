#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <QStringList>
#include <array>

// The test selection page "시험항목 선택": which of eighteen tests will be entered for the current
// borehole (six basic measurements, three field tests, five soil and four rock laboratory tests), one
// GEO_SELECTCLASS_INFO row per borehole. Fourth page of the page order: the borehole page leads here,
// Next leads to the layer page and Previous back to the borehole page. File, Save passes it by: the
// selection is stored only by its own Next and Previous.
//
// The save replaces the row and removes the stored results of the soil and rock tests that are
// unticked now (ticked in the stored row, not ticked on the page), all in one transaction; when any of
// them has results, the user is asked first, with the tests named. Field-test data are never removed.
// A null flag reads as not ticked.
class frmSelectClass : public forms::Form, public DataPage {
public:
    frmSelectClass();

    forms::Label lblPName{*this, QStringLiteral("lblPName")};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::Label lblHoleCode{*this, QStringLiteral("lblHoleCode")};
    forms::TextBox txtHoleCode{*this, QStringLiteral("txtHoleCode")};
    forms::Label lblHoleNum{*this, QStringLiteral("lblHoleNum")};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum")};
    forms::Label Label1{*this, QStringLiteral("Label1")};

    forms::Frame fraSite{*this, QStringLiteral("fraSite")};
    forms::Frame fraStandard{*this, QStringLiteral("fraStandard"), fraSite};
    forms::Frame fraField{*this, QStringLiteral("fraField"), fraSite};
    forms::Frame fraSoil{*this, QStringLiteral("fraSoil")};
    forms::Frame fraRock{*this, QStringLiteral("fraRock")};
    forms::ControlArray<forms::CheckBox> ChkStandard{QStringLiteral("ChkStandard")};
    forms::ControlArray<forms::CheckBox> ChkField{QStringLiteral("ChkField")};
    forms::ControlArray<forms::CheckBox> ChkSoil{QStringLiteral("ChkSoil")};
    forms::ControlArray<forms::CheckBox> ChkRock{QStringLiteral("ChkRock")};

    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    // The eighteen flag columns in the order of the boxes (ChkStandard, ChkField, ChkSoil, ChkRock).
    static const std::array<const char*, 18>& FlagColumns();

    // Fills the header and loads the borehole's row into the boxes (all unticked without a row).
    void SettingSelectClass();
    // Unticks every box.
    void InitSelectClass();

    // DataPage
    void Setting() override { SettingSelectClass(); }
    bool HasPublicSave() const override { return false; }
    // The page's own check and save, as its Next runs them, for the question about input not saved:
    // a box ticked (or the user goes on without), the removal of unticked tests' results agreed, then
    // the row saved and the borehole's nodes of the tree marked anew.
    bool Check() override { return CheckSelectClass() && ConfirmRemoval(); }
    bool Save() override;

    // The box of flag k (0 to 17) in the order of FlagColumns.
    forms::CheckBox& Box(int k) const;

protected:
    void Form_Load() override;

private:
    // True when a box is ticked, else the user's answer to "현재상태로 진행하시겠습니까?".
    bool CheckSelectClass();
    // True when a box is ticked; false without a question otherwise (Previous then asks its own).
    bool CheckSelectClassPrev();
    // The laboratory tests ticked in the stored row and not on the page whose results exist, by name.
    QStringList UntickedWithResults() const;
    // Asks before results are removed; true when there is nothing to remove or the user agrees.
    bool ConfirmRemoval();
    // Replaces the row and removes the results of the tests unticked now, in one transaction. A
    // failure is told and logged, changes nothing and gives false.
    bool SaveSelectClass();
    bool AnyTicked() const;
    void cmdNext_Click();
    void cmdPrev_Click();
    void BackToHole();
};
