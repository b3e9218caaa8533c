/*
 * Holds the steps the entry pages share: refusing text in number boxes and passing from one page
 * to the next. Both page openers keep one order: find the form and check that it is a DataPage,
 * make the borehole of the current page current, load the next page, and only then hide the old
 * page and show the new one. A refused load therefore leaves the user where they were.
 */
#include "app/entry/EntryPages.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/LabTestNodes.h"
#include "platform/forms/SSTab.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbRuntime.h"

bool RefuseNonNumeric(forms::TextBox& box)
{
    const QString text = box.Text();
    if (text.isEmpty() || vb::IsNumeric(text))
        return true;
    Inform(QStringLiteral("숫자를 입력하세요"));
    // If emptying the box raises its Change handler, the empty text passes the test above, so a
    // handler that calls this function does not loop.
    box.SetText(QString());
    box.SetFocus();
    return false;
}

bool OpenFieldTestPage(forms::Form& current)
{
    forms::Form* form = DataPageForm(QStringLiteral("frmLabInfo"));
    if (!dynamic_cast<DataPage*>(form))
        return false;
    const QString hole = PageHoleOf(current);
    MakeHoleCurrent(hole);
    if (!LoadDataPage(*form, true))
        return false;
    current.Hide();
    form->Show();

    // The tab of the first selected test; the Q tab comes last, RMR (tab 8) when no other is selected.
    static const char* const kTabFlags[] = {"STAN_SPT",          "STAN_TCRRQD",       "STAN_DSF",
                                            "STAN_SLICKENSIDE",  "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY",
                                            "FIELD_PRESSUREMETER", "STAN_Q"};
    int tab = 8;
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), hole);
    // The first flag set wins: STAN_SPT clear and STAN_TCRRQD set gives k = 1, so tab 1. A
    // borehole without a row skips the loop and keeps tab 8.
    for (int k = 0; k < 8 && rs.RecordCount() > 0; ++k) {
        if (IsSelectedFlag(rs.Fields(QString::fromLatin1(kTabFlags[k])))) {
            tab = k;
            break;
        }
    }
    if (auto* tests = dynamic_cast<FieldTestPage*>(form)) {
        tests->TestTabs().SetTab(tab);
        grid::SpreadGrid& grid = tests->TestGrid(tab);
        grid.SetFocus();
        if (tab >= 4 && tab <= 6)
            SetActiveCell(grid, 2, 1);
    }
    return true;
}

bool OpenPageWithGrid(forms::Form& current, const QString& name)
{
    forms::Form* form = DataPageForm(name);
    if (!dynamic_cast<DataPage*>(form))
        return false;
    MakeHoleCurrent(PageHoleOf(current));
    if (!LoadDataPage(*form))
        return false;
    current.Hide();
    form->Show();
    if (auto* grid = form->findChild<grid::SpreadGrid*>())
        grid->SetFocus();
    return true;
}
