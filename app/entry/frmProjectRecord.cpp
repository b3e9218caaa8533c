// The project page's row: load, check and save of GEO_PROJECT_INFO.
#include "app/entry/DistrictLookups.h"
#include "app/entry/EntryPages.h"
#include "app/entry/HoleRemoval.h"
#include "app/entry/frmProject.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageHost.h"

#include <QProgressDialog>
#include <algorithm>
#include <memory>

namespace {

// Carries the one row of geo_project_info to the page and back. SettingProject fills the page from
// it, CheckPojectInfo tests the entries, and StoreProject asks about lowered counts and then runs
// WriteProject, which removes boreholes and rewrites the row in one transaction. storedCounts_
// links the two directions: it holds the counts of the last load or save, and what lies between it
// and the boxes decides which boreholes go. It must therefore be set before the boxes on a load,
// and changed only after the commit on a save.
const QString kDirectEntry = QStringLiteral("=== 직접입력 ===");

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Project -> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// These two facility kinds are described by a start and an end joined with "~" instead of one
// text. Load, check and save all ask here, so a further kind of this sort needs adding only in
// this place.
bool IsSection(const QString& type) { return type == QStringLiteral("도로") || type == QStringLiteral("선형"); }

// Both a list position and a text that is not blank are required, so a selected blank entry counts
// as no choice.
bool Chosen(const forms::ComboBox& combo) { return combo.ListIndex() >= 0 && !vb::Trim(combo.Text()).isEmpty(); }

}  // namespace

void frmProject::InitProject()
{
    for (forms::TextBox* box : {&txtPName, &txtSRange, &txtERange, &txtInstruction})
        box->SetText(QString());
    txtRange.SetText(QStringLiteral("0"));
    for (forms::TextBox* box : {&txtMaster, &txtConst, &txtDesign, &txtAdmin, &txtWork, &txtSdate, &txtEdate})
        box->SetText(QString());
    for (int type = 0; type < 7; ++type)
        CountBox(type).SetText(QStringLiteral("0"));
    txtTotalNum.SetText(QStringLiteral("0"));
    txtDesc.SetText(QString());
    txtPGoal.SetText(QString());
    txtSpos.SetText(QString());
    txtEpos.SetText(QString());
    // No list shows a choice: what was chosen before (and let go) is gone, and the lists that follow a
    // choice are empty (a list left without a choice raises no Click of its own).
    for (forms::ComboBox* combo : {&cboClassL, &cbConstruction, &cbInstruction, &cboUnit, &cboMaster, &cbLdistrict(0),
                                   &cbLdistrict(1)})
        combo->SetListIndex(-1);
    for (forms::ComboBox* follower : {&cboClassS, &cbMdistrict(0), &cbMdistrict(1)})
        follower->Clear();
    // Called by hand so that the handler also runs for the state without a choice.
    cbInstruction_Click();
}

void frmProject::SettingProject()
{
    Edits().ForgetTyped();  // the page shows what is stored: nothing typed
    HandledErrLog(ErrLog::Form, Tag("SettingProject"), [this] {
        const db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select * from geo_project_info"));
        // Cleared before the row is looked for, so a project without a row does not keep the
        // counts of the one loaded before.
        storedCounts_.fill(0);
        if (rs.RecordCount() < 1) {
            InitProject();
            return;
        }
        // The stored counts first: loading shows them and never removes a borehole.
        for (std::size_t t = 0; t < HoleTypes().size(); ++t) {
            const db::Value& count = rs.Fields(HoleTypes()[t].countColumn);
            // The column may hold null, text or a number; each is brought to an int, with null as
            // 0.
            storedCounts_[t] = count.IsNull() ? 0 : (count.IsText() ? vb::CInt(count.ToString()) : vb::CInt(count.ToDouble()));
        }
        InitProject();
        txtPName.SetText(TextOf(rs, "PROJECT_NAME"));
        gProjectName = txtPName.Text();

        const QString classCode = TextOf(rs, "class_code");
        if (!classCode.isEmpty()) {
            QString large, small;
            GetClassNames(classCode, large, small);
            if (!large.isEmpty()) {
                cboClassL.SetText(large);
                // InitProject emptied the small class list, which follows the large class. The
                // handler has to run before the small class is set below.
                cboClassL_Click();
            }
            if (!small.isEmpty())
                cboClassS.SetText(small);
        }

        const QString facility = TextOf(rs, "INSTRUCTION_NAME");
        if (!facility.isEmpty())
            cbInstruction.SetText(facility);
        const QString construction = TextOf(rs, "CONSTRUCTION_NAME");
        if (!construction.isEmpty())
            cbConstruction.SetText(construction);

        const QString description = TextOf(rs, "INSTRUCTION_DESC");
        if (IsSection(cbInstruction.Text())) {
            if (!description.isEmpty()) {
                // For "3.5~7.2" InStr gives 4, so the start is the first 3 characters, "3.5", and
                // the end begins at character 5, "7.2". A description without "~" throws, which
                // ends the load here: the fields further down stay as InitProject left them.
                const int p = vb::InStr(description, QStringLiteral("~"));
                if (p < 1)
                    throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
                txtSRange.SetText(vb::Left(description, p - 1));
                txtERange.SetText(vb::Mid(description, p + 1));
            }
            cboUnit.SetText(QStringLiteral("㎞"));
        } else {
            txtInstruction.SetText(description);
            cboUnit.SetText(QStringLiteral("㎡"));
        }
        cbInstruction_Click();

        const QString client = TextOf(rs, "PROJECT_MASTER_COMPANY");
        const db::Recordset master = ProjectConnection().Execute(
            QStringLiteral("select * from GEO_MASTER_COMPANY where MASTER_NAME = ?"), client);
        // A client that is not in the master table is shown as free text: the first list entry is
        // picked and the name goes into txtMaster. WriteProject reads txtMaster back only while
        // the list shows kDirectEntry.
        if (master.RecordCount() < 1) {
            cboMaster.SetListIndex(0);
            cboMaster_Click();
            txtMaster.SetText(client);
        } else {
            cboMaster.SetText(master.Fields(QStringLiteral("MASTER_NAME")).ToString());
        }
        cboMaster_Click();

        txtConst.SetText(TextOf(rs, "PROJECT_CONST_COMPANY"));
        txtDesign.SetText(TextOf(rs, "PROJECT_DESIGN_COMPANY"));
        txtAdmin.SetText(TextOf(rs, "PROJECT_ADMIN_COMPANY"));
        txtWork.SetText(TextOf(rs, "PROJECT_WORK_COMPANY"));
        txtSdate.SetText(TextOf(rs, "PROJECT_START_DATE"));
        txtEdate.SetText(TextOf(rs, "PROJECT_END_DATE"));
        txtTotalNum.SetText(TextOf(rs, "HOLE_NUMBER"));
        // The boxes are filled from storedCounts_ itself, so a commit straight after the load
        // finds count equal to stored and removes nothing.
        for (std::size_t t = 0; t < HoleTypes().size(); ++t)
            CountBox(static_cast<int>(t)).SetText(QString::number(storedCounts_[t]));
        txtDesc.SetText(TextOf(rs, "PROJECT_DESC"));
        txtPGoal.SetText(TextOf(rs, "PRO_GOAL"));
        txtRange.SetText(TextOf(rs, "PROJECT_RANGE"));

        const char* spots[] = {"PROJECT_START_SPOT", "PROJECT_END_SPOT"};
        forms::TextBox* rests[] = {&txtSpos, &txtEpos};
        for (int i = 0; i < 2; ++i) {
            const QString spot = TextOf(rs, spots[i]);
            QString large, middle, rest;
            if (!spot.isEmpty()) {
                // A stored spot is the large district, the middle district and a free rest in one
                // string, as WriteProject joins them. The large one is set and its handler run
                // first, because the middle list depends on it. Without a spot both lists stay
                // unchosen and the rest is empty.
                GetDistrictCodes(spot, large, middle, rest);
                cbLdistrict(i).SetText(large);
                cbLdistrict_Click(i);
                cbMdistrict(i).SetText(middle);
            }
            rests[i]->SetText(rest);
        }
    });
}

// The tests run in the order below and stop at the first that fails: fail shows the message, moves
// the focus when given a control, and the return leaves the lambda with passed still false. The
// user thus sees one message at a time, and true means that every test was reached and met.
bool frmProject::CheckPojectInfo()
{
    bool passed = false;
    HandledErrLog(ErrLog::Form, Tag("CheckPojectInfo"), [this, &passed] {
        auto empty = [](const QString& text) { return vb::Trim(text).isEmpty(); };
        auto fail = [](const QString& message, forms::Control* focus) {
            Inform(message);
            if (focus)
                focus->SetFocus();
        };
        const QString type = cbInstruction.Text();
        if (empty(txtPName.Text()))
            return fail(QStringLiteral("프로젝트명을 입력하세요!"), &txtPName);
        if (!Chosen(cboClassL))
            return fail(QStringLiteral("대분류를 입력하세요!"), &cboClassL);
        if (!Chosen(cboClassS))
            return fail(QStringLiteral("소분류를 입력하세요!"), &cboClassS);
        if (!Chosen(cbConstruction))
            return fail(QStringLiteral("공사상황을 입력하세요!"), &cbConstruction);
        if (!Chosen(cbInstruction))
            return fail(QStringLiteral("시설분류을 입력하세요!"), &cbInstruction);
        if (IsSection(type)) {
            for (forms::TextBox* box : {&txtSRange, &txtERange}) {
                if (empty(box->Text())) {
                    box->SetFocus();
                    return fail(QStringLiteral("시설형태를 입력하세요!"), nullptr);
                }
            }
        }
        if ((type == QStringLiteral("단지") || type == QStringLiteral("면형")) && empty(txtInstruction.Text()))
            return fail(QStringLiteral("시설형태를 입력하세요!"), &txtInstruction);
        // The typed client is required only while its box is enabled; the list choice is required
        // in either case.
        if (txtMaster.Enabled() && empty(txtMaster.Text()))
            return fail(QStringLiteral("발주처를 입력하세요!"), &txtMaster);
        if (!Chosen(cboMaster))
            return fail(QStringLiteral("발주처를 입력하세요!"), nullptr);
        if (empty(txtWork.Text()))
            return fail(QStringLiteral("지반조사업체를 입력하세요!"), &txtWork);
        if (empty(txtSdate.Text()))
            return fail(QStringLiteral("공사시작일을 입력하세요!"), &cmdStartDate);
        if (empty(txtEdate.Text()))
            return fail(QStringLiteral("공사종료일을 입력하세요!"), &cmdEndDate);
        if (empty(txtRange.Text()))
            return fail(QStringLiteral("구역연장을 입력하세요!"), &txtRange);
        if (!Chosen(cbLdistrict(0)))
            return fail(QStringLiteral("시작위치를 입력하세요!"), &cbLdistrict(0));
        if (!Chosen(cbMdistrict(0)))
            return fail(QStringLiteral("시작위치를 입력하세요!"), &cbMdistrict(0));
        // An end position is asked for only while its lists are visible. WriteProject does not
        // read them for 면형, where the end is a copy of the start.
        if (cbLdistrict(1).Visible() && !Chosen(cbLdistrict(1)))
            return fail(QStringLiteral("종료위치를 입력하세요!"), &cbLdistrict(1));
        if (cbMdistrict(1).Visible() && !Chosen(cbMdistrict(1)))
            return fail(QStringLiteral("종료위치를 입력하세요!"), &cbMdistrict(1));
        // The total over all types has to reach 1, so single types may stay at 0.
        if (vb::CDbl(txtTotalNum.Text()) < 1)
            return fail(QStringLiteral("시추공수를 입력하세요!"), &txtBHNum);
        if (empty(txtPGoal.Text()))
            return fail(QStringLiteral("프로젝트 목적을 입력하세요!"), &txtPGoal);
        passed = true;
    });
    return passed;
}

// No type has the index -1, so every lowered count is asked about.
bool frmProject::SaveProjectInfo() { return StoreProject(-1); }

// Returns true once the row is committed, and false after telling the user why it failed. A type
// passed as consentedType is not asked about again. Refusing a question does not stop the save; it
// only keeps that type's stored count.
bool frmProject::StoreProject(int consentedType)
{
    // Counts below the stored ones are removals: each needs the user's consent first.
    std::array<int, 7> counts{};
    for (int type = 0; type < 7; ++type) {
        counts[static_cast<std::size_t>(type)] = CountOf(type);
        const int stored = storedCounts_[static_cast<std::size_t>(type)];
        if (type == consentedType || counts[static_cast<std::size_t>(type)] >= stored)
            continue;
        if (forms::MsgBox(LowerCountQuestion(type), forms::vbOKCancel) != forms::vbOK) {
            CountBox(type).SetText(QString::number(stored));
            // The box and the array both go back, as WriteProject works from the array: with 5
            // stored and 3 typed, a refusal saves 5.
            counts[static_cast<std::size_t>(type)] = stored;
        }
    }
    int leaving = 0;
    for (std::size_t t = 0; t < HoleTypes().size(); ++t)
        leaving += std::max(0, storedCounts_[t] - counts[t]);
    std::unique_ptr<QProgressDialog> shown;
    if (leaving > kProgressFrom)
        shown = RemovalProgress(leaving);
    const auto progress = [&shown](int done, int total) {
        if (!shown)
            return;
        shown->setMaximum(total + 1);  // the last step: the map
        shown->setValue(done);
    };

    QString failure;
    QStringList removed;
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveProjectInfo"), [&] {
        db::Connection& conn = ProjectConnection();
        // The borehole removal and the rewritten project row share this transaction, so the stored
        // counts and the boreholes change together. Finish comes after Commit and is not reached
        // when the write throws.
        db::Transaction work(conn);
        HoleRemoval removal(conn);
        WriteProject(removal, counts, progress);
        work.Commit();
        removal.Finish();
        removed = removal.RemovedHoles();
    }, KeepDescription(&failure));
    if (!saved) {
        // The dialog is application modal, so it has to be gone before the failure message needs
        // an answer.
        shown.reset();
        TellFailure(QStringLiteral("프로젝트 정보를 저장할 수 없습니다."), failure);
        return false;
    }
    // Boreholes above a lowered count leave the map too, also those of the project's codes that had
    // no stored row yet (placed on the map from the borehole page without a save).
    for (std::size_t t = 0; t < HoleTypes().size(); ++t)
        for (int n = counts[t] + 1; n <= storedCounts_[t]; ++n)
            removed << MakeHoleCode(HoleTypes()[t].type, n).toUpper();
    // RemovedHoles and the loop above can name the same borehole. With 5 stored and a new count of
    // 3, the loop adds numbers 4 and 5 whether or not they had a row.
    removed.removeDuplicates();
    // Not earlier, since the loop above still needs the old counts. From here on, later commits
    // compare with the new ones.
    storedCounts_ = counts;
    gProjectName = txtPName.Text();
    if (!removed.isEmpty())
        RemoveHolesFromMainMap(removed);
    if (shown)
        shown->setValue(shown->maximum());
    return true;
}

std::unique_ptr<QProgressDialog> frmProject::RemovalProgress(int holes)
{
    // Modal, so that nothing else runs against the project while the removal waits for a repaint.
    QWidget* frame = FrameWindow();
    auto dialog = std::make_unique<QProgressDialog>(frame ? frame : static_cast<QWidget*>(this));
    dialog->setObjectName(QStringLiteral("RemovalProgress"));
    dialog->setWindowTitle(forms::AppTitle());
    dialog->setLabelText(QStringLiteral("시추공 %1개를 삭제하고 있습니다.").arg(holes));
    // The removal runs inside a transaction and has no way to stop halfway, so no cancel is
    // offered.
    dialog->setCancelButton(nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Qt would otherwise wait to see whether the work takes long before showing the dialog.
    dialog->setMinimumDuration(0);
    // With auto reset, reaching the maximum would reset and hide the dialog. It closes when
    // StoreProject lets go of its pointer instead.
    dialog->setAutoReset(false);
    // A provisional range: the first progress call replaces the maximum with the real number of
    // steps.
    dialog->setRange(0, 1);
    dialog->show();
    dialog->setValue(0);
    return dialog;
}

// Must run inside the caller's transaction: it deletes before it inserts and reports failure by
// throwing. The page texts are read and the numbers converted first, so a conversion that throws
// does so before any borehole is removed.
void frmProject::WriteProject(HoleRemoval& removal, const std::array<int, 7>& counts,
                              const std::function<void(int, int)>& progress)
{
    const QString large = cboClassL.Text(), small = cboClassS.Text();
    // The class code needs both levels; with either one unchosen an empty code is stored.
    const QString classCode = Chosen(cboClassL) && Chosen(cboClassS) ? GetClassCodes(large, small) : QString();
    const QString facility = cbInstruction.Text();
    const QString description = IsSection(facility) ? txtSRange.Text() + QStringLiteral("~") + txtERange.Text()
                                                    : txtInstruction.Text();
    const QString client = vb::Trim(cboMaster.Text()) == kDirectEntry ? txtMaster.Text() : cboMaster.Text();
    const double total = vb::CDbl(txtTotalNum.Text());
    const QString rangeText = txtRange.Text().isEmpty() ? QStringLiteral("0") : txtRange.Text();
    const double range = vb::CDbl(rangeText);

    std::vector<HoleRemoval::Above> limits;
    // Each limit is the highest number that stays for its type: a count of 3 marks the boreholes
    // from 4 up for removal.
    for (std::size_t t = 0; t < HoleTypes().size(); ++t)
        limits.push_back({HoleTypes()[t].type, counts[t]});
    removal.DeleteGarbageHoles(limits, progress);

    // Builds a stored spot, or an empty one unless both lists have a choice. The two ids take
    // exactly 3 characters each, so "011", "023" and a rest of "A" give "011023A". An id of
    // another length would shift the parts behind it, so it throws and the save fails.
    auto spot = [this](int i, const QString& rest) {
        if (!Chosen(cbLdistrict(i)) || !Chosen(cbMdistrict(i)))
            return QString();
        const QString largeId = GetLDistrictId(cbLdistrict(i).Text());
        const QString middleId = MiddleDistrictId(cbLdistrict(i).Text(), cbMdistrict(i).Text());
        if (largeId.size() != 3 || middleId.size() != 3)
            throw vb::VbError(5, QStringLiteral("%1 is no district of %2").arg(cbMdistrict(i).Text(), cbLdistrict(i).Text()));
        return largeId + middleId + rest;
    };
    const QString start = spot(0, txtSpos.Text());
    const QString end = facility == QStringLiteral("면형") ? start : spot(1, txtEpos.Text());

    db::Connection& conn = ProjectConnection();
    // The row is replaced, not updated, so the table is empty until the insert below. A column
    // missing from that insert loses its stored value at each save, so a new column has to be
    // added there as well.
    conn.Execute(QStringLiteral("delete from geo_project_info"));
    // The values are bound by position: these 19 follow the first 19 columns of the insert, and
    // the seven counts fill the rest, making 26. Moving or adding one means changing the column
    // list and the placeholders alike.
    std::vector<db::Value> values{classCode,
                                  kProjectCode,
                                  facility,
                                  description,
                                  txtPName.Text(),
                                  cbConstruction.Text(),
                                  client,
                                  txtConst.Text(),
                                  txtDesign.Text(),
                                  txtAdmin.Text(),
                                  txtWork.Text(),
                                  txtSdate.Text(),
                                  txtEdate.Text(),
                                  static_cast<long long>(vb::CLng(total)),
                                  txtDesc.Text(),
                                  txtPGoal.Text(),
                                  range,
                                  start,
                                  end};
    // Appended in type order 0 to 6, which has to stay the order of the last seven columns,
    // HOLE_CB_NUM to HOLE_ORGERBORING_NUM.
    for (const int count : counts)
        values.emplace_back(count);
    conn.Execute(
        QStringLiteral("insert into geo_project_info(CLASS_CODE,PROJECT_CODE,INSTRUCTION_NAME,INSTRUCTION_DESC,PROJECT_NAME,"
                       "CONSTRUCTION_NAME,PROJECT_MASTER_COMPANY,PROJECT_CONST_COMPANY,PROJECT_DESIGN_COMPANY,"
                       "PROJECT_ADMIN_COMPANY,PROJECT_WORK_COMPANY,PROJECT_START_DATE,PROJECT_END_DATE,HOLE_NUMBER,"
                       "PROJECT_DESC,PRO_GOAL,PROJECT_RANGE,PROJECT_START_SPOT,PROJECT_END_SPOT,HOLE_CB_NUM,HOLE_SB_NUM,"
                       "HOLE_BB_NUM,HOLE_TB_NUM,HOLE_BH_NUM,HOLE_TESTPITT_NUM,HOLE_ORGERBORING_NUM) "
                       "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        values);
}
