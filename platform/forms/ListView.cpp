/*
 * Shows VB's ListView as a flat Qt tree: each row is a top-level item, and its sub-items are the
 * texts of the further columns. ListItem is a handle that shares the row's record and goes through
 * Item(), which fails once the row is gone. ColumnHeader objects belong to columns_, but their
 * texts and widths are kept by Qt's header. Indexes count from 1 on the VB side and from 0 in Qt,
 * so they are converted at each crossing, and ApplyColumns must follow every change to columns_.
 */
#include "platform/forms/ListView.h"

#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace forms {

// --- ListItem ---

QTreeWidgetItem& ListItem::Item() const
{
    if (IsNothing())
        ThrowNoObject();
    return *rec_->item;
}

// Item() is called for its check alone: on a Nothing handle rec_ may be null and must not be read.
// Tag and SetTag do the same.
QString ListItem::Key() const { Item(); return rec_->key; }
QString ListItem::Text() const { return Item().text(0); }
void ListItem::SetText(const QString& text) { Item().setText(0, text); }

// Column 0 is the row's Text, so with three columns the valid indexes are 1 and 2, and with one
// column or no headers there are none. Item() comes first because a Nothing handle may have no
// view to ask.
int ListItem::CheckedSubItem(int index) const
{
    Item();
    if (index < 1 || index >= std::max(1, view_->ColumnHeaders.Count()))
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    return index;
}

QString ListItem::SubItems(int index) const { return Item().text(CheckedSubItem(index)); }
void ListItem::SetSubItems(int index, const QString& text) { Item().setText(CheckedSubItem(index), text); }
bool ListItem::Selected() const { return Item().isSelected(); }

void ListItem::SetSelected(bool selected)
{
    QTreeWidgetItem& item = Item();
    // With single selection the row is made current too, as SelectedItem asks the current row
    // first. With multiple selection the current row stays where it is.
    if (selected && view_->selectionMode() == QAbstractItemView::SingleSelection)
        view_->setCurrentItem(&item);
    item.setSelected(selected);
}

int ListItem::Index() const { return view_->indexOfTopLevelItem(&Item()) + 1; }
QString ListItem::Tag() const { Item(); return rec_->tag; }
void ListItem::SetTag(const QString& tag) { Item(); rec_->tag = tag; }
void ListItem::EnsureVisible() { view_->scrollToItem(&Item()); }

// --- ColumnHeader ---

QString ColumnHeader::Text() const { return view_->headerItem()->text(index_ - 1); }
void ColumnHeader::SetText(const QString& text) { view_->headerItem()->setText(index_ - 1, text); }
int ColumnHeader::Width() const { return ToTwips(view_->columnWidth(index_ - 1)); }
// A negative width comes to 0 here, whereas ColumnHeaders.Add takes one to mean the standard
// width.
void ColumnHeader::SetWidth(double twips) { view_->setColumnWidth(index_ - 1, std::max(0, ToPixels(twips))); }

// --- ListView ---

ListView::ListView(ControlHost& host, const QString& name, QWidget* container) : ItemTree(host, name, container)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    SetLabelEdit(lvwAutomatic);
    // With no headers yet this gives the one column that the rows' Text needs.
    ApplyColumns();
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ItemClick.Raise(ItemOf(item));
        Click.Raise();
    });
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Qt has a column even when there are no headers; a click on that one has no ColumnHeader
        // to pass on.
        if (section >= 0 && section < ColumnHeaders.Count())
            ColumnClick.Raise(*columns_[static_cast<size_t>(section)]);
    });
}

bool ListView::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    if (watched != viewport())
        return false;
    // Only a release on empty space counts here: a click on a row raises Click through itemClicked
    // and would otherwise raise it twice. A double click counts anywhere in the viewport.
    if (event->type() == QEvent::MouseButtonRelease && !itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        Click.Raise();
    else if (event->type() == QEvent::MouseButtonDblClick)
        DblClick.Raise();
    return false;
}

// An item without a record, or no item, gives a Nothing handle.
ListItem ListView::ItemOf(QTreeWidgetItem* item) const
{
    auto rec = RecordOf(item);
    return rec ? ListItem(const_cast<ListView*>(this), rec) : ListItem();
}

// Brings Qt's column count and each header's index_ in line with columns_. The count never falls
// below 1, since the rows' Text lives in column 0.
void ListView::ApplyColumns()
{
    const int n = std::max(1, ColumnHeaders.Count());
    setColumnCount(n);
    for (size_t i = 0; i < columns_.size(); ++i)
        columns_[i]->index_ = static_cast<int>(i) + 1;
}

void ListView::SetView(int view) { view_ = view; }

void ListView::SetLabelEdit(int mode)
{
    labelEdit_ = mode;
    setEditTriggers(mode == lvwManual ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void ListView::SetFullRowSelect(bool full)
{
    setAllColumnsShowFocus(full);
    setSelectionBehavior(full ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool ListView::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void ListView::SetMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

ListItem ListView::SelectedItem() const
{
    QTreeWidgetItem* item = currentItem();
    // In Qt the current row need not be selected; then the first of the selected rows is taken, if
    // there is one.
    if (!item || !item->isSelected()) {
        const auto selected = selectedItems();
        item = selected.isEmpty() ? nullptr : selected.front();
    }
    return ItemOf(item);
}

void ListView::SetSelectedItem(const ListItem& item)
{
    // A handle whose row was removed counts as Nothing too, and clears the selection.
    if (item.IsNothing()) {
        setCurrentItem(nullptr);
        clearSelection();
    } else {
        // Works on a copy of the handle, as SetSelected is not const; the copy shares the same
        // record.
        ListItem(item).SetSelected(true);
    }
}

// --- ColumnHeaders ---

ColumnHeader& ListView::ColumnCollection::Add(int index, const QString& key, const QString& text, double width,
                                              int alignment)
{
    auto& columns = view_.columns_;
    // Empty keys may repeat; others are compared exactly, before anything is changed.
    if (!key.isEmpty())
        for (const auto& c : columns)
            if (c->key_ == key)
                throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    // An index out of range, such as the default -1, appends the column.
    if (index < 1 || index > Count())
        index = Count() + 1;
    auto column = std::make_unique<ColumnHeader>();
    column->view_ = &view_;
    column->key_ = key;
    column->alignment_ = alignment;
    ColumnHeader* raw = column.get();
    // The rows' texts move along when a column is put in front of others.
    const int at = index - 1;
    // Qt's column count before the insertion, which is 1 even with no headers.
    const int before = std::max(1, Count());
    columns.insert(columns.begin() + at, std::move(column));
    // Must come before the texts are moved and set: it makes room for the new column and gives it
    // the index_ that SetText and SetWidth use.
    view_.ApplyColumns();
    if (Count() > 1 && at < Count() - 1) {
        for (int r = 0; r < view_.topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = view_.topLevelItem(r);
            // Goes from right to left so that no text is overwritten before it is copied. A column
            // put first before three others has at 0 and before 3: texts 2, 1 and 0 move to 3, 2
            // and 1, and column 0 is emptied.
            for (int c = before; c > at; --c)
                row->setText(c, row->text(c - 1));
            row->setText(at, QString());
        }
        for (int c = Count() - 1; c > at; --c)
            view_.headerItem()->setText(c, view_.headerItem()->text(c - 1));
    }
    // Set only after the header texts have moved, or it would replace the text of the column that
    // stood here.
    raw->SetText(text);
    const Qt::Alignment a = alignment == lvwColumnRight ? Qt::AlignRight : alignment == lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    view_.headerItem()->setTextAlignment(at, a | Qt::AlignVCenter);
    if (width >= 0)
        raw->SetWidth(width);
    // The object is held by a unique_ptr, so the reference stays good when columns_ grows, until
    // the columns are cleared.
    return *raw;
}

ColumnHeader& ListView::ColumnCollection::operator()(int index) const
{
    if (index < 1 || index > Count())
        ThrowIndexOutOfBounds();
    return *view_.columns_[static_cast<size_t>(index - 1)];
}

void ListView::ColumnCollection::Clear()
{
    view_.columns_.clear();
    // Column 0 outlives its header, so its title has to be emptied by hand.
    view_.headerItem()->setText(0, QString());
    view_.ApplyColumns();
}

// --- ListItems ---

ListItem ListView::ItemCollection::Add(int index, const QString& key, const QString& text)
{
    // Checked before the row is made, so a key already taken leaves the view as it was.
    if (!key.isEmpty() && view_.HasKey(key))
        throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    if (index < 1 || index > Count())
        index = Count() + 1;
    RecordItem* const item = ItemTree::NewItem(text).release();  // the view owns it from here
    // Lets the label be edited at all; SetLabelEdit's triggers decide whether the user can start
    // it.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    view_.insertTopLevelItem(index - 1, item);
    return ListItem(&view_, view_.Adopt(item, key, 0));
}

ListItem ListView::ItemCollection::operator()(int index) const
{
    if (index < 1 || index > Count())
        ThrowIndexOutOfBounds();
    return view_.ItemOf(view_.topLevelItem(index - 1));
}

ListItem ListView::ItemCollection::operator()(const QString& key) const
{
    return ListItem(&view_, view_.RecordOf(key));
}

// The look-up makes the checks: a bad index throws before Drop is reached.
void ListView::ItemCollection::Remove(int index) { view_.Drop(&(*this)(index).Item()); }
void ListView::ItemCollection::Remove(const QString& key) { view_.Drop(&(*this)(key).Item()); }
void ListView::ItemCollection::Clear() { view_.DropAll(); }

}  // namespace forms
