/*
 * Walks the user through the test pages of a borehole in number order, passing over pages whose
 * flag is not set or that are not registered. The Go functions read the flags from the database
 * and swap the visible page, while the Focus functions take flags already read and only move the
 * focus. Going forward past page 9 leads to the offer of the next borehole; going back below page
 * 1 leads to page 999. EnableHole brings the project tree in line with a given hole.
 */
#include "app/pagekit/PageOrder.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/LabTestNodes.h"
#include "app/pagekit/PageHost.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"

#include <array>
#include <optional>

namespace {

// The laboratory flags of the pages 1 to 9.
const std::array<const char*, 9> kLabFlags{"SAND_CLASSIFICATION", "SAND_CBR",      "SAND_CONSOLIDATION",
                                           "SAND_UNCONFINEDCOMP", "SAND_TRIAXIAL", "ROCK_UNIXIAL",
                                           "ROCK_TRIAXIAL",       "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"};
// Only searched for a set flag by HasSiteTests, so the order carries no meaning, unlike that of
// kLabFlags.
const std::array<const char*, 9> kFieldFlags{"STAN_SPT",    "STAN_SLICKENSIDE",    "STAN_TCRRQD",
                                             "STAN_DSF",    "STAN_RMR",            "STAN_Q",
                                             "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY", "FIELD_PRESSUREMETER"};

// No value means the hole has no selection row, which callers keep apart from a row with no flag
// set: the first stops GoNextTestForm at once, the second lets it run on to the next borehole.
std::optional<db::Recordset> selectionOf(const QString& holeCode)
{
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), holeCode);
    if (rs.RecordCount() < 1)
        return std::nullopt;
    return rs;
}

// The step of the page order from `page` to the page of that number (ShowTestForm's steps): the page
// of that number is loaded while `page` is still on show, and `page` goes only once it is, so that 취소
// at the question about the input the other page holds leaves the user on `page`.
void StepToTestForm(forms::Form& page, std::int16_t number)
{
    forms::Form* form = DataPageForm(TestPageName(number));
    // Casting a null pointer yields null, so this one test covers both a missing form and a form
    // that is not a DataPage.
    if (!dynamic_cast<DataPage*>(form)) {
        page.Hide();  // not built yet
        return;
    }
    if (!LoadDataPage(*form, number <= 9))
        return;
    page.Hide();
    form->Show();
}

// A selected page that is built: the page order passes over the pages that are not.
bool opens(const LabSelection& flags, int k)
{
    // The range test has to come first, since the index is not checked by itself.
    return k >= 1 && k <= 9 && flags[static_cast<std::size_t>(k)] && IsDataPageRegistered(TestPageName(k));
}

}  // namespace

std::optional<LabSelection> LabTestSelection(const QString& holeCode)
{
    const std::optional<db::Recordset> rs = selectionOf(holeCode);
    if (!rs)
        return std::nullopt;
    LabSelection flags{};
    // Flags are stored by page number, one above their place in kLabFlags: SAND_CBR at 1 goes to
    // flags[2], and page 2 is frmCBR. The list therefore has to follow the order of TestPageName,
    // where unconfined comes before triaxial, the reverse of kLabTests.
    for (std::size_t k = 0; k < kLabFlags.size(); ++k)
        flags[k + 1] = IsSelectedFlag(rs->Fields(QString::fromLatin1(kLabFlags[k])));
    return flags;
}

void FocusNextTestPage(const std::optional<LabSelection>& selection, int start)
{
    if (!selection)
        return;
    // A start of 0 or less begins at page 1. A start above 9 skips the loop and leaves the focus
    // where it is.
    for (int k = std::max(start, 1); k <= 9; ++k) {
        if (opens(*selection, k)) {
            FocusDataPage(TestPageName(k));
            return;
        }
    }
}

void FocusPrevTestPage(const std::optional<LabSelection>& selection, int start)
{
    if (!selection)
        return;
    // 999 turns into 0, so the loop is skipped and page 999 takes the focus. Starting at 3 with
    // only page 1 selected tries 3 and 2, then focuses 1.
    for (int k = start == 999 ? 0 : std::min(start, 9); k >= 1; --k) {
        if (opens(*selection, k)) {
            FocusDataPage(TestPageName(k));
            return;
        }
    }
    FocusDataPage(TestPageName(999));
}

QString TestPageName(int number)
{
    static const std::array<const char*, 10> names{"frmLabInfo",        "frmClassification", "frmCBR",
                                                   "frmConsolidation",  "frmUnConfinedComp", "frmTriaxialSand",
                                                   "frmRockUniaxial",   "frmRockTriaxial",   "frmLoadPoint",
                                                   "frmJointShear"};
    if (number >= 0 && number <= 9)
        return QString::fromLatin1(names[static_cast<std::size_t>(number)]);
    if (number == 998)
        return QStringLiteral("frmSampleInfo");
    if (number == 999)
        return QStringLiteral("frmMeterial");
    // ShowTestForm takes the empty name as the sign of an unknown number and does nothing.
    return QString();
}

void ShowTestForm(std::int16_t number)
{
    const QString name = TestPageName(number);
    if (name.isEmpty())
        return;
    forms::Form* form = DataPageForm(name);
    if (!dynamic_cast<DataPage*>(form))
        return;  // not built yet
    if (LoadDataPage(*form, number <= 9))
        form->Show();
}

void GoNextTestForm(forms::Form& page, std::int16_t start)
{
    // The hole comes from the page itself and need not be the current one, so it is made current
    // before a step. If the step is then refused, the page still on show and the current hole
    // agree.
    const QString hole = PageHoleOf(page);
    const auto flags = LabTestSelection(hole);
    if (!flags)
        return;
    for (int k = std::max<int>(start, 1); k <= 9; ++k) {
        if (opens(*flags, k)) {
            MakeHoleCurrent(hole);
            StepToTestForm(page, static_cast<std::int16_t>(k));
            return;
        }
    }
    // Reached when no later page opens. The page returns only if the next borehole's page could
    // not be loaded; after any other outcome it stays hidden.
    page.Hide();
    if (!OfferNextBorehole(hole))
        page.Show();
}

// Returns false only when the next hole's page refuses to load. Answering no, having no next hole
// and a successful move all return true.
bool OfferNextBorehole(const QString& holeCode)
{
    const QString number = HoleNumberOf(holeCode);
    const int answer = forms::MsgBox(number + QStringLiteral(" 의 시험 데이터 입력을 마쳣습니다.") + QStringLiteral("\r\n") +
                                         QStringLiteral("다음 시추공 데이터를 입력하시겠습니까?"),
                                     forms::vbYesNo, QStringLiteral("정보"));
    if (answer != forms::vbYes)
        return true;

    // The current hole's node becomes the selected one, found by its text.
    forms::TreeView& tree = ProjectTreeView();
    // A node text with a bracket is cut to its first five characters, so "CB001(3)" is compared as
    // "CB001"; this relies on five-character hole numbers. The first match wins.
    for (const forms::Node& node : tree.Nodes.All()) {
        QString text = node.Text();
        if (text.contains(u'('))
            text = text.left(5);
        if (text == number) {
            tree.SetSelectedItem(node);
            break;
        }
    }
    // The next hole is the one after the page's hole in the hole list.
    const int at = gHoleNums.indexOf(holeCode);
    // A hole that is not in the list is treated like the last one. With three holes, index 1 moves
    // on to index 2, while index 2 gives the message.
    if (at < 0 || at + 1 >= gHoleNums.size()) {
        Inform(QStringLiteral("마지막 시추공입니다. 다음 시추공이 없습니다."));
        return true;
    }
    // The switch comes before the load, so a refused load has to be undone below.
    SetCurrentHoleFromHeader(gHoleNums.at(at + 1));
    forms::Form* holeForm = DataPageForm(QStringLiteral("frmHole"));
    if (!holeForm)
        return true;
    if (!LoadDataPage(*holeForm)) {
        MakeHoleCurrent(holeCode);  // the page the user stays on is that borehole's
        return false;
    }
    holeForm->Show();
    return true;
}

void GoPrevTestForm(forms::Form& page, std::int16_t start)
{
    const QString hole = PageHoleOf(page);
    const auto flags = LabTestSelection(hole);
    if (!flags)
        return;
    MakeHoleCurrent(hole);
    // From 999 the search is skipped and the step goes to 999 itself.
    if (start != 999) {
        for (int k = std::min<int>(start, 9); k >= 1; --k) {
            if (opens(*flags, k)) {
                StepToTestForm(page, static_cast<std::int16_t>(k));
                return;
            }
        }
    }
    StepToTestForm(page, 999);
}

bool HasSiteTests(const QString& holeCode)
{
    const std::optional<db::Recordset> rs = selectionOf(holeCode);
    if (!rs)
        return false;
    for (const char* flag : kFieldFlags) {
        if (IsSelectedFlag(rs->Fields(QString::fromLatin1(flag))))
            return true;
    }
    return false;
}

void EnableHole(const QString& holeCode)
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]modCommon -> EnableHole "), [&] {
        if (holeCode.isEmpty() || !HasMainWindow())
            return;
        forms::TreeView& tree = ProjectTreeView();
        // Node keys are the hole number followed by "Hole", as in "CB001Hole". The selection must
        // be set first, because the click and the mark work on the selected node.
        tree.SetSelectedItem(tree.Nodes(HoleNumberOf(holeCode) + QStringLiteral("Hole")));
        ClickAndMarkSelectedHoleNode();
    });
}
