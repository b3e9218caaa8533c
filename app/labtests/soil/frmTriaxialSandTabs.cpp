// The triaxial page's tabs, test-count boxes, sample switch and Next.
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/TriaxialSandTables.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/CountBoxes.h"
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

void frmTriaxialSand::SSTab_Click(int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SSTab_Click")), [this] {
        for (int slot = 0; slot < 2; ++slot)
            ShowLinePictureIn(slot, nullptr);
        const int t = SSTab.Tab();
        // A column picked on the tab left is no pick of this one: the picture buttons, 삽입 and 삭제 act on
        // the grid shown, on a column picked there.
        mSelIndex = t;
        SelectedCol = 0;
        SelectedRow = 0;
        if (t == 0) {
            Frame2.SetVisible(false);
            LayOutTab(0);
            fpSpread(0).SetFocus();
            fpSpread(0).SetEditMode(true);
            return;
        }
        if (t != 1 && t != 2)
            return;
        if (!showingCell_ && CheckType(t - 1).Value() == 0) {
            SSTab.SetTab(0);
            forms::MsgBox(QStringLiteral("기본정보의 시험코드를 선택하세요!"), forms::vbOKOnly);
            return;
        }
        Frame2.SetVisible(true);
        LayOutTab(t);
        if (fpSpread(t).MaxCols() >= 1)
            ShowSpecimenPictures(t, 1);
        fpSpread(t).SetFocus();
        SetActiveCell(fpSpread(t), 1, 1);
        fpSpread(t).SetEditMode(true);
    });
}

// ---- the test-count boxes

void frmTriaxialSand::txtTestNum_Click(int) { mTestNumClicked = true; }

void frmTriaxialSand::txtTestNum_GotFocus(int Index)
{
    forms::TextBox& box = txtTestNum(Index);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

void frmTriaxialSand::txtTestNum_Change(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_Change")), [this, Index] {
        forms::TextBox& box = txtTestNum(Index);
        if (box.Text().isEmpty())
            return;
        if (!CheckTestCount(box))
            return GiveBackRefusedCount(box, fpSpread(Index).MaxCols());
        if (!mTestNumClicked)
            SetGrid(Index, TestCountOf(box.Text()));
        const int t = SSTab.Tab();
        if ((t == 1 || t == 2) && TestCountOf(txtTestNum(t).Text()) >= 1)
            OpenCellAfterCount(box, fpSpread(t), true);
    });
}

void frmTriaxialSand::txtTestNum_KeyDown(int Index, int& KeyCode, int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_KeyDown")), [&] {
        if (KeyCode != vb::keys::vbKeyReturn)
            return;
        ApplyTestCount(Index);
        if (SSTab.Tab() == Index)
            EndCountAtReturn(fpSpread(Index));
    });
}

void frmTriaxialSand::txtTestNum_LostFocus(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_LostFocus")), [this, Index] {
        if (mTestNumClicked)
            ApplyTestCount(Index);
    });
    mTestNumClicked = false;
}

void frmTriaxialSand::ApplyTestCount(int Index)
{
    const QString text = txtTestNum(Index).Text();
    if (vb::Trim(text).isEmpty()) {
        mTestNumClicked = false;
        ShowCountOfGrid(txtTestNum(Index), fpSpread(Index).MaxCols());  // an empty box applies nothing
        return;
    }
    const long count = TestCountOf(text);
    mTestNum[static_cast<std::size_t>(Index)] = static_cast<int>(count);
    // The count picks no specimen: the picture buttons act on the one the user picked, if it is still
    // shown. The columns a lower count cut off come back as they were; new ones are blank.
    SetGrid(Index, count);
    mTestNumClicked = false;
}

// ---- samples, check, save, navigation

void frmTriaxialSand::cmbSampleNum_Click()
{
    if (Restoring())
        return;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbSampleNum_Click")), [this] {
        if (!Initialising() && !mSampleCode.isEmpty() && ListedSample() != mSampleCode) {
            // The sample being left is checked and saved first; a refusal keeps it on the page.
            if (!CheckTriaxialSand() || !SaveTriaxialSand())
                return RestoreSample();
        }
        mTestNum.fill(0);
        SSTab.SetTab(0);
        gSampleCode = ListedSample();
        mSampleCode = gSampleCode;
        for (int k = 0; k < 2; ++k) {
            if (CheckType(k).Value() == 1)
                CheckType(k).SetValue(0);
        }
        for (int slot = 0; slot < 2; ++slot)
            ShowLinePictureIn(slot, nullptr);
        SettingTriaxialSand();
        SelectedRow = 0;
        SelectedCol = 0;
    });
}

void frmTriaxialSand::cmdNext_Click()
{
    // The sample the list shows is the one the grids hold (a refused switch puts the list back).
    if (!cmbSampleNum.Text().isEmpty()) {
        mSampleCode = ListedSample();
        gSampleCode = mSampleCode;
    }
    TestEntryForm::cmdNext_Click();
}
