#pragma once

// What the user changed on a data page since its load or its last save, in one place: the page's edit
// state. Every data page has one (DataPage::Edits). The load fills it, every command of the user changes
// the page and this state only, the page's save writes all of it in one transaction and then clears it,
// and 저장 안 함 drops it. The question before input goes asks it (Pending).
//
// It holds, beside the note of typed input that the controls keep (forms::InputTyped):
//  - for each grid or list of the page (by a number the page gives it), each line shown with the stored
//    row it came from, the lines a count cut off (with their texts, so that a higher count brings them
//    back as typed) and the stored rows deleted with 삭제;
//  - the rows of a sub-grid (steps, readings) of each test not on show, by the stored code of the test;
//  - the picture files the save removes (the pictures of tests deleted); picks and moves are kept by
//    TestPictures (PickPicture, PendPictureMoves) under the page, and go with the same save.

#include "app/foundation/CutGridLines.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace forms { class Form; }

class PageEdits {
public:
    // The lines of one grid (rows or columns) and the stored rows they came from. Lines are numbered
    // from 1. A line the page made (삽입, a higher count) comes from no stored row: its origin is "".
    class Lines {
    public:
        // `axis`: whether the grid's lines are its rows or its columns (for CutTexts).
        explicit Lines(CutGridLines::Axis axis = CutGridLines::Axis::Rows) : cutTexts_(axis) {}
        // The load: the grid shows one line for each of `keys`, line i from stored row keys[i-1].
        void Load(const QStringList& keys);
        // The lines shown.
        long Shown() const { return shown_; }
        // The stored row shown line `line` came from; "" for a line the page made or no line.
        QString Origin(long line) const;
        // The stored row of line `line`, shown or cut off; "" for none.
        QString OriginOfAny(long line) const;
        // What names line `line` (shown or cut off) for as long as it lives, wherever it moves: its stored
        // row, or for a line the page made a key of its own ("+1", "+2", ...); "" for no line.
        QString Key(long line) const;
        // The shown line named `key` (Key); 0 for none.
        long LineOf(const QString& key) const;
        // A blank line after `after` (below 1: before the first); the lines cut off move on behind it.
        void Insert(long after);
        // Line `line` deleted with 삭제: its stored row goes with the save (Deleted).
        void Delete(long line);
        // A count: lines beyond `count` are cut off and kept (Cut); a higher count brings them back first,
        // then blank lines.
        void Resize(long count);
        // The stored rows deleted with 삭제 since the load, in the order deleted.
        const QStringList& Deleted() const { return deleted_; }
        // The stored rows of the lines a count cut off.
        QStringList Cut() const;
        // The stored rows the load showed that no line shows now (deleted or cut).
        QStringList Gone() const;
        // Lines inserted, deleted, cut or moved since the load.
        bool Changed() const;
        // The save wrote line i as stored row keys[i-1]: what it shows is stored, nothing cut or deleted.
        void Saved(const QStringList& keys) { Load(keys); }

        // The texts of the lines cut off, for the grid (CutGridLines keeps them by line number).
        CutGridLines& CutTexts() { return cutTexts_; }
        const CutGridLines& CutTexts() const { return cutTexts_; }

    private:
        QStringList loaded_;
        QStringList origin_;  // every line, the shown ones first, then the ones cut off
        QStringList keys_;    // the Key of every line, in the order of origin_
        long made_ = 0;
        long shown_ = 0;
        QStringList deleted_;
        CutGridLines cutTexts_;
    };

    // The lines of grid `grid` (made empty on first use).
    Lines& GridLines(int grid) { return lines_[grid]; }
    // The same for a grid whose lines are `axis` (its columns, say), made so on first use.
    Lines& GridLines(int grid, CutGridLines::Axis axis) { return lines_.try_emplace(grid, axis).first->second; }
    const Lines* FindLines(int grid) const;

    // The rows of sub-grid `which` (steps, readings) held for tests not on show, by the stored code of
    // the test (or the code the page gave a new one).
    using Rows = std::vector<QStringList>;
    std::map<QString, Rows>& HeldRows(int which) { return held_[which]; }

    // The picture folder/name goes with the save (its test deleted); a pick for that name made later
    // (another test taking the number) wins over it.
    void RemovePictureAtSave(const QString& folder, const QString& name);
    const std::vector<std::pair<QString, QString>>& PicturesRemovedAtSave() const { return removed_; }

    // Something the save would write beside the typed input: lines inserted, deleted, cut or moved, rows
    // held, pictures to remove.
    bool Changed() const;
    // Forgets everything: after the load, the save, or 저장 안 함.
    void Clear();

    // --- Typed input ---
    // The note of the input the user gave on the page since its load or last save (forms::InputTyped).
    // The page's controls note their own; the page notes here what the user gives through its commands
    // (a row added or deleted with a button, a picture picked or deleted), and forgets it where what it
    // shows is stored (its load, its save) or let go. It answers for the form it is bound to: a data
    // page's own (DataPage::Edits binds it); unbound, nothing is typed and nothing is noted.
    void BindForm(forms::Form& form) { form_ = &form; }
    bool IsBound() const { return form_ != nullptr; }
    bool Typed() const;
    void NoteTyped();
    void ForgetTyped();
    // Anything on the page the user has not saved: input typed, or a change the save would write.
    bool Unsaved() const { return Typed() || Changed(); }

    // The picture files of the page's save, once its rows are committed: the pictures of deleted tests
    // are removed (a name some pick of the page takes is left to the pick), then the picks are copied
    // (StorePickedPictures). A file that cannot be removed is logged, told and tried again with the next
    // save; false when any step failed.
    bool StoreFiles(const forms::Form& page);

private:
    std::map<int, Lines> lines_;
    std::map<int, std::map<QString, Rows>> held_;
    std::vector<std::pair<QString, QString>> removed_;
    forms::Form* form_ = nullptr;  // whose typed input this is
};
