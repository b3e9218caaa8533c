#include "app/foundation/DataPages.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/grid/SpreadGrid.h"

#include <QHash>
#include <algorithm>

namespace {

struct Entry {
    std::function<forms::Form&()> instance;
    std::function<forms::Form*()> ifLoaded;
};

QHash<QString, Entry>& registry()
{
    static QHash<QString, Entry> pages;
    return pages;
}

// What the user types into a page's grid is typed input of the page, as in its other controls.
const bool gridEditsNoted = [] {
    grid::SetUserEditObserver([](grid::SpreadGrid& grid) { forms::NoteTypedInput(grid); });
    return true;
}();

}  // namespace

const QStringList& DataPageNames()
{
    static const QStringList names{
        "frmProject",        "frmTopo",         "frmHole",           "frmLayerInfo",  "frmSelectClass",
        "frmSampleInfo",     "frmLabInfo",      "frmMeterial",       "frmClassification", "frmCBR",
        "frmConsolidation",  "frmUnConfinedComp", "frmTriaxialSand", "frmRockUniaxial", "frmRockTriaxial",
        "frmJointShear",     "frmLoadPoint",
    };
    return names;
}

const QStringList& UnloadedDataPageNames()
{
    static const QStringList names{"frmProject",    "frmTopo",       "frmHole",    "frmSelectClass",
                                   "frmLayerInfo",  "frmSampleInfo", "frmLabInfo", "frmMeterial"};
    return names;
}

void RegisterDataPage(const QString& name, std::function<forms::Form&()> instance,
                      std::function<forms::Form*()> ifLoaded)
{
    registry().insert(name, Entry{std::move(instance), std::move(ifLoaded)});
}

void UnregisterDataPage(const QString& name) { registry().remove(name); }

bool IsDataPageRegistered(const QString& name) { return registry().contains(name); }

forms::Form* DataPageForm(const QString& name)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : &it->instance();
}

forms::Form* LoadedDataPage(const QString& name)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : it->ifLoaded();
}

bool ShowDataPage(const QString& name, const QString& focusControl)
{
    forms::Form* form = DataPageForm(name);
    if (!form)
        return false;
    if (dynamic_cast<DataPage*>(form) && !LoadDataPage(*form))
        return false;
    form->Show();
    if (forms::Control* control = focusControl.isEmpty() ? nullptr : form->FindControl(focusControl))
        control->SetFocus();
    return true;
}

namespace {

UnsavedInputGate& unsavedInputGate()
{
    static UnsavedInputGate gate;
    return gate;
}

}  // namespace

void SetUnsavedInputGate(UnsavedInputGate gate) { unsavedInputGate() = std::move(gate); }

bool SettleUnsavedInput(const QList<forms::Form*>& pages)
{
    const UnsavedInputGate& gate = unsavedInputGate();
    return !gate || gate(pages);
}

QList<forms::Form*> LoadedDataPages()
{
    QList<forms::Form*> pages;
    for (const QString& name : DataPageNames())
        if (forms::Form* page = LoadedDataPage(name))
            pages << page;
    return pages;
}

bool LoadDataPage(forms::Form& form, bool initArray)
{
    auto* page = dynamic_cast<DataPage*>(&form);
    if (!page || !SettleUnsavedInput({&form}))
        return false;
    if (initArray)
        page->InitArray();
    page->Setting();
    return true;
}

bool FocusDataPage(const QString& name)
{
    auto* page = dynamic_cast<ArrivalFocusPage*>(LoadedDataPage(name));
    if (!page)
        return false;
    page->FocusFirstCell();
    return true;
}

const QString& DataPage::LoadPageHole()
{
    // What the page shows from here on is loaded: nothing typed in it yet, no picture picked.
    if (auto* form = dynamic_cast<forms::Form*>(this)) {
        forms::SetInputTyped(*form, false);
        ForgetPickedPictures(*form);
    }
    pageHole_ = gHoleCode;
    return pageHole_;
}

QString PageHoleOf(const forms::Form& page)
{
    const auto* data = dynamic_cast<const DataPage*>(&page);
    return data ? data->PageHole() : QString();
}

void MakeHoleCurrent(const QString& holeCode)
{
    if (!holeCode.isEmpty())
        SetCurrentHoleFromHeader(holeCode);
}

bool RunPageCommand(forms::Form& page, const QString& tag, const QString& what, const std::function<void()>& body)
{
    // The read-only connection is the metadata window's view of the template while no project is open.
    if (!IsDBConnected() || gConn->ReadOnly()) {
        forms::MsgBox(kNoProjectMessage, forms::vbOKOnly);
        return false;
    }
    return HandledErrLog(ErrLog::Form, tag, body, [&page, &what](const QString& description) {
        const QStringList& names = DataPageNames();
        const bool pageShown = std::any_of(names.begin(), names.end(), [](const QString& name) {
            const forms::Form* shown = LoadedDataPage(name);
            return shown && shown->Visible();
        });
        if (!pageShown)
            page.Show();
        TellFailure(what, description);
    });
}
