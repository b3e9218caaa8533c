#include "tests/app/shell/FakeMapControl.h"
#include "tests/app/shell/FakePages.h"
#include "tests/app/shell/ShellFixture.h"

#include "tests/support/RealMessageBoxes.h"

#include "app/foundation/ErrorLog.h"
#include "platform/forms/TypedInput.h"

#include <functional>

namespace {

using Entry = ScriptedInteraction::Entry;

// A project of three CB holes with headers; CB001 selects CBR (2) and rock triaxial (7) and a field
// test, CB002 selects nothing, CB003 has no selection row. The tree is loaded and every page is fake.
class PageOrderTest : public ShellProject {
protected:
    void SetUp() override
    {
        ShellProject::SetUp();
        Project("현장", 3, 0);
        Header("P0142CB001", "A-1");
        Header("P0142CB002", "A-2");
        Header("P0142CB003", "A-3");
        Selection("P0142CB001", 1, {0, 1, 0, 0, 0, 0, 1, 0, 0});
        Exec("UPDATE GEO_SELECTCLASS_INFO SET STAN_DSF = 1 WHERE HOLE_CODE = 'P0142CB001'");
        Selection("P0142CB002", 0, {});
        LoadProjectTree("None");
        SetCurrentHoleFromHeader("P0142CB001");
        gLogFormErrors = true;
        FakePageBase::Journal().clear();
    }

    void TearDown() override
    {
        pages.reset();
        ShellProject::TearDown();
    }

    static QStringList& Journal() { return FakePageBase::Journal(); }
    std::optional<FakePages> pages{std::in_place};
};

TEST_F(PageOrderTest, ShowTestFormOpensByNumber)
{
    ShowTestForm(0);
    ShowTestForm(7);
    ShowTestForm(998);
    ShowTestForm(999);
    ShowTestForm(10);
    ShowTestForm(500);
    EXPECT_EQ(Journal(), QStringList({"frmLabInfo.InitArray", "frmLabInfo.Setting", "frmRockTriaxial.InitArray",
                                      "frmRockTriaxial.Setting", "frmSampleInfo.Setting", "frmMeterial.Setting"}));
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmSampleInfo", "frmLabInfo", "frmMeterial", "frmRockTriaxial"}));
}

TEST_F(PageOrderTest, TheWalkVisitsTheSelectedTestsInOrder)
{
    forms::Form& material = FakePages::Open("frmMeterial");
    Journal().clear();

    GoNextTestForm(material, 1);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmCBR"}));
    GoNextTestForm(FakePages::Page("frmCBR"), 3);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmRockTriaxial"}));
    GoPrevTestForm(FakePages::Page("frmRockTriaxial"), 6);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmCBR"}));
    GoPrevTestForm(FakePages::Page("frmCBR"), 1);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmMeterial"}));
    GoPrevTestForm(FakePages::Page("frmMeterial"), 999);  // as the classification page passes it
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmMeterial"}));
    EXPECT_EQ(Journal(), QStringList({"frmCBR.InitArray", "frmCBR.Setting", "frmRockTriaxial.InitArray",
                                      "frmRockTriaxial.Setting", "frmCBR.InitArray", "frmCBR.Setting",
                                      "frmMeterial.Setting", "frmMeterial.Setting"}));
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(PageOrderTest, EndOfHoleAsksAndMovesToTheNextBorehole)
{
    forms::Form& last = FakePages::Open("frmRockTriaxial");

    // No: nothing is shown.
    (*ui)->AnswerMsgBox(forms::vbNo);
    GoNextTestForm(last, 8);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    const Entry& question = (*ui)->Transcript().front();
    EXPECT_EQ(question.text, "CB001 의 시험 데이터 입력을 마쳣습니다.\r\n다음 시추공 데이터를 입력하시겠습니까?");
    EXPECT_EQ(question.title, "정보");
    EXPECT_EQ(question.buttons(), forms::vbYesNo);
    EXPECT_EQ(question.icon(), 0);
    EXPECT_TRUE(FakePages::Visible().isEmpty());
    EXPECT_EQ(gHoleCode, "P0142CB001");

    // Yes: the next hole becomes current and its borehole page opens, its node marked red.
    last.Show();
    Journal().clear();
    (*ui)->AnswerMsgBox(forms::vbYes);
    GoNextTestForm(last, 8);
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(gHoleName, "A-2");
    EXPECT_EQ(Journal(), QStringList({"frmHole.Setting"}));
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmHole"}));
    EXPECT_EQ(Tree().SelectedItem().Key(), "CB002Hole");
    EXPECT_EQ(Node("CB002Hole").BackColor(), forms::vbRed);

    // A hole without laboratory tests asks at once from the material page.
    FakePages::Page("frmHole").Hide();
    FakePages::Open("frmMeterial");
    (*ui)->AnswerMsgBox(forms::vbNo);
    GoNextTestForm(FakePages::Page("frmMeterial"), 1);
    EXPECT_TRUE((*ui)->Transcript().back().text.startsWith("CB002 의 시험 데이터"));
    EXPECT_TRUE(FakePages::Visible().isEmpty());
}

TEST_F(PageOrderTest, AtTheLastBoreholeTheUserIsTold)
{
    SetCurrentHoleFromHeader("P0142CB003");
    Exec("INSERT INTO GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK) VALUES ('P0142CB003', 0)");
    // The current hole's node is found by its whole bare text, and by its first five characters once
    // the tree shows its name.
    for (const QString text : {"CB003", "CB003 (A-3)"}) {
        SCOPED_TRACE(text.toStdString());
        if (text.contains('('))
            LoadProjectTree("None");
        ASSERT_EQ(Node("CB003Hole").Text(), text);
        forms::Form& material = FakePages::Open("frmMeterial");
        Tree().SetSelectedItem(Node("Project"));
        Journal().clear();
        (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
        GoNextTestForm(material, 1);
        ASSERT_GE((*ui)->Transcript().size(), 2u);
        const Entry& told = (*ui)->Transcript().back();
        EXPECT_EQ(told.text, "마지막 시추공입니다. 다음 시추공이 없습니다.");
        EXPECT_EQ(told.title, "정보");
        EXPECT_EQ(gHoleCode, "P0142CB003");
        EXPECT_TRUE(FakePages::Visible().isEmpty());
        EXPECT_TRUE(Journal().isEmpty());
        EXPECT_EQ(Tree().SelectedItem().Key(), "CB003Hole");
    }
    EXPECT_EQ((*ui)->Transcript().size(), 4u);
}

TEST_F(PageOrderTest, AHoleWithoutSelectionWalksNowhere)
{
    SetCurrentHoleFromHeader("P0142CB003");
    forms::Form& material = FakePages::Open("frmMeterial");
    GoNextTestForm(material, 1);
    GoPrevTestForm(material, 5);
    EXPECT_TRUE(material.Visible());
    EXPECT_FALSE(HasSiteTests("P0142CB003"));
    EXPECT_FALSE(HasSiteTests("P0142CB002"));
    EXPECT_TRUE(HasSiteTests("P0142CB001"));
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// A single click in the tree makes another borehole current without hiding the page: the moves of
// the page order still work on the borehole the page shows.
TEST_F(PageOrderTest, MovesFollowThePageNotATreeClickMadeSince)
{
    auto clickTree = [](const QString& key) {
        Tree().SetSelectedItem(Node(key));
        Main().TreeViewClick();
    };
    struct Move {
        const char* from;
        int start;
        bool next;
        const char* opens;
    };
    const std::vector<Move> moves{
        {"frmMeterial", 1, true, "frmCBR"},
        {"frmCBR", 3, true, "frmRockTriaxial"},
        {"frmRockTriaxial", 6, false, "frmCBR"},
        {"frmCBR", 1, false, "frmMeterial"},
        {"frmMeterial", 999, false, "frmMeterial"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.from) + (m.next ? " next" : " previous"));
        SetCurrentHoleFromHeader("P0142CB001");
        forms::Form& page = FakePages::Open(m.from);
        clickTree("CB002Hole");
        ASSERT_EQ(gHoleCode, "P0142CB002");
        if (m.next)
            GoNextTestForm(page, static_cast<std::int16_t>(m.start));
        else
            GoPrevTestForm(page, static_cast<std::int16_t>(m.start));
        EXPECT_EQ(FakePages::Visible(), QStringList({m.opens}));
        EXPECT_EQ(FakePages::HoleOf(m.opens), "P0142CB001");
        EXPECT_EQ(gHoleCode, "P0142CB001");
        EXPECT_EQ(Tree().SelectedItem().Key(), "CB001Hole");
        FakePages::Page(m.opens).Hide();
    }

    // The end of the order asks about the page's borehole and goes on with the one after it.
    SetCurrentHoleFromHeader("P0142CB001");
    forms::Form& last = FakePages::Open("frmRockTriaxial");
    clickTree("CB003Hole");
    (*ui)->AnswerMsgBox(forms::vbYes);
    GoNextTestForm(last, 8);
    EXPECT_TRUE((*ui)->Transcript().back().text.startsWith("CB001 의 시험 데이터")) << (*ui)->Transcript().back().text.toStdString();
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmHole"}));
    EXPECT_EQ(FakePages::HoleOf("frmHole"), "P0142CB002");
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
}

TEST_F(PageOrderTest, EnableHoleSelectsMarksOrLogs)
{
    FakeMapControl* map = new FakeMapControl;
    Main().SetMapControl(map);
    map->calls.clear();
    EnableHole("");
    EXPECT_FALSE(Tree().SelectedItem());
    EnableHole("P0142CB002");
    EXPECT_EQ(Tree().SelectedItem().Key(), "CB002Hole");
    EXPECT_EQ(Node("CB002Hole").BackColor(), forms::vbRed);
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(gHoleName, "A-2");
    EXPECT_EQ(map->calls, QStringList({"SelectHole CB002"}));
    EnableHole("P0142CB001");
    EXPECT_EQ(Node("CB002Hole").BackColor(), forms::vbWhite);
    EXPECT_EQ(Node("CB001Hole").BackColor(), forms::vbRed);

    EnableHole("P0142CB009");
    const QStringList log = ErrLogLines(kFormLogFile);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().contains(" [Err]modCommon -> EnableHole ")) << log.front().toStdString();
    EXPECT_EQ(gHoleCode, "P0142CB001");
}

}  // namespace

TEST_F(PageOrderTest, PagesNotBuiltArePassedOver)
{
    UnregisterDataPage("frmCBR");
    forms::Form& material = FakePages::Open("frmMeterial");
    Journal().clear();
    GoNextTestForm(material, 1);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmRockTriaxial"}));
    GoPrevTestForm(FakePages::Page("frmRockTriaxial"), 6);
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmMeterial"}));
    EXPECT_EQ(Journal(), QStringList({"frmRockTriaxial.InitArray", "frmRockTriaxial.Setting", "frmMeterial.Setting"}));
}

TEST_F(PageOrderTest, TheFocusGoesToTheFirstSelectedPageReadBeforeTheMove)
{
    const std::optional<LabSelection> selection = LabTestSelection("P0142CB001");
    ASSERT_TRUE(selection.has_value());
    EXPECT_EQ(*selection, (LabSelection{false, false, true, false, false, false, false, true, false, false}));
    // Fake pages take no arrival focus: nothing happens, nothing fails.
    ShowTestForm(2);
    FocusNextTestPage(selection, 1);
    FocusPrevTestPage(selection, 1);
    FocusNextTestPage(std::nullopt, 1);
    EXPECT_FALSE(LabTestSelection("P0142CB003").has_value());
}

namespace {

// A move of the page order that meets the question about the input another page holds (hidden, not
// saved): 취소 in the real box leaves the page the user was on on show, with no other page shown, and
// nothing loaded; the other page keeps its input.
TEST_F(PageOrderTest, CancelAtTheQuestionAboutAnotherPageLeavesThePageOnShow)
{
    struct Case {
        const char* what;
        QString from;
        QString holding;   // the page that holds input not saved, hidden
        std::function<void(forms::Form&)> move;
    };
    const Case cases[] = {
        {"다음 from the material page to 다짐시험", "frmMeterial", "frmCBR",
         [](forms::Form& page) { GoNextTestForm(page, 1); }},
        {"이전 from 암석삼축 to 다짐시험", "frmRockTriaxial", "frmCBR",
         [](forms::Form& page) { GoPrevTestForm(page, 6); }},
        {"이전 from 다짐시험 to the material page", "frmCBR", "frmMeterial",
         [](forms::Form& page) { GoPrevTestForm(page, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::Form& holding = FakePages::Open(c.holding);
        forms::SetInputTyped(holding, true);
        holding.Hide();
        forms::Form& from = FakePages::Open(c.from);
        Journal().clear();
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickCancel);
            c.move(from);
            EXPECT_EQ(boxes.Texts(), QStringList{"[" + holding.Caption() +
                                                 "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?"});
        }
        EXPECT_EQ(FakePages::Visible(), QStringList{c.from});
        EXPECT_TRUE(forms::InputTyped(holding));
        EXPECT_FALSE(Journal().contains(c.holding + ".Setting")) << Journal().join(", ").toStdString();
        forms::SetInputTyped(holding, false);
        from.Hide();
    }
}

// At the end of a borehole, Yes to the next one meets the question about the borehole page's input:
// 취소 shows again the last test page the user was on, of its own borehole.
TEST_F(PageOrderTest, CancelAtTheQuestionAboutTheBoreholePageShowsTheLastPageAgain)
{
    forms::Form& hole = FakePages::Open("frmHole");
    forms::SetInputTyped(hole, true);
    hole.Hide();
    forms::Form& last = FakePages::Open("frmRockTriaxial");
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbCancel);
    GoNextTestForm(last, 8);
    EXPECT_EQ((*ui)->Messages().size(), 2u);
    EXPECT_EQ(FakePages::Visible(), QStringList{"frmRockTriaxial"});
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_TRUE(forms::InputTyped(hole));
    forms::SetInputTyped(hole, false);
}

}  // namespace
