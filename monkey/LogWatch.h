#pragma once

#include <QString>
#include <QStringList>

// The lines the program writes during a run to its two error logs ("ErrMainInfo.txt" and
// "Borvane_log.txt" in the program folder) and the warnings Qt gives, grouped by their text with
// numbers and codes folded (so that the same line about another row or borehole falls in the same
// group). A group is expected when the program's design writes that line for input the monkey sends
// (each with its reason); a group of a fault found and not mended yet is reported as such; any other
// group fails the run.
namespace monkey {

// A text the monkey's input left in a control of `window` (a data page's name): a line of the logs that
// quotes a value it refuses is explained by the input only when the monkey typed that value there.
void NoteTypedText(const QString& window, const QString& text);

class LogWatch {
public:
    // Remembers where the logs end now and collects Qt's warnings from now on.
    LogWatch();
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // The groups of new lines, one a line: the count, the source, the folded text, then the reason it
    // is expected or "UNEXPECTED", and the first line of the group as written.
    QString Summary() const;
    // The groups no reason covers.
    QStringList Unexpected() const;

    // A line with its date stamp taken off and its numbers, codes and quoted texts folded.
    static QString Fold(const QString& line);
    // Why a folded line of `source` ("ErrMainInfo.txt", "Borvane_log.txt", "Qt") comes: "expected: "
    // and the input that makes the program write it, or "OPEN FAULT, not mended yet: " and the fault a
    // run found (reported, not failed); empty when no reason is known (the run fails).
    static QString Expected(const QString& source, const QString& folded);

private:
    struct Group {
        QString source;
        QString folded;
        QString first;
        int count = 0;
    };
    QList<Group> Groups() const;

    qint64 formStart_ = 0;
    qint64 moduleStart_ = 0;
};

}  // namespace monkey
