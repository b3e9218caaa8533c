#include "monkey/SaveCommands.h"

#include "app/foundation/DataPages.h"
#include "app/shell/MainMDI.h"
#include "monkey/ActionLog.h"
#include "monkey/UnsavedInput.h"
#include "monkey/WriteLog.h"
#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>

namespace monkey {
namespace {

// The widget the monkey's mouse clicked last.
QPointer<const QWidget>& LastClicked()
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

}  // namespace

// The 다음, 이전, 저장 or 마침 button (or 프로젝트 저장) the monkey's mouse clicked last.
QPointer<const QWidget>& SaveButtonClicked()
{
    static QPointer<const QWidget> clicked;
    return clicked;
}

// True when a line of the action so far matches `command`: the action's own line, whichever boxes the
// program showed after it (their lines, and the answers the monkey gave, are logged after the command's).
bool ActionLineMatches(const QRegularExpression& command, std::optional<std::uint64_t> from)
{
    for (std::uint64_t i = from.value_or(Log().firstLine); i < ActionsLogged(); ++i)
        if (command.match(QString::fromStdString(LoggedAction(i))).hasMatch())
            return true;
    return false;
}

// The action is a click of a page's 다음, 이전, 저장 or 마침 button, as its log line names it (a check of the
// page's own may have asked a question before the first write: "… 시추공 총심도를 변경하시겠습니까?").
bool ClickedSaveButton(std::optional<std::uint64_t> since)
{
    static const QRegularExpression clicked(
        QStringLiteral(R"(^#\d+ ((double )?click (\S+\+)?|key (\S+\+)?Space to )QPushButton \S+ '&?(다음|이전|저장|마침)')"));
    return ActionLineMatches(clicked, since);
}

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

namespace {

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

}  // namespace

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

// True when the action is the main window's 프로젝트 저장 (ProjectSaveLine):
// it saves every page shown that has a save of its own, in the order the program loaded them, and ends
// at the first that fails its check. Any line of the action so far tells: a page's question of its own
// ("… 삭제하시겠습니까?", answered) may come between the click and the first write.
bool SaveEveryPageCommand() { return ActionLineMatches(ProjectSaveCommand()); }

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

}  // namespace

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

void NoteClick(const QWidget* w)
{
    LastClicked() = w;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && IsSaveButtonText(button->text()))
        SaveButtonClicked() = w;
}

}  // namespace monkey
