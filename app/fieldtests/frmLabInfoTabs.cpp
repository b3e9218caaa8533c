// The field test page: tab changes, count boxes, the insert button and the page order.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/CountBoxes.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/TextInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

using namespace labinfo;

void frmLabInfo::SSTab_Click(int PreviousTab)
{
    if (returningTab_)
        return;
    HandledErrLog(ErrLog::Form, LabInfoTag("SSTab_Click"), [&] {
        txtImageName.SetText(QString());
        Image1.SetPicture(forms::Picture());
        Label_Img.SetVisible(true);
        if (quietTabChange_ == 0) {
            const int chosen = SSTab.Tab();
            // The page is checked, then saved with the steps or readings shown. A refusal by either stops
            // here, and the tab left is shown again as it was left (its count box, caption and grid), so
            // that what is typed next goes to it and the next change checks and saves it again. A failing
            // row check that brought its own tab forward (the tab chosen among them) has shown that tab instead.
            if (!CheckLabInfo() || !SaveLabInfoWith(CurGrid_, PreviousTab)) {
                if (SSTab.Tab() == chosen && CurGrid_ != chosen && PreviousTab >= 0 && PreviousTab < SSTab.Tabs() &&
                    chosen != PreviousTab) {
                    // Back to the tab as it was left: nothing of it is prepared or loaded again.
                    returningTab_ = true;
                    const struct Reset {
                        bool& flag;
                        ~Reset() { flag = false; }
                    } reset{returningTab_};
                    SSTab.SetTab(PreviousTab);
                }
                return;
            }
            // Saved: the tree shows it at once (its mark is a view: a failure there is only logged).
            HandledErrLog(ErrLog::Form, LabInfoTag("SSTab_Click"),
                          [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        }
        CurCol_ = 0;
        CurRow_ = 0;
        PrepareTab(SSTab.Tab());
    });
}

void frmLabInfo::PrepareTab(int tab)
{
    CurGrid_ = static_cast<short>(tab);
    ShowCountOf(tab);
    if (tab == kWaterPressureGrid)
        Label_Img.SetCaption(QStringLiteral("현장수압시험결과 그래프를 입력하세요."));
    else if (tab == kPermeabilityGrid)
        Label_Img.SetCaption(QStringLiteral("현장투수시험결과 그래프를 입력하세요."));
    else if (tab == kPressuremeterGrid)
        Label_Img.SetCaption(QStringLiteral("공내재하시험결과 그래프를 입력하세요."));
    ShowCell(TabGrid(tab), 1, 1);
    txtImageName.SetText(QString());
    SetButtonPosition(tab);
    if (IsCodedTestGrid(tab) && TabGrid(tab).MaxRows() >= 1)
        ShowFirstTest(tab);
    TabGrid(tab).SetFocus();
    if (IsCodedTestGrid(tab))
        ShowCell(TabGrid(tab), 2, 1);
}

void frmLabInfo::ShowCountOf(int tab)
{
    for (int k = 0; k <= kLastTabGrid; ++k) {
        txtNum(k).SetVisible(false);
        Label(k).SetVisible(false);
    }
    if (!IsTabGrid(tab))
        return;
    Label(tab).SetVisible(true);
    txtNum(tab).SetVisible(true);
}

void frmLabInfo::txtNum_Change(int Index)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("txtNum_Change"), [&] {
        forms::TextBox& box = txtNum(Index);
        const QString text = box.Text();
        // A count is digits only: a sign or a point makes no count.
        if (!text.isEmpty() && !IsDigits(text)) {
            Inform(QStringLiteral("숫자를 입력하세요"));
            box.SetText(QString());
            return GiveBackRefusedCount(box, fpSpread(Index).MaxRows());
        }
        if (!CheckTextNumeric(box, 2))
            return GiveBackRefusedCount(box, fpSpread(Index).MaxRows());
        if (NumEditing_ || box.Text().isEmpty())
            return;
        const bool typing = box.hasFocus();
        const int cursor = box.cursorPosition();
        TakeCount(Index, box.Text().toLong());
        // The count being typed keeps the keyboard, its cursor where it was: a count of two digits passes
        // through its first, and the key after it belongs to the count, never to a cell.
        if (typing && !box.hasFocus()) {
            fpSpread(Index).SetEditMode(false);
            box.SetFocus();
            box.deselect();
            box.setCursorPosition(cursor);
        }
    });
}

void frmLabInfo::txtNum_Click(int) { NumEditing_ = true; }

void frmLabInfo::txtNum_GotFocus(int Index)
{
    forms::TextBox& box = txtNum(Index);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

void frmLabInfo::txtNum_KeyDown(int Index, int& KeyCode, int)
{
    if (KeyCode != 13)
        return;
    HandledErrLog(ErrLog::Form, LabInfoTag("txtNum_KeyDown"), [&] {
        ApplyTestNum(Index);
        EndCountAtReturn(fpSpread(Index));
    });
}

void frmLabInfo::txtNum_LostFocus(int Index)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("txtNum_LostFocus"), [&] {
        if (!NumEditing_)
            return;
        if (txtNum(Index).Text().isEmpty())
            txtNum(Index).SetText(QStringLiteral("0"));
        ApplyTestNum(Index);
    });
    NumEditing_ = false;
}

void frmLabInfo::ApplyTestNum(int Index)
{
    // A count that cut off the row the buttons act on leaves the row shown picked to them.
    const struct KeepPickedRow {
        frmLabInfo& page;
        int index;
        ~KeepPickedRow()
        {
            if (page.CurGrid_ == index && page.CurRow_ > page.fpSpread(index).MaxRows())
                page.CurRow_ = page.fpSpread(index).MaxRows() >= 1 ? page.fpSpread(index).ActiveRow() : 0;
        }
    } keep{*this, Index};
    const QString text = txtNum(Index).Text();
    if (!NumEditing_) {
        if (!text.isEmpty())
            TakeCount(Index, CountValue(Index));
        NumEditing_ = false;
        return;
    }
    grid::SpreadGrid& grid = fpSpread(Index);
    CurCol_ = grid.MaxCols();
    CurRow_ = grid.MaxRows();
    if (text == QStringLiteral("0") || text.isEmpty()) {
        TakeCount(Index, 0);
    } else {
        const long count = CountValue(Index);
        applying_ = Index;
        cmInsert_Click();
        applying_ = -1;
        TakeCount(Index, count);
    }
    NumEditing_ = false;
}

void frmLabInfo::cmdPrev_Click()
{
    RunPageCommand(*this, LabInfoTag("cmdPrev_Click"), kPreviousFailed, [this] {
        if (CheckLabInfo() && SubRowsPass(SSTab.Tab())) {
            if (!SaveLabInfo(100, true))
                return;
            HandledErrLog(ErrLog::Form, LabInfoTag("cmdPrev_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        GoToPage(QStringLiteral("frmLayerInfo"), true);
    });
}

void frmLabInfo::cmdNext_Click()
{
    RunPageCommand(*this, LabInfoTag("cmdNext_Click"), kNextFailed, [this] {
        if (!CheckLabInfo())
            return;
        if (!SaveLabInfo(100, true))
            return;
        // The tree's mark is a view: a failure there is logged, the move is made.
        if (GoToPage(QStringLiteral("frmSampleInfo"), false))
            HandledErrLog(ErrLog::Form, LabInfoTag("cmdNext_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
    });
}

bool frmLabInfo::GoToPage(const QString& name, bool focusGrid)
{
    forms::Form* form = DataPageForm(name);
    if (!dynamic_cast<DataPage*>(form))
        return false;
    MakeHoleCurrent(PageHole());
    if (!LoadDataPage(*form))
        return false;
    Hide();
    form->Show();
    if (focusGrid)
        if (auto* grid = form->findChild<grid::SpreadGrid*>())
            grid->SetFocus();
    return true;
}
