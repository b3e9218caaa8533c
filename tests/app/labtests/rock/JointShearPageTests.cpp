// The joint shear page's end of the borehole and the walk between the rock pages.
#include "tests/app/labtests/rock/RockFixture.h"

#include "app/entry/frmHole.h"
#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"

namespace {

// Leaving a rock page with cmdNext or cmdPrev is tested as a walk: which page appears, which
// borehole is current and what was stored on the way. Filled opens a page and enters two tests
// through its own controls; a test then presses a button and checks visibility, gHoleCode and the
// table rows. Flags from Select decide where the walk goes, so they are set before the press, as
// are the answers to the boxes it raises.
class RockWalk : public RockProject {
protected:
    // Two tests with both depths under the first code.
    template <class P>
    P& Filled()
    {
        P& page = Open<P>();
        // The sample count comes first because it provides the code the tests are stored under.
        // The test count 2 then gives the grid columns 1 and 2 filled below, one column for each
        // test.
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("2");
        for (long c : {1, 2}) {
            SetCellText(page.fpSpread, c, 1, "1.5");
            SetCellText(page.fpSpread, c, 2, "2.5");
        }
        return page;
    }

    // `hole` is the short form, "BH001", not the full "P0142BH001" held in gHoleCode.
    static QString EndQuestion(const QString& hole)
    {
        return hole + " 의 시험 데이터 입력을 마쳣습니다.\r\n다음 시추공 데이터를 입력하시겠습니까?";
    }
};

}  // namespace

TEST_F(RockWalk, FinishingTheLastPageOffersTheNextBoreholeUntilTheLast)
{
    Select({"ROCK_JOINTSHEAR"});
    frmJointShear& page = Filled<frmJointShear>();
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, EndQuestion("BH001"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbYesNo);
    // Both tests are in the table, so Next stores the page's input as well as moving on.
    EXPECT_EQ(Rows("select count(*) from GEO_ROCK_JOINTSHEAR where RJOINT_CODE = 'P0142BH001J01'"), QStringList{"2"});
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(gHoleCode, "P0142BH002");
    ASSERT_TRUE(LoadedDataPage("frmHole"));
    EXPECT_TRUE(LoadedDataPage("frmHole")->Visible());

    // The last borehole: told so, not an error.
    (*ui)->Clear();
    // Filled hands back the same instance, so `page` still refers to the page on show. Its code
    // now follows the new borehole: BH002J01.
    Filled<frmJointShear>();
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH002J01");
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    // The answers are used in the order queued: Yes to the question, then OK to the notice that no
    // borehole follows.
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[0].text, EndQuestion("BH002"));
    EXPECT_EQ((*ui)->Transcript()[1].text, "마지막 시추공입니다. 다음 시추공이 없습니다.");
    EXPECT_EQ(gHoleCode, "P0142BH002");
    // Each borehole keeps its own two tests; the second save did not touch the rows of the first.
    EXPECT_EQ(Rows("select HOLE_CODE, count(*) from GEO_ROCK_JOINTSHEAR group by HOLE_CODE order by 1"),
              QStringList({"P0142BH001|2", "P0142BH002|2"}));
    EXPECT_FALSE(LogText().contains("[Err]"));
}

TEST_F(RockWalk, NoKeepsTheMainWindowWithNothingOpened)
{
    frmJointShear& page = Filled<frmJointShear>();
    LoadedDataPage("frmJointShear")->Show();
    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdNext.SetValue(true);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(gHoleCode, "P0142BH001");
    // Passes both when frmHole was not loaded and when it is loaded but hidden; the first half
    // also guards the null pointer.
    EXPECT_FALSE(LoadedDataPage("frmHole") && LoadedDataPage("frmHole")->Visible());
}

TEST_F(RockWalk, NextOpensTheNextSelectedRockPageWithItsFirstCellActive)
{
    Select({"ROCK_TRIAXIAL", "ROCK_JOINTSHEAR"});
    frmRockTriaxial& triaxial = Filled<frmRockTriaxial>();
    triaxial.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_FALSE(triaxial.Visible());
    frmJointShear& shear = forms::Instance<frmJointShear>();
    EXPECT_TRUE(shear.Visible());  // the point load page is not selected: passed over
    EXPECT_FALSE(LoadedDataPage("frmLoadPoint") && LoadedDataPage("frmLoadPoint")->Visible());
    EXPECT_EQ(shear.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(shear.fpSpread.ActiveRow(), 1);
    EXPECT_EQ(Rows("select count(*) from GEO_ROCK_TRIAXIAL"), QStringList{"2"});
}

TEST_F(RockWalk, PreviousGoesBackToTheLastSelectedPageAndHandsItTheFocus)
{
    // `journal` holds the calls FakeLabPage records, and is empty where the page shown records
    // none there.
    struct Case {
        QStringList flags;
        const char* shown;
        QStringList journal;
    };
    // With both SAND_CONSOLIDATION and SAND_CBR set, the one expected is frmConsolidation; with no
    // earlier test selected, the walk ends at frmMeterial.
    const std::vector<Case> cases{
        {{"ROCK_TRIAXIAL"}, "frmRockTriaxial", {}},
        {{"SAND_TRIAXIAL"}, "frmTriaxialSand",
         {"frmTriaxialSand.InitArray", "frmTriaxialSand.Setting", "frmTriaxialSand.FocusFirstCell"}},
        {{"SAND_CONSOLIDATION", "SAND_CBR"}, "frmConsolidation",
         {"frmConsolidation.InitArray", "frmConsolidation.Setting", "frmConsolidation.FocusFirstCell"}},
        {{}, "frmMeterial", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // SetUp has already run once for this test, so each round closes that project and starts a
        // new one. Otherwise flags, stored rows and journal entries of the previous case would
        // carry over, and the count of 2 below would not hold.
        TearDown();
        SetUp();
        Select(c.flags + QStringList{"ROCK_LOADPOINT"});
        frmLoadPoint& page = Filled<frmLoadPoint>();
        page.cmdPrev.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_FALSE(page.Visible());
        ASSERT_TRUE(LoadedDataPage(c.shown));
        EXPECT_TRUE(LoadedDataPage(c.shown)->Visible());
        // The whole list is compared, so the order counts too: InitArray, Setting, then
        // FocusFirstCell.
        EXPECT_EQ(FakeLabPage::Journal(), c.journal);
        EXPECT_EQ(Rows("select count(*) from GEO_ROCK_POINTLOAD"), QStringList{"2"});
    }
}
