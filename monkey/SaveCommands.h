#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QRegularExpression;
class QWidget;

// Which command an action's writes belong to, told from the action's lines in the log and from the
// widgets: a page's save button, 프로젝트 저장, a sample switch of a laboratory page, a tab change of the
// field test page, the project page's question before a lowered borehole count.
namespace monkey {

// The pages 프로젝트 저장 saves, in its order: every data page shown with a save of its own.
QList<QWidget*> PagesSavedTogether();

// The monkey's mouse clicked `w`: a save its click sets going belongs to the page that holds it.
void NoteClick(const QWidget* w);

// The 다음, 이전, 저장 or 마침 button (or 프로젝트 저장) the monkey's mouse clicked last.
QPointer<const QWidget>& SaveButtonClicked();
// True when a line of the action so far (from line `from` of the log) matches `command`.
bool ActionLineMatches(const QRegularExpression& command, std::optional<std::uint64_t> from = std::nullopt);
// The action is a click of a page's 다음, 이전, 저장 or 마침 button, as its log line names it.
bool ClickedSaveButton(std::optional<std::uint64_t> since = std::nullopt);
// The data page the user works in.
QWidget* CurrentPage();
// True when the write comes from a command that saves the page as a whole.
bool SaveCommand();
// True when `line` is the first line of a save.
bool SaveActionLine(const QString& line);
// True when a line of the action so far is a save's.
bool ActionSaves();
// The project page's question before a lowered borehole count removes boreholes: confirmed, or cancelled.
bool BoreholeRemovalConfirmed();
bool LoweredCountCancelled();
// True when the action is the main window's 프로젝트 저장.
bool SaveEveryPageCommand();
// A laboratory page's sample list; nullptr on a page without one.
QComboBox* SampleList(QWidget* page);
// The samples the laboratory pages' lists show, by page.
QMap<QString, QString> SamplesShown();
// The laboratory page whose sample list the action moved to another sample.
QWidget* SampleSwitched();
// True when what page `name` holds typed is blank but for its count boxes.
bool OnlyBlanksTyped(const QString& name);
// The tab each loaded data page's first tab control shows, by page.
QMap<QString, int> TabsShown();
// The field test page when the action turned its tabs.
QWidget* FieldTestTabChanged();

}  // namespace monkey
