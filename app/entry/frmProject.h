#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class HoleRemoval;
class QProgressDialog;

// The project page "프로젝트 정보": the one project row of GEO_PROJECT_INFO (name, classes, status,
// facility type and extent, companies, period, start and end position, purpose, remarks) and the
// number of boreholes of each of the seven hole types. The counts decide which hole codes exist, so
// this page is where boreholes come into being and where lowering a count removes them.
//
// A count box is checked on every change (a number of at most three characters) and keeps the total
// up to date; its value is applied when the user commits the box (Enter, or leaving it): a count below
// the stored count asks the type's question first and, on OK, removes the boreholes above the new
// count and saves the project row, all in one transaction. Loading never removes a borehole; a save
// that would store a lowered count asks the same question before anything is removed.
//
// Removing a borehole removes its rows from every table that carries its HOLE_CODE (also inside a
// sample or triaxial test code) and its picture files, so that a later borehole of the same number
// starts empty.
class frmProject : public forms::Form, public DataPage {
public:
    frmProject();

    // --- Whole page ---
    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label lblPName{*this, QStringLiteral("lblPName"), Frame1};
    forms::TextBox txtPName{*this, QStringLiteral("txtPName"), Frame1};

    // --- Classification, status, facility type and extent ---
    forms::Frame fraClass{*this, QStringLiteral("fraClass"), Frame1};
    forms::Label lblClassL{*this, QStringLiteral("lblClassL"), fraClass};
    forms::ComboBox cboClassL{*this, QStringLiteral("cboClassL"), fraClass, forms::vbComboDropdownList};
    forms::Label lblClassS{*this, QStringLiteral("lblClassS"), fraClass};
    forms::ComboBox cboClassS{*this, QStringLiteral("cboClassS"), fraClass, forms::vbComboDropdownList};
    forms::Label lblConstruction{*this, QStringLiteral("lblConstruction"), fraClass};
    forms::ComboBox cbConstruction{*this, QStringLiteral("cbConstruction"), fraClass, forms::vbComboDropdownList};
    forms::Label lblInstruction{*this, QStringLiteral("lblInstruction"), fraClass};
    forms::ComboBox cbInstruction{*this, QStringLiteral("cbInstruction"), fraClass, forms::vbComboDropdownList};
    forms::TextBox txtInstruction{*this, QStringLiteral("txtInstruction"), fraClass};
    forms::TextBox txtSRange{*this, QStringLiteral("txtSRange"), fraClass};
    forms::Label lblrange{*this, QStringLiteral("lblrange"), fraClass};
    forms::TextBox txtERange{*this, QStringLiteral("txtERange"), fraClass};
    forms::Label lblroad{*this, QStringLiteral("lblroad"), fraClass};
    forms::Label lblAreaRan{*this, QStringLiteral("lblAreaRan"), fraClass};
    forms::Label lblAreaSize{*this, QStringLiteral("lblAreaSize"), fraClass};
    forms::TextBox txtRange{*this, QStringLiteral("txtRange"), fraClass};
    forms::ComboBox cboUnit{*this, QStringLiteral("cboUnit"), fraClass, forms::vbComboDropdownList};

    // --- Companies ---
    forms::Frame fraCompany{*this, QStringLiteral("fraCompany"), Frame1};
    forms::ControlArray<forms::Label> Label6{QStringLiteral("Label6")};
    forms::ComboBox cboMaster{*this, QStringLiteral("cboMaster"), fraCompany, forms::vbComboDropdownList};
    forms::TextBox txtMaster{*this, QStringLiteral("txtMaster"), fraCompany};
    forms::TextBox txtConst{*this, QStringLiteral("txtConst"), fraCompany};
    forms::TextBox txtDesign{*this, QStringLiteral("txtDesign"), fraCompany};
    forms::TextBox txtAdmin{*this, QStringLiteral("txtAdmin"), fraCompany};
    forms::TextBox txtWork{*this, QStringLiteral("txtWork"), fraCompany};

    // --- Borehole counts ---
    forms::Frame fraHole{*this, QStringLiteral("fraHole"), Frame1};
    forms::TextBox txtCBNum{*this, QStringLiteral("txtCBNum"), fraHole};
    forms::TextBox txtSBNum{*this, QStringLiteral("txtSBNum"), fraHole};
    forms::TextBox txtBBNum{*this, QStringLiteral("txtBBNum"), fraHole};
    forms::TextBox txtTBNum{*this, QStringLiteral("txtTBNum"), fraHole};
    forms::TextBox txtBHNum{*this, QStringLiteral("txtBHNum"), fraHole};
    forms::Frame fraTest{*this, QStringLiteral("fraTest"), Frame1};
    forms::TextBox txtTestNum{*this, QStringLiteral("txtTestNum"), fraTest};
    forms::TextBox txtHandNum{*this, QStringLiteral("txtHandNum"), fraTest};
    // The label of each count box ("절토부 (CB)", ...) and its "개", by type.
    forms::ControlArray<forms::Label> lblCount{QStringLiteral("lblCount")};
    forms::ControlArray<forms::Label> lblCountUnit{QStringLiteral("lblCountUnit")};
    forms::Frame fraTotal{*this, QStringLiteral("fraTotal"), Frame1};
    forms::Label lblTotal{*this, QStringLiteral("lblTotal"), fraTotal};
    forms::TextBox txtTotalNum{*this, QStringLiteral("txtTotalNum"), fraTotal};
    forms::Label lblTotalUnit{*this, QStringLiteral("lblTotalUnit"), fraTotal};

    // --- Period and position ---
    forms::Frame fraPeriod{*this, QStringLiteral("fraPeriod"), Frame1};
    forms::Label lblPeriod{*this, QStringLiteral("lblPeriod"), fraPeriod};
    forms::TextBox txtSdate{*this, QStringLiteral("txtSdate"), fraPeriod};
    forms::CommandButton cmdStartDate{*this, QStringLiteral("cmdStartDate"), fraPeriod};
    forms::Label lblPeriodTo{*this, QStringLiteral("lblPeriodTo"), fraPeriod};
    forms::TextBox txtEdate{*this, QStringLiteral("txtEdate"), fraPeriod};
    forms::CommandButton cmdEndDate{*this, QStringLiteral("cmdEndDate"), fraPeriod};
    forms::Label lblStartPoint{*this, QStringLiteral("lblStartPoint"), fraPeriod};
    forms::Label lblWorkPoint{*this, QStringLiteral("lblWorkPoint"), fraPeriod};
    forms::Label lblEndPoint{*this, QStringLiteral("lblEndPoint"), fraPeriod};
    forms::ControlArray<forms::ComboBox> cbLdistrict{QStringLiteral("cbLdistrict")};
    forms::ControlArray<forms::ComboBox> cbMdistrict{QStringLiteral("cbMdistrict")};
    forms::TextBox txtSpos{*this, QStringLiteral("txtSpos"), fraPeriod};
    forms::TextBox txtEpos{*this, QStringLiteral("txtEpos"), fraPeriod};

    // --- Purpose, remarks, Next ---
    forms::Frame fraGoal{*this, QStringLiteral("fraGoal"), Frame1};
    forms::MultiLineTextBox txtPGoal{*this, QStringLiteral("txtPGoal"), fraGoal};
    forms::Frame fraDesc{*this, QStringLiteral("fraDesc"), Frame1};
    forms::MultiLineTextBox txtDesc{*this, QStringLiteral("txtDesc"), fraDesc};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext"), Frame1};
    forms::Label lblLegend{*this, QStringLiteral("lblLegend"), Frame1};

    // --- Public procedures ---
    // Moves the map to the extent of the start position's middle district (within its large
    // district); nothing moves when either is not found.
    void MapMove();
    // The required fields in order; the first that fails shows its message, takes the focus and
    // gives False.
    bool CheckPojectInfo();
    // Writes the project row in one transaction, after removing the boreholes above the new counts.
    // A count below the stored one asks the type's question first; Cancel puts the stored count back
    // and saves with it. False (told to the user, nothing changed) when the save fails.
    bool SaveProjectInfo();
    // Resets the text boxes (counts and extent to "0", the rest empty); the lists stay.
    void InitProject();
    // Loads the project row into the page (or resets it when there is none).
    void SettingProject();

    // DataPage
    void Setting() override { SettingProject(); }
    bool Check() override { return CheckPojectInfo(); }
    bool Save() override { return SaveProjectInfo(); }

    // The seven hole types' count boxes in the fixed type order (CB, SB, BB, TB, BH, TP, HA).
    forms::TextBox& CountBox(int type);
    // The count of a type as last loaded or saved (what the project row holds).
    int StoredCount(int type) const { return storedCounts_[static_cast<std::size_t>(type)]; }

protected:
    void Form_Load() override;

private:
    void SetCboClass();
    void SetInstitution();
    void cboClassL_Click();
    void cbLdistrict_Click(int Index);
    void cboMaster_Click();
    void cbInstruction_Click();
    void cmdStartDate_Click();
    void cmdEndDate_Click();
    void cmdNext_Click();
    void txtRange_Change();

    // Borehole counts.
    void CountBox_Change(int type);
    // Applies the box's count: an empty box gets "0"; a count below the stored one is removed on the
    // user's consent.
    void CountBox_Commit(int type);
    void CalTotalHoleNum();
    // The question of a type when its count is lowered.
    static QString LowerCountQuestion(int type);
    // The count a box stands for: 0 when empty.
    int CountOf(int type);

    // The save: asks about every count below the stored one but that of `consentedType` (Cancel puts
    // the stored count back), then in one transaction removes the boreholes of every type above its
    // new count and writes the row; the removed boreholes then leave the map in one call. A removal
    // of more than kProgressFrom boreholes shows its progress. A failure is told to the user and
    // changes nothing; false then.
    bool StoreProject(int consentedType);
    // From how many boreholes a removal shows its progress.
    static constexpr int kProgressFrom = 50;
    // The progress of a removal of `holes` boreholes: shown at once over the frame, modal, with no
    // cancel (the removal is one transaction).
    std::unique_ptr<QProgressDialog> RemovalProgress(int holes);
    // The sweep and the row, inside StoreProject's transaction.
    void WriteProject(HoleRemoval& removal, const std::array<int, 7>& counts, const std::function<void(int, int)>& progress);
    void OpenCalendar(const QString& box, const forms::CommandButton& button);
    void Layout();

    std::array<int, 7> storedCounts_{};
    bool committing_ = false;
};
