/*
 * Presents a Qt tree widget as VB-style nodes reached by key, index or relative. Each Node shares
 * an ItemRecord with the tree, and a null item pointer in that record is how a handle held
 * elsewhere learns that its node is gone. Insert makes an item, joins it to the tree, files its
 * record under the key and appends the record to order_, which gives the 1-based indexes. Removing
 * a node leaves order_ as it is and sets pruneDue_, so readers go through Order(), which drops the
 * dead records first.
 */
#include "platform/forms/TreeView.h"

#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace forms {

// --- Node ---

QTreeWidgetItem& Node::Item() const
{
    if (IsNothing())
        ThrowNoObject();
    return *rec_->item;
}

Node Node::Of(QTreeWidgetItem* item) const { return item ? tree_->NodeOf(item) : Node(); }

// The bare Item() call is the check: it throws for a Nothing or removed node before rec_ is read.
// The other accessors that use only the record do the same.
QString Node::Key() const { Item(); return rec_->key; }
QString Node::Text() const { return Item().text(0); }
void Node::SetText(const QString& text) { Item().setText(0, text); }
int Node::Image() const { Item(); return rec_->image; }

void Node::SetImage(int image)
{
    Item();
    if (rec_->image == image)
        return;  // the picture shown already
    // The index is stored even when the tree has no image list; SetImageList shows it later.
    rec_->image = image;
    tree_->ShowImage(*rec_);
}

bool Node::Expanded() const { return Item().isExpanded(); }
void Node::SetExpanded(bool expanded) { Item().setExpanded(expanded); }

OleColor Node::BackColor() const
{
    // A node without a colour of its own has a NoBrush background, whose colour means nothing, so
    // the tree's palette answers instead.
    const QBrush brush = Item().background(0);
    return ToOleColor(brush.style() == Qt::NoBrush ? tree_->palette().color(QPalette::Base) : brush.color());
}

void Node::SetBackColor(OleColor color) { Item().setBackground(0, QBrush(ToQColor(color))); }

OleColor Node::ForeColor() const
{
    const QBrush brush = Item().foreground(0);
    return ToOleColor(brush.style() == Qt::NoBrush ? tree_->palette().color(QPalette::Text) : brush.color());
}

void Node::SetForeColor(OleColor color) { Item().setForeground(0, QBrush(ToQColor(color))); }
bool Node::Bold() const { return Item().font(0).bold(); }

void Node::SetBold(bool bold)
{
    // Changes a copy of the item's font, so its family and size stay as they were.
    QFont font = Item().font(0);
    font.setBold(bold);
    Item().setFont(0, font);
}

bool Node::Selected() const { return tree_->currentItem() == &Item(); }

void Node::SetSelected(bool selected)
{
    QTreeWidgetItem& item = Item();
    if (selected)
        tree_->setCurrentItem(&item);
    else if (tree_->currentItem() == &item)
        tree_->setCurrentItem(nullptr);
}

QString Node::Tag() const { Item(); return rec_->tag; }
void Node::SetTag(const QString& tag) { Item(); rec_->tag = tag; }

namespace {

QTreeWidgetItem* sibling(QTreeWidget& tree, QTreeWidgetItem& item, int offset)
{
    QTreeWidgetItem* parent = item.parent();
    // A top-level item has no parent item, so its position and its siblings come from the tree
    // itself. For the last of three, at is 2 + 1 = 3, which is not below count, and Next() gives
    // Nothing.
    const int at = (parent ? parent->indexOfChild(&item) : tree.indexOfTopLevelItem(&item)) + offset;
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    if (at < 0 || at >= count)
        return nullptr;
    return parent ? parent->child(at) : tree.topLevelItem(at);
}

QTreeWidgetItem* siblingAt(QTreeWidget& tree, QTreeWidgetItem& item, bool last)
{
    QTreeWidgetItem* parent = item.parent();
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    const int at = last ? count - 1 : 0;
    return parent ? parent->child(at) : tree.topLevelItem(at);
}

}  // namespace

Node Node::Next() const { return Of(sibling(*tree_, Item(), 1)); }
Node Node::Previous() const { return Of(sibling(*tree_, Item(), -1)); }
Node Node::Child() const { return Of(Item().childCount() > 0 ? Item().child(0) : nullptr); }
Node Node::Parent() const { return Of(Item().parent()); }

Node Node::Root() const
{
    QTreeWidgetItem* item = &Item();
    while (item->parent())
        item = item->parent();
    return Of(item);
}

Node Node::FirstSibling() const { return Of(siblingAt(*tree_, Item(), false)); }
Node Node::LastSibling() const { return Of(siblingAt(*tree_, Item(), true)); }
int Node::Children() const { return Item().childCount(); }

int Node::Index() const
{
    Item();
    // Searches the pruned list from the start, so the cost grows with the number of nodes. The
    // index follows the order of adding, not the place in the view: a node added second has index
    // 2 even when inserted first among its siblings.
    const auto& order = tree_->Order();
    return static_cast<int>(std::find(order.begin(), order.end(), rec_) - order.begin()) + 1;
}

QString Node::FullPath() const
{
    QString path = Item().text(0);
    // Climbs to the root, putting each parent's text in front: "C" becomes "B\C", then "A\B\C".
    for (QTreeWidgetItem* p = Item().parent(); p; p = p->parent())
        path = p->text(0) + u'\\' + path;
    return path;
}

void Node::EnsureVisible()
{
    for (QTreeWidgetItem* p = Item().parent(); p; p = p->parent())
        p->setExpanded(true);
    tree_->scrollToItem(&Item());
}

// --- TreeView ---

TreeView::TreeView(ControlHost& host, const QString& name, QWidget* container) : ItemTree(host, name, container)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Every node's label shows whole: the column is as wide as the widest label shown and the tree
    // scrolls sideways when that is wider than the tree (a column of the tree's width cut long labels
    // with "…", "TB001 (TB-1 (터널 입구…").
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a node raises Click here and a click on empty space raises it in FilterEvent, so
    // neither raises it twice.
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        NodeClick.Raise(NodeOf(item));
        Click.Raise();
    });
    // Qt emits these two signals for setExpanded as well, so SetExpanded from code can raise
    // Expand and Collapse too.
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Expand.Raise(NodeOf(item)); });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { Collapse.Raise(NodeOf(item)); });
}

bool TreeView::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    // An item view gets its mouse events through its viewport; those of other watched widgets are
    // no clicks on the tree.
    if (watched != viewport())
        return false;
    if (event->type() == QEvent::MouseButtonRelease &&
        !itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        Click.Raise();  // a click beside the nodes
    else if (event->type() == QEvent::MouseButtonDblClick)
        DblClick.Raise();
    // The event is only observed: returning false lets Qt go on to select, expand or scroll.
    return false;
}

Node TreeView::NodeOf(QTreeWidgetItem* item) const
{
    auto rec = RecordOf(item);
    return rec ? Node(const_cast<TreeView*>(this), rec) : Node();
}

void TreeView::ShowImage(ItemRecord& rec) const
{
    // A removed node's record may still be held by a handle, so the item can be null. Without an
    // image list the empty icon takes the old picture away.
    if (rec.item)
        rec.item->setIcon(0, images_ ? images_->Icon(rec.image) : QIcon());
}

void TreeView::SetImageList(const forms::ImageList* images)
{
    // Only the pointer is kept, so the list must outlive its use by this tree.
    images_ = images;
    for (const auto& rec : Order())
        ShowImage(*rec);
}

const std::vector<std::shared_ptr<ItemRecord>>& TreeView::Order() const
{
    if (pruneDue_) {
        // Keeps the order of the remaining records, so later nodes move up: with A, B, C and B
        // removed, C goes from index 3 to 2.
        std::erase_if(order_, [](const auto& rec) { return !rec->item; });
        pruneDue_ = false;
    }
    return order_;
}

TreeView::DetachedBranch::DetachedBranch(TreeView& tree, const QString& key) : tree_(tree), rec_(tree.RecordOf(key))
{
    QTreeWidgetItem* item = rec_->item;
    QTreeWidgetItem* parent = item->parent();
    parent_ = tree.RecordOf(parent);
    // The position must be read before the item is taken out, since afterwards it has none. From
    // then on no tree owns the item, and the destructor either hands it back or drops it.
    at_ = parent ? parent->indexOfChild(item) : tree.indexOfTopLevelItem(item);
    if (parent)
        parent->takeChild(at_);
    else
        tree.takeTopLevelItem(at_);
}

TreeView::DetachedBranch::~DetachedBranch()
{
    QTreeWidgetItem* item = rec_->item;
    if (!item)
        return;  // removed meanwhile
    // The parent may have been removed meanwhile: then the branch goes with it.
    if (parent_ && !parent_->item) {
        tree_.Drop(item);
        tree_.pruneDue_ = true;
        return;
    }
    if (parent_)
        parent_->item->insertChild(std::min(at_, parent_->item->childCount()), item);
    else
        tree_.insertTopLevelItem(std::min(at_, tree_.topLevelItemCount()), item);
}

Node TreeView::SelectedItem() const { return NodeOf(currentItem()); }

void TreeView::SetSelectedItem(const Node& node)
{
    if (node.IsNothing())
        setCurrentItem(nullptr);
    else
        Node(node).SetSelected(true);
}

// --- Nodes ---

Node TreeView::NodeCollection::Add(const QString& relative, int relationship, const QString& key,
                                   const QString& text, int image)
{
    // With no relative the node goes to the end of the top level, whatever valid relationship is
    // given.
    QTreeWidgetItem* rel = relative.isEmpty() ? nullptr : tree_.RecordOf(relative)->item;
    return Insert(rel, relationship, key, text, image);
}

Node TreeView::NodeCollection::Add(const Node& relative, int relationship, const QString& key, const QString& text,
                                   int image)
{
    return Insert(&relative.Item(), relationship, key, text, image);
}

Node TreeView::NodeCollection::Insert(QTreeWidgetItem* rel, int relationship, const QString& key,
                                      const QString& text, int image)
{
    // Checked before anything is made, so a bad relationship leaves the tree unchanged.
    if (relationship < tvwFirst || relationship > tvwChild)
        throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
    // A taken key is found as the record is filed (Adopt), in the same look at the key table: the
    // item leaves the tree again then. The table's slot is fetched while the item is made.
    tree_.PrefetchKey(key);
    std::unique_ptr<RecordItem> made = NewItem(text);
    // The picture goes on before the item joins the tree, which then draws it once.
    if (tree_.images_)
        made->setIcon(0, tree_.images_->Icon(image));
    RecordItem* const item = made.release();  // the tree owns it from here
    if (!rel) {
        tree_.addTopLevelItem(item);
    } else if (relationship == tvwChild) {
        rel->addChild(item);
    } else {
        QTreeWidgetItem* parent = rel->parent();
        const int at = parent ? parent->indexOfChild(rel) : tree_.indexOfTopLevelItem(rel);
        const int count = parent ? parent->childCount() : tree_.topLevelItemCount();
        // With the relative at 2 among five siblings, first gives 0, last 5, next 3 and previous
        // 2; inserting at 2 pushes the relative to 3.
        const int pos = relationship == tvwFirst ? 0
                        : relationship == tvwLast ? count
                        : relationship == tvwNext ? at + 1
                                                  : at;
        if (parent)
            parent->insertChild(pos, item);
        else
            tree_.insertTopLevelItem(pos, item);
    }
    const auto& rec = tree_.Adopt(item, key, image);
    // Reached only once the key is accepted, so a refused node never gets an index. Appending
    // while a prune is due is harmless, as pruning keeps the order.
    tree_.order_.push_back(rec);
    return Node(&tree_, rec);
}

Node TreeView::NodeCollection::operator()(const QString& key) const { return Node(&tree_, tree_.RecordOf(key)); }

Node TreeView::NodeCollection::operator()(int index) const
{
    // Count() prunes through Order(), so the index is tested against live nodes only. Indexes
    // shift after each removal: Remove(1) twice on A, B, C takes A, then B.
    if (index < 1 || index > Count())
        ThrowIndexOutOfBounds();
    return Node(&tree_, tree_.Order()[static_cast<size_t>(index - 1)]);
}

bool TreeView::NodeCollection::Exists(const QString& key) const { return !key.isEmpty() && tree_.HasKey(key); }
int TreeView::NodeCollection::Count() const { return static_cast<int>(tree_.Order().size()); }
void TreeView::NodeCollection::Remove(const QString& key) { Remove((*this)(key)); }
void TreeView::NodeCollection::Remove(int index) { Remove((*this)(index)); }

void TreeView::NodeCollection::Remove(const Node& node)
{
    tree_.Drop(&node.Item());
    // Marks the order even for one node, because the records below it die with it and may lie
    // anywhere in the list.
    tree_.pruneDue_ = true;
}

void TreeView::NodeCollection::Clear()
{
    tree_.DropAll();
    tree_.order_.clear();
    // The list is empty already, so a prune still due has nothing left to do.
    tree_.pruneDue_ = false;
}

std::vector<Node> TreeView::NodeCollection::All() const
{
    // The handles are a copy of the list, so a caller may remove nodes while going through them;
    // those of removed nodes then test as Nothing.
    std::vector<Node> out;
    for (const auto& rec : tree_.Order())
        out.push_back(Node(&tree_, rec));
    return out;
}

}  // namespace forms
