#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QSet>
#include <QString>

class SampleRenamings;

// The sample page "시료채취정보": the samples of the current borehole, one grid row per sample (code,
// kind, sampling method, depth from and to), kept in GEO_SAMPLE_INFO under the codes hole code & shape
// code & a two-digit number. Inserting and deleting give the samples below the numbers of their new rows,
// and a kind chosen for a sample gives it the new kind's code under the number it has. A new row takes the
// lowest number that no stored sample of the hole and no other row holds, when its kind is chosen or else
// when the page saves. Next leads to the material page, Previous back to the field test page or the layer
// page.
//
// Every command changes the page and its edit state only (Edits(), the lines of grid kSampleGrid: each
// row with the stored sample it came from, the rows a lower count cut off with their texts, the samples
// deleted with 삭제). A lower count keeps the rows it cuts off: a higher one brings them back as they
// were, and an insert or a delete renumbers them with the rows shown. The save writes it all in one
// transaction: the samples deleted with 삭제 and, once the user agreed to the question that names them,
// the stored samples no row shows (cut off by the count) go with their laboratory results; the samples
// shown take their new codes with their laboratory rows; the rows and the count are written. The picture
// files follow once the rows are committed. 저장 안 함 leaves the database and the pictures as they were.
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
    // The grid's number in the page's edit state.
    static constexpr int kSampleGrid = 0;

    // Gives the samples below `row` (the rows a lower count cut off included) the next number on the page.
    // Writes nothing; false (told) when the count box holds no number or a new code is another stored
    // sample's (nothing changed).
    bool SampleNumInsert(grid::SpreadGrid& grid, long& row, QString& count);
    // Gives the samples below `row` the number before on the page; the row itself goes with the caller.
    // Writes nothing; false (told) as SampleNumInsert, or for no data row.
    bool SampleNumDelete(grid::SpreadGrid& grid, long& row, QString& count);

    bool CheckSAMPLE();
    // Writes the page's edit state and every row (a depth left blank as null), the count and the current
    // sample in one transaction, deleting the stored samples of the hole that no row shows (those the
    // count cut off once the user agreed), then moves and removes the picture files; false (told) on
    // failure, and false when the user answered No.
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
    PageEdits::Lines& SampleLines() { return Edits().GridLines(kSampleGrid); }
    // The last line shown or cut off.
    long LastLine();
    // The code line `line` shows: a row shown, or beyond them a row the count cut off; empty for none.
    QString LineCode(long line);
    void SetLineCode(long line, const QString& code);
    // The stored samples the page holds (case folded): the origins of its lines and those deleted with 삭제.
    QSet<QString> SamplesOnPage();
    // The numbers a new sample in `row` cannot take: those the other lines show and those of the stored
    // samples the page does not hold.
    QSet<int> TakenNumbers(long row);
    // Throws when `renamed`, for the line showing `shown` that came from stored sample `origin`, is the code
    // or the number in the hole of a stored sample the page does not hold, is no sample code, or would put
    // the line's results together with results the page does not move away.
    void RefuseTaken(const QString& renamed, const QString& shown, const QString& origin);
    // The pictures of the save, once its rows are committed; false (told) when a file could not follow.
    bool StoreSampleFiles(SampleRenamings& renamings);
    // The row that 삽입 and 삭제 act on becomes the grid's active cell.
    void ShowPickedRow();
    // The grid's active cell set by the page, not by the user.
    void ShowCell(long col, long row);
    // The active cell moved: moved by the user's keys, its row is the one picked.
    void FollowActiveCell();

    long nCurCol_ = 0;
    long nCurRow_ = 0;
    bool bNumClicked_ = false;
    bool movingCell_ = false;  // ShowCell is moving the active cell
};
