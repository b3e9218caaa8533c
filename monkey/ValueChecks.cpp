#include "monkey/ValueChecks.h"

#include "app/foundation/DataPages.h"
#include "monkey/ActionLog.h"
#include "monkey/ColumnChecks.h"
#include "monkey/SaveCommands.h"
#include "monkey/SavingPages.h"
#include "monkey/WriteLog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TypedInput.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

// The checks of one action, from before its first input to after its last. Their parts: WriteHooks.cpp
// (SQLite's hooks, the pages taken down at the first write; their log of the action, WriteLog.h),
// SaveCommands.cpp (which command saved), SavingPages.cpp (a page taken down as it saves),
// ReloadComparison.cpp (the pages loaded again) and ChangeChecks.cpp (the rows and picture files changed).
namespace monkey {

int ValueChecks::PagesTakenDown() const { return Log().takenDown; }

QString ValueChecks::SavesComparedByKind() const
{
    return QStringLiteral("%1 pages of 프로젝트 저장 after its first, %2 saves of a sample switch, %3 pages put on the "
                          "sample saved")
        .arg(laterPagesCompared_)
        .arg(switchesCompared_)
        .arg(putOnSample_);
}

ValueChecks::ValueChecks(QString folder) : folder_(std::move(folder))
{
    Remember(RowsOf(folder_));
    storedRows_.Know(rows_.keys());
    CheckPictures();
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

}  // namespace monkey
