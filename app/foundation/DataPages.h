#pragma once

// The data page protocol and the registry of the data pages.
//
// Every data page is one window with a single instance, created and loaded on first use
// (forms::Instance), whose form name is the page's name ("frmHole"). It derives from forms::Form and
// from DataPage, implementing the protocol with its own procedures:
//
//     class frmHole : public forms::Form, public DataPage {
//     public:
//         frmHole() : Form(QStringLiteral("frmHole")) { ... }
//         void SettingHole();  bool CheckHoleData();  bool SaveHoleData();
//         void Setting() override { SettingHole(); }
//         bool Check() override { return CheckHoleData(); }
//         bool Save() override { return SaveHoleData(); }
//     };
//
// and joins the registry once, from its own source file:
//
//     static const DataPageRegistration<frmHole> registration(QStringLiteral("frmHole"));
//
// after which the housekeeping (HideDataForms, UnloadDataForms), the tree dispatch, File, Save and the
// page order reach it by its name. A page that is not registered (not built yet) is passed over. A
// registered page asks about the input the user typed on it before it goes, whichever way it goes:
// see "Input not saved" below (SettleUnsavedInput, DataPageLeaving).

#include "app/foundation/PageEdits.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace forms { class SSTab; }
namespace grid { class SpreadGrid; }

// What the main window and the page order call on a data page.
class DataPage {
public:
    virtual ~DataPage() = default;
    // Resets the page's working lists for its grid columns (picture names, column counters); the page
    // order runs it before Setting whenever it opens a test page. Pages without lists keep the default.
    virtual void InitArray() {}
    // The load procedure (SettingProject, SettingHole, ...): fills the page from the database. Every
    // page that belongs to a hole starts it with EnableHole(LoadPageHole()).
    virtual void Setting() = 0;
    // False for the test-selection page, which saves only from its own Next and Previous buttons: File,
    // Save passes it by. Its Check and Save are then its own check and save, which the question about
    // input not saved runs (SettleUnsavedInput).
    virtual bool HasPublicSave() const { return true; }
    // Validates the page; on a problem shows the page's own message box and returns false.
    virtual bool Check() { return true; }
    // Writes the page in one transaction; a failure is reported by the page (message and error log)
    // and gives false, which stops whatever navigation called it. The field-test page saves all its
    // tabs here (SaveLabInfo(100)).
    virtual bool Save() { return true; }

    // The borehole (HOLE_CODE) the page loaded in its Setting: its check, save, Next and Previous, their
    // questions and the page order's moves work on it, whatever a click in the tree has made current
    // since. Empty before the first Setting and for the pages of the whole project.
    const QString& PageHole() const { return pageHole_; }

    // What the user changed on the page since its load or last save (PageEdits): the load clears it,
    // the page's commands change it, the page's save writes it and clears it, 저장 안 함 drops it. It
    // answers for the page's typed input too (PageEdits::Typed, NoteTyped).
    PageEdits& Edits();
    const PageEdits& Edits() const;

protected:
    // The start of the Setting of a page that belongs to a hole: the current hole (gHoleCode) becomes
    // the page's own.
    const QString& LoadPageHole();

private:
    QString pageHole_;
    PageEdits edits_;
};

// The edit of grid cell (column, row) going on was refused (by a check of the page, or by the grid for a
// list cell's text), and the cell given back the text it held before it: that edit is no input, and the
// form's note of typed input is as it was before the edit's first key (input typed elsewhere stays
// noted). Nothing changes for a cell not being edited. Escape is no refusal: it leaves the note alone.
void TakeBackRefusedEdit(grid::SpreadGrid& grid, long column, long row);

// The borehole of a data page (DataPage::PageHole); empty for a form that is no data page.
QString PageHoleOf(const forms::Form& page);

// Before a page's Next or Previous opens another page, the borehole the page shows becomes the current
// one again, its code and its name (SetCurrentHoleFromHeader), so that the page that opens loads and
// shows that borehole. An empty code leaves the current hole as it is.
void MakeHoleCurrent(const QString& holeCode);

// A borehole's name (HOLE_NAME) was saved: the current borehole takes it when it is that one
// (SetCurrentHole), and every loaded data page of that borehole (its PageHole), shown or hidden, shows it
// in the header box of its name (the box the pages name "txtHoleNum" or "txtHoleName", 시추공 명). Nothing
// is written, and the pages' typed input and edit state stay as they are.
void ShowSavedHoleName(const QString& holeCode, const QString& name);

// The seventeen data pages in the order HideDataForms treats them.
const QStringList& DataPageNames();
// The eight pages that UnloadDataForms unloads, in its order; the nine laboratory test pages keep
// their instances.
const QStringList& UnloadedDataPageNames();

// The basic property page and the five soil test pages, in the order of DataPageNames(): their results
// belong to the samples of the sample page (GEO_SAMPLE_INFO), and they list a borehole's samples as they
// were at their load.
const QStringList& SampleResultPageNames();

// Registers a page class under its name (replacing an earlier registration of that name).
void RegisterDataPage(const QString& name, std::function<forms::Form&()> instance,
                      std::function<forms::Form*()> ifLoaded);
void UnregisterDataPage(const QString& name);
bool IsDataPageRegistered(const QString& name);

template <class T>
void RegisterDataPage(const QString& name)
{
    RegisterDataPage(
        name, []() -> forms::Form& { return forms::Instance<T>(); },
        []() -> forms::Form* { return forms::IfLoaded<T>(); });
}

template <class T>
struct DataPageRegistration {
    explicit DataPageRegistration(const QString& name) { RegisterDataPage<T>(name); }
};

// The page of that name, created and loaded on first use; nullptr when no page of that name is
// registered.
forms::Form* DataPageForm(const QString& name);
// The page of that name when it is loaded; nullptr otherwise (does not create it).
forms::Form* LoadedDataPage(const QString& name);

// Moves to another page by its name: its Setting (LoadDataPage), then Show, then the focus on its
// control of that name (none when empty or missing). Does nothing when no page of that name is
// registered, and leaves the page as it is when the user keeps its input not saved; false then. Pages
// reach each other this way, never through each other's headers.
bool ShowDataPage(const QString& name, const QString& focusControl);

// --- Input not saved ---
//
// Each loaded data page keeps one record of the input the user gave it and has not saved: the note of
// platform/forms/TypedInput (forms::InputTyped). Every route of the user's input marks it: keys, lists,
// checks, dates and grid cells through the controls, and the routes that reach a page through the
// program's own writes (a position picked on the map, the colour composer's 입력, a picture picked, a
// date of the calendar) through forms::NoteTypedInput. Only a load (the page's Setting), a successful
// save and the user's 저장 안 함 clear it. The record counts whether the page is shown, hidden or set
// aside for the metadata editor: what a hidden page holds is asked about as what a shown one holds.
//
// A page asks where it goes. Every registered page (DataPageRegistration above) settles its input
// before it is unloaded, by any route (its window's close button, Alt+F4, Unload from code), and before
// it is loaded anew (LoadDataPage). Hidden (HideDataForms, set aside, or by its own 다음 and 이전) it keeps
// its input and its record; one that left by its own button was saved or left unsaved as the user
// answered, and its record is cleared (RunPageCommand). The commands that take pages away (the tree's
// double click, 열기, 새 파일, 프로젝트 닫기, 종료, closing the frame, 저장 후 압축) settle every loaded page
// first, so that they ask once. They all go through SettleUnsavedInput, which asks through the
// DataPageLeaving the main window installs.

// The answers a command has been given to its questions about input not saved, carried out only once
// the last is answered. A command that asks more than one question (the data pages', then the metadata
// document's: 종료, closing the frame, 열기, 새 파일, 프로젝트 닫기) acts on no answer before every one is
// answered, so that 취소 at any of them leaves every page and the document as they were. Each question
// adds what its answer does (AskUnsavedInput, AskMetaDocument); CarryOut does it all: every 저장 first,
// in the order asked, then every 저장 안 함. Dropped without CarryOut (취소, or a question after), the
// answers do nothing. From the first question it asks until it is dropped, the command's questions are
// the open ones: a question another command asks meanwhile (a close the window system delivers while a
// box is open) asks nothing and keeps the input (SettlingUnsavedInput).
class InputAnswers {
public:
    InputAnswers() = default;
    ~InputAnswers();
    InputAnswers(const InputAnswers&) = delete;
    InputAnswers& operator=(const InputAnswers&) = delete;

    // What a question answered 저장 does: false when the save failed (it has told why).
    void OnSave(std::function<bool()> save) { saves_.push_back(std::move(save)); }
    // What a question answered 저장 안 함 does.
    void OnLetGo(std::function<void()> letGo) { letGos_.push_back(std::move(letGo)); }
    // The answers carried out: the saves in the order asked (the first that fails stops the rest, and
    // nothing is let go then), then the let-gos. False when a save failed; the command then stops.
    bool CarryOut();

    // These answers' questions are the open ones from now on; false when another command's are.
    bool Open();

private:
    std::vector<std::function<bool()>> saves_;
    std::vector<std::function<void()>> letGos_;
};

// The one question before input typed on data pages goes. Those of `pages` that hold input not saved
// are named in one box ("[<caption>], [<caption>] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?",
// 저장 / 저장 안 함 / 취소, titled "확인"): 저장 saves each of them as 파일 → 저장 does (the page's own save
// where 파일 → 저장 passes it by); 저장 안 함 lets them go (LetGoOfPage). True when they may go: nothing
// unsaved, saved, 저장 안 함, or no project open (nothing to save into). False on 취소 or on a save that
// failed (the page has told why): the caller then hides, loads and closes nothing. Asked again while its
// box is open (a close the window system delivers meanwhile), it asks nothing and keeps the pages that
// still hold input.
bool SettleUnsavedInput(const QList<forms::Form*>& pages);
// The same question as one of several a command asks: the answer is added to `answers`, and carried
// out with them (InputAnswers::CarryOut). False on 취소.
bool AskUnsavedInput(const QList<forms::Form*>& pages, InputAnswers& answers);
// True while a command's questions are open or their answers are being carried out: a question asked
// meanwhile by another asks nothing (see above).
bool SettlingUnsavedInput();
// The loaded data pages, in the order of DataPageNames().
QList<forms::Form*> LoadedDataPages();

// The main window's part of the question: it saves the pages the user answered 저장 for, as its 파일 →
// 저장 does, and gives false when one of them failed (the page has told why). Constructed by the main
// window, it is the question of the session from then on (and the QueryUnload of every form, so that a
// data page asks before it is unloaded); destroyed, no page asks and every command goes on.
class DataPageLeaving {
public:
    using SavePages = std::function<bool(const QList<forms::Form*>& pages)>;
    explicit DataPageLeaving(SavePages save);
    ~DataPageLeaving();
    DataPageLeaving(const DataPageLeaving&) = delete;
    DataPageLeaving& operator=(const DataPageLeaving&) = delete;

    bool Save(const QList<forms::Form*>& pages) const { return save_(pages); }

private:
    SavePages save_;
};

// 저장 안 함 for a page: its input is dropped. Its record is cleared, and it is loaded anew (Setting)
// before it shows again: at once when it is still on show once the command that let it go is done,
// else where it is shown next (LoadDataPage, BringDataFormsBack).
void LetGoOfPage(forms::Form& page);
// The page was let go and not loaded since.
bool IsLetGo(const forms::Form& page);
// Loads a data page anew once the question let it go: its InitArray when `initArray`, then its Setting.
// False, the page as it was, when the user keeps its input or the form is no data page.
bool LoadDataPage(forms::Form& form, bool initArray = false);
// Before the program writes into a page for its user (a position picked on the map, a date of the
// calendar, a colour composed), a page let go and not loaded since is loaded anew for its own borehole,
// so that the write joins what is stored, never the input let go. True when the page may take the write.
bool LoadLetGoPageBeforeWrite(forms::Form& page);

// What the borehole page offers the map: the main window's GetInsertPos handler sets its public
// MidCurPosX and MidCurPosY and then, when the page registered as "frmHole" is loaded and implements
// this interface, calls its CoordinateChange and brings the page to the top.
class MapPositionPage {
public:
    virtual ~MapPositionPage() = default;
    virtual void CoordinateChange() = 0;
};

// What the field test page offers the pages that open it (the layer page's Next, the sample page's
// Previous): its tab control and the grid of each of its nine tabs, so that they can open it at the
// first selected test with that tab's grid focused.
class FieldTestPage {
public:
    virtual ~FieldTestPage() = default;
    virtual forms::SSTab& TestTabs() = 0;
    virtual grid::SpreadGrid& TestGrid(int tab) = 0;
};

// What a page of the page order does when another page's Next or Previous button has moved to it:
// it takes the keyboard focus its callers give it (the sample material page its grid; a laboratory
// test page its first tab, its grid and the first value cell as the active cell; the unconfined
// compression page its window first).
class ArrivalFocusPage {
public:
    virtual ~ArrivalFocusPage() = default;
    virtual void FocusFirstCell() = 0;
};

// Runs FocusFirstCell of the page of that name when it is loaded and offers it; true when it did.
// A page not built yet (not registered) or not loaded is passed over.
bool FocusDataPage(const QString& name);

// What a page's navigation buttons tell when they cannot go on.
inline const QString kNoProjectMessage = QStringLiteral("열려진 파일이 없습니다");
inline const QString kNextFailed = QStringLiteral("다음 창으로 이동할 수 없습니다.");
inline const QString kPreviousFailed = QStringLiteral("이전 창으로 이동할 수 없습니다.");
inline const QString kFinishFailed = QStringLiteral("시추공의 입력을 마칠 수 없습니다.");

// The handler of a page's navigation button (다음, 이전, 마침), run under the page's log tag `tag`.
// With no project connected it only says so ("열려진 파일이 없습니다", as the main window's commands
// do). A failure that escapes `body` (the page's own check and save have told theirs already) is
// logged and told in a box titled "오류": `what`, then the reason; when the failure has left no data
// page shown, `page` is shown again, so the user is never left without the page he was on. Returns
// true when `body` ran to its end. A page that `body` took off the screen has left by its own button:
// its input was saved or, where its check refused, left unsaved as the user answered; its record is
// cleared, and it is loaded anew before it shows again.
bool RunPageCommand(forms::Form& page, const QString& tag, const QString& what, const std::function<void()>& body);
