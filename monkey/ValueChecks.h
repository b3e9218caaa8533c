#pragma once

#include "monkey/PictureChecks.h"
#include "monkey/ProjectChecks.h"
#include "monkey/SaveCommands.h"
#include "monkey/ShownValues.h"
#include "monkey/StoredRowChecks.h"
#include "monkey/UnsavedInput.h"
#include "monkey/WriteHooks.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// What the monkey checks of the values the program stores:
//  - typed against stored: at the first row a data page's save writes, everything the page shows
//    (its boxes, lists and every grid cell) is taken down; once the save is committed and the action
//    is over, the page is loaded again from the database as the tree opens it (a laboratory page on the
//    sample saved), and every value must read as it was shown, but for the changes the system makes on
//    save (SaveRules); 프로젝트 저장 has every page it saved compared;
//  - the database from the start: every row of every project database is known from the start of the
//    run; after each action that changed a database, the rows that vanished, came or doubled must be
//    the work of a write the action made to that table, and a save of one borehole's page must touch
//    no row of another borehole.
// Writes are seen through SQLite's own hooks, installed on every connection the process opens.
// (The hooks and the telling of saves, WriteHooks.h and SaveCommands.h, give the rest of the monkey
// WatchWrites, ActionWrote, NoteClick and PagesSavedTogether.)
namespace monkey {

class ValueChecks {
public:
    explicit ValueChecks(QString folder);

    // Before an outermost action: nothing written yet.
    void BeforeAction();
    // After an outermost action (no handler running, no box open): the checks of what it wrote.
    // Gives the failures.
    QStringList AfterAction();
    // A question about unsaved input is about to show: the data pages it names are taken down as they
    // are, which is how its 저장 saves them (by the save's first write the box has closed and the focus is
    // on no page); once answered 저장 their saves are compared, every page it names whose save ended.
    void QuestionAsked(const UnsavedQuestion& question);
    void QuestionAnswered(const UnsavedQuestion& question);
    // The data pages whose save the last action made (compared, or seen where nothing can load them
    // again), by name.
    const QSet<QString>& SavedInAction() const { return savedInAction_; }
    // True when the last action committed a write to a database.
    bool WroteInAction() const { return wroteInAction_; }
    // The data pages whose save the last action made and committed, compared or not (a tab change of the
    // field test page, the pages of a question answered 저장), by name: their input is saved, the input of
    // other pages stays typed.
    const QSet<QString>& CreditedInAction() const { return creditedInAction_; }

    // A page whose own save button the action clicked, whose note of typed input went clear with nothing
    // written: the page is loaded again (as a compared save is) and each value of `typed` (control ->
    // value typed) must read as typed. Gives the failures; none means the save had nothing to write.
    QStringList CompareUnwritten(const QString& page, const QMap<QString, QString>& typed);

    // How many saves were compared with the page loaded again, how many values they compared, and how
    // many actions changed the databases (each checked row by row).
    int SavesCompared() const { return savesCompared_; }
    long ValuesCompared() const { return valuesCompared_; }
    int ChangesChecked() const { return changesChecked_; }
    // How many databases written were held against the rules of stored rows (StoredRowChecks).
    int StoredRowsChecked() const { return storedRows_.Checked(); }
    // How many times a page was taken down at an action's first write.
    int PagesTakenDown() const;
    // Of the saves compared: the pages of 프로젝트 저장 after its first, the saves of a sample switch, and
    // the laboratory pages put on the sample saved by a pick in their list.
    QString SavesComparedByKind() const;
    // The saves compared, per page.
    const QMap<QString, int>& SavesComparedByPage() const { return comparedByPage_; }

private:
    std::vector<PageValues> SavedPages() const;
    QStringList CompareReloaded(const std::vector<PageValues>& saved);
    QStringList ComparePage(const PageValues& shown, const QSet<QString>* only = nullptr);
    QStringList CheckRows();
    // The picture folders of every project against those after the last action: only a save changes them.
    QStringList CheckPictures();
    // The rows of the databases the next action's are held against.
    void Remember(const SavedRows& rows);

    QString folder_;
    SavedRows rows_;
    QMap<QString, qulonglong> inodes_;
    QMap<QString, PictureSnapshot> pictures_;   // project folder -> its picture folders after the last action
    QMap<QString, qulonglong> pictureInodes_;   // project folder -> its database's inode then
    int savesCompared_ = 0;
    long valuesCompared_ = 0;
    int changesChecked_ = 0;
    int laterPagesCompared_ = 0;
    int switchesCompared_ = 0;
    int putOnSample_ = 0;
    QMap<QString, int> comparedByPage_;
    QSet<QString> savedInAction_;
    bool wroteInAction_ = false;
    QSet<QString> creditedInAction_;
    StoredRowChecks storedRows_;
    std::uint64_t firstLine_ = 0;   // the action log's first line of the action
};

}  // namespace monkey
