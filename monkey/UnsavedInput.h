#pragma once

#include "platform/forms/Interaction.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// The oracle for input dropped without a question. The monkey keeps its own record of what its input
// changed in each data page and in the metadata editor's document since that window was last saved or let
// go, whatever the program notes: per control the input reached (the box typed into, a grid cell's editor,
// a list picked from, a box ticked, a list its 추가 button added to), the value before and after. A control
// given back its value holds no input. Before each action every such window is taken down; every question
// about unsaved input the action shows ("[…] 창에 저장하지 않은 입력이 있습니다", 저장 / 저장 안 함 / 취소) is
// noted with the windows it names and the answer. After the action (once the program is idle), a window
// whose record holds input, and that is now unloaded, or that the action's input did not reach and that is
// hidden or shown with the values typed changed (loaded anew), must have been saved (its save seen by the
// value checks) or named by a question answered 저장 or 저장 안 함; otherwise input was dropped without a
// question, and the run fails naming the window, its borehole, the action and the values lost. The
// program's note of typed input cleared while the record holds input, with no question answered for the
// window and nothing written by the action, is no save: the run fails so too. When the program is told to
// end, every window whose record holds input that no question named is input dropped.
namespace monkey {

// The name the oracle gives the metadata editor's document, beside the data pages' names.
inline const QString kMetadataDocument = QStringLiteral("Mainmeta");

// The data page or the metadata editor that holds `w` (the map stands for the borehole page, into which
// a position picked on it goes); empty for any other window.
QString InputWindowOf(const QWidget* w);

// Input the monkey sent to `w` (a click, a key, a wheel): the window that holds it takes note. Keys go
// to the control with the focus. `canChange` false: a key that changes no value where it goes (a copy,
// a select-all): the window is reached, but what its control shows after the action is no input to it
// (a click on a layer's 현장기술 cell before it shows that row's text in the box the copy went to).
void NoteInputTo(const QWidget* w, bool canChange = true);

// The input the monkey sends to `w` is a paste (Ctrl+V) or an Escape (`how`): once the action is over, a
// window whose record holds values changed by the user's input that still show must hold the program's note
// of typed input (forms::InputTyped). A paste is the user's input as a typing is, and an Escape gives back
// the typing only: neither leaves a changed value without the note.
void NoteMarkWanted(const QWidget* w, const QString& how);

// A handler of the program ran (its name, "Vantor2DXGeo_GetInsertPos"): a position picked on the map,
// which goes to the borehole page, is input to that page.
void NoteHandlerRan(const QString& handler);

// What the monkey's record holds typed into the window (a data page's name) and not saved: per value's
// key (as TakeDown names it), the value the input left.
QMap<QString, QString> TypedInputOf(const QString& window);

// True when the monkey's record holds input typed into the window (a data page's name or
// kMetadataDocument) since it was last loaded or saved.
bool HoldsTypedInput(const QString& window);

// A question about unsaved input and its answer: vbYes (저장), vbNo (저장 안 함) or vbCancel (취소).
struct UnsavedQuestion {
    QString text;
    QStringList windows;   // the data pages (and kMetadataDocument) it names, by name
    int answer = 0;
};

// The questions the action now running has shown so far.
const std::vector<UnsavedQuestion>& QuestionsOfAction();

// Qt's own boxes and dialogs, the questions about unsaved input among them noted. `asking` runs before a
// question shows (the windows it names are as they will be saved), `answered` once it is answered, and
// `boxShown` before any box of the program shows, with its text (a save the answer of a question started is
// over by then).
class WatchedInteraction : public forms::QtInteraction {
public:
    std::function<void(const UnsavedQuestion&)> asking, answered;
    std::function<void(const QString& prompt)> boxShown;
    int MsgBox(const QString& prompt, int style, const QString& title) override;
};

// True when the text is a question about unsaved input.
bool IsUnsavedInputQuestion(const QString& text);

class UnsavedInputChecks {
public:
    // Before an outermost action: every window holding typed input, and every one on show (whose values
    // the action's input may change), taken down.
    void BeforeAction();
    // After it: the checks above. `saved`: the windows whose save the action made (compared or, where
    // nothing can load them again, seen). Gives the failures.
    // `credited`: the windows whose save the action made and committed, compared or not (a tab change's,
    // say): the note of typed input of one of them cleared is its save; another window's is not.
    QStringList AfterAction(const QSet<QString>& saved, const QSet<QString>& credited);
    // A window whose own save button the action clicked and whose note of typed input went clear with
    // nothing written: the values typed (control -> value) loaded again; gives the failures (none: the
    // save had nothing to write, and the input is saved).
    std::function<QStringList(const QString& window, const QMap<QString, QString>& typed)> compareUnwritten;
    // The program was told to end during the action now running.
    void ProgramToldToEnd() { endTold_ = true; }

    // Figures for the end of the run: questions seen, answered 저장 / 저장 안 함 / 취소, windows whose
    // typed input went with a question answered or a save.
    QString Figures() const;
    bool Holds(const QString& window) const { return typed_.contains(window); }
    QMap<QString, QString> TypedNow(const QString& window) const
    {
        QMap<QString, QString> values;
        const QMap<QString, Typed> record = typed_.value(window);
        for (auto it = record.begin(); it != record.end(); ++it)
            values[it.key()] = it->now;
        return values;
    }

private:
    struct Shown {
        bool loaded = false, visible = false, typedMark = false;
        QString file;   // the metadata editor's file as it stands (its path, time and size): a save writes it
        QString hole;
        QMap<QString, QString> values;
    };
    static Shown Look(const QString& window, bool takeDown);
    static QStringList Windows();

    struct Typed {
        QString was, now;   // the value before the first input, and the one the input left
    };
    QMap<QString, QMap<QString, Typed>> typed_;   // window -> control -> what the monkey's input changed
    QMap<QString, QString> holes_;                  // window -> the borehole it held the input for
    QMap<QString, Shown> before_;
    // The field test page's test lists before the action (the grid and row the user is on, the lines of
    // the water pressure and permeability tests): an inserted or deleted test moves the steps or readings
    // typed for the tests below it along with their lines.
    // And the steps and readings grids: the test each shows and its rows' cells (from column 1 on), so that a
    // row deleted or inserted there with 삭제 or 삽입 takes the cells typed into it away, and moves those typed
    // below it along with their rows.
    struct SubRowsShown {
        QString test;
        std::vector<QStringList> rows;
    };
    struct FieldLines {
        bool loaded = false;
        int grid = 0;
        long row = 0, rows4 = 0, rows5 = 0;
        SubRowsShown steps, readings;
    } fieldBefore_;
    void FollowTestLines();
    void FollowSubRows();
    // The action's 삽입 and 삭제 of the field test page: whether it clicked each.
    std::pair<bool, bool> RowButtonsClicked() const;
    // Every key of the window's record and of what it showed before the action renamed (dropped where
    // `rename` gives "").
    void RenameTyped(const QString& window, const std::function<QString(const QString&)>& rename);
    std::uint64_t firstLine_ = 0;
    int questions_ = 0, saveAnswers_ = 0, discardAnswers_ = 0, cancelAnswers_ = 0;
    int settledBySave_ = 0, settledByQuestion_ = 0, savedUnseen_ = 0, ends_ = 0;
    QMap<QString, int> marksChecked_;   // per input that wants the note (a paste, an Escape), the windows checked
    bool endTold_ = false;
};

}  // namespace monkey
