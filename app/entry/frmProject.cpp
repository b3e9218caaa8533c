// The project page: its controls, lists, cascades, layout switch and Next.
#include "app/entry/frmProject.h"

#include "app/entry/DistrictLookups.h"
#include "app/entry/EntryPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/Calendar.h"
#include "app/pagekit/ProjectTree.h"

namespace {

// Builds the project page and runs it up to the move to the topography page. The constructor loads
// the control array elements, has Layout place everything and then attaches the handlers, while
// Form_Load fills the lists before it loads the stored project row. From then on a choice in a
// class or district list refills the list that depends on it, and the facility type decides which
// extent and position controls show. Next checks, saves, creates the hole numbers and changes
// page, in that order. The database work of the handlers runs inside an error wrapper that gets
// the procedure's name through Tag.
const DataPageRegistration<frmProject> registration(QStringLiteral("frmProject"));

// cboMaster_Click compares the whole text, so the list entry has to be spelled exactly like this,
// spaces and signs included, for the free-entry box to open.
const QString kDirectEntry = QStringLiteral("=== 직접입력 ===");

// Wraps a procedure name for the log: "MapMove" becomes " [Err]Project -> MapMove ", with a space
// at both ends. The name is read as Latin-1, so it should stay plain ASCII.
QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Project -> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

}  // namespace

frmProject::frmProject() : Form(QStringLiteral("frmProject"))
{
    SetCaption(QStringLiteral("프로젝트 정보"));
    // The arrays start out empty, so their elements must be loaded before Layout moves them by
    // index. In both district arrays 0 belongs to the start position and 1 to the end position.
    cbLdistrict.Load(0, *this, fraPeriod, forms::vbComboDropdownList);
    cbLdistrict.Load(1, *this, fraPeriod, forms::vbComboDropdownList);
    cbMdistrict.Load(0, *this, fraPeriod, forms::vbComboDropdownList);
    cbMdistrict.Load(1, *this, fraPeriod, forms::vbComboDropdownList);
    static const char* const companyLabels[] = {"발 주 처 : ", "시 공 업 체 :", "설 계 업 체 : ", "감 리 업 체 : ",
                                                "지 반 조 사 업 체 :"};
    for (int i = 0; i < 5; ++i)
        Label6.Load(i, *this, fraCompany).SetCaption(QString::fromUtf8(companyLabels[i]));
    // Index 8 follows 4 directly; 5 to 7 are not loaded here, so code that walks Label6 cannot
    // count on consecutive indexes.
    Label6.Load(8, *this, fraCompany).SetCaption(QStringLiteral("직접입력 :"));
    Layout();

    // Handlers.
    cboClassL.Click = [this] { cboClassL_Click(); };
    cbLdistrict.On(&forms::ComboBox::Click, [this](int Index) { cbLdistrict_Click(Index); });
    cboMaster.Click = [this] { cboMaster_Click(); };
    cbInstruction.Click = [this] { cbInstruction_Click(); };
    // Both events run the same switch. A repeated run does no harm, because each visibility is
    // worked out afresh from the current text.
    cbInstruction.Change = [this] { cbInstruction_Click(); };
    cmdStartDate.Click = [this] { cmdStartDate_Click(); };
    cmdEndDate.Click = [this] { cmdEndDate_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    txtRange.Change = [this] { txtRange_Change(); };
    for (forms::TextBox* box : {&txtPName, &txtInstruction, &txtSRange, &txtERange, &txtRange, &txtMaster, &txtConst,
                                &txtDesign, &txtAdmin, &txtWork, &txtSpos, &txtEpos})
        SelectAllOnFocus(*box);
    SelectAllOnFocus(txtPGoal);
    for (int type = 0; type < 7; ++type) {
        forms::TextBox& box = CountBox(type);
        box.SetMaxLength(3);
        SelectAllOnFocus(box);
        // type is captured by value, so each box keeps its own index after the loop ends. Change
        // only follows the typing; Enter and leaving the box apply the count. A box committed with
        // Enter can be committed again when it loses the focus, so CountBox_Commit must bear a
        // repeat with the same value.
        box.Change = [this, type] { CountBox_Change(type); };
        box.LostFocus = [this, type] { CountBox_Commit(type); };
        box.KeyDown = [this, type](int& KeyCode, int) {
            if (KeyCode == forms::vbKeyReturn)
                CountBox_Commit(type);
        };
    }
}

forms::TextBox& frmProject::CountBox(int type)
{
    // This order must match HoleTypes() and storedCounts_, since the same index picks the label,
    // the box and the stored count. The index is not checked: it must be 0 to 6.
    forms::TextBox* boxes[] = {&txtCBNum, &txtSBNum, &txtBBNum, &txtTBNum, &txtBHNum, &txtTestNum, &txtHandNum};
    return *boxes[type];
}

void frmProject::Layout()
{
    // Positions use the same scale as the sizes given to ToPixels and are relative to the
    // containing frame, so moving a frame takes its contents along.
    resize(forms::ToPixels(11400), forms::ToPixels(9000));
    Frame1.SetCaption(QStringLiteral("프로젝트 정보 입력"));
    Frame1.Move(120, 60, 11160, 8820);
    lblPName.SetCaption(QStringLiteral("프 로 젝 트 명 :"));
    lblPName.Move(240, 330, 1500, 255);
    txtPName.Move(1800, 300, 9120, 315);

    fraClass.Move(120, 660, 10920, 1680);
    // Places a label and its box as a pair: the label sits 30 lower to line up with the box's
    // text, and the box starts 1560 to the right. Left 120 and top 240 give a label at (120, 270)
    // and a box at (1680, 240).
    auto row = [](forms::Label& label, const char* caption, forms::Control& box, int left, int top, int width) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(left, top + 30, 1500, 255);
        box.Move(left + 1560, top, width, 315);
    };
    row(lblClassL, "대 분 류 :", cboClassL, 120, 240, 3600);
    row(lblClassS, "소 분 류 :", cboClassS, 5520, 240, 3600);
    row(lblConstruction, "공 사 상 황 :", cbConstruction, 120, 660, 3600);
    row(lblInstruction, "시 설 형 태 : ", cbInstruction, 120, 1080, 1800);
    // This box and the section boxes below occupy the same place (both start at 3600), so they
    // must not be visible together; cbInstruction_Click shows one or the other.
    txtInstruction.Move(3600, 1080, 1920, 315);
    txtSRange.Move(3600, 1080, 780, 315);
    lblrange.SetCaption(QStringLiteral("~"));
    lblrange.Move(4420, 1110, 200, 255);
    txtERange.Move(4660, 1080, 780, 315);
    lblroad.SetCaption(QStringLiteral("구간"));
    lblroad.Move(5460, 1110, 400, 255);
    lblAreaRan.SetCaption(QStringLiteral("구 역 연 장 :"));
    lblAreaRan.Move(5940, 1110, 1500, 255);
    lblAreaSize.SetCaption(QStringLiteral("구 역 면 적 :"));
    lblAreaSize.Move(5940, 1110, 1500, 255);
    txtRange.Move(7500, 1080, 1440, 315);
    cboUnit.Move(9000, 1080, 900, 315);

    fraCompany.Move(120, 2400, 10920, 1500);
    Label6(0).Move(120, 270, 1500, 255);
    cboMaster.Move(1680, 240, 3600, 315);
    Label6(8).Move(5520, 270, 1500, 255);
    txtMaster.Move(7080, 240, 3600, 315);
    Label6(1).Move(120, 690, 1500, 255);
    txtConst.Move(1680, 660, 3600, 315);
    Label6(2).Move(5520, 690, 1500, 255);
    txtDesign.Move(7080, 660, 3600, 315);
    Label6(3).Move(120, 1110, 1500, 255);
    txtAdmin.Move(1680, 1080, 3600, 315);
    Label6(4).Move(5520, 1110, 1500, 255);
    txtWork.Move(7080, 1080, 3600, 315);

    // Counts: a label, the box and "개" for each type.
    fraHole.SetCaption(QStringLiteral(" 시추공수 "));
    fraHole.Move(120, 3960, 7200, 720);
    fraTest.SetCaption(QStringLiteral(" 시험 "));
    fraTest.Move(7380, 3960, 3660, 720);
    for (int type = 0; type < 7; ++type) {
        const bool test = type >= 5;
        const int slot = test ? type - 5 : type;
        // Types 0 to 4 stand in fraHole and 5 and 6 restart at slot 0 in fraTest. Type 3 gets 120
        // + 3 * 1410 = 4350, its box 5050 and its unit label 5515, which ends at 5755, just before
        // type 4 at 5760. Widening any part of a slot therefore needs a larger step, and a wider
        // frame for the last one.
        const int left = 120 + slot * (test ? 1740 : 1410);
        forms::Frame& frame = test ? fraTest : fraHole;
        forms::Label& label = lblCount.Load(type, *this, frame);
        label.SetCaption(HoleTypes()[static_cast<std::size_t>(type)].label);
        // Two lines, "절토부" over "(CB)", "교량" over "(BB)": narrow enough that every type wraps alike,
        // centred on the height of its box, with room after the "개" of the type before it.
        label.Move(left, 210, test ? 1030 : 680, 450);
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Wide enough for the largest count, 999.
        CountBox(type).Move(left + (test ? 1050 : 700), 270, 450, 315);
        forms::Label& unit = lblCountUnit.Load(type, *this, frame);
        unit.SetCaption(QStringLiteral("개"));
        unit.Move(left + (test ? 1515 : 1165), 300, test ? 195 : 240, 255);
    }
    fraTotal.Move(120, 4740, 10920, 480);
    lblTotal.SetCaption(QStringLiteral("총 시추공수"));
    lblTotal.Move(7380, 150, 1200, 255);
    txtTotalNum.Move(8640, 120, 600, 315);
    txtTotalNum.SetEnabled(false);
    lblTotalUnit.SetCaption(QStringLiteral("개"));
    lblTotalUnit.Move(9300, 150, 200, 255);

    fraPeriod.Move(120, 5280, 10920, 1320);
    lblPeriod.SetCaption(QStringLiteral("공 사 기 간 :"));
    lblPeriod.Move(120, 270, 1500, 255);
    txtSdate.Move(1680, 240, 1500, 315);
    // The dates cannot be typed; they come from the calendar that the button beside each box
    // opens.
    txtSdate.SetEnabled(false);
    cmdStartDate.SetCaption(QStringLiteral("..."));
    cmdStartDate.Move(3200, 240, 360, 315);
    lblPeriodTo.SetCaption(QStringLiteral("~"));
    lblPeriodTo.Move(3660, 270, 200, 255);
    txtEdate.Move(3960, 240, 1500, 315);
    txtEdate.SetEnabled(false);
    cmdEndDate.SetCaption(QStringLiteral("..."));
    cmdEndDate.Move(5480, 240, 360, 315);
    lblStartPoint.SetCaption(QStringLiteral("시작위치 :"));
    lblStartPoint.Move(120, 690, 1500, 255);
    lblWorkPoint.SetCaption(QStringLiteral("과업지역 :"));
    lblWorkPoint.Move(120, 690, 1500, 255);
    cbLdistrict(0).Move(1680, 660, 2100, 315);
    cbMdistrict(0).Move(3840, 660, 2100, 315);
    txtSpos.Move(6000, 660, 4800, 315);
    lblEndPoint.SetCaption(QStringLiteral("종료위치 :"));
    lblEndPoint.Move(120, 1050, 1500, 255);
    cbLdistrict(1).Move(1680, 1020, 2100, 315);
    cbMdistrict(1).Move(3840, 1020, 2100, 315);
    txtEpos.Move(6000, 1020, 4800, 315);
    // The second position row ends at 1020 + 315 = 1335, beyond the 1320 set above. With 1440 the
    // frame ends at 6720, still clear of the frames that start at 6780.
    fraPeriod.SetHeight(1440);

    fraGoal.SetCaption(QStringLiteral("프로젝트 목적"));
    fraGoal.Move(120, 6780, 5400, 1380);
    txtPGoal.Move(120, 270, 5160, 990);
    fraDesc.SetCaption(QStringLiteral("비고"));
    fraDesc.Move(5640, 6780, 5400, 1380);
    txtDesc.Move(120, 270, 5160, 990);
    lblLegend.SetCaption(QStringLiteral("(*) : 선택적 입력 항목, 그외 필수 입력 항목"));
    lblLegend.Move(240, 8340, 6000, 255);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(9720, 8260, 1200, 420);

    // The first layout, that of a facility type with neither section nor area (as a new project has):
    // no section boxes, and of the labels that share a place the extent and start-position ones.
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&txtSRange, &txtERange, &lblrange, &lblroad, &lblAreaSize, &lblWorkPoint})
        c->SetVisible(false);
    // Free entry of the client stays closed until cboMaster_Click finds the direct entry chosen.
    txtMaster.SetEnabled(false);
    Label6(8).SetEnabled(false);
}

void frmProject::Form_Load()
{
    // With every stored count at 0 no box can be below its stored count, so nothing passes for a
    // lowered count before the row is loaded. The lists are filled before SettingProject so that
    // the stored values have entries to select.
    storedCounts_.fill(0);
    CenterForm(*this, 0, 0);
    SetCboClass();
    SettingProject();
}

void frmProject::SetCboClass()
{
    // All the lists are filled in one guarded block: a query that throws leaves the lists after it
    // unfilled.
    HandledErrLog(ErrLog::Form, Tag("SetCboClass"), [this] {
        db::Connection& conn = ProjectConnection();
        auto fill = [&conn](forms::ComboBox& combo, const char* sql, bool codes) {
            db::Recordset rs = conn.Execute(QString::fromUtf8(sql));
            FillComboFromRecordset(combo, rs, codes);
        };
        fill(cboClassL, "select class_code, class_name from geo_class order by rowid", true);
        fill(cbConstruction, "select CONSTRUCTION_CODE, CONSTRUCTION_NAME from geo_construction order by CONSTRUCTION_CODE",
             true);
        fill(cbInstruction, "select Institution_code, Institution_name from geo_Institution order by institution_code",
             true);
        fill(cboMaster, "select MASTER_ID, MASTER_NAME from GEO_MASTER_COMPANY order by MASTER_NAME", true);
        // Cleared first, so that a second run does not list the units twice.
        cboUnit.Clear();
        cboUnit.AddItem(QStringLiteral("㎞"));
        cboUnit.AddItem(QStringLiteral("㎡"));
        for (int i = 0; i < 2; ++i)
            fill(cbLdistrict(i), "select LD_ID, LD_DISTRICTCODE from geo_district order by LD_ID", false);
    });
}

void frmProject::SetInstitution()
{
    // Narrows the facility types to the large class; no event runs it, so every type stays listed.
    HandledErrLog(ErrLog::Form, Tag("SetInstitution"), [this] {
        db::Connection& conn = ProjectConnection();
        const db::Recordset code =
            conn.Execute(QStringLiteral("select class_code from geo_class where class_name = ?"), cboClassL.Text());
        if (code.RecordCount() < 1)
            return;
        // Lists the types whose code equals the class code, plus those with code 3: class 1 gives
        // codes 1 and 3. The code is trimmed and converted so that it is bound as a number.
        db::Recordset rs = conn.Execute(
            QStringLiteral("select INSTITUTION_CODE, INSTITUTION_NAME from geo_institution where institution_code in "
                           "(?, 3) order by rowid"),
            vb::CLng(vb::Trim(code.Fields(0).ToString())));
        FillComboFromRecordset(cbInstruction, rs, true);
    });
}

void frmProject::cboClassL_Click()
{
    HandledErrLog(ErrLog::Form, Tag("cboClassL_Click"), [this] {
        db::Connection& conn = ProjectConnection();
        // The list is resolved by its shown name, and the first matching row decides, so class
        // names need to be unique. Binding the name as a parameter lets it contain quotes.
        const db::Recordset code =
            conn.Execute(QStringLiteral("select class_code from geo_class where class_name = ?"), cboClassL.Text());
        // 3021 is ADO's number for a missing current record. Throwing here skips the refill, so
        // the small class list keeps its former entries.
        if (code.RecordCount() < 1)
            throw vb::VbError(3021, QStringLiteral("No class named %1").arg(cboClassL.Text()));
        db::Recordset rs = conn.Execute(
            QStringLiteral("select class_detail_code, class_detail_name from geo_class_detail where class_code = ? "
                           "order by rowid"),
            vb::Trim(code.Fields(0).ToString()));
        FillComboFromRecordset(cboClassS, rs, true);
    });
}

void frmProject::cbLdistrict_Click(int Index)
{
    HandledErrLog(ErrLog::Form, Tag("cbLdistrict_Click"), [this, Index] {
        // Index ties the pair together: a choice in large list 1 refills middle list 1 and leaves
        // the start position's list alone.
        db::Connection& conn = ProjectConnection();
        const db::Recordset large = conn.Execute(
            QStringLiteral("select LD_ID FROM geo_district WHERE LD_DISTRICTCODE = ?"), cbLdistrict(Index).Text());
        if (large.RecordCount() < 1)
            throw vb::VbError(3021, QStringLiteral("No district named %1").arg(cbLdistrict(Index).Text()));
        db::Recordset rs = conn.Execute(
            QStringLiteral("select MD_ID, MD_DISTRICTCODE from geo_m_district where MD_LARGEDISTRICTID = ? order by rowid"),
            large.Fields(QStringLiteral("LD_ID")).ToString());
        FillComboFromRecordset(cbMdistrict(Index), rs, false);
    });
}

void frmProject::cboMaster_Click()
{
    HandledErrLog(ErrLog::Form, Tag("cboMaster_Click"), [this] {
        const bool direct = cboMaster.Text() == kDirectEntry;
        txtMaster.SetEnabled(direct);
        Label6(8).SetEnabled(direct);
        txtMaster.SetBackColor(direct ? forms::RGB(255, 255, 255) : forms::RGB(200, 200, 200));
        // A name typed earlier is dropped as soon as a listed company is chosen, so it cannot
        // linger in the disabled box.
        if (!direct)
            txtMaster.SetText(QString());
    });
}

void frmProject::cbInstruction_Click()
{
    HandledErrLog(ErrLog::Form, Tag("cbInstruction_Click"), [this] {
        const QString type = cbInstruction.Text();
        // The two flags exclude each other, and both are false for other types. "도로" shows the
        // section boxes, the length label and both positions; "단지" shows the text box, the size
        // label and a single location; another type shows the text box, the length label and both
        // positions.
        const bool section = type == QStringLiteral("도로") || type == QStringLiteral("선형");
        const bool area = type == QStringLiteral("단지") || type == QStringLiteral("면형");
        txtInstruction.SetVisible(!section);
        for (forms::Control* c : std::initializer_list<forms::Control*>{&txtSRange, &txtERange, &lblrange, &lblroad})
            c->SetVisible(section);
        lblAreaRan.SetVisible(!area);
        lblAreaSize.SetVisible(area);
        lblWorkPoint.SetVisible(area);
        lblStartPoint.SetVisible(!area);
        // An area has one location, so the end position is hidden. Its values are not cleared and
        // reappear when the type changes back.
        for (forms::Control* c : std::initializer_list<forms::Control*>{&lblEndPoint, &cbLdistrict(1), &cbMdistrict(1),
                                                                          &txtEpos})
            c->SetVisible(!area);
    });
}

void frmProject::txtRange_Change() { RefuseNonNumeric(txtRange); }

void frmProject::OpenCalendar(const QString& box, const forms::CommandButton& button)
{
    Calendar& calendar = forms::Instance<Calendar>();
    // The target is passed by form and box name, so these strings must follow any renaming of the
    // page or its date boxes. It is set before the calendar appears.
    calendar.AKindDate(QStringLiteral("frmProject"), box);
    calendar.ShowBeside(button, *this);
}

void frmProject::cmdStartDate_Click() { OpenCalendar(QStringLiteral("txtSdate"), cmdStartDate); }

void frmProject::cmdEndDate_Click() { OpenCalendar(QStringLiteral("txtEdate"), cmdEndDate); }

void frmProject::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        if (!CheckPojectInfo())
            return;
        if (!SaveProjectInfo())
            return;  // told to the user; the page stays
        // The save comes first because the counts decide which hole codes exist. A failed check or
        // save has returned by now, with the page still visible.
        CreateHoleNum();
        Hide();
        if (forms::Form* topo = DataPageForm(QStringLiteral("frmTopo")); topo && SettleUnsavedInput({topo})) {
            topo->Show();
            // Form and DataPage are unrelated bases, hence the dynamic cast; a form that is not a
            // data page is shown without loading.
            if (auto* page = dynamic_cast<DataPage*>(topo))
                page->Setting();
            if (forms::Control* first = topo->FindControl(QStringLiteral("txtTopography")))
                first->SetFocus();
        }
        // Runs after CreateHoleNum, so that the tree is built from the hole codes as they now
        // stand.
        LoadProjectTree(QStringLiteral("None"));
        MapMove();
    });
}

void frmProject::MapMove()
{
    HandledErrLog(ErrLog::Form, Tag("MapMove"),
                  [this] { MoveMapToDistrict(cbLdistrict(0).Text(), cbMdistrict(0).Text()); });
}
