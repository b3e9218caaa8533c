// The tree view: nodes by key, relationships, pictures, relatives, removal and the click events.
#include "TestForm.h"

#include "platform/vb/VbRuntime.h"

#include <QSignalSpy>
#include <QTest>

using namespace forms;

namespace {

// Builds one small project tree before each test body and checks TreeView against it, so the node
// indexes, picture numbers and keys in the checks refer back to SetUp. Nodes are reached through
// tree->Nodes, by key or by an index counted from 1, and a Node leads on to its relatives. Where
// the widget itself matters, the checks go past Node to the QTreeWidgetItem and its model. Calls
// that must fail run in a lambda given to VbErrorNumber, which hands back the error number.
QPixmap square(const QColor& colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

// The project tree of one borehole, as the main window builds it.
class TreeViewTest : public FormsTest {
protected:
    void SetUp() override
    {
        f = &Instance<frmTest>();
        tree = std::make_unique<TreeView>(*f, QStringLiteral("TreeView"));
        tree->Move(120, 5500, 4000, 1800);
        // The order of the colours gives the picture numbers, counted from 1: green 1, yellow 2,
        // blue 3, gray 4. The picture tests compare pixels with these.
        for (const Qt::GlobalColor c : {Qt::green, Qt::yellow, Qt::blue, Qt::gray})
            images.Add(square(c));
        tree->SetImageList(&images);
        // The order of the Add calls gives the indexes: projectName 1, Project 2, Topology 3, Hole
        // 4, CB001Hole 5, CB001Class 6, CB001Sand 7, CB001Sandgrain 8, CB002Hole 9. A node put in
        // between shifts the indexes and counts that the tests expect.
        auto& n = tree->Nodes;
        // With an empty relative the node goes to the top level. It is the one node expanded here,
        // which PicturesColoursAndStates relies on.
        n.Add(QString(), tvwLast, QStringLiteral("projectName"), QStringLiteral("P0142.mdb"), 3).SetExpanded(true);
        n.Add(QStringLiteral("projectName"), tvwChild, QStringLiteral("Project"), QStringLiteral("프로젝트 정보"), 2);
        n.Add(QStringLiteral("projectName"), tvwChild, QStringLiteral("Topology"), QStringLiteral("지형지질 정보"), 2);
        n.Add(QStringLiteral("projectName"), tvwChild, QStringLiteral("Hole"), QStringLiteral("시추공 정보"), 3);
        n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB001Hole"), QStringLiteral("CB001 (BH-1)"), 2);
        n.Add(QStringLiteral("CB001Hole"), tvwChild, QStringLiteral("CB001Class"), QStringLiteral("시험항목정보"), 2);
        n.Add(QStringLiteral("CB001Hole"), tvwChild, QStringLiteral("CB001Sand"), QStringLiteral("토사시험"), 3);
        n.Add(QStringLiteral("CB001Sand"), tvwChild, QStringLiteral("CB001Sandgrain"), QStringLiteral("입도시험"), 4);
        // Added after the whole CB001 branch, so its index is 9 although it is the sibling right
        // after node 5. This tells index order from position in the tree.
        n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB002Hole"), QStringLiteral("CB002"), 2);
    }
    void TearDown() override
    {
        // The tree was built on the form and goes before the base class tears down.
        tree.reset();
        FormsTest::TearDown();
    }
    frmTest* f = nullptr;
    // Declared before the tree, which is given its address, so the list outlives the tree even
    // when TearDown does not reset it.
    ImageList images{QStringLiteral("ImgList_treeview")};
    std::unique_ptr<TreeView> tree;
};

}  // namespace

TEST_F(TreeViewTest, NodesByKeyAndIndexInAddOrder)
{
    auto& n = tree->Nodes;
    EXPECT_EQ(n.Count(), 9);
    EXPECT_EQ(n(QStringLiteral("CB001Hole")).Text(), QStringLiteral("CB001 (BH-1)"));
    EXPECT_EQ(n(1).Key(), QStringLiteral("projectName"));
    EXPECT_EQ(n(5).Key(), QStringLiteral("CB001Hole"));
    EXPECT_EQ(n(QStringLiteral("CB002Hole")).Index(), 9);
    // An unknown key and an index past the end are different errors: 35601 for the key, 35600 for
    // index 10 of 9 nodes.
    EXPECT_EQ(VbErrorNumber([&] { n(QStringLiteral("CB003Hole")); }), 35601);
    EXPECT_EQ(VbErrorNumber([&] { n(10); }), 35600);
    // Read before the refused Add, so the check afterwards compares with the real state and not
    // with a fixed number.
    const int holeChildren = n(QStringLiteral("Hole")).Children();
    EXPECT_EQ(VbErrorNumber([&] { n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB002Hole"), QStringLiteral("x")); }),
              35602);
    // The refused node leaves nothing behind in the tree, and the key still names the node it named.
    EXPECT_EQ(n(QStringLiteral("Hole")).Children(), holeChildren);
    EXPECT_EQ(n(QStringLiteral("CB002Hole")).Index(), 9);
    // An unknown relative gives the same error as an unknown key in a lookup, and the new key "k"
    // is not taken up.
    EXPECT_EQ(VbErrorNumber([&] { n.Add(QStringLiteral("nowhere"), tvwChild, QStringLiteral("k"), QStringLiteral("x")); }),
              35601);
    EXPECT_EQ(n.Count(), 9);
}

TEST_F(TreeViewTest, RelativesFollowTheTree)
{
    Node hole = tree->Nodes(QStringLiteral("CB001Hole"));
    EXPECT_EQ(hole.Parent().Key(), QStringLiteral("Hole"));
    EXPECT_EQ(hole.Next().Key(), QStringLiteral("CB002Hole"));
    // Going past the last sibling gives a Node that is Nothing and raises no error by itself;
    // loops over Next() end on this.
    EXPECT_TRUE(hole.Next().Next().IsNothing());
    EXPECT_TRUE(hole.Previous().IsNothing());
    EXPECT_EQ(hole.Child().Key(), QStringLiteral("CB001Class"));
    EXPECT_EQ(hole.Children(), 2);
    EXPECT_EQ(hole.Root().Key(), QStringLiteral("projectName"));
    EXPECT_EQ(hole.Child().LastSibling().Key(), QStringLiteral("CB001Sand"));
    // Nodes compare by the node they stand for, so two handles reached by different ways are
    // equal.
    EXPECT_EQ(hole.Child().Next().FirstSibling(), hole.Child());
    // The path joins the texts, not the keys, from the root down with a backslash between them.
    EXPECT_EQ(tree->Nodes(QStringLiteral("CB001Sandgrain")).FullPath(),
              QStringLiteral("P0142.mdb\\시추공 정보\\CB001 (BH-1)\\토사시험\\입도시험"));
    EXPECT_TRUE(tree->Nodes(QStringLiteral("projectName")).Parent().IsNothing());
    // Next() of the last sibling succeeds and gives Nothing; reading Text() from that is what
    // raises 91.
    EXPECT_EQ(VbErrorNumber([&] { tree->Nodes(QStringLiteral("CB002Hole")).Next().Text(); }), 91);
}

TEST_F(TreeViewTest, RelationshipsPlaceTheNewNode)
{
    auto& n = tree->Nodes;
    // The children of Hole start as CB001, CB002. Previous puts BB001 right before CB002: CB001,
    // BB001, CB002.
    n.Add(QStringLiteral("CB002Hole"), tvwPrevious, QStringLiteral("BB001Hole"), QStringLiteral("BB001"), 2);
    // First and Last count among the siblings of the relative, not among its children: BH001 goes
    // to the head of Hole's children although CB001Hole is named.
    n.Add(QStringLiteral("CB001Hole"), tvwFirst, QStringLiteral("BH001Hole"), QStringLiteral("BH001"), 2);
    // The relative may be given as a Node as well as by key.
    n.Add(n(QStringLiteral("CB002Hole")), tvwNext, QStringLiteral("TB001Hole"), QStringLiteral("TB001"), 2);
    n.Add(QStringLiteral("CB001Hole"), tvwLast, QStringLiteral("HA001Hole"), QStringLiteral("HA001"), 2);
    QStringList order;
    // Walks by Next() because the position among siblings is what is tested; the indexes would
    // show the order of adding instead.
    for (Node c = n(QStringLiteral("Hole")).Child(); c; c = c.Next())
        order << c.Key();
    EXPECT_EQ(order, QStringList({QStringLiteral("BH001Hole"), QStringLiteral("CB001Hole"), QStringLiteral("BB001Hole"),
                                  QStringLiteral("CB002Hole"), QStringLiteral("TB001Hole"), QStringLiteral("HA001Hole")}));
}

TEST_F(TreeViewTest, PicturesColoursAndStates)
{
    Node grain = tree->Nodes(QStringLiteral("CB001Sandgrain"));
    EXPECT_EQ(grain.Image(), 4);
    // The item is fetched by its text to see the picture the widget draws, beyond the number that
    // Image() gives back. The text occurs once in the tree, which the size check makes sure of
    // before found[0] is used.
    const auto found = tree->findItems(QStringLiteral("입도시험"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::gray));
    grain.SetImage(2);
    EXPECT_EQ(found[0]->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::yellow));
    // Picture number 0 means no picture: the icon becomes null and does not keep the last one.
    grain.SetImage(0);
    EXPECT_TRUE(found[0]->icon(0).isNull());

    Node hole = tree->Nodes(QStringLiteral("CB001Hole"));
    EXPECT_EQ(hole.BackColor(), vbWhite);
    // VB colours keep red in the lowest byte, so 255 is pure red and equals vbRed.
    hole.SetBackColor(255);  // the current borehole is marked red
    EXPECT_EQ(hole.BackColor(), vbRed);
    hole.SetForeColor(vbBlue);
    EXPECT_EQ(hole.ForeColor(), vbBlue);
    hole.SetBold(true);
    EXPECT_TRUE(hole.Bold());
    EXPECT_TRUE(tree->Nodes(QStringLiteral("projectName")).Expanded());
    EXPECT_FALSE(hole.Expanded());
    hole.SetExpanded(true);
    EXPECT_TRUE(hole.Expanded());
    hole.SetTag(QStringLiteral("t"));
    EXPECT_EQ(hole.Tag(), QStringLiteral("t"));
}

TEST_F(TreeViewTest, SelectingFromCodeRunsNoEvent)
{
    int events = 0;
    // Both handlers share one counter, so a single event of either kind makes the last check fail.
    tree->NodeClick = [&](Node) { ++events; };
    tree->Click = [&] { ++events; };
    EXPECT_TRUE(tree->SelectedItem().IsNothing());
    Node grain = tree->Nodes(QStringLiteral("CB001Sandgrain"));
    grain.SetSelected(true);
    grain.EnsureVisible();
    // grain lies below closed nodes; EnsureVisible has to open its parents for it to be seen.
    EXPECT_TRUE(tree->Nodes(QStringLiteral("CB001Sand")).Expanded());
    EXPECT_EQ(tree->SelectedItem(), grain);
    EXPECT_TRUE(grain.Selected());
    // Both ways of selecting, through the node and through the tree, are covered by the same event
    // count.
    tree->SetSelectedItem(tree->Nodes(QStringLiteral("Hole")));
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("Hole"));
    EXPECT_EQ(events, 0);
}

TEST_F(TreeViewTest, UserClicksRunNodeClickClickAndDblClick)
{
    QStringList log;
    tree->NodeClick = [&](Node node) { log << QStringLiteral("NodeClick ") + node.Key(); };
    // Click carries no node, so it reads SelectedItem(); the selection must already have moved to
    // the clicked node when it runs.
    tree->Click = [&] { log << QStringLiteral("Click ") + tree->SelectedItem().Key(); };
    tree->DblClick = [&] { log << QStringLiteral("DblClick ") + tree->SelectedItem().Key(); };
    ShowActive(*f);
    Node hole = tree->Nodes(QStringLiteral("CB001Hole"));
    // CB001Hole sits under Hole, which is closed after SetUp. Unless it is opened first,
    // visualItemRect gives no usable place to click.
    hole.EnsureVisible();
    const auto found = tree->findItems(QStringLiteral("CB001 (BH-1)"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    const QPoint at = tree->visualItemRect(found[0]).center();
    // Mouse events of an item view go to its viewport, and visualItemRect is in viewport
    // coordinates too.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("NodeClick CB001Hole"));
    EXPECT_EQ(log[1], QStringLiteral("Click CB001Hole"));
    // The place of DblClick in the log is left open, so further entries may come before it; the
    // first two entries are fixed.
    EXPECT_TRUE(log.contains(QStringLiteral("DblClick CB001Hole")));
}

TEST_F(TreeViewTest, RemoveTakesTheBranchAndClearEmptiesTheTree)
{
    // These handles are taken before the removal and point into the branch that goes, two and
    // three levels below Hole.
    Node sand = tree->Nodes(QStringLiteral("CB001Sand"));
    Node grain = tree->Nodes(QStringLiteral("CB001Sandgrain"));
    tree->Nodes.Remove(QStringLiteral("CB001Hole"));
    // A handle kept from before the removal turns into Nothing, so using it raises 91 and does not
    // touch a deleted node.
    EXPECT_TRUE(sand.IsNothing());
    EXPECT_TRUE(grain.IsNothing());
    EXPECT_EQ(VbErrorNumber([&] { grain.Text(); }), 91);
    // CB001Hole takes Class, Sand and Sandgrain with it: 9 - 4 = 5. CB002Hole closes the gap and
    // moves from index 9 to 5.
    EXPECT_EQ(tree->Nodes.Count(), 5);
    EXPECT_FALSE(tree->Nodes.Exists(QStringLiteral("CB001Sand")));
    EXPECT_EQ(tree->Nodes(QStringLiteral("CB002Hole")).Index(), 5);
    // The key is free again.
    tree->Nodes.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB001Hole"), QStringLiteral("CB001"), 2);
    tree->Nodes.Clear();
    EXPECT_EQ(tree->Nodes.Count(), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, RemovedNodesLeaveTheIndexesAtOnceAfterManyRemovals)
{
    auto& n = tree->Nodes;
    // Adds 198 nodes, CB003Hole to CB200Hole; the key is padded to three digits. They get indexes
    // 10 to 207.
    for (int i = 3; i <= 200; ++i)
        n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB%1Hole").arg(i, 3, 10, QChar('0')), QStringLiteral("x"), 2);
    // Every other new hole goes; between removals the collection is read by index, by key and whole.
    for (int i = 3; i <= 200; i += 2) {
        n.Remove(QStringLiteral("CB%1Hole").arg(i, 3, 10, QChar('0')));
        // True at i = 51, 101 and 151. Reading by index in the middle of the removals shows that
        // the indexes are current at that moment and not just after the last removal.
        if (i % 50 == 1) {
            EXPECT_EQ(n(n.Count()).Key(), QStringLiteral("CB200Hole"));
        }
    }
    // The 99 odd numbers from 3 to 199 are gone and the 99 even ones from 4 to 200 are left,
    // behind the 9 nodes of SetUp.
    EXPECT_EQ(n.Count(), 9 + 99);
    EXPECT_EQ(n(10).Key(), QStringLiteral("CB004Hole"));
    EXPECT_EQ(n(QStringLiteral("CB200Hole")).Index(), 9 + 99);
    const std::vector<Node> all = n.All();
    ASSERT_EQ(all.size(), 108u);
    // All() gives a vector counted from 0, so all[9] is the node with index 10.
    EXPECT_EQ(all[9].Key(), QStringLiteral("CB004Hole"));
    EXPECT_EQ(all.back().Key(), QStringLiteral("CB200Hole"));
    EXPECT_EQ(VbErrorNumber([&] { n(QStringLiteral("CB003Hole")); }), 35601);
}

TEST_F(TreeViewTest, KeysStayFoundThroughManyAdditionsRemovalsAndClears)
{
    auto& n = tree->Nodes;
    auto key = [](int i) { return QStringLiteral("H%1").arg(i); };
    // The second round runs on a collection that was filled and cleared before, so leftovers of
    // the first would show as refused or wrongly found keys.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i)
            n.Add(QStringLiteral("Hole"), tvwChild, key(i), QStringLiteral("x"), 2);
        // Removals in an order unlike the additions', then some keys again.
        for (int i = 0; i < 3000; i += 3)
            n.Remove(key((i * 7) % 3000));
        // Of the 1000 removed keys, the 334 with i divisible by 9 come back. For i = 9 the key is
        // H63, back again; for i = 3 it is H21, which stays away.
        for (int i = 0; i < 3000; i += 9)
            n.Add(QStringLiteral("Hole"), tvwChild, key((i * 7) % 3000), QStringLiteral("again"), 2);
        for (int i = 0; i < 3000; ++i) {
            // 7 and 3000 have no common factor, so i * 7 modulo 3000 meets each number below 3000
            // once and the loop checks each key once.
            const int at = (i * 7) % 3000;
            const bool removed = i % 3 == 0 && i % 9 != 0;
            ASSERT_EQ(n.Exists(key(at)), !removed) << at;
            if (!removed) {
                EXPECT_EQ(n(key(at)).Key(), key(at));
            }
        }
        EXPECT_EQ(n(QStringLiteral("CB002Hole")).Text(), QStringLiteral("CB002"));
        n.Clear();
        // H1 was never removed, since 1 is not divisible by 3, so its absence here is the work of
        // Clear().
        EXPECT_FALSE(n.Exists(key(1)));
        EXPECT_FALSE(n.Exists(QStringLiteral("Hole")));
        // Clear() took the nodes of SetUp too. The next round needs Hole as the parent of its keys
        // and CB002Hole for its text check; Hole is now at the top level.
        n.Add(QString(), tvwLast, QStringLiteral("Hole"), QStringLiteral("시추공 정보"), 3);
        n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB002Hole"), QStringLiteral("CB002"), 2);
    }
}

TEST_F(TreeViewTest, ANodesTextAndPictureReadAndChangeAsAnyItemsDo)
{
    Node grain = tree->Nodes(QStringLiteral("CB001Sandgrain"));
    const auto found = tree->findItems(QStringLiteral("입도시험"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QTreeWidgetItem* item = found[0];
    const QModelIndex index = tree->indexFromItem(item);
    EXPECT_EQ(tree->model()->data(index).toString(), QStringLiteral("입도시험"));
    EXPECT_EQ(tree->model()->data(index, Qt::EditRole).toString(), QStringLiteral("입도시험"));

    // The spy counts from here on, and the counts below add up: 1 after the first SetText, still 1
    // after the second.
    QSignalSpy changed(tree->model(), &QAbstractItemModel::dataChanged);
    grain.SetText(QStringLiteral("입도"));
    EXPECT_EQ(item->text(0), QStringLiteral("입도"));
    EXPECT_EQ(changed.count(), 1);
    grain.SetText(QStringLiteral("입도"));  // unchanged: no change reported
    EXPECT_EQ(changed.count(), 1);
    // A value that is not a text is kept and read as any item keeps it; a text again replaces it.
    item->setData(0, Qt::DisplayRole, 42);
    EXPECT_EQ(grain.Text(), QStringLiteral("42"));
    EXPECT_EQ(tree->model()->data(index).toInt(), 42);
    item->setText(0, QStringLiteral("입도시험"));
    EXPECT_EQ(grain.Text(), QStringLiteral("입도시험"));

    grain.SetImage(3);
    EXPECT_EQ(tree->model()->data(index, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(Qt::blue));
    // An icon set on the item replaces the picture that came from the image list.
    item->setIcon(0, QIcon(square(Qt::red)));
    EXPECT_EQ(item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The other columns keep their values as before.
    item->setText(1, QStringLiteral("둘째"));
    EXPECT_EQ(item->text(1), QStringLiteral("둘째"));
    EXPECT_EQ(item->text(0), QStringLiteral("입도시험"));
}

TEST_F(TreeViewTest, ADetachedBranchComesBackInItsPlaceWithWhatWasAddedMeanwhile)
{
    auto& n = tree->Nodes;
    {
        // The branch is out of the widget for as long as this object lives; its destructor puts it
        // back at the closing brace. Inside the block the nodes are still reached through Nodes by
        // key.
        const TreeView::DetachedBranch building(*tree, QStringLiteral("Hole"));
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);  // "Hole" is out of the view
        n.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB003Hole"), QStringLiteral("CB003"), 2);
        n.Add(QStringLiteral("CB003Hole"), tvwChild, QStringLiteral("CB003Class"), QStringLiteral("시험항목정보"), 2);
        n(QStringLiteral("CB001Sandgrain")).SetImage(1);
        n.Remove(QStringLiteral("CB002Hole"));
        EXPECT_EQ(n(QStringLiteral("CB003Class")).Parent().Key(), QStringLiteral("CB003Hole"));
    }
    QStringList under;
    for (Node c = n(QStringLiteral("projectName")).Child(); c; c = c.Next())
        under << c.Key();
    // Hole is third again, where it stood before, with Project and Topology ahead of it.
    EXPECT_EQ(under, QStringList({"Project", "Topology", "Hole"}));
    QStringList holes;
    for (Node c = n(QStringLiteral("Hole")).Child(); c; c = c.Next())
        holes << c.Key();
    EXPECT_EQ(holes, QStringList({"CB001Hole", "CB003Hole"}));
    EXPECT_EQ(n(QStringLiteral("CB001Sandgrain")).Image(), 1);
    EXPECT_EQ(n(QStringLiteral("CB003Class")).FullPath(), QStringLiteral("P0142.mdb\\시추공 정보\\CB003\\시험항목정보"));
    // Nine nodes, two added and one removed while the branch was out: 9 + 2 - 1 = 10.
    EXPECT_EQ(n.Count(), 10);

    // A branch whose parent went meanwhile goes with it.
    {
        const TreeView::DetachedBranch building(*tree, QStringLiteral("CB003Hole"));
        // The detached branch belongs under Hole, so its nodes must go too although they are not
        // in the view; the destructor then has no parent to return them to.
        n.Remove(QStringLiteral("Hole"));
    }
    EXPECT_FALSE(n.Exists(QStringLiteral("CB003Class")));
    // Seven nodes go: Hole, the four of CB001 and the two of CB003. projectName, Project and
    // Topology are left.
    EXPECT_EQ(n.Count(), 3);
}
