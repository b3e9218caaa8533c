#pragma once

#include "app/foundation/CutGridLines.h"
#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>

// The sample page "시료채취정보": the samples of the current borehole, one grid row per sample (code,
// kind, sampling method, depth from and to), kept in GEO_SAMPLE_INFO under the codes hole code & shape
// code & a two-digit number. Inserting and deleting give the samples below the numbers of their new rows,
// and a kind chosen for a sample gives it the new kind's code under the number it has; each changes the
// codes at once, in the sample table, the soil laboratory tables and their pictures, as one transaction.
// A new row takes the lowest number that no stored sample of the hole and no other row holds, when its
// kind is chosen or else when the page saves. A deleted sample's laboratory results go with it, so that
// the next sample never takes over another sample's results. Next leads to the material page, Previous
// back to the field test page or the layer page.
//
// A lower sample count keeps the rows it cuts off on the page (CutGridLines): a higher one brings them back
// as they were, and an insert or a delete renumbers the stored samples among them with the rows shown. A
// save leaves stored what the rows show: a stored sample that the count cut off is deleted by the save,
// with its laboratory results and pictures, once the user agreed to the question that names it; answered
// No, nothing is saved.
class frmSampleInfo : public forms::Form, public DataPage {
public:
    frmSampleInfo();

    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::Label Label10{*this, QStringLiteral("Label10")};
    forms::TextBox txtHoleCode{*this, QStringLiteral("txtHoleCode")};
    forms::Label Label9{*this, QStringLiteral("Label9")};
    forms::TextBox txtHoleName{*this, QStringLiteral("txtHoleName")};
    forms::Frame Frame4{*this, QStringLiteral("Frame4")};
    forms::Label Label2{*this, QStringLiteral("Label2")};
    forms::TextBox txtNum{*this, QStringLiteral("txtNum")};
    forms::CommandButton cmInsert{*this, QStringLiteral("cmInsert")};
    forms::CommandButton cmDelete{*this, QStringLiteral("cmDelete")};
    grid::SpreadGrid fpSpread;
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    // Loads the samples of the current hole (gHoleCode), which becomes the page's (PageHole).
    void SettingSampleInfo();
    // Renumbers the samples below `row` one number up (rows from the bottom, the rows a lower count cut
    // off included) and writes the count (count + 1 unless the count box was clicked). One transaction;
    // false when it failed (nothing changed).
    bool SampleNumInsert(grid::SpreadGrid& grid, long& row, QString& count);
    // Deletes the sample of `row` with its laboratory results and pictures, renumbers the samples below
    // (the rows a lower count cut off included) one number down and writes the count - 1. One
    // transaction; false when it failed (nothing changed).
    bool SampleNumDelete(grid::SpreadGrid& grid, long& row, QString& count);

    bool CheckSAMPLE();
    // Writes every row (a depth left blank as null), the count and the current sample in one
    // transaction, and deletes the stored samples of the hole that no row shows once the user agreed;
    // false (told) on failure, and false when the user answered No.
    bool SaveSAMPLE();

    long CurCol() const { return nCurCol_; }
    long CurRow() const { return nCurRow_; }

    // DataPage
    void Setting() override { SettingSampleInfo(); }
    bool Check() override { return CheckSAMPLE(); }
    bool Save() override { return SaveSAMPLE(); }

protected:
    void Form_Load() override;

private:
    void SetSampleGrid(long& n);
    void LoadSampleCombos();
    void ClearSampleGrid();
    void txtNumModify();
    void fpSpread_Click(long Col, long Row);
    void fpSpread_Change(long Col, long Row);
    void fpSpread_EditChange(long Col, long Row);
    void fpSpread_ComboSelChange(long Col, long Row);
    void ShowKindOfCode(long Row);
    void txtNum_Change();
    void txtNum_KeyDown(int& KeyCode, int Shift);
    void txtNum_LostFocus();
    void cmInsert_Click();
    void cmDelete_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void GoBack();
    // The sample count into the hole's GEO_SITETEST row, when it has one.
    void WriteSampleCount(long count);
    // The stored code of line `line`: a row shown, or beyond them a row the count cut off; empty for none.
    QString LineCode(long line);
    void SetLineCode(long line, const QString& code);
    // Rows from `from` on that hold nothing show the hole's stored samples that no line holds.
    void ShowDroppedSamples(long from);

    long nCurCol_ = 0;
    long nCurRow_ = 0;
    bool bNumClicked_ = false;
    // The rows a lower count cut off, with what they showed.
    CutGridLines cutRows_{CutGridLines::Axis::Rows};
};
