#pragma once

#include "platform/forms/Bars.h"
#include "platform/forms/ItemTree.h"

#include <vector>

namespace forms {

enum TreeRelationshipConstants : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeView;

// A node of a tree view, as VB's Node object: a handle that may be Nothing (no node). Using a Nothing
// handle, or one whose node was removed, is VB's error 91.
class Node {
public:
    Node() = default;
    bool IsNothing() const { return !rec_ || !rec_->item; }
    explicit operator bool() const { return !IsNothing(); }
    bool operator==(const Node& other) const { return rec_ == other.rec_; }

    QString Key() const;
    QString Text() const;
    void SetText(const QString& text);
    // Index into the tree's image list (1-based; 0 = none).
    int Image() const;
    void SetImage(int image);
    bool Expanded() const;
    void SetExpanded(bool expanded);
    OleColor BackColor() const;
    void SetBackColor(OleColor color);
    OleColor ForeColor() const;
    void SetForeColor(OleColor color);
    bool Bold() const;
    void SetBold(bool bold);
    bool Selected() const;
    void SetSelected(bool selected);
    QString Tag() const;
    void SetTag(const QString& tag);

    // Relatives; Nothing where there is none.
    Node Next() const;
    Node Previous() const;
    Node Child() const;  // the first child
    Node Parent() const;
    Node Root() const;
    Node FirstSibling() const;
    Node LastSibling() const;
    int Children() const;
    // Position in the tree's Nodes collection (1-based, in the order the nodes were added).
    int Index() const;
    // The texts from the root down, joined with "\".
    QString FullPath() const;
    // Expands the parents and scrolls the node into view.
    void EnsureVisible();

private:
    friend class TreeView;
    Node(TreeView* tree, std::shared_ptr<ItemRecord> rec) : tree_(tree), rec_(std::move(rec)) {}
    QTreeWidgetItem& Item() const;
    Node Of(QTreeWidgetItem* item) const;

    TreeView* tree_ = nullptr;
    std::shared_ptr<ItemRecord> rec_;
};

// The tree view. Nodes are reached by key or by 1-based index through Nodes. NodeClick and Click run
// when the user clicks a node (NodeClick first), DblClick on a double click; selecting a node from code
// runs no event. A label longer than the tree is wide shows whole, the tree scrolling sideways to it.
class TreeView : public ItemTree {
public:
    TreeView(ControlHost& host, const QString& name, QWidget* container = nullptr);

    // The Nodes collection.
    class NodeCollection {
    public:
        explicit NodeCollection(TreeView& tree) : tree_(tree) {}
        // Adds a node: without a relative at the end of the top level; with one, as its first or last
        // sibling, next to it, or as its last child. A taken key is VB's error 35602, an unknown
        // relative 35601.
        Node Add(const QString& relative = QString(), int relationship = tvwLast, const QString& key = QString(),
                 const QString& text = QString(), int image = 0);
        Node Add(const Node& relative, int relationship, const QString& key = QString(),
                 const QString& text = QString(), int image = 0);
        // By key (VB's error 35601 when there is none) or by 1-based index (35600 outside).
        Node operator()(const QString& key) const;
        Node operator()(int index) const;
        Node Item(const QString& key) const { return (*this)(key); }
        Node Item(int index) const { return (*this)(index); }
        bool Exists(const QString& key) const;
        int Count() const;
        // Removes the node and everything below it.
        void Remove(const QString& key);
        void Remove(int index);
        void Remove(const Node& node);
        void Clear();
        // Every node in collection order.
        std::vector<Node> All() const;

    private:
        Node Insert(QTreeWidgetItem* relative, int relationship, const QString& key, const QString& text, int image);
        TreeView& tree_;
    };
    NodeCollection Nodes{*this};

    // Takes a node with everything below it out of the view while it is alive, and puts it back at its
    // place when it ends: nodes added, changed or removed below it meanwhile cost the view nothing
    // until then. Keys, relatives, pictures and texts work as usual meanwhile; expanding or collapsing
    // a node below it does nothing, and the node itself comes back collapsed.
    class DetachedBranch {
    public:
        DetachedBranch(TreeView& tree, const QString& key);
        ~DetachedBranch();
        DetachedBranch(const DetachedBranch&) = delete;
        DetachedBranch& operator=(const DetachedBranch&) = delete;

    private:
        TreeView& tree_;
        std::shared_ptr<ItemRecord> rec_;
        std::shared_ptr<ItemRecord> parent_;  // none for a top-level node
        int at_ = 0;
    };

    void SetImageList(const forms::ImageList* images);
    const forms::ImageList* ImageList() const { return images_; }
    // The selected node (Nothing when none); selecting from code runs no event.
    Node SelectedItem() const;
    void SetSelectedItem(const Node& node);

    Event<Node> NodeClick{this, "NodeClick"};
    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};
    Event<Node> Expand{this, "Expand"};
    Event<Node> Collapse{this, "Collapse"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    friend class Node;
    Node NodeOf(QTreeWidgetItem* item) const;
    void ShowImage(ItemRecord& rec) const;
    // The live nodes in collection order. A removal only marks the order for pruning; the records of
    // removed nodes leave it, all at once, when the order is next read, so that removing many nodes
    // costs no more than the nodes removed.
    const std::vector<std::shared_ptr<ItemRecord>>& Order() const;

    const forms::ImageList* images_ = nullptr;
    mutable std::vector<std::shared_ptr<ItemRecord>> order_;
    mutable bool pruneDue_ = false;
};

}  // namespace forms
