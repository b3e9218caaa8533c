// The borehole page: its load, its check and its save.

#include "tests/app/entry/HolePageFixture.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmSelectClass.h"

#include <QDate>

// Drives the borehole page against a database and checks what its boxes show and what its save
// writes. A test puts rows into the tables with Exec, opens a borehole with Load, reads or changes
// the controls, then calls CheckHoleData or SaveHoleData and reads the row back with Header or
// Rows. Answers to message boxes have to be queued before the call that shows them, and the
// transcript is compared afterwards. The page object stays the same from one Load to the next, and
// part of its state lives outside it in gHoleCode, gHoleName and Main().MidCurPosX and MidCurPosY,
// so several tests look for leftovers of the borehole before.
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
    // An empty transcript means that neither the load nor the change of district showed a message.
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// The row has to be in the table before Load, because the load is what reads it. The expectations
// cover the boxes and also the state kept beside them: the global name, the held position and the
// tree.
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
    // The load also puts the stored position into Main() as text. A save can use that copy, so it
    // has to agree with txtX and txtY below.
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
    // A CB borehole takes its diameter from the list, so the typed box is hidden. TP and HA
    // boreholes have it the other way round.
    EXPECT_TRUE(page.cboDia.Visible());
    EXPECT_FALSE(page.txtDia.Visible());
    EXPECT_EQ(page.cboDia.Text(), "NX");
    EXPECT_EQ(page.txtMachine.Text(), "YBM");
    EXPECT_EQ(page.cboMethod.Text(), "와이어라인");
    EXPECT_EQ(page.cboDirection.Text(), "NE");
    EXPECT_EQ(page.txtAngle.Text(), "30");
    // The picture arrays are read from index 1, while the txtPic boxes start at 0. A picture that
    // is not there is held as "0" but shown as an empty box.
    EXPECT_EQ(page.strPicName[1], "0");
    EXPECT_EQ(page.strPicLocal[2], "0");
    EXPECT_EQ(page.txtPic(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_EQ(page.txtSiteDesc.Text(), "현장");
    EXPECT_EQ(page.txtCoreDesc.Text(), "코어");
    EXPECT_EQ(page.strPicPath(), gImagePath + "/HOLE");
    // The tree shows the borehole as current.
    EXPECT_EQ(ProjectTreeView().SelectedItem().Key(), "CB001Hole");
    EXPECT_EQ(ProjectTreeView().SelectedItem().BackColor(), forms::vbRed);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// Layer rows take precedence over the depth 25 and the count 5 stored in the header. The depth is
// the greatest LAYER_DEPTH_TO and not that of the last row: the bottoms are 5, 20.5 and 12, so the
// page shows 20.5, with 3 layers.
TEST_F(HolePage, LayerRowsGiveTheDepthAndTheCount)
{
    Exec(kStoredCB001);
    Exec("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO) values "
         "('P0142CB001', 'L1', 0, 5), ('P0142CB001', 'L2', 5, 20.5), ('P0142CB001', 'L3', 20.5, 12)");
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.txtDepth.Text(), "20.5");
    EXPECT_EQ(page.txtLayerNum.Text(), "3");
}

// CB002 has no row in GEO_HEADER, which is what makes it new. Values that tend to repeat from one
// borehole to the next stay on the page, and those that describe a single hole are cleared.
TEST_F(HolePage, ANewBoreholeKeepsOnlyTheSiteAndCrewOfTheOneBefore)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    ASSERT_EQ(page.txtBoringBy.Text(), "김시추");
    // Pairs a box with the text it held under CB001. The texts must be copied before the second
    // Load, since the boxes themselves are reused.
    struct Kept {
        forms::TextBox* box;
        QString text;
    };
    const std::vector<Kept> kept{{&page.txtSpos, page.txtSpos.Text()},       {&page.txtSdate, page.txtSdate.Text()},
                                 {&page.txtEdate, page.txtEdate.Text()},     {&page.txtBoringBy, "김시추"},
                                 {&page.txtInspectedBy, page.txtInspectedBy.Text()}};
    const QStringList lists{page.cbLdistrict.Text(), page.cbMdistrict.Text(), page.cboDia.Text(), page.cboMethod.Text(),
                            page.cboDirection.Text()};
    // CB001 lies below the datum, so this is false, and the "-" choice is expected to stay
    // although the level itself is emptied.
    const bool elPlus = page.optEL(0).Value();
    Load("P0142CB002");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB002");
    EXPECT_EQ(page.txtHoleNum.Text(), "");
    EXPECT_EQ(gHoleName, "");
    EXPECT_EQ(page.cbCoordinate.Text(), "중부원점");
    EXPECT_TRUE(page.optCoord(1).Value());
    EXPECT_TRUE(page.frmTM.Visible());
    // The position held outside the page has to go as well. If it stayed, CB001's coordinates
    // could reach the new borehole's row without being visible in any box.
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
        // Without this line the comparison below would also pass for a box that was empty before
        // and after, and would prove nothing.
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
    // BH-9 is the name FillValid typed, and the date is the one set just above. The level left
    // empty reads back as "~" and the empty remark as empty text, so neither -12.5 nor CB001's
    // remark was carried over.
    EXPECT_EQ(Header("HOLE_NAME, HOLE_DATE_FROM, HOLE_EL, HOLE_DESC", "P0142CB002"), QStringList{"BH-9|2008-01-01|~|"});
}

// The counterpart of the new borehole: once CB002 has a row, even a nearly empty one, its own
// missing values count. The site, crew and dates are then cleared too instead of being kept.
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

// A code that is empty and one that holds just the project both mean that no borehole is chosen.
TEST_F(HolePage, NoCurrentBoreholeLoadsTheFirstOne)
{
    Exec(kStoredCB001);
    for (const char* none : {"", "P0142"}) {
        SCOPED_TRACE(none);
        SetCurrentHoleFromHeader(none);
        frmHole& page = Hole();
        // SettingHole is called directly here, as Load would name a borehole. It has to find the
        // first one itself and write its code back to gHoleCode.
        page.SettingHole();
        EXPECT_EQ(gHoleCode, "P0142CB001");
        EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    }
}

// With the three counts at zero and gHoleNums cleared there is no first borehole to fall back on.
// The page must still open without a message and with the default coordinate system chosen.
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
    // The second row is a copy of the first with another code, name and machine. A YBM on the page
    // after the next load would therefore be a leftover of CB001, and XYZ would be a value read
    // from CB002.
    Exec(QString(kStoredCB001).replace("P0142CB001", "P0142CB002").replace("BH-1", "BH-2").replace("YBM", "XYZ"));
    frmHole& page = Load("P0142CB001");
    ASSERT_EQ(page.txtMachine.Text(), "YBM");
    // The layer table is gone: the load ends half way through CB002.
    Exec("alter table GEO_LAYER_INFO rename to GEO_LAYER_GONE");
    Load("P0142CB002");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-2");
    // The name was read before the load failed, the machine was not. Boxes the load never reached
    // must be empty, because CB001's values beside CB002's name would look like CB002's data and
    // could be saved as such.
    EXPECT_EQ(page.txtMachine.Text(), "");
    EXPECT_EQ(page.txtCashingDepth.Text(), "");
    EXPECT_EQ(page.cboDia.Text(), "");
    EXPECT_EQ(page.txtSiteDesc.Text(), "");
    EXPECT_TRUE(LogText().contains(" [Err]Hole -> SettingHole "));
}

// The letters after the project code decide which diameter control is shown: TP and HA take the
// typed box, CB the list. HA001 has no row here, so the choice comes from the code and not from
// stored data. The last load shows that the switch also works backwards.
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

// A stored text that matches no list item gives ListIndex -1 instead of an error or a neighbouring
// item. The direction column holds two blanks, which must yield neither a direction nor an angle.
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

// One change made to a page that is otherwise valid, with the outcome expected from the check.
struct HoleCheckCase {
    const char* name;
    std::function<void(frmHole&)> change;
    const char* message;  // nullptr: passes
    // Name of the control that must have the focus after a refusal. It is not read when message is
    // nullptr.
    const char* focus;
};

// Each case starts again from a loaded and validly filled page, so a refusal can be traced to its
// own change. The first case clears both districts and expects the large one to be named, which
// shows that it is checked before the middle one.
TEST_F(HolePage, CheckRunsItsFifteenStepsInOrder)
{
    // Builds a change that sets a single text box. The box is given as a member pointer, since the
    // page it belongs to is passed in later.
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
             // Under the degree systems the whole degrees are enough: no minutes or seconds are
             // typed here, and the check still passes.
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
             // The direction may be missing here because the angle is emptied with it. An angle
             // without a direction is refused by the check.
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
        // The focus is parked on a box that no case expects, so finding it on the named control
        // proves that the check moved it.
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

// For a test pit the check looks at the typed box instead of the list. The message is the same for
// both, so the focus is what tells which control was examined.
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
    // The apostrophe has to arrive in the column unchanged; it would end the text early if the
    // name were pasted into the SQL as it is.
    page.txtHoleNum.SetText("O'Brien's pit");
    page.cbCoordinate.SetText("GRS80");
    // A position held (as a pick on the map leaves it) and other degrees typed: the typed position is
    // the one stored.
    Main().MidCurPosX = "198,000.5";
    Main().MidCurPosY = "451,000.25";
    page.txtlongitue.SetText("127");
    page.txtlongitue1.SetText("3");
    page.txtlongitue2.SetText("05.5");
    // Degrees are packed as digits, not converted to a decimal fraction. 127, 3 and 05.5 become
    // 127, then 03, then 055, giving 127.03055. The latitude 37, 30 and 7 gives 37.3007, with the
    // blanks around 37 trimmed and a zero put before the 7.
    page.txtlatitude.SetText(" 37 ");
    page.txtlatitude1.SetText("30");
    page.txtlatitude2.SetText("7");
    page.txtEL.SetText("12.5");
    // The sign is kept apart from the amount on the page and joined at the save: "12.5" with "-"
    // is stored as -12.5.
    page.optEL(1).SetValue(true);
    page.txtWL.SetText("");
    page.txtCashingDepth.SetText("");
    page.cboDirection.SetText("SW");
    page.txtAngle.SetText("15");
    page.txtEX.SetText("비고");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_TRUE((*ui)->Transcript().empty());
    // The coordinate system is stored as its place in the list counted from 1, so GRS80 is 6. The
    // TM values differ from the held 198,000.5 and 451,000.25 because they are computed from the
    // typed degrees. Direction and angle share one column, SW15, and the empty water level and
    // casing depth read back as "~".
    EXPECT_EQ(Header("PROJECT_CODE, HOLE_NAME, HOLE_ADMINISTRATIVE_DISTRICT, HOLE_COORDINATE, HOLE_LOCATION_TM_X, "
                     "HOLE_LOCATION_TM_Y, HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE, HOLE_TYPE, HOLE_EL, HOLE_WL, "
                     "HOLE_CASING_DEPTH, HOLE_DIA, HOLE_DESC, HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM, BORING_DIRECTIOIN, "
                     "SITE_PIC, CORE_LOCAL, HOLE_OR_TM_X",
                     "P0142TP001"),
              QStringList{"P0142|O'Brien's pit|110002을지로|6|204486.564632131|444415.835539698|127.03055|37.3007|Borig_EX|-12.5|~|~|100|"
                          "비고|25|5|SW15|0|0|~"});
    // Header joins the values into text and cannot tell a number from a string, so the storage
    // classes are asked of SQLite directly.
    EXPECT_EQ(Rows("select typeof(HOLE_EL), typeof(HOLE_LOCATION_LATITUDE), typeof(HOLE_LAYER_NUM) from GEO_HEADER"),
              QStringList{"real|real|integer"});
    EXPECT_EQ(Header("HOLE_DB_INPUTDAY", "P0142TP001"), QStringList{QDate::currentDate().toString(Qt::ISODate)});
    // A save has to update the global name too, as a load does.
    EXPECT_EQ(gHoleName, "O'Brien's pit");
}

// The stored type follows from the letters in the code. The values are compared exactly as
// spelled, Borig_EX included.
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
        // 중부원점 is third in the list, hence the 3. Its coordinates are stored as typed, both as the
        // TM position and as the HOLE_OR_TM pair, and the degrees are 0 in spite of the 127 in the
        // box.
        EXPECT_EQ(Header("HOLE_TYPE, HOLE_COORDINATE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, "
                         "HOLE_LOCATION_LONGITUDE, HOLE_OR_TM_X, HOLE_OR_TM_Y",
                         c.code),
                  QStringList{QString(c.type) + "|3|198000.5|451000.25|0|0|198000.5|451000.25"});
    }
}

// The second save must replace the row and not add another. CB002 is loaded in between so that the
// values seen at the end come from the table and not from boxes left untouched.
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

// The column is dropped before the load, so both the load and the save have to cope without it.
// The remark is given up without a message, while the other fields are still stored and read back.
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
    // Setting the button's value acts as a click, so the whole path of 다음 runs and not just
    // SaveHoleData.
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("시추공 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    // The old row must survive a failed insert whole, with neither the new machine in it nor the
    // row gone.
    EXPECT_EQ(Header("HOLE_NAME, HOLE_BORING_MACHINE", "P0142CB001"), QStringList{"BH-1|YBM"});
    EXPECT_TRUE(page.Visible());
    // The next form opens after a successful save; here the user stays on the page with what was
    // typed.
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
    // The load has just filled the held position from CB001's row. Left there, it would stand in
    // for the missing one and the save would not be refused.
    Main().MidCurPosX.clear();
    Main().MidCurPosY.clear();
    page.txtMachine.SetText("New");
    // This origin needs a conversion, whereas coordinates of 중부원점 are stored as typed and would
    // not call the library.
    page.cbCoordinate.SetText("동부원점");
    page.txtX.SetText("1");
    page.txtY.SetText("2");
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    // The check is content because both boxes hold text. That no usable position comes out of them
    // shows up in the save, which must then stop before it touches the row.
    EXPECT_TRUE(page.CheckHoleData());
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("좌표를 변환할 수 없습니다.\r\nFile not found: NoSuchMeridexEx"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ((*ui)->Transcript()[1].text, "좌표를 입력하세요.");
    EXPECT_EQ((*ui)->Transcript()[1].style, forms::vbOKOnly);
    EXPECT_EQ(Header("HOLE_BORING_MACHINE", "P0142CB001"), QStringList{"YBM"});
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
        // Sets the stored depth anew for each case, since the save of the case before may have
        // changed it.
        Exec("update GEO_HEADER set HOLE_TOTAL_DEPTH = ? where HOLE_CODE = 'P0142CB001'", {c.stored});
        Load("P0142CB001");
        frmHole& page = ActivePage<frmHole>();
        // The page shows the layers' bottom, 15, even where the row holds 16. That difference is
        // what the save has to ask about.
        ASSERT_EQ(page.txtDepth.Text(), "15");
        // A change is typed into the remark with real clicks and keys, and the depth box is left
        // alone. A depth typed by the user would count as his own and bring no question.
        QTest::mouseClick(&page.txtEX, Qt::LeftButton);
        PressKey(page.txtEX, Qt::Key_End);
        TypeKeys(page.txtEX, "x");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(c.answer);
        ASSERT_TRUE(page.SaveHoleData());
        // In the agreeing case an answer is queued but must stay unused, so the expected list of
        // messages is empty.
        const std::vector<QString> asked = c.asked ? std::vector<QString>{question} : std::vector<QString>{};
        EXPECT_EQ((*ui)->Messages(), asked);
        EXPECT_EQ(Header("HOLE_TOTAL_DEPTH", "P0142CB001"), QStringList{c.depthAfter});
        // The answer decides about the depth alone; the remark is saved after 아니오 as well as after
        // 예.
        EXPECT_EQ(Header("HOLE_DESC", "P0142CB001"), QStringList{"비고 textx"});
        EXPECT_EQ(page.txtDepth.Text(), c.depthAfter);
        // Saved again, nothing more is asked.
        (*ui)->Clear();
        // After 아니오 the box shows the stored 16 and after 예 the row holds 15. Either way page and
        // row agree, so no answer is queued and no question may come.
        ASSERT_TRUE(page.SaveHoleData());
        EXPECT_TRUE((*ui)->Messages().empty());
        // Puts the remark back, so that the next case again starts from the same text and ends
        // with a single added x.
        Exec("update GEO_HEADER set HOLE_DESC = '비고 text' where HOLE_CODE = 'P0142CB001'");
    }
}
