#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/UserKeys.h"
#include "tests/support/RealMessageBoxes.h"

#include "app/labtests/soil/frmConsolidation.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QTest>
#include <algorithm>

namespace {

const char* const kSummaryColumns =
    "CONSOL_SAMPLE_DIA, CONSOL_SAMPLE_HEIGHT, CONSOL_WS, CONSOL_W0, CONSOL_WF, CONSOL_S0, CONSOL_SF, CONSOL_RD, "
    "CONSOL_RF, CONSOL_PC, CONSOL_CC";
const char* const kStepColumns =
    "CONSOL_P, CONSOL_SETTLEMENT, CONSOL_T90, CONSOL_E, CONSOL_TWOHA, CONSOL_AV, CONSOL_CV, CONSOL_MV, CONSOL_K, CONSOL_RP";

class ConsolidationPage : public SoilProject {
protected:
    void SetUp() override
    {
        SoilProject::SetUp();
        Select({"SAND_CONSOLIDATION"});
    }

    // A summary row whose quantities are first, first + 1, ...
    static void StoredSummary(const QString& code, double first)
    {
        std::vector<db::Value> params{code};
        for (int i = 0; i < 11; ++i)
            params.emplace_back(first + i);
        Exec(QString("insert into GEO_CONSOLIDATION_USUAL (SAMPLE_CODE, %1) values (?%2)").arg(kSummaryColumns, QString(", ?").repeated(11)),
             params);
    }
    static void StoredStep(const QString& code, double first)
    {
        std::vector<db::Value> params{code};
        for (int i = 0; i < 10; ++i)
            params.emplace_back(first + i);
        Exec(QString("insert into GEO_CONSOLIDATION (SAMPLE_CODE, %1) values (?%2)").arg(kStepColumns, QString(", ?").repeated(10)),
             params);
    }
    static QStringList Summary(const QString& code)
    {
        return Rows(QString("select SAMPLE_CODE, %1, GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL where SAMPLE_CODE = ?")
                        .arg(kSummaryColumns),
                    {code});
    }
    static QStringList Steps(const QString& code)
    {
        return Rows(QString("select %1 from GEO_CONSOLIDATION where SAMPLE_CODE = ? order by rowid").arg(kStepColumns), {code});
    }
    static QStringList Column(grid::SpreadGrid& grid, long c)
    {
        QStringList cells;
        for (long r = 1; r <= grid.MaxRows(); ++r)
            cells << GetCellText(grid, c, r);
        return cells;
    }
    static QString PictureFolder() { return gImagePath + "/SOIL_CONSOLIDATION"; }
    // The count typed over what the box holds, then left with Tab, as a user does.
    static void TypeCount(frmConsolidation& page, const char* count)
    {
        page.txtTestNum.SetFocus();
        QApplication::processEvents();
        QTest::keyClick(&page.txtTestNum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&page.txtTestNum, count);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ConsolidationPage, TheLayoutHasTwoTabsTheLabelsAndTheSamplesOfTheHole)
{
    frmConsolidation& page = Open<frmConsolidation>();
    EXPECT_EQ(page.Caption(), "압밀시험");
    EXPECT_EQ(page.Tag(), "3");
    EXPECT_EQ(page.Label3.Caption(), "시료번호     :");
    EXPECT_EQ(page.Label9.Caption(), "시추공 명    :");
    EXPECT_EQ(page.Label4.Caption(), "시험 갯수 :");
    EXPECT_EQ(page.Label_Img(0).Caption(), "압밀시험결과 그래프를 입력하세요.");
    EXPECT_EQ(page.SSTab.TabCaption(0), "기본정보");
    EXPECT_EQ(page.SSTab.TabCaption(1), "세부정보");
    EXPECT_EQ(page.cmdPrev.Top(), 9285);
    EXPECT_EQ(Items(page.cmbSampleNum), QStringList({"BH001UD01", "BH001SS02"}));
    EXPECT_EQ(page.SampleCode(), "P0142BH001UD01");
    EXPECT_EQ(gSampleCode, "P0142BH001UD01");
    grid::SpreadGrid& summary = page.fpSpread(0);
    EXPECT_EQ(summary.MaxCols(), 1);
    EXPECT_EQ(summary.MaxRows(), 11);
    EXPECT_EQ(GetCellText(summary, 0, 1), "직경(D, ㎝)");
    EXPECT_EQ(GetCellText(summary, 0, 8), "건조단위중량(γd, kg/㎤)");
    EXPECT_EQ(GetCellText(summary, 0, 11), "압축지수(Cc)");
    EXPECT_GE(summary.ColWidth(0), 15);   // wider where a label needs it
    grid::SpreadGrid& steps = page.fpSpread(1);
    EXPECT_EQ(steps.MaxCols(), 0);
    EXPECT_EQ(steps.MaxRows(), 10);
    EXPECT_EQ(GetCellText(steps, 0, 6), "압축계수(av, ㎠/kgf)");
    EXPECT_EQ(GetCellText(steps, 0, 10), "1차압밀비");
    EXPECT_EQ(page.txtTestNum.Text(), "0");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(ConsolidationPage, ChoosingASampleSavesTheOneLeftAndARefusedCheckKeepsIt)
{
    StoredSummary("P0142BH001SS02", 20);
    StoredStep("P0142BH001SS02", 100);
    frmConsolidation& page = Open<frmConsolidation>();
    SetCellText(page.fpSpread(0), 1, 1, "7");
    page.cmbSampleNum.SetListIndex(1);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList{"P0142BH001UD01|7" + QString("|~").repeated(10) + "|~|~"});
    EXPECT_EQ(page.SampleCode(), "P0142BH001SS02");
    EXPECT_EQ(Column(page.fpSpread(0), 1), QStringList({"20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"}));
    EXPECT_EQ(page.txtTestNum.Text(), "1");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 10), "109");

    // A letter in the summary refuses the next switch: the list goes back, nothing is written.
    SetCellText(page.fpSpread(0), 1, 3, "abc");
    const QStringList before = Summary("P0142BH001SS02");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmbSampleNum.SetListIndex(0);
    ExpectMessage("숫자를 입력하세요");
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001SS02");
    EXPECT_EQ(page.SampleCode(), "P0142BH001SS02");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 3), "abc");
    EXPECT_EQ(page.fpSpread(0).ActiveRow(), 3);
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 1), "100");
    EXPECT_EQ(Summary("P0142BH001SS02"), before);
    EXPECT_EQ(Summary("P0142BH001UD01").size(), 1);

    // A letter in a step column shows the step tab and the cell.
    (*ui)->Clear();
    SetCellText(page.fpSpread(0), 1, 3, "22");
    SetCellText(page.fpSpread(1), 1, 4, "x");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.CheckConsolidation());
    ExpectMessage("숫자를 입력하세요");
    EXPECT_EQ(page.SSTab.Tab(), 1);
    EXPECT_EQ(page.fpSpread(1).ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread(1).ActiveRow(), 4);

    // A save that fails refuses the switch as well.
    (*ui)->Clear();
    SetCellText(page.fpSpread(1), 1, 4, "4");
    Exec("create trigger no_summary before update on GEO_CONSOLIDATION_USUAL begin select raise(abort, 'forced'); end");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmbSampleNum.SetListIndex(0);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001SS02");
    EXPECT_EQ(page.SampleCode(), "P0142BH001SS02");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 4), "4");
    EXPECT_EQ(Summary("P0142BH001SS02"), before);
}

TEST_F(ConsolidationPage, TheSummaryAndTheStepsAreWrittenInOneTransaction)
{
    frmConsolidation& page = Open<frmConsolidation>();
    // A sample given nothing has no summary row and no step.
    page.txtTestNum.SetText("2");
    ASSERT_TRUE(page.CheckConsolidation());
    ASSERT_TRUE(page.SaveConsolidation());
    EXPECT_EQ(Rows("select count(*) from GEO_CONSOLIDATION_USUAL"), QStringList{"0"});
    EXPECT_EQ(Rows("select count(*) from GEO_CONSOLIDATION"), QStringList{"0"});

    SetCellText(page.fpSpread(0), 1, 1, "10");
    SetCellText(page.fpSpread(0), 1, 2, "2");
    SetCellText(page.fpSpread(0), 1, 5, "  ");  // blanks count as empty
    page.txtTestNum.SetText("4");
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 4);
    SetCellText(page.fpSpread(1), 1, 1, "1.5");
    SetCellText(page.fpSpread(1), 1, 6, "0.25");
    SetCellText(page.fpSpread(1), 3, 10, "9");
    ASSERT_TRUE(page.CheckConsolidation());
    ASSERT_TRUE(page.SaveConsolidation());
    // Blank cells are null; the step given nothing between two given (the second) keeps its place with a
    // row of nulls, the one after the last given (the fourth) has no row.
    const QString summary = "P0142BH001UD01|10|2" + QString("|~").repeated(9) + "|~|~";
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList{summary});
    const QStringList steps{"1.5|~|~|~|~|0.25|~|~|~|~", "~|~|~|~|~|~|~|~|~|~", "~|~|~|~|~|~|~|~|~|9"};
    EXPECT_EQ(Steps("P0142BH001UD01"), steps);
    EXPECT_EQ(Rows("select typeof(CONSOL_AV) from GEO_CONSOLIDATION where CONSOL_AV is not null"), QStringList{"real"});

    // Loaded again in the order written, each step in its place, blanks blank; a second save replaces the
    // steps.
    page.SettingConsolidation();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 1), "1.5");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 2), "");
    EXPECT_EQ(Column(page.fpSpread(1), 2), QStringList(10, QString()));
    EXPECT_EQ(GetCellText(page.fpSpread(1), 3, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 3, 10), "9");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 3), "");
    ASSERT_TRUE(page.SaveConsolidation());
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList{summary});
    EXPECT_EQ(Steps("P0142BH001UD01"), steps);

    // A failing step insert keeps the old summary and steps.
    Exec("create trigger no_steps before insert on GEO_CONSOLIDATION begin select raise(abort, 'forced'); end");
    SetCellText(page.fpSpread(0), 1, 1, "11");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveConsolidation());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList{summary});
    EXPECT_EQ(Steps("P0142BH001UD01"), steps);
    EXPECT_TRUE(LogText().contains(" [Err]Consolidation-> SaveConsolidation "));

    // Every value emptied: the sample has no summary row and no step left.
    Exec("drop trigger no_steps");
    (*ui)->Clear();
    ClearSpreadText(page.fpSpread(0));
    ClearSpreadText(page.fpSpread(1));
    ASSERT_TRUE(page.SaveConsolidation());
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList());
    EXPECT_EQ(Steps("P0142BH001UD01"), QStringList());
}

TEST_F(ConsolidationPage, AHoleWithoutConsolidationSamplesShowsNothingOfAnother)
{
    StoredSummary("P0142BH001UD01", 1);
    frmConsolidation& page = Open<frmConsolidation>();
    ASSERT_EQ(GetCellText(page.fpSpread(0), 1, 1), "1");
    for (const char* hole : {"P0142BH002", "P0142BH001"}) {
        SCOPED_TRACE(hole);
        SetCurrentHoleFromHeader(hole);
        if (QString(hole) == "P0142BH001")
            Exec("update GEO_SELECTCLASS_INFO set SAND_CONSOLIDATION = 0");
        page.InitArray();
        page.SettingConsolidation();
        EXPECT_EQ(page.cmbSampleNum.ListCount(), 0);
        EXPECT_EQ(page.SampleCode(), "");
        EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 1), "");
        EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);
        EXPECT_EQ(page.GraphImage(), "0");
        // nothing to hold what would be typed: the tabs and the picture buttons take no input
        EXPECT_FALSE(page.SSTab.isEnabled());
        EXPECT_FALSE(page.fpSpread(0).isEnabled());
        EXPECT_FALSE(page.txtTestNum.isEnabled());
        EXPECT_FALSE(page.cmdPicture(0).isEnabled());
        ASSERT_TRUE(page.SaveConsolidation());
    }
    EXPECT_EQ(Rows("select count(*) from GEO_CONSOLIDATION_USUAL"), QStringList{"1"});
    EXPECT_TRUE((*ui)->Transcript().empty());

    // A borehole with a sample again: the page takes input.
    Exec("update GEO_SELECTCLASS_INFO set SAND_CONSOLIDATION = 1");
    page.InitArray();
    page.SettingConsolidation();
    EXPECT_GT(page.cmbSampleNum.ListCount(), 0);
    EXPECT_TRUE(page.fpSpread(0).isEnabled());
    EXPECT_TRUE(page.txtTestNum.isEnabled());
    EXPECT_TRUE(page.cmdPicture(0).isEnabled());
}

TEST_F(ConsolidationPage, TheCountBoxRefusesWhatIsNoCountOfTwoDigits)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"123", "주의: 최고 2 자리까지의 값을 입력하세요."},
        {"a", "숫자를 입력하세요"},
        {"-1", "숫자를 입력하세요"},
        {".5", "숫자를 입력하세요"},
        {"1e1", "숫자를 입력하세요"},
    };
    frmConsolidation& page = Open<frmConsolidation>();
    page.txtTestNum.SetText("2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.txtTestNum.SetText(c.typed);
        ExpectMessage(c.message);
        // The box shows the count of the grid again: box and grid never disagree.
        EXPECT_EQ(page.txtTestNum.Text(), "2");
        EXPECT_EQ(page.fpSpread(1).MaxCols(), 2);
    }
    page.txtTestNum.SetText("");
    // An empty box counts as 0 for Enter, leaving, the tab switch and the buttons: no error.
    (*ui)->Clear();
    int enter = vb::keys::vbKeyReturn;
    page.txtTestNum.KeyDown.Raise(enter, 0);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);
    page.txtTestNum.Click.Raise();
    page.txtTestNum.LostFocus.Raise();
    page.SSTab.SetTab(1);
    page.cmDelete.SetValue(true);
    page.txtTestNum.SetText("");
    page.cmInsert.SetValue(true);
    EXPECT_EQ(page.txtTestNum.Text(), "1");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 1);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(LogText().isEmpty());
}

TEST_F(ConsolidationPage, TheTwoCountPathsAndTheColumnButtons)
{
    frmConsolidation& page = ActivePage<frmConsolidation>();
    page.InitArray();
    page.SettingConsolidation();
    // Reached with the keyboard: every accepted change lays the grids out at once; the user stays on
    // the step tab, its first cell active.
    page.SSTab.SetTab(1);
    page.txtTestNum.SetFocus();
    QTest::keyClick(&page.txtTestNum, Qt::Key_3);
    EXPECT_EQ(page.txtTestNum.Text(), "3");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(GetCellText(page.fpSpread(1), 3, 0), "3");
    EXPECT_EQ(page.SSTab.Tab(), 1);
    EXPECT_EQ(page.fpSpread(1).ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread(1).ActiveRow(), 1);

    // After a click the count waits for Enter or leaving the box.
    page.SSTab.SetTab(1);
    page.txtTestNum.Click.Raise();
    page.txtTestNum.SetText("4");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(page.SSTab.Tab(), 1);
    page.txtTestNum.LostFocus.Raise();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 4);
    EXPECT_EQ(page.TestNum(), 4);
    EXPECT_EQ(page.SSTab.Tab(), 1);
    page.txtTestNum.Click.Raise();
    page.txtTestNum.SetText("3");
    int enter = vb::keys::vbKeyReturn;
    page.txtTestNum.KeyDown.Raise(enter, 0);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(page.TestNum(), 3);

    // Insert after the clicked column 2: an empty column 3.
    for (long c = 1; c <= 3; ++c)
        SetCellText(page.fpSpread(1), c, 1, QString::number(c * 10));
    page.SSTab.SetTab(1);
    SetActiveCell(page.fpSpread(1), 2, 1);  // as the mouse click does
    page.fpSpread(1).Click(2, 1);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(page.txtTestNum.Text(), "4");
    EXPECT_EQ(Column(page.fpSpread(1), 3)[0], "");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 4, 1), "30");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 4, 0), "4");

    // Delete with nothing clicked since the tab switch does nothing; after a click it removes that column.
    page.SSTab.SetTab(0);  // a real switch: the count kept the step tab
    page.SSTab.SetTab(1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 4);
    SetActiveCell(page.fpSpread(1), 1, 1);
    page.fpSpread(1).Click(1, 1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(page.txtTestNum.Text(), "3");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 1), "20");

    // Insert with nothing clicked puts the column first; at 99 columns it does nothing.
    page.SSTab.SetTab(0);  // a real switch: the count kept the step tab
    page.SSTab.SetTab(1);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread(1), 2, 1), "20");
    page.txtTestNum.SetText("99");
    page.SSTab.SetTab(0);  // a real switch: the count kept the step tab
    page.SSTab.SetTab(1);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 99);
    EXPECT_EQ(page.txtTestNum.Text(), "99");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(ConsolidationPage, TheStepTabHidesTheGraphAndShortensThePage)
{
    frmConsolidation& page = Open<frmConsolidation>();
    const int height = page.Height();
    for (int round = 0; round < 2; ++round) {
        page.SSTab.SetTab(1);
        EXPECT_EQ(page.cmdPrev.Top(), 5790);
        EXPECT_EQ(page.cmdNext.Top(), 5790);
        EXPECT_EQ(page.Height(), height - 3495);
        EXPECT_FALSE(page.Frame2.Visible());
        page.SSTab.SetTab(0);
        EXPECT_EQ(page.cmdPrev.Top(), 9285);
        EXPECT_EQ(page.Height(), height);
        EXPECT_TRUE(page.Frame2.Visible());
    }
}

TEST_F(ConsolidationPage, APictureIsPickedSavedAndDeletedWithItsFile)
{
    frmConsolidation& page = Open<frmConsolidation>();
    const QString picked = PickedPicture("graph.jpg", 10);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(0).SetValue(true);
    const QString stored = PictureFolder() + "/P0142BH001UD01.jpg";
    EXPECT_FALSE(QFile::exists(stored));  // not before the save
    EXPECT_EQ(page.GraphImage(), "P0142BH001UD01.jpg");
    EXPECT_EQ(page.txtImageName(0).Text(), picked);
    EXPECT_FALSE(page.Label_Img(0).Visible());
    ASSERT_TRUE(page.SaveConsolidation());
    EXPECT_EQ(Content(stored), Content(picked));
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL"), QStringList{"P0142BH001UD01.jpg|" + picked});

    // Cancel changes nothing; a delete wants a clicked cell first.
    (*ui)->Clear();
    (*ui)->AnswerOpen("");
    page.cmdPicture(0).SetValue(true);
    EXPECT_EQ(page.GraphImage(), "P0142BH001UD01.jpg");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdPic_Delete(0).SetValue(true);
    ExpectMessage("샘플 컬럼을 선택하세요!");
    EXPECT_TRUE(QFile::exists(stored));

    // The delete changes the page; the row and the file follow with the save.
    (*ui)->Clear();
    page.fpSpread(0).Click(1, 1);
    page.cmdPic_Delete(0).SetValue(true);
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL"), QStringList{"P0142BH001UD01.jpg|" + picked});
    EXPECT_TRUE(QFile::exists(stored));
    ASSERT_TRUE(page.SaveConsolidation());
    // The row held nothing but the picture: it goes with it.
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL"), QStringList());
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_EQ(page.GraphImage(), "0");
    EXPECT_EQ(page.txtImageName(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// A picture deleted and the page let go with 저장 안 함: its row and its file stay as stored.
TEST_F(ConsolidationPage, APictureDeletedAndLetGoStaysStored)
{
    frmConsolidation& page = Open<frmConsolidation>();
    const QString picked = PickedPicture("graph.jpg", 10);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(0).SetValue(true);
    ASSERT_TRUE(page.SaveConsolidation());
    const QString stored = PictureFolder() + "/P0142BH001UD01.jpg";
    const QByteArray content = Content(stored);
    ASSERT_FALSE(content.isEmpty());
    page.fpSpread(0).Click(1, 1);
    page.cmdPic_Delete(0).SetValue(true);
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbNo);
    ASSERT_TRUE(SettleUnsavedInput({&page}));
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL"), QStringList{"P0142BH001UD01.jpg|" + picked});
    EXPECT_EQ(Content(stored), content);

    // Deleted again on a row with a value, and saved: the row keeps its value without the picture.
    frmConsolidation& again = Open<frmConsolidation>();
    SetCellText(again.fpSpread(0), 1, 1, "5");
    again.fpSpread(0).Click(1, 1);
    again.cmdPic_Delete(0).SetValue(true);
    ASSERT_TRUE(again.SaveConsolidation());
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL"), QStringList{"~|~"});
    EXPECT_EQ(Rows("select count(*) from GEO_CONSOLIDATION_USUAL where CONSOL_SAMPLE_DIA = 5"), QStringList{"1"});
    EXPECT_FALSE(QFile::exists(stored));
}

TEST_F(ConsolidationPage, ASampleWithoutSummaryRowShowsAndSavesNoPicture)
{
    frmConsolidation& page = Open<frmConsolidation>();
    (*ui)->AnswerOpen(PickedPicture("graph.jpg", 10));
    page.cmdPicture(0).SetValue(true);
    page.cmbSampleNum.SetListIndex(1);  // saves UD01 with its picture, loads SS02
    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_CONSOLIDATION_USUAL where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"P0142BH001UD01.jpg"});
    EXPECT_EQ(page.GraphImage(), "0");
    EXPECT_EQ(page.GraphLocal(), "0");
    EXPECT_EQ(page.txtImageName(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    SetCellText(page.fpSpread(0), 1, 1, "5");  // (a sample with nothing typed has no row)
    ASSERT_TRUE(page.SaveConsolidation());
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_CONSOLIDATION_USUAL where SAMPLE_CODE = 'P0142BH001SS02'"),
              QStringList{"~|~"});
    // Back on UD01 its picture shows again.
    page.cmbSampleNum.SetListIndex(0);
    EXPECT_EQ(page.GraphImage(), "P0142BH001UD01.jpg");
    EXPECT_FALSE(page.Label_Img(0).Visible());
}

TEST_F(ConsolidationPage, NextAndPreviousMoveAlongTheOrder)
{
    const std::vector<Move> cases = {
        {{"SAND_TRIAXIAL", "ROCK_LOADPOINT"}, true,
         {}, "frmTriaxialSand"},
        {{"ROCK_LOADPOINT"}, true, {"frmLoadPoint.InitArray", "frmLoadPoint.Setting", "frmLoadPoint.FocusFirstCell"},
         "frmLoadPoint"},
        {{"ROCK_UNIXIAL"}, false, {}, "frmMeterial"},
    };
    for (const Move& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        Select(c.flags);
        frmConsolidation& page = Open<frmConsolidation>();
        SetCellText(page.fpSpread(0), 1, 2, "4");
        ExpectMove(page, c);
        EXPECT_EQ(Summary("P0142BH001UD01")[0].section('|', 2, 2), "4");
    }
}

// A value corrected as a user corrects it, with clicks and keys (the page opens a clicked cell, and the
// cell again after every change): the click and the new value typed replace the value entered before
// ("29.0" and "30.0" made "2930.0.0"). A letter typed is refused when the cell is left, with the program's
// real message box, and the cell gets back the value it held; the typing goes on.
TEST_F(ConsolidationPage, AValueCorrectedByAClickIsReplacedAndALetterRefusedByTheRealBoxGivesTheValueBack)
{
    frmConsolidation& page = Open<frmConsolidation>();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    grid::SpreadGrid& grid = page.fpSpread(0);
    RealMessageBoxes boxes;
    for (const char* value : {"29.0", "30.0"}) {
        ClickCell(grid, 1, 3);
        TypeKeys(grid, value);
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, 1, 3), value);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
    ClickCell(grid, 1, 3);
    TypeKeys(grid, "2a");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(GetCellText(grid, 1, 3), "30.0");
    TypeKeys(grid, "22");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, 1, 3), "22");
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Summary("P0142BH001UD01"), QStringList{"P0142BH001UD01|~|~|22" + QString("|~").repeated(8) + "|~|~"});
}

// A count typed and left with Tab, as a user gives it: the page stays on the step tab, and the label
// columns of both grids keep the width their longest labels need.
TEST_F(ConsolidationPage, ACountLeftWithTabKeepsTheTabAndTheLabelsWhole)
{
    frmConsolidation& page = Open<frmConsolidation>();
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    page.SSTab.SetTab(1);
    QApplication::processEvents();
    const auto labelRoom = [](grid::SpreadGrid& grid) {
        int widest = 0;
        for (long r = 1; r <= grid.MaxRows(); ++r)
            widest = std::max(widest, grid.fontMetrics().horizontalAdvance(GetCellText(grid, 0, r)));
        return grid.columnWidth(grid.PhysicalCol(0)) - widest;
    };
    for (const char* count : {"2", "5", "1"}) {
        SCOPED_TRACE(count);
        TypeCount(page, count);
        EXPECT_EQ(page.SSTab.Tab(), 1);
        EXPECT_EQ(page.fpSpread(1).MaxCols(), QString(count).toLong());
        EXPECT_GT(labelRoom(page.fpSpread(0)), 0) << "초기함수율, 건조단위중량 cut";
        EXPECT_GT(labelRoom(page.fpSpread(1)), 0) << "변화된 시료높이 cut";
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// A count typed lower and then higher again (or "12" typed over "3", which passes through 1) brings the
// step columns back with what was typed in them; the save writes them.
TEST_F(ConsolidationPage, ALowerCountThenAHigherOneKeepsTheStepsTyped)
{
    struct Case {
        const char* what;
        std::vector<const char*> counts;  // typed over the count in turn, each left with Tab
        long columns;
    };
    const Case cases[] = {
        {"1, then 3", {"1", "3"}, 3},
        {"12 typed over 3", {"12"}, 12},
        {"0, then 2, then 3", {"0", "2", "3"}, 3},
    };
    frmConsolidation& page = Open<frmConsolidation>();
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_CONSOLIDATION");
        page.SettingConsolidation();
        page.SSTab.SetTab(1);
        TypeCount(page, "3");
        ASSERT_EQ(page.fpSpread(1).MaxCols(), 3);
        const char* loads[] = {"0.1", "0.2", "0.4"};
        for (long col = 1; col <= 3; ++col) {
            OpenCellForTyping(page.fpSpread(1), col, 1);
            TypeKeys(page.fpSpread(1), loads[col - 1]);
            PressKey(page.fpSpread(1), Qt::Key_Return);
        }
        for (const char* count : c.counts)
            TypeCount(page, count);
        ASSERT_EQ(page.fpSpread(1).MaxCols(), c.columns);
        for (long col = 1; col <= 3; ++col)
            EXPECT_EQ(GetCellText(page.fpSpread(1), col, 1), loads[col - 1]) << col;
        EXPECT_TRUE((*ui)->Transcript().empty());
        ASSERT_TRUE(page.CheckConsolidation());
        ASSERT_TRUE(page.SaveConsolidation());
        QStringList loadsStored;
        for (const QString& step : Steps("P0142BH001UD01"))
            loadsStored << step.section(u'|', 0, 0);
        EXPECT_EQ(loadsStored, QStringList({"0.1", "0.2", "0.4"}));
    }
}

// A count applied higher than the steps stored, then a count refused (the real box tells it, and the count
// box shows the grid's count again): the page saved and loaded again shows every stored step, never a step
// grid sized by a refused count.
TEST_F(ConsolidationPage, AStoredStepShowsAfterACountRefusedOverAHigherCount)
{
    StoredSummary("P0142BH001UD01", 1);
    StoredStep("P0142BH001UD01", 10);
    frmConsolidation& page = Open<frmConsolidation>();
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    ASSERT_EQ(page.txtTestNum.Text(), "1");
    page.SSTab.SetTab(1);
    QTest::mouseClick(&page.txtTestNum, Qt::LeftButton);
    QTest::keyClick(&page.txtTestNum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&page.txtTestNum, "3");
    QTest::keyClick(&page.txtTestNum, Qt::Key_Return);
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 3);
    RealMessageBoxes boxes;
    QTest::keyClick(&page.txtTestNum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&page.txtTestNum, "-");
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtTestNum.Text(), "3");  // the count of the grid, shown again
    ASSERT_TRUE(page.CheckConsolidation());
    ASSERT_TRUE(page.SaveConsolidation());
    ASSERT_EQ(Steps("P0142BH001UD01").size(), 1);

    page.InitArray();
    page.SettingConsolidation();
    ASSERT_GE(page.fpSpread(1).MaxCols(), 1);
    EXPECT_EQ(GetCellText(page.fpSpread(1), 1, 1), "10");
    EXPECT_EQ(page.txtTestNum.Text(), QString::number(page.fpSpread(1).MaxCols()));
}

// 삽입 and 삭제 add or remove a step on the page only: the page then holds input not stored.
TEST_F(ConsolidationPage, InsertAndDeleteMarkThePageAsTyped)
{
    StoredStep("P0142BH001UD01", 1);
    StoredStep("P0142BH001UD01", 11);
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "삽입" : "삭제");
        frmConsolidation& page = Open<frmConsolidation>();
        page.SSTab.SetTab(1);
        ASSERT_EQ(page.fpSpread(1).MaxCols(), 2);
        ASSERT_FALSE(forms::InputTyped(page));
        page.fpSpread(1).Click(1, 1);
        (insert ? page.cmInsert : page.cmDelete).SetValue(true);
        EXPECT_EQ(page.fpSpread(1).MaxCols(), insert ? 3 : 1);
        EXPECT_TRUE(forms::InputTyped(page));
        EXPECT_EQ(Steps("P0142BH001UD01").size(), 2);
    }
}

// A step picked as a user picks one: a click on its cell, a click on its number (the header), or a click
// on another step, the editor closed (Esc) and the arrow key to it. 삽입 and 삭제 act on the step the user
// sees picked, the active one, never on a step clicked before (삭제 took that one away, with what was
// typed in it). Nothing is written before the save.
TEST_F(ConsolidationPage, InsertAndDeleteActOnTheStepPicked)
{
    struct Case {
        const char* name;
        long col, row;  // clicked
        bool arrow;     // then Esc and the right arrow key
        bool insert;
        QStringList firsts;  // the first value of every step afterwards
    };
    for (const Case& c : {Case{"cell, 삽입", 2, 1, false, true, {"1", "11", "", "21"}},
                          Case{"arrow, 삽입", 1, 1, true, true, {"1", "11", "", "21"}},
                          Case{"arrow, 삭제", 2, 1, true, false, {"1", "11"}},
                          Case{"number, 삽입", 2, 0, false, true, {"1", "11", "", "21"}},
                          Case{"number, 삭제", 2, 0, false, false, {"1", "21"}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (double first : {1.0, 11.0, 21.0})
            StoredStep("P0142BH001UD01", first);
        const QStringList stored = Steps("P0142BH001UD01");
        frmConsolidation& page = Open<frmConsolidation>();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        page.SSTab.SetTab(1);
        grid::SpreadGrid& grid = page.fpSpread(1);
        ASSERT_EQ(grid.MaxCols(), 3);
        ClickCell(grid, c.col, c.row);
        if (c.arrow) {
            PressKey(grid, Qt::Key_Escape);
            PressKey(grid, Qt::Key_Right);
            QApplication::processEvents();
            ASSERT_EQ(grid.ActiveCol(), c.col + 1);
        }
        QTest::mouseClick(c.insert ? &page.cmInsert : &page.cmDelete, Qt::LeftButton);
        QStringList firsts;
        for (long col = 1; col <= grid.MaxCols(); ++col)
            firsts << GetCellText(grid, col, 1);
        EXPECT_EQ(firsts, c.firsts);
        EXPECT_EQ(Steps("P0142BH001UD01"), stored);
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}
