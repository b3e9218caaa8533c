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

QStringList frmTriaxialSand::SpecimenExtras(int Index, long c)
{
    const int e = static_cast<int>(2 * (c - 1));
    const QString none = QStringLiteral("0");
    const QStringList& images = GraphImages(Index);
    const QStringList& locals = GraphLocals(Index);
    return {images.value(e + 1, none), images.value(e + 2, none), locals.value(e + 1, none), locals.value(e + 2, none)};
}

void frmTriaxialSand::TakeSpecimenExtras(int Index, long c, const QStringList& extras)
{
    if (extras.isEmpty())
        return;
    FitPictureArrays(Index);
    const int e = static_cast<int>(2 * (c - 1));
    const QString none = QStringLiteral("0");
    GraphImages(Index)[e + 1] = extras.value(0, none);
    GraphImages(Index)[e + 2] = extras.value(1, none);
    GraphLocals(Index)[e + 1] = extras.value(2, none);
    GraphLocals(Index)[e + 2] = extras.value(3, none);
}

void frmTriaxialSand::ResizeSpecimens(int Index, long n)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    PageEdits::Lines& lines = SpecimenLines(Index);
    CutGridLines& cut = lines.CutTexts();
    const long rows = RowsOf(Index);
    const long before = grid.MaxCols();
    std::map<long, QStringList> leaving, returning;
    for (long c = n + 1; c <= before; ++c)
        leaving[c] = SpecimenExtras(Index, c);
    for (long c = before + 1; c <= n; ++c)
        if (const auto it = cut.Lines().find(c); it != cut.Lines().end())
            returning[c] = it->second.mid(static_cast<int>(rows));
    cut.Resize(grid, rows, n);
    lines.Resize(n);
    for (const auto& [c, extras] : leaving)
        cut.Lines()[c] << extras;
    FitPictureArrays(Index);
    for (const auto& [c, extras] : returning)
        TakeSpecimenExtras(Index, c, extras);
}

void frmTriaxialSand::ShowSpecimenPictures(int Index, long column)
{
    const QStringList& images = GraphImages(Index);
    const QStringList& locals = GraphLocals(Index);
    for (int slot = 0; slot < 2; ++slot) {
        const int e = static_cast<int>(2 * (column - 1)) + slot + 1;
        const QString image = images.value(e, QStringLiteral("0"));
        if (image == QStringLiteral("0") || image.isEmpty()) {
            txtImageName(slot).SetText(QString());
            Picture_Load(slot, QString());
        } else {
            txtImageName(slot).SetText(locals.value(e));
            Picture_Load(slot, image);
        }
    }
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

void frmTriaxialSand::ShiftPictures(int Index, long column, bool inserted)
{
    const long n = fpSpread(Index).MaxCols();
    QStringList& images = GraphImages(Index);
    QStringList& locals = GraphLocals(Index);
    // Each picture moves with its specimen under the name it has: the test's two shared names stay what
    // they are, and a name of its own (another program's) keeps its file. No file is renamed here: the
    // picture folder changes only with the save, and a name moved onto the shared name would replace the
    // picture of the specimens that share it.
    if (inserted) {
        ImagePairsInsert(column, static_cast<short>(n), locals);
        ImagePairsInsert(column, static_cast<short>(n), images);
    } else {
        ImagePairsDelete(column, static_cast<short>(n), locals);
        ImagePairsDelete(column, static_cast<short>(n), images);
    }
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
            ShiftPictures(Index, SelectedCol, true);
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
        // The specimen goes from the page; its stored row, and the numbers of the stored ones behind it,
        // change with the save.
        if (Index == 0) {
            DeleteSpreadCol(grid, SelectedCol);
        } else {
            const QStringList names = SpecimenExtras(Index, column).mid(0, 2);
            SpecimenLines(Index).Delete(column);
            SpecimenLines(Index).CutTexts().Delete(grid, SelectedCol);
            ShiftPictures(Index, SelectedCol, false);
            // A picture picked for the specimen goes with it, unless another specimen names the file.
            for (const QString& name : names)
                if (IsPlainPictureName(name) && !PictureOnPage(name))
                    ForgetPickedPicture(Edits(), PictureFolder, name);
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
                txtImageName(slot).SetText(QString());
                if (Index != 0)
                    Picture_Load(slot, QString());
            }
        }
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시편을 삭제할 수 없습니다."), failure);
}

bool frmTriaxialSand::PictureOnPage(const QString& name)
{
    if (mCUGraphImage.contains(name) || mUUGraphImage.contains(name))
        return true;
    for (int Index = 1; Index <= 2; ++Index) {
        const int rows = static_cast<int>(RowsOf(Index));
        for (const auto& [line, texts] : SpecimenLines(Index).CutTexts().Lines())
            if (texts.mid(rows, 2).contains(name))
                return true;
    }
    return false;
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
        const QString picked = PickPicture(*this, Edits(), CommonDialog, PictureFolder, name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        mPicIndex = Index;
        FitPictureArrays(grid);
        const int e = static_cast<int>(2 * (SelectedCol - 1)) + mPicIndex + 1;
        GraphImages(grid)[e] = name;
        SharedPicturePicked(grid, Index, name, picked);
        txtImageName(Index).SetText(picked);
        Picture_Load(Index, name);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmTriaxialSand::SharedPicturePicked(int grid, int Index, const QString& name, const QString& picked)
{
    // The file is one for every specimen of the test type that names it: each shows where it came from last.
    QStringList& images = GraphImages(grid);
    QStringList& locals = GraphLocals(grid);
    for (int e = Index + 1; e < images.size() && e < locals.size(); e += 2)
        if (images[e] == name)
            locals[e] = picked;
    const int rows = static_cast<int>(RowsOf(grid));  // a column cut off: its cells, then its pictures
    for (auto& [c, texts] : SpecimenLines(grid).CutTexts().Lines())
        if (texts.size() > rows + 2 + Index && texts[rows + Index] == name)
            texts[rows + 2 + Index] = picked;
}

void frmTriaxialSand::cmbPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbPic_Delete_Click")), [&] {
        if (!SpecimenColumnPicked())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const int grid = static_cast<int>(mSelIndex);
        FitPictureArrays(grid);
        const int e = static_cast<int>(2 * (SelectedCol - 1)) + Index + 1;
        const QString old = GraphImages(grid)[e];
        GraphImages(grid)[e] = QStringLiteral("0");
        GraphLocals(grid)[e] = QStringLiteral("0");
        Picture_Load(Index, QString());
        Edits().NoteTyped();  // the picture goes from its row with the save
        // The file is shared by the specimens of the test type: it goes with the last that names it.
        if (IsPlainPictureName(old) && old != QStringLiteral("0") && !PictureOnPage(old)) {
            ForgetPickedPicture(Edits(), PictureFolder, old);
            Edits().RemovePictureAtSave(PictureFolder, old);
        }
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}
