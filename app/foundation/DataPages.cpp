#include "app/foundation/DataPages.h"

#include "app/foundation/CountBoxes.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Event.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/forms/Waits.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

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

// The form that holds a control.
forms::Form* FormOf(QWidget& control)
{
    for (QWidget* w = &control; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<forms::Form*>(w))
            return form;
    return nullptr;
}

// The edit of a grid cell going on: its grid, cell and cell editor, and whether its form held typed
// input before the edit's first key. One edit goes on at a time; an editor closed and gone ends it.
struct CellEdit {
    QPointer<grid::SpreadGrid> grid;
    QPointer<QWidget> editor;
    long col = 0;
    long row = 0;
    bool typedBefore = false;
};

CellEdit& cellEdit()
{
    static CellEdit edit;
    return edit;
}

void NoteCellEdit(grid::SpreadGrid& grid)
{
    CellEdit& edit = cellEdit();
    QWidget* editor = QApplication::focusWidget();
    const long col = grid.ActiveCol();
    const long row = grid.ActiveRow();
    if (!editor || editor == &grid || !grid.isAncestorOf(editor)) {
        edit = {};  // no editor (the Delete key): an edit of its own
        return;
    }
    if (edit.grid == &grid && edit.editor == editor && edit.col == col && edit.row == row)
        return;  // the same edit goes on
    const forms::Form* form = FormOf(grid);
    edit = {&grid, editor, col, row, form && forms::InputTyped(*form)};
}

// What the user types into a page's grid is typed input of the page, as in its other controls.
const bool gridEditsNoted = [] {
    grid::SetUserEditObserver([](grid::SpreadGrid& grid) {
        NoteCellEdit(grid);
        forms::NoteTypedInput(grid);
    });
    // A list cell's text refused whole gave back all the typing changed: that typing is no input.
    grid::SetEditTakenBackObserver([](grid::SpreadGrid& grid, long col, long row) { TakeBackRefusedEdit(grid, col, row); });
    // Text typed into a list cell that begins none of its entries is not taken, and the user hears why.
    grid::SetListTextRefusedObserver([](grid::SpreadGrid&, long, long, const QString& listName, const QString& typed) {
        Inform(NoListEntryMessage(listName, typed));
    });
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

const QStringList& SampleResultPageNames()
{
    static const QStringList names{"frmMeterial",       "frmClassification", "frmCBR",
                                   "frmConsolidation",  "frmUnConfinedComp", "frmTriaxialSand"};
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

// The question of the session, while the main window has it installed.
const DataPageLeaving*& installedLeaving()
{
    static const DataPageLeaving* leaving = nullptr;
    return leaving;
}

// The pages let go and not loaded since.
QList<QPointer<forms::Form>>& pagesLetGo()
{
    static QList<QPointer<forms::Form>> pages;
    return pages;
}

// A registered data page holding input not saved, shown or not.
bool HoldsUnsavedInput(const forms::Form& form)
{
    const auto* page = dynamic_cast<const DataPage*>(&form);
    return form.IsLoaded() && page && page->Edits().Unsaved() &&
           DataPageNames().contains(form.Name()) && IsDataPageRegistered(form.Name());
}

// "[<caption>], [<caption>] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?" with 저장, 저장 안 함 and
// 취소, as a question titled "확인".
int AskSaveTyped(const QList<forms::Form*>& pages)
{
    QStringList named;
    for (const forms::Form* page : pages)
        named << QStringLiteral("[%1]").arg(page->Caption());
    return forms::MsgBox(named.join(QStringLiteral(", ")) +
                             QStringLiteral(" 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?"),
                         forms::vbSaveDiscardCancel + forms::vbQuestion, QStringLiteral("확인"));
}

// The answers whose questions are open: from a command's first question until its answers are dropped.
const InputAnswers* openAnswers = nullptr;

}  // namespace

DataPageLeaving::DataPageLeaving(SavePages save) : save_(std::move(save))
{
    installedLeaving() = this;
    // A data page is asked about before any route unloads it.
    forms::SetQueryUnload([](forms::Form& form) { return SettleUnsavedInput({&form}); });
}

DataPageLeaving::~DataPageLeaving()
{
    if (installedLeaving() != this)
        return;
    installedLeaving() = nullptr;
    forms::SetQueryUnload({});
}

InputAnswers::~InputAnswers()
{
    if (openAnswers == this)
        openAnswers = nullptr;
}

bool InputAnswers::Open()
{
    if (openAnswers && openAnswers != this)
        return false;
    openAnswers = this;
    return true;
}

bool InputAnswers::CarryOut()
{
    const auto saves = std::exchange(saves_, {});
    const auto letGos = std::exchange(letGos_, {});
    for (const auto& save : saves)
        if (!save())
            return false;  // it has told why, and the command stops with nothing let go
    for (const auto& letGo : letGos)
        letGo();
    return true;
}

bool AskUnsavedInput(const QList<forms::Form*>& pages, InputAnswers& answers)
{
    const DataPageLeaving* leaving = installedLeaving();
    // The metadata window's read-only view of the template is no project to save into.
    if (!leaving || !IsDBConnected() || gConn->ReadOnly())
        return true;
    // In the order the program loaded them, as 파일 → 저장 saves them.
    QList<QPointer<forms::Form>> unsaved;
    QList<forms::Form*> named;
    for (forms::Form* form : forms::Forms())
        if (pages.contains(form) && HoldsUnsavedInput(*form)) {
            unsaved << form;
            named << form;
        }
    if (unsaved.isEmpty())
        return true;
    // One question for one command: the open one decides about these pages too.
    if (!answers.Open())
        return false;
    switch (AskSaveTyped(named)) {
    case forms::vbYes:
        answers.OnSave([unsaved] {
            QList<forms::Form*> still;
            for (const QPointer<forms::Form>& page : unsaved)
                if (page)
                    still << page.data();
            const DataPageLeaving* saving = installedLeaving();
            return !saving || saving->Save(still);  // a save that fails has told why, and the command stops
        });
        return true;
    case forms::vbNo:
        answers.OnLetGo([unsaved] {
            for (const QPointer<forms::Form>& page : unsaved)
                if (page)
                    LetGoOfPage(*page);
        });
        return true;
    default: return false;
    }
}

bool SettleUnsavedInput(const QList<forms::Form*>& pages)
{
    InputAnswers answers;
    if (AskUnsavedInput(pages, answers) && answers.CarryOut())
        return true;
    // 취소, or a save that failed: the user stays on the pages with their input, and the page on show holds
    // the keyboard again (where its cell is) rather than the window the command came from.
    for (forms::Form* page : pages)
        if (page && page->Visible() && HoldsUnsavedInput(*page))
            page->Show();
    return false;
}

bool SettlingUnsavedInput() { return openAnswers != nullptr; }

QList<forms::Form*> LoadedDataPages()
{
    QList<forms::Form*> pages;
    for (const QString& name : DataPageNames())
        if (forms::Form* page = LoadedDataPage(name))
            pages << page;
    return pages;
}

void LetGoOfPage(forms::Form& page)
{
    forms::SetInputTyped(page, false);
    if (auto* data = dynamic_cast<DataPage*>(&page))
        data->Edits().Clear();
    QList<QPointer<forms::Form>>& letGo = pagesLetGo();
    letGo.removeAll(nullptr);
    if (!letGo.contains(&page))
        letGo << &page;
    // A page the command leaves on show (its file dialog cancelled, say) shows what is stored once the
    // command is done: once its handlers have returned, or, called from no handler, at the next turn of
    // the event loop. Never in the middle of the command, whose next steps (the tree reading its
    // selected node) a load would change under it.
    const auto reload = [held = QPointer<forms::Form>(&page)] {
        if (held && held->IsLoaded() && held->Visible() && IsLetGo(*held))
            LoadDataPage(*held);
    };
    if (forms::HandlerDepth() > 0)
        forms::AfterHandlers(reload);
    else
        QTimer::singleShot(0, qApp, [reload] { forms::AfterHandlers(reload); });
}

bool IsLetGo(const forms::Form& page)
{
    return pagesLetGo().contains(const_cast<forms::Form*>(&page));
}

bool LoadDataPage(forms::Form& form, bool initArray)
{
    auto* page = dynamic_cast<DataPage*>(&form);
    if (!page || !SettleUnsavedInput({&form}))
        return false;
    if (initArray)
        page->InitArray();
    page->Setting();
    pagesLetGo().removeAll(&form);
    // The page shows what is stored: the box the user was in before holds the load's text, no input of his
    // to check as it is left.
    form.ForgetFocusedControl();
    return true;
}

bool LoadLetGoPageBeforeWrite(forms::Form& page)
{
    if (!page.IsLoaded() || !IsLetGo(page))
        return true;
    MakeHoleCurrent(PageHoleOf(page));
    return LoadDataPage(page);
}

bool FocusDataPage(const QString& name)
{
    auto* page = dynamic_cast<ArrivalFocusPage*>(LoadedDataPage(name));
    if (!page)
        return false;
    page->FocusFirstCell();
    return true;
}

PageEdits& DataPage::Edits()
{
    // The page's typed input is its form's note: bound at first use, once the page is whole.
    if (!edits_.IsBound())
        if (auto* form = dynamic_cast<forms::Form*>(this))
            edits_.BindForm(*form);
    return edits_;
}

const PageEdits& DataPage::Edits() const { return const_cast<DataPage*>(this)->Edits(); }

const QString& DataPage::LoadPageHole()
{
    // What the page shows from here on is loaded: nothing typed in it yet, no picture picked.
    if (auto* form = dynamic_cast<forms::Form*>(this))
        forms::SetInputTyped(*form, false);
    edits_.Clear();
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

void ShowSavedHoleName(const QString& holeCode, const QString& name)
{
    if (holeCode.isEmpty())
        return;
    if (holeCode == gHoleCode)
        SetCurrentHole(holeCode, name);
    // The header box every page of a borehole shows its name in, by the names the pages give it.
    static const QString boxes[] = {QStringLiteral("txtHoleNum"), QStringLiteral("txtHoleName")};
    for (forms::Form* page : LoadedDataPages()) {
        if (PageHoleOf(*page) != holeCode)
            continue;
        for (const QString& box : boxes)
            if (auto* shown = page->findChild<forms::TextBox*>(box); shown && shown->Text() != name)
                shown->SetText(name);
    }
}

bool RunPageCommand(forms::Form& page, const QString& tag, const QString& what, const std::function<void()>& body)
{
    // The read-only connection is the metadata window's view of the template while no project is open.
    if (!IsDBConnected() || gConn->ReadOnly()) {
        forms::MsgBox(kNoProjectMessage, forms::vbOKOnly);
        return false;
    }
    // The button may have been pressed without the keyboard leaving the page's count box.
    ApplyCountWaiting(page);
    const QPointer<forms::Form> held(&page);
    const bool ran = HandledErrLog(ErrLog::Form, tag, body, [&page, &what](const QString& description) {
        const QStringList& names = DataPageNames();
        const bool pageShown = std::any_of(names.begin(), names.end(), [](const QString& name) {
            const forms::Form* shown = LoadedDataPage(name);
            return shown && shown->Visible();
        });
        if (!pageShown)
            page.Show();
        TellFailure(what, description);
    });
    // Off the screen by its own button: saved, or left unsaved as the user answered its check.
    if (ran && held && held->IsLoaded() && !held->Visible() && forms::InputTyped(*held))
        LetGoOfPage(*held);
    return ran;
}

void TakeBackRefusedEdit(grid::SpreadGrid& grid, long column, long row)
{
    CellEdit& edit = cellEdit();
    if (edit.grid != &grid || !edit.editor || edit.col != column || edit.row != row)
        return;
    if (forms::Form* form = FormOf(grid); form && !edit.typedBefore)
        forms::SetInputTyped(*form, false);
    edit = {};
}
