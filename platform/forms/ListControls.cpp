/*
 * Puts VB's combo box and list box on Qt's own widgets, which hold the entries, the item data and
 * the current entry. Qt's signals lead to the VB events: a changed current entry to Click, typed
 * text to Change. Each control raises its guard_ count around changes that must not count as a
 * choice, and the signal handlers do nothing while it is above 0. Index arguments are checked
 * before a widget is touched, so an index that fails has changed nothing.
 */
#include "platform/forms/ListControls.h"
#include "platform/forms/TypedInput.h"

#include "platform/vb/VbDispatch.h"
#include "platform/vb/VbRuntime.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QMouseEvent>

namespace forms {

namespace {

// Above 0 while SetListIndex chooses an entry: the choice is the code's, not the user's. One count
// serves every combo box: the program runs on one thread.
int choosingByCode = 0;

[[noreturn]] void invalidIndex() { throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument")); }
[[noreturn]] void invalidValue() { throw vb::VbError(380, QStringLiteral("Invalid property value")); }

}  // namespace

// --- ComboBox ---

ComboBox::ComboBox(ControlHost& host, const QString& name, QWidget* container, int style)
    : QComboBox(nullptr), Control(*this, host, name, container), style_(style)
{
    // The list drops below the box and shows maxVisibleItems entries, scrolling the rest, in every style
    // (Fusion, for one, would open a drop-down list as a popup around the current entry, as long as the
    // screen allows).
    setStyleSheet(QStringLiteral("combobox-popup: 0;"));
    if (style != vbComboDropdownList) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited comes only from the user's typing, not from setText, which is why SetText
        // raises Change itself.
        QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (guard_ != 0)
                return;
            // Typing away from the chosen entry leaves no entry chosen, as in VB.
            if (currentIndex() >= 0 && itemText(currentIndex()) != text) {
                // Quietly puts the typed text back with setText, which moves the cursor to the
                // end; without this the next letter typed in mid-word would land there.
                const int cursor = lineEdit()->cursorPosition();
                Quietly([&] { setCurrentIndex(-1); }, false);
                lineEdit()->setCursorPosition(cursor);
            }
            NoteTypedInput(*this);
            Change.Raise();
        });
    }
    // The signal is connected after this, so the starting state cannot raise Click.
    setCurrentIndex(-1);
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { IndexChanged(index); });
}

void ComboBox::IndexChanged(int index)
{
    if (guard_ != 0 || index < 0)
        return;
    // The count is above 0 through the whole Click of a choice by code, so another combo box set
    // by that handler counts as set by code too.
    if (choosingByCode != 0 || !choosesPage_) {
        if (choosingByCode == 0)
            NoteTypedInput(*this);  // picked by the user
        Click.Raise();
        return;
    }
    NoteTypedInput(*this);  // picked by the user
    // Lives to the end of the function, so NoteWindowShown below is still called within this
    // level.
    const vb::DispatchLevel command;  // the user's: the keyboard is settled at its end
    Click.Raise();
    // A choice the page refused (the list put back on what the page shows) leaves the keys in the list.
    if (currentIndex() == index)
        vb::NoteWindowShown(window());
}

// Runs the change with guard_ raised, then repairs what Qt did besides. With keepIndex, a combo
// that had no entry chosen has none afterwards; a chosen entry is followed by Qt itself, so entry
// 2 becomes 3 when one is inserted before it. The change must return normally, as guard_ is
// lowered by a plain statement.
template <class F>
void ComboBox::Quietly(F&& change, bool keepIndex)
{
    const int index = currentIndex();
    const QString typed = isEditable() ? lineEdit()->text() : QString();
    ++guard_;
    change();
    // Qt makes the first entry put into an empty combo the current one.
    if (keepIndex && index < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    // Going to index -1 empties the line edit. When the chosen entry is removed, its text
    // therefore stays in the box although ListIndex is -1.
    if (isEditable() && currentIndex() < 0 && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
    --guard_;
}

void ComboBox::AddItem(const QString& item, int index)
{
    if (index < -1 || index > count())
        invalidIndex();
    const int at = index < 0 ? count() : index;
    Quietly([&] { insertItem(at, item); }, true);
    newIndex_ = at;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        invalidIndex();
    // Asked before the removal: afterwards Qt has already made a neighbour current, which would
    // look like a choice.
    const bool wasCurrent = index == currentIndex();
    Quietly([&] {
        removeItem(index);
        if (wasCurrent)
            setCurrentIndex(-1);
    }, true);
}

void ComboBox::Clear()
{
    // Does not use Quietly, which would put back the typed text that is to go here.
    ++guard_;
    clear();
    if (isEditable())
        lineEdit()->clear();
    --guard_;
    newIndex_ = -1;
}

QString ComboBox::List(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

void ComboBox::SetList(int index, const QString& text)
{
    if (index < 0 || index >= count())
        invalidIndex();
    setItemText(index, text);
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        invalidValue();
    if (index == currentIndex())
        return;
    if (index < 0) {
        // No entry chosen is not a choice, so no Click. Unlike in Quietly, the text of an editable
        // combo goes too.
        ++guard_;
        setCurrentIndex(-1);
        --guard_;
        return;
    }
    // The rollback lowers the count even when a Click handler throws, and it nests: a handler that
    // sets another combo takes it from 1 to 2 and back.
    const QScopedValueRollback choosing(choosingByCode, choosingByCode + 1);
    setCurrentIndex(index);  // currentIndexChanged runs Click before this returns
}

long ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= count())
        invalidIndex();
    // An entry that was given no data yields 0.
    return itemData(index).toLongLong();
}

void ComboBox::SetItemData(int index, long value)
{
    if (index < 0 || index >= count())
        invalidIndex();
    setItemData(index, QVariant::fromValue<qlonglong>(value));
}

void ComboBox::SetText(const QString& text)
{
    // The exact match goes first: with entries "abc" and "ABC", the text "ABC" finds entry 1,
    // while "Abc" falls through to the second search and finds entry 0.
    int found = findText(text, Qt::MatchExactly);
    if (found < 0)
        found = findText(text, Qt::MatchFixedString);  // case-insensitive, as VB matches entries
    if (!isEditable()) {
        if (found < 0)
            throw vb::VbError(383, QStringLiteral("'Text' property is read-only"));
        SetListIndex(found);
        return;
    }
    // Change runs with the new text in place, and before the Click that SetListIndex may raise
    // below.
    if (lineEdit()->text() != text) {
        ++guard_;
        lineEdit()->setText(text);
        --guard_;
        Change.Raise();
    }
    // An editable combo chooses an entry only on an exact match. Text "abc" with an entry "ABC"
    // stays as given, and if "ABC" was chosen, ListIndex drops to -1 without a Click.
    if (found >= 0 && itemText(found) == text)
        SetListIndex(found);
    else if (currentIndex() >= 0 && itemText(currentIndex()) != text)
        Quietly([&] { setCurrentIndex(-1); }, false);
}

void ComboBox::SetLocked(bool locked)
{
    locked_ = locked;
    if (isEditable())
        lineEdit()->setReadOnly(locked);
}

void ComboBox::showPopup()
{
    if (locked_)
        return;
    // Raised before the list opens, so a handler can still fill it; a locked combo does not raise
    // it at all.
    DropDown.Raise();
    QComboBox::showPopup();
}

// --- ListBox ---

ListBox::ListBox(ControlHost& host, const QString& name, QWidget* container)
    : QListWidget(nullptr), Control(*this, host, name, container)
{
    // Qt sends an item view's mouse events to its viewport, where FilterEvent has to see the
    // double clicks.
    WatchAlso(*viewport());
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (guard_ == 0 && row >= 0)
            Click.Raise();
    });
}

// The one range check for the methods that need an existing entry; RemoveItem calls it for the
// check alone.
QListWidgetItem* ListBox::CheckedItem(int index) const
{
    if (index < 0 || index >= count())
        invalidIndex();
    return item(index);
}

void ListBox::AddItem(const QString& text, int index)
{
    if (index < -1 || index > count())
        invalidIndex();
    const int at = index < 0 ? count() : index;
    ++guard_;
    insertItem(at, text);
    --guard_;
    newIndex_ = at;
}

void ListBox::RemoveItem(int index)
{
    CheckedItem(index);
    const bool wasCurrent = index == currentRow();
    ++guard_;
    // takeItem hands the item over to the caller, so it must be deleted here. If it was current,
    // the neighbour Qt chose is dropped again below, under the same guard.
    delete takeItem(index);
    if (wasCurrent)
        setCurrentRow(-1);
    --guard_;
}

void ListBox::Clear()
{
    ++guard_;
    clear();
    --guard_;
    newIndex_ = -1;
}

QString ListBox::List(int index) const { return index >= 0 && index < count() ? item(index)->text() : QString(); }
void ListBox::SetList(int index, const QString& text) { CheckedItem(index)->setText(text); }

void ListBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        invalidValue();
    if (index == currentRow())
        return;
    // Qt keeps the current row and the selection apart, so both are cleared.
    if (index < 0) {
        ++guard_;
        setCurrentRow(-1);
        clearSelection();
        --guard_;
        return;
    }
    setCurrentRow(index);
}

long ListBox::ItemData(int index) const { return CheckedItem(index)->data(Qt::UserRole).toLongLong(); }

void ListBox::SetItemData(int index, long value)
{
    CheckedItem(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(value));
}

bool ListBox::Selected(int index) const { return CheckedItem(index)->isSelected(); }

void ListBox::SetSelected(int index, bool selected)
{
    QListWidgetItem* it = CheckedItem(index);
    // With single selection, selecting goes through ListIndex and so raises Click; deselecting a
    // row other than the current one does nothing. In the other modes only the row's mark changes,
    // with no Click and the same ListIndex.
    if (multiSelect_ == vbMultiSelectNone) {
        if (selected)
            SetListIndex(index);
        else if (index == currentRow())
            SetListIndex(-1);
        return;
    }
    it->setSelected(selected);
}

int ListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

void ListBox::SetMultiSelect(int mode)
{
    multiSelect_ = mode;
    // A mode other than simple or extended gives single selection.
    setSelectionMode(mode == vbMultiSelectSimple     ? QAbstractItemView::MultiSelection
                     : mode == vbMultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
}

QString ListBox::Text() const { return currentRow() >= 0 ? item(currentRow())->text() : QString(); }

bool ListBox::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    // Empty space below the entries raises nothing. The result stays false, so the list still
    // handles the click itself.
    if (event->type() == QEvent::MouseButtonDblClick && itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        DblClick.Raise();
    return false;
}

}  // namespace forms
