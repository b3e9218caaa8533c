#pragma once

#include "platform/vb/VbKeys.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;

// The spreadsheet grid of the data pages, over QTableWidget.
//
// Addressing. Data columns and rows count from 1 to MaxCols / MaxRows. Header cells are ordinary cells
// of the table (Qt's own header views are hidden): the first column-header row is row 0, the further
// ones -999, -998, -997, ... (SpreadHeader + 1, + 2, ...); likewise the row-header columns are column 0,
// -999, -998, ... The value -1 addresses every data column or row; Col = -1 with Row = -1 addresses
// the whole grid, header cells included (that is how the clear action empties every cell).
// Most settings and actions apply to what Col / Row (and, in block mode, Col2 / Row2) address.
//
// Formats. A setting made with Row = -1 belongs to the column and also holds for rows inserted later;
// so does one made on a block that takes in every data row of its columns (from row 0 or 1 to MaxRows:
// the layout of the rows the grid has), whose header cells take it as their own. One made with Col = -1
// belongs to the row; with both -1 to the whole sheet; otherwise to the cells.
// A cell's own setting wins over its row's, the row's over its column's, the column's over the sheet's;
// a later setting of a column, row or the sheet replaces the same setting of the cells within it.
// Header cells are always display-only and keep the header look; only their own cell settings
// (alignment, back colour, spans) apply to them. The header rows and columns stay in view while the
// data cells scroll.
//
// Widths. A shown data column is widened, never narrowed, when a cell's text (typed or written by code)
// grows wider than the column: what a user types is seen whole while it is typed, as when it is loaded
// again. Header cells and joined cells are the pages' to fit.
//
// Events. A page sets the std::function members below, e.g.
//     fpSpread->Change = [this](long Col, long Row) { fpSpread_Change(Col, Row); };
// They run synchronously. An exception from a handler never reaches Qt: it is caught where the event
// is raised and handed to the handler-error reporter (SetHandlerErrorReporter).
// Only the user raises events; text set by code raises none. While a cell is typed into, its Text is
// what has been typed so far (EditChange at each change); Change follows when the cell is left (Enter,
// Tab, Up, Down, a click into another cell or control) with a text other than it had; Escape gives back
// the text without Change, and the text of every other cell the typing's handlers (EditChange,
// ComboSelChange) wrote meanwhile. Code that writes the cell being edited sets what that editing starts
// from: the editor shows the new text, and leaving the cell raises Change only for what the user types
// (a change the user had already typed there stays a change). A click into another cell makes that cell
// active before Change and Click run. EditMode asked for while Change runs opens no editor: the
// typing has ended, and the active cell takes the next key as a new typing.
// KeyDown comes for keys pressed while no cell is being typed into.
//
// Typing over and editing in place, as in every spreadsheet. A click selects a cell; a printable key
// typed on it opens its editor holding just that key, so what is typed replaces the value; Left and Right
// (as Up, Down, Tab and Return) end that typing, the arrows moving the active cell. An editor
// opened by code (EditMode, or by Tab into the next cell) shows the whole text selected, so typing
// replaces it too; until the user types into it, a click on it is a click on the cell (it closes and
// the cell is selected, raising Click), and Left or Right move the active cell. A double click or F2 opens the cell for editing in place, the
// cursor at the end of the text; a click inside an editor the user is typing into puts the cursor where
// the click was, and from there Left and Right move the cursor. While Change runs, or a cell is being typed into, TextBeforeEdit gives the text
// the cell held before that editing, so that a page can give back a value it refuses.
namespace grid {

// Cell kinds, with the grid's own numbers.
enum CellTypeConstants : int {
    CellTypeEdit = 1,
    CellTypeStaticText = 5,
    CellTypeButton = 7,
    CellTypeComboBox = 8,
};

// Action codes.
enum ActionConstants : int {
    ActionActiveCell = 0,   // make the cell at Col, Row the active cell
    ActionDeleteCol = 4,    // delete column Col; the later ones move left, a blank column enters at the end
    ActionDeleteRow = 5,    // delete row Row; likewise
    ActionInsertCol = 6,    // blank column at Col; the later ones move right, the last one drops off
    ActionInsertRow = 7,    // blank row at Row; likewise
    ActionClearText = 12,   // empty the text of the addressed cells; locked and display-only data cells
                            // keep theirs unless the whole grid (Col = Row = -1) is addressed, which
                            // also scrolls back to the first column and row
};

enum TypeHAlignConstants : int { TypeHAlignLeft = 0, TypeHAlignRight = 1, TypeHAlignCenter = 2 };

// What an empty header cell shows (row 0 for columns, column 0 for rows).
enum HeaderDisplayConstants : int { DispBlank = 0, DispNumbers = 1, DispLetters = 2 };

// Header rows and columns after the first are addressed as SpreadHeader + 1, + 2, ...
constexpr long SpreadHeader = -1000;
constexpr int kMaxHeaderCount = 8;
// Most data columns or rows a grid takes; larger counts are cut to it.
constexpr long kMaxCount = 100000;

// Key codes and Shift bits of the KeyDown event, as VB numbers them.
using namespace vb::keys;

// The settings of a cell, row, column or the sheet; an unset member leaves the decision to the next
// level down.
struct CellFormat {
    std::optional<int> type;
    std::optional<QStringList> items;      // drop-down list
    std::optional<int> maxDrop;            // entries shown at a time
    std::optional<int> listWidth;          // minimum list width in pixels
    std::optional<QString> buttonText;
    std::optional<long> backColor;         // &H00BBGGRR
    std::optional<int> hAlign;
    std::optional<bool> lock;
    bool operator==(const CellFormat&) const = default;
    // Takes every member that `over` sets.
    void Overlay(const CellFormat& over);
    // Unsets every member that `touched` sets.
    void Forget(const CellFormat& touched);
};

class SpreadGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    // --- addressing -------------------------------------------------------------------------------
    long Col() const { return col_; }
    void SetCol(long col) { col_ = col; }
    long Row() const { return row_; }
    void SetRow(long row) { row_ = row; }
    long Col2() const { return col2_; }
    void SetCol2(long col) { col2_ = col; }
    long Row2() const { return row2_; }
    void SetRow2(long row) { row2_ = row; }
    bool BlockMode() const { return blockMode_; }
    void SetBlockMode(bool on) { blockMode_ = on; }

    long MaxCols() const;
    void SetMaxCols(long count);   // keeps the text of the cells that remain; below 0 counts as 0
    long MaxRows() const;
    void SetMaxRows(long count);
    long ColHeaderRows() const { return headerRows_; }
    void SetColHeaderRows(long count);
    long RowHeaderCols() const { return headerCols_; }
    void SetRowHeaderCols(long count);

    // --- text ---------------------------------------------------------------------------------------
    // The text of the cell at Col, Row (while the cell is being edited: what has been typed so far).
    QString Text() const { return GetText(col_, row_); }
    void SetText(const QString& text) { SetText(col_, row_, text); }
    // A cell outside the grid reads as empty; writing to it does nothing. Never raises Change.
    QString GetText(long col, long row) const;
    void SetText(long col, long row, const QString& text);

    // --- active cell, actions, editing ----------------------------------------------------------------
    long ActiveCol() const;
    long ActiveRow() const;
    void SetActiveCell(long col, long row);
    int Action() const { return lastAction_; }
    void SetAction(int action);
    bool EditMode() const;
    // On: opens the active cell for typing (not while Change runs: see the events above); off: ends the
    // editing.
    void SetEditMode(bool on);
    // The text cell col, row held before the user's editing that is going on or whose Change is being
    // raised; nullopt for any other cell.
    std::optional<QString> TextBeforeEdit(long col, long row) const;
    // Gives the grid the input focus (the active cell then takes the keys).
    void SetFocus();
    // Gives the keyboard to the active cell (its editor, when one is open), the window made active, the
    // cell brought into view (also in the page's scroll area); false when the grid cannot take it (hidden,
    // disabled, on its way out).
    bool TakeKeyboard();
    // Whether the grid holds the keyboard: it, or its open cell editor (with the editor's list), has the
    // focus, in the active window.
    bool HoldsKeyboard() const;
    // Whether the grid draws its active cell as the active cell, the strong mark that tells the user the
    // keys go there: exactly while the grid holds the keyboard (HoldsKeyboard) and its active cell is a
    // shown data cell. Without the keyboard the grid draws at most the pale mark of a selection that has
    // no focus, as a spreadsheet does, so that of all the grids on the screen only the one the keys go to
    // shows an active cell. The cell delegate paints by this very function.
    bool DrawsActiveCell() const;
    // Scrolls the grid, and every scroll area it lies in, so that the active cell is seen.
    void ShowActiveCell();
    // The program refused the value the user entered into the cell (its text given back): once the key or
    // click that ended the typing has been handled (an arrow, Tab, Return, a click on another cell or
    // control), the cell is the active cell again and holds the keyboard, so that what the user types
    // next goes into the cell that was refused. A click that moved away raises no Click for the cell it
    // was on.
    void ReturnToRefusedCell(long col, long row);
    // The first shown data column of the row (row of the column) whose cell takes input (see TakesInput),
    // from the left (the top); 0 when none does.
    long FirstInputCol(long row) const;
    long FirstInputRow(long col) const;

    // --- sizes and visibility -------------------------------------------------------------------------
    // Column widths are in characters of the grid's font, row heights in lines of it.
    bool ColHidden() const;
    void SetColHidden(bool hidden);   // column Col (-1: every data column)
    bool RowHidden() const;
    void SetRowHidden(bool hidden);   // row Row (-1: every data row)
    double ColWidth(long col) const;
    void SetColWidth(long col, double width);
    double RowHeight(long row) const;
    void SetRowHeight(long row, double height);
    double MaxTextColWidth(long col) const;   // the width the column's widest text needs
    // Pixels a data cell of the given kind needs to show `text` whole: its widest line with room
    // either side and, in a drop-down list cell, the list's arrow beside it; 0 for an empty text.
    int CellTextWidth(const QString& text, int type) const;
    double MaxTextRowHeight(long row) const;  // the height the row's tallest text needs

    // --- cell settings (apply to what Col/Row or the block address; getters read the cell Col, Row) --
    int CellType() const;
    void SetCellType(int type);   // making cells drop-down list cells empties their list
    QStringList TypeComboBoxItems() const;
    void SetTypeComboBoxString(const QString& item);   // adds one item at the end of the list
    void SetTypeComboBoxList(const QString& tabSeparated);   // replaces the list
    int TypeComboBoxMaxDrop() const;
    void SetTypeComboBoxMaxDrop(int count);
    int TypeComboBoxWidth() const;
    void SetTypeComboBoxWidth(int pixels);
    QString TypeButtonText() const;
    void SetTypeButtonText(const QString& text);
    long BackColor() const;
    void SetBackColor(long bgr);
    int TypeHAlign() const;
    void SetTypeHAlign(int align);
    bool Lock() const;
    void SetLock(bool locked);
    bool Protect() const { return protect_; }
    void SetProtect(bool on) { protect_ = on; }
    // Whether Tab / Shift+Tab move from cell to cell inside the grid (on, as a new grid has it, as in
    // every spreadsheet: passing over the read-only cells, see TypedElsewhere; past the last cell, or
    // before the first, they go on to the next / previous control of the window) or on to the next / previous control at once (off). A cell being edited is
    // left either way, with Change when its text changed.
    bool ProcessTab() const { return processTab_; }
    void SetProcessTab(bool on);
    // The grid's font (all cells).
    QString FontName() const;
    void SetFontName(const QString& family);
    int ColHeadersAutoText() const { return colHeadersAutoText_; }
    void SetColHeadersAutoText(int display);
    int RowHeadersAutoText() const { return rowHeadersAutoText_; }
    void SetRowHeadersAutoText(int display);

    // Joins numCols x numRows cells from (col, row) into one; header cells too.
    void AddCellSpan(long col, long row, long numCols, long numRows);
    void RemoveCellSpan(long col, long row);

    // --- events -------------------------------------------------------------------------------------
    std::function<void(long Col, long Row)> Change;        // an edited cell whose text changed was left
    std::function<void(long Col, long Row)> EditChange;    // every change of the text being typed
    std::function<void(long Col, long Row)> Click;         // header cells too
    std::function<void(long Col, long Row)> DblClick;
    std::function<void(long Col, long Row, int ButtonDown)> ButtonClicked;
    std::function<void(long Col, long Row)> ComboSelChange;
    // Before the grid's own key handling; a handler that sets KeyCode to 0 swallows the key. What the
    // handler does to the active cell's text at the key is the user's edit. Delete (46), with any modifier,
    // then empties the active cell unless it is locked or display-only; Backspace on a text cell begins a
    // typing with the cell emptied.
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    // A character typed on the active cell while no cell is being typed into, after KeyDown and before the
    // grid starts a typing with it; a handler that empties Text swallows the key.
    std::function<void(QString& Text)> KeyPress;

    // Whether a display-only cell takes the keys typed on it all the same, through the page (which types
    // them into a box of its own): Tab stops on such a cell. Unset, Tab stops only on the cells the user
    // may type into and on buttons.
    std::function<bool(long Col, long Row)> TypedElsewhere;

    // Receives an exception that escaped an event handler: the grid, the event name ("Change", ...)
    // and the error's description. The default writes a warning to the Qt log; so does the grid when
    // the reporter itself throws.
    using HandlerErrorReporter =
        std::function<void(const SpreadGrid& grid, const QString& event, const QString& description)>;
    static void SetHandlerErrorReporter(HandlerErrorReporter reporter);
    // The default reporter: a warning in the Qt log.
    static void LogHandlerError(const SpreadGrid& grid, const QString& event, const QString& description);

    // --- for layouts and tests ---------------------------------------------------------------------
    // The table row / column of a grid row / column, or -1 when it is outside the grid.
    int PhysicalRow(long row) const;
    int PhysicalCol(long col) const;
    long LogicalRow(int physicalRow) const;
    long LogicalCol(int physicalCol) const;
    // The cell's rectangle in viewport coordinates.
    QRect CellRect(long col, long row) const;
    // The settings in force for a cell (the header defaults for header cells).
    CellFormat EffectiveFormat(int physicalRow, int physicalCol) const;
    bool IsHeaderCell(int physicalRow, int physicalCol) const;
    // True when the user may type into the cell (an edit or drop-down list data cell, not locked).
    bool IsEditableCell(int physicalRow, int physicalCol) const;
    // Pixels of one width unit (a character) and of one height unit (a line).
    double WidthUnit() const;
    double HeightUnit() const;
    // Called by the cell delegate while a cell is edited.
    void EditorTextChanged(const QString& text);
    void EditorComboActivated(const QString& text);
    bool LoadingEditor() const { return loadingEditor_; }
    void SetLoadingEditor(bool on) { loadingEditor_ = on; }
    // True while a handler raised by the cell editor itself (EditChange, ComboSelChange) runs: the
    // editor's own key or click is still being handled beneath it.
    bool InEditorEvent() const { return editorEventDepth_ > 0; }
    // Called by the delegate for an editor that closes while its own event runs: the editor is hidden
    // now and deleted once that event is over.
    void RetireEditor(QWidget* editor);
    // Opens the editor of a cell when the cell can be edited and no editor is open; true when one is.
    bool OpenCellEditor(const QModelIndex& index);
    // True when `editor` is the editor of the cell being edited now.
    bool IsOpenEditor(const QWidget* editor) const;
    // The open text editor of the active cell shows the mark of the cell the keys go to while the grid
    // holds the keyboard, in the editor or in the grid itself (which hands the keys on to the editor).
    void MarkOpenEditor();
    // Called by the delegate when Enter in the cell editor ends the editing.
    void EditorEntered(QWidget* editor);
    // Called by the delegate for each editor it makes (text or list): the grid watches the mouse and keys
    // on it.
    void WatchEditor(QWidget* editor);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString&) override {}
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

public:
    using QTableWidget::edit;

private:
    // The cell delegate (SpreadGridDelegate.cpp): draws and edits the cells by their kind.
    static QAbstractItemDelegate* NewCellDelegate(SpreadGrid* grid);
    struct Range {
        long first = 0, last = -1;
        bool all = false;
    };
    int HeaderCount(Qt::Orientation o) const;
    long DataCount(Qt::Orientation o) const;
    QHeaderView* Sections(Qt::Orientation o) const;
    int PhysicalIndex(long n, Qt::Orientation o) const;
    long LogicalIndex(int p, Qt::Orientation o) const;
    // The table positions an address names (-1: every data column or row).
    std::vector<int> Positions(long n, Qt::Orientation o) const;
    void SetHeaderCount(Qt::Orientation o, long count);
    void SetDataCount(Qt::Orientation o, long count);
    std::vector<CellFormat>& Formats(Qt::Orientation o);
    void InsertAt(Qt::Orientation o, int p);
    void RemoveAt(Qt::Orientation o, int p);
    void ShiftSections(Qt::Orientation o, long n, bool insert);
    void SetSectionsHidden(long n, Qt::Orientation o, bool hidden);
    double SectionUnits(long n, Qt::Orientation o) const;
    void SetSectionsUnits(long n, Qt::Orientation o, double units);
    Range RangeOf(long first, long second, Qt::Orientation o) const;
    Range ColRange() const;
    Range RowRange() const;
    // Runs visit on the table row and column of every cell Col/Row (and the block) address in the grid.
    void ForEachAddressedCell(const std::function<void(int pr, int pc)>& visit) const;
    // Runs change on every format the addressed block owns (sheet, rows, columns or cells).
    void ApplyFormat(const std::function<void(CellFormat&)>& change);
    // The format of the single cell Col, Row.
    CellFormat AddressedFormat() const;
    CellFormat CellOwnFormat(int pr, int pc) const;
    void SetCellOwnFormat(int pr, int pc, const CellFormat& format);
    QTableWidgetItem* EnsureItem(int pr, int pc);
    QString TextAt(int pr, int pc) const;
    void SetTextAt(int pr, int pc, const QString& text);
    // Widens the column of a shown single data cell whose text is wider than the column.
    void WidenToText(int pr, int pc, const QString& text);
    // Code writing a cell: the cell's editor, when it is open, shows the new text (see the .cpp).
    void WriteCellByCode(int pr, int pc, const QString& text);
    bool IsProtectedCell(int pr, int pc) const;   // locked or display-only data cell
    void ClearAddressed();
    void CloseCellEditor();
    std::vector<QTableView*> FrozenViews() const;
    void SetDefaultSectionSize(Qt::Orientation o, int px);
    void SyncFrozenSection(Qt::Orientation o, int section);
    int FrozenExtent(Qt::Orientation o) const;
    void PlaceFrozenViews();
    void SetSpanEverywhere(int pr, int pc, int rows, int cols);
    void EditorWrote(const QString& text, const std::function<void(long, long)>& handler, const char* event);
    // Runs work as part of the cell editor's own event: an editor closed meanwhile is deleted after it.
    void InEditorEventDo(const std::function<void()>& work);
    // The mouse and keys on a text editor of the grid (see the .cpp); true when the event is taken.
    bool TextEditorEvent(QWidget* editor, QEvent* event);
    // The keys on a list editor of the grid (see the .cpp); true when the event is taken.
    bool ListEditorEvent(QComboBox* editor, QEvent* event);
    // A key that moves the active cell, given to an editor the user has not typed into (or to a list):
    // the editor closes and the key goes to the grid, as on the cell without an editor.
    void MoveFromEditor(const QKeyEvent& key);
    // Text typed into a list cell: the entry it begins is chosen; text that begins none is refused as the
    // typing ends.
    void TypeIntoList(QComboBox* editor, const QString& text);
    void PickListEntry(QComboBox* editor);
    // The text typed into the list editor, when it begins no entry of the list.
    std::optional<QString> RefusedListText(const QWidget* editor) const;
    void TellRefusedListText(int pr, int pc, const QString& typed);
    // A character typed on a cell that takes no typing: passed on to a cell of the row that takes it, or
    // told (see the .cpp).
    void TypeOnReadOnlyCell(const QKeyEvent& key, int pr, int pc);
    void TellReadOnlyKey(int pr, int pc, const QString& typed);
    template <class Observer>
    void TellNotTaken(const char* what, const Observer& observer, int pr, int pc, const QString& typed,
                      const char* logLine);
    // The name of the list of a cell: the header of the column or row its list belongs to (of any other
    // cell: the header of its column).
    QString ListName(int pr, int pc) const;
    // Asks for the keyboard at the active cell, should the running command show something (vb).
    void AskForKeyboard();
    // A grid that holds the keyboard has a shown data cell as its active cell, drawn active and, unless a
    // click is placing it, brought into view; one that shows no data cell passes the keyboard on (see the
    // .cpp). Later: once the running event is over (after a layout change).
    void SettleActiveCell(Qt::FocusReason reason);
    void SettleActiveCellLater();
    bool IsShownDataCell(const QModelIndex& index) const;
    bool ShowsDataCell() const;
    // Makes a shown data cell the active cell when the active cell is none; false when the grid shows none.
    bool EnsureShownActiveCell();
    // The keyboard given back to the control of the window that had it before, or on along the focus
    // chain (backwards for Shift+Tab), to one that takes it.
    void PassKeyboardOn(Qt::FocusReason reason);
    // Whether Tab stops on a data cell: it takes typing, Space (a button) or keys the page takes.
    bool TakesInput(int pr, int pc) const;
    // Whether a shown cell of the data row (Qt::Vertical) or column (Qt::Horizontal) at table position p
    // takes input.
    bool LineTakesInput(int p, Qt::Orientation o) const;
    // The line an arrow moving from line `from` to line `to` stops on: `to` when it takes input, else the
    // next one beyond it that does, else the nearest one between it and `from`, else `from` (the edge). A
    // grid in which no line takes input moves as it is told.
    int InputLineTowards(int to, int from, Qt::Orientation o) const;
    bool SectionHidden(int p, Qt::Orientation o) const;
    // The table position of the first shown cell along the shown data line at position p (a row for
    // Qt::Vertical, a column for Qt::Horizontal) that takes input; -1 when none does.
    int FirstInputAcross(int p, Qt::Orientation o) const;
    // A move of the active cell by a key (Up, Down, the page keys, Ctrl+Home, Ctrl+End) passes over the
    // rows in which no cell takes input, as Tab passes over the cells that take none.
    QModelIndex PassOverLinesWithoutInput(const QModelIndex& next) const;
    // The user's key or click the grid is handling, and the grid's work beneath it: the refused cell is
    // returned to (ReturnToRefusedCell) once the outermost is over.
    class UserEventScope {
    public:
        explicit UserEventScope(SpreadGrid& grid);
        ~UserEventScope();
        UserEventScope(const UserEventScope&) = delete;
        UserEventScope& operator=(const UserEventScope&) = delete;

    private:
        SpreadGrid& grid_;
    };
    void SettleRefusedCell();
    // The cell Tab (forward) or Shift+Tab moves to from the current cell; none past the last cell or
    // before the first.
    QModelIndex TabTarget(bool forward);
    // A key that reaches the grid itself while an editor is open on its cell: given to that editor (true),
    // or the editor closed when it cannot take it (false: the grid handles the key as on a cell). A key the
    // editor lets pass back up to the grid is the grid's.
    bool KeyForOpenEditor(const QKeyEvent& key);
    // Ctrl+V on the active cell with no editor open: the clipboard's text typed into it.
    void PasteIntoActiveCell();
    // Puts the cursor of the open text editor at the end of its text, nothing selected: editing in place.
    void EditInPlaceAtEnd();
    // Keeps the text of a cell other than the one typed into that the typing's handlers are about to
    // write, so that Escape gives it back.
    void NoteFollowingCell(int pr, int pc);
    // Raises Change for a cell whose text was `before`, TextBeforeEdit giving that text meanwhile.
    void RaiseChange(int pr, int pc, const QString& before);
    void Raise(const char* event, const std::function<void()>& call) const;
    // The user's edit of the cells, and the grid's own taking back of a typing into col, row, told to
    // their observers (GridEventObserver.h).
    void NoteUserEdit();
    void NoteEditTakenBack(long col, long row);
    // Keys that move the active cell: the arrows, Home, End, PageUp and PageDown, alone or with Ctrl.
    static bool IsMoveKey(const QKeyEvent& key);
    // A key that types text: a printable character, with no Ctrl, Alt or Meta.
    static bool TypesText(const QKeyEvent& key);
    // The clipboard's text as it goes into a cell (see the .cpp).
    static QString PastedText();
    void RaiseAt(const char* event, const std::function<void(long, long)>& handler, int pr, int pc) const;

    long col_ = 1, row_ = 1, col2_ = 1, row2_ = 1;
    bool blockMode_ = false;
    int headerRows_ = 0, headerCols_ = 0;
    int lastAction_ = 0;
    bool protect_ = true;
    bool processTab_ = true;
    int colHeadersAutoText_ = DispLetters;
    int rowHeadersAutoText_ = DispNumbers;
    long activeCol_ = 1, activeRow_ = 1;
    CellFormat sheetFormat_;
    std::vector<CellFormat> rowFormats_;   // by table row
    std::vector<CellFormat> colFormats_;   // by table column
    QPersistentModelIndex editIndex_;      // the cell being edited
    bool givingKeyToEditor_ = false;       // a key of the grid's on its way into the open editor
    bool passingKeyOn_ = false;            // a key typed on a read-only cell on its way to the next cell
    QString editOriginal_;                 // its text when the editing began
    QPointer<QWidget> inPlaceEditor_;      // the open editor when the user edits in place (or typed into it)
    QPointer<QWidget> typingEditor_;       // the open editor while its typing replaces the cell's text
    QString listTyped_;                    // what has been typed into the open list editor
    QPersistentModelIndex changeIndex_;    // the cell whose Change is being raised
    QString changeOriginal_;               // its text before the edit
    int changeDepth_ = 0;                  // Change handlers running
    struct FollowingCell {
        QPersistentModelIndex index;
        QString before;
    };
    std::vector<FollowingCell> following_; // cells the typing's handlers wrote, with their text of before
    QPersistentModelIndex pressIndex_;
    int userEventDepth_ = 0;               // user events (keys, clicks, editor closes) being handled
    QPersistentModelIndex refusedIndex_;   // the cell to return to once they are over
    bool loadingEditor_ = false;
    int editorEventDepth_ = 0;
    bool going_ = false;   // the grid is being deleted: its page hears no more events
    bool settleQueued_ = false;              // a SettleActiveCell is on its way
    QPointer<QWidget> lastHolderElsewhere_;  // the control of the window that had the keyboard last, not in the grid
    std::vector<QPointer<QWidget>> retiredEditors_;
    QTableView* frozenTop_ = nullptr;      // the header rows, scrolled sideways with the table
    QTableView* frozenLeft_ = nullptr;     // the header columns, scrolled up and down with it
    QTableView* frozenCorner_ = nullptr;   // where both meet
};

// A VB colour value (&H00BBGGRR) as a colour, and back.
QColor ColorOfBgr(long bgr);
long BgrOfColor(const QColor& color);

}  // namespace grid

Q_DECLARE_METATYPE(grid::CellFormat)
