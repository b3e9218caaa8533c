// Ctrl+V on the active cell: the clipboard's text typed into it, through the checks of a typing.
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

namespace grid {

// The clipboard's text as it goes into a cell. A single cell copied from a spreadsheet comes with the line
// end of its row, which is dropped; the text of several cells or lines stays whole, for the cell's checks
// to judge.
QString SpreadGrid::PastedText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard ? clipboard->text() : QString();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void SpreadGrid::PasteIntoActiveCell()
{
    const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
    if (pr < 0 || pc < 0 || !IsEditableCell(pr, pc))
        return;
    const QString text = PastedText();
    if (text.isEmpty())
        return;
    const QModelIndex index = model()->index(pr, pc);
    if (currentIndex() != index)
        setCurrentIndex(index);
    // The text goes in as a typing of the user's that replaces the value (each check of the typing runs
    // on it), and the typing ends at once, as by Return.
    if (!edit(index, AnyKeyPressed, nullptr) || !editIndex_.isValid() || editIndex_ != index)
        return;
    QWidget* editor = indexWidget(index);
    const unsigned long toldBefore = vb::TimesUserTold();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        inPlaceEditor_ = line;
        typingEditor_ = line;
        InEditorEventDo([&] {
            line->selectAll();
            line->insert(text);
        });
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        InEditorEventDo([&] { TypeIntoList(list, text); });
    }
    if (editIndex_ != index || indexWidget(index) != editor)
        return;
    if (vb::TimesUserTold() == toldBefore) {
        InEditorEventDo([this] { CloseCellEditor(); });
        return;
    }
    // A check of the typing told the user about the text pasted, its box shown in the middle of the key: a
    // typing that ends at once leaves nothing to mend, so the paste is refused whole, as a list's text that
    // begins no entry. The cell and every cell the typing's handlers wrote show their text of before, the
    // input it noted is forgotten, and no Change checks the text told about once more: one value pasted,
    // one message.
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    InEditorEventDo([this, editor] { closeEditor(editor, QAbstractItemDelegate::RevertModelCache); });
    NoteEditTakenBack(c, r);
}

}  // namespace grid
