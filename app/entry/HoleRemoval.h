#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

// Removal of boreholes from a project: every row that belongs to the borehole, in every table that
// carries its HOLE_CODE (as the column itself, or as the first ten characters of a SAMPLE_CODE or a
// TRI_CODE), and every picture file of the picture folder (gImagePath and its sub-folders) whose name
// begins with the hole code. A borehole number that comes back later then starts empty.
//
// The caller runs the removals inside one db::Transaction on `conn`. The pictures are set aside under
// temporary names while the rows go; Finish(), called once the transaction committed, deletes them;
// an object that ends without Finish() (the transaction failed) gives every picture its name back.
class HoleRemoval {
public:
    explicit HoleRemoval(db::Connection& conn);
    ~HoleRemoval();
    HoleRemoval(const HoleRemoval&) = delete;
    HoleRemoval& operator=(const HoleRemoval&) = delete;

    // Removes one borehole (a code of the hole code form; anything else is refused with an error).
    void DeleteHole(const QString& holeCode);
    // Removes every borehole of the type ("CB", ...) whose number is above `count` (0 removes all).
    void DeleteGarbageHole(const QString& holeType, int count);
    // Deletes the pictures set aside; a picture that cannot be deleted is logged and left.
    void Finish() noexcept;
    // The hole codes (upper case, in the order met) of the boreholes removed so far: every code
    // DeleteHole was given and every hole the sweep found rows of. Valid once the transaction committed.
    const QStringList& RemovedHoles() const { return removedHoles_; }

    // The tables that hold rows of boreholes, each with the expression that gives a row's hole code.
    struct KeyedTable {
        QString table;
        QString holeExpression;
    };
    static std::vector<KeyedTable> HoleTables(db::Connection& conn);

private:
    // Removes the rows whose hole code meets `condition` (about "{}" = the hole code expression) and
    // sets aside the pictures whose hole code meets `matches`.
    template <class Match>
    void Remove(const QString& condition, const std::vector<db::Value>& params, Match matches);
    // Adds a hole code to RemovedHoles once.
    void NoteRemoved(const QString& holeCode);

    struct SetAside {
        QString original;
        QString temporary;
    };
    db::Connection& conn_;
    std::vector<SetAside> pictures_;
    QStringList removedHoles_;
    bool finished_ = false;
};
