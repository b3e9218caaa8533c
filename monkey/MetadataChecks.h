#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// What the monkey checks of the metadata editor's saves: when a command that may save the editor's
// document begins (its 저장 in menu or tool bar, 저장 후 압축), every box, list, check box and grid
// cell of the editor's four sections is taken down, with the document and the file the save writes.
// Once the action is over and that file was written, it is read back as 열기 reads a file (the
// program's reader, with validation) into a document of its own, loaded into four sections made
// afresh as the editor loads its own, and taken down again. Every value must read as it was shown,
// but for the changes the system makes on save (the rules in MetadataChecks.cpp).
//
// The metadata tables (mtdt_*) have writers in the sections, but nothing in the program calls them
// and their connection is never opened: a run writes no metadata table, so there is none to compare.
namespace monkey {

// Everything a section shows, by section and control ("UctrlIDInfo/famIdInfo.SSTabIdInfo.txtTitle"),
// a list's rows as "name{row,column}" and a grid's cells as "name[row,column]".
using SectionValues = QMap<QString, QString>;

// The keys of the date pickers, of the boxes where an entry of a list is put together, and of the
// code lists that show a text none of their entries holds.
struct Kinds {
    QSet<QString> dates, entries, typed;
};

// What the editor's four sections show that is metadata (the boxes where an entry of a list is put
// together, the date pickers, the record box and text typed into a code list left out); empty when the
// editor is not loaded.
SectionValues MetadataEditorValues();

// The names (as MetadataEditorValues has them) of the editor's controls that are or hold one of `targets`.
QStringList MetadataControlsHolding(const QList<const QWidget*>& targets);

class MetadataChecks {
public:
    // A handler of the program began (the handler observer's source name).
    void HandlerRan(const QString& source);
    // After an outermost action (no handler running, no box open): the comparison of a save it made.
    // Gives the failures.
    QStringList AfterAction();
    // A question about unsaved input is about to show, and was answered: a 저장 of the question saves the
    // editor's document as it is now, and is compared (its file as written by then: a box that follows,
    // the wizard's own question say, finds the save over and the file not yet written anew).
    void QuestionAsked(bool namesDocument);
    void QuestionAnswered(bool saved);
    void BoxShown();
    // True when the last action saved the document (its file written by a save compared).
    bool SavedInAction() const { return savedInAction_; }

    int SavesCompared() const { return savesCompared_; }
    long ValuesCompared() const { return valuesCompared_; }

private:
    struct FileStamp {
        bool exists = false;
        QDateTime modified;
        QByteArray bytes;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const QString& path);

    struct AtSave {
        QString file;
        FileStamp before;
        QString xml;            // the editor's document at the save
        short record = 0;       // the identification record shown
        SectionValues shown;
        Kinds kinds;
        bool fromQuestion = false;
        std::optional<QByteArray> written;   // the file as a question's save wrote it
    };
    // The editor taken down as a save is about to write it, with the file it writes; none when no
    // document or file is there.
    static std::optional<AtSave> TakeDownForSave(bool fromQuestion);
    std::optional<AtSave> atSave_, asked_;
    bool savedInAction_ = false;
    int savesCompared_ = 0;
    long valuesCompared_ = 0;
};

}  // namespace monkey
