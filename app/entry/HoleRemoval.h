#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Removal of boreholes from a project: every row that belongs to a borehole, in every table that
// carries its HOLE_CODE (as the column itself, or as the first ten characters of a SAMPLE_CODE or a
// TRI_CODE), and every picture file of the picture folder (gImagePath and its sub-folders) whose name
// begins with the hole code. A borehole number that comes back later then starts empty.
//
// All boreholes of one removal go together: one statement per table, one pass over the picture
// folders, however many boreholes go.
//
// The caller runs the removal inside one db::Transaction on `conn`. The pictures are set aside under
// temporary names while the rows go; Finish(), called once the transaction committed, deletes them;
// an object that ends without Finish() (the transaction failed) gives every picture its name back.
class HoleRemoval {
public:
    // The boreholes of a type ("CB", ...) numbered above a count (0: every borehole of the type).
    struct Above {
        QString holeType;
        int count = 0;
    };
    // Told after every step of a removal: the steps done and the steps in all (one per table, one
    // for the pictures).
    using Progress = std::function<void(int done, int total)>;

    explicit HoleRemoval(db::Connection& conn);
    ~HoleRemoval();
    HoleRemoval(const HoleRemoval&) = delete;
    HoleRemoval& operator=(const HoleRemoval&) = delete;

    // Removes, for every limit at once, the boreholes of its type numbered above its count. A type
    // or count that names no boreholes (count outside 0..999) is refused with an error before anything changes.
    void DeleteGarbageHoles(const std::vector<Above>& limits, const Progress& progress = {});
    // Deletes the pictures set aside; a picture that cannot be deleted is logged and left.
    void Finish() noexcept;
    // The hole codes (upper case, in the order met) of the boreholes whose rows were removed.
    // Valid once the transaction committed.
    const QStringList& RemovedHoles() const { return removedHoles_; }

    // The tables that hold rows of boreholes, each with the expression that gives a row's hole code.
    struct KeyedTable {
        QString table;
        QString holeExpression;
    };
    static std::vector<KeyedTable> HoleTables(db::Connection& conn);

private:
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
