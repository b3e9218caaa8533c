// The triaxial page's specimen columns and their pictures: counts cutting columns off and bringing them
// back, 삽입, 삭제, pictures picked and removed, all on the page and its edit state until the save.
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/TriaxialSandTables.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/SoilTestCounts.h"
#include "app/pagekit/PageOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

using namespace frmTriaxialSandTables;

PageEdits::Lines& frmTriaxialSand::SpecimenLines(int Index) { return Edits().GridLines(Index, CutGridLines::Axis::Columns); }

void frmTriaxialSand::ResizeSpecimens(int Index, long n)
{
    // The lines cut off keep their pictures by their Keys: a higher count brings both back.
    PageEdits::Lines& lines = SpecimenLines(Index);
    lines.CutTexts().Resize(fpSpread(Index), RowsOf(Index), n);
    lines.Resize(n);
}

void frmTriaxialSand::ShowSpecimenPictures(int Index, long column)
{
    const PageEdits::Lines& lines = SpecimenLines(Index);
    for (int slot = 0; slot < 2; ++slot)
        ShowLinePictureIn(slot, lines.PictureOf(column, slot + 1));
}

void frmTriaxialSand::ShowPicturesOnShow()
{
    // The columns are what is stored now: a column picked before the load is no pick of them.
    const int t = SSTab.Tab();
    mSelIndex = t;
    SelectedCol = 0;
    SelectedRow = 0;
    if ((t == 1 || t == 2) && fpSpread(t).MaxCols() >= 1) {
        ShowSpecimenPictures(t, 1);
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
        ShowLinePictureIn(slot, nullptr);
}

// ---- grid events

void frmTriaxialSand::fpSpread_Change(int Index, long, long) { fpSpread(Index).SetEditMode(true); }

void frmTriaxialSand::fpSpread_KeyDown(int Index, int& KeyCode, int) { ClearActiveCell(fpSpread(Index), KeyCode); }

// ---- specimens and pictures

void frmTriaxialSand::fpSpread_Click(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] {
        mSelIndex = Index;
        SelectedCol = Col;
        SelectedRow = Row;
        if (Col < 1 || Index == 0)
            return;
        // A click on a specimen's header picks the specimen as a click on its cell does: its first cell
        // becomes the active one, so that the page shows the pick and 삽입 and 삭제 act on that column.
        if (Row < 1 && Col <= fpSpread(Index).MaxCols())
            SetActiveCell(fpSpread(Index), Col, 1);
        ShowSpecimenPictures(Index, Col);
        fpSpread(Index).SetEditMode(true);
    });
}

void frmTriaxialSand::cmInsert_Click(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [this, Index] {
        if (SSTab.Tab() != Index)
            return;
        grid::SpreadGrid& grid = fpSpread(Index);
        if (grid.MaxCols() >= kMaxTestCount)
            return;  // a test code keeps two digits
        if (Index == 0) {
            InsertSpreadCol(grid, SelectedCol);
        } else {
            // Always a blank specimen: the columns a lower count cut off move on behind it.
            FollowActiveColumn(grid);
            const long after = std::clamp(SelectedCol, 0L, grid.MaxCols());
            SpecimenLines(Index).Insert(after);
            SpecimenLines(Index).CutTexts().Insert(grid, SelectedCol, false);
        }
        Edits().NoteTyped();  // a column added by the user, not stored yet
        if (!mTestNumClicked)
            txtTestNum(Index).SetText(QString::number(grid.MaxCols()));
    });
}

void frmTriaxialSand::cmDelete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [&] {
        if (SSTab.Tab() != Index)
            return;
        grid::SpreadGrid& grid = fpSpread(Index);
        if (grid.MaxCols() < 1)
            return;  // no specimen to delete
        const long column = grid.ActiveCol();
        if (column < 1 || column > grid.MaxCols())
            return;
        SelectedCol = column;
        // The specimen goes from the page with its pictures; its stored row, and the numbers of the stored
        // ones behind it, change with the save, and its picture files go then unless a specimen shown
        // names them.
        if (Index == 0) {
            DeleteSpreadCol(grid, SelectedCol);
        } else {
            SpecimenLines(Index).Delete(column);
            SpecimenLines(Index).CutTexts().Delete(grid, SelectedCol);
        }
        Edits().NoteTyped();
        txtTestNum(Index).SetText(QString::number(grid.MaxCols()));
        if (mTestNumClicked)
            SetGrid(Index, grid.MaxCols());
        // The picture area shows what the picture buttons act on: the specimen that took the place of the
        // one deleted, or nothing.
        if (Index != 0 && SelectedCol <= grid.MaxCols()) {
            ShowSpecimenPictures(Index, SelectedCol);
        } else {
            for (int slot = 0; slot < 2; ++slot) {
                if (Index != 0)
                    ShowLinePictureIn(slot, nullptr);
                else
                    txtImageName(slot).SetText(QString());
            }
        }
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시편을 삭제할 수 없습니다."), failure);
}

bool frmTriaxialSand::SpecimenColumnPicked()
{
    return mSelIndex >= 1 && SelectedCol >= 1 && SelectedRow >= 0
           && SelectedCol <= fpSpread(static_cast<int>(mSelIndex)).MaxCols();
}

void frmTriaxialSand::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (!SpecimenColumnPicked())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const int grid = static_cast<int>(mSelIndex);
        const QString name = MakeImageName(4, kProjectCode + GetCellText(fpSpread(grid), SelectedCol, 0), QStringLiteral("0"),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        PageEdits::Lines& lines = SpecimenLines(grid);
        const QString picked =
            PickLinePicture(*this, lines, SelectedCol, Index + 1, CommonDialog, PictureFolder(), name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        mPicIndex = Index;
        SharedPicturePicked(grid, Index, SelectedCol, name);
        ShowLinePictureIn(Index, lines.PictureOf(SelectedCol, Index + 1));
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmTriaxialSand::SharedPicturePicked(int grid, int Index, long line, const QString& name)
{
    // The file is one for every specimen of the test type that names it: each takes the pick (or the stored
    // copy taken) and shows where it came from last.
    PageEdits::Lines& lines = SpecimenLines(grid);
    const int slot = Index + 1;
    const PageEdits::Picture* pick = lines.PictureOf(line, slot);
    if (!pick || pick->name != name)
        return;
    const PageEdits::Picture shared = *pick;
    for (long other = 1; !lines.Key(other).isEmpty(); ++other) {  // the lines shown, then those cut off
        if (other == line || lines.PictureName(other, slot) != name)
            continue;
        if (shared.Picked())
            lines.PickPicture(other, slot, shared.folder, name, shared.source, shared.local);
        else
            lines.TakePicture(other, slot, shared.folder, name, shared.local);
    }
}

void frmTriaxialSand::cmbPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbPic_Delete_Click")), [&] {
        if (!SpecimenColumnPicked())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        // The picture goes from the specimen's row with the save. The file is shared by the specimens of
        // the test type: it goes with the last that names it (StoreFiles keeps a name a line still shows).
        SpecimenLines(static_cast<int>(mSelIndex)).RemovePicture(SelectedCol, Index + 1);
        ShowLinePictureIn(Index, nullptr);
        Edits().NoteTyped();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}
