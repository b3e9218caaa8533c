#pragma once

#include "monkey/ShownValues.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

struct sqlite3;

// What SQLite's hooks saw of the action going on: the rows each connection wrote (pending in a transaction,
// committed, rolled back), and the pages the action saves, taken down at its first write.
namespace monkey {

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

// The one log of the action going on.
inline WriteLog& Log()
{
    static WriteLog log;
    return log;
}

}  // namespace monkey
