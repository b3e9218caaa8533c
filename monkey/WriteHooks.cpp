#include "monkey/WriteHooks.h"

#include "app/foundation/DataPages.h"
#include "app/shell/MainMDI.h"
#include "monkey/ActionLog.h"
#include "monkey/SaveCommands.h"
#include "monkey/SavingPages.h"
#include "monkey/UnsavedInput.h"
#include "monkey/WriteLog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <sqlite3.h>

namespace monkey {

namespace {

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

}  // namespace

void WatchWrites() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookConnection)); }

bool ActionWrote() { return Log().inAction && Log().looked; }

}  // namespace monkey
