// The cell delegate of SpreadGrid.
#include "platform/grid/SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace grid {

namespace {

// Column letters as the header row shows them: A..Z, AA..
QString columnLetters(long n)
{
    QString s;
    while (n > 0) {
        --n;
        s.prepend(QChar(u'A' + static_cast<int>(n % 26)));
        n /= 26;
    }
    return s;
}

Qt::Alignment qtAlignment(int hAlign)
{
    switch (hAlign) {
    case TypeHAlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case TypeHAlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// Draws and edits the cells by their kind: text, drop-down list, button; header look; auto header text.
class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void PaintPaleMark(QPainter* painter, const QStyleOptionViewItem& cell) const;

    SpreadGrid* grid_;
    const QEvent* resentEnter_ = nullptr;  // the Enter handed to the editor before its editing ends
};

QAbstractItemDelegate* SpreadGrid::NewCellDelegate(SpreadGrid* grid) { return new SpreadDelegate(grid); }

SpreadDelegate::SpreadDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void SpreadDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int pr = index.row(), pc = index.column();
    const CellFormat f = grid_->EffectiveFormat(pr, pc);
    option->displayAlignment = qtAlignment(f.hAlign.value_or(TypeHAlignLeft));
    if (f.backColor)
        option->backgroundBrush = ColorOfBgr(*f.backColor);
    else if (grid_->IsHeaderCell(pr, pc))
        option->backgroundBrush = grid_->palette().button();
    else
        option->backgroundBrush = grid_->palette().base();   // over the view's own mark of a selection
    if (grid_->IsHeaderCell(pr, pc) && option->text.isEmpty()) {
        if (pr == 0 && pc >= grid_->RowHeaderCols()) {
            const long c = grid_->LogicalCol(pc);
            if (grid_->ColHeadersAutoText() == DispLetters)
                option->text = columnLetters(c);
            else if (grid_->ColHeadersAutoText() == DispNumbers)
                option->text = QString::number(c);
        } else if (pc == 0 && pr >= grid_->ColHeaderRows() &&
                   grid_->RowHeadersAutoText() != DispBlank) {
            const long r = grid_->LogicalRow(pr);
            option->text = grid_->RowHeadersAutoText() == DispLetters ? columnLetters(r)
                                                                      : QString::number(r);
        }
        if (!option->text.isEmpty())
            option->features |= QStyleOptionViewItem::HasDisplay;
    }
}

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int pr = index.row(), pc = index.column();
    const CellFormat f = grid_->EffectiveFormat(pr, pc);
    // The active cell gets the mark of the cell the keys go to only while the grid holds the keyboard
    // (one rule: DrawsActiveCell); otherwise it, as a cell selected, gets the pale mark of a selection
    // without focus.
    const bool dataCell = option.widget == grid_ && !grid_->IsHeaderCell(pr, pc);
    const bool current = dataCell && index == grid_->currentIndex();
    const bool active = current && grid_->DrawsActiveCell();
    const bool pale = dataCell && !active && (current || (option.state & QStyle::State_Selected));
    QStyleOptionViewItem cell = option;
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (active)
        cell.state |= QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Active;
    if (dataCell && f.type.value_or(CellTypeEdit) == CellTypeButton) {
        QStyleOptionViewItem opt = cell;
        initStyleOption(&opt, index);
        painter->fillRect(opt.rect, opt.backgroundBrush.style() == Qt::NoBrush ? grid_->palette().base()
                                                                               : opt.backgroundBrush);
        QStyleOptionButton button;
        button.rect = opt.rect.adjusted(1, 1, -1, -1);
        button.text = f.buttonText.value_or(QString());
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = opt.palette;
        button.fontMetrics = opt.fontMetrics;
        grid_->style()->drawControl(QStyle::CE_PushButton, &button, painter, grid_);
        // The active cell shows where the keys go (Space presses the button) as any other cell does.
        if (active) {
            QStyleOptionFocusRect focus;
            focus.rect = opt.rect.adjusted(2, 2, -2, -2);
            focus.palette = opt.palette;
            focus.state = QStyle::State_KeyboardFocusChange;
            grid_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, grid_);
            painter->save();
            painter->setPen(QPen(opt.palette.highlight(), 2));
            painter->drawRect(opt.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        } else if (pale) {
            PaintPaleMark(painter, opt);
        }
        return;
    }
    QStyledItemDelegate::paint(painter, cell, index);
    if (pale)
        PaintPaleMark(painter, cell);
}

// A thin grey frame: the cell the keys went to last, or will go to once the grid has the keyboard again.
void SpreadDelegate::PaintPaleMark(QPainter* painter, const QStyleOptionViewItem& cell) const
{
    painter->save();
    painter->setPen(QPen(cell.palette.color(QPalette::Mid), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(cell.rect).adjusted(0.5, 0.5, -1.5, -1.5));
    painter->restore();
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CellFormat f = grid_->EffectiveFormat(index.row(), index.column());
    if (f.type.value_or(CellTypeEdit) == CellTypeComboBox) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->addItems(f.items.value_or(QStringList()));
        combo->setMaxVisibleItems(std::max(1, f.maxDrop.value_or(7)));
        // The list drops below the cell and shows that many entries, scrolling the rest, in every style
        // (Fusion, for one, would open a popup around the current entry as long as the screen allows).
        combo->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
        if (f.listWidth)
            combo->view()->setMinimumWidth(*f.listWidth);
        grid_->WatchEditor(combo);
        QObject::connect(combo, &QComboBox::activated, grid_,
                         [grid = grid_, combo](int) { grid->EditorComboActivated(combo->currentText()); });
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    grid_->WatchEditor(edit);
    edit->setFrame(false);
    // The cell typed into keeps the mark of the cell the keys go to while its editor has them, or the grid
    // has them for it (MarkOpenEditor): an editor emptied (Delete, Backspace) would otherwise show nothing
    // but a caret.
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; padding: 0px 1px; }"
                                       "QLineEdit:focus, QLineEdit[keysHere=\"true\"] "
                                       "{ border: 2px solid palette(highlight); padding: 0px; }"));
    edit->setAlignment(qtAlignment(f.hAlign.value_or(TypeHAlignLeft)));
    QObject::connect(edit, &QLineEdit::textChanged, grid_, [grid = grid_](const QString& text) {
        if (!grid->LoadingEditor())
            grid->EditorTextChanged(text);
    });
    return edit;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    grid_->SetLoadingEditor(true);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // The text typed so far is written into the cell at every keystroke; leave the editor (and
        // its cursor) alone when the cell holds what the editor shows.
        if (edit->text() != text)
            edit->setText(text);
    }
    grid_->SetLoadingEditor(false);
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentIndex() >= 0 ? combo->currentText() : index.data(Qt::DisplayRole).toString();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    if (index.data(Qt::DisplayRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void SpreadDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (grid_->InEditorEvent())
        grid_->RetireEditor(editor);
    else
        QStyledItemDelegate::destroyEditor(editor, index);
}

bool SpreadDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Enter ends the editing at once, after the editor (and the grid's KeyDown beneath it) has seen the
    // key. Qt's own delegate ends it by a queued call instead: a key that arrives before that call
    // runs (keys typed fast come in one batch) still reached the editor, so that an Escape right after
    // Enter undid what Enter had accepted, and the late call then found its editor closed.
    if (event == resentEnter_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && grid_->IsOpenEditor(editor)) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            const QPointer<QWidget> guard(editor);
            const QEvent* outer = std::exchange(resentEnter_, &copy);
            QCoreApplication::sendEvent(editor, &copy);
            resentEnter_ = outer;
            if (guard)
                grid_->EditorEntered(guard);
            event->accept();
            return true;
        }
    }
    // A message box shown by a handler of the editor's own typing takes the focus for a while; the
    // editing goes on when the box gives it back.
    if (event->type() == QEvent::FocusOut && grid_->InEditorEvent())
        return false;
    // A click into another cell moves the focus to the grid first; the editing then ends when the
    // active cell moves, so that Change runs with the new active cell in place (as when the user
    // leaves a cell with the keyboard).
    if (event->type() == QEvent::FocusOut) {
        const QWidget* to = QApplication::focusWidget();
        if (to && (to == grid_ || to == grid_->viewport()))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace grid
