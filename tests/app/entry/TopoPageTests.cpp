/*
 * Fills in the topography, geology and remark of a project and checks how the page validates,
 * saves and leaves. The text boxes and the project's row in GEO_TOPO_GEOLOGY are compared after
 * loading, after a save and after a forced failure. Next and Previous run the check first, then
 * the save, and then show the borehole page or the project page. Rows a test wants to see on the
 * page must be stored before its first call of Topo, because that call loads them.
 */
#include "tests/app/entry/EntryFixture.h"

class TopoPage : public EntryProject {
protected:
    // The first call in a test creates the page and loads the stored row; later calls return the
    // same page with its text untouched. SettingTopo is what reads the row again.
    static frmTopo& Topo() { return forms::Instance<frmTopo>(); }
    static void Fill(frmTopo& page, const QString& topography, const QString& geology, const QString& remark)
    {
        page.txtTopography.SetText(topography);
        page.txtGeology.SetText(geology);
        page.txtRemark.SetText(remark);
    }
    // Sorted by project, so that P0142 comes before X9999 whatever order the rows were written in.
    static QStringList TopoRows() { return Rows("select * from GEO_TOPO_GEOLOGY order by PROJECT_CODE"); }
};

TEST_F(TopoPage, ControlsCaptionsAndTabOrder)
{
    frmTopo& page = Topo();
    EXPECT_EQ(page.Caption(), "지형지질정보");
    EXPECT_EQ(page.Frame2.Caption(), "지형 정보");
    EXPECT_EQ(page.Frame3.Caption(), "지질 정보");
    EXPECT_EQ(page.Frame4.Caption(), "비고");
    EXPECT_EQ(page.Label4.Caption(), "(*)");
    EXPECT_EQ(page.cmdNext.Caption(), "다음");
    EXPECT_EQ(page.cmdPrev.Caption(), "이전");
    EXPECT_EQ(page.txtTopography.TabIndex(), 0);
    EXPECT_EQ(page.txtGeology.TabIndex(), 1);
    EXPECT_EQ(page.txtRemark.TabIndex(), 2);
}

TEST_F(TopoPage, LoadingShowsTheRowAndMakesTheFirstHoleCurrent)
{
    // The fifth count creates the BH boreholes, here BH001 and BH002.
    StoredProject({0, 0, 0, 0, 2});
    // The second borehole is made current so that the move to the first one can be seen.
    SetCurrentHoleFromHeader("P0142BH002");
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', '구릉지', '화강암', null)");
    frmTopo& page = Topo();
    EXPECT_EQ(page.txtTopography.Text(), "구릉지");
    EXPECT_EQ(page.txtGeology.Text(), "화강암");
    EXPECT_EQ(page.txtRemark.Text(), "");  // a null remark shows empty
    EXPECT_EQ(gHoleCode, "P0142BH001");
}

TEST_F(TopoPage, WithoutARowTheBoxesShowEmptyAndTheCurrentHoleStays)
{
    StoredProject({0, 0, 0, 0, 2});
    SetCurrentHoleFromHeader("P0142BH002");
    frmTopo& page = Topo();
    // The text typed here must disappear: with no row to read, the load has to empty the boxes
    // instead of leaving them alone.
    Fill(page, "typed", "text", "gone");
    page.SettingTopo();
    EXPECT_EQ(page.txtTopography.Text(), "");
    EXPECT_EQ(page.txtGeology.Text(), "");
    EXPECT_EQ(page.txtRemark.Text(), "");
    // The current borehole moves to the first one when a row is found, not when there is none.
    EXPECT_EQ(gHoleCode, "P0142BH002");
}

// One input of the check with its outcome. When message is null, focus is null too and is not
// looked at.
struct TopoCheckCase {
    const char* topography;
    const char* geology;
    const char* message;  // nullptr: passes
    const char* focus;
};

TEST_F(TopoPage, CheckRefusesAMissingTopographyThenAMissingGeology)
{
    // Text made of blanks counts as missing. With both boxes empty the topography message appears
    // alone, since the check stops at the first gap.
    const TopoCheckCase cases[] = {
        {"", "", "지형정보를 입력하세요!", "txtTopography"},
        {"   ", "화강암", "지형정보를 입력하세요!", "txtTopography"},
        {"구릉지", "", "지질정보를 입력하세요!", "txtGeology"},
        {"구릉지", "    ", "지질정보를 입력하세요!", "txtGeology"},
        {"구릉지", "화강암", nullptr, nullptr},
    };
    frmTopo& page = ActivePage<frmTopo>();
    for (const TopoCheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.topography) + "|" + c.geology);
        (*ui)->Clear();
        Fill(page, c.topography, c.geology, "");
        // Focus starts on a box that no case expects, so it reaches the faulty box only if the
        // check moves it.
        page.txtRemark.SetFocus();
        if (c.message)
            (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(page.CheckTopoGeography(), c.message == nullptr);
        if (!c.message) {
            EXPECT_TRUE((*ui)->Transcript().empty());
            continue;
        }
        ExpectCheckMessage(c.message);
        EXPECT_TRUE(page.FindControl(c.focus)->HasFocus());
    }
}

TEST_F(TopoPage, SaveKeepsOneRowAsTypedAndTouchesNoOtherProject)
{
    Exec("insert into GEO_TOPO_GEOLOGY values ('X9999', 'other', 'other', 'other')");
    frmTopo& page = Topo();
    // The apostrophe, the blanks at either end and the line break must come through as typed: the
    // check ignores blanks, the save keeps them.
    Fill(page, "O'Brien's ridge ", "  화강암\n편마암", "");
    ASSERT_TRUE(page.SaveTopoGeography());
    // The second save must replace the row, not add another one for P0142.
    ASSERT_TRUE(page.SaveTopoGeography());
    EXPECT_EQ(TopoRows(), QStringList({"P0142|O'Brien's ridge |  화강암\n편마암|", "X9999|other|other|other"}));
    // An empty remark is stored as empty text, not as null.
    EXPECT_EQ(Rows("select count(*) from GEO_TOPO_GEOLOGY where TGEO_REMARK is null"), QStringList{"0"});
    Fill(page, "구릉지", "화강암", "비고");
    ASSERT_TRUE(page.SaveTopoGeography());
    EXPECT_EQ(Rows("select * from GEO_TOPO_GEOLOGY where PROJECT_CODE = 'P0142'"), QStringList{"P0142|구릉지|화강암|비고"});
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TopoPage, StoredMemosWithCrLfLineBreaksAreSavedBackUnchanged)
{
    StoredProject({0, 0, 0, 0, 2});
    // CR LF and single LF are mixed, and the remark ends in a line break. A text box that unified
    // or trimmed them would alter the memo although nobody had edited it.
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', ?, ?, ?)",
         {QStringLiteral("구릉지\r\n평야"), QStringLiteral("화강암\n편마암"), QStringLiteral("비고\r\n\r\n끝\r\n")});
    const QStringList stored = TopoRows();
    frmTopo& page = Topo();
    EXPECT_EQ(page.txtTopography.Text(), QStringLiteral("구릉지\r\n평야"));
    ASSERT_TRUE(page.SaveTopoGeography());
    EXPECT_EQ(TopoRows(), stored);
    // The stored bytes are compared, which shows a changed line break that printed text could
    // hide. SQLite's hex gives capitals, hence toUpper.
    EXPECT_EQ(Rows("select hex(TGEO_REMARK) from GEO_TOPO_GEOLOGY"),
              QStringList{QString::fromLatin1(QStringLiteral("비고\r\n\r\n끝\r\n").toUtf8().toHex().toUpper())});
}

TEST_F(TopoPage, AFailedSaveIsToldKeepsTheOldRowAndNextStays)
{
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', 'old', 'old', 'old')");
    frmTopo& page = Topo();
    page.Show();
    Fill(page, "new", "new", "new");
    FailOn("GEO_TOPO_GEOLOGY", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("지형지질정보를 저장할 수 없습니다.\r\n"));
    EXPECT_TRUE((*ui)->Transcript()[0].text.contains("forced failure"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    // Whatever the save did before the failing insert has to be undone, or the project would lose
    // its old text.
    EXPECT_EQ(TopoRows(), QStringList{"P0142|old|old|old"});
    EXPECT_TRUE(page.Visible());
    // Passes when the borehole page was never loaded as well as when it is loaded but hidden.
    EXPECT_FALSE(LoadedDataPage("frmHole") && LoadedDataPage("frmHole")->Visible());
}

TEST_F(TopoPage, AFailedCommitIsToldKeepsTheOldRowAndTheNextSaveWrites)
{
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', 'old', 'old', 'old')");
    frmTopo& page = Topo();
    page.Show();
    Fill(page, "new", "new", "new");
    // Here the insert itself goes through and the error arises at commit, so success may not be
    // reported before the commit has returned.
    FailCommitOn("GEO_TOPO_GEOLOGY", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveTopoGeography());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("지형지질정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(TopoRows(), QStringList{"P0142|old|old|old"});
    // No row is left in the guard table, which shows that the failed transaction was rolled back
    // and is not still open.
    EXPECT_EQ(Rows("select count(*) from commit_guard"), QStringList{"0"});
    // Once the database takes the commit again, the same page writes: nothing says it was saved.
    Exec("drop trigger fail_at_commit");
    // Nothing is typed again: the page still holds the new text, and the failed attempt does not
    // keep it from writing.
    EXPECT_TRUE(page.SaveTopoGeography());
    EXPECT_EQ(TopoRows(), QStringList{"P0142|new|new|new"});
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
}

TEST_F(TopoPage, NextSavesAndOpensTheFirstBorehole)
{
    StoredProject({2});
    // The tree is needed for the last check, where the Topology node shows image 1 after the save.
    LoadProjectTree("None");
    frmTopo& page = ActivePage<frmTopo>();
    Fill(page, "구릉지", "화강암", "");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(TopoRows(), QStringList{"P0142|구릉지|화강암|"});
    EXPECT_FALSE(page.Visible());
    frmHole* hole = forms::IfLoaded<frmHole>();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->Visible());
    // The page shows the code without the project prefix P0142.
    EXPECT_EQ(hole->txtHoleCode.Text(), "CB001");
    EXPECT_EQ(hole->focusWidget(), &hole->txtHoleNum);
    EXPECT_EQ(ProjectTreeView().Nodes("Topology").Image(), 1);
}

TEST_F(TopoPage, NextWithAnIncompletePageSavesNothing)
{
    frmTopo& page = Topo();
    page.Show();
    Fill(page, "구릉지", "", "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"지질정보를 입력하세요!"});
    EXPECT_TRUE(TopoRows().isEmpty());
    EXPECT_TRUE(page.Visible());
}

TEST_F(TopoPage, PreviousWithAnIncompletePageAsksBeforeLeavingUnsaved)
{
    frmTopo& page = Topo();
    page.Show();
    Fill(page, "", "화강암", "");
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbNo);
    // Previous runs the same check as Next, so its message comes first and the question second;
    // the answers are queued in that order.
    page.cmdPrev.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "지형정보를 입력하세요!");
    const auto& question = (*ui)->Transcript()[1];
    EXPECT_EQ(question.text, "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                             "저장하지않고 진행하겠습니까?");
    EXPECT_EQ(question.title, "정보");
    EXPECT_EQ(question.style, forms::vbYesNo);
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(LoadedDataPage("frmProject") && LoadedDataPage("frmProject")->Visible());

    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbYes);
    // The page is still incomplete, so both messages come again. Yes leaves it and stores nothing.
    page.cmdPrev.SetValue(true);
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(Page().Visible());
    EXPECT_TRUE(TopoRows().isEmpty());
}

TEST_F(TopoPage, PreviousWithACompletePageSavesAndShowsTheProject)
{
    StoredProject({1});
    frmTopo& page = Topo();
    page.Show();
    Fill(page, "구릉지", "화강암", "비고");
    page.cmdPrev.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(TopoRows(), QStringList{"P0142|구릉지|화강암|비고"});
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(Page().Visible());
    EXPECT_EQ(Page().txtPName.Text(), "Site");
}

TEST_F(TopoPage, TheTreeNodeOpensThePageAndFileSaveSavesIt)
{
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', '구릉지', '화강암', '')");
    forms::TreeView& tree = ProjectTreeView();
    tree.SetSelectedItem(tree.Nodes("Topology"));
    // The double-click handler works on the selected node, so the selection has to be set first.
    forms::Instance<MainInfo>().TreeView_DblClick();
    frmTopo* page = forms::IfLoaded<frmTopo>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->txtGeology.Text(), "화강암");
    page->txtGeology.SetText("편마암");
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ(TopoRows(), QStringList{"P0142|구릉지|편마암|"});
    page->txtGeology.SetText("");
    (*ui)->AnswerMsgBox(forms::vbOK);
    // The menu save runs the same check as the buttons: the message appears and the row keeps the
    // geology saved before.
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"지질정보를 입력하세요!"});
    EXPECT_EQ(TopoRows(), QStringList{"P0142|구릉지|편마암|"});
}
