#include "tests/app/labtests/soil/TriaxialFixture.h"

#include "app/labtests/soil/frmClassification.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/forms/TypedInput.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <optional>

TEST_F(TriaxialPage, TheLayoutHasThreeGridsWithTheirHeaderRowsAndLabels)
{
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    EXPECT_EQ(page.Caption(), "삼축압축시험");
    EXPECT_EQ(page.Tag(), "5");
    EXPECT_EQ(page.Label3.Caption(), "시료번호     :");
    EXPECT_EQ(page.Label9.Caption(), "시추공 명    :");
    EXPECT_EQ(page.SSTab.TabCaption(1), "CU");
    EXPECT_EQ(page.SSTab.TabCaption(2), "UU");
    EXPECT_EQ(page.CheckType(0).Caption(), "CU");
    EXPECT_EQ(page.CheckType(1).Caption(), "UU");
    EXPECT_EQ(page.Label_Img(0).Caption(), "삼축압축시험결과 그래프를 입력하세요.");
    EXPECT_EQ(page.Label_Img(1).Caption(), "Stress-Strain 그래프를 입력하세요.");
    EXPECT_EQ(page.Label2(1).Caption(), "시험 갯수 :");
    EXPECT_EQ(page.Label2(3).Caption(), "그래프 명 :");
    EXPECT_EQ(page.cmbPic_Delete(1).text(), "삭제");
    EXPECT_FALSE(page.txtTestNum(0).Visible());
    EXPECT_FALSE(page.Frame2.Visible());
    EXPECT_EQ(Items(page.cmbSampleNum), QStringList({"BH001UD01", "BH001SS02"}));
    const long label = grid::SpreadHeader + 1;
    EXPECT_EQ(GetCellText(page.fpSpread(0), label, 0), "시험코드");
    EXPECT_EQ(GetCellText(page.fpSpread(0), label, 5), "내부마찰각(Φ, ˚)");
    EXPECT_EQ(GetCellText(page.fpSpread(1), label, kOrderRow), "시험순서");
    EXPECT_EQ(GetCellText(page.fpSpread(1), label, 15), "공극수압");
    EXPECT_EQ(GetCellText(page.fpSpread(2), label, 5), "BACK PRESSURE(kgf/㎠)");
    EXPECT_EQ(page.fpSpread(0).ColHeaderRows(), 2);
    EXPECT_EQ(page.fpSpread(1).ColHeaderRows(), 3);
    EXPECT_EQ(page.fpSpread(2).ColHeaderRows(), 4);
    EXPECT_EQ(page.fpSpread(1).MaxRows(), 15);
    EXPECT_EQ(page.fpSpread(2).MaxRows(), 10);
    EXPECT_GE(page.fpSpread(1).ColWidth(label), 15);   // wider where a label needs it
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialPage, ASampleLoadsItsTypesAndSpecimensWithTheirPictures)
{
    StoredUD01();
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    EXPECT_EQ(page.SampleCode(), "P0142BH001UD01");
    EXPECT_EQ(Headers(page.fpSpread(0), 0), QStringList({"BH001UD01CU", "BH001UD01UU"}));
    EXPECT_EQ(Headers(page.fpSpread(0), 1), QStringList({"CU", "UU"}));
    EXPECT_EQ(Headers(page.fpSpread(0), 5), QStringList({"30", "25"}));
    EXPECT_EQ(page.CheckType(0).Value(), 1);
    EXPECT_EQ(page.CheckType(1).Value(), 1);
    EXPECT_EQ(page.txtTestNum(1).Text(), "2");
    EXPECT_EQ(Headers(page.fpSpread(1), kTestCodeRow), QStringList({"BH001UD01CU01", "BH001UD01CU02"}));
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"11", "12"}));
    EXPECT_EQ(Headers(page.fpSpread(2), kOrderRow), QStringList({"1", "2"}));
    EXPECT_EQ(Headers(page.fpSpread(2), 1), QStringList({"21", "22"}));
    EXPECT_EQ(page.CUGraphImage(), QStringList({"", "P0142BH001UD01CU_I1.jpg", "P0142BH001UD01CU_I2.jpg", "0", "0"}));
    EXPECT_EQ(page.UUGraphImage(), QStringList({"", "P0142BH001UD01UU_I1.jpg", "0", "0", "P0142BH001UD01UU_I2.jpg"}));
    EXPECT_EQ(page.UUGraphLocal()[4], "C:/from/P0142BH001UD01UU_I2.jpg");

    // The CU tab shows the first specimen's two pictures.
    const QString folder = gImagePath + "/SOIL_TRIAXIAL";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(PickedPicture("a.jpg", 10), folder + "/P0142BH001UD01CU_I1.jpg"));
    page.SSTab.SetTab(1);
    EXPECT_TRUE(page.Frame2.Visible());
    EXPECT_EQ(page.txtImageName(0).Text(), "C:/from/P0142BH001UD01CU_I1.jpg");
    EXPECT_FALSE(page.Label_Img(0).Visible());
    EXPECT_EQ(page.txtImageName(1).Text(), "");  // its file is missing
    EXPECT_TRUE(page.Label_Img(1).Visible());
    page.SSTab.SetTab(0);
    EXPECT_EQ(page.txtImageName(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());

    // Loaded again (as the tree does) the page shows exactly what is stored.
    Exec("delete from GEO_TRIAXIAL_USUAL where TRI_CODE = 'P0142BH001UD01UU'");
    Exec("delete from GEO_TRIAXIAL_UU");
    page.SettingTriaxialSand();
    EXPECT_EQ(Headers(page.fpSpread(0), 0), QStringList{"BH001UD01CU"});
    EXPECT_EQ(page.CheckType(0).Value(), 1);
    EXPECT_EQ(page.CheckType(1).Value(), 0);
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"11", "12"}));
    EXPECT_EQ(page.fpSpread(2).MaxCols(), 0);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialPage, ASampleNamedByHandShowsItsOwnSpecimensAndNoOthers)
{
    // A project made elsewhere may name its samples by hand, longer or shorter than the page's codes.
    Sample("P0142BH001UD-10", 5);
    Sample("P0142BH001UD-1", 6);
    StoredType("P0142BH001UD-10", "UU", 25);
    StoredSpecimen("P0142BH001UD-10", "UU", 1, 21);
    StoredSpecimen("P0142BH001UD-10", "UU", 2, 22);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    const auto pick = [&](const QString& sample) {
        for (int i = 0; i < page.cmbSampleNum.ListCount(); ++i)
            if (page.cmbSampleNum.List(i) == sample)
                page.cmbSampleNum.SetListIndex(i);
        return page.SampleCode();
    };
    ASSERT_EQ(pick("BH001UD-10"), "P0142BH001UD-10");
    EXPECT_EQ(page.txtTestNum(2).Text(), "2");
    EXPECT_EQ(Headers(page.fpSpread(2), 1), QStringList({"21", "22"}));
    ASSERT_EQ(pick("BH001UD-1"), "P0142BH001UD-1");
    EXPECT_EQ(page.fpSpread(2).MaxCols(), 0);
    // Saved and loaded again, the long-named sample keeps its specimens.
    ASSERT_EQ(pick("BH001UD-10"), "P0142BH001UD-10");
    SetCellText(page.fpSpread(2), 2, 1, "23");
    ASSERT_TRUE(page.SaveTriaxialSand());
    page.SettingTriaxialSand();
    EXPECT_EQ(Headers(page.fpSpread(2), 1), QStringList({"21", "23"}));
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialPage, TheCheckBoxesAddAndRemoveTheSummaryColumns)
{
    struct Case {
        std::vector<std::pair<int, int>> clicks;  // box, value in order
        QStringList types;                        // row 1 of the summary columns afterwards
    };
    const std::vector<Case> cases = {
        {{{0, 1}}, {"CU"}},
        {{{1, 1}}, {"UU"}},
        {{{1, 1}, {0, 1}}, {"CU", "UU"}},
        {{{0, 1}, {1, 1}, {0, 0}}, {"UU"}},
        {{{0, 1}, {1, 1}, {1, 0}}, {"CU"}},
        {{{0, 1}, {0, 0}}, {}},
    };
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.join(",").toStdString());
        for (int k = 0; k < 2; ++k)
            page.CheckType(k).SetValue(0);
        for (const auto& [box, value] : c.clicks)
            page.CheckType(box).SetValue(value);
        EXPECT_EQ(Headers(page.fpSpread(0), 1), c.types);
        QStringList codes;
        for (const QString& type : c.types)
            codes << "BH001UD01" + type;
        EXPECT_EQ(Headers(page.fpSpread(0), 0), codes);
    }
}

TEST_F(TriaxialPage, ASpecimenTabOpensOnlyForATickedTypeAndExpandsThePage)
{
    StoredType("P0142BH001UD01", "UU", 25);
    StoredSpecimen("P0142BH001UD01", "UU", 1, 21);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    EXPECT_EQ(page.cmdPrev.Top(), 6000);
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.SSTab.SetTab(1);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "기본정보의 시험코드를 선택하세요!");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly);
    EXPECT_EQ(page.SSTab.Tab(), 0);
    EXPECT_FALSE(page.Frame2.Visible());
    EXPECT_EQ(page.cmdPrev.Top(), 6000);

    (*ui)->Clear();
    page.SSTab.SetTab(2);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(page.Frame2.Visible());
    EXPECT_EQ(page.cmdPrev.Top(), 10380);
    EXPECT_EQ(page.cmdNext.Top(), 10380);
    EXPECT_EQ(page.fpSpread(2).ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread(2).ActiveRow(), 1);
    page.SSTab.SetTab(0);
    EXPECT_EQ(page.cmdPrev.Top(), 6000);
    EXPECT_FALSE(page.Frame2.Visible());
}

TEST_F(TriaxialPage, TheSaveWritesTheTypesAndSpecimensInOneTransaction)
{
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    page.CheckType(0).SetValue(1);
    page.CheckType(1).SetValue(1);
    SetCellText(page.fpSpread(0), 1, 2, "O'Brien sample");
    SetCellText(page.fpSpread(0), 1, 5, "31.5");
    SetCellText(page.fpSpread(0), 2, 6, " ");
    page.txtTestNum(1).SetText("1");
    SetCellText(page.fpSpread(1), 1, 1, "7");
    page.txtTestNum(2).SetText("2");
    ASSERT_TRUE(page.CheckTriaxialSand());
    ASSERT_TRUE(page.SaveTriaxialSand());
    // A blank text stays the empty text, a blank number null; a specimen given nothing yet is stored with
    // its cells blank, one row per column the count gave.
    EXPECT_EQ(Types(), QStringList({"P0142BH001UD01CU|CU|O'Brien sample||~|31.5|~", "P0142BH001UD01UU|UU|||~|~|~"}));
    EXPECT_EQ(Specimens("CU"), QStringList{"P0142BH001UD01CU|P0142BH001UD01CU01|1|7|~|~"});
    EXPECT_EQ(Rows("select length(TRICU_TESTCODE), typeof(TRICU_W0), typeof(TRICU_E0), typeof(TRICU_D0) from GEO_TRIAXIAL_CU"),
              QStringList{"18|real|null|null"});
    EXPECT_EQ(Specimens("UU"), QStringList({"P0142BH001UD01UU|P0142BH001UD01UU01|1|~|~|~",
                                            "P0142BH001UD01UU|P0142BH001UD01UU02|2|~|~|~"}));
    EXPECT_EQ(page.fpSpread(2).MaxCols(), 2);
    EXPECT_EQ(page.txtTestNum(2).Text(), "2");

    // An unticked type's summary row goes with the next save, once the user says so, and its specimens
    // with it.
    page.CheckType(1).SetValue(0);
    SetCellText(page.fpSpread(1), 1, 1, "8");
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(page.SaveTriaxialSand());
    ExpectMessage("BH001UD01UU 시험결과와 그 그림을 삭제하시겠습니까?", "확인");
    (*ui)->Clear();
    EXPECT_EQ(Types(), QStringList({"P0142BH001UD01CU|CU|O'Brien sample||~|31.5|~"}));
    EXPECT_EQ(Specimens("CU")[0].section('|', 3, 3), "8");
    EXPECT_EQ(Specimens("UU"), QStringList());

    // A failing statement leaves every row as it was.
    const QStringList types = Types(), cu = Specimens("CU"), uu = Specimens("UU");
    Exec("create trigger no_uu before insert on GEO_TRIAXIAL_UU begin select raise(abort, 'forced'); end");
    page.CheckType(1).SetValue(1);
    SetCellText(page.fpSpread(1), 1, 1, "9");
    page.txtTestNum(2).SetText("1");
    SetCellText(page.fpSpread(2), 1, 1, "4");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveTriaxialSand());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(Types(), types);
    EXPECT_EQ(Specimens("CU"), cu);
    EXPECT_EQ(Specimens("UU"), uu);
    EXPECT_TRUE(LogText().contains(" [Err]TriaxialSand-> SaveTriaxialSand "));

    // Without a test type on the page the stored type goes, the specimens included, once the user says
    // so; 아니요 writes nothing and stops the save.
    Exec("drop trigger no_uu");
    (*ui)->Clear();
    page.CheckType(0).SetValue(0);
    page.CheckType(1).SetValue(0);
    SetCellText(page.fpSpread(1), 1, 1, "10");
    (*ui)->AnswerMsgBox(forms::vbNo);
    EXPECT_FALSE(page.SaveTriaxialSand());
    ExpectMessage("BH001UD01CU 시험결과와 그 그림을 삭제하시겠습니까?", "확인");
    EXPECT_EQ(Types(), types);
    EXPECT_EQ(Specimens("CU"), cu);
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Types(), QStringList());
    EXPECT_EQ(Specimens("CU"), QStringList());
}

TEST_F(TriaxialPage, TheCheckShowsTheFailingCellAndStopsNext)
{
    struct Case {
        int tab;
        long col, row;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, 2, 5, "내부 마찰각에 숫자를 입력하세요"},
        {0, 1, 4, "측정횟수에 숫자를 입력하세요"},
        {0, 2, 6, "점착력에 숫자를 입력하세요"},
        {1, 1, 3, "숫자를 입력하세요"},
        {2, 1, 10, "숫자를 입력하세요"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::to_string(c.tab));
        TearDown();
        SetUp();
        Select({"ROCK_LOADPOINT"});
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.CheckType(0).SetValue(1);
        page.CheckType(1).SetValue(1);
        page.txtTestNum(1).SetText("1");
        page.txtTestNum(2).SetText("1");
        SetCellText(page.fpSpread(0), 1, 1, "free");  // rows 1 to 3 are free text
        SetCellText(page.fpSpread(0), 1, 3, "free");
        SetCellText(page.fpSpread(c.tab), c.col, c.row, "abc");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage(c.message);
        EXPECT_EQ(page.SSTab.Tab(), c.tab);
        EXPECT_EQ(page.fpSpread(c.tab).ActiveCol(), c.col);
        EXPECT_EQ(page.fpSpread(c.tab).ActiveRow(), c.row);
        EXPECT_TRUE(page.Visible());
        EXPECT_TRUE(Types().isEmpty());
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    }
}

TEST_F(TriaxialPage, PreviousWithAFailingCheckAsksAndYesMovesWithoutSaving)
{
    for (int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.CheckType(0).SetValue(1);
        SetCellText(page.fpSpread(0), 1, 5, "abc");
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(answer);
        page.cmdPrev.SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_EQ((*ui)->Transcript()[1].text,
                  "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n저장하지않고 진행하겠습니까?");
        EXPECT_EQ(page.Visible(), answer == forms::vbNo);
        EXPECT_TRUE(Types().isEmpty());
    }
}

TEST_F(TriaxialPage, TheCountBoxesSizeTheSpecimenGrids)
{
    frmTriaxialSand& page = ActivePage<frmTriaxialSand>();
    page.InitArray();
    page.SettingTriaxialSand();
    page.CheckType(0).SetValue(1);
    page.SSTab.SetTab(1);
    // Reached with the keyboard: the grid is laid out at once; the box keeps the focus for a second digit.
    page.txtTestNum(1).SetFocus();
    QTest::keyClick(&page.txtTestNum(1), Qt::Key_3);
    EXPECT_EQ(page.txtTestNum(1).Text(), "3");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(Headers(page.fpSpread(1), kTestCodeRow), QStringList({"BH001UD01CU01", "BH001UD01CU02", "BH001UD01CU03"}));
    EXPECT_EQ(page.CUGraphImage().size(), 7);
    EXPECT_FALSE(HoldsFocus(page, page.fpSpread(1)));

    struct Refused {
        const char* typed;
        const char* message;
    };
    for (const Refused& r : {Refused{"100", "주의: 최고 2 자리까지의 값을 입력하세요."}, Refused{"-1", "숫자를 입력하세요"},
                             Refused{".5", "숫자를 입력하세요"}, Refused{"a", "숫자를 입력하세요"}}) {
        SCOPED_TRACE(r.typed);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.txtTestNum(1).SetText(r.typed);
        ExpectMessage(r.message);
        // The box shows the count of the grid again: box and grid never disagree.
        EXPECT_EQ(page.txtTestNum(1).Text(), "3");
        EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    }
    // Enter or leaving an empty box lays nothing out, and the box shows the grid's count again.
    page.txtTestNum(1).SetText("");
    (*ui)->Clear();
    int enter = vb::keys::vbKeyReturn;
    page.txtTestNum(1).KeyDown.Raise(enter, 0);
    page.txtTestNum(1).Click.Raise();
    page.txtTestNum(1).LostFocus.Raise();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(page.txtTestNum(1).Text(), "3");
    EXPECT_TRUE(LogText().isEmpty());

    // After a click the count waits until the box is left: typing goes on in the box meanwhile.
    page.txtTestNum(1).SetFocus();
    page.txtTestNum(1).Click.Raise();
    page.txtTestNum(1).SetText("4");
    EXPECT_FALSE(HoldsFocus(page, page.fpSpread(1)));
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    page.fpSpread(1).SetFocus();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 4);
    EXPECT_EQ(page.TestNum(1), 4);
    EXPECT_EQ(page.CUGraphImage().size(), 9);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialPage, ARefusedSwitchKeepsTheSampleAndAGoodOneSavesIt)
{
    StoredUD01();
    StoredType("P0142BH001SS02", "CU", 40);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    SetCellText(page.fpSpread(0), 1, 6, "x");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmbSampleNum.SetListIndex(1);
    ExpectMessage("점착력에 숫자를 입력하세요");
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001UD01");
    EXPECT_EQ(page.SampleCode(), "P0142BH001UD01");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 6), "x");
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"11", "12"}));
    EXPECT_EQ(Types().size(), 2);

    // A save that fails refuses the switch too.
    (*ui)->Clear();
    SetCellText(page.fpSpread(0), 1, 6, "0.75");
    Exec("create trigger no_types before insert on GEO_TRIAXIAL_USUAL begin select raise(abort, 'forced'); end");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmbSampleNum.SetListIndex(1);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001UD01");
    EXPECT_EQ(Types().size(), 2);
    Exec("drop trigger no_types");

    (*ui)->Clear();
    page.cmbSampleNum.SetListIndex(1);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Types()[0].section('|', 6, 6), "0.75");
    EXPECT_EQ(page.SampleCode(), "P0142BH001SS02");
    EXPECT_EQ(gSampleCode, "P0142BH001SS02");
    EXPECT_EQ(Headers(page.fpSpread(0), 0), QStringList{"BH001SS02CU"});
    EXPECT_EQ(page.CheckType(0).Value(), 1);
    EXPECT_EQ(page.CheckType(1).Value(), 0);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);
    EXPECT_EQ(page.fpSpread(2).MaxCols(), 0);
    EXPECT_EQ(page.txtTestNum(2).Text(), "0");
}

TEST_F(TriaxialPage, ATypeStoredWithoutATypeOfSampleOrACodeShowsAndItsEditIsSaved)
{
    // A row another program wrote: no type of sample, a code that names no test.
    Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST, TRI_TYPEOFSAMPLE, TRI_PHI_U) "
         "values ('P0142BH001UD01', 'X', 'CU', NULL, 31)");
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    ASSERT_EQ(page.fpSpread(0).MaxCols(), 1);
    EXPECT_EQ(page.CheckType(0).Value(), 1);
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 1), "CU");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 5), "31");
    SetCellText(page.fpSpread(0), 1, 5, "33");
    ASSERT_TRUE(page.CheckTriaxialSand());
    ASSERT_TRUE(page.SaveTriaxialSand());
    // written under the code a tick gives the type; the edit was saved nowhere before
    EXPECT_EQ(Types(), QStringList{"P0142BH001UD01CU|CU|||~|33|~"});
    page.SettingTriaxialSand();
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 0), "BH001UD01CU");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 5), "33");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialPage, AHoleWithoutTriaxialSamplesShowsNothingOfThePreviousOne)
{
    StoredUD01();
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 2);
    SetCurrentHoleFromHeader("P0142BH002");
    page.InitArray();
    page.SettingTriaxialSand();
    EXPECT_EQ(page.cmbSampleNum.ListCount(), 0);
    EXPECT_EQ(page.SampleCode(), "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.fpSpread(i).MaxCols(), 0);
        EXPECT_EQ(page.txtTestNum(i).Text(), "0");
    }
    EXPECT_EQ(page.CheckType(0).Value(), 0);
    EXPECT_EQ(page.CUGraphImage().size(), 1);
    // nothing to hold a test type or a value typed (a save would drop them): the tabs and the picture
    // buttons take no input
    EXPECT_FALSE(page.CheckType(0).isEnabled());
    EXPECT_FALSE(page.fpSpread(0).isEnabled());
    EXPECT_FALSE(page.txtTestNum(1).isEnabled());
    EXPECT_FALSE(page.cmdPicture(0).isEnabled());
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Types().size(), 2);
    EXPECT_TRUE((*ui)->Transcript().empty());

    // Back on the borehole with a sample: the page takes input again.
    SetCurrentHoleFromHeader("P0142BH001");
    page.InitArray();
    page.SettingTriaxialSand();
    EXPECT_GT(page.cmbSampleNum.ListCount(), 0);
    EXPECT_TRUE(page.CheckType(0).isEnabled());
    EXPECT_TRUE(page.fpSpread(0).isEnabled());
    EXPECT_TRUE(page.cmdPicture(0).isEnabled());
}

TEST_F(TriaxialPage, NextAndPreviousReachTheSelectedPagesWithTheirFocus)
{
    const std::vector<Move> cases = {
        {{"ROCK_LOADPOINT", "ROCK_JOINTSHEAR"}, true,
         {"frmLoadPoint.InitArray", "frmLoadPoint.Setting", "frmLoadPoint.FocusFirstCell"}, "frmLoadPoint"},
        {{"SAND_CLASSIFICATION"}, false, {}, "frmClassification"},
        {{"ROCK_UNIXIAL"}, false, {}, "frmMeterial"},
    };
    for (const Move& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        Select(c.flags);
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.CheckType(0).SetValue(1);
        SetCellText(page.fpSpread(0), 1, 5, "33");
        ExpectMove(page, c);
        EXPECT_EQ(Types(), QStringList{"P0142BH001UD01CU|CU|||~|33|~"});
        if (QString(c.shown) == "frmClassification") {
            frmClassification& classification = forms::Instance<frmClassification>();
            EXPECT_EQ(classification.fpSpread.ActiveCol(), 1);
            EXPECT_EQ(classification.fpSpread.ActiveRow(), 3);
        }
    }
}

TEST_F(TriaxialSpecimens, AnInsertedColumnMovesThePicturePairsBehindIt)
{
    struct Case {
        long clicked;  // 0: nothing clicked
        QStringList values;
        QStringList pictures;
    };
    const std::vector<Case> cases = {
        {2, {"10", "20", "", "30", "40"}, {"a1.jpg", "a2.jpg", "b1.jpg", "b2.jpg", "0", "0", "c1.jpg", "c2.jpg", "d1.jpg", "d2.jpg"}},
        {0, {"", "10", "20", "30", "40"}, {"0", "0", "a1.jpg", "a2.jpg", "b1.jpg", "b2.jpg", "c1.jpg", "c2.jpg", "d1.jpg", "d2.jpg"}},
        {4, {"10", "20", "30", "40", ""}, {"a1.jpg", "a2.jpg", "b1.jpg", "b2.jpg", "c1.jpg", "c2.jpg", "d1.jpg", "d2.jpg", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        TearDown();
        SetUp();
        frmTriaxialSand& page = OpenWithSpecimens(4);
        if (c.clicked > 0) {
            SetActiveCell(page.fpSpread(1), c.clicked, 1);  // as the mouse click does
            page.fpSpread(1).Click(c.clicked, 1);
        }
        page.cmInsert(1).SetValue(true);
        EXPECT_EQ(page.txtTestNum(1).Text(), "5");
        EXPECT_EQ(Headers(page.fpSpread(1), 1), c.values);
        EXPECT_EQ(Pictures(page), c.pictures);
        EXPECT_EQ(Headers(page.fpSpread(1), kOrderRow), QStringList({"1", "2", "3", "4", "5"}));
        EXPECT_EQ(Headers(page.fpSpread(1), kTestCodeRow).last(), "BH001UD01CU05");
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

// The page numbers the others at once; the rows follow with the save.
TEST_F(TriaxialSpecimens, ADeletedSpecimenLeavesTheOthersNumbered)
{
    frmTriaxialSand& page = OpenWithSpecimens(3);
    const QStringList stored = Specimens("CU");
    SetActiveCell(page.fpSpread(1), 2, 1);
    page.cmDelete(1).SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(page.txtTestNum(1).Text(), "2");
    EXPECT_EQ(Headers(page.fpSpread(1), kTestCodeRow), QStringList({"BH001UD01CU01", "BH001UD01CU02"}));
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"10", "30"}));
    EXPECT_EQ(Pictures(page), QStringList({"a1.jpg", "a2.jpg", "c1.jpg", "c2.jpg"}));
    EXPECT_EQ(page.txtImageName(0).Text(), "");

    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Specimens("CU"), QStringList({"P0142BH001UD01CU|P0142BH001UD01CU01|1|10|a1.jpg|C:/from/a1.jpg",
                                            "P0142BH001UD01CU|P0142BH001UD01CU02|2|30|c1.jpg|C:/from/c1.jpg"}));
    page.SettingTriaxialSand();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 2);
}

// A save whose delete fails writes nothing: the rows stay as stored, the page keeps showing the delete.
TEST_F(TriaxialSpecimens, AFailingDeleteChangesNothing)
{
    frmTriaxialSand& page = OpenWithSpecimens(3);
    const QStringList stored = Specimens("CU");
    Exec("create trigger no_delete before delete on GEO_TRIAXIAL_CU begin select raise(abort, 'forced'); end");
    SetActiveCell(page.fpSpread(1), 2, 1);
    page.cmDelete(1).SetValue(true);
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveTriaxialSand());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 2);
    EXPECT_EQ(page.txtTestNum(1).Text(), "2");
    EXPECT_EQ(Pictures(page).size(), 4);
    EXPECT_TRUE(LogText().contains(" [Err]TriaxialSand-> SaveTriaxialSand "));
}

TEST_F(TriaxialSpecimens, DeletingOnAnEmptyGridDoesNothingAndTheLastSpecimenEmptiesTheCount)
{
    frmTriaxialSand& page = OpenWithSpecimens(0);
    page.cmDelete(1).SetValue(true);
    EXPECT_EQ(page.txtTestNum(1).Text(), "0");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);

    TearDown();
    SetUp();
    frmTriaxialSand& one = OpenWithSpecimens(1);
    one.fpSpread(1).Click(1, 1);
    one.cmDelete(1).SetValue(true);
    EXPECT_EQ(one.txtTestNum(1).Text(), "0");
    EXPECT_EQ(one.txtImageName(0).Text(), "");
    EXPECT_EQ(one.txtImageName(1).Text(), "");
    EXPECT_EQ(Specimens("CU").size(), 1);
    ASSERT_TRUE(one.SaveTriaxialSand());
    EXPECT_TRUE(Specimens("CU").isEmpty());
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(TriaxialSpecimens, APictureSharedBySpecimensGoesWithTheLastThatNamesIt)
{
    StoredType("P0142BH001UD01", "CU", 30);
    StoredSpecimen("P0142BH001UD01", "CU", 1, 10);
    StoredSpecimen("P0142BH001UD01", "CU", 2, 20);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    page.SSTab.SetTab(1);
    const QString picked = PickedPicture("stress.jpg", 40);
    const QString stored = Folder() + "/P0142BH001UD01CU_I2.jpg";
    for (long column : {1L, 2L}) {
        page.fpSpread(1).Click(column, 1);
        (*ui)->AnswerOpen(picked);
        page.cmdPicture(1).SetValue(true);
    }
    EXPECT_FALSE(QFile::exists(stored));  // not before the save
    EXPECT_EQ(page.txtImageName(1).Text(), picked);
    EXPECT_FALSE(page.Label_Img(1).Visible());
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Content(stored), Content(picked));
    EXPECT_EQ(Rows("select GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_TRIAXIAL_CU order by TRICU_TESTORDER"),
              QStringList({"P0142BH001UD01CU_I2.jpg|" + picked, "P0142BH001UD01CU_I2.jpg|" + picked}));

    page.fpSpread(1).Click(1, 1);
    page.cmbPic_Delete(1).SetValue(true);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Rows("select GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_TRIAXIAL_CU where TRICU_TESTORDER = 1"), QStringList{"~|~"});
    EXPECT_TRUE(QFile::exists(stored));  // CU02 still names it
    EXPECT_EQ(page.txtImageName(1).Text(), "");
    EXPECT_TRUE(page.Label_Img(1).Visible());

    page.fpSpread(1).Click(2, 1);
    EXPECT_EQ(page.txtImageName(1).Text(), picked);
    page.cmbPic_Delete(1).SetValue(true);
    EXPECT_TRUE(QFile::exists(stored));  // not before the save
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Rows("select count(*) from GEO_TRIAXIAL_CU where GRAPH_IMAGE2 is not null or GRAPH_LOCAL2 is not null"),
              QStringList{"0"});
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_TRUE((*ui)->Transcript().size() == 2u);  // the two file dialogs
}

TEST_F(TriaxialSpecimens, PicturesWantASpecimenColumnAndShowWhatIsStored)
{
    frmTriaxialSand& page = OpenWithSpecimens(1);
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // A summary click names no specimen: the message, no dialog, no file.
    page.fpSpread(0).Click(1, 2);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdPicture(slot).SetValue(true);
        ExpectMessage("샘플 컬럼을 선택하세요!");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmbPic_Delete(slot).SetValue(true);
        ExpectMessage("샘플 컬럼을 선택하세요!");
    }
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Rows("select GRAPH_IMAGE1 from GEO_TRIAXIAL_CU"), QStringList{"a1.jpg"});

    // Cancel changes nothing.
    (*ui)->Clear();
    page.fpSpread(1).Click(1, 1);
    const QStringList before = page.CUGraphImage();
    (*ui)->AnswerOpen("");
    page.cmdPicture(0).SetValue(true);
    EXPECT_EQ(page.CUGraphImage(), before);
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());

    // A click shows the specimen's pictures and where they came from; ".JPG" is not a stored picture.
    Exec("update GEO_TRIAXIAL_CU set GRAPH_IMAGE1 = 'P0142BH001UD01CU_I1.JPG', GRAPH_IMAGE2 = 'P0142BH001UD01CU_I2.jpg'");
    ASSERT_TRUE(QFile::copy(PickedPicture("x.jpg", 1), Folder() + "/P0142BH001UD01CU_I1.JPG"));
    ASSERT_TRUE(QFile::copy(PickedPicture("y.jpg", 2), Folder() + "/P0142BH001UD01CU_I2.jpg"));
    page.SettingTriaxialSand();
    page.fpSpread(1).Click(1, 3);
    EXPECT_EQ(page.txtImageName(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_EQ(page.txtImageName(1).Text(), "C:/from/a2.jpg");
    EXPECT_FALSE(page.Label_Img(1).Visible());
    EXPECT_EQ(page.SelIndex(), 1);
}

TEST_F(TriaxialSpecimens, ACountAppliedAfterAClickAddsAColumnWithItsPicturePair)
{
    frmTriaxialSand& page = OpenWithSpecimens(2);
    page.txtTestNum(1).Click.Raise();
    page.txtTestNum(1).SetText("3");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 2);
    page.txtTestNum(1).LostFocus.Raise();
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_EQ(page.TestNum(1), 3);
    EXPECT_EQ(Pictures(page), QStringList({"a1.jpg", "a2.jpg", "b1.jpg", "b2.jpg", "0", "0"}));
    EXPECT_EQ(Headers(page.fpSpread(1), kTestCodeRow).last(), "BH001UD01CU03");
}

// The tree follows the page order: the saved test shows its data mark while the borehole's end is
// asked about, and the borehole the order moves on to takes the red mark from the one it leaves.
namespace {

// Both boreholes with their headers: the tree shows their whole branches; both logs on.
class TriaxialPageInTree : public TriaxialPage {
protected:
    void SetUp() override
    {
        TriaxialPage::SetUp();
        gLogModuleErrors = true;
        for (const char* hole : {"P0142BH001", "P0142BH002"})
            Exec("insert or ignore into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LAYER_NUM) values ('P0142', ?, ?, 0)",
                 {QString::fromLatin1(hole), QString::fromLatin1(hole).right(3)});
        LoadProjectTree("None");
    }
};

}  // namespace

TEST_F(TriaxialPageInTree, TheMainWindowsSaveMarksTheTreeAtOnce)
{
    forms::TreeView& tree = ProjectTreeView();
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    EXPECT_EQ(tree.Nodes("BH001Sandtriaxial").Image(), 2);
    page.CheckType(0).SetValue(1);
    SetCellText(page.fpSpread(0), 1, 5, "33");
    forms::Instance<MainInfo>().FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Types(), QStringList{"P0142BH001UD01CU|CU|||~|33|~"});
    EXPECT_EQ(tree.Nodes("BH001Sandtriaxial").Image(), 1);
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(ErrLogText(kModuleLogFile), "");
}

TEST_F(TriaxialPageInTree, TheTreeMarksTheSavedTestAtOnceAndOnlyTheCurrentBoreholeIsRed)
{
    // The question about the next borehole answered as scripted, then as the real box a user answers:
    // the mark is looked at while the box is open.
    for (const bool realBox : {false, true}) {
        SCOPED_TRACE(realBox ? "the real box" : "a scripted answer");
        TearDown();
        SetUp();
        forms::TreeView& tree = ProjectTreeView();

        frmTriaxialSand& page = Open<frmTriaxialSand>();
        EXPECT_EQ(tree.Nodes("BH001Sandtriaxial").Image(), 2);
        EXPECT_EQ(tree.Nodes("BH001Hole").BackColor(), forms::vbRed);
        page.CheckType(0).SetValue(1);
        SetCellText(page.fpSpread(0), 1, 5, "33");
        int markWhileAsked = 0;
        QString asked;
        std::optional<RealMessageBoxes> boxes;
        QTimer look;
        if (realBox) {
            boxes.emplace(RealMessageBoxes::Answer::ClickYes);
            look.setInterval(5);
            QObject::connect(&look, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && box->isVisible() && asked.isEmpty()) {
                    asked = box->text();
                    markWhileAsked = tree.Nodes("BH001Sandtriaxial").Image();
                }
            });
            look.start();
        } else {
            (*ui)->AnswerMsgBox(forms::vbYes).Then([&](const ScriptedInteraction::Entry& question) {
                asked = question.text;
                markWhileAsked = tree.Nodes("BH001Sandtriaxial").Image();
            });
        }
        page.cmdNext.SetValue(true);
        look.stop();
        EXPECT_TRUE((*ui)->AllAnswered());
        EXPECT_EQ(asked, "BH001 의 시험 데이터 입력을 마쳣습니다.\r\n다음 시추공 데이터를 입력하시겠습니까?");
        if (boxes) {
            EXPECT_EQ(boxes->Texts(), QStringList{asked});
        }
        EXPECT_EQ(markWhileAsked, 1);
        EXPECT_EQ(tree.Nodes("BH001Sandtriaxial").Image(), 1);

        // The borehole page of the next borehole is current and red; the one left has its normal background.
        forms::Form* hole = LoadedDataPage("frmHole");
        ASSERT_TRUE(hole);
        EXPECT_TRUE(hole->Visible());
        EXPECT_EQ(gHoleCode, "P0142BH002");
        EXPECT_EQ(tree.Nodes("BH002Hole").BackColor(), forms::vbRed);
        EXPECT_NE(tree.Nodes("BH001Hole").BackColor(), forms::vbRed);

        // A double click on the first borehole's page node: that borehole takes the mark back.
        tree.SetSelectedItem(tree.Nodes("BH001Class"));
        tree.DblClick.Raise();
        EXPECT_EQ(gHoleCode, "P0142BH001");
        EXPECT_EQ(tree.Nodes("BH001Hole").BackColor(), forms::vbRed);
        EXPECT_NE(tree.Nodes("BH002Hole").BackColor(), forms::vbRed);
        EXPECT_EQ(LogText(), "");
        EXPECT_EQ(ErrLogText(kModuleLogFile), "");
    }
}

// A specimen column inserted is on the page only: the page holds input not stored, and nothing is written.
TEST_F(TriaxialSpecimens, AnInsertedColumnMarksThePageAsTyped)
{
    frmTriaxialSand& page = OpenWithSpecimens(2);
    const QStringList stored = Specimens("CU");
    ASSERT_FALSE(forms::InputTyped(page));
    page.fpSpread(1).Click(1, 1);
    page.cmInsert(1).SetValue(true);
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 3);
    EXPECT_TRUE(forms::InputTyped(page));
    EXPECT_EQ(Specimens("CU"), stored);
}

// A specimen deleted goes alone, with the save: another specimen's value typed stays on the page and is
// saved with it; a blank column an insert put before stored specimens is not taken for one of them.
TEST_F(TriaxialSpecimens, ADeleteRemovesTheSpecimenItNamesAndWritesNoOtherInput)
{
    frmTriaxialSand& page = OpenWithSpecimens(3);
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    OpenCellForTyping(page.fpSpread(1), 2, 1);
    TypeKeys(page.fpSpread(1), "25");
    PressKey(page.fpSpread(1), Qt::Key_Return);
    ASSERT_EQ(GetCellText(page.fpSpread(1), 2, 1), "25");
    const QStringList stored = Specimens("CU");
    SetActiveCell(page.fpSpread(1), 1, 1);
    page.cmDelete(1).SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"25", "30"}));
    EXPECT_TRUE(forms::InputTyped(page));

    // A blank specimen inserted first and deleted again: the stored ones stay as they are.
    page.fpSpread(1).Click(1, 1);
    SetActiveCell(page.fpSpread(1), 1, 1);
    page.cmInsert(1).SetValue(true);
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 3);
    SetActiveCell(page.fpSpread(1), 2, 1);
    ASSERT_EQ(GetCellText(page.fpSpread(1), 2, 1), "");
    page.cmDelete(1).SetValue(true);
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"25", "30"}));
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Specimens("CU"), QStringList({"P0142BH001UD01CU|P0142BH001UD01CU01|1|25|b1.jpg|C:/from/b1.jpg",
                                            "P0142BH001UD01CU|P0142BH001UD01CU02|2|30|c1.jpg|C:/from/c1.jpg"}));
}

// UU 2 -> 1 -> 2, by Tab and by a click and Enter: specimen 2 comes back with its stored values, code and
// picture (it came back blank, and its save wrote the blanks over the stored row), with no question.
TEST_F(TriaxialPage, AUUCountLoweredAndRaisedAgainShowsTheStoredSpecimen)
{
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "clicked, Enter" : "Tab");
        TearDown();
        SetUp();
        StoredUD01();
        const QStringList stored = Specimens("UU");
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        page.SSTab.SetTab(2);
        ASSERT_EQ(Headers(page.fpSpread(2), 1), QStringList({"21", "22"}));
        for (const char* count : {"1", "2"}) {
            if (clicked)
                ClickAndTypeCount(page.txtTestNum(2), count);
            else
                TypeSpecimenCount(page, 2, count);
        }
        EXPECT_EQ(page.fpSpread(2).MaxCols(), 2);
        EXPECT_EQ(Headers(page.fpSpread(2), 1), QStringList({"21", "22"}));
        EXPECT_EQ(Headers(page.fpSpread(2), kTestCodeRow), QStringList({"BH001UD01UU01", "BH001UD01UU02"}));
        EXPECT_EQ(page.UUGraphImage().mid(1), QStringList({"P0142BH001UD01UU_I1.jpg", "0", "0", "P0142BH001UD01UU_I2.jpg"}));
        EXPECT_TRUE((*ui)->Transcript().empty());
        ASSERT_TRUE(page.SaveTriaxialSand());
        EXPECT_EQ(Specimens("UU"), stored);
        EXPECT_EQ(SpecimenFaults(), QStringList());
    }
}

// 삽입 with a stored specimen cut off by a lower count: the insert changes the page only and always gives
// a blank specimen; the save writes every specimen shown under the number of its place (a blank one the
// page made stored blank), and a specimen still cut off goes only when the user says so. Let go by 저장 안 함,
// the insert leaves the stored specimens as they were.
TEST_F(TriaxialSpecimens, AnInsertBesideASpecimenCutOffByTheCountKeepsTheNumbersOneEach)
{
    frmTriaxialSand& page = OpenWithSpecimens(3);
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    const QStringList stored = Specimens("CU");
    TypeSpecimenCount(page, 1, "2");
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 2);
    page.fpSpread(1).Click(1, 1);
    page.cmInsert(1).SetValue(true);
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"10", "", "20"}));
    TypeSpecimenCount(page, 1, "4");
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"10", "", "20", "30"}));
    EXPECT_EQ(Specimens("CU"), stored);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Specimens("CU"), QStringList({"P0142BH001UD01CU|P0142BH001UD01CU01|1|10|a1.jpg|C:/from/a1.jpg",
                                            "P0142BH001UD01CU|P0142BH001UD01CU02|2|~|~|~",
                                            "P0142BH001UD01CU|P0142BH001UD01CU03|3|20|b1.jpg|C:/from/b1.jpg",
                                            "P0142BH001UD01CU|P0142BH001UD01CU04|4|30|c1.jpg|C:/from/c1.jpg"}));
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"10", "", "20", "30"}));
    EXPECT_EQ(SpecimenFaults(), QStringList());

    // Saved with the count lowered again: the specimen cut off goes after the question.
    TypeSpecimenCount(page, 1, "2");
    page.fpSpread(1).Click(1, 1);
    page.cmInsert(1).SetValue(true);
    SetCellText(page.fpSpread(1), 2, 1, "15");
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(page.SaveTriaxialSand());
    ExpectMessage("BH001UD01CU03, BH001UD01CU04 시험결과와 그 그림을 삭제하시겠습니까?", "확인");
    (*ui)->Clear();
    EXPECT_EQ(SpecimenFaults(), QStringList());
    page.SettingTriaxialSand();
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"10", "15", ""}));
    EXPECT_EQ(Headers(page.fpSpread(1), kOrderRow), QStringList({"1", "2", "3"}));

    // 삽입, then 저장 안 함: nothing of it is stored, and the page shows the stored specimens again.
    const QStringList saved = Specimens("CU");
    page.SSTab.SetTab(1);
    page.fpSpread(1).Click(1, 1);
    page.cmInsert(1).SetValue(true);
    (*ui)->AnswerMsgBox(forms::vbNo);
    ASSERT_TRUE(SettleUnsavedInput({&page}));
    EXPECT_EQ(Specimens("CU"), saved);
    frmTriaxialSand& again = Open<frmTriaxialSand>();
    again.SSTab.SetTab(1);
    EXPECT_EQ(again.txtTestNum(1).Text(), "3");
    EXPECT_EQ(Headers(again.fpSpread(1), kOrderRow), QStringList({"1", "2", "3"}));
}

// 삭제 of a stored specimen with another cut off by a lower count: the page shows the delete at once, the
// save deletes both (the one cut off after the question) and leaves no gap.
TEST_F(TriaxialSpecimens, ADeleteWithASpecimenCutOffByTheCountLeavesNoGap)
{
    frmTriaxialSand& page = OpenWithSpecimens(3);
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    const QStringList stored = Specimens("CU");
    TypeSpecimenCount(page, 1, "2");
    SetActiveCell(page.fpSpread(1), 1, 1);
    page.cmDelete(1).SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Specimens("CU"), stored);
    EXPECT_EQ(page.txtTestNum(1).Text(), "1");
    // The count raised again brings back the specimen it cut off.
    TypeSpecimenCount(page, 1, "2");
    EXPECT_EQ(Headers(page.fpSpread(1), 1), QStringList({"20", "30"}));
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Specimens("CU"), QStringList({"P0142BH001UD01CU|P0142BH001UD01CU01|1|20|b1.jpg|C:/from/b1.jpg",
                                            "P0142BH001UD01CU|P0142BH001UD01CU02|2|30|c1.jpg|C:/from/c1.jpg"}));
    EXPECT_EQ(SpecimenFaults(), QStringList());

    // Lowered again and saved: 예 deletes the one cut off.
    TypeSpecimenCount(page, 1, "1");
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(page.SaveTriaxialSand());
    ExpectMessage("BH001UD01CU02 시험결과와 그 그림을 삭제하시겠습니까?", "확인");
    EXPECT_EQ(Specimens("CU"), QStringList({"P0142BH001UD01CU|P0142BH001UD01CU01|1|20|b1.jpg|C:/from/b1.jpg"}));
    EXPECT_EQ(SpecimenFaults(), QStringList());
}

// Loading the page, on its borehole and on another one with samples of its own, writes nothing: the
// sample the load chooses first is no switch away from a sample whose grids the user filled.
TEST_F(TriaxialPage, LoadingThePageWritesNothing)
{
    StoredUD01();
    Sample("P0142BH002UD01", 2);
    Select({"SAND_TRIAXIAL"}, "P0142BH002");
    StoredType("P0142BH002UD01", "UU", 35);
    StoredSpecimen("P0142BH002UD01", "UU", 1, 31);
    const auto everything = [] {
        QStringList rows;
        for (const char* table : {"GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
            rows << Rows(QString("select '%1', * from %1 order by rowid").arg(table));
        return rows;
    };
    const QStringList before = everything();
    const QString changes = Rows("select total_changes()").value(0);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    ASSERT_EQ(page.SampleCode(), "P0142BH001UD01");
    for (const char* hole : {"P0142BH002", "P0142BH001", "P0142BH002"}) {
        SCOPED_TRACE(hole);
        SetCurrentHoleFromHeader(hole);
        page.InitArray();
        page.SettingTriaxialSand();
        EXPECT_EQ(page.SampleCode(), QString(hole) + "UD01");
        EXPECT_EQ(Rows("select total_changes()").value(0), changes);
    }
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// A test type unticked on the summary and the page saved (here by switching samples): the type's summary
// row goes and so do its specimens, stored before (after the question) or typed in its grid before the
// untick; no specimen is left without its test row.
TEST_F(TriaxialPage, AnUntickedTypeIsSavedWithoutItsSpecimens)
{
    struct Case {
        const char* name;
        bool stored;  // UD01 stored with both types and their specimens, else ticked and typed on the page
    };
    for (const Case& c : {Case{"stored types", true}, Case{"typed types", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The fixture's CR01 shares its number with UD01, which the sample page would never store.
        Exec("delete from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142BH001CR01'");
        if (c.stored)
            StoredUD01();
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        ASSERT_EQ(page.SampleCode(), "P0142BH001UD01");
        if (!c.stored) {
            QTest::mouseClick(&page.CheckType(0), Qt::LeftButton);
            QTest::mouseClick(&page.CheckType(1), Qt::LeftButton);
            for (int Index : {1, 2}) {
                page.SSTab.SetTab(Index);
                TypeSpecimenCount(page, Index, "2");
                SetCellText(page.fpSpread(Index), 1, 1, "5");
            }
            page.SSTab.SetTab(0);
        }
        ASSERT_EQ(page.CheckType(1).Value(), 1);
        QTest::mouseClick(&page.CheckType(1), Qt::LeftButton);
        ASSERT_EQ(page.CheckType(1).Value(), 0);
        ASSERT_EQ(Headers(page.fpSpread(0), 1), QStringList{"CU"});
        if (c.stored)
            (*ui)->AnswerMsgBox(forms::vbYes);
        page.cmbSampleNum.SetListIndex(1);
        ASSERT_NE(page.SampleCode(), "P0142BH001UD01");
        // The stored type goes once the user says so; a type never stored goes without a question.
        if (c.stored)
            ExpectMessage("BH001UD01UU 시험결과와 그 그림을 삭제하시겠습니까?", "확인");
        else
            EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows("select TRI_CODE from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = 'P0142BH001UD01'"),
                  QStringList{"P0142BH001UD01CU"});
        // Both CU specimens are stored, the one given nothing with its cells blank.
        EXPECT_EQ(Rows("select count(*) from GEO_TRIAXIAL_CU where TRI_CODE = 'P0142BH001UD01CU'"), QStringList{"2"});
        EXPECT_EQ(Rows("select TRIUU_TESTCODE from GEO_TRIAXIAL_UU"), QStringList());
        ExpectStoredRowsConsistent(*gConn);
    }
}
