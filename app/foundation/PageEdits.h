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
//  - the pictures of each line, by its Key and a slot number the page gives (1 and 2 a test's graphs,
//    k its photo k): the stored name the load read, a pick not saved yet, a picture deleted, the name the
//    save gives a stored picture whose test took another number;
//  - the rows of a sub-grid (steps, readings) of each test not on show, by the stored code of the test;
//  - picture files the save removes that no line names (the pictures of the results of a sample deleted).
//
// Pictures, for page authors. The load reads each stored picture onto its line, after Lines::Load (which
// drops the pictures the lines held):
//     lines.Load(codes);
//     lines.LoadPicture(i, 1, folder, GRAPH_IMAGE of row i, GRAPH_LOCAL of row i);
// and shows the picture of the line on show (ShowLinePicture, TestPictures.h), nothing else. The commands:
//     PickLinePicture(page, lines, line, slot, dialog, folder, name, ...);   // the picture button
//     lines.RemovePicture(line, slot);                                      // the picture's 삭제
//     lines.RenamePicture(line, slot, newName);                             // its test renumbered
// (a picture several lines share is picked, deleted or renamed on each of them). 삽입, 삭제 and counts
// need nothing more: a picture belongs to its line's Key and goes where the line goes; a line deleted
// takes its stored picture with it at the save (DisownStoredPicture when the file is not the line's own).
// The save stores PictureName (GRAPH_IMAGE; "" none: null when PictureRemoved) and PictureLocal, commits,
// gives the lines their stored rows (Lines::Saved keeps the pictures with them), then calls StoreFiles:
// every file written is copied beside its target, the stored files no line keeps are removed, the copies
// take their places. Nothing is written to a picture folder before the save; 저장 안 함 and every load
// (Clear) drop it all.

#include "app/foundation/CutGridLines.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace forms { class Form; }

class PageEdits {
public:
    // A picture of a line: the stored file it was read as, the name the line shows and the save stores,
    // and a pick not saved yet.
    struct Picture {
        QString folder;  // its picture folder, no trailing "/"
        QString stored;  // the file of the folder the line's picture is now ("" none): the save moves or removes it
        QString name;    // the name the line shows and the save stores ("" none)
        QString local;   // the path shown beside it (the file it was picked from, as the row stores it); "" none
        QString source;  // a pick not saved yet: the file the save copies onto `name`
        bool removed = false;  // deleted on the page (삭제 of the picture): the save stores none (null)

        bool Picked() const { return !source.isEmpty(); }
        // The save moves the stored file onto the new name (its test took another number on the page).
        bool Renamed() const { return !Picked() && !stored.isEmpty() && !name.isEmpty() && name != stored; }
        // The picture deleted on the page: the save stores none and removes the stored file.
        bool Removed() const { return removed; }
        // Something the save writes.
        bool Pending() const { return Picked() || removed || name != stored; }
        // The file the page shows for it now: the pick, else the stored file (under its stored name until
        // the save); "" for none.
        QString ShownFile() const;
    };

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
        // The pictures stay with their lines (and those of the lines gone wait) for StoreFiles.
        void Saved(const QStringList& keys);

        // The texts of the lines cut off, for the grid (CutGridLines keeps them by line number).
        CutGridLines& CutTexts() { return cutTexts_; }
        const CutGridLines& CutTexts() const { return cutTexts_; }

        // --- the pictures of the lines, by slot (1, 2 the graphs of a test; k its photo k) ---------------
        // The load (after Load): line `line` shows the stored picture `name` of `folder` ("" or "0": none),
        // `local` beside it (as stored: the page reads its own marks in it).
        void LoadPicture(long line, int slot, const QString& folder, const QString& name, const QString& local = QString());
        // The picture in slot `slot` of line `line`, shown or cut off; nullptr for none.
        const Picture* PictureOf(long line, int slot) const;
        // Its name ("" for none) and the path beside it ("" for none).
        QString PictureName(long line, int slot) const;
        QString PictureLocal(long line, int slot) const;
        // The picture of the line deleted on the page: the save stores null for it.
        bool PictureRemoved(long line, int slot) const;
        // A pick: the line shows `source` under `name` of `folder`, `local` beside it; the save copies it.
        void PickPicture(long line, int slot, const QString& folder, const QString& name, const QString& source,
                         const QString& local);
        // The picture named `name` taken as it is in the folder (the stored copy itself picked).
        void TakePicture(long line, int slot, const QString& folder, const QString& name, const QString& local);
        // 삭제 of the picture: the line shows none; the save stores none (null) and removes the stored file
        // (a pick is let go). A later pick takes its place.
        void RemovePicture(long line, int slot);
        // The picture takes the name `name` with the save (its test renumbered): a pick is copied under it,
        // a stored file moved onto it. Nothing is read or written now. A line without a picture: nothing.
        void RenamePicture(long line, int slot, const QString& name);
        // The stored file of the picture is no file of the line's own (a name read from another test's
        // row): removing the picture or deleting the line leaves the file.
        void DisownStoredPicture(long line, int slot);
        // The slots of line `line` that hold a picture.
        std::vector<int> PictureSlots(long line) const;

    private:
        friend class PageEdits;
        using PictureKey = std::pair<QString, int>;  // the line's Key, the slot
        Picture* FindPicture(long line, int slot);
        Picture& PictureAt(long line, int slot);
        // Every picture with whether its line is shown (the others go with the save).
        template <typename F> void ForEachPicture(F f);

        QStringList loaded_;
        QStringList origin_;  // every line, the shown ones first, then the ones cut off
        QStringList keys_;    // the Key of every line, in the order of origin_
        long made_ = 0;
        long shown_ = 0;
        QStringList deleted_;
        CutGridLines cutTexts_;
        std::map<PictureKey, Picture> pictures_;
        // The pictures of lines a save let go (deleted, cut off), until StoreFiles removed their files.
        std::vector<Picture> gonePictures_;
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

    // The picture folder/name goes with the save (a file that no line names: the pictures of the results
    // of a sample deleted); a picture that some line or pick keeps under that name wins over it.
    void RemovePictureAtSave(const QString& folder, const QString& name);
    const std::vector<std::pair<QString, QString>>& PicturesRemovedAtSave() const { return removed_; }

    // Something the save would write beside the typed input: lines inserted, deleted, cut or moved, rows
    // held, pictures picked, deleted, renamed or to remove.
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

    // The picture files of the page's save, once its rows are committed. First every file the save
    // writes is copied beside its target (a pick from the file picked, a stored picture that took another
    // name from its stored file), then the stored files that no picture keeps now are removed (those of
    // pictures deleted, renamed, of lines deleted or cut off, RemovePictureAtSave), then the copies take
    // their places, each in one rename. Chains (2 to 3, 3 to 4) are safe: every copy is made before any
    // file changes, and nothing is held in memory. A file that cannot be copied or removed is told
    // ("그림 파일을 넣을 수 없습니다." / "그림 파일을 지울 수 없습니다.") and stays for the next save (a stored
    // file whose copy failed is not removed); false when any step failed. Then every picture shows what
    // is stored.
    bool StoreFiles(const forms::Form& page);

private:
    std::map<int, Lines> lines_;
    std::map<int, std::map<QString, Rows>> held_;
    std::vector<std::pair<QString, QString>> removed_;
    forms::Form* form_ = nullptr;  // whose typed input this is
};
