#pragma once

#include "app/fieldtests/CodedTabs.h"
#include "app/fieldtests/GridUseWatch.h"
#include "app/fieldtests/LabInfoGrids.h"
#include "app/fieldtests/ListTabs.h"
#include "app/foundation/CutGridLines.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/PictureFiles.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <array>
#include <functional>
#include <vector>
#include <map>
#include <memory>
#include <set>

// The field test page "기본현장시험정보": the in-situ tests of the current borehole on nine tabs (SPT,
// TCR/RQD, DSF, joint spacing, water pressure, permeability, pressuremeter, Q, RMR), one grid per tab
// and one count box per grid; the steps grid shows the pressure steps of the selected water-pressure
// test and the readings grid the readings of the selected permeability test (labinfo::Grid names the
// eleven grids). The nine counts of a hole are its row of
// GEO_SITETEST, the rows of each tab its own table.
//
// Each opening loads the hole afresh: the sub grids are emptied, the edit state (with the tests' graphs),
// CurSubCode, CurRow and CurCol reset, and all nine loaders run, each setting its count box from the rows it found (a
// missing counts row or a null count reads as 0). A load that failed is told and blocks saving until
// the hole is loaded again. The page saves under the hole it loaded (its header boxes are read-only),
// in one transaction: the counts row (updated in place, SAMPLE_NUM kept) with the tab savers; a failed
// save is told, logged and leaves the old rows, and the tab change, Previous, Next or File, Save that
// ran it stops. Rows cut off by a smaller count keep their text until the page is saved.
//
// Every command of the user (삽입, 삭제, counts, clicks between tests, steps and readings typed) changes
// the page and its edit state only (Edits(): each line of the test lists with the stored test it came
// from and its graph (the picture in slot kGraphSlot of the test's line: stored, picked, deleted or taking
// the name of the test's new number), steps and readings of the tests not on show held by their test's
// line; and the sub grids on show). The picture frame shows the graph of the test the list marks, or none. The page's save writes all of it in one transaction: the tests renumbered
// to their rows, the tests deleted or cut off, their steps, readings and the counts row; then the picture
// files. A save that would delete stored tests a smaller count cut off asks first.
namespace db {
class Connection;
}

class frmLabInfo : public forms::Form, public DataPage, public FieldTestPage {
public:
    frmLabInfo();
    ~frmLabInfo() override;

    // Header.
    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label lblHoleCode{*this, QStringLiteral("lblHoleCode"), Frame1};
    forms::TextBox txtHoleCode{*this, QStringLiteral("txtHoleCode"), Frame1};
    forms::Label lblPName{*this, QStringLiteral("lblPName"), Frame1};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName"), Frame1};
    forms::Label lblHoleName{*this, QStringLiteral("lblHoleName"), Frame1};
    forms::TextBox txtHoleName{*this, QStringLiteral("txtHoleName"), Frame1};
    // Count frame: the count boxes (one shown), their captions and the unit.
    forms::Frame Frame3{*this, QStringLiteral("Frame3")};
    forms::ControlArray<forms::TextBox> txtNum{QStringLiteral("txtNum")};
    forms::ControlArray<forms::Label> Label{QStringLiteral("Label")};
    forms::Label Labelc{*this, QStringLiteral("Labelc"), Frame3};
    // Row buttons.
    forms::Frame Frame4{*this, QStringLiteral("Frame4")};
    forms::CommandButton cmInsert{*this, QStringLiteral("cmInsert"), Frame4};
    forms::CommandButton cmDelete{*this, QStringLiteral("cmDelete"), Frame4};
    // The nine tabs.
    forms::SSTab SSTab{*this, QStringLiteral("SSTab"), nullptr, 9};
    // Picture frame (the tabs of the coded tests).
    forms::Frame Frame2{*this, QStringLiteral("Frame2")};
    forms::Label Label2{*this, QStringLiteral("Label2"), Frame2};
    forms::TextBox txtImageName{*this, QStringLiteral("txtImageName"), Frame2};
    forms::CommandButton cmdPicture{*this, QStringLiteral("cmdPicture"), Frame2};
    forms::CommandButton cmdPic_Delete{*this, QStringLiteral("cmdPic_Delete"), Frame2};
    forms::Image Image1{*this, QStringLiteral("Image1"), Frame2};
    forms::Label Label_Img{*this, QStringLiteral("Label_Img"), Frame2};
    forms::CommonDialog CommonDialog;
    // Page order.
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    // Grid n (0 to labinfo::kLastGrid, as labinfo::Grid names them).
    grid::SpreadGrid& fpSpread(int index) const;
    // The grids by what they hold: the grid of tab `tab`, the list of the tests of a coded tab, the
    // steps of the water-pressure test on show, the readings of the permeability test on show, and the
    // steps or readings grid `sub` of either.
    grid::SpreadGrid& TabGrid(int tab) const { return fpSpread(tab); }
    grid::SpreadGrid& TestListGrid(const CodedTab& tests) const { return fpSpread(tests.tab); }
    grid::SpreadGrid& StepsGrid() const { return fpSpread(labinfo::kStepsGrid); }
    grid::SpreadGrid& ReadingsGrid() const { return fpSpread(labinfo::kReadingsGrid); }
    grid::SpreadGrid& SubRowsGrid(int sub) const { return fpSpread(SubRowsOf(sub).grid); }

    // --- the page protocol ---------------------------------------------------------------------------
    // Nothing to reset: the graphs are the pictures of the tests' lines, set by every load.
    void InitArray() override;
    // Loads the current hole (gHoleCode), which becomes the page's (PageHole): header, counts, the nine
    // tabs, tab availability.
    void SettingLabInfo();
    // The count boxes, then the rows of every tab; false after the first failure, which was told.
    bool CheckLabInfo();
    // The counts row, then tab `tab` (0 to labinfo::kLastTabGrid) or every tab (any other value), in one transaction;
    // false (told and logged) when it failed or when the hole did not load. With `shownSubRows` the
    // steps or readings shown on the current tab (the water-pressure or permeability tab) are checked
    // first and stored in the same transaction, under the test whose rows they are.
    bool SaveLabInfo(short tab, bool shownSubRows = false) { return SaveLabInfoWith(tab, shownSubRows ? SSTab.Tab() : -1); }

    void Setting() override { SettingLabInfo(); }
    bool Check() override { return CheckLabInfo(); }
    // File, Save: the sub-rows shown with the page.
    bool Save() override { return SaveLabInfo(100, true); }

    // FieldTestPage
    forms::SSTab& TestTabs() override { return SSTab; }
    grid::SpreadGrid& TestGrid(int tab) override { return TabGrid(tab); }

    // --- layouts, counts and navigation --------------------------------------------------------------
    // Lays grid `index` out with `rows` data rows and shows the count box of the current tab. A layout
    // only: the lines of the edit state, the codes and pictures of the tests and the test on show are
    // left as they are (a count changes them, TakeCount, before its layout).
    void SetGrid(short index, long rows);
    // Every count box "0", every grid without rows.
    void InitNumText();
    // The rock-type lists of the Q and RMR grids.
    void SetCbSample();
    // Buttons, picture frame and window height for tab `tab`.
    void SetButtonPosition(long tab);
    // Applies count box `index` to its grid (Enter, or the box losing the focus).
    void ApplyTestNum(int index);
    // SaveLabInfo with the steps or readings of SubGridsSaved(subRowsTab) checked first and stored in
    // the same transaction, each under the test whose rows it shows.
    bool SaveLabInfoWith(short tab, int subRowsTab);
    // The steps and readings grids whose rows a page save for tab `subRowsTab` (the tab on show, or the tab a
    // tab change leaves) stores: the one shown on that tab (the water-pressure or permeability tab) and
    // the one of the current grid. The two differ after a tab change whose check failed: the tab turned
    // to is shown while the current grid stays the tab left's, and rows typed on either go with the
    // page. None for a negative `subRowsTab`.
    std::vector<int> SubGridsSaved(int subRowsTab) const;
    // The check alone of the steps or readings a page save for tab `subRowsTab` would store (told when
    // it fails).
    bool SubRowsPass(int subRowsTab);
    // Inserts a row after CurRow of grid CurGrid. On the water-pressure, permeability and
    // pressuremeter grids the tests below it take the next numbers, with their pictures, on the page:
    // the page's save renumbers the stored ones.
    void cmInsert_Click();
    // Deletes row CurRow of grid CurGrid, on the page: on a list of coded tests the tests below take the numbers
    // before them, and the page's save deletes the stored test with its steps or readings and picture;
    // on the steps and readings grids the page's save stores the rows left.
    void cmDelete_Click();

    // --- the list tabs --------------------------------------------------------------------------------
    void SettingSPT();
    bool CheckSPT(short rows);
    void SaveSPT(const QString& holeKey, short rows);
    void SettingTCRRQD();
    bool CheckRQD(short rows);
    void SaveTCRRQD(const QString& holeKey, short rows);
    void SettingDSF();
    bool CheckDSF(short rows);
    void SaveDSF(const QString& holeKey, short rows);
    void SettingSLICKENSIDE();
    bool CheckSlickenside(short rows);
    void SaveSLICKENSIDE(const QString& holeKey, short rows);
    void SettingQ();
    bool CheckQ(short rows);
    void SaveQ(const QString& holeKey, short rows);
    void SettingRMR();
    bool CheckRMR(short rows);
    void SaveRMR(const QString& holeKey, short rows);

    // --- the coded tabs and their sub-rows -----------------------------------------------------------
    void SettingPRESSURE();
    bool CheckWaterPressure(short rows);
    void SavePRESSURE(const QString& holeKey, short rows);
    void SettingLEAK();
    bool CheckFieldPermeability(short rows);
    void SaveLEAK(const QString& holeKey, short rows);
    void SettingJEAHA();
    bool CheckPressureMeter(short rows);
    void SaveJEAHA(const QString& holeKey, short rows);
    // The steps of one water-pressure test in the steps grid; its check; its save (replace: the stored steps
    // of the code go first).
    void SettingPRESSURE_SUB(const QString& code);
    bool CheckWPTest();
    void SavePRESSURE_SUB(const QString& code, bool replace);
    // The readings of one permeability test in the readings grid.
    void SettingLEAK_SUB(const QString& code);
    bool CheckFieldPerSub();
    void SaveLEAK_SUB(const QString& code, bool replace);

    // --- graph pictures and grid clicks ----------------------------------------------------------------
    // A JPEG picked becomes the graph of the selected test, under the test's code, on the page: the page's
    // save copies it into the picture folder of the test kind.
    void cmdPicture_Click();
    // Deletes the picture of the selected test on the page: the page's save clears GRAPH_IMAGE of a stored
    // test and removes the file.
    void cmdPic_Delete_Click();
    // The slot of a test's graph on its line (PageEdits::Lines).
    static constexpr int kGraphSlot = 1;
    void fpSpread_Click(int Index, long Col, long Row);
    // Warns at every keystroke in the columns that take numbers.
    void fpSpread_EditChange(int Index, long Col, long Row);
    // Depth and percentage checks of a changed cell.
    void fpSpread_Change(int Index, long Col, long Row);
    // The Delete key empties the active cell (never the code column of a list of coded tests).
    void fpSpread_KeyDown(int Index, int& KeyCode, int Shift);

    // --- page state ----------------------------------------------------------------------------------
    long CurRow() const { return CurRow_; }
    long CurCol() const { return CurCol_; }
    short CurGrid() const { return CurGrid_; }
    const QString& CurSubCode() const { return CurSubCode_; }
    bool NumEditing() const { return NumEditing_; }
    QString ImageDir() const { return ProjectPictureFolder(QString()); }
    const QString& ImageSubDir() const { return ImageSubDir_; }
    // The graph names and the paths they were picked from of the lines of each coded test list, views onto
    // the lines: entry 0 unused, then line by line (those a count cut off too), "0" for none.
    QStringList PressureImage() const { return PictureList(labinfo::kWaterPressureGrid, false); }
    QStringList PressureLocal() const { return PictureList(labinfo::kWaterPressureGrid, true); }
    QStringList LeakImage() const { return PictureList(labinfo::kPermeabilityGrid, false); }
    QStringList LeakLocal() const { return PictureList(labinfo::kPermeabilityGrid, true); }
    QStringList JeahaImage() const { return PictureList(labinfo::kPressuremeterGrid, false); }
    QStringList JeahaLocal() const { return PictureList(labinfo::kPressuremeterGrid, true); }
    bool LoadFailed() const { return loadFailed_; }
    // The code of the test whose steps (labinfo::kStepsGrid) or readings (labinfo::kReadingsGrid) the
    // sub grid `sub` shows, as its list shows it now ("P0142" and the list's code); "" when the grid shows no test's rows.
    QString SubRowsCode(int sub) const;

protected:
    void Form_Load() override;

private:
    void SSTab_Click(int PreviousTab);
    void txtNum_Change(int Index);
    void txtNum_Click(int Index);
    void txtNum_GotFocus(int Index);
    void txtNum_KeyDown(int Index, int& KeyCode, int Shift);
    void txtNum_LostFocus(int Index);
    // What count `rows` of grid `index` does, for its count box: the page's lines follow it (rows beyond
    // it cut off and kept, those kept brought back), a list of coded tests gives every row the code of
    // its number with its own picture, the steps or readings shown belong to a test the list still
    // shows (its first, when the count cut off the test shown); then the grid is laid out.
    void TakeCount(int index, long rows);
    // Shows the count box of the tab shown alone (a box that had the keyboard loses it, as it hides).
    void ShowTabCountBox();
    void cmdPrev_Click();
    void cmdNext_Click();
    // Shows the count box and caption of tab `tab` (hiding those of the other tabs).
    void ShowCountOf(int tab);
    // The steps after the check and save of a tab change (the new tab's count box, pictures, cells).
    void PrepareTab(int tab);
    // Shows the picture and the sub-rows of the first test of a coded test tab.
    void ShowFirstTest(int tab);
    // Inserts a row after CurRow into a list of coded tests; deletes row CurRow of it (the page only).
    void InsertTestRow(int index);
    void DeleteTestRow(int index);
    // The list `index` (water pressure or permeability) marks the test on `row` (the last row when there is none) and its steps
    // or readings are shown, with its graph; the sub grid emptied when the list has no rows.
    void MarkTestShown(int index, long row);
    // The graph of the test on `row` of the list `index` (none when it has no picture).
    void ShowRowPicture(int index, long row);
    // Deletes the row of the steps or readings grid the user chose (its active row), on the page only:
    // the page's save stores the rows left as the test's.
    void DeleteSubRow(int sub);
    // A row inserted after `row` of grid `index`, the rows cut off below it moved along.
    void InsertRowKeeping(int index, long& row);
    // Row `row` of grid `index` deleted, the rows cut off below it moved along.
    void DeleteRowKeeping(int index, long& row);
    // Column 1 of every row of a list of coded tests (and of its rows cut off) gets the code of its number; a
    // test's own picture takes the new name with it (on the page: the files move with the save).
    void WritePositionCodes(int index);
    // The last row of grid `index`, rows cut off by a smaller count included.
    long LastKeptRow(int index) const;
    // The code a row of a list of coded tests takes by its number.
    QString PositionCode(int index, long row) const;
    // The check of the rows sub grid `sub` (the steps or readings grid) shows (told when it fails).
    bool ShownSubRowsPass(int sub);
    // The check of the rows the page holds for tests of sub grid `sub` not on show (told when it fails,
    // the test of the rows that fail brought on show).
    bool HeldSubRowsPass(int sub);
    // Shows the steps or readings of the test on `row` of list `index` (water pressure or permeability) in their grid: those the
    // page holds for it (changed and not stored yet), else the stored ones. The rows shown before, of
    // another test, are held first when they were changed. Nothing is written.
    void ShowSubRowsOf(int index, long row);
    // The sub grid `sub` shows the rows of no test.
    void EmptySubGrid(int sub);
    // Writes `texts` (the cells of each row from column 1 on) as the steps or readings of test `code`.
    void SaveSubRowTexts(const SubRows& rows, const QString& code, bool replace, const std::vector<QStringList>& texts);
    // The cells of the rows of sub grid `sub`, from column 1 on.
    std::vector<QStringList> SubRowTexts(int sub) const;
    // Holds what sub grid `sub` shows under its test's line until the page is saved or loaded, when it
    // differs from what was read: the grid is about to show another test's rows.
    void HoldShownSubRows(int sub);
    // Whether sub grid `sub` shows rows changed since they were read.
    bool SubRowsChanged(int sub) const;
    // Inside the page save's transaction, after the tests: the steps or readings held for the tests of
    // sub grid `sub` and those shown, when changed or `shown` (the tab saved shows them: they are stored
    // numbered from 1), are written under the code the save gave their test.
    void StoreSubRowsOf(int sub, bool shown);
    // The stored tests of coded tab `t` the save deletes: those no line of the list shows (deleted with
    // 삭제, cut off by a smaller count) and those numbered above the count that no line shows.
    QStringList TestsRemovedBySave(const CodedTab& t) const;
    // The tests that the save would delete because a smaller count cut them off (not deleted with 삭제).
    QStringList TestsCutOff() const;
    // After a save: every line takes the stored row the save wrote, nothing cut off or held stays, the
    // sub grids show the rows of the tests the save gave their codes (none for a test it removed).
    void SettleSavedPage();
    // The lines of coded tab `tab` a count cut off go with the save, with the stored pictures of their
    // tests; a stored name that is not the test's own is left to its file.
    void KeepForeignCutOffPictures(int tab);
    // The own pictures (folder, name) of the stored tests the save removes, as stored.
    std::vector<std::pair<QString, QString>> PicturesOfTestsRemovedBySave() const;
    // Removes the stored tests `codes` of coded tab `t`, with their sub-rows; their own pictures go once
    // the save is committed.
    void RemoveTests(const CodedTab& t, const QStringList& codes);
    // Gives every stored test the list shows the code of its row (through free codes, so that none
    // meets another), with its steps or readings.
    void RenumberStoredTests(const CodedTab& t, short rows);
    // The graph names (or, `local`, the paths they were picked from) of the lines of a list of coded tests.
    QStringList PictureList(int index, bool local) const;
    // The load: the graphs `images` (with `locals`) read onto the lines of a list of coded tests.
    void LoadTestPictures(int tab, const QStringList& images, const QStringList& locals);
    // The full code of a row of a list of coded tests ("P0142" & column 1).
    QString CodeOf(int index, long row) const;
    // True when `code` is a test code of the loaded hole with the tab's letter and a two-digit number.
    bool IsTestCode(const QString& code, QChar letter) const;
    // The folder of a picture sub-folder kept as "\FIELD_...".
    QString PictureFolder(const QString& subDir) const;
    // Shows `picture` in the picture frame (nullptr: none).
    void ShowPicture(const PageEdits::Picture* picture);
    void txtImageName_Change();
    // Moves to another page of the page order by its registered name.
    bool GoToPage(const QString& name, bool focusGrid);

    // The loader, check and saver of tab `tab` (a failure throws).
    void RunLoader(int tab);
    bool RunCheck(int tab, short rows);
    void RunSaver(int tab, const QString& holeKey, short rows);
    // The water-pressure, permeability and pressuremeter tabs.
    void LoadCodedTab(int tab);
    bool CheckCodedTab(int tab, short rows);
    void SaveCodedTab(int tab, const QString& holeKey, short rows);

    // The list-tab loader, check and saver driven by a tab's table.
    void LoadListTab(const ListTab& tab);
    // `skippedRow`: a row about to go, passed over (the rows keep the numbers they show).
    bool CheckListTab(const ListTab& tab, short rows, long skippedRow = 0);
    void SaveListTab(const ListTab& tab, const QString& holeKey, short rows);
    // Centres the text of the whole sheet, headers included, as a layout does.
    static void CentreSheet(grid::SpreadGrid& grid);
    // Selects the failing cell of a tab's check: its tab, then the cell.
    void SelectFailedCell(int tab, long column, long row);

    // The count box value of grid n: digits as a whole number, empty as 0; throws for anything else.
    long CountValue(int index) const;
    // Rows cut off by a smaller count, kept by grid and row until the page saves or loads.
    void KeepCutRows(int index, long rows);
    // The count box that has the keyboard; nullptr for none.
    forms::TextBox* CountBeingTyped();
    // The lines of grid `index`, each with the stored row it came from, and what a count cut off them.
    PageEdits::Lines& Lines(int index) { return Edits().GridLines(index); }
    const PageEdits::Lines& Lines(int index) const;
    CutGridLines& CutRows(int index) { return Lines(index).CutTexts(); }
    const CutGridLines& CutRows(int index) const { return Lines(index).CutTexts(); }

    std::array<std::unique_ptr<grid::SpreadGrid>, labinfo::kLastGrid + 1> grids_;
    // What the user does in each grid beside its cell events (UseGrid); gone before the grids.
    std::array<std::unique_ptr<GridUseWatch>, labinfo::kLastGrid + 1> gridUse_;

    long CurRow_ = 0;
    long CurCol_ = 0;
    short CurGrid_ = 0;
    QString CurSubCode_;
    // What the steps grid or the readings grid shows: the rows of the test of line `key` of its
    // list (PageEdits::Lines::Key; "" for rows of no test), the rows as they were read for it (to tell
    // what the user changed), and whether they came from the rows the page held for it.
    struct SubGridShown {
        QString key;
        std::vector<QStringList> read;
        bool held = false;
    };
    // The page's own edit state beside Edits(): the sub grids on show.
    struct FieldEdits {
        std::array<SubGridShown, 2> shown;
    };
    FieldEdits fieldEdits_;
    SubGridShown& SubShown(int sub) { return fieldEdits_.shown[SubRowsOf(sub).slot]; }
    const SubGridShown& SubShown(int sub) const { return fieldEdits_.shown[SubRowsOf(sub).slot]; }
    bool NumEditing_ = false;
    QString ImageSubDir_;

    bool loadFailed_ = false;
    // While code moves the tab control on its own account (a failing row check selecting its tab, a
    // tab made unavailable by a load), a tab change only shows the new tab: it neither checks nor saves.
    int quietTabChange_ = 0;
    // One more of `depth` while it lives (the quiet tab changes, the page's own cell moves).
    struct Depth {
        explicit Depth(int& depth) : depth_(depth) { ++depth_; }
        ~Depth() { --depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        int& depth_;
    };
    struct QuietTabChange : Depth {
        explicit QuietTabChange(frmLabInfo& page) : Depth(page.quietTabChange_) {}
    };
    // While a tab change whose save failed goes back to the tab left: that change runs nothing.
    bool returningTab_ = false;
    // The count box being applied (ApplyTestNum), whose grid cmInsert_Click then acts on; -1 otherwise.
    int applying_ = -1;
    // While SettingLabInfo runs: the layout keeps the codes it is given.
    bool loading_ = false;
    // The row buttons act on the grid the user worked in last and on the row the user sees picked there:
    // a cell of grid `index` the user reached with the keys (arrows, Tab, Enter) is picked as a click
    // picks it. The page's own moves of the active cell (loads, layouts, 삽입 and 삭제, a refused click)
    // pick nothing.
    void FollowActiveCell(int index);
    // The user coming to grid `index` without a cell event of its own (a click below its rows, the
    // keyboard brought to it with Tab or Shift+Tab) makes it the grid the row buttons act on, with the row
    // its active cell shows (none when it shows none), as a click on a cell does. Only a grid of the tab
    // shown.
    void UseGrid(int index);
    // The active cell of `grid` moved by the page (it picks nothing).
    void ShowCell(grid::SpreadGrid& grid, long col, long row);
    int movingCell_ = 0;
    struct MovingCell : Depth {
        explicit MovingCell(frmLabInfo& page) : Depth(page.movingCell_) {}
    };
};
