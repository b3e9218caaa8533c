// The topography and geology page.
#include "app/entry/frmTopo.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/UserMessages.h"
#include "app/pagekit/ProjectTree.h"

namespace {

// Edits the site's topography, geology and remark texts, loading them from the project's single
// row and writing all three back together. Both buttons run the check and then the save, and move
// on only when the save succeeded. They differ for an incomplete page: Next stays, while Previous
// lets the user leave without saving. The mark in the project tree is updated after a successful
// save and cannot undo it.
const DataPageRegistration<frmTopo> registration(QStringLiteral("frmTopo"));

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Topo -> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

}  // namespace

frmTopo::frmTopo() : Form(QStringLiteral("frmTopo"))
{
    SetCaption(QStringLiteral("지형지질정보"));
    resize(forms::ToPixels(9600), forms::ToPixels(8400));
    Frame2.SetCaption(QStringLiteral("지형 정보"));
    Frame2.Move(120, 120, 9240, 2640);
    txtTopography.Move(120, 300, 9000, 2220);
    Frame3.SetCaption(QStringLiteral("지질 정보"));
    Frame3.Move(120, 2880, 9240, 2640);
    txtGeology.Move(120, 300, 9000, 2220);
    Frame4.SetCaption(QStringLiteral("비고"));
    Frame4.Move(120, 5640, 9240, 1920);
    Label4.SetCaption(QStringLiteral("(*)"));
    Label4.Move(600, 0, 400, 255);
    txtRemark.Move(120, 300, 9000, 1500);
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(6840, 7740, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(8160, 7740, 1200, 420);
    txtTopography.SetTabIndex(0);
    txtGeology.SetTabIndex(1);
    txtRemark.SetTabIndex(2);

    // The three texts behave alike: entering a box selects its whole content, so typing then
    // replaces it.
    for (forms::MultiLineTextBox* box : {&txtTopography, &txtGeology, &txtRemark})
        SelectAllOnFocus(*box);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

void frmTopo::Form_Load()
{
    CenterForm(*this, 0, 0);
    // SettingTopo lets its errors through, so they are caught and logged here and the form still
    // opens. A caller of Setting() gets them directly.
    HandledErrLog(ErrLog::Form, Tag("Form_Load"), [this] { SettingTopo(); });
}

void frmTopo::SettingTopo()
{
    Edits().ForgetTyped();  // the page shows what is stored: nothing typed
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from geo_topo_geology where project_code = ?"), kProjectCode);
    if (rs.RecordCount() < 1) {
        // Nothing stored: empty boxes, whatever was shown or typed before.
        for (forms::MultiLineTextBox* box : {&txtTopography, &txtGeology, &txtRemark})
            box->SetText(QString());
        return;
    }
    txtTopography.SetText(TextOf(rs, "TGEO_TOPOGRAPHY"));
    txtGeology.SetText(TextOf(rs, "TGEO_GEOLOGY"));
    txtRemark.SetText(TextOf(rs, "TGEO_REMARK"));
    // Reached only when a row exists; for a project without stored texts the early return above
    // leaves the current hole as it is.
    CreateHoleNum();
}

bool frmTopo::CheckTopoGeography()
{
    // Always returns false, so each check below can tell the user, move the focus and leave in one
    // statement. Only the first missing text is reported.
    auto refuse = [](const QString& message, forms::MultiLineTextBox& box) {
        Inform(message);
        box.SetFocus();
        return false;
    };
    // Trimming serves the test only; the box keeps its text as typed. The remark is not tested and
    // may stay empty.
    if (vb::Trim(txtTopography.Text()).isEmpty())
        return refuse(QStringLiteral("지형정보를 입력하세요!"), txtTopography);
    if (vb::Trim(txtGeology.Text()).isEmpty())
        return refuse(QStringLiteral("지질정보를 입력하세요!"), txtGeology);
    return true;
}

bool frmTopo::SaveTopoGeography()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveTopoGeography"), [this] {
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        // Deleting first makes the same two statements work for a first save and for a later one,
        // and leaves one row for the project. Without the shared transaction, a failed insert
        // would lose the old texts.
        conn.Execute(QStringLiteral("delete from GEO_TOPO_GEOLOGY where PROJECT_CODE = ?"), kProjectCode);
        // The texts are bound as parameters, so quotes in them cannot break the statement.
        conn.Execute(QStringLiteral("insert into GEO_TOPO_GEOLOGY(PROJECT_CODE,TGEO_TOPOGRAPHY,TGEO_GEOLOGY,TGEO_REMARK) "
                                    "values (?,?,?,?)"),
                     {kProjectCode, txtTopography.Text(), txtGeology.Text(), txtRemark.Text()});
        work.Commit();
    }, KeepDescription(&failure));
    if (!saved)
        TellFailure(QStringLiteral("지형지질정보를 저장할 수 없습니다."), failure);
    return saved;
}

void frmTopo::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        // The save runs only after the check has passed, and either one failing keeps the page
        // open with its texts.
        if (!CheckTopoGeography() || !SaveTopoGeography())
            return;
        Hide();
        ShowDataPage(QStringLiteral("frmHole"), QStringLiteral("txtHoleNum"));
        // The tree's mark is a view: a failure there is logged, the move is made.
        HandledErrLog(ErrLog::Form, Tag("cmdNext_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
    });
}

void frmTopo::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        // On an incomplete page the check first names the missing text and puts the focus in its
        // box; the question about leaving follows. If the user then decides to stay, the cursor is
        // already where input is needed.
        if (CheckTopoGeography()) {
            if (!SaveTopoGeography())
                return;  // told; the page stays
            HandledErrLog(ErrLog::Form, Tag("cmdPrev_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
            BackToProject();
            return;
        }
        if (LeaveUnsaved())
            BackToProject();
    });
}

// Saves nothing itself: cmdPrev_Click calls it once the texts are stored or the user has agreed to
// leave them unsaved.
void frmTopo::BackToProject()
{
    Hide();
    ShowDataPage(QStringLiteral("frmProject"), QStringLiteral("txtPName"));
}
