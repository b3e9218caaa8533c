#include "tests/app/entry/HolePageFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSelectClass.h"
#include "app/foundation/ErrorLog.h"
#include "app/pagekit/Calendar.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QImage>
#include <cmath>
#include <optional>

TEST_F(HolePage, ControlsAndLists)
{
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.Caption(), "시추공 정보");
    EXPECT_EQ(Items(page.cbCoordinate), QStringList({"동해원점", "동부원점", "중부원점", "서부원점", "WGS84", "GRS80"}));
    EXPECT_EQ(Items(page.cboDirection), QStringList({"NE", "NW", "SE", "SW"}));
    EXPECT_EQ(Items(page.cboDia), QStringList({"EX", "AX", "BX", "NX", "HX", "PX"}));
    EXPECT_EQ(Items(page.cboMethod), QStringList({"회전수세식", "회전충격식", "와이어라인", "오거식", "충격식", "핸드오거"}));
    EXPECT_EQ(page.cbLdistrict.List(0), "서울특별시");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.optCoord(i).Caption(), QStringList({"Degree", "TM", "UTM", "UTMK"})[i]);
    EXPECT_EQ(page.optEL(1).Caption(), "-");
    EXPECT_EQ(page.SSTab1.TabCaption(0), "시추공 정보");
    EXPECT_EQ(page.SSTab1.TabCaption(1), "사진 정보");
    EXPECT_EQ(page.cmbPic_Delete(1).Caption(), "삭제");
    EXPECT_EQ(page.cmdInput.Caption(), "좌표 직접 입력");
    EXPECT_EQ(page.cmdHole.Caption(), "지도 선택 입력");
    // The middle districts follow the large one, in the table's order.
    page.cbLdistrict.SetText("부산광역시");
    EXPECT_EQ(page.cbMdistrict.List(0), "중구");
    EXPECT_TRUE(Items(page.cbMdistrict).contains("해운대구"));
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HolePage, AStoredBoreholeLoadsEveryField)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.txtPName.Text(), "Site");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB001");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    EXPECT_EQ(gHoleName, "BH-1");
    EXPECT_EQ(page.cbLdistrict.Text(), "서울특별시");
    EXPECT_EQ(page.cbMdistrict.Text(), "중구");
    EXPECT_EQ(page.txtSpos.Text(), "을지로 1가");
    EXPECT_EQ(page.cbCoordinate.Text(), "중부원점");
    EXPECT_EQ(Main().MidCurPosX, "198000.5");
    EXPECT_EQ(Main().MidCurPosY, "451000.25");
    EXPECT_TRUE(page.optCoord(1).Value());
    EXPECT_EQ(page.txtX.Text(), "198000.5");
    EXPECT_EQ(page.txtY.Text(), "451000.25");
    EXPECT_EQ(page.txtBoringBy.Text(), "김시추");
    EXPECT_EQ(page.txtInspectedBy.Text(), "이조사");
    EXPECT_EQ(page.txtSdate.Text(), "2007-05-01");
    EXPECT_EQ(page.txtEdate.Text(), "2007-05-20");
    // Below the datum: the amount with "-".
    EXPECT_EQ(page.txtEL.Text(), "12.5");
    EXPECT_TRUE(page.optEL(1).Value());
    EXPECT_EQ(page.txtWL.Text(), "3.5");
    EXPECT_TRUE(page.optWL(0).Value());
    EXPECT_EQ(page.txtEX.Text(), "비고 text");
    EXPECT_EQ(page.txtDepth.Text(), "25");
    EXPECT_EQ(page.txtCashingDepth.Text(), "6");
    EXPECT_EQ(page.txtLayerNum.Text(), "5");
    EXPECT_TRUE(page.cboDia.Visible());
    EXPECT_FALSE(page.txtDia.Visible());
    EXPECT_EQ(page.cboDia.Text(), "NX");
    EXPECT_EQ(page.txtMachine.Text(), "YBM");
    EXPECT_EQ(page.cboMethod.Text(), "와이어라인");
    EXPECT_EQ(page.cboDirection.Text(), "NE");
    EXPECT_EQ(page.txtAngle.Text(), "30");
    EXPECT_EQ(page.strPicName[1], "0");
    EXPECT_EQ(page.strPicLocal[2], "0");
    EXPECT_EQ(page.txtPic(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_EQ(page.txtSiteDesc.Text(), "현장");
    EXPECT_EQ(page.txtCoreDesc.Text(), "코어");
    EXPECT_EQ(page.strPicPath, gImagePath + "/HOLE");
    // The tree shows the borehole as current.
    EXPECT_EQ(ProjectTreeView().SelectedItem().Key(), "CB001Hole");
    EXPECT_EQ(ProjectTreeView().SelectedItem().BackColor(), forms::vbRed);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HolePage, LayerRowsGiveTheDepthAndTheCount)
{
    Exec(kStoredCB001);
    Exec("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO) values "
         "('P0142CB001', 'L1', 0, 5), ('P0142CB001', 'L2', 5, 20.5), ('P0142CB001', 'L3', 20.5, 12)");
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.txtDepth.Text(), "20.5");
    EXPECT_EQ(page.txtLayerNum.Text(), "3");
}

TEST_F(HolePage, ANewBoreholeKeepsOnlyTheSiteAndCrewOfTheOneBefore)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    ASSERT_EQ(page.txtBoringBy.Text(), "김시추");
    struct Kept {
        forms::TextBox* box;
        QString text;
    };
    const std::vector<Kept> kept{{&page.txtSpos, page.txtSpos.Text()},       {&page.txtSdate, page.txtSdate.Text()},
                                 {&page.txtEdate, page.txtEdate.Text()},     {&page.txtBoringBy, "김시추"},
                                 {&page.txtInspectedBy, page.txtInspectedBy.Text()}};
    const QStringList lists{page.cbLdistrict.Text(), page.cbMdistrict.Text(), page.cboDia.Text(), page.cboMethod.Text(),
                            page.cboDirection.Text()};
    const bool elPlus = page.optEL(0).Value();
    Load("P0142CB002");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB002");
    EXPECT_EQ(page.txtHoleNum.Text(), "");
    EXPECT_EQ(gHoleName, "");
    EXPECT_EQ(page.cbCoordinate.Text(), "중부원점");
    EXPECT_TRUE(page.optCoord(1).Value());
    EXPECT_TRUE(page.frmTM.Visible());
    EXPECT_EQ(Main().MidCurPosX, "");
    EXPECT_EQ(Main().MidCurPosY, "");
    // Position, levels, depths and descriptions are the new borehole's own: empty.
    for (forms::TextBox* box : {&page.txtX, &page.txtY, &page.txtEL, &page.txtWL, &page.txtDepth,
                                &page.txtCashingDepth, &page.txtLayerNum, &page.txtMachine, &page.txtAngle,
                                &page.txtEX, &page.txtSiteDesc, &page.txtCoreDesc, &page.txtPic(0), &page.txtPic(1)}) {
        SCOPED_TRACE(box->Name().toStdString());
        EXPECT_EQ(box->Text(), "");
    }
    EXPECT_EQ(page.strPicName[1], "0");
    EXPECT_EQ(page.strPicName[2], "0");
    // The site and crew stay for the next entry.
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.box->Name().toStdString());
        EXPECT_FALSE(k.text.isEmpty());
        EXPECT_EQ(k.box->Text(), k.text);
    }
    EXPECT_EQ((QStringList{page.cbLdistrict.Text(), page.cbMdistrict.Text(), page.cboDia.Text(), page.cboMethod.Text(),
                           page.cboDirection.Text()}),
              lists);
    EXPECT_EQ(page.optEL(0).Value(), elPlus);
    // Saving it writes none of CB001's own values.
    FillValid(page);
    page.txtSdate.SetText("2008-01-01");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_NAME, HOLE_DATE_FROM, HOLE_EL, HOLE_DESC", "P0142CB002"), QStringList{"BH-9|2008-01-01|~|"});
}

TEST_F(HolePage, AStoredBoreholeShowsNothingOfTheOneBefore)
{
    Exec(kStoredCB001);
    Exec("insert into GEO_HEADER (HOLE_CODE, HOLE_NAME) values ('P0142CB002', 'BH-2')");
    frmHole& page = Load("P0142CB001");
    ASSERT_EQ(page.txtBoringBy.Text(), "김시추");
    Load("P0142CB002");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-2");
    for (forms::TextBox* box : {&page.txtSpos, &page.txtBoringBy, &page.txtInspectedBy, &page.txtSdate, &page.txtEdate,
                                &page.txtEL, &page.txtWL, &page.txtDepth}) {
        SCOPED_TRACE(box->Name().toStdString());
        EXPECT_EQ(box->Text(), "");
    }
}

TEST_F(HolePage, NoCurrentBoreholeLoadsTheFirstOne)
{
    Exec(kStoredCB001);
    for (const char* none : {"", "P0142"}) {
        SCOPED_TRACE(none);
        SetCurrentHoleFromHeader(none);
        frmHole& page = Hole();
        page.SettingHole();
        EXPECT_EQ(gHoleCode, "P0142CB001");
        EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    }
}

TEST_F(HolePage, AProjectWithoutBoreholesGivesAnEmptyPage)
{
    Exec("update GEO_PROJECT_INFO set HOLE_CB_NUM = 0, HOLE_TESTPITT_NUM = 0, HOLE_ORGERBORING_NUM = 0");
    gHoleNums.clear();
    SetCurrentHole(QString(), QString());
    frmHole& page = Hole();
    EXPECT_EQ(page.txtHoleCode.Text(), "");
    EXPECT_EQ(page.cbCoordinate.Text(), "중부원점");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HolePage, AFailedLoadShowsOnlyWhatItReadOfThisBorehole)
{
    Exec(kStoredCB001);
    Exec(QString(kStoredCB001).replace("P0142CB001", "P0142CB002").replace("BH-1", "BH-2").replace("YBM", "XYZ"));
    frmHole& page = Load("P0142CB001");
    ASSERT_EQ(page.txtMachine.Text(), "YBM");
    // The layer table is gone: the load ends half way through CB002.
    Exec("alter table GEO_LAYER_INFO rename to GEO_LAYER_GONE");
    Load("P0142CB002");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-2");
    EXPECT_EQ(page.txtMachine.Text(), "");
    EXPECT_EQ(page.txtCashingDepth.Text(), "");
    EXPECT_EQ(page.cboDia.Text(), "");
    EXPECT_EQ(page.txtSiteDesc.Text(), "");
    EXPECT_TRUE(LogText().contains(" [Err]Hole -> SettingHole "));
}

TEST_F(HolePage, TypedDiameterForTestPitsAndHandAugers)
{
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_DIA) values ('P0142', 'P0142TP001', '1.2m')");
    frmHole& page = Load("P0142TP001");
    EXPECT_TRUE(page.txtDia.Visible());
    EXPECT_FALSE(page.cboDia.Visible());
    EXPECT_EQ(page.txtDia.Text(), "1.2m");
    Load("P0142HA001");
    EXPECT_TRUE(page.txtDia.Visible());
    Load("P0142CB001");
    EXPECT_FALSE(page.txtDia.Visible());
    EXPECT_TRUE(page.cboDia.Visible());
}

TEST_F(HolePage, ANullLevelShowsEmptyWithPlusAndAnUnknownItemLeavesTheListUnchosen)
{
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_EL, HOLE_DIA, HOLE_BORING_METHOD, BORING_DIRECTIOIN) "
         "values ('P0142', 'P0142CB001', null, 'ZZ', '없는 방법', '  ')");
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.txtEL.Text(), "");
    EXPECT_TRUE(page.optEL(0).Value());
    EXPECT_EQ(page.cboDia.ListIndex(), -1);
    EXPECT_EQ(page.cboMethod.ListIndex(), -1);
    EXPECT_EQ(page.cboDirection.ListIndex(), -1);
    EXPECT_EQ(page.txtAngle.Text(), "");
}

struct HoleCheckCase {
    const char* name;
    std::function<void(frmHole&)> change;
    const char* message;  // nullptr: passes
    const char* focus;
};

TEST_F(HolePage, CheckRunsItsFifteenStepsInOrder)
{
    auto set = [](forms::TextBox frmHole::*box, const char* text) {
        return [box, text](frmHole& page) { (page.*box).SetText(text); };
    };
    const HoleCheckCase cases[] = {
        {"large district", [](frmHole& p) { p.cbLdistrict.SetListIndex(-1); p.cbMdistrict.SetListIndex(-1); },
         "시추 위치를 입력하세요!", "cbLdistrict"},
        {"middle district", [](frmHole& p) { p.cbMdistrict.SetListIndex(-1); }, "시추 위치를 입력하세요!", "cbMdistrict"},
        {"system", [](frmHole& p) { p.cbCoordinate.SetListIndex(-1); }, "시추좌표 입력하세요!", "cbCoordinate"},
        {"longitude", [](frmHole& p) { p.cbCoordinate.SetText("GRS80"); p.txtlatitude.SetText("37"); },
         "경도를 입력 선택 하세요!", "txtlongitue"},
        {"latitude", [](frmHole& p) { p.cbCoordinate.SetText("WGS84"); p.txtlongitue.SetText("127"); },
         "위도를 입력 하세요!", "txtlatitude"},
        {"degrees only", [](frmHole& p) {
             p.cbCoordinate.SetText("GRS80");
             p.txtlongitue.SetText("127");
             p.txtlatitude.SetText("37");
         }, nullptr, nullptr},
        {"x", set(&frmHole::txtX, ""), "X좌표를 입력 하세요!", "txtX"},
        {"y", set(&frmHole::txtY, ""), "Y좌표를 입력 하세요!", "txtY"},
        {"driller", set(&frmHole::txtBoringBy, " "), "시추자를 입력 하세요!", "txtBoringBy"},
        {"inspector", set(&frmHole::txtInspectedBy, ""), "조사자를 입력 하세요!", "txtInspectedBy"},
        {"start", set(&frmHole::txtSdate, ""), "조사시작일을 입력 하세요!", "txtSdate"},
        {"end", set(&frmHole::txtEdate, ""), "조사종료일을 입력 하세요!", "txtEdate"},
        {"depth", set(&frmHole::txtDepth, ""), "굴진심도를 입력 하세요!", "txtDepth"},
        {"layers", set(&frmHole::txtLayerNum, ""), "지층수를 입력 하세요!", "txtLayerNum"},
        {"chosen diameter", [](frmHole& p) { p.cboDia.SetListIndex(-1); }, "시추공경을 입력해주세요!", "cboDia"},
        {"machine", set(&frmHole::txtMachine, ""), "시추장비를 입력하세요!", "txtMachine"},
        {"method", [](frmHole& p) { p.cboMethod.SetListIndex(-1); }, "시추방법을 입력하세요!", "cboMethod"},
        {"optional fields", [](frmHole& p) {
             for (forms::TextBox* b : {&p.txtHoleNum, &p.txtSpos, &p.txtEL, &p.txtWL, &p.txtCashingDepth, &p.txtEX,
                                       &p.txtAngle})
                 b->SetText("");
             p.cboDirection.SetListIndex(-1);
         }, nullptr, nullptr},
    };
    frmHole& page = ActivePage<frmHole>();
    for (const HoleCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load("P0142CB001");
        FillValid(page);
        c.change(page);
        (*ui)->Clear();
        page.txtEX.SetFocus();
        if (c.message)
            (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(page.CheckHoleData(), c.message == nullptr);
        if (!c.message) {
            EXPECT_TRUE((*ui)->Transcript().empty());
            continue;
        }
        ExpectCheckMessage(c.message);
        EXPECT_EQ(page.focusWidget(), &page.FindControl(c.focus)->Widget());
    }
}

TEST_F(HolePage, ATestPitIsCheckedOnItsTypedDiameter)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142TP001");
    FillValid(page);
    page.txtDia.SetText("");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.CheckHoleData());
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시추공경을 입력해주세요!"});
    EXPECT_EQ(page.focusWidget(), &page.txtDia);
}

TEST_F(HolePage, TheStoredRowOfATestPit)
{
    frmHole& page = Load("P0142TP001");
    FillValid(page);
    page.txtHoleNum.SetText("O'Brien's pit");
    page.cbCoordinate.SetText("GRS80");
    // A position held (as a pick on the map leaves it) and other degrees typed: the typed position is
    // the one stored.
    Main().MidCurPosX = "198,000.5";
    Main().MidCurPosY = "451,000.25";
    page.txtlongitue.SetText("127");
    page.txtlongitue1.SetText("3");
    page.txtlongitue2.SetText("05.5");
    page.txtlatitude.SetText(" 37 ");
    page.txtlatitude1.SetText("30");
    page.txtlatitude2.SetText("7");
    page.txtEL.SetText("12.5");
    page.optEL(1).SetValue(true);
    page.txtWL.SetText("");
    page.txtCashingDepth.SetText("");
    page.cboDirection.SetText("SW");
    page.txtAngle.SetText("15");
    page.txtEX.SetText("비고");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("PROJECT_CODE, HOLE_NAME, HOLE_ADMINISTRATIVE_DISTRICT, HOLE_COORDINATE, HOLE_LOCATION_TM_X, "
                     "HOLE_LOCATION_TM_Y, HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE, HOLE_TYPE, HOLE_EL, HOLE_WL, "
                     "HOLE_CASING_DEPTH, HOLE_DIA, HOLE_DESC, HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM, BORING_DIRECTIOIN, "
                     "SITE_PIC, CORE_LOCAL, HOLE_OR_TM_X",
                     "P0142TP001"),
              QStringList{"P0142|O'Brien's pit|110002을지로|6|204486.564632131|444415.835539698|127.03055|37.3007|Borig_EX|-12.5|~|~|100|"
                          "비고|25|5|SW15|0|0|~"});
    EXPECT_EQ(Rows("select typeof(HOLE_EL), typeof(HOLE_LOCATION_LATITUDE), typeof(HOLE_LAYER_NUM) from GEO_HEADER"),
              QStringList{"real|real|integer"});
    EXPECT_EQ(Header("HOLE_DB_INPUTDAY", "P0142TP001"), QStringList{QDate::currentDate().toString(Qt::ISODate)});
    EXPECT_EQ(gHoleName, "O'Brien's pit");
}

TEST_F(HolePage, HoleTypesAndCoordinatesOfTheCentralOrigin)
{
    struct Case {
        const char* code;
        const char* type;
    };
    for (const Case c : {Case{"P0142CB001", "Boring"}, Case{"P0142HA001", "Boring_Hand"}, Case{"P0142TP001", "Borig_EX"}}) {
        SCOPED_TRACE(c.code);
        frmHole& page = Load(c.code);
        FillValid(page);
        page.txtlongitue.SetText("127");  // not stored under a grid system
        ASSERT_TRUE(page.SaveHoleData());
        EXPECT_EQ(Header("HOLE_TYPE, HOLE_COORDINATE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, "
                         "HOLE_LOCATION_LONGITUDE, HOLE_OR_TM_X, HOLE_OR_TM_Y",
                         c.code),
                  QStringList{QString(c.type) + "|3|198000.5|451000.25|0|0|198000.5|451000.25"});
    }
}

TEST_F(HolePage, SavingTwiceKeepsOneRowAndAReloadShowsIt)
{
    frmHole& page = Load("P0142CB001");
    FillValid(page);
    page.txtEL.SetText("7.25");
    ASSERT_TRUE(page.SaveHoleData());
    page.txtMachine.SetText("Other");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Rows("select count(*) from GEO_HEADER"), QStringList{"1"});
    Load("P0142CB002");
    Load("P0142CB001");
    EXPECT_EQ(page.txtMachine.Text(), "Other");
    EXPECT_EQ(page.txtEL.Text(), "7.25");
    EXPECT_TRUE(page.optEL(0).Value());
    EXPECT_EQ(page.txtX.Text(), "198000.5");
}

TEST_F(HolePage, ASchemaWithoutTheRemarksColumn)
{
    Exec("alter table GEO_HEADER drop column HOLE_DESC");
    frmHole& page = Load("P0142CB001");
    FillValid(page);
    page.txtEX.SetText("lost");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_NAME, HOLE_DIA, HOLE_BORING_METHOD", "P0142CB001"), QStringList{"BH-9|NX|와이어라인"});
    Load("P0142CB001");
    EXPECT_EQ(page.txtEX.Text(), "");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-9");
}

TEST_F(HolePage, AFailedSaveIsToldAndKeepsTheOldRow)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    page.Show();
    page.txtMachine.SetText("New");
    FailOn("GEO_HEADER", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("시추공 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(Header("HOLE_NAME, HOLE_BORING_MACHINE", "P0142CB001"), QStringList{"BH-1|YBM"});
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(SelectClass(), nullptr);
    EXPECT_TRUE(LogText().contains(" [Err]Hole-> SaveHoleData "));
}

TEST_F(HolePage, ABoreholeWithoutAPositionIsRefusedBeforeAnythingIsWritten)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    // Without the conversion library nothing becomes the position: the failed conversion is told, then
    // the missing position.
    page.UseMeridexEx("NoSuchMeridexEx");
    Main().MidCurPosX.clear();
    Main().MidCurPosY.clear();
    page.txtMachine.SetText("New");
    page.cbCoordinate.SetText("동부원점");
    page.txtX.SetText("1");
    page.txtY.SetText("2");
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    EXPECT_TRUE(page.CheckHoleData());
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("좌표를 변환할 수 없습니다.\r\nFile not found: NoSuchMeridexEx"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ((*ui)->Transcript()[1].text, "좌표를 입력하세요.");
    EXPECT_EQ((*ui)->Transcript()[1].style, forms::vbOKOnly);
    EXPECT_EQ(Header("HOLE_BORING_MACHINE", "P0142CB001"), QStringList{"YBM"});
}

TEST_F(HolePage, NextSavesNamesTheTreeNodeAndOpensTheTestSelection)
{
    frmHole& page = Load("P0142CB002");
    page.Show();
    FillValid(page);
    page.txtHoleNum.SetText("북측");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB002"), QStringList{"북측"});
    const forms::Node node = ProjectTreeView().Nodes("CB002Hole");
    EXPECT_EQ(node.Text(), "CB002 (북측)");
    EXPECT_EQ(node.BackColor(), forms::vbRed);
    EXPECT_EQ(node.Image(), 1);
    EXPECT_FALSE(page.Visible());
    ASSERT_NE(SelectClass(), nullptr);
    EXPECT_TRUE(SelectClass()->Visible());
    // The test selection page shows the borehole just saved, focused on its first box.
    EXPECT_EQ(SelectClass()->txtHoleCode.Text(), "CB002");
    EXPECT_EQ(SelectClass()->txtHoleNum.Text(), "북측");
    EXPECT_EQ(SelectClass()->focusWidget(), &SelectClass()->ChkStandard(0));
}

// A single click in the tree makes another borehole current while the page still shows its own: Next
// saves, marks and opens the test selection of the borehole the page shows.
TEST_F(HolePage, NextAfterATreeClickOnAnotherBoreholeGoesOnWithThePagesOwn)
{
    frmHole& page = Load("P0142CB002");
    page.Show();
    FillValid(page);
    page.txtHoleNum.SetText("북측");
    ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("CB001Hole"));
    Main().TreeViewClick();
    ASSERT_EQ(gHoleCode, "P0142CB001");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB002"), QStringList{"북측"});
    EXPECT_TRUE(Header("HOLE_NAME", "P0142CB001").isEmpty());
    EXPECT_EQ(ProjectTreeView().Nodes("CB002Hole").Text(), "CB002 (북측)");
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Hole").Text(), "CB001");
    ASSERT_NE(SelectClass(), nullptr);
    EXPECT_TRUE(SelectClass()->Visible());
    EXPECT_EQ(SelectClass()->txtHoleCode.Text(), "CB002");
    EXPECT_EQ(SelectClass()->PageHole(), "P0142CB002");
    EXPECT_EQ(gHoleCode, "P0142CB002");
}

// The layer page takes the layer count from the header row the borehole page saved, also when it was
// loaded before with another count.
TEST_F(HolePage, TheLayerPageAfterTheTestSelectionShowsTheSavedLayerCount)
{
    for (const int count : {4, 2}) {
        SCOPED_TRACE(count);
        frmHole& page = Load("P0142CB002");
        page.Show();
        FillValid(page);
        page.txtLayerNum.SetText(QString::number(count));
        page.cmdNext.SetValue(true);
        ASSERT_NE(SelectClass(), nullptr);
        (*ui)->AnswerMsgBox(forms::vbYes);   // no test ticked: go on
        SelectClass()->cmdNext.SetValue(true);
        frmLayerInfo* layer = forms::IfLoaded<frmLayerInfo>();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->Visible());
        EXPECT_EQ(layer->nLayer(), count);
        EXPECT_EQ(layer->fpSpread.MaxRows(), count);
        layer->Hide();
    }
}

TEST_F(HolePage, NextWithAnIncompletePageStays)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시추 위치를 입력하세요!"});
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());
}

TEST_F(HolePage, PreviousAsksWhenIncompleteAndSavesWhenComplete)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbNo);
    page.cmdPrev.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[1].text, "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                                           "저장하지않고 진행하겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[1].style, forms::vbYesNo);
    EXPECT_TRUE(page.Visible());

    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbYes);
    page.cmdPrev.SetValue(true);
    EXPECT_FALSE(page.Visible());
    frmTopo* topo = forms::IfLoaded<frmTopo>();
    ASSERT_NE(topo, nullptr);
    EXPECT_TRUE(topo->Visible());
    EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());

    Load("P0142CB001");
    page.Show();
    FillValid(page);
    (*ui)->Clear();
    page.cmdPrev.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB001"), QStringList{"BH-9"});
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Hole").Image(), 1);
    EXPECT_TRUE(topo->Visible());
    EXPECT_EQ(topo->focusWidget(), &topo->txtTopography);
}

TEST_F(HolePage, FieldChecksWhileTyping)
{
    frmHole& page = ActivePage<frmHole>();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtAngle.SetText("3a");
    EXPECT_EQ(page.txtAngle.Text(), "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtLayerNum.SetText("123");
    EXPECT_EQ(page.txtLayerNum.Text(), "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtDepth.SetFocus();
    page.txtDepth.SetText("1234.5");
    page.txtMachine.SetFocus();
    EXPECT_EQ(page.txtDepth.Text(), "");
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"숫자를 입력하세요", "주의: 최고 2 자리까지의 값을 입력하세요.",
                                                       "입력값의 자릿수를 확인하세요.\r\n 예) ###.### "}));
    // Focus selects the whole text.
    page.txtBoringBy.SetText("김시추");
    page.txtBoringBy.SetFocus();
    EXPECT_EQ(page.txtBoringBy.selectedText(), "김시추");
}

// "1,5" typed into the casing depth is one and a half or fifteen: refused when the box is left, by the
// real box, and refused by a save that reaches it without the box being left; never stored as 15.
TEST_F(HolePage, ACasingDepthWithACommaThatGroupsNoThousandsIsRefused)
{
    Exec(kStoredCB001);
    Load("P0142CB001");
    frmHole& page = ActivePage<frmHole>();
    RealMessageBoxes boxes;
    QTest::mouseClick(&page.txtCashingDepth, Qt::LeftButton);
    PressKey(page.txtCashingDepth, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page.txtCashingDepth, "1,5");
    PressKey(page.txtCashingDepth, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtCashingDepth.Text(), "");
    EXPECT_EQ(QApplication::focusWidget(), &page.txtCashingDepth);
    TypeKeys(page.txtCashingDepth, "1.5");
    PressKey(page.txtCashingDepth, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1.5"});

    page.txtCashingDepth.SetText("1,5");
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[1].startsWith("시추공 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1.5"});
    // Thousands grouped by commas are a number.
    page.txtCashingDepth.SetText("1,000");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1000"});
}

TEST_F(HolePage, TheTreeOpensABoreholeAndFileSaveSavesIt)
{
    Exec(kStoredCB001);
    forms::TreeView& tree = ProjectTreeView();
    tree.SetSelectedItem(tree.Nodes("CB001Hole"));
    Main().TreeView_DblClick();
    frmHole* page = forms::IfLoaded<frmHole>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->txtHoleNum.Text(), "BH-1");
    page->txtHoleNum.SetText("BH-1a");
    Main().File_Save();
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB001"), QStringList{"BH-1a"});
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HolePage, TheDateButtonsFillTheirBoxesThroughTheCalendar)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    auto pick = [](const QDate& day) {
        Calendar* calendar = forms::IfLoaded<Calendar>();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(calendar->Visible());
        // Owned by the page: a click on the page does not put it behind the page.
        EXPECT_EQ(calendar->parentWidget(), forms::IfLoaded<frmHole>());
        EXPECT_TRUE(calendar->isWindow());
        EXPECT_EQ(calendar->windowType(), Qt::Dialog);
        EXPECT_EQ(calendar->windowModality(), Qt::NonModal);
        calendar->MonthView1.SetValue(day);
        calendar->MonthView1.DateDblClick.Raise(day);
    };
    page.cmdSdate.SetValue(true);
    pick(QDate(2007, 5, 16));
    page.cmdEdate.SetValue(true);
    pick(QDate(2007, 6, 1));
    EXPECT_EQ(page.txtSdate.Text(), "2007-05-16");
    EXPECT_EQ(page.txtEdate.Text(), "2007-06-01");
    // An end before the start is refused and removed again.
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdEdate.SetValue(true);
    pick(QDate(2007, 5, 1));
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시작기간 보다 종료기간의 날짜가 더 이전입니다. 다시 선택하세요."});
    EXPECT_EQ(page.txtEdate.Text(), "");
}

TEST_F(HolePage, DegreesAreCheckedAndPackedWithTheirLeadingZeros)
{
    struct Case {
        const char* longitude[3];
        const char* latitude[3];
        const char* message;  // nullptr: saved
        const char* stored;   // longitude|latitude
    };
    const Case cases[] = {
        {{"127", "3", "05.5"}, {"37", "03", "5.25"}, nullptr, "127.03055|37.030525"},
        {{"128", "0", "0"}, {"36", "59", "59.999"}, nullptr, "128|36.5959999"},
        {{"127", "", ""}, {"37", "3", ""}, nullptr, "127|37.03"},
        {{"127", "3", "x"}, {"37", "3", "5"}, "경도좌표를 숫자로 입력하세요", nullptr},
        {{"127", "3", "5"}, {"37", "b", "5"}, "위도좌표를 숫자로 입력하세요", nullptr},
    };
    frmHole& page = ActivePage<frmHole>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude[2]);
        Exec("delete from GEO_HEADER");
        Load("P0142CB001");
        FillValid(page);
        page.cbCoordinate.SetText("WGS84");
        Main().MidCurPosX = "198000";
        Main().MidCurPosY = "451000";
        forms::TextBox* boxes[] = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2,
                                   &page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
        for (int i = 0; i < 3; ++i) {
            boxes[i]->SetText(c.longitude[i]);
            boxes[i + 3]->SetText(c.latitude[i]);
        }
        (*ui)->Clear();
        if (c.message)
            (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(page.SaveHoleData(), c.message == nullptr);
        if (c.message) {
            ExpectCheckMessage(c.message);
            EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());
            continue;
        }
        EXPECT_EQ(Header("HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE, HOLE_COORDINATE", "P0142CB001"),
                  QStringList{QString(c.stored) + "|5"});
    }
}

TEST_F(HolePage, StoredPhotosAreShownWhenTheirFilesAreThere)
{
    ASSERT_TRUE(QDir().mkpath(gImagePath + "/HOLE"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(gImagePath + "/HOLE/P0142CB001_I1.jpg", "JPG"));
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, SITE_PIC, SITE_LOCAL, CORE_PIC, CORE_LOCAL) values "
         "('P0142', 'P0142CB001', 'P0142CB001_I1.jpg', '/picked/site.jpg', 'P0142CB001_I2.JPG', '/picked/core.jpg'), "
         "('P0142', 'P0142CB002', 'P0142CB002_I1.jpg', '/picked/gone.jpg', null, null)");
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.strPicName[1], "P0142CB001_I1.jpg");
    EXPECT_EQ(page.strPicLocal[1], "/picked/site.jpg");
    EXPECT_EQ(page.txtPic(0).Text(), "/picked/site.jpg");
    EXPECT_FALSE(page.Label_Img(0).Visible());
    EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());
    // Only ".jpg" in these letters is shown.
    EXPECT_EQ(page.txtPic(1).Text(), "/picked/core.jpg");
    EXPECT_TRUE(page.Label_Img(1).Visible());
    EXPECT_TRUE(page.Image1(1).Picture().IsEmpty());
    // A stored name whose file is gone: the box is emptied, the row stays.
    Load("P0142CB002");
    EXPECT_EQ(page.txtPic(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(page.Image1(0).Picture().IsEmpty());
    EXPECT_EQ(page.strPicName[2], "0");
    EXPECT_EQ(Header("SITE_PIC", "P0142CB002"), QStringList{"P0142CB002_I1.jpg"});
}

// A stored name is used as a path only as a plain file name of the borehole picture folder: a name
// read from the database with a path in it shows nothing, even where a picture lies at that path.
TEST_F(HolePage, AStoredPhotoNameWithAPathShowsNothing)
{
    ASSERT_TRUE(QDir().mkpath(gImagePath + "/HOLE/sub"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(gImagePath + "/HOLE/sub/P0142CB001_I1.jpg", "JPG"));
    ASSERT_TRUE(picture.save(gImagePath + "/P0142CB001_I2.jpg", "JPG"));
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, SITE_PIC, SITE_LOCAL, CORE_PIC, CORE_LOCAL) values "
         "('P0142', 'P0142CB001', 'sub/P0142CB001_I1.jpg', '/picked/site.jpg', '../P0142CB001_I2.jpg', "
         "'/picked/core.jpg')");
    frmHole& page = Load("P0142CB001");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(page.Label_Img(i).Visible()) << i;
        EXPECT_TRUE(page.Image1(i).Picture().IsEmpty()) << i;
    }
    // The names and the picked paths stay as stored.
    EXPECT_EQ(page.strPicName[1], "sub/P0142CB001_I1.jpg");
    EXPECT_EQ(page.txtPic(0).Text(), "/picked/site.jpg");
    EXPECT_EQ(page.txtPic(1).Text(), "/picked/core.jpg");
}

// --- Coordinate systems, conversion and range check ---

namespace {

// The reference position of the tests: Bessel TM127 (central origin) metres, as a map pick stores it.
const char* const kRefX = "198,000.5";
const char* const kRefY = "451,000.25";

// The same point in each system, computed with PROJ's cs2cs, independently of the page and MeridexEx:
//   Bessel origins: cs2cs +proj=tmerc +lat_0=38 +lon_0=127.00289027777778 +k=1 +x_0=200000 +y_0=500000
//     +ellps=bessel +to (the same with lon_0 125/129/131 plus the same 10.405")
//   datums: cs2cs EPSG:5174 EPSG:4737 | EPSG:5181 | EPSG:5179 | EPSG:32652 (EPSG's own Korean 1985 to
//     Korea 2000 shift, a few metres off the seven-parameter shift of the library: hence the tolerance)
struct SystemCase {
    const char* system;
    int option;   // optCoord selected for the show
    double x, y;  // easting and northing, or longitude and latitude in decimal degrees
    double tolerance;
};
const SystemCase kSystems[] = {
    {"중부원점", 1, 198000.5, 451000.25, 0.001},
    {"동부원점", 1, 21299.1584, 452923.1800, 0.01},
    {"서부원점", 1, 374701.2099, 452838.0408, 0.01},
    {"동해원점", 1, -155458.5408, 458613.3815, 0.01},
    {"WGS84", 0, 126.978157348, 37.561277849, 5e-5},
    {"WGS84", 2, 321425.7130, 4159060.8832, 5.0},
    {"GRS80", 0, 126.978157348, 37.561277849, 5e-5},
    {"GRS80", 1, 198070.1333, 451305.4300, 5.0},
    {"GRS80", 3, 953911.8441, 1951452.6321, 5.0},
};

double Joined(const forms::TextBox& d, const forms::TextBox& m, const forms::TextBox& s)
{
    return vb::CDbl(d.Text()) + vb::CDbl(m.Text()) / 60 + vb::CDbl(s.Text()) / 3600;
}

const QString kOutside = QStringLiteral("입력 좌표가 대한민국 좌표영역을 벚어납니다.\r\n다시 입력하세요!");

}  // namespace

class HoleCoordinates : public HolePage {
protected:
    // A stored borehole's page with the reference position held, shown in the chosen system and form.
    frmHole& Shown(const char* system, int option)
    {
        frmHole& page = ActivePage<frmHole>();
        Load("P0142CB001");
        Main().MidCurPosX = kRefX;
        Main().MidCurPosY = kRefY;
        page.cbCoordinate.SetText(system);
        page.CoordinateChange();
        if (!page.optCoord(option).Value())
            page.optCoord(option).SetValue(true);
        return page;
    }

    static bool Degrees(const frmHole& page) { return page.optCoord(0).Value() && page.frmNTM.Visible(); }

    static void ExpectShown(frmHole& page, const SystemCase& c)
    {
        if (c.option == 0) {
            EXPECT_NEAR(Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2), c.x, c.tolerance);
            EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), c.y, c.tolerance);
            EXPECT_EQ(page.txtX.Text(), "");  // nothing of another system stays behind
        } else {
            EXPECT_NEAR(vb::CDbl(page.txtX.Text()), c.x, c.tolerance);
            EXPECT_NEAR(vb::CDbl(page.txtY.Text()), c.y, c.tolerance);
            EXPECT_FALSE(page.txtX.Text().contains(','));
            EXPECT_EQ(page.txtlongitue.Text(), "");
        }
    }
};

TEST_F(HoleCoordinates, TheReferencePositionIsShownInEverySystemAndForm)
{
    for (const SystemCase& c : kSystems) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.option));
        frmHole& page = Shown(c.system, c.option);
        EXPECT_EQ(page.frmNTM.Visible(), c.option == 0);
        EXPECT_EQ(page.frmTM.Visible(), c.option != 0);
        ExpectShown(page, c);
        EXPECT_EQ(Main().MidCurPosX, kRefX);  // a show never writes the reference position
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

TEST_F(HoleCoordinates, TypedCoordinatesOfEverySystemAreTakenIntoTheReferencePosition)
{
    for (const SystemCase& c : kSystems) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.option));
        frmHole& page = Shown(c.system, c.option);
        // A new borehole's position typed in this system: nothing held yet.
        Main().MidCurPosX.clear();
        Main().MidCurPosY.clear();
        if (c.option == 0) {
            auto split = [](double value, forms::TextBox& d, forms::TextBox& m, forms::TextBox& s) {
                const double degrees = std::floor(value);
                const double minutes = std::floor((value - degrees) * 60);
                d.SetText(vb::CStr(degrees));
                m.SetText(vb::CStr(minutes));
                s.SetText(vb::Format(((value - degrees) * 60 - minutes) * 60, "0.000000"));
            };
            split(c.x, page.txtlongitue, page.txtlongitue1, page.txtlongitue2);
            split(c.y, page.txtlatitude, page.txtlatitude1, page.txtlatitude2);
        } else {
            page.txtX.SetText(vb::Format(c.x, "0.0000"));
            page.txtY.SetText(vb::Format(c.y, "0.0000"));
        }
        page.cbCoordinate.DropDown.Raise();
        const double tolerance = c.option == 0 || c.tolerance > 1 ? 5.0 : 0.01;
        EXPECT_NEAR(vb::CDbl(Main().MidCurPosX), 198000.5, tolerance);
        EXPECT_NEAR(vb::CDbl(Main().MidCurPosY), 451000.25, tolerance);
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

TEST_F(HoleCoordinates, PackedDegreesAreSplitIntoDegreesMinutesAndSeconds)
{
    frmHole& page = Shown("GRS80", 0);
    // 126.978157348 degrees: 126 degrees 58 minutes 41.37 seconds.
    EXPECT_EQ(page.txtlongitue.Text(), "126");
    EXPECT_EQ(page.txtlongitue1.Text(), "58");
    EXPECT_EQ(page.txtlongitue2.Text().left(5), "41.36");
    EXPECT_EQ(page.txtlatitude.Text(), "37");
    EXPECT_EQ(page.txtlatitude1.Text(), "33");
    EXPECT_EQ(page.txtlatitude2.Text().left(3), "40.");
    // Minutes and seconds keep two digits before the seconds' point.
    for (const forms::TextBox* seconds : {&page.txtlongitue2, &page.txtlatitude2})
        EXPECT_EQ(seconds->Text().indexOf('.'), 2);
}

TEST_F(HoleCoordinates, BesselOriginsOfferOnlyTheGridAndDatumsResetToDegrees)
{
    frmHole& page = Shown("WGS84", 2);
    EXPECT_TRUE(page.optCoord(2).Value());  // the click kept the chosen option
    EXPECT_TRUE(page.frmTM.Visible());
    for (const char* system : {"동해원점", "동부원점", "중부원점", "서부원점"}) {
        SCOPED_TRACE(system);
        page.cbCoordinate.SetText(system);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.optCoord(i).Enabled(), i == 1);
            EXPECT_EQ(page.optCoord(i).Value(), i == 1);
        }
        EXPECT_TRUE(page.frmTM.Visible());
        EXPECT_FALSE(page.frmNTM.Visible());
    }
    struct Datum {
        const char* system;
        bool enabled[4];
    };
    for (const Datum d : {Datum{"WGS84", {true, false, true, false}}, Datum{"GRS80", {true, true, false, true}}}) {
        SCOPED_TRACE(d.system);
        page.cbCoordinate.SetText(d.system);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.optCoord(i).Enabled(), d.enabled[i]);
            EXPECT_EQ(page.optCoord(i).Value(), i == 0);
        }
        EXPECT_TRUE(Degrees(page));
        // Another form and back: the frame follows the option.
        page.optCoord(d.enabled[1] ? 1 : 2).SetValue(true);
        EXPECT_TRUE(page.frmTM.Visible());
        EXPECT_FALSE(page.txtX.Text().isEmpty());
        // A map pick shows the new position and goes back to degrees.
        page.CoordinateChange();
        EXPECT_TRUE(Degrees(page));
        EXPECT_FALSE(page.txtlongitue.Text().isEmpty());
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, ATypedPositionIsTakenWhenTheSystemIsSwitchedEvenWhileOneIsHeld)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");  // a new borehole: no position, "중부원점"
    ASSERT_EQ(page.cbCoordinate.Text(), "중부원점");
    page.txtX.SetText(kRefX);
    page.txtY.SetText(kRefY);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ(Main().MidCurPosX, kRefX);  // the central origin keeps the typed text
    page.cbCoordinate.SetText("GRS80");
    EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), 37.561277849, 5e-5);

    // Back to the central origin: the held position shows; opening the list without typing keeps it.
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("중부원점");
    EXPECT_EQ(page.txtX.Text(), "198000.5");
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ(Main().MidCurPosX, kRefX);

    // Another position typed while one is held: the switch takes it, not the old one.
    page.txtX.SetText("250000");
    page.txtY.SetText("450000");
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("동부원점");
    EXPECT_EQ(Main().MidCurPosX, "250000");
    EXPECT_EQ(Main().MidCurPosY, "450000");
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("중부원점");
    EXPECT_EQ(page.txtX.Text(), "250000.");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, OpeningTheListTakesNothingFromIncompleteBoxes)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    struct Case {
        const char* x;
        const char* y;
    };
    for (const Case c : {Case{"", "451000"}, Case{"198000", ""}}) {
        page.txtX.SetText(c.x);
        page.txtY.SetText(c.y);
        page.cbCoordinate.DropDown.Raise();
        EXPECT_EQ(Main().MidCurPosX, "");
        EXPECT_EQ(Main().MidCurPosY, "");
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, AZeroReferencePositionIsToldAndChangesNothing)
{
    frmHole& page = Shown("동부원점", 1);
    const QString shown = page.txtX.Text();
    Main().MidCurPosX = "0";
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.CoordinateChange();
    ASSERT_EQ((*ui)->Messages(), std::vector<QString>{"*** ConvertCoordinate ***    MIdCurPos X/Y == 0"});
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly);
    EXPECT_EQ(page.txtX.Text(), shown);
}

// Under "WGS84" and "GRS80" the page keeps the position only as Bessel TM127 metres: a load shows them in
// degrees and a save takes typed degrees into them, each conversion from height 0. The ellipsoidal height
// the datum shift gives on the Bessel side (some -70 to -95 m in Korea) is dropped in between, so degrees
// taken into the grid come back a few millimetres off (about 1.1e-4 to 1.7e-4 seconds south and 0.7e-4 to
// 1.3e-4 seconds east); the row keeps the degrees as they were shown. A position shown and not typed over
// is saved as it is held, however often: it would otherwise move by those millimetres at every save.
TEST_F(HoleCoordinates, ASavedDatumPositionIsShownAgainFromItsGridPosition)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    page.Show();
    page.cbCoordinate.DropDown.Raise();  // a position is held and nothing was typed: nothing is taken
    page.cbCoordinate.SetText("GRS80");
    ASSERT_TRUE(Degrees(page));
    forms::TextBox* const boxes[] = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2,
                                     &page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
    auto shown = [&boxes] {
        QStringList texts;
        for (const forms::TextBox* box : boxes)
            texts << box->Text();
        return texts;
    };
    auto row = [] {
        return Header("HOLE_COORDINATE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LONGITUDE, "
                      "HOLE_LOCATION_LATITUDE",
                      "P0142CB001")
            .value(0)
            .split('|');
    };
    auto packed = [](const QStringList& t, int i) {
        return (t[i] + "." + t[i + 1] + QString(t[i + 2]).remove('.')).toDouble();
    };

    // Saved and loaded again five times, nothing typed: the grid position stays to the last digit.
    const QStringList first = shown();
    for (int save = 1; save <= 5; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(page.SaveHoleData());
        const QStringList stored = row();
        ASSERT_EQ(stored.size(), 5);
        EXPECT_EQ(stored[0], "6");
        EXPECT_EQ(stored[1], "198000.5");
        EXPECT_EQ(stored[2], "451000.25");
        EXPECT_DOUBLE_EQ(stored[3].toDouble(), packed(first, 0));
        EXPECT_DOUBLE_EQ(stored[4].toDouble(), packed(first, 3));
        Load("P0142CB002");
        Load("P0142CB001");
        ASSERT_TRUE(Degrees(page));
        EXPECT_EQ(shown(), first);
    }

    // Typed degrees are taken: the row holds the grid position they convert to.
    ASSERT_NE(page.txtlatitude2.Text(), "30.5");
    page.txtlatitude2.SetText("30.5");
    const QStringList saved = shown();
    const double longitude = Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2);
    const double latitude = Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2);
    page.cmdNext.SetValue(true);
    ASSERT_TRUE((*ui)->Transcript().empty());
    ASSERT_FALSE(page.Visible());
    MeridexExCalls meridex;
    double northing = 0, easting = 0;
    meridex.Datum(MeridexExNames::GRS80Geodetic_to_BesselTM127, 1, latitude, longitude, northing, easting);
    const QStringList stored = row();
    ASSERT_EQ(stored.size(), 5);
    EXPECT_NEAR(stored[1].toDouble(), easting, 1e-6);
    EXPECT_NEAR(stored[2].toDouble(), northing, 1e-6);
    EXPECT_DOUBLE_EQ(stored[3].toDouble(), packed(saved, 0));
    EXPECT_DOUBLE_EQ(stored[4].toDouble(), packed(saved, 3));
    EXPECT_GT(std::fabs(stored[2].toDouble() - 451000.25), 1.0);

    // Loaded again: the stored grid position shown in degrees, the seconds a round trip off those saved.
    Load("P0142CB002");
    Load("P0142CB001");
    ASSERT_EQ(page.cbCoordinate.Text(), "GRS80");
    ASSERT_TRUE(Degrees(page));
    double shownLatitude = 0, shownLongitude = 0;
    meridex.Datum(MeridexExNames::BesselTM127_to_GRS80Geodetic, 2, stored[2].toDouble(), stored[1].toDouble(),
                  shownLatitude, shownLongitude);
    // (the boxes show the degrees to some 14 digits: micrometres)
    EXPECT_NEAR(Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2), shownLongitude, 1e-10);
    EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), shownLatitude, 1e-10);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(boxes[i]->Text(), saved[i]);
    const double east = page.txtlongitue2.Text().toDouble() - saved[2].toDouble();
    const double north = page.txtlatitude2.Text().toDouble() - saved[5].toDouble();
    EXPECT_LT(std::fabs(east), 2e-4);
    EXPECT_LT(std::fabs(north), 2e-4);
}

TEST_F(HoleCoordinates, AFailedConversionIsToldAndLeavesNoNumbersOfAnotherSystem)
{
    struct Case {
        const char* name;
        const char* library;  // nullptr: the real one
        const char* refX;
        const char* message;  // start of the second line
    };
    const Case cases[] = {
        {"missing library", "NoSuchMeridexEx", kRefX, "File not found: NoSuchMeridexEx"},
        {"reference no number", nullptr, "abc", "Type mismatch"},
        {"point out of reach", nullptr, "1e200", "MeridexEx could not convert the point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmHole& page = Shown("중부원점", 1);
        page.UseMeridexEx(c.library ? QString(c.library) : QString());
        Main().MidCurPosX = c.refX;
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cbCoordinate.SetText("동부원점");
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith(QString("좌표를 변환할 수 없습니다.\r\n") + c.message))
            << (*ui)->Transcript()[0].text.toStdString();
        EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
        EXPECT_EQ(page.txtX.Text(), "");  // not the central origin's 198000.5
        EXPECT_EQ(page.txtY.Text(), "");
        EXPECT_EQ(Main().MidCurPosX, c.refX);
        EXPECT_TRUE(LogText().contains(" [Err]Hole-> ConvertCoordinate "));
        page.UseMeridexEx(QString());
    }
}

TEST_F(HoleCoordinates, TheCaptureFlagIsClearedWhenTheCaptureFails)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    page.cbCoordinate.SetText("동부원점");
    page.UseMeridexEx("NoSuchMeridexEx");
    page.txtX.SetText("21299");
    page.txtY.SetText("452923");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ(Main().MidCurPosX, "");
    page.UseMeridexEx(QString());
    // Were the flag still set, the pick would capture again and keep the options as they were.
    page.cbCoordinate.SetText("GRS80");
    EXPECT_TRUE(Degrees(page));
    EXPECT_EQ(page.txtlongitue.Text(), "");
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
}

struct RangeCase {
    const char* system;
    int option;
    const char* box;        // the box left
    QStringList texts;      // grid X, Y, or the three degree boxes of the axis
    bool refused;
};

TEST_F(HoleCoordinates, LeavingABoxChecksTheRangeOfKorea)
{
    const RangeCase cases[] = {
        // Central origin: inclusive bounds on the unrounded value.
        {"중부원점", 1, "txtX", {"549999.5"}, false},
        {"중부원점", 1, "txtX", {"550000"}, false},
        {"중부원점", 1, "txtX", {"550000.01"}, true},
        {"중부원점", 1, "txtX", {"-20000"}, false},
        {"중부원점", 1, "txtX", {"-20000.5"}, true},
        {"중부원점", 1, "txtY", {"-44000"}, false},
        {"중부원점", 1, "txtY", {"-44000.1"}, true},
        {"중부원점", 1, "txtY", {"560000"}, false},
        {"중부원점", 1, "txtY", {"560000.1"}, true},
        // Other origins are converted first: 400000 on the eastern origin is far east of the extent.
        {"동부원점", 1, "txtX", {"21299"}, false},
        {"동부원점", 1, "txtX", {"400000"}, true},
        {"서부원점", 1, "txtX", {"374701"}, false},
        {"동해원점", 1, "txtY", {"458613"}, false},
        // Degrees: southern Jeju (33.2), Gangneung (37.75), Chuncheon (37.88), Ulleung (130.9) are inside.
        {"GRS80", 0, "txtlatitude", {"33", "12", "0"}, false},
        {"GRS80", 0, "txtlatitude", {"37", "45", "0"}, false},
        {"WGS84", 0, "txtlatitude2", {"37", "52", "48"}, false},
        {"WGS84", 0, "txtlongitue1", {"130", "54", "0"}, false},
        {"GRS80", 0, "txtlongitue", {"124", "30", "0"}, false},
        {"GRS80", 0, "txtlongitue", {"123", "59", "59"}, true},
        {"GRS80", 0, "txtlongitue", {"131", "0", "1"}, true},
        {"WGS84", 0, "txtlatitude", {"32", "59", "59"}, true},
        {"WGS84", 0, "txtlatitude", {"38", "0", "1"}, true},
        // Datum grids: converted into the central origin.
        {"GRS80", 1, "txtX", {"198070"}, false},
        {"GRS80", 1, "txtY", {"451305"}, false},
        {"GRS80", 1, "txtX", {"600000"}, true},
        {"GRS80", 3, "txtY", {"1951452"}, false},
        {"GRS80", 3, "txtY", {"2600000"}, true},
        {"WGS84", 2, "txtX", {"321425"}, false},
        {"WGS84", 2, "txtY", {"4159060"}, false},
        {"WGS84", 2, "txtY", {"3600000"}, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.box + " " + c.texts.join(' ').toStdString());
        frmHole& page = Shown(c.system, c.option);
        const QString box = c.box;
        const bool degrees = box.startsWith("txtl");
        const bool isX = box == "txtX" || box.startsWith("txtlongitue");
        std::vector<forms::TextBox*> boxes;
        if (!degrees)
            boxes = {isX ? &page.txtX : &page.txtY};
        else if (isX)
            boxes = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2};
        else
            boxes = {&page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->SetText(c.texts[static_cast<qsizetype>(i)]);
        forms::TextBox* other = degrees ? (isX ? &page.txtlatitude : &page.txtlongitue) : (isX ? &page.txtY : &page.txtX);
        const QString otherText = other->Text();
        (*ui)->Clear();
        if (c.refused)
            (*ui)->AnswerMsgBox(forms::vbOK);
        dynamic_cast<forms::TextBox*>(page.FindControl(box))->LostFocus.Raise();
        if (!c.refused) {
            EXPECT_TRUE((*ui)->Transcript().empty());
            EXPECT_EQ(boxes[0]->Text(), c.texts[0]);
            continue;
        }
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, kOutside);
        EXPECT_EQ((*ui)->Transcript()[0].title, "알림");
        EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly + forms::vbInformation);
        for (const forms::TextBox* emptied : boxes)
            EXPECT_EQ(emptied->Text(), "");  // the box that held the refused value
        EXPECT_EQ(other->Text(), otherText);
    }
}

TEST_F(HoleCoordinates, GridBoxesRefuseLettersWhileTypedAndChecksAreQuietForIncompleteDegrees)
{
    frmHole& page = Shown("중부원점", 1);
    (*ui)->Clear();
    page.txtY.SetText("-");  // a northing may begin with a minus sign
    EXPECT_EQ(page.txtY.Text(), "-");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtX.SetText("-");
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtX.Text(), "");
    // Leaving an emptied grid box: the box check tells, the range check says nothing more.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtX.LostFocus.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"TM(X)좌표를 숫자로 입력하세요"});
    page.txtX.SetText("198000");  // the box keeps the focus and is left when its frame goes

    // Degrees with the degrees box empty: nothing to check.
    page.cbCoordinate.SetText("GRS80");
    page.txtlongitue.SetText("");
    page.txtlongitue1.SetText("30");
    (*ui)->Clear();
    page.txtlongitue1.LostFocus.Raise();
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(page.txtlongitue1.Text(), "30");
}

TEST_F(HoleCoordinates, OpeningTheListChecksTheTypedBoxesBeforeTakingThem)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    // A zero X: the box check tells, empties the box and nothing is taken.
    page.txtX.SetText("0");
    page.txtY.SetText("451000");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"TM(X)좌표를 숫자로 입력하세요"});
    EXPECT_EQ(page.txtX.Text(), "");
    EXPECT_EQ(Main().MidCurPosX, "");
    // A reference position of "0" counts as none held: the capture tells of it and takes nothing.
    (*ui)->Clear();
    Main().MidCurPosX = "0";
    Main().MidCurPosY = "0";
    page.txtX.SetText("198000");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"*** ConvertCoordinate ***    MIdCurPos X/Y == 0"});
    EXPECT_EQ(Main().MidCurPosX, "0");
}

TEST_F(HoleCoordinates, ASaveWhosePositionCannotBeConvertedKeepsTheOldRow)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");  // a position is held
    page.cbCoordinate.SetText("GRS80");
    page.UseMeridexEx("NoSuchMeridexEx");
    page.txtlongitue.SetText("128");  // another position typed
    page.txtMachine.SetText("New");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ((*ui)->Transcript()[1].text, "좌표를 입력하세요.");
    EXPECT_EQ(Header("HOLE_BORING_MACHINE, HOLE_LOCATION_TM_X", "P0142CB001"), QStringList{"YBM|198000.5"});
    page.UseMeridexEx(QString());
}

// A control character pasted with a number into a number box (a NUL before "0.5" in 심도) is refused at
// the box the moment it comes in, as a letter is refused there: the box says "숫자를 입력하세요", gets back
// what it held before the paste and keeps the focus, so that a save made without leaving the box meets no such text and logs nothing.
// The number pasted again is saved. With the real box and with the scripted one.
TEST_F(HolePage, AControlCharacterPastedIntoANumberBoxIsRefusedAtTheBox)
{
    struct Case {
        const char* what;
        forms::TextBox frmHole::*box;
        QString pasted;
        const char* column;
    };
    const Case cases[] = {
        {"a NUL before the depth", &frmHole::txtDepth, QString(QChar(0)) + "0.5", "HOLE_TOTAL_DEPTH"},
        {"a control character after the casing depth", &frmHole::txtCashingDepth, "0.5" + QString(QChar(1)),
         "HOLE_CASING_DEPTH"},
    };
    Exec(kStoredCB001);
    for (const bool real : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (real ? ", real box" : ", scripted box"));
            Exec(QStringLiteral("update GEO_HEADER set %1 = 9").arg(QString::fromLatin1(c.column)));
            (*ui)->Clear();
            Load("P0142CB001");
            frmHole& page = ActivePage<frmHole>();
            forms::TextBox& box = page.*c.box;
            std::optional<RealMessageBoxes> boxes;
            if (real)
                boxes.emplace();
            else
                (*ui)->AnswerMsgBox();
            QTest::mouseClick(&box, Qt::LeftButton);
            PressKey(box, Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(c.pasted);
            PressKey(box, Qt::Key_V, Qt::ControlModifier);
            const std::vector<QString> scripted = (*ui)->Messages();
            EXPECT_EQ(real ? boxes->Texts() : QStringList(scripted.begin(), scripted.end()), QStringList{"숫자를 입력하세요"});
            EXPECT_EQ(box.Text(), "9");  // what it held before: nothing of the paste
            EXPECT_EQ(QApplication::focusWidget(), &box);
            QApplication::clipboard()->setText("0.5");
            PressKey(box, Qt::Key_A, Qt::ControlModifier);
            PressKey(box, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(page.SaveHoleData());
            EXPECT_EQ(Header(c.column, "P0142CB001"), QStringList{"0.5"});
            EXPECT_EQ(LogText(), "");
            EXPECT_EQ(real ? boxes->Texts().size() : static_cast<qsizetype>((*ui)->Messages().size()), 1);
        }
    }
}

// The layers of CB001 end at 15 m. Where the stored depth differs, the page shows the layers' bottom and
// its save asks before it replaces the stored depth: 아니오 keeps (and shows) the stored depth, 예 stores
// the layers' bottom. A depth the user typed is his, and a stored depth that agrees is no question.
TEST_F(HolePage, AStoredDepthIsReplacedByTheLayersBottomOnlyWhenConfirmed)
{
    const QString question =
        "시추공의 총심도와 지층의 최종심도가 일치하지 않습니다. 시추공 총심도를 변경하시겠습니까?";
    struct Case {
        const char* what;
        QString stored;        // HOLE_TOTAL_DEPTH before the page opens
        int answer;            // to the question, when it comes
        bool asked;
        QString depthAfter;    // stored and shown after the save
    };
    const Case cases[] = {
        {"a depth typed before, kept", "16", forms::vbNo, true, "16"},
        {"a depth typed before, replaced", "16", forms::vbYes, true, "15"},
        {"a depth that agrees with the layers", "15", forms::vbYes, false, "15"},
    };
    Exec(kStoredCB001);
    Exec("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO) values "
         "('P0142CB001', 'L1', 0, 5), ('P0142CB001', 'L2', 5, 15)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("update GEO_HEADER set HOLE_TOTAL_DEPTH = ? where HOLE_CODE = 'P0142CB001'", {c.stored});
        Load("P0142CB001");
        frmHole& page = ActivePage<frmHole>();
        ASSERT_EQ(page.txtDepth.Text(), "15");
        QTest::mouseClick(&page.txtEX, Qt::LeftButton);
        PressKey(page.txtEX, Qt::Key_End);
        TypeKeys(page.txtEX, "x");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(c.answer);
        ASSERT_TRUE(page.SaveHoleData());
        const std::vector<QString> asked = c.asked ? std::vector<QString>{question} : std::vector<QString>{};
        EXPECT_EQ((*ui)->Messages(), asked);
        EXPECT_EQ(Header("HOLE_TOTAL_DEPTH", "P0142CB001"), QStringList{c.depthAfter});
        EXPECT_EQ(Header("HOLE_DESC", "P0142CB001"), QStringList{"비고 textx"});
        EXPECT_EQ(page.txtDepth.Text(), c.depthAfter);
        // Saved again, nothing more is asked.
        (*ui)->Clear();
        ASSERT_TRUE(page.SaveHoleData());
        EXPECT_TRUE((*ui)->Messages().empty());
        Exec("update GEO_HEADER set HOLE_DESC = '비고 text' where HOLE_CODE = 'P0142CB001'");
    }
}
