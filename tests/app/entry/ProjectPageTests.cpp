/*
 * Exercises the project page from its lists and layout through the required-field check to saving,
 * reloading and moving on to the topography page. Tests change controls directly or through
 * FillValid, call the check, the save or the Next button, and compare the controls, the stored row
 * and the scripted message boxes. An expected box needs its answer queued first. Reload tests
 * unload the page before asking for it again, so that the values come from the database and not
 * from the old controls.
 */
#include "tests/app/entry/EntryFixture.h"
#include "tests/support/LayoutAudit.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <cstdlib>
#include <functional>

class ProjectPage : public EntryProject {};

TEST_F(ProjectPage, ListsComeFromTheCodeTablesInTheirOrder)
{
    frmProject& page = Page();
    EXPECT_EQ(page.Caption(), "프로젝트 정보");
    EXPECT_EQ(Items(page.cboClassL), QStringList({"도로", "철도", "항만", "공항", "수자원", "단지", "건축", "기타"}));
    EXPECT_EQ(Items(page.cbInstruction), QStringList({"도로", "선형", "기타", "단지", "면형"}));
    EXPECT_EQ(Items(page.cbConstruction), QStringList({"계획", "기본설계", "실시설계", "시공", "준공", "유지관리"}));
    EXPECT_EQ(Items(page.cboUnit), QStringList({"㎞", "㎡"}));
    EXPECT_EQ(page.cboMaster.List(0), "=== 직접입력 ===");
    EXPECT_EQ(page.cbLdistrict(0).List(0), "서울특별시");
    // Start and end rows offer the same first-level districts; their second-level lists are filled
    // separately, as the cascade test shows.
    EXPECT_EQ(Items(page.cbLdistrict(0)), Items(page.cbLdistrict(1)));
    // An empty project: texts empty, the extent and the counts "0".
    EXPECT_EQ(page.txtRange.Text(), "0");
    EXPECT_EQ(page.txtTotalNum.Text(), "0");
    for (int type = 0; type < 7; ++type)
        EXPECT_EQ(page.CountBox(type).Text(), "0");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(ProjectPage, ClassAndDistrictCascades)
{
    frmProject& page = Page();
    page.cboClassL.SetText("철도");
    EXPECT_EQ(Items(page.cboClassS), QStringList({"고속철도", "일반철도", "도시철도"}));
    page.cboClassL.SetText("항만");
    // The second choice replaces the items of the first: none of the three railway classes may
    // remain.
    EXPECT_EQ(Items(page.cboClassS), QStringList({"항만시설", "어항시설", "방파제"}));

    page.cbLdistrict(0).SetText("부산광역시");
    EXPECT_EQ(page.cbMdistrict(0).List(0), "중구");
    EXPECT_TRUE(Items(page.cbMdistrict(0)).contains("해운대구"));
    EXPECT_EQ(page.cbMdistrict(1).ListCount(), 0);  // the rows cascade independently
    page.cbLdistrict(1).SetText("서울특별시");
    EXPECT_TRUE(Items(page.cbMdistrict(1)).contains("종로구"));
    // Row 1 now holds Seoul, and row 0 must still show Busan's districts; a shared list would have
    // been overwritten.
    EXPECT_FALSE(Items(page.cbMdistrict(0)).contains("종로구"));
}

struct LayoutCase {
    const char* type;
    // Each flag is the visibility expected of its controls: description is txtInstruction, section
    // the four road section controls, extentLabel and areaLabel the two labels sharing one place,
    // workArea and startLabel another such pair, and endRow the four controls of the end position.
    bool description, section, extentLabel, areaLabel, workArea, startLabel, endRow;
};

TEST_F(ProjectPage, FacilityTypeSwitchesTheLayout)
{
    // The types form three layouts, and their order makes the page switch back as well as forth:
    // "선형" to "단지" hides the section and the end row, and "면형" to "기타" has to bring the end row
    // back. "기타" is the mixed one, with a description like an area but an extent and an end like a
    // road.
    const LayoutCase cases[] = {
        {"도로", false, true, true, false, false, true, true},   {"선형", false, true, true, false, false, true, true},
        {"단지", true, false, false, true, true, false, false},  {"면형", true, false, false, true, true, false, false},
        {"기타", true, false, true, false, false, true, true},
    };
    frmProject& page = Page();
    page.Show();
    // The first layout is that of a facility type with neither section nor area: no section boxes, and
    // one label of each pair that shares a place (never two drawn on top of each other).
    EXPECT_FALSE(page.txtSRange.Visible());
    EXPECT_TRUE(page.txtInstruction.Visible());
    EXPECT_TRUE(page.lblAreaRan.Visible());
    EXPECT_FALSE(page.lblAreaSize.Visible());
    EXPECT_TRUE(page.lblStartPoint.Visible());
    EXPECT_FALSE(page.lblWorkPoint.Visible());
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.type);
        page.cbInstruction.SetText(c.type);
        EXPECT_EQ(page.txtInstruction.Visible(), c.description);
        for (forms::Control* s : std::initializer_list<forms::Control*>{&page.txtSRange, &page.txtERange,
                                                                          &page.lblrange, &page.lblroad})
            EXPECT_EQ(s->Visible(), c.section) << s->Name().toStdString();
        EXPECT_EQ(page.lblAreaRan.Visible(), c.extentLabel);
        EXPECT_EQ(page.lblAreaSize.Visible(), c.areaLabel);
        EXPECT_EQ(page.lblWorkPoint.Visible(), c.workArea);
        EXPECT_EQ(page.lblStartPoint.Visible(), c.startLabel);
        for (forms::Control* e : std::initializer_list<forms::Control*>{&page.lblEndPoint, &page.cbLdistrict(1),
                                                                          &page.cbMdistrict(1), &page.txtEpos})
            EXPECT_EQ(e->Visible(), c.endRow) << e->SourceName().toStdString();
        // Every layout is whole: "구간" beside, not on, "구 역 연 장 :".
        const auto faults = layout_audit::Audit(page);
        EXPECT_TRUE(faults.empty()) << layout_audit::Describe(faults).toStdString();
    }
}

TEST_F(ProjectPage, ChoosingANamedClientEmptiesAndDisablesTheTypedOne)
{
    frmProject& page = Page();
    page.cboMaster.SetText("=== 직접입력 ===");
    EXPECT_TRUE(page.txtMaster.Enabled());
    EXPECT_EQ(page.txtMaster.BackColor(), forms::RGB(255, 255, 255));
    // A text is typed first, so that the empty box expected after a named client is chosen proves
    // that it was cleared.
    page.txtMaster.SetText("마을회");
    page.cboMaster.SetText("한국도로공사");
    EXPECT_FALSE(page.txtMaster.Enabled());
    EXPECT_FALSE(page.Label6(8).Enabled());
    EXPECT_EQ(page.txtMaster.Text(), "");
    EXPECT_EQ(page.txtMaster.BackColor(), forms::RGB(200, 200, 200));
}

TEST_F(ProjectPage, ALetterInTheExtentIsRefused)
{
    frmProject& page = ActivePage();
    // The box of an empty project holds "0"; emptying it makes the result plain, since a refused
    // "a" must leave "" behind.
    page.txtRange.SetText("");
    page.txtPName.SetFocus();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtRange.setFocus();
    QTest::keyClicks(&page.txtRange, "a");
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "숫자를 입력하세요");
    EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
    EXPECT_EQ((*ui)->Transcript()[0].icon(), forms::vbInformation);
    EXPECT_EQ(page.txtRange.Text(), "");
    EXPECT_TRUE(page.txtRange.HasFocus());
}

struct CheckCase {
    // The message is also used as the trace text, so a failing case is reported by it; messages
    // shared by several cases are told apart by the expected focus.
    const char* message;
    const char* focus;  // the control that gets the focus; "" = where it was
    std::function<void(frmProject&)> spoil;
};

TEST_F(ProjectPage, EachRequiredFieldStopsTheCheckWithItsMessage)
{
    // Each case breaks one requirement of a valid page. Blanks count as missing (the name "  "),
    // and so does a borehole count of "0". For the section, "도로" is given just the end "9" and the
    // focus must go to the start box, while "선형" is given just the start "1" and it must go to the
    // end box. The client has two outcomes: direct entry without a text focuses txtMaster, while
    // no choice at all leaves the focus alone.
    const CheckCase cases[] = {
        {"프로젝트명을 입력하세요!", "txtPName", [](frmProject& p) { p.txtPName.SetText("  "); }},
        {"대분류를 입력하세요!", "cboClassL", [](frmProject& p) { p.cboClassL.SetListIndex(-1); }},
        {"소분류를 입력하세요!", "cboClassS", [](frmProject& p) { p.cboClassS.SetListIndex(-1); }},
        {"공사상황을 입력하세요!", "cbConstruction", [](frmProject& p) { p.cbConstruction.SetListIndex(-1); }},
        {"시설분류을 입력하세요!", "cbInstruction", [](frmProject& p) { p.cbInstruction.SetListIndex(-1); }},
        {"시설형태를 입력하세요!", "txtSRange",
         [](frmProject& p) { p.cbInstruction.SetText("도로"); p.txtERange.SetText("9"); }},
        {"시설형태를 입력하세요!", "txtERange",
         [](frmProject& p) { p.cbInstruction.SetText("선형"); p.txtSRange.SetText("1"); }},
        {"시설형태를 입력하세요!", "txtInstruction",
         [](frmProject& p) { p.cbInstruction.SetText("단지"); p.txtInstruction.SetText(""); }},
        {"발주처를 입력하세요!", "txtMaster", [](frmProject& p) { p.cboMaster.SetText("=== 직접입력 ==="); }},
        {"발주처를 입력하세요!", "", [](frmProject& p) { p.cboMaster.SetListIndex(-1); }},
        {"지반조사업체를 입력하세요!", "txtWork", [](frmProject& p) { p.txtWork.SetText(""); }},
        {"공사시작일을 입력하세요!", "cmdStartDate", [](frmProject& p) { p.txtSdate.SetText(""); }},
        {"공사종료일을 입력하세요!", "cmdEndDate", [](frmProject& p) { p.txtEdate.SetText(""); }},
        {"구역연장을 입력하세요!", "txtRange", [](frmProject& p) { p.txtRange.SetText(""); }},
        {"시작위치를 입력하세요!", "cbLdistrict", [](frmProject& p) { p.cbLdistrict(0).SetListIndex(-1); }},
        {"시작위치를 입력하세요!", "cbMdistrict", [](frmProject& p) { p.cbMdistrict(0).SetListIndex(-1); }},
        {"종료위치를 입력하세요!", "cbLdistrict", [](frmProject& p) { p.cbLdistrict(1).SetListIndex(-1); }},
        {"종료위치를 입력하세요!", "cbMdistrict", [](frmProject& p) { p.cbMdistrict(1).SetListIndex(-1); }},
        {"시추공수를 입력하세요!", "txtBHNum", [](frmProject& p) { p.txtBHNum.SetText("0"); }},
        {"프로젝트 목적을 입력하세요!", "txtPGoal", [](frmProject& p) { p.txtPGoal.SetText(""); }},
    };
    frmProject& page = ActivePage();
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.message);
        // The page is shared by all cases and keeps the damage of the previous one, so it is
        // filled again each time.
        FillValid(page);
        // "기타" shows the end row but no section boxes, so the end position cases apply and the
        // section is not asked for unless a case switches the type itself.
        page.cbInstruction.SetText("기타");
        // Passing first proves that the refusal below comes from the spoiled field and from
        // nothing FillValid left out.
        EXPECT_TRUE(page.CheckPojectInfo());
        c.spoil(page);
        // The focus is parked in a box that no case names, so a move by the check is visible, and
        // so is the absence of one.
        page.txtDesc.SetFocus();
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.CheckPojectInfo());
        // The whole list is compared: the check stops at the first missing field and shows one
        // box, not one for every field after it.
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>{c.message});
        EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
        EXPECT_EQ((*ui)->Transcript()[0].icon(), forms::vbInformation);
        const QString focus = QString::fromLatin1(c.focus);
        if (focus.isEmpty()) {
            EXPECT_TRUE(page.txtDesc.HasFocus());
        } else {
            bool found = false;
            // Indexed controls share a name, as cbLdistrict(0) and cbLdistrict(1) do, so the
            // search cannot stop at the first match and goes on to find one that also has the
            // focus.
            for (forms::Control* control : page.Controls())
                if (control->Name() == focus && control->HasFocus())
                    found = true;
            EXPECT_TRUE(found) << c.focus;
        }
        // An end row that is hidden has no check.
        if (QString::fromUtf8(c.message) == "종료위치를 입력하세요!") {
            // The end lists are still without a choice here; the same page passes once the type is
            // one that hides them and its description is filled.
            page.cbInstruction.SetText("면형");
            page.txtInstruction.SetText("단지");
            EXPECT_TRUE(page.CheckPojectInfo());
        }
    }
}

TEST_F(ProjectPage, RepeatedSavesKeepOneRowWithTheTextsAsTyped)
{
    frmProject& page = Page();
    FillValid(page);
    // The apostrophe would end an SQL text literal early if it were written unescaped; the client
    // name below adds double quotes for the same reason.
    page.txtPName.SetText("O'Brien's ridge");
    page.cbInstruction.SetText("도로");
    page.txtSRange.SetText("10+200");
    page.txtERange.SetText("12+400");
    page.cboMaster.SetText("=== 직접입력 ===");
    page.txtMaster.SetText("O'Hara \"시\"");
    page.txtSpos.SetText("명동 1가");
    page.txtCBNum.SetText("3");
    ASSERT_TRUE(page.SaveProjectInfo());
    // The second save must replace the row of the first; an added row would show up as a second
    // entry in the list below.
    ASSERT_TRUE(page.SaveProjectInfo());
    // Several columns are put together from more than one control. The section is joined with "~",
    // so "10+200" and "12+400" give "10+200~12+400". HOLE_NUMBER is the sum of the counts, 3 + 2 =
    // 5. A position is the six-digit district code followed by the typed place, "110002" and "명동
    // 1가"; the end has no typed place and stays "260026".
    EXPECT_EQ(Rows("select PROJECT_CODE, PROJECT_NAME, CLASS_CODE, INSTRUCTION_NAME, INSTRUCTION_DESC, "
                   "PROJECT_MASTER_COMPANY, HOLE_NUMBER, PROJECT_RANGE, PROJECT_START_SPOT, PROJECT_END_SPOT, "
                   "HOLE_CB_NUM, HOLE_BH_NUM from geo_project_info"),
              QStringList{"P0142|O'Brien's ridge|0102|도로|10+200~12+400|O'Hara \"시\"|5|12.5|110002명동 1가|260026|3|2"});
    EXPECT_EQ(gProjectName, "O'Brien's ridge");
    EXPECT_TRUE((*ui)->Transcript().empty());

    // A fresh page loads the row back.
    forms::Unload(page);
    frmProject& again = Page();
    EXPECT_EQ(again.txtPName.Text(), "O'Brien's ridge");
    EXPECT_EQ(again.cboClassL.Text(), "도로");
    EXPECT_EQ(again.cboClassS.Text(), "일반국도");
    EXPECT_EQ(again.txtSRange.Text(), "10+200");
    EXPECT_EQ(again.txtERange.Text(), "12+400");
    EXPECT_EQ(again.cboUnit.Text(), "㎞");
    // The stored client is a typed name, so loading has to choose direct entry again and put the
    // name in an enabled box.
    EXPECT_EQ(again.cboMaster.Text(), "=== 직접입력 ===");
    EXPECT_TRUE(again.txtMaster.Enabled());
    EXPECT_EQ(again.txtMaster.Text(), "O'Hara \"시\"");
    EXPECT_EQ(again.cbLdistrict(1).Text(), "부산광역시");
    EXPECT_EQ(again.cbMdistrict(1).Text(), "중구");
    // Loading splits the stored position again: the code goes back to the two district lists, and
    // just the text after it appears here.
    EXPECT_EQ(again.txtSpos.Text(), "명동 1가");
    EXPECT_EQ(again.txtCBNum.Text(), "3");
    EXPECT_EQ(again.txtTotalNum.Text(), "5");
    EXPECT_EQ(again.txtRange.Text(), "12.5");
    EXPECT_TRUE((*ui)->Transcript().empty());  // loading asks nothing
}

TEST_F(ProjectPage, AnAreaFacilityStoresItsStartAsItsEnd)
{
    frmProject& page = Page();
    FillValid(page);
    page.cbInstruction.SetText("면형");
    page.txtInstruction.SetText("산업단지 부지");
    // The start is moved away from the district FillValid chose, so that a stored end of 270043
    // can have come from the start alone and not from what the hidden end row still holds.
    page.cbLdistrict(0).SetText("대구광역시");
    page.cbMdistrict(0).SetText("동구");
    ASSERT_TRUE(page.SaveProjectInfo());
    EXPECT_EQ(Rows("select INSTRUCTION_DESC, PROJECT_START_SPOT, PROJECT_END_SPOT from geo_project_info"),
              QStringList{"산업단지 부지|270043|270043"});
    forms::Unload(page);
    // The unit follows the facility on loading: ㎡ here, where the road in the test above came back
    // with ㎞.
    EXPECT_EQ(Page().cboUnit.Text(), "㎡");
    EXPECT_EQ(Page().cbMdistrict(0).Text(), "동구");
    EXPECT_EQ(Page().cbLdistrict(0).Text(), "대구광역시");
}

TEST_F(ProjectPage, AFailedSaveIsToldKeepsTheOldRowAndNextStays)
{
    StoredProject({1});
    frmProject& page = Page();
    page.Show();
    FillValid(page);
    // The insert is made to fail after a row already exists, so anything the save did to that row
    // beforehand has to be undone for "Site|1" to be found below.
    FailOn("GEO_PROJECT_INFO", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("프로젝트 정보를 저장할 수 없습니다."));
    EXPECT_EQ(Rows("select PROJECT_NAME, HOLE_CB_NUM from geo_project_info"), QStringList{"Site|1"});
    EXPECT_TRUE(page.Visible());
    // The topography page may be loaded or not; what matters is that it is not shown, since Next
    // must not move on after a failed save.
    EXPECT_FALSE(LoadedDataPage("frmTopo") && LoadedDataPage("frmTopo")->Visible());
}

TEST_F(ProjectPage, NextMovesToTheTopographyPageAndRebuildsTheTree)
{
    // Stored before Next is pressed, so that the page it opens has texts to load.
    Exec("insert into GEO_TOPO_GEOLOGY values ('P0142', '구릉지', '화강암', '')");
    frmProject& page = ActivePage();
    FillValid(page);
    page.txtCBNum.SetText("2");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_FALSE(page.Visible());
    auto* topo = dynamic_cast<frmTopo*>(LoadedDataPage("frmTopo"));
    ASSERT_NE(topo, nullptr);
    EXPECT_TRUE(topo->Visible());
    // The topography page shows the stored texts, with the focus in its first box.
    EXPECT_EQ(topo->txtTopography.Text(), "구릉지");
    EXPECT_EQ(topo->txtGeology.Text(), "화강암");
    EXPECT_EQ(topo->focusWidget(), &topo->txtTopography);
    // The codes are built from the counts, two CB from this test and two BH from FillValid:
    // project code, type, then a three-digit number starting at 001, with CB before BH. The first
    // of them becomes the current borehole in gHoleCode.
    EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002", "P0142BH001", "P0142BH002"}));
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_TRUE(ProjectTreeView().Nodes.Exists("CB002Hole"));
    EXPECT_TRUE(ProjectTreeView().Nodes.Exists("BH001Hole"));
    EXPECT_EQ(gProjectName, "Site");
    // The map moves to the start district of Seoul's 중구.
    EXPECT_EQ(map->calls, QStringList{"OnMove 197066 202088 448359 453359"});
}

TEST_F(ProjectPage, NextWithAFailingCheckSavesNothing)
{
    frmProject& page = Page();
    page.Show();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    // The page is still empty, so many fields are missing, yet only the name is reported, being
    // the first one checked.
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"프로젝트명을 입력하세요!"});
    EXPECT_TRUE(Rows("select * from geo_project_info").isEmpty());
    EXPECT_TRUE(page.Visible());
}

TEST_F(ProjectPage, FileSaveChecksAndSavesTheVisiblePage)
{
    frmProject& page = Page();
    page.Show();
    FillValid(page);
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ(Rows("select PROJECT_NAME, HOLE_BH_NUM from geo_project_info"), QStringList{"Site|2"});
    page.txtRange.SetText("");
    (*ui)->AnswerMsgBox(forms::vbOK);
    forms::Instance<MainInfo>().File_Save();
    // The transcript is not cleared between the two saves, so a single message also shows that the
    // first, valid save asked nothing.
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"구역연장을 입력하세요!"});
}

// Each count's label is wrapped alike ("교량" over "(BB)" as "절토부" over "(CB)"), its text centred on the
// height of its box, and a gap of a few pixels lies between the "개" of one count and the label of the next.
TEST_F(ProjectPage, TheCountLabelsLineUpWithTheirBoxesApartFromTheUnitBefore)
{
    frmProject& page = Page();
    page.Show();
    // Pending layout and show events are handled first, since the test reads real positions and
    // sizes.
    QApplication::processEvents();
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        forms::Label& label = page.lblCount(type);
        const QFontMetrics fm(label.font());
        // Computes where the text itself falls inside the label, using the label's own alignment
        // and word wrap; the label's rectangle would say nothing about that.
        const QRect text = fm.boundingRect(label.contentsRect(), int(label.alignment()) | Qt::TextWordWrap, label.text());
        // The text rectangle is relative to the label, while the box's geometry is relative to its
        // parent, so it is shifted by the label's position before the two are compared.
        const QRect drawn = text.translated(label.pos());
        const QRect box = page.CountBox(type).geometry();
        EXPECT_LE(std::abs(drawn.center().y() - box.center().y()), 2) << label.text().toStdString();
        // Unwrapped text is one font height tall, so a greater height proves that a second line
        // exists.
        EXPECT_GT(text.height(), fm.height()) << "two lines: " << label.text().toStdString();
        if (type == 0 || type == 5)
            continue;   // the first of its frame
        const forms::Label& unit = page.lblCountUnit(type - 1);
        // The unit's right end is measured from its text, not its widget, which may be wider. A
        // unit at x = 100 with a text 14 pixels wide ends at 114, so the next label's text must
        // start at 118 or later.
        const int unitRight = unit.x() + fm.horizontalAdvance(unit.text());
        EXPECT_GE(drawn.left() - unitRight, 4) << label.text().toStdString();
    }
}
