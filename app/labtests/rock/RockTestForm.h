#pragma once

#include "app/foundation/CutGridLines.h"
#include "app/foundation/PageEdits.h"
#include "app/labtests/LabTestForm.h"

#include <QString>
#include <cstdint>
#include <vector>

// What sets one rock test page apart from the other three.
struct RockPageParameters {
    const char* name;           // form name, "frmJointShear"
    const char* caption;        // "절리면전단시험"
    int pageNumber;             // its place in the page order (the form's Tag)
    const char* table;          // "GEO_ROCK_JOINTSHEAR"
    const char* codeColumn;     // "RJOINT_CODE"
    const char* letter;         // code letter after the hole code, "J"
    const char* folder;         // picture sub-folder of gImagePath, "ROCK_JOINTSHEAR"
    const char* logTag;         // object of the log lines, "RockJointShear"
    const char* suffix;         // of the procedure names, "JointShear" (SettingJointShear, ...)
    const char* deleteButton;   // name of the picture delete button, "cmbPic_Delete"
    int pictures;               // picture boxes: 1, or 2 per test on the uniaxial page
    long rows;                  // value rows below the column header
    double labelWidth;          // width of the row-label column
    bool focusOnlyAtOne;        // the grid takes the focus after a count of exactly 1 (else 1 or more)
    bool editAlways;            // SetGrid always ends in cell (1, 1) editing (else with a count of 1 or more)
    bool fitRows;               // SetGrid fits the row heights to their text
    bool plainNoColumnBox;      // "샘플 컬럼을 선택하세요!" as a plain box without a title
    bool attachNeedsColumn;     // attaching a picture needs a clicked column
    bool loadsItself;           // Form_Load also lays the grid out and loads the page
};

// The frame of the four rock test pages: a sample code of the current borehole chosen in a combo
// (hole code & letter & "01", "02", ...), one grid column per test of that code (column header = the
// test number stored as TEST_ORDER), the graph picture copied into the page's picture folder, and
// Next and Previous along the page order with the focus hand-over.
//
// The sample count (txtSampleNum) counts sample codes, the test count (txtTestNum) the tests of the
// code shown. The page opens with what is stored: the borehole's codes that have stored tests, in code
// order, the code shown before when it is one of them (else the first), and that code's tests; counts
// typed and not saved do not come back. A sample count typed above the stored codes offers codes for
// new samples as well (the lowest numbers no stored code has); they are stored once tests are saved
// under them.
//
// 삽입, 삭제, the counts and the pictures change the page and its edit state (DataPage::Edits: each test
// column with the stored test it shows, the columns a count cut off, the stored tests deleted, the picture
// files to remove) and nothing else. 삽입 and 삭제 act on the column the user picked, by a click on its
// header or one of its cells or with the arrow keys; its header is marked and the active cell is in it.
// The page's save writes all of it; 저장 안 함 leaves the rows and the picture folder as they were.
//
// Every save runs in one transaction: each value cell must be empty (stored as null) or a number in the
// C locale, else "숫자를 입력하세요" and that cell becomes active with nothing written; a failed statement
// is logged (" [Err]<object>-> <procedure> "), told, leaves the rows as they were and stops the switch
// or move that called it. No sample code chosen: nothing is written. A save leaves the code with the
// tests the grid shows with something in them, numbered by their place, and no others: those deleted with
// 삭제, one whose values were all emptied, and those a lower count cut off, for which the user is asked
// first (아니요 keeps them and stops the save). The picture files follow once the rows are committed.
class RockTestForm : public LabTestForm {
public:
    explicit RockTestForm(const RockPageParameters& page);

    forms::Label lblPName{*this, QStringLiteral("lblPName")};
    forms::Label lblHoleNum{*this, QStringLiteral("lblHoleNum")};
    forms::Label lblSampleNum{*this, QStringLiteral("lblSampleNum")};
    forms::TextBox txtSampleNum{*this, QStringLiteral("txtSampleNum")};
    forms::Label lblSampleCode{*this, QStringLiteral("lblSampleCode")};
    // A pick list: the stored codes and those the typed sample count adds; a typed text names no sample
    // (the load reads and the save writes by the chosen code).
    forms::ComboBox cmbSampleNum{*this, QStringLiteral("cmbSampleNum"), nullptr, forms::vbComboDropdownList};
    forms::Label lblTestNum{*this, QStringLiteral("lblTestNum")};
    forms::TextBox txtTestNum{*this, QStringLiteral("txtTestNum")};
    forms::CommandButton cmInsert{*this, QStringLiteral("cmInsert")};
    forms::CommandButton cmDelete{*this, QStringLiteral("cmDelete")};
    forms::ControlArray<forms::Label> lblImageName{QStringLiteral("lblImageName")};
    // cmbPic_Delete or cmdPic_Delete, as the page names it.
    forms::ControlArray<forms::CommandButton> PicDelete;

    const RockPageParameters& Parameters() const { return page_; }

    // DataPage.
    // The picture state to "no picture".
    void InitArray() override;
    // Loads the page for the current hole (gHoleCode, which becomes the page's): the counts, the list
    // and the grid anew from the stored rows (see the class comment).
    void Setting() override;
    // Every test column has depth From and To (rows 1 and 2); else "심도를 입력하지 않았습니다.
    // 심도를 입력하세요!" (title "알림") and false.
    bool Check() override;
    // Writes every test column under CurrentCode (see the class comment).
    bool Save() override;
    // ArrivalFocusPage: the page order's hand-over, a move of the page's own that picks no column.
    void FocusFirstCell() override;

    // The page state.
    std::int16_t SampleCount = 0;
    std::int16_t TestCount = 0;
    // The name of the code's picture and the path it was picked from, as the save stores them ("0" none):
    // views onto the page's picture line in the edit state (PictureLine), which every load sets from the
    // rows read, a pick or 삭제 changes, and 저장 안 함 drops.
    class PictureView {
    public:
        PictureView(const RockTestForm& page, bool local) : page_(page), local_(local) {}
        operator QString() const;

    private:
        const RockTestForm& page_;
        bool local_;
    };
    const PictureView PictureName{*this, false};
    const PictureView PictureSource{*this, true};
    QString CurrentCode;
    bool TestBoxClicked = false;

    // The event handlers, public so that tests and the page order can drive them as a user would.
    void cmbSampleNum_Click();
    void txtSampleNum_Change();
    void txtTestNum_Change();
    void txtTestNum_Click();
    void txtTestNum_KeyDown(int& KeyCode, int Shift);
    void txtTestNum_LostFocus();
    virtual void cmInsert_Click();
    virtual void cmDelete_Click();
    void cmdPicture_Click(int Index) override;
    virtual void PicDelete_Click(int Index);
    void fpSpread_Change(long Col, long Row);
    void fpSpread_Click(long Col, long Row) override;

protected:
    // The picture columns that the statements of test column c write (none for "no picture").
    virtual Values PictureValues(long c);
    // Fills grid column c from the stored row: the test number in the column header, then the fields.
    void LoadColumn(long c, const db::Recordset& rs) override;
    // Takes the picture columns of the k-th stored row read.
    virtual void LoadPictures(long k, const db::Recordset& rs);
    // Shows the pictures once the load has read its rows.
    virtual void ShowLoadedPictures();
    // The picture boxes after a click on test column c.
    virtual void ShowColumnPictures(long c);
    // The picture state of a code that is being left.
    virtual void ClearPictures();
    // The part of the sample switch before Setting runs for the new code.
    virtual void ApplyTestCount();
    // "P0142" & the combo text.
    QString ComboCode() const;
    QString ProcedureName(const char* verb) const;
    // The codes (without "P0142") of the page hole's samples that have stored tests, in code order.
    QStringList StoredCodes() const;
    // The codes a sample count offers, in code order: the first `count` stored codes, and new codes for
    // the rest.
    QStringList OfferedCodes(long count) const;

    // Setting's work; `anew`: the counts and the list are read from the stored rows, else (a sample
    // switch) they stay as they are, on the same borehole.
    void Load(bool anew);
    // The counts and the list of the stored codes, showing the code shown before when it is stored.
    void ListStoredCodes();
    // A sample count of 0 lists no sample: the page lets the code it shows go, so that no later switch
    // saves under it. Input not saved is asked about first (저장 / 저장 안 함 / 취소); false, the page
    // as it was, on 취소 or a save that failed. Then no code is shown, the grid has no test columns and
    // the edit state holds nothing.
    bool LetShownSampleGo();
    // The sample code `code` is shown from now on: the pictures of the one left behind go.
    void TakeCode(const QString& code);
    // Every picture box empty and the picture state none (ClearPictures).
    void ShowNoPictures();
    // The page's one picture line (made when the page holds none): slot 1 the code's picture, which every
    // test of the code stores.
    PageEdits::Lines& PictureLine();
    // Box 0 shows the code's picture as its line holds it.
    void ShowCodePicture();
    void SetGrid(long count);
    void NumberTestColumns();
    void ResetTestBoxes();
    void Form_Load() override;

    // Whether test column c gives something to store: a cell with something in it, or the picture columns
    // `pictures`. A test given nothing has no row (a blank cell is stored as null, never as 0). Reads no
    // number: what is no number is for CheckNumbers to refuse, never for this to throw on.
    bool Given(long c, const Values& pictures);
    // Writes test column c as test `order` under `code` with the picture columns `pictures`: count on
    // code and order, then update or insert. Runs inside the caller's transaction.
    void WriteColumn(db::Connection& conn, const QString& code, long c, long order, const Values& pictures);
    // The whole number of a column header; throws when it is none.
    long HeaderOrder(long c);
    // The test columns of the page's edit state: each with the stored test it shows, those a count cut
    // off (with their texts), the stored tests deleted with 삭제.
    PageEdits::Lines& TestLines() { return Edits().GridLines(kTestColumns, CutGridLines::Axis::Columns); }
    CutGridLines& CutTests() { return TestLines().CutTexts(); }
    // cmInsert_Click's work: a blank test column after SelectedCol, on the page only, the count one up
    // (the columns a count cut off stay cut off behind it); throws on failure.
    void InsertTestColumn();
    // cmDelete_Click's work: test column `col` off the page; its stored test goes with the save.
    void DeleteTestColumn(long col);
    // Test column `col` taken off the page as 삭제 takes it, its pictures with it (the uniaxial page renames
    // the pictures of the tests behind it); throws on failure.
    virtual void RemoveTestColumn(long col) { DeleteTestColumn(col); }
    // Before the save writes: a column given nothing that stands before a test given something goes as
    // 삭제 takes it, so that the tests are stored numbered 1 to n as the page then shows them, never with
    // a gap where the blank column stood.
    void DropBlankColumnsBetweenTests();
    // The stored tests a count cut off the page (their TEST_ORDER), which the save would delete.
    QStringList CutStoredTests() const;
    // The save is about to delete the stored tests `orders` that a count cut off: asked first, with the
    // page's delete question; false when the user keeps them.
    bool AllowCutTestsGone(const QStringList& orders);
    // The save committed the rows, `stored` giving per column the test it is stored as ("" for none),
    // the tests a count cut off deleted: the pictures no row names any more go with the save's files.
    virtual void PicturesAfterSave(const QStringList& stored);
    // The user picked grid cell (Col, Row) (a data cell or a column header): its column is the one 삽입 and
    // 삭제 act on, marked in its header, and its pictures are shown. A header picked brings the active cell
    // into its column, so that the page shows one column picked.
    void PickCell(long Col, long Row);
    // The active cell moved to table cell (row, column): a cell the user reached with the keys picks its
    // column as a click does; the page's own moves (the load, a count, 삽입, 삭제, the page order's
    // hand-over) pick nothing, and the grid laid out again keeps the active cell in the column picked. A
    // value the save refuses picks the column of its cell.
    void FollowActiveCell(int row, int column);
    // The header of the picked test column (SelectedCol) marked, the others plain.
    void MarkPickedColumn();
    // Whole number of a count box (0 when empty or no number).
    static long BoxNumber(const forms::TextBox& box);

    static constexpr int kTestColumns = 0;
    static constexpr int kPictureLine = 1;

    const RockPageParameters& page_;
    // Set while Setting runs: the grid then holds nothing of the user's, so a nested sample switch
    // does not save it.
    int loading_ = 0;
    // Set while the page itself puts the combo back or lists the stored codes: the count box and the
    // combo do not act on it.
    bool reverting_ = false;
    // Set while the page itself moves the grid's active cell: the move picks no column.
    bool movingCell_ = false;
};
