#pragma once

#include "monkey/ShownValues.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// Stored rows consistent after every action that wrote, read with SQLite itself (SqliteReader): whatever
// command wrote them (a save, a count, 삽입 or 삭제, a click into a cell), the database holds
//  - the rules every stored project keeps, the table the page tests share (tests/support/StoredRowRules.h):
//    no two rows under one number, numbers 1 to n, no row without the row it belongs to, the counts of
//    GEO_SITETEST; a rule that holds once a page saved is held for the borehole of that page's save. A
//    database may hold offences from before (the site is made by the tests, not by the pages): an action
//    fails a rule when it leaves a row, test or borehole breaking it that did not break it before;
//  - a borehole's total depth replaced only by a save of a page that showed the new value (the borehole
//    page's 굴진심도, the layer page's bottom of a layer) or after the user confirmed it.
// (The sample page's rows against what it showed at its save are held in ColumnChecks.)
namespace monkey {

class StoredRowChecks {
public:
    // The databases known from the start: their depths are what later actions are held against.
    void Know(const QStringList& files);
    // After an action that wrote to `files`: the failures, each naming the table, the rows and `action`;
    // `saved`, the pages whose saves the action made, as they showed at their saves; `depthConfirmed`, the
    // user confirmed a new total depth in the action (the layer page asks before its save replaces it).
    QStringList AfterWrite(const QStringList& files, const std::vector<PageValues>& saved, const QString& action,
                           bool depthConfirmed);
    // How many databases were held against the rules.
    int Checked() const { return checked_; }

private:
    struct Depths {
        unsigned long long inode = 0;   // (a file made anew in its place, a new project, starts afresh)
        QMap<QString, QString> byHole;  // hole code -> HOLE_TOTAL_DEPTH as stored
    };
    QMap<QString, Depths> depths_;      // by database
    // The rows, tests and boreholes that broke each rule after the last check (by rule and what the rule's
    // first column names), by database; their inode as for the depths.
    struct Offences {
        unsigned long long inode = 0;
        QSet<QString> keys;   // "rule|first column"
    };
    QMap<QString, Offences> offences_;
    int checked_ = 0;
};

}  // namespace monkey
