#pragma once

#include "monkey/Coverage.h"
#include "monkey/KeyboardChecks.h"
#include "monkey/UserReach.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

class QAbstractButton;
class QAction;
class QAbstractItemView;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QMenuBar;
class QMessageBox;
class QModelIndex;
class QScrollBar;
class QTabBar;
class QWidget;
namespace grid {
class SpreadGrid;
}

namespace monkey {

class ActionEnd;

// A seeded stream of user input into the program's windows. A timer on the GUI thread starts every
// action from a queued call of its own, so that an action which opens a modal box (and waits in the
// box's loop) leaves the timer running: the next actions then act on the box. While a popup or a
// modal window is open the actions go to it; otherwise to one of the visible windows, chosen by what a
// user can do in it, and kept for a stretch of actions (longer in a data page). The main window's tree
// opens the data pages, the one that got the fewest actions first.
//
// Late in a run (counted in actions) the monkey makes for the tabs and grids of the data pages that got
// no action yet, one at a time (`Steer`).
//
// The same seed gives the same stream of actions: every choice depends on the seed, the actions sent
// so far and the program's state only, never on the clock, the machine's load or the switches that
// print more (MONKEY_TRACE, MONKEY_DEBUG_WRITES); the clock only ends the run and finds hangs. Before
// each choice the monkey waits until the program is idle, that is the event loop has run out of posted
// events since the last action, no event of the window system is queued (the focus a closed box gives
// back), no short timer of the program or of Qt is pending, and no action waits in a loop that is not a
// new box's (a transfer pumping events, say).
class Monkey : public QObject {
public:
    // `projectFolder`: where the file dialogs look; `workFolder`: where new projects go;
    // `hostileFolder`: files no program should take whole (a share of the file dialogs' answers).
    Monkey(std::uint64_t seed, QString projectFolder, QString workFolder, QString hostileFolder);

    // Starts acting every `intervalMs`; `afterAction` runs after each outermost action, `beforeAction`
    // before each, once the program is idle (what the last one set going, a timer's or a posted event's
    // work, is over).
    void Start(int intervalMs, std::function<void()> afterAction, std::function<void()> beforeAction = {});
    // No new input; the boxes and menus still open are closed by Escape or Cancel, one a tick.
    void WindDown();
    // The monkey winds down by itself once it has sent `actions` actions (0: only when told). The count,
    // not the clock, ends such a run: it acts the same on a busy machine as on a quiet one.
    void LimitActions(std::uint64_t actions) { limit_ = actions; }
    // True once the monkey has sent the actions it was limited to.
    bool LimitReached() const { return limit_ != 0 && count_ >= limit_; }
    // No more actions at all (the program's end takes over).
    void Stop() { timer_.stop(); }

    // How many actions were sent.
    std::uint64_t Actions() const { return count_; }
    // True while an action is on the stack (a box it opened still waits).
    bool Acting() const { return depth_ > 0; }
    // True when no popup and no modal window is open and no action is running.
    bool Quiet() const;
    // What the run reached so far.
    Coverage& Reached() { return coverage_; }
    // The routes that took typed input away (MonkeyRoutes.cpp) and how often each ran, as "name n, …".
    QString RoutesTaken() const;
    // The program is about to show a box with `prompt` (EntryRoutes.cpp): while values are entered into a
    // grid, the first box of a typing tells why the cell does not take it, and the cells are noted as the
    // page showed them then; after a click on a page's save button, a grid whose active cell the page
    // moved before its box is the cell the message names, where the next keys must go.
    void BoxShown(const QString& prompt);
    // the question about typed input answered (취소 stops the command, a page's showing too)
    void UnsavedQuestionAnswered(int answer);
    // How many entries of values into grids ran (by route), and how many of their typings and of the keys
    // that move the active cell were checked.
    QString EntriesChecked() const;
    // How often the keyboard was held to the screen, and the showings of pages that judged.
    QString KeyboardFigures() const { return keyboard_.Figures(); }

private:
    // The loop and the wind-down (Monkey.cpp), the window chosen and the pages opened
    // (MonkeySteering.cpp), the actions on each kind of window and control (MonkeyActions.cpp), the input
    // and the texts typed (MonkeyInput.cpp).
    void Tick();
    bool Settled();
    QString PendingTimer(bool remember = false);
    void Act();
    QWidget* ChooseWindow(const QList<QWidget*>& windows);
    bool OpenPage(QWidget* root);
    bool PagesUnreached() const;
    int MeanPageActions() const;
    bool PageBehind(const QString& page) const;
    bool PagesBehind() const;
    int WindowWeight(QWidget* w) const;
    int StretchIn(QWidget* window);
    void ActOnGrid(QWidget* root, QAbstractItemView* grid);
    bool PrepareGrid(QWidget* root, grid::SpreadGrid* grid, const QList<QWidget*>& controls);
    bool TypeCount(QWidget* root, QLineEdit* box, int count, const ActionEnd& interrupted);
    // A box's text typed over as a user does: a click, select all, the text; false when a box or the
    // window's going cut it short.
    bool TypeOver(QWidget* root, QLineEdit* box, const QString& text, const ActionEnd& interrupted);
    void ActOnFrame(QWidget* root);
    void ActOnPopup(QWidget* popup);
    void ActOnMessageBox(QMessageBox* box);
    void ActOnFileDialog(QFileDialog* dialog);
    void ActOnWindow(QWidget* root);
    void ActOnWidget(QWidget* root, QWidget* target);
    void ActOnMenuBar(QWidget* root, QMenuBar* bar);
    void ActOnTabs(QTabBar* tabs);
    void ClickTab(QTabBar* tabs, int i);
    void ActOnButton(QAbstractButton* button);
    void ActOnCombo(QWidget* root, QComboBox* combo);
    void ActOnText(QWidget* root, QWidget* box);
    void ActOnItems(QWidget* root, QAbstractItemView* view);
    void ActOnCanvas(QWidget* target);
    QWidget* PickControl(const QList<QWidget*>& controls);
    void CloseOne();

    void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton, bool twice = false,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
    Qt::KeyboardModifiers SomeModifiers();
    void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button);
    void Wheel(QWidget* w, QPoint at, int delta);
    void Key(QWidget* root, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Type(QWidget* root, const QString& text);
    void Paste(QWidget* root, const QString& text);
    QString RandomText();
    QString GridText();
    QString GridBlock();
    QString CountText();
    QString FolderForFiles() const;

    // The inputs beyond clicks and typing (MonkeyActions.cpp), the turn to tabs that lag and the way back
    // to boreholes (MonkeySteering.cpp), the watch over loops that never end (Monkey.cpp).
    bool TurnToLaggingTab(QWidget* root, const QString& page);
    QString SteerArea();
    bool Steer(QWidget* root, const QString& page);
    bool MendShownTab(QWidget* root, QWidget* shown, const std::function<bool()>& interrupted);
    void ActOnGridMore(QWidget* root, grid::SpreadGrid* grid, const QList<QModelIndex>& cells);
    // Values entered into a grid as into any spreadsheet, from the cell at `at`: a value, Return and an
    // arrow or Tab, the next value; each typing checked as it ends (GridEntry.cpp). The value a cell takes.
    // `edgeArrow`: the cell at `at` lies on the edge that arrow cannot leave, and the first value is ended by
    // it (an entry the steering makes for, EnterAtEdge).
    void EnterValues(QWidget* root, grid::SpreadGrid* grid, QPoint at, const QString& where,
                     Qt::Key edgeArrow = Qt::Key_unknown);
    QString EntryValue(grid::SpreadGrid* grid, long col, long row);
    // The routes of the entries (GridEntry.cpp, EntryRoutes.cpp): the entry's steps from the cell shown
    // active, each checked (a value typed, a list cell's Up and Down, a key that moves the active cell);
    // a value right after a page's message and a page just shown, by keys only, as the next action; a
    // refusal of a page's save provoked; an entry into the grid the steering makes for.
    struct Entry {
        QWidget* root = nullptr;                     // the window the keys go to
        QPointer<grid::SpreadGrid> grid;
        QString page, gridName;                      // as the checks name them
        QString keys;                                // the keys since the value before ("'12' Return Home")
        QStringList routes;                          // the routes it took
        int checked = 0;                             // its typings and keys checked
        // The arrow that ended the last value typed: the next step types the next value (its check counts
        // for the column and the edge, Coverage::ArrowEntered).
        struct Arrowed {
            Qt::Key key = Qt::Key_unknown;
            long col = 0;                            // the column of the value it ended
            QString edge;                            // the edge it could not leave (EdgeName), or empty
            long lines = 0;                          // the columns or rows the grid showed (LinesShown)
        } arrowed{};
    };
    // `firstEnd`, `end`: the key that ends the (first) value typed; Qt::Key_unknown: Return, Tab or an arrow
    // as a user chooses.
    void EntrySteps(Entry& e, int steps, const ActionEnd& interrupted, Qt::Key firstEnd = Qt::Key_unknown);
    bool EntryTyping(Entry& e, const ActionEnd& interrupted, Qt::Key end = Qt::Key_unknown);
    bool EntryMove(Entry& e, Qt::Key key, const ActionEnd& interrupted);
    bool EntryListKeys(Entry& e, const ActionEnd& interrupted);
    void EntryDone(const Entry& e);
    void Settle();
    void NoteSaveClick(QWidget* button);
    void NotePagesBefore(const QString& how, const QString& page = QString());
    struct AfterMessage;
    struct PagesBefore;
    bool KeysOnly(const AfterMessage& message, const PagesBefore& before);
    bool ValueAfterMessage(const AfterMessage& message);
    bool KeysInPageShown(const PagesBefore& before);
    bool ProvokeRefusal(QWidget* root, grid::SpreadGrid* grid);
    bool EnterOnTestList(QWidget* root, grid::SpreadGrid* list, long row);
    void EnterSteered(QWidget* root, grid::SpreadGrid* grid);
    // The grid the steering makes for has an edge without a value ended by the arrow out of it: an entry
    // from a cell on that edge, whose value that arrow ends, then the next value.
    void EnterAtEdge(QWidget* root, grid::SpreadGrid* grid);
    // The routes whose input the program must note as typed input (NoteRoutes.cpp): one value pasted into a
    // cell (into every column the steering makes for); a typing taken back by Escape, which ends the action;
    // the grain size page's rows gone down by Down with a value in each; keys only right after 삽입 on an
    // empty steps or readings grid (false where the grid has no row to type into).
    QModelIndex SteerableCell(grid::SpreadGrid* grid, const std::function<bool(const QModelIndex&)>& takes, const QString& what);
    QModelIndex TypedCellInView(grid::SpreadGrid* grid, long col);
    void PasteSteered(QWidget* root, grid::SpreadGrid* grid);
    void PasteSingle(QWidget* root, grid::SpreadGrid* grid, const QModelIndex& index);
    void EscapeSteered(QWidget* root, grid::SpreadGrid* grid);
    void EscapeAfterTyping(QWidget* root, grid::SpreadGrid* grid, const QModelIndex& index);
    void DownThroughRows(QWidget* root, grid::SpreadGrid* grid);
    bool TypeAfterInsert(QWidget* root, grid::SpreadGrid* sub);
    // The keyboard against the screen (KeyboardRoutes.cpp, the rules in KeyboardChecks.h): the rules held
    // once the program is idle after every outermost action; a value typed where the keyboard is (a probe,
    // at random moments and right after the routes below), checked and taken back; the routes that reach
    // where the keys find the keyboard as a command left it: a count box typed after a click and ended by
    // Return or left (a click elsewhere, Tab), another sample picked in a page's sample list, keys on a cell
    // that takes no typing, the borehole page's degrees boxes with signs, spaces and values out of range,
    // and 다음 through a second borehole's pages (a walk); the steering toward those not reached yet.
    void CheckKeyboard();
    bool ProbeKeyboard(bool wanted);
    bool Probe(QWidget* active, const QString& why);
    void NoteKeyboardAreas(QWidget* page);
    bool KeyboardRoute(QWidget* root, const QString& page);
    bool SteerKeyboard(QWidget* root, const QString& page, const QString& area);
    // (`count` 0: the count as it stands, or one more now and then)
    bool CountRoute(QWidget* root, QLineEdit* box, const QString& way, int count = 0);
    bool PickInList(QComboBox* list, int index, const QString& area, const QString& way, const QString& why);
    bool PickListed(QWidget* popup);
    bool SampleSwitch(QWidget* root, QComboBox* list);
    bool KeysOnReadOnlyCell(QWidget* root, grid::SpreadGrid* grid);
    bool DegreesRoute(QWidget* root, const QString& way);
    bool StartWalk(QWidget* root);
    bool WalkStep(QWidget* root);
    QWidget* WalkWindow(const QList<QWidget*>& windows);
    void EndWalk(const QString& why);
    void ClickScrollBar(QScrollBar* bar);
    void FunctionKey(QWidget* root);
    bool ActOnWindowButtons(QWidget* root);
    void Hover(QWidget* target);
    bool RestoreBoreholes(QWidget* root);
    const char* TestToChoose() const;
    bool ChooseTest(QWidget* root);
    bool StoreHeader(QWidget* root);
    bool RestoreMinimised();
    void CheckLoops();
    void InputSent();
    bool HoldBack(const QString& text);
    bool MetadataUnreached() const;
    bool OpenMetadataEditor(QWidget* root);
    // Now and then the wizard fills the metadata, the user works in the editor and saves it; the menu
    // item such a round wants of the menu open (MetadataSteering.cpp).
    bool SteerMetadataSave(QWidget* root);
    QAction* MetadataMenuItem(const QList<QAction*>& items);
    // The routes by which a person takes typed input away (a page's own window closed, a count lowered and
    // raised, the end of the program from the metadata editor), now and then; the menu item such a route
    // wants of the menu open (MonkeyRoutes.cpp).
    bool TakeRoute(QWidget* root);
    QAction* RouteMenuItem(const QList<QAction*>& items);
    // The routes that found faults before, each its own turn (MonkeyRoutes.cpp); a route counted as run.
    bool TakeFaultRoute(QWidget* root, const QString& name, bool page, bool frame);
    void RouteRan(const QString& route);
    // The routes of several commands on one page, one command an action (PlannedRoutes.cpp): one begun,
    // and its next command.
    bool StartPlannedRoute(QWidget* root, const QString& name, const QList<QWidget*>& controls);
    bool StepPlannedRoute(QWidget* root, const QString& name, const QList<QWidget*>& controls);
    // Now and then a round of the field test page: one of the routes to what its tests store (a test's
    // picture deleted, a test inserted above stored ones, the steps of a later test saved, a reading
    // deleted), begun from any window; the page opened from the tree on a borehole that has the stored
    // tests the route wants (PlannedRoutes.cpp). The window a round wants next, or nullptr.
    bool StartRouteRound();
    bool OpenRoundPage(QWidget* root);
    QWidget* RoundWindow(const QList<QWidget*>& windows);
    bool RoundWantsTree() const;
    // The main window's tree cleared of what covers it: the page over it closed (with `closePage`), or the
    // metadata editor in front of the main window turned from, each menu of the bar tried with the chance
    // given (MonkeyActions.cpp); false when nothing was done.
    bool ClearTree(QWidget* root, bool closePage, int editorPercent);
    // The menu of the window's bar that holds the enabled item `wanted` opened, for the item to be picked
    // (RouteMenuItem); false when no menu holds it.
    bool OpenMenuFor(QWidget* root, const QString& wanted, const QString& why);
    // The answer a route wants of the next question about unsaved input (a button's text), and the file it
    // wants of the next file dialog (a name in the folder of hostile files); each taken once.
    QAbstractButton* WantedAnswer(QMessageBox* box);
    QString TakeWantedFile();
    // A box of the identification section typed into as the round plans it (the tab that holds it turned
    // to first); false when the box cannot be reached now.
    bool TypeMetadataBox(QWidget* root, QWidget* editor, const QString& box);
    // Every data page gets a save compared in every run: the page without one the monkey makes for, the
    // window it chooses for it (or for the round of metadata work that runs), and the fill and save in
    // the page (SaveSteering.cpp).
    QString SaveSteerPage();
    QWidget* SteeredWindow(const QList<QWidget*>& windows);
    bool SteerSave(QWidget* root, const QString& page);
    bool BringSaveIntoView(QWidget* root);
    bool BringIntoView(QWidget* root, QWidget* target, const QString& why);
    // Now and then the user fills in the data page on show and saves it by the main window's
    // 프로젝트 저장 (ProjectSaveSteering.cpp).
    bool SteerProjectSave(QWidget* root, const QList<QWidget*>& controls);
    // Rows and boxes filled with what the page's check takes, then its save unless told not to
    // (MonkeyFilling.cpp); the project closed and opened again (MonkeySteering.cpp).
    bool FillPage(QWidget* root, const QList<QWidget*>& controls, bool andSave = true);
    bool FillGrid(QWidget* root, grid::SpreadGrid* grid);
    bool FillCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text);
    bool FillStaticCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text);
    static QLineEdit* DateBoxBeside(QWidget* root, QAbstractButton* button);
    bool FillDate(QWidget* root, QAbstractButton* button);
    bool ProjectClosed(QWidget* root) const;
    bool ReopenProject(QWidget* root);
    bool ShowFrameWindow(QWidget* root, const QString& child, const char* what, int percent);

    // For the files beside Monkey.cpp: the controls a user can reach in a window, and a test that tells
    // whether the action begun now has ended (its target went, or a box or a menu opened or closed).
    static QList<QWidget*> ReachableControls(QWidget* root);
    std::function<bool()> EndOfAction(QObject* target) const;

    int Pick(int n);   // 0 .. n-1
    bool Chance(int percent);
    void Log(const QString& text);

    std::mt19937_64 random_;
    QString projectFolder_;
    QString workFolder_;
    QString hostileFolder_;
    Coverage coverage_;
    QPointer<QWidget> stay_;        // the window of the stretch that runs
    int stretch_ = 0;               // actions left in it
    bool holesGone_ = false;        // the main window's tree offered no borehole's page when last used
    QSet<QString> pagesInTree_;     // the data pages the tree offered when it was last looked at
    int countsGiven_ = 0;           // 다음 clicked on the project page to give boreholes back since they went
    bool reopening_ = false;        // the file dialog that comes next opens the site's project again
    bool blocked_ = false;          // the event loop ran out of posted events since the last action
    int waits_ = 0;                 // ticks waited for the program to settle
    QSet<QPair<QObject*, int>> knownTimers_;   // timers that run on and on: no action waits for them
    std::vector<QPointer<QWidget>> actedUnder_;   // the modal window (or popup) each running action began under
    std::vector<QElapsedTimer> actedSince_;       // and when it began or last sent input
    QString steerArea_;                           // the unreached tab or grid the monkey makes for
    std::uint64_t steerSince_ = 0;                // the action it began to make for it
    QSet<QString> steerGivenUp_;                  // the areas it made for in vain
    QString steerTurn_;                           // the tab its last turn aimed at ("page tabs index")
    int metadataRound_ = 0;                       // actions into the round of metadata work; 0: none
    std::uint64_t metadataRoundEnded_ = 0;        // the action count when the last one ended
    QString wantedMenuItem_;                      // the menu item the round wants
    int projectSaveRound_ = 0;                    // actions into the round of a project save; 0: none
    std::uint64_t projectSaveEnded_ = 0;          // the action count when the last one ended
    QStringList pagesToFill_;                     // the pages it has still to fill in, in the order loaded
    QStringList metadataPlan_;                    // the boxes the round types into before it saves
    bool metadataWizardFirst_ = false;            // the round runs the wizard over the document typed
    bool metadataLeftTyped_ = false;              // the round leaves its typing unsaved
    QString routeMenuItem_;                       // the menu item a route wants
    std::uint64_t routeEnd_ = 0;                  // the action the route to the end from the editor began
    std::uint64_t mapRoute_ = 0;                  // the action 지도 선택 입력 was clicked for a pick after the page goes
    QString leaveRoute_, leaveAnswer_;            // the route that leaves its page by the tree next, and its answer
    std::uint64_t leaveSince_ = 0;                // the action it began
    QString wantedAnswer_, wantedFile_;           // (the answer for the action that wants it only)
    QMap<QString, int> routes_;                   // the routes run, by name
    struct RoutePlan {
        QString name, page;                       // the route and the page it runs on
        QStringList steps;                        // its commands still to come
        std::uint64_t since = 0;                  // the action it began
        QPointer<grid::SpreadGrid> grid;          // the grid it inserted into, and its size before
        long rows = 0, cols = 0;
        QPointer<QWidget> count;                  // the count box it lowered, and the count before
        int counted = 0;
        bool round = false;                       // a round of the field test page (begun from anywhere)
        int tab = -1;                             // the tab of its tests, and the test (its line) it takes
        long row = 0;
        long empty = 0;                           // the test without rows it turns to (삽입 on its empty grid)
        std::uint64_t inserted = 0;               // the action of that 삽입 (its keys come in the next one),
        int inserts = 0;                          // and the 삽입 made again for them so far
        int gives = 0;                            // rows or tests given for it so far
        QString hole;                             // the borehole the page is opened on
        int tries = 0;                            // turns to the tab, opens of the page, buttons brought into view so far
        int opens = 0;
        int views = 0;
        bool given = false;                       // the tab's tests were given for it
    } plan_;
    bool roundLeave_ = false;                     // the route leaving its page by the tree is a round's
    std::uint64_t roundEnded_ = 0;                // the action count when the last round of the field page ended
    int roundTurn_ = -1;                          // the route of the next round, in turn
    QString wantedPage_, wantedHole_;             // the page and borehole the tree opens next (a round's)
    int metadataMisses_ = 0;                      // turns the first of them could not be reached
    QString saveTarget_;                          // the data page whose save the monkey makes for
    std::uint64_t saveSince_ = 0;                 // the action it began to make for it
    std::uint64_t savePause_ = 0;                 // no save steering before this action (all were tried)
    QSet<QString> saveGivenUp_;                   // the pages it made for in vain
    int saveTries_ = 0;                           // saves tried on the page it makes for
    QString turnPage_;                            // the page and tab the last turn to a lagging tab aimed at
    int turnTab_ = -1;
    QElapsedTimer handlerLoop_;                   // since when a handler outside any action runs with no box open
    QTimer timer_;
    std::function<void()> afterAction_, beforeAction_;
    std::uint64_t count_ = 0;
    std::uint64_t limit_ = 0;
    int depth_ = 0;
    bool windingDown_ = false;
    bool queued_ = false;
    QHash<QString, int> turns_;   // answers given to a message box of that text and buttons
    struct GridEntry {
        QPointer<grid::SpreadGrid> grid;             // the grid a value is being typed into (none: no entry)
        bool boxed = false;                          // a box came since the typing began
        QString box;                                 // the first one's text
        QMap<QPair<long, long>, QString> atBox;      // the grid's cells (row, column) as they showed then
    } entry_;
    int entries_ = 0, typingsChecked_ = 0, typingsBoxed_ = 0, movesChecked_ = 0;
    // A click on a page's save button (the action's count): the current cell of each grid then, so that the
    // cell a message of the page names (made active before its box) is told by the monkey's own record.
    struct SaveClick {
        std::uint64_t action = 0;
        QString line;                                 // the action's line in the log
        std::vector<std::pair<QPointer<grid::SpreadGrid>, QPair<int, int>>> grids;   // (physical row, column)
    } saveClick_;
    // The message after it that named a cell: the next action types a value, keys only.
    struct AfterMessage {
        QPointer<grid::SpreadGrid> grid;
        long row = 0, col = 0;                        // the cell named (made active before the box)
        QString prompt, line;                         // the message, and the action that brought it
        bool question = false;                        // a box of several buttons came (a question, no message)
    } afterMessage_;
    // The data pages on show before an action that may show another (the tree's double click, a page's
    // 다음, 이전, 저장 or 마침): the next action finds the page shown and types into it, keys only.
    struct PagesBefore {
        bool set = false;
        QString how, page;                            // how it was shown; the page the tree opens
        QSet<QString> shown;
    } pagesBefore_;
    KeyboardChecks keyboard_;
    std::uint64_t actionLine_ = 0;                // the first line of the log of the outermost action running
    QString lastAction_;                          // the last outermost action's lines, as the checks name it
    bool probeNext_ = false;                      // the next outermost action types a probe (after a route)
    QString probeWhy_;
    int boxesShown_ = 0;                          // the program's boxes shown so far
    // An entry to pick in a list whose popup the last action opened (a sample, a coordinate system).
    struct ListPick {
        QPointer<QComboBox> list;
        int index = -1;
        QString area, way;                        // the keyboard's area and way it reaches (none: only a step)
        std::uint64_t action = 0;
    } listPick_;
    // 다음 through a borehole's pages, from its 시추공 정보 on.
    struct Walk {
        bool on = false;
        QString hole;                             // the borehole walked
        std::uint64_t since = 0;
        QString page;                             // the page its last 다음 was clicked on, and how often there
        int tries = 0;
        int shown = 0;                            // the pages it showed on a borehole new to them
    } walk_;
    QString lastWalkHole_;
    std::uint64_t walkEnded_ = 0;
};

// A widget the user can click: shown, enabled and not covered by another window of the frame.
bool Clickable(QWidget* root, QWidget* w);

}  // namespace monkey
