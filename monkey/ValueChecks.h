#pragma once

#include "ProjectChecks.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the monkey checks of the values the program stores:
//  - typed against stored: at the first row a data page's save writes, everything the page shows
//    (its boxes, lists and every grid cell) is taken down; once the save is committed and the action
//    is over, the page is loaded again from the database as the tree opens it, and every value must
//    read as it was shown, but for the changes the system makes on save (SaveRules);
//  - the database from the start: every row of every project database is known from the start of the
//    run; after each action that changed a database, the rows that vanished, came or doubled must be
//    the work of a write the action made to that table, and a save of one borehole's page must touch
//    no row of another borehole.
// Writes are seen through SQLite's own hooks, installed on every connection the process opens.
namespace monkey {

// Everything a page shows, by the control's name ("txtHoleNum", "fpSpread[3,2]"), with a caption for
// a grid cell's column.
struct PageValues {
    QString page;
    QString hole;
    QMap<QString, QString> values;
    QMap<QString, QString> captions;   // key -> column header of a grid cell
    QMap<QString, long> activeRows;    // grid name -> its active row (not compared)
};

PageValues TakeDown(QWidget* page);

// Installs the SQLite hooks; call before the program opens any database.
void WatchWrites();

class ValueChecks {
public:
    explicit ValueChecks(QString folder);

    // Before an outermost action: nothing written yet.
    void BeforeAction();
    // After an outermost action (no handler running, no box open): the checks of what it wrote.
    // Gives the failures.
    QStringList AfterAction();

    // How many saves were compared with the page loaded again, how many values they compared, and how
    // many actions changed the databases (each checked row by row).
    int SavesCompared() const { return savesCompared_; }
    long ValuesCompared() const { return valuesCompared_; }
    int ChangesChecked() const { return changesChecked_; }
    // How many times a page was taken down at an action's first write.
    int PagesTakenDown() const;

private:
    QStringList CompareReloaded();
    QStringList CheckRows();

    QString folder_;
    SavedRows rows_;
    QMap<QString, qulonglong> inodes_;
    int savesCompared_ = 0;
    long valuesCompared_ = 0;
    int changesChecked_ = 0;
};

}  // namespace monkey
