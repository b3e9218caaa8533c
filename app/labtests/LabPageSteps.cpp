/*
 * Builds the log tag of the test pages and runs their Next and Previous commands inside
 * RunPageCommand. Both read the page's borehole and test selection first, then check and save,
 * renew the tree, open the neighbouring page and hand over the focus using the selection read at
 * the start.
 */
#include "app/labtests/LabPageSteps.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

#include <cstdint>
#include <memory>
#include <optional>

QString LabLogTag(const char* object, const QString& procedure)
{
    return QStringLiteral(" [Err]") + QString::fromLatin1(object) + QStringLiteral("-> ") + procedure +
           QLatin1Char(' ');
}

void GoToNextLabPage(forms::Form& form, DataPage& page, int pageNumber, const QString& logTag)
{
    RunPageCommand(form, logTag, kNextFailed, [&] {
        const QString saved = page.PageHole();
        const std::optional<LabSelection> selection = LabTestSelection(saved);
        // Save runs only after a check that passed; either failure ends the command before the
        // tree or the page order is touched.
        if (!page.Check() || !page.Save())
            return;
        // The tree shows what was saved at once, before the order moves on (and, after the last test,
        // asks about the next borehole).
        HandledErrLog(ErrLog::Form, logTag, [&form, &saved] { ShowSavedPage(ProjectTreeView(), form.Name(), saved); });
        // The search starts one past this page: from page 3 it begins at 4. Previous gets its
        // starting number from the caller instead.
        const int next = pageNumber + 1;
        GoNextTestForm(form, static_cast<std::int16_t>(next));
        FocusNextTestPage(selection, next);
    });
}

void GoToPreviousLabPage(forms::Form& form, DataPage& page, int previousNumber, const QString& logTag)
{
    RunPageCommand(form, logTag, kPreviousFailed, [&] {
        const std::optional<LabSelection> selection = LabTestSelection(page.PageHole());
        if (page.Check()) {
            if (!page.Save())
                return;  // told; the page stays
            // Has its own handler, so that a failure in renewing the tree is logged while the move
            // to the other page still goes on.
            HandledErrLog(ErrLog::Form, logTag, [&form, &page] { ShowSavedPage(ProjectTreeView(), form.Name(), page.PageHole()); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        // Reached either after a successful save or after the user agreed to leave; in the second
        // case nothing was saved and the tree was not renewed.
        GoPrevTestForm(form, static_cast<std::int16_t>(previousNumber));
        FocusPrevTestPage(selection, previousNumber);
    });
}
