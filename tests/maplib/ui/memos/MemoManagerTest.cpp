// The memo manager and the memo content dialog, driven through their controls.
#include "MemoFixture.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/memos/CAnnoEditDlg.h"
#include "maplib/ui/pickers/CBitmapPicker.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Opens the memo manager over five memos and compares three things after each action: the rows of
// its list, the memos in the tool, and the messages or notifications sent. Each row carries the
// address of its memo, which ties the list to the tool even when sorting moves the rows. Message
// boxes take answers queued beforehand in the script, and the content dialog is filled in and
// closed by a modal hook. Both must therefore be in place before the click that needs them.
class ManagerTest : public MemoTest {
protected:
    void SetUp() override
    {
        MemoTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            // The titles 메모0 to 메모4 are already in sorted order, so row i shows memo i until a
            // test renames or deletes one. The icon number equals the index too.
            CDrawAnnoObj* memo = AddMemo(60 + 60 * i, 200, 0, "메모" + std::to_string(i), "내용" + std::to_string(i));
            memo->m_nIcon = i;
        }
        // Set before the manager opens, so that its list starts with one memo marked as not shown.
        tool.m_AnnoList[3]->m_bCollapsed = 1;
        dlg = OpenManager();
        ASSERT_NE(dlg, nullptr);
        window.notifications.clear();
    }
    void TearDown() override
    {
        // The hook is global and would otherwise carry over into the next test, along with
        // whatever its lambda captured.
        ui::SetModalHook(nullptr);
        MemoTest::TearDown();
    }
    CAnnoListCtrl& List() { return dlg->m_List; }
    void Select(std::initializer_list<int> items)
    {
        // Everything is deselected first, so an empty argument leaves no selection at all. The
        // mask limits the change to the selected bit.
        for (int item = 0; item < List().GetItemCount(); ++item)
            List().SetItemState(item, 0, LVIS_SELECTED);
        for (int item : items)
            List().SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    }
    void ClickButton(int id)
    {
        // The cast gives null both for an unknown id and for a control that is not a push button,
        // and the assertion reports the id.
        auto* button = qobject_cast<QPushButton*>(ui::GetDlgItem(dlg, id));
        ASSERT_NE(button, nullptr) << id;
        // click() returns only after the handler has finished, including a message box or dialog
        // that it runs.
        button->click();
    }
    // A row may stand for another memo after a sort or a deletion, so tests that change the order
    // keep the pointer, not the row.
    CDrawAnnoObj* Memo(int item) { return reinterpret_cast<CDrawAnnoObj*>(List().GetItemData(item)); }

    CAnnoManagerDlg* dlg = nullptr;
    // Installed while the fixture is constructed, which is before SetUp opens the manager.
    ScriptedInteraction::Guard script = ScriptedInteraction::Install();
};

TEST_F(ManagerTest, ListsTitleAndShowStateInTwoCentredColumns)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("사용자 메모 관리자"));
    ASSERT_EQ(List().GetColumnCount(), 2);
    EXPECT_EQ(List().headerItem()->text(0), QStringLiteral("제 목"));
    EXPECT_EQ(List().headerItem()->text(1), QStringLiteral("표 시"));
    EXPECT_EQ(List().GetColumnWidth(0), 200);
    EXPECT_EQ(List().GetColumnWidth(1), 70);
    EXPECT_EQ(List().GetColumnFormat(0), LVCFMT_CENTER);
    ASSERT_EQ(List().GetItemCount(), 5);
    for (int item = 0; item < 5; ++item) {
        EXPECT_EQ(List().GetItemText(item, 0), QStringLiteral("메모%1").arg(item));
        EXPECT_EQ(List().GetItemText(item, 1), item == 3 ? QStringLiteral("아니오") : QStringLiteral("예"));
        EXPECT_EQ(List().GetItemImage(item), item);
    }
    EXPECT_EQ(List().GetHighlightType(), 2);
    // The setter returns the previous type. The value 3 is refused and leaves 2 in force; 0 is
    // accepted, and its call still returns 2.
    EXPECT_EQ(List().SetHighlightType(3), 2);
    EXPECT_EQ(List().GetHighlightType(), 2);
    EXPECT_EQ(List().SetHighlightType(0), 2);
    EXPECT_EQ(List().GetHighlightType(), 0);
}

TEST_F(ManagerTest, RefusedActionsShowTheirMessages)
{
    // Five buttons refuse an empty selection, and 1011 also refuses two rows. The texts differ in
    // their closing punctuation from button to button, so each case spells out its own.
    struct Case {
        std::initializer_list<int> selected;
        int button;
        QString message;
    };
    const Case cases[] = {
        {{}, 1010, QStringLiteral("선택된 항목이 없습니다.!")},
        {{}, 1007, QStringLiteral("선택된 항목이 없습니다.")},
        {{}, 1011, QStringLiteral("선택된 항목이 없습니다.!")},
        {{0, 1}, 1011, QStringLiteral("하나의 항목만 선택하여 주십시요..!")},
        {{}, 1014, QStringLiteral("선택된 항목이 없습니다.")},
        {{}, 1016, QStringLiteral("선택된 항목이 없습니다.")},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        // Drops the messages of the previous case, so that exactly one is expected each time.
        script->Clear();
        script->AnswerMsgBox(forms::vbOK);
        ClickButton(c.button);
        ASSERT_EQ(script->Messages().size(), 1u) << c.button;
        EXPECT_EQ(script->Messages().front(), c.message) << c.button;
        EXPECT_EQ(script->Transcript().front().buttons(), forms::vbOKOnly);
        // This matters most for 1011, which enters MODE_MOVEMEMO when its selection is accepted.
        EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    }
    EXPECT_EQ(tool.m_AnnoList.size(), 5u);
}

TEST_F(ManagerTest, DeletingThreeOfFiveLeavesTwo)
{
    Select({0, 2, 4});
    // Read before the deletion: rows 1 and 3 become rows 0 and 1 afterwards, and only the
    // addresses show that the right memos stayed.
    CDrawAnnoObj* kept1 = Memo(1);
    CDrawAnnoObj* kept3 = Memo(3);
    script->AnswerMsgBox(forms::vbOK);
    // Works off paints that are already pending, so the one found at the end comes from the
    // deletion.
    window.UpdateWindow();
    ClickButton(1007);
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_EQ(script->Messages().front(), QStringLiteral("메모가 삭제됩니다."));
    EXPECT_EQ(script->Transcript().front().buttons(), forms::vbOKCancel);
    ASSERT_EQ(tool.m_AnnoList.size(), 2u);
    EXPECT_EQ(tool.m_AnnoList[0].get(), kept1);
    EXPECT_EQ(tool.m_AnnoList[1].get(), kept3);
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(Memo(0), kept1);
    EXPECT_EQ(Memo(1), kept3);
    EXPECT_TRUE(window.PaintPending());
    EXPECT_TRUE(dlg->m_ContentBox->toPlainText().isEmpty());
}

TEST_F(ManagerTest, CancellingTheDeleteDeletesNothing)
{
    Select({1, 2});
    // The same question as in the previous test, answered with Cancel: list and memos must both
    // keep all five.
    script->AnswerMsgBox(forms::vbCancel);
    ClickButton(1007);
    EXPECT_EQ(tool.m_AnnoList.size(), 5u);
    EXPECT_EQ(List().GetItemCount(), 5);
}

TEST_F(ManagerTest, ChangingThePositionAsksAndIgnoresXZero)
{
    Select({2});
    ClickButton(1011);
    EXPECT_EQ(tool.GetMode(), MODE_MOVEMEMO);
    EXPECT_TRUE(qobject_cast<QPushButton*>(ui::GetDlgItem(dlg, 1011))->isChecked());
    // An x of zero counts as no position: the call returns without a question, so no answer has
    // been queued yet.
    dlg->ChangePosition(0.0, 500.0);
    EXPECT_TRUE(script->Transcript().empty());
    // The click on the map ends the mode and hands the world point over.
    script->AnswerMsgBox(forms::vbYes);
    // The tool passes the world point of this click to the manager, which asks before it moves the
    // memo.
    Click(300, 60);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_EQ(script->Messages().front(), QStringLiteral("위치를 변경하시겠습니까.?"));
    EXPECT_EQ(script->Transcript().front().buttons(), forms::vbYesNo);
    EXPECT_DOUBLE_EQ(Memo(2)->m_ptPos.x, World(300, 60).x);
    EXPECT_DOUBLE_EQ(Memo(2)->m_ptPos.y, World(300, 60).y);
    // No moves on No.
    script->Clear();
    script->AnswerMsgBox(forms::vbNo);
    // The map click has already ended the move mode, so the manager is called directly here.
    dlg->ChangePosition(1234.0, 5678.0);
    EXPECT_DOUBLE_EQ(Memo(2)->m_ptPos.x, World(300, 60).x);
}

TEST_F(ManagerTest, ThePositionButtonAgainLeavesTheMoveMode)
{
    Select({2});
    ClickButton(1011);
    // The button works as a toggle: the first click enters the mode and the second one leaves it,
    // without any click on the map.
    ClickButton(1011);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    EXPECT_FALSE(qobject_cast<QPushButton*>(ui::GetDlgItem(dlg, 1011))->isChecked());
}

TEST_F(ManagerTest, GoToCentresTheMapOnTheMemo)
{
    Select({4});
    // Memo 4 was placed at client (300, 200), away from the window's centre at (200, 150), so the
    // view really has to move.
    ClickButton(1014);
    const tagXPOINT_DBL centre = window.View().GetViewCenter();
    EXPECT_DOUBLE_EQ(centre.x, Memo(4)->m_ptPos.x);
    EXPECT_DOUBLE_EQ(centre.y, Memo(4)->m_ptPos.y);
    EXPECT_TRUE(window.View().GetRedrawFlag());
}

TEST_F(ManagerTest, DoubleClickingTheShowCellToggles)
{
    for (int pass = 0; pass < 2; ++pass) {
        // The list's double-click notification on the "표 시" cell of the fourth item.
        List().itemDoubleClicked(List().topLevelItem(3), 1);
        // The fourth memo starts collapsed: the first pass shows it (0) and the second collapses
        // it again (1).
        const bool shown = pass == 0;
        EXPECT_EQ(List().GetItemText(3, 1), shown ? QStringLiteral("예") : QStringLiteral("아니오"));
        EXPECT_EQ(Memo(3)->m_bCollapsed, shown ? 0 : 1);
    }
}

TEST_F(ManagerTest, SelectAllSelectsEveryItem)
{
    dlg->OnSelectAll();
    EXPECT_EQ(List().SelectedItems().size(), 5u);
}

TEST_F(ManagerTest, EditingOneMemoKeepsItSelectedAfterTheSort)
{
    Select({0});
    // Kept as a pointer because the new title moves the memo to another row.
    CDrawAnnoObj* edited = Memo(0);
    // Runs in place of the dialog's own modal loop: it checks the controls, fills them in, presses
    // a button and returns the result which that button has set.
    ui::SetModalHook([](QDialog& dialog) {
        // A reference cast throws if some other dialog is opened, so a wrong dialog cannot pass
        // unnoticed.
        auto& edit = dynamic_cast<CAnnoEditDlg&>(dialog);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("내용변경 다이얼로그"));
        EXPECT_EQ(edit.m_TitleEdit->text(), QStringLiteral("메모0"));
        EXPECT_TRUE(edit.m_ShowCheck->isChecked());
        EXPECT_FALSE(edit.m_IconPicker->IsGray());
        EXPECT_EQ(edit.m_IconPicker->GetBitmap(), 0);
        edit.m_TitleEdit->setText(QStringLiteral("하늘"));
        edit.m_ContentEdit->setPlainText(QStringLiteral("첫 줄\n둘째 줄"));
        // Id 1 accepts the content dialog and id 2 cancels it.
        qobject_cast<QPushButton*>(ui::GetDlgItem(&edit, 1))->click();
        return edit.result();
    });
    ClickButton(1010);
    EXPECT_EQ(edited->m_strTitle, "하늘");
    // The new content has one line break, so the count is 2.
    EXPECT_EQ(edited->m_nLines, 2);
    // "하늘" sorts after the "메모" titles.
    EXPECT_EQ(List().GetItemText(4, 0), QStringLiteral("하늘"));
    const std::vector<int> selected = List().SelectedItems();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(Memo(selected.front()), edited);
}

TEST_F(ManagerTest, EditingTwoMemosAppliesOnlyShowAndIcon)
{
    Select({1, 2});
    ui::SetModalHook([](QDialog& dialog) {
        auto& edit = dynamic_cast<CAnnoEditDlg&>(dialog);
        EXPECT_FALSE(edit.m_TitleEdit->isEnabled());
        EXPECT_FALSE(edit.m_ContentEdit->isEnabled());
        // The two memos have the icons 1 and 2. The picker shows no common choice, and stays grey
        // until an icon is set.
        EXPECT_TRUE(edit.m_IconPicker->IsGray());
        // Both memos are shown at first, so this click clears the check and collapses both.
        edit.m_ShowCheck->click();
        qobject_cast<QPushButton*>(ui::GetDlgItem(&edit, 1))->click();
        return edit.result();
    });
    ClickButton(1010);
    for (int item : {1, 2}) {
        EXPECT_EQ(Memo(item)->m_bCollapsed, 1);
        EXPECT_EQ(Memo(item)->m_nIcon, item);  // the untouched picker keeps each icon
        EXPECT_EQ(Memo(item)->m_strTitle, "메모" + std::to_string(item));
    }
    // Replaces the first hook. This round picks an icon and leaves the check alone, so the
    // collapsed state of the first round must survive.
    ui::SetModalHook([](QDialog& dialog) {
        auto& edit = dynamic_cast<CAnnoEditDlg&>(dialog);
        edit.m_IconPicker->SetBitmap(7);
        qobject_cast<QPushButton*>(ui::GetDlgItem(&edit, 1))->click();
        return edit.result();
    });
    Select({1, 2});
    ClickButton(1010);
    EXPECT_EQ(tool.m_AnnoList[1]->m_nIcon, 7);
    EXPECT_EQ(tool.m_AnnoList[2]->m_nIcon, 7);
    EXPECT_EQ(tool.m_AnnoList[1]->m_bCollapsed, 1);
}

TEST_F(ManagerTest, CancellingTheContentDialogChangesNothing)
{
    Select({0});
    ui::SetModalHook([](QDialog& dialog) {
        auto& edit = dynamic_cast<CAnnoEditDlg&>(dialog);
        edit.m_TitleEdit->setText(QStringLiteral("버림"));
        // The changed title exists only in the dialog's control, and Cancel drops it before it
        // reaches the memo.
        qobject_cast<QPushButton*>(ui::GetDlgItem(&edit, 2))->click();
        return edit.result();
    });
    ClickButton(1010);
    EXPECT_EQ(tool.m_AnnoList[0]->m_strTitle, "메모0");
}

TEST_F(ManagerTest, SavingSendsTheRecordsToTheMapWindow)
{
    tool.ClearObjects();
    // Clearing the tool also takes away its icons, so they are given again and the list is
    // refreshed before new memos join it.
    GiveIcons();
    dlg->RefreshList();
    tool.AddAnnoObject(&window, "K1", "제목없음", "a^b", 3, 200000.5, 500000.25);
    tool.AddAnnoObject(&window, "K2", "둘째", "c", 1, 1.0, 2.0);
    ASSERT_EQ(List().GetItemCount(), 2);
    std::string text;
    window.onNotify = [&text](const CGeoMapWnd::Notification& note) {
        // The text is copied during the notification, so the check does not depend on how long the
        // sender keeps its buffer.
        if (note.message == WM_SAVEANNO)
            text = reinterpret_cast<const char*>(note.lParam);
    };
    dlg->OnSelectAll();
    ClickButton(1016);
    ASSERT_EQ(window.notifications.size(), 1u);
    EXPECT_EQ(window.notifications.front().message, 2279u);
    // wParam carries the number of records sent.
    EXPECT_EQ(window.notifications.front().wParam, 2);
    // The list is sorted by title: "둘째" first.
    EXPECT_EQ(text, "K2^둘째^c^1^1.000^2.000^K1^제목없음^a＾b^3^200000.500^500000.250^");
    // Deselects the row of K2 and leaves only K1 for the second save.
    List().SetItemState(0, 0, LVIS_SELECTED);
    window.notifications.clear();
    ClickButton(1016);
    EXPECT_EQ(window.notifications.front().wParam, 1);
    // With position 0, rfind can match at the start only, so this checks how the text begins and
    // not what follows.
    EXPECT_EQ(text.rfind("K1^제목없음^a＾b^3^200000.500^500000.250^", 0), 0u);
}

TEST_F(ManagerTest, ClosingInTheMoveModeReturnsToModeOne)
{
    Select({1});
    ClickButton(1011);
    ASSERT_EQ(tool.GetMode(), MODE_MOVEMEMO);
    // Closing clears the tool's pointer to the manager, so dlg must not be used after this click.
    ClickButton(2);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    EXPECT_EQ(tool.m_pAnnoDlg, nullptr);
}

TEST_F(ManagerTest, NewMemosJoinTheOpenList)
{
    tool.SetMode(&window, MODE_DRAWMEMO);
    // The click places a sixth memo, and the open manager takes it into its list at once.
    Click(100, 100);
    EXPECT_EQ(List().GetItemCount(), 6);
    EXPECT_EQ(g_pAnnoTitleEdit, nullptr);  // no title editor while the manager is open
}

TEST_F(ManagerTest, ClearingEmptiesTheList)
{
    tool.ClearObjects();
    EXPECT_EQ(List().GetItemCount(), 0);
    // The list also lets go of the icons, because clearing the tool takes them away.
    EXPECT_EQ(List().GetSmallImageList(), nullptr);
}

// Pictures of the dialogs with their Korean texts: set BORVANE_SCREENSHOT_DIR to keep them.
TEST_F(ManagerTest, ScreenshotsOfTheMemoDialogs)
{
    Select({1});
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    const QPixmap manager = dlg->grab();
    EXPECT_FALSE(manager.isNull());
    CAnnoEditDlg edit(&window);
    // The memo and the tool must be set before OnInitDialog, which fills the controls from them.
    edit.m_pAnno = Memo(1);
    edit.m_IconPicker->m_pTool = &tool;
    edit.OnInitDialog();
    edit.show();
    const QPixmap content = edit.grab();
    EXPECT_FALSE(content.isNull());
    // Without the variable the folder is empty: the dialogs are still rendered and checked, but
    // nothing is written to disk.
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(manager.save(folder + QStringLiteral("/dialog_163_memo_manager.png")));
        EXPECT_TRUE(content.save(folder + QStringLiteral("/dialog_186_memo_content.png")));
    }
}

}  // namespace
