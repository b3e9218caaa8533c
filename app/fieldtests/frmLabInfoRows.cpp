// The field test page: the row buttons. A row is a grid row of the page until the page is saved. On the
// water-pressure, permeability and pressuremeter tabs a row is a test whose code carries the row number:
// inserting or deleting a row gives the rows below it new codes on the page, their own pictures taking the
// new names with them, and the page's save renumbers the stored tests with their steps or readings.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

using namespace labinfo;

// --- what the row buttons act on ---------------------------------------------------------------------------

long frmLabInfo::LastKeptRow(int index) const
{
    return CutRows(index).LastLine(fpSpread(index).MaxRows());
}

QString frmLabInfo::PositionCode(int index, long row) const
{
    return PageHole() + CodedTabOf(index)->letter + vb::Format(static_cast<double>(row), QStringLiteral("00"));
}

void frmLabInfo::cmInsert_Click()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("cmInsert_Click"), [&] {
        const int target = applying_ >= 0 ? applying_ : CurGrid_;
        const int tab = SSTab.Tab();
        // The buttons act on a grid of the tab shown.
        if (TabOfGrid(target) != tab)
            return;
        // A count box takes two digits: no row 100.
        if (IsTabGrid(target) && !NumEditing_ && fpSpread(target).MaxRows() + 1 > kMaxTestCount) {
            Inform(QStringLiteral("주의: 최고 2 자리까지의 값을 입력하세요."));
            return;
        }
        if (IsCodedTestGrid(target)) {
            InsertTestRow(target);
            return;
        }
        // Steps and readings are a test's: without a test on show a row typed there would belong to none.
        if (IsSubRowsGrid(target) && Lines(TestTabOf(target).tab).LineOf(SubShown(target).key) < 1) {
            Inform(QString::fromUtf8(target == kStepsGrid ? "현장수압시험 횟수를 입력하세요!" : "현장투수시험 횟수를 입력하세요!"));
            return;
        }
        InsertRowKeeping(target, CurRow_);
        Edits().NoteTyped();  // the row added is the user's input, not stored yet
        if (target == kStepsGrid)
            SetGrid(kStepsGrid, StepsGrid().MaxRows());  // the step numbers follow the rows
        if (IsTabGrid(target) && !NumEditing_)
            txtNum(target).SetText(QString::number(CountValue(target) + 1));
        if (IsSubRowsGrid(target))
            SubRowsGrid(target).SetFocus();
    });
}

void frmLabInfo::cmDelete_Click()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("cmDelete_Click"), [&] {
        const int target = CurGrid_;
        const int tab = SSTab.Tab();
        if (TabOfGrid(target) != tab)
            return;
        // Nothing chosen, or a header: no row to delete.
        if (CurRow_ < 1) {
            Inform(QStringLiteral("컬럼을 선택하세요!"));
            return;
        }
        grid::SpreadGrid& grid = fpSpread(target);
        if (IsSubRowsGrid(target)) {
            if (grid.MaxRows() >= 1 && grid.ActiveRow() >= 1 && grid.ActiveRow() <= grid.MaxRows())
                DeleteSubRow(target);
            return;
        }
        if (CountValue(target) < 1 || CurRow_ > grid.MaxRows())
            return;
        if (IsCodedTestGrid(target)) {
            DeleteTestRow(target);
            return;
        }
        DeleteRowKeeping(target, CurRow_);
        Edits().NoteTyped();  // the row is gone from the page only: saving removes it
        txtNum(target).SetText(QString::number(CountValue(target) - 1));
    });
}

// --- the coded tabs ----------------------------------------------------------------------------------------

void frmLabInfo::InsertTestRow(int index)
{
    CurRow_ = std::max(CurRow_, 0L);
    // A row cut off there coming back brings its picture with its line; a blank row has none.
    InsertRowKeeping(index, CurRow_);
    Edits().NoteTyped();  // the new test's row is not stored yet
    WritePositionCodes(index);
    if (!NumEditing_)
        txtNum(index).SetText(QString::number(CountValue(index) + 1));
}

void frmLabInfo::WritePositionCodes(int index)
{
    grid::SpreadGrid& grid = fpSpread(index);
    const CodedTab& t = *CodedTabOf(index);
    // A test's own picture takes the name of its new code: on the page, the file moving with the save.
    PageEdits::Lines& lines = Lines(index);
    const auto follow = [&](long r, const QString& shown, const QString& code) {
        if (shown != code && lines.PictureName(r, kGraphSlot) == shown + QStringLiteral(".jpg"))
            lines.RenamePicture(r, kGraphSlot, code + QStringLiteral(".jpg"));
    };
    for (long r = 1; r <= grid.MaxRows(); ++r)
        follow(r, CodeOf(index, r), PositionCode(index, r));
    for (const auto& [r, texts] : CutRows(index).Lines())
        if (!texts.isEmpty())
            follow(r, kProjectCode + texts.front(), PositionCode(index, r));
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        const QString code = PositionCode(index, r);
        SetCellText(grid, 1, r, vb::Mid(code, 6));
        if (index == kPermeabilityGrid && !GetCellText(grid, 0, r).isEmpty())
            SetCellText(grid, 0, r, code);
    }
    for (auto& [r, texts] : CutRows(index).Lines())
        if (!texts.isEmpty())
            texts.front() = vb::Mid(PositionCode(index, r), 6);
    // The test on show keeps its rows under its new code; its steps carry the code.
    if (t.subGrid >= 0)
        if (const long line = Lines(index).LineOf(SubShown(t.subGrid).key); line >= 1) {
            if (CurSubCode_.size() == 13 && CurSubCode_[10] == t.letter)
                CurSubCode_ = CodeOf(index, line);
            for (long r = 1; t.subGrid == kStepsGrid && r <= StepsGrid().MaxRows(); ++r)
                SetCellText(StepsGrid(), 1, r, GetCellText(grid, 1, line));
        }
}

void frmLabInfo::DeleteTestRow(int index)
{
    const CodedTab& t = *CodedTabOf(index);
    const long pos = CurRow_;
    const QString key = Lines(index).Key(pos);
    // The test's own picture goes with its line and the save (unless another test takes its name); a
    // picture named for another test stays that test's.
    if (const QString name = Lines(index).PictureName(pos, kGraphSlot);
        !name.isEmpty() && name != CodeOf(index, pos) + QStringLiteral(".jpg"))
        Lines(index).DisownStoredPicture(pos, kGraphSlot);
    const bool shownGoes = t.subGrid >= 0 && !key.isEmpty() && SubShown(t.subGrid).key == key;
    if (t.subGrid >= 0) {
        Edits().HeldRows(t.subGrid).erase(key);
        if (shownGoes)
            SubShown(t.subGrid) = SubGridShown{};  // its rows go with it
    }
    DeleteRowKeeping(index, CurRow_);
    Edits().NoteTyped();  // the test goes with the page's save
    WritePositionCodes(index);
    txtNum(index).SetText(QString::number(CountValue(index) - 1));
    if (shownGoes)
        MarkTestShown(index, pos);
    else if (t.subGrid < 0)
        ShowRowPicture(index, CurRow_);  // the graph of the test picked now, not of the one deleted
}

void frmLabInfo::MarkTestShown(int index, long row)
{
    // The test that took the row (the one above it when none did) is the one the list marks: its steps or
    // readings are shown, those held for it or else the stored ones, and its graph, so that none of them
    // is hidden and what the page's save stores is what the page shows.
    grid::SpreadGrid& grid = fpSpread(index);
    const CodedTab& t = *CodedTabOf(index);
    if (grid.MaxRows() < 1) {
        EmptySubGrid(t.subGrid);
        CurSubCode_.clear();
        return;
    }
    row = std::clamp(row, 1L, grid.MaxRows());
    ShowSubRowsOf(index, row);
    CurSubCode_ = CodeOf(index, row);
    ShowRowPicture(index, row);
    ShowCell(grid, 2, row);
}

// --- the steps and readings grids ----------------------------------------------------------------------------

void frmLabInfo::DeleteSubRow(int sub)
{
    // The row chosen is the one the grid shows chosen: a click, a click on its number or the arrow keys.
    // It goes from the page; the page's save stores the rows left as the test's.
    grid::SpreadGrid& grid = SubRowsGrid(sub);
    long row = grid.ActiveRow();
    DeleteRowKeeping(sub, row);
    if (sub == kStepsGrid)
        SetGrid(kStepsGrid, grid.MaxRows());  // the step numbers follow the rows
    Edits().NoteTyped();
}
