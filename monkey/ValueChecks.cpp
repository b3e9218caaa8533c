#include "monkey/ValueChecks.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainMDI.h"
#include "app/pagekit/PageOrder.h"
#include "monkey/ActionLog.h"
#include "monkey/ColumnChecks.h"
#include "monkey/SaveRules.h"
#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TypedInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace monkey {
namespace {

// A row a connection wrote: its database file and table.
struct Write {
    QString file;
    QString table;
};

struct WriteLog {
    std::map<sqlite3*, std::vector<Write>> pending;   // written in a transaction not yet ended
    std::vector<Write> committed;                      // written and committed during the action
    bool inAction = false;
    bool rolledBack = false;
    bool looked = false;                               // the first write of the action was seen
    std::uint64_t lookedAt = 0;                        // the action log's lines when the pages were taken down
    int takenDown = 0;
    std::vector<PageValues> shown;                     // the pages the action saves, as at its first write
    bool together = false;                             // the action is 프로젝트 저장
    std::vector<bool> typedAtWrite;                    // (and each of its pages had input typed then)
    QSet<QString> holes;                               // the boreholes of the pages the action saves
    QMap<QString, QString> samplesBefore;              // page -> the sample its list showed before the action
    bool picked = false;                               // a page loaded again was put on the sample saved
    std::vector<PageValues> asking;                    // the pages a question on show names, as it showed
    std::vector<PageValues> asked;                     // those of the questions answered 저장
    bool answeredSave = false;                         // a question about unsaved input was answered 저장
    QMap<QString, int> tabsBefore;                     // page -> the tab its tab control showed before the action
    QString saveBy;                                    // the save the action's first write belongs to ("" none)
    QSet<QString> credited;                            // the pages whose save the action made, compared or not
    std::uint64_t firstLine = 0;                       // the action log's first line of the action
};

WriteLog& Log()
{
    static WriteLog log;
    return log;
}

// The widget the monkey's mouse clicked last.
QPointer<const QWidget>& LastClicked()
{
    static QPointer<const QWidget> clicked;
    return clicked;
}

// The 다음, 이전, 저장 or 마침 button (or 프로젝트 저장) the monkey's mouse clicked last.
QPointer<const QWidget>& SaveButtonClicked()
{
    static QPointer<const QWidget> clicked;
    return clicked;
}

// The data page on show that holds `w`; nullptr for a widget of no data page.
QWidget* PageHolding(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (DataPageNames().contains(p->objectName()) && p->isVisible())
            return const_cast<QWidget*>(p);
    return nullptr;
}

bool IsSaveButtonText(QString text)
{
    text.remove('&');
    for (const char* save : {"다음", "이전", "저장", "마침"})
        if (text.contains(QString::fromUtf8(save)))
            return true;
    return false;
}

// True when a line of the action so far matches `command`: the action's own line, whichever boxes the
// program showed after it (their lines, and the answers the monkey gave, are logged after the command's).
bool ActionLineMatches(const QRegularExpression& command, std::optional<std::uint64_t> from = std::nullopt)
{
    for (std::uint64_t i = from.value_or(Log().firstLine); i < ActionsLogged(); ++i)
        if (command.match(QString::fromStdString(LoggedAction(i))).hasMatch())
            return true;
    return false;
}

// The action is a click of a page's 다음, 이전, 저장 or 마침 button, as its log line names it (a check of the
// page's own may have asked a question before the first write: "… 시추공 총심도를 변경하시겠습니까?").
bool ClickedSaveButton(std::optional<std::uint64_t> since = std::nullopt)
{
    static const QRegularExpression clicked(
        QStringLiteral(R"(^#\d+ ((double )?click (\S+\+)?|key (\S+\+)?Space to )QPushButton \S+ '&?(다음|이전|저장|마침)')"));
    return ActionLineMatches(clicked, since);
}

bool ActionSaves();

// The data page the user works in: the page whose save button the action clicked; else the one that holds
// the focus, else the frame's current page. (The button's page first: a click into the frame while no
// window of the program is active, as the offscreen platform leaves it once a window of the program's own
// such as the calendar closed, gives the button no focus and makes its page no current one, where a window
// system activates the frame with the click. The page saves all the same. So too when a question of the
// page's own, "… 삭제하시겠습니까?", was answered between the click and the first write: its box gone, no
// widget has the focus yet and the frame's current window is the main window.)
QWidget* CurrentPage()
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(LastClicked().data());
        button && ClickedSaveButton() && IsSaveButtonText(button->text()))
        if (QWidget* page = PageHolding(button))
            return page;
    if (ActionSaves())
        if (QWidget* page = PageHolding(SaveButtonClicked().data()))
            return page;
    if (QWidget* page = PageHolding(QApplication::focusWidget()))
        return page;
    MainMDI* frame = MainMDI::Frame();
    QMdiSubWindow* sub = frame ? frame->MdiArea().currentSubWindow() : nullptr;
    if (sub && sub->widget() && sub->isVisible() && DataPageNames().contains(sub->widget()->objectName()))
        return sub->widget();
    return nullptr;
}

// True when the write comes from a command that saves the page as a whole: its 다음, 이전, 저장 or
// 마침 button, or a question about saving answered (closing the page, the program's end). A write of
// one column the page makes on its own (a picture deleted, a count changed) saves nothing else.
bool SaveCommand()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return box->text().contains(QStringLiteral("저장"));
    // (the focus stays on a button the user clicked before: the action must be given to the button, not,
    // say, a wheel on the page's sample list, whose change saves the sample shown until then)
    // A page may take the focus back from the button as it saves (the triaxial page's grid opens its
    // editor again when the click ends the edit going on): the action that clicked the button names it.
    if (ClickedSaveButton())
        return true;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button && QString::fromStdString(LastAction()).contains("'" + button->text() + "'") &&
           IsSaveButtonText(button->text());
}

// The main window's 프로젝트 저장, however the user reached it: its tool bar's button (clicked, or Space on
// it), the button's item in the tool bar's overflow menu (») when the window is too narrow to show it, or
// 저장 of the 파일 menu.
const QRegularExpression& ProjectSaveCommand()
{
    static const QRegularExpression command(QStringLiteral(
        R"(^#\d+ ((double )?click (\S+\+)?QToolButton MainInfo\.ClientScroll\.Toolbar '프로젝트 저장'|key (\S+\+)?Space to QToolButton MainInfo\.ClientScroll\.Toolbar '프로젝트 저장'|menu item '프로젝트 저장' of QMenu \S*MainInfo\.ClientScroll\.Toolbar\b|menu item '저장' of QMenu \S*MainInfo\.menuFile))"));
    return command;
}

bool ProjectSaveLine(const QString& line) { return ProjectSaveCommand().match(line).hasMatch(); }

// True when the action's first line is a save's: a click (or a key) on a page's 다음, 이전, 저장 or 마침 (the
// steering's click of the test selection page's 다음 too), or 프로젝트 저장 (a save that wrote no row still
// stores picture files).
const QRegularExpression& SaveLine()
{
    static const QRegularExpression save(QStringLiteral(
        R"(^#\d+ (((double )?click (\S+\+)?|key (\S+\+)?Space to )QPushButton \S+ '&?(다음|이전|저장|마침)'|the test is chosen: QPushButton \S+ '다음'|menu item '&?저장(\(&S\))?' of QMenu ))"));
    return save;
}

bool SaveActionLine(const QString& line) { return SaveLine().match(line).hasMatch() || ProjectSaveLine(line); }

// True when a line of the action so far is a save's (a question of the page's own, "… 삭제하시겠습니까?"
// answered, may come between the click and the first write).
bool ActionSaves() { return ActionLineMatches(SaveLine()) || ActionLineMatches(ProjectSaveCommand()); }

// True when the action answered the project page's question before a lowered borehole count removes the
// boreholes above it ("… 시추공수가 변경되면 입력된 시추공이 삭제됩니다. 변경하시겠습니까?"): confirmed, the
// page saves itself with the new count, a confirmed delete as the tree's is (취소 writes nothing).
bool BoreholeRemovalConfirmed()
{
    static const QRegularExpression question(
        QStringLiteral(R"(^#\d+ box '[^']*시추공수가 변경되면 입력된 시추공이 삭제됩니다)"));  // (the log shortens a box's text)
    return ActionLineMatches(question);
}

// True when the action answered the project page's question before a lowered borehole count removes
// boreholes with 취소 (or Esc): the count box is given back the count it had.
bool LoweredCountCancelled()
{
    static const QRegularExpression cancelled(
        QStringLiteral(R"(^#\d+ box '[^']*시추공수가 변경되면 입력된 시추공이 삭제됩니다[^']*': (QPushButton \S+ '취소'|Esc))"));
    return ActionLineMatches(cancelled);
}

// The project page's seven borehole count boxes.
const QStringList kProjectCounts{"txtCBNum", "txtSBNum", "txtBBNum", "txtTBNum", "txtBHNum", "txtTestNum", "txtHandNum"};

// True when the action is the main window's 프로젝트 저장 (ProjectSaveLine):
// it saves every page shown that has a save of its own, in the order the program loaded them, and ends
// at the first that fails its check. Any line of the action so far tells: a page's question of its own
// ("… 삭제하시겠습니까?", answered) may come between the click and the first write.
bool SaveEveryPageCommand() { return ActionLineMatches(ProjectSaveCommand()); }

}  // namespace

QList<QWidget*> PagesSavedTogether()
{
    QList<QWidget*> pages;
    for (forms::Form* form : forms::Forms()) {
        auto* page = dynamic_cast<DataPage*>(form);
        auto* widget = dynamic_cast<QWidget*>(form);
        if (page && widget && form->Visible() && DataPageNames().contains(form->Name()) && page->HasPublicSave())
            pages << widget;
    }
    return pages;
}

namespace {

// True when the action typed into the sample count box (txtSampleNum) of page `name`.
bool SampleCountTyped(const QString& name)
{
    const QRegularExpression typed(QStringLiteral(R"(^#\d+ (type|key|paste) .* QLineEdit %1\.\S*txtSampleNum\b)")
                                       .arg(QRegularExpression::escape(name)));
    return ActionLineMatches(typed);
}

// A laboratory page's sample list; nullptr on a page without one.
QComboBox* SampleList(QWidget* page) { return page->findChild<QComboBox*>(QStringLiteral("cmbSampleNum")); }

// The samples the laboratory pages' lists show, by page.
QMap<QString, QString> SamplesShown()
{
    QMap<QString, QString> samples;
    for (forms::Form* form : forms::Forms())
        if (auto* widget = dynamic_cast<QWidget*>(form); widget && DataPageNames().contains(form->Name()))
            if (QComboBox* list = SampleList(widget))
                samples[form->Name()] = list->currentText();
    return samples;
}

// The laboratory page whose sample list the action moved to another sample: its switch saves the sample
// shown until then (a pick on the list or a wheel on it, whatever holds the focus).
QWidget* SampleSwitched()
{
    for (forms::Form* form : forms::Forms()) {
        auto* widget = dynamic_cast<QWidget*>(form);
        QComboBox* list = widget && form->Visible() && DataPageNames().contains(form->Name()) ? SampleList(widget) : nullptr;
        const QString before = Log().samplesBefore.value(form->Name());
        if (list && !before.isEmpty() && list->currentText() != before)
            return widget;
        // (a sample count typed on a rock page fills its list anew and picks its first sample: a switch
        // that saves the sample shown, even when the first is that same sample)
        if (list && !before.isEmpty() && SampleCountTyped(form->Name()))
            return widget;
    }
    return nullptr;
}

// True when what page `name` holds typed is blank but for its count boxes (a count that made empty lines or
// specimens): a save of the page stores none of it.
bool OnlyBlanksTyped(const QString& name)
{
    static const QRegularExpression count(QStringLiteral(R"(\b(txtNum|txtTestNum|txtSampleNum|txtStepNum)\b)"));
    const QMap<QString, QString> typed = TypedInputOf(name);
    for (auto it = typed.begin(); it != typed.end(); ++it)
        if (!it.value().trimmed().isEmpty() && !count.match(it.key()).hasMatch())
            return false;
    return true;
}

// Notes the sample a laboratory page saves: the one its list showed before the action, which the page
// still shows but for its list.
void NoteSample(PageValues& taken, QWidget* page)
{
    QComboBox* list = SampleList(page);
    if (!list)
        return;
    taken.sampleGoneTo = list->currentText();
    taken.sample = Log().samplesBefore.value(taken.page, taken.sampleGoneTo);
    for (auto it = taken.values.begin(); it != taken.values.end(); ++it)
        if (it.key() == QLatin1String("cmbSampleNum") || it.key().endsWith(QLatin1String(".cmbSampleNum")))
            it.value() = taken.sample;
}

// Puts a page loaded again on a sample as a user would, by picking it in its list (its switch saves the
// sample the page opened on first, as loaded); true when it picked.
bool PickSample(QWidget* page, const QString& sample)
{
    auto* list = dynamic_cast<forms::ComboBox*>(SampleList(page));
    if (!list || sample.isEmpty() || list->currentText() == sample)
        return false;
    const int i = list->findText(sample);
    if (i < 0) {
        LogAction(("check: " + page->objectName() + " loaded again lists no sample " + sample).toStdString());
        return false;
    }
    LogAction(("check: sample " + sample + " picked in the list of " + page->objectName() + " loaded again").toStdString());
    Log().picked = true;
    list->SetListIndex(i);
    return true;
}

// The tab each loaded data page's first tab control shows, by page.
QMap<QString, int> TabsShown()
{
    QMap<QString, int> tabs;
    for (forms::Form* form : forms::Forms())
        if (auto* widget = dynamic_cast<QWidget*>(form); widget && DataPageNames().contains(form->Name()))
            if (auto* control = widget->findChild<QTabWidget*>())
                tabs[form->Name()] = control->currentIndex();
    return tabs;
}

// The field test page when the action turned its tabs: a tab change saves the page (the tab left with it).
QWidget* FieldTestTabChanged()
{
    forms::Form* form = LoadedDataPage(QStringLiteral("frmLabInfo"));
    auto* widget = dynamic_cast<QWidget*>(form);
    auto* control = widget && form->Visible() ? widget->findChild<QTabWidget*>() : nullptr;
    const QMap<QString, int>& before = Log().tabsBefore;
    return control && before.contains(form->Name()) && before.value(form->Name()) != control->currentIndex() ? widget
                                                                                                             : nullptr;
}

// The grid and row of a grid cell's key ("ClientScroll.fpSpread[3,2]": row 3); false for no cell.
bool CellRow(const QString& key, QString& grid, long& row)
{
    static const QRegularExpression cell(QStringLiteral(R"(^(.*)\[(\d+),\d+\]$)"));
    const QRegularExpressionMatch m = cell.match(key);
    if (!m.hasMatch())
        return false;
    grid = m.captured(1);
    row = m.captured(2).toLong();
    return true;
}

// The sample page's count box and grid as taken down: the count it shows, when it is one the page applies
// (a whole number from 0 to 99), the grid's name and the rows it shows.
struct SampleCount {
    bool applies = false;
    long count = 0;
    QString grid;
    long rows = 0;
};

SampleCount SampleCountOf(const PageValues& taken)
{
    SampleCount c;
    if (taken.page != QLatin1String("frmSampleInfo"))
        return c;
    for (auto it = taken.values.cbegin(); it != taken.values.cend(); ++it) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row)) {
            c.grid = grid;
            c.rows = std::max(c.rows, row);
        } else if (OwnName(it.key()) == QLatin1String("txtNum")) {
            // (blanks around the number, no other white space, as the page trims it)
            QString text = it.value();
            while (text.startsWith(u' '))
                text.remove(0, 1);
            while (text.endsWith(u' '))
                text.chop(1);
            bool number = false;
            c.count = text.toLong(&number);
            c.applies = number && c.count >= 0 && c.count <= 99;
        }
    }
    return c;
}

// The sample page applies a count typed into its box and not applied yet (the box left by Tab, or not left
// before the save) at its save, as its Enter would: the rows past the count go (the save deletes their
// stored samples once the user agreed to its question, or writes nothing), and a higher count brings back
// the rows a lower one cut off before (or gives blank rows, which its check refuses). Taken down before its
// save applied the count (at the question about unsaved input, or at the first write of 프로젝트 저장 whose
// first page is another), the page is compared by the rows the count keeps: those shown up to the count,
// and the rows brought back as the page shows them once it saved (RowsBroughtBack).
void KeepRowsOfCount(PageValues& taken)
{
    const SampleCount c = SampleCountOf(taken);
    if (!c.applies || c.count == c.rows)
        return;
    if (c.count > c.rows) {
        taken.rowsBroughtBack = c.count;
        return;
    }
    for (auto it = taken.values.begin(); it != taken.values.end();) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row) && grid == c.grid && row > c.count) {
            taken.captions.remove(it.key());
            it = taken.values.erase(it);
        } else
            ++it;
    }
    LogAction(("check: " + taken.page + " compared by the " + QString::number(c.count) +
               " rows its count typed and not applied keeps at the save, of " + QString::number(c.rows) + " shown")
                  .toStdString());
}

// The rows a sample page's save brought back with its count (KeepRowsOfCount), as the page shows them now
// that it saved; left out when the page shows them no longer (loaded anew).
void RowsBroughtBack(PageValues& taken)
{
    if (taken.rowsBroughtBack == 0)
        return;
    const long count = std::exchange(taken.rowsBroughtBack, 0);
    const SampleCount c = SampleCountOf(taken);
    auto* page = dynamic_cast<QWidget*>(LoadedDataPage(taken.page));
    if (!page || PageHoleOf(*LoadedDataPage(taken.page)).compare(taken.hole, Qt::CaseInsensitive) != 0)
        return;
    const PageValues now = TakeDown(page);
    for (auto it = now.values.cbegin(); it != now.values.cend(); ++it) {
        QString grid;
        long row = 0;
        if (CellRow(it.key(), grid, row) && (c.grid.isEmpty() || grid == c.grid) && row > c.rows && row <= count) {
            taken.values[it.key()] = it.value();
            taken.captions[it.key()] = now.captions.value(it.key());
        }
    }
    LogAction(("check: " + taken.page + " compared by the rows " + QString::number(c.rows + 1) + " to " +
               QString::number(count) + " that its count typed and not applied brought back at the save, as it "
               "shows them saved")
                  .toStdString());
}

// The page taken down as it saves: what it shows, and the steps or readings typed for a test not on show
// (held by the page until its save), as the monkey's record of input has them.
PageValues TakeDownSaving(QWidget* page)
{
    PageValues taken = TakeDown(page);
    KeepRowsOfCount(taken);
    NoteSample(taken, page);
    QSet<QString> shownGrids;
    for (auto it = taken.values.begin(); it != taken.values.end(); ++it)
        if (it.key().contains('{'))
            shownGrids.insert(it.key().section('[', 0, 0));
    const QMap<QString, QString> typed = TypedInputOf(taken.page);
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        const QString grid = it.key().section('[', 0, 0);
        if (!grid.contains('{') || shownGrids.contains(grid))
            continue;
        taken.values[it.key()] = it.value();
        if (!taken.typedOnly.contains(grid))
            taken.typedOnly << grid;
    }
    return taken;
}

void OnUpdate(void* arg, int, const char*, const char* table, sqlite3_int64)
{
    auto* db = static_cast<sqlite3*>(arg);
    WriteLog& log = Log();
    if (!log.inAction)
        return;
    // The first row an action writes: the page that saves is still as the user left it (its save reads
    // its controls, then writes).
    // (a page's save button clicked after the action's first write saves again: the fill of a rock page
    // types its sample count, whose switch saves, then fills the sample and clicks 다음; the page is taken
    // down anew at that save's first write, on the sample it saves)
    const bool savedAgain = log.looked && ClickedSaveButton(log.lookedAt);
    if (savedAgain)
        log.samplesBefore = SamplesShown();
    if (!log.looked || savedAgain) {
        log.looked = true;
        log.lookedAt = ActionsLogged();
        if (qEnvironmentVariableIsSet("MONKEY_DEBUG_WRITES")) {
            MainMDI* frame = MainMDI::Frame();
            QMdiSubWindow* sub = frame ? frame->MdiArea().currentSubWindow() : nullptr;
            std::fprintf(stderr, "first write to %s: focus %s, current %s\n", table,
                         QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "-",
                         sub && sub->widget() ? qPrintable(sub->widget()->objectName()) : "-");
        }
        // (프로젝트 저장 writes nothing until its first page passed its check: the first write is that page's,
        // and the pages after it are still as the user left them)
        QList<QWidget*> saving = SaveEveryPageCommand() ? PagesSavedTogether() : QList<QWidget*>();
        log.together = !saving.isEmpty();
        if (log.together)
            log.saveBy = QStringLiteral("프로젝트 저장");
        else if (SaveEveryPageCommand())
            log.saveBy = QStringLiteral("프로젝트 저장 (no page on show)");
        const bool command = SaveCommand();
        // (a page the action let go answering 저장 안 함, or going on without saving, is no page that saves:
        // its rows stay as its last load or save left them)
        QSet<QString> letGo;
        for (const UnsavedQuestion& q : QuestionsOfAction())
            if (q.answer == forms::vbNo)
                for (const QString& w : q.windows)
                    letGo.insert(w);
        if (saving.isEmpty())
            if (QWidget* page = command ? CurrentPage() : SampleSwitched(); page && !letGo.contains(page->objectName())) {
                saving << page;
                log.saveBy = command ? QStringLiteral("the save of ") + page->objectName()
                                     : QStringLiteral("the sample switch of ") + page->objectName();
            }
        if (log.saveBy.isEmpty() && command && letGo.isEmpty())
            log.saveBy = QStringLiteral("a save command");
        // (a menu's 저장: the main window's 파일 → 저장, the map's 저장 of a position picked; a save button
        // whose question of its own was answered before the first write)
        if (log.saveBy.isEmpty() && letGo.isEmpty() && ActionSaves()) {
            QWidget* page = CurrentPage();
            log.saveBy = page ? QStringLiteral("the save of ") + page->objectName() : QStringLiteral("a save command");
            if (page)
                saving << page;
        }
        // (a tab change of the field test page saves it: not compared, the tab left is no longer shown)
        if (log.saveBy.isEmpty())
            if (QWidget* page = FieldTestTabChanged()) {
                log.saveBy = QStringLiteral("the tab change of ") + page->objectName();
                log.credited.insert(page->objectName());
            }
        if (log.saveBy.isEmpty() && BoreholeRemovalConfirmed()) {
            log.saveBy = QStringLiteral("the borehole removal confirmed on frmProject");
            log.credited.insert(QStringLiteral("frmProject"));
        }
        if (log.saveBy.isEmpty() && log.answeredSave)
            log.saveBy = QStringLiteral("a question answered 저장");
        for (QWidget* page : saving) {
            PageValues taken = TakeDownSaving(page);
            // (what the page saved before in the action, on that sample, the later save stores anew)
            for (std::size_t i = log.shown.size(); i-- > 0;)
                if (log.shown[i].page == taken.page && log.shown[i].sample == taken.sample) {
                    log.shown.erase(log.shown.begin() + static_cast<std::ptrdiff_t>(i));
                    log.typedAtWrite.erase(log.typedAtWrite.begin() + static_cast<std::ptrdiff_t>(i));
                }
            log.holes.insert(taken.hole.toUpper());
            forms::Form* form = LoadedDataPage(taken.page);
            log.typedAtWrite.push_back(form && forms::InputTyped(*form));
            ++log.takenDown;
            LogAction(("check: " + taken.page + (taken.sample.isEmpty() ? QString() : " on sample " + taken.sample) +
                       " taken down at the first write, to " + QString::fromUtf8(table))
                          .toStdString());
            log.shown.push_back(std::move(taken));
        }
    }
    const char* file = sqlite3_db_filename(db, "main");
    log.pending[db].push_back({QString::fromUtf8(file ? file : ""), QString::fromUtf8(table).toUpper()});
}

int OnCommit(void* arg)
{
    WriteLog& log = Log();
    auto it = log.pending.find(static_cast<sqlite3*>(arg));
    if (it != log.pending.end()) {
        log.committed.insert(log.committed.end(), it->second.begin(), it->second.end());
        log.pending.erase(it);
    }
    return 0;
}

void OnRollback(void* arg)
{
    WriteLog& log = Log();
    if (log.pending.erase(static_cast<sqlite3*>(arg)) > 0)
        log.rolledBack = true;
}

int HookConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, OnUpdate, db);
    sqlite3_commit_hook(db, OnCommit, db);
    sqlite3_rollback_hook(db, OnRollback, db);
    return SQLITE_OK;
}

QString Short(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r");
    return text.size() > 60 ? text.left(60) + "…(" + QString::number(text.size()) + ")" : text;
}

qulonglong InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<qulonglong>(st.st_ino) : 0;
}

// The hole codes a database holds, for telling which borehole a row belongs to.
QStringList HoleCodes(const QMap<QString, int>& rows)
{
    QStringList codes;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it.key().startsWith(QLatin1String("GEO_HEADER|"))) {
            const QStringList values = it.key().split('|');
            for (const QString& v : values.mid(1))
                if (v.size() == 10 && v.at(0).isLetter() && v.right(3).toInt() > 0) {
                    codes << v;
                    break;
                }
        }
    return codes;
}

// The boreholes a row mentions: its values that begin with a hole code of the site, or with a code of
// the hole code's form whose borehole the site does not hold (a row written under a made-up code), in
// upper case.
QSet<QString> HolesOf(const QString& row, const QStringList& codes)
{
    QSet<QString> holes;
    for (const QString& v : row.split('|').mid(1)) {
        for (const QString& code : codes)
            if (v.startsWith(code, Qt::CaseInsensitive))
                holes.insert(code.toUpper());
        if (v.size() >= 10 && IsHoleCodeForm(v.left(10)))
            holes.insert(v.left(10).toUpper());
    }
    return holes;
}

}  // namespace

void NoteClick(const QWidget* w)
{
    LastClicked() = w;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && IsSaveButtonText(button->text()))
        SaveButtonClicked() = w;
}

int ValueChecks::PagesTakenDown() const { return Log().takenDown; }

QString ValueChecks::SavesComparedByKind() const
{
    return QStringLiteral("%1 pages of 프로젝트 저장 after its first, %2 saves of a sample switch, %3 pages put on the "
                          "sample saved")
        .arg(laterPagesCompared_)
        .arg(switchesCompared_)
        .arg(putOnSample_);
}

void WatchWrites() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookConnection)); }

bool ActionWrote() { return Log().inAction && Log().looked; }

ValueChecks::ValueChecks(QString folder) : folder_(std::move(folder))
{
    Remember(RowsOf(folder_));
    storedRows_.Know(rows_.keys());
    CheckPictures();
}

void ValueChecks::Remember(const SavedRows& rows)
{
    rows_ = rows;
    inodes_.clear();
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
        inodes_[it.key()] = InodeOf(it.key());
}

void ValueChecks::BeforeAction()
{
    WriteLog& log = Log();
    firstLine_ = ActionsLogged();
    log.firstLine = firstLine_;
    log.committed.clear();
    // a transaction never outlasts an action: what a connection closed without ending is gone
    log.pending.clear();
    log.rolledBack = false;
    log.looked = false;
    log.shown.clear();
    log.together = false;
    log.typedAtWrite.clear();
    log.holes.clear();
    log.samplesBefore = SamplesShown();
    log.picked = false;
    log.asking.clear();
    log.asked.clear();
    log.answeredSave = false;
    log.tabsBefore = TabsShown();
    log.saveBy.clear();
    log.credited.clear();
    SaveButtonClicked() = nullptr;
    log.inAction = true;
}

void ValueChecks::QuestionAsked(const UnsavedQuestion& question)
{
    WriteLog& log = Log();
    log.asking.clear();
    for (const QString& name : question.windows)
        if (auto* page = dynamic_cast<QWidget*>(LoadedDataPage(name))) {
            PageValues taken = TakeDownSaving(page);
            log.asking.push_back(std::move(taken));
        }
}

void ValueChecks::QuestionAnswered(const UnsavedQuestion& question)
{
    WriteLog& log = Log();
    if (question.answer == forms::vbYes && log.inAction) {
        log.answeredSave = true;
        for (const QString& name : question.windows)
            log.credited.insert(name);
    }
    if (question.answer == forms::vbYes && log.inAction)
        for (PageValues& taken : log.asking) {
            LogAction(("check: " + taken.page + (taken.sample.isEmpty() ? QString() : " on sample " + taken.sample) +
                       " taken down at the question, its save answered 저장")
                          .toStdString());
            log.holes.insert(taken.hole.toUpper());
            ++log.takenDown;
            log.asked.push_back(std::move(taken));
        }
    log.asking.clear();
}

QStringList ValueChecks::AfterAction()
{
    WriteLog& log = Log();
    log.inAction = false;
    // (a question answered 저장 whose save wrote after a box of its own: its writes are still its save)
    if (log.saveBy.isEmpty() && log.answeredSave)
        log.saveBy = QStringLiteral("a question answered 저장");
    if (log.saveBy.isEmpty() && firstLine_ < ActionsLogged() && SaveActionLine(QString::fromStdString(LoggedAction(firstLine_))))
        log.saveBy = QStringLiteral("a save that wrote no row");
    QSet<QString> savedBlank;
    if (log.saveBy.isEmpty())
        if (QWidget* page = FieldTestTabChanged() ? FieldTestTabChanged() : SampleSwitched()) {
            log.saveBy = QStringLiteral("a tab change or sample switch that wrote no row");
            // (a page that held nothing typed but blanks, the empty specimen a count made say, has its save
            // store nothing: the switch lets the blanks go as that save; a value typed that it wrote nowhere
            // stays for the checks of unsaved input)
            if (OnlyBlanksTyped(page->objectName()))
                savedBlank.insert(page->objectName());
        }
    QStringList failures = CheckRows();
    failures += CheckPictures();
    for (PageValues& taken : log.shown)
        RowsBroughtBack(taken);
    for (PageValues& taken : log.asked)
        RowsBroughtBack(taken);
    const std::vector<PageValues> saved = SavedPages();
    savedInAction_.clear();
    for (const PageValues& page : saved)
        savedInAction_.insert(page.page);
    wroteInAction_ = !log.committed.empty() && !log.rolledBack;
    creditedInAction_ = savedInAction_;
    if (wroteInAction_)
        creditedInAction_.unite(log.credited);
    creditedInAction_.unite(savedBlank);
    if (!log.committed.empty()) {
        QStringList files;
        for (const Write& w : log.committed)
            if (!files.contains(w.file))
                files << w.file;
        // the action as the log has it (its lines that are no check's), and whether the user confirmed a new
        // total depth in it (the layer page's question "… 시추공 총심도를 변경하시겠습니까?" answered 예)
        QStringList lines;
        bool depthConfirmed = false;
        for (std::uint64_t i = firstLine_; i < ActionsLogged(); ++i) {
            const QString line = QString::fromStdString(LoggedAction(i));
            if (line.isEmpty() || line.section(' ', 1).startsWith("check:"))
                continue;
            depthConfirmed = depthConfirmed || (line.contains(QStringLiteral("총심도를 변경하시겠습니까")) &&
                                                line.contains(QStringLiteral("'예")));
            if (lines.size() < 3)
                lines << line;
        }
        failures += storedRows_.AfterWrite(files, saved, lines.join(QStringLiteral(" / ")), depthConfirmed);
    }
    failures += CompareReloaded(saved);
    // (a page put on its sample saved the sample it opened on, as loaded: what that wrote is no action's)
    if (log.picked)
        Remember(RowsOf(folder_));
    for (const PageValues& page : saved)
        failures += CheckColumns(page, log.committed.front().file);
    log.committed.clear();
    log.shown.clear();
    log.asked.clear();
    return failures;
}

// The pages the action saved, as they showed at its save: none when nothing was committed.
std::vector<PageValues> ValueChecks::SavedPages() const
{
    WriteLog& log = Log();
    if ((log.shown.empty() && log.asked.empty()) || log.committed.empty() || log.rolledBack)
        return {};
    // 프로젝트 저장 ends at the first page that fails its check; it clears the note of typed input of each
    // page it saved, so every page up to the last whose note it cleared was saved (and the first, whose
    // write was seen). The pages after it kept what the user typed unsaved.
    std::size_t saved = log.shown.size();
    if (log.together) {
        saved = 1;
        for (std::size_t i = 0; i < log.shown.size(); ++i)
            if (forms::Form* form = LoadedDataPage(log.shown[i].page);
                form && log.typedAtWrite[i] && !forms::InputTyped(*form))
                saved = i + 1;
    }
    for (std::size_t i = saved; i < log.shown.size(); ++i)
        LogAction(("check: " + log.shown[i].page + " not compared: the save ended before it").toStdString());
    std::vector<PageValues> pages(log.shown.begin(), log.shown.begin() + static_cast<std::ptrdiff_t>(saved));
    // the pages of a question answered 저장: each saved in turn, until a check refused one (the page stays,
    // shown or not, its input noted as typed; the pages after it were not saved either)
    for (const PageValues& taken : log.asked) {
        if (std::any_of(pages.begin(), pages.end(), [&](const PageValues& p) { return p.page == taken.page; }))
            continue;
        if (forms::Form* form = LoadedDataPage(taken.page); form && forms::InputTyped(*form)) {
            LogAction(("check: " + taken.page + " not compared: its save at the question did not end").toStdString());
            continue;
        }
        pages.push_back(taken);
    }
    return pages;
}

// The field test page loaded again: the steps and readings of every test the page showed or held at its
// save, each test clicked in its list as a user would, added to what the page shows (a test no row of the
// list holds any more shows nothing). The test shown first is clicked again at the end.
void ShowEveryTest(QWidget* widget, const PageValues& shown, PageValues& stored)
{
    auto* page = dynamic_cast<frmLabInfo*>(widget);
    if (!page)
        return;
    for (const auto& [subGrid, testList] : {std::pair{9, 4}, std::pair{10, 5}}) {
        const int sub = subGrid, list = testList;
        grid::SpreadGrid& grid = page->fpSpread(sub);
        QString name;
        for (const ShownControl& control : ControlsShown(widget))
            if (control.widget == &grid)
                name = control.name;
        if (name.isEmpty())
            continue;
        QStringList codes;
        for (auto it = shown.values.begin(); it != shown.values.end(); ++it)
            if (const QString g = it.key().section('[', 0, 0); g.startsWith(name + "{")) {
                const QString code = g.mid(name.size() + 1).chopped(1);
                if (!codes.contains(code))
                    codes << code;
            }
        const QString first = SubRowsTest(*page, sub);
        codes.removeAll(first);
        if (codes.isEmpty())
            continue;
        grid::SpreadGrid& tests = page->fpSpread(list);
        // (a test is clicked on its line: its code names it)
        const auto click = [&](const QString& code) {
            const long row = code.right(2).toLong();
            if (code.size() < 3 || row < 1 || row > tests.MaxRows())
                return false;
            LogAction(("check: test " + code + " clicked in the list of " + page->Name() + " loaded again").toStdString());
            page->fpSpread_Click(list, 1, row);
            return SubRowsTest(*page, sub) == code;
        };
        for (const QString& code : codes)
            if (click(code))
                TakeDownCells(grid, SubRowsName(widget, grid, name), stored.values, &stored.captions);
            else
                // (a test gone with the save, cut off by its count, has no rows to compare: its line is compared)
                stored.typedOnly << name + "{" + code + "}";
        click(first);
    }
}

// The pages that saved, each loaded again as the tree opens it, against what it showed at its save.
QStringList ValueChecks::CompareReloaded(const std::vector<PageValues>& saved)
{
    QStringList failures;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const int before = savesCompared_;
        failures += ComparePage(saved[i]);
        if (savesCompared_ > before && i > 0)
            ++laterPagesCompared_;
    }
    return failures;
}

// One page that saved, loaded again as the tree opens it (a laboratory page put on the sample saved),
// against what it showed at its save.
QStringList ValueChecks::CompareUnwritten(const QString& page, const QMap<QString, QString>& typed)
{
    auto* widget = dynamic_cast<QWidget*>(LoadedDataPage(page));
    if (!widget)
        return {};
    PageValues shown = TakeDown(widget);
    NoteSample(shown, widget);
    QSet<QString> only;
    const long rows = SampleCountOf(shown).rows;
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        // (a row of the sample page that a count cut off at the save takes what was typed into it away)
        QString grid;
        long row = 0;
        if (page == QLatin1String("frmSampleInfo") && CellRow(it.key(), grid, row) && row > rows) {
            LogAction(("check: " + page + " " + it.key() + " typed and cut off by the count at the save").toStdString());
            continue;
        }
        only.insert(it.key());
        shown.values[it.key()] = it.value();
    }
    LogAction(("check: " + page + " saved with nothing written: the values typed read again").toStdString());
    return ComparePage(shown, &only);
}

namespace {

// The readings of a permeability test load in the order of their time, whatever order the page showed them
// in at its save: the rows of each readings grid taken down are put in that order (where every row has a
// time that is a number; rows alike in time keep their order, as they were stored).
PageValues ReadingsInLoadOrder(const PageValues& shown)
{
    static const QRegularExpression cell(QStringLiteral(R"(^(.*\(tab 5\)#2\{[^}]*\})\[(\d+),(\d+)\]$)"));
    QMap<QString, QMap<int, QMap<int, QString>>> grids;   // grid -> row -> column -> value
    for (auto it = shown.values.begin(); it != shown.values.end(); ++it)
        if (const QRegularExpressionMatch m = cell.match(it.key()); m.hasMatch())
            grids[m.captured(1)][m.captured(2).toInt()][m.captured(3).toInt()] = it.value();
    PageValues ordered = shown;
    for (auto grid = grids.begin(); grid != grids.end(); ++grid) {
        std::vector<std::pair<double, QMap<int, QString>>> rows;
        bool timed = true;
        for (const QMap<int, QString>& row : grid.value()) {
            bool ok = false;
            const double time = row.value(1).trimmed().toDouble(&ok);
            timed = timed && ok;
            rows.emplace_back(time, row);
        }
        if (!timed)
            continue;
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (auto c = rows[r].second.begin(); c != rows[r].second.end(); ++c)
                ordered.values[QStringLiteral("%1[%2,%3]").arg(grid.key()).arg(r + 1).arg(c.key())] = c.value();
    }
    return ordered;
}

}  // namespace

QStringList ValueChecks::ComparePage(const PageValues& taken, const QSet<QString>* only)
{
    const PageValues ordered = ReadingsInLoadOrder(taken);
    const PageValues& shown = ordered;
    // a save that wrote a table of no data page (a tree state, say) is no page's save
    if (!gConn || gConn->State() != db::adStateOpen)
        return {};
    // (a page the command unloaded once it was saved is loaded for the comparison, and unloaded again)
    forms::Form* form = LoadedDataPage(shown.page);
    const bool loadedHere = !form && IsDataPageRegistered(shown.page);
    if (loadedHere)
        form = DataPageForm(shown.page);
    auto* page = dynamic_cast<DataPage*>(form);
    if (!page)
        return {};
    struct UnloadAgain {
        forms::Form* form;
        ~UnloadAgain()
        {
            if (form)
                forms::Unload(*form);
        }
    } unloadAgain{loadedHere ? form : nullptr};
    // a borehole that is gone (the save removed it) has no page to open again
    if (!shown.hole.isEmpty() &&
        gConn->Execute("SELECT COUNT(*) FROM GEO_HEADER WHERE HOLE_CODE = ?", shown.hole).Fields(0).ToDouble() == 0)
        return {};
    LogAction(("check: " + shown.page + " of " + shown.hole + " loaded again after its save").toStdString());
    const QString before = gHoleCode;
    QStringList asked;
    std::unique_ptr<forms::Interaction> previous =
        forms::SetInteraction(std::make_unique<RecordingInteraction>(QString(), asked));
    if (!shown.hole.isEmpty() && shown.hole != gHoleCode)
        MakeHoleCurrent(shown.hole);
    auto* widget = dynamic_cast<QWidget*>(form);
    try {
        page->InitArray();
        page->Setting();
        // (the page is put on the tabs it showed at its save: a count box of each tab shows only on its
        // tab. A page loaded afresh opens on its first tabs; a page still loaded may have turned since,
        // as a borehole opened in between whose tests lack the tab shown moves it to the next tab)
        const QList<QTabWidget*> tabs = widget->findChildren<QTabWidget*>();
        for (qsizetype i = 0; i < tabs.size() && i < shown.tabs.size(); ++i)
            if (tabs[i]->currentIndex() != shown.tabs[i] && tabs[i]->isTabEnabled(shown.tabs[i]))
                tabs[i]->setCurrentIndex(shown.tabs[i]);
        // a laboratory page opens on its first sample: the user picks the one saved
        if (PickSample(widget, shown.sample))
            ++putOnSample_;
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    PageValues stored = TakeDown(widget);
    try {
        ShowEveryTest(widget, shown, stored);
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    // (a page loaded afresh that cannot be put on the sample saved shows another sample's values)
    const bool onSample = !loadedHere || shown.sample.isEmpty() || !SampleList(widget) ||
                          SampleList(widget)->currentText() == shown.sample;
    // (a save made by a pick on the list: the page goes back to the sample the user picked)
    try {
        PickSample(widget, shown.sampleGoneTo);
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    if (!before.isEmpty() && before != gHoleCode) {
        MakeHoleCurrent(before);
        EnableHole(before);
    }
    forms::SetInteraction(std::move(previous));
    if (!onSample) {
        LogAction(("check: " + shown.page + " not compared: loaded afresh, it lists no sample " + shown.sample).toStdString());
        return {};
    }
    ++savesCompared_;
    ++comparedByPage_[shown.page];
    if (shown.sample != shown.sampleGoneTo)
        ++switchesCompared_;
    QStringList failures;
    for (const QString& q : asked)
        LogAction(("check: loading " + shown.page + " again asked: " + q).toStdString());
    QStringList keys = shown.values.keys();
    // (of a test whose rows were held, not shown, at the save only the cells typed are known; the rows of a
    // test neither shown nor typed for at the save, the first test the page loaded again shows, say, are no
    // rows of the save)
    QSet<QString> shownGrids;
    for (const QString& k : shown.values.keys())
        shownGrids.insert(k.section('[', 0, 0));
    for (const QString& k : stored.values.keys()) {
        const QString grid = k.section('[', 0, 0);
        if (!shown.values.contains(k) && !shown.typedOnly.contains(grid) && (!grid.contains('{') || shownGrids.contains(grid)))
            keys << k;
    }
    for (const QString& key : keys) {
        if (stored.typedOnly.contains(key.section('[', 0, 0)) || (only && !only->contains(key)))
            continue;
        ++valuesCompared_;
        const QString a = shown.values.value(key), b = stored.values.value(key);
        if (a == b)
            continue;
        // (the project page's save of an empty count box asks before it removes boreholes; 취소 gives the
        // box its count back, which the save then stores, with the total of the counts)
        if (shown.page == QLatin1String("frmProject") && LoweredCountCancelled() &&
            (key.section('.', -1) == QLatin1String("txtTotalNum") ||
             (kProjectCounts.contains(key.section('.', -1)) && a.trimmed().isEmpty())))
            continue;
        const QString caption = shown.captions.value(key, stored.captions.value(key));
        const SaveChange change{shown.page, key, caption, a, b, shown, stored};
        if (SavedAsTheSystemDoes(change))
            continue;
        failures << QStringLiteral("%1 of borehole %2: %3%4 showed '%5' at its save, reads '%6' loaded again")
                        .arg(shown.page, shown.hole.isEmpty() ? QStringLiteral("-") : shown.hole, key,
                             caption.isEmpty() ? QString() : " (" + caption + ")", Short(a), Short(b));
    }
    return failures;
}

// A failure of "only a save writes" whose action names one of MONKEY_REPORT_ONLY's texts (comma-separated,
// a page's name say) is printed, not failed: a run aimed at another fault goes on past one already known.
// The stream of actions is the same either way.
bool ReportedOnly(const QString& failure)
{
    for (const QString& text : qEnvironmentVariable("MONKEY_REPORT_ONLY").split(',', Qt::SkipEmptyParts))
        if (failure.section(QStringLiteral("] is no save"), 0, 0).contains(text)) {
            std::fprintf(stderr, "monkey: reported, not failed (MONKEY_REPORT_ONLY): %s\n", qPrintable(failure.left(400)));
            LogAction(("check: reported, not failed: " + failure.left(200)).toStdString());
            return true;
        }
    return false;
}

QStringList ValueChecks::CheckPictures()
{
    WriteLog& log = Log();
    QMap<QString, PictureSnapshot> now;
    QMap<QString, qulonglong> inodes;
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        const QString folder = QFileInfo(it.key()).absolutePath();
        now[folder] = TakePictureSnapshot(folder);
        inodes[folder] = InodeOf(it.key());
    }
    QStringList failures;
    if (log.saveBy.isEmpty())
        for (auto it = now.begin(); it != now.end(); ++it) {
            // (a project made anew in its place, a new project, starts afresh)
            if (!pictures_.contains(it.key()) || pictureInodes_.value(it.key()) != inodes.value(it.key()))
                continue;
            const PictureChanges changes = DiffPictureSnapshots(pictures_.value(it.key()), it.value());
            if (changes.Empty())
                continue;
            QStringList lines;
            for (std::uint64_t i = firstLine_; i < ActionsLogged() && lines.size() < 3; ++i) {
                const QString line = QString::fromStdString(LoggedAction(i));
                if (!line.isEmpty() && !line.section(' ', 1).startsWith(QLatin1String("check:")))
                    lines << line;
            }
            const QString failure = QStringLiteral("only a save writes, and the action [%1] is no save, yet it changed "
                                                   "the picture files of %2/Image: %3")
                                        .arg(lines.join(QStringLiteral(" / ")), it.key(), changes.Text());
            if (!ReportedOnly(failure))
                failures << failure;
        }
    pictures_ = now;
    pictureInodes_ = inodes;
    return failures;
}

// The rows every database holds now against those it held after the last action: what changed must
// be the work of this action's writes.
QStringList ValueChecks::CheckRows()
{
    WriteLog& log = Log();
    QMap<QString, QSet<QString>> written;   // file -> tables written
    for (const Write& w : log.committed)
        written[QFileInfo(w.file).canonicalFilePath()].insert(w.table);
    if (log.committed.empty() && !log.rolledBack) {
        // nothing was written through SQLite: the files may still have come or gone (a new project,
        // a copy); they are looked at when a write comes
        bool sameFiles = true;
        for (auto it = rows_.begin(); it != rows_.end() && sameFiles; ++it)
            sameFiles = QFileInfo::exists(it.key());
        if (sameFiles)
            return {};
    }
    ++changesChecked_;
    const SavedRows now = RowsOf(folder_);
    QStringList failures;
    QStringList pages;
    for (const PageValues& page : log.shown)
        pages << page.page;
    const QString savedPage = pages.join(QStringLiteral(", "));
    // (a page of no borehole among those saved: any borehole's rows may change)
    const QSet<QString> savedHoles = log.holes.contains(QString()) ? QSet<QString>() : log.holes;
    // Only a save writes: rows an action that is no save changed, by table (the action named once).
    QMap<QString, QStringList> unsaved;   // "file: table" -> the rows changed
    for (auto db = now.begin(); db != now.end(); ++db) {
        const QString file = db.key();
        const qulonglong inode = InodeOf(file);
        // a database that is new, or a file made anew in its place (a new project, a copy), starts here
        if (!rows_.contains(file) || inodes_.value(file) != inode)
            continue;
        const QMap<QString, int>& then = rows_[file];
        const QSet<QString> tables = written.value(QFileInfo(file).canonicalFilePath());
        const QStringList codes = HoleCodes(then) + HoleCodes(*db);
        auto judge = [&](const QString& row, const QString& what) {
            const QString table = row.section('|', 0, 0);
            const QString shown = row.size() > 200 ? row.left(200) + "…" : row;
            if (log.saveBy.isEmpty())
                unsaved[file + ": " + table] << what + " " + (row.size() > 120 ? row.left(120) + "…" : row);
            if (!tables.contains(table.toUpper())) {
                failures << QStringLiteral("%1: a row %2 with no write to %3 in the action: %4")
                                .arg(file, what, table, shown);
                return;
            }
            const QSet<QString> holes = HolesOf(row, codes);
            // a row belongs to one borehole: a row written that names two (its hole code one, the
            // code of its layer or sample another) is a value stored under the wrong borehole
            if (what != QLatin1String("vanished") && holes.size() > 1) {
                QStringList names(holes.begin(), holes.end());
                names.sort();
                failures << QStringLiteral("%1: a row %2 that names the boreholes %3: %4")
                                .arg(file, what, names.join(QStringLiteral(" and ")), shown);
                return;
            }
            if (!savedHoles.isEmpty() && !holes.isEmpty() && !holes.intersects(savedHoles)) {
                QStringList saved(savedHoles.begin(), savedHoles.end()), named(holes.begin(), holes.end());
                saved.sort();
                named.sort();
                failures << QStringLiteral("%1: the save of %2 for borehole %3 %4 a row of borehole %5: %6")
                                .arg(file, savedPage, saved.join(QStringLiteral(", ")), what,
                                     named.join(QStringLiteral(", ")), shown);
                return;
            }
        };
        for (auto row = then.begin(); row != then.end(); ++row) {
            const int count = db->value(row.key());
            if (count < row.value())
                judge(row.key(), "vanished");
        }
        for (auto row = db->begin(); row != db->end(); ++row) {
            const int count = then.value(row.key());
            if (row.value() > count) {
                if (count >= 1)
                    judge(row.key(), "doubled");
                else
                    judge(row.key(), "came");
                if (count >= 1 && !DoublesAllowed(row.key().section('|', 0, 0)))
                    failures << QStringLiteral("%1: a row now stands %2 times (%3 before): %4")
                                    .arg(file).arg(row.value()).arg(count).arg(row.key().left(200));
            }
        }
    }
    if (!unsaved.isEmpty()) {
        QStringList lines;
        for (std::uint64_t i = firstLine_; i < ActionsLogged() && lines.size() < 3; ++i) {
            const QString line = QString::fromStdString(LoggedAction(i));
            if (!line.isEmpty() && !line.section(' ', 1).startsWith(QLatin1String("check:")))
                lines << line;
        }
        for (auto it = unsaved.begin(); it != unsaved.end(); ++it) {
            QStringList rows = it.value();
            if (rows.size() > 6)
                rows = rows.mid(0, 6) << QStringLiteral("(and %1 more)").arg(it.value().size() - 6);
            const QString failure = QStringLiteral("only a save writes, and the action [%1] is no save, yet it changed %2: %3")
                                        .arg(lines.join(QStringLiteral(" / ")), it.key(), rows.join(QStringLiteral("; ")));
            if (!ReportedOnly(failure))
                failures << failure;
        }
    }
    Remember(now);
    return failures;
}

}  // namespace monkey
