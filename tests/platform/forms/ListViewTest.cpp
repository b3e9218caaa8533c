// The list view in report view: column headers, 1-based rows with sub-items, selection and clicks.
#include "TestForm.h"

#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QTest>

using namespace forms;

namespace {

// The form is reached through Instance and only pointed to, while the list view is made anew for
// each test by SetUp.
class ListViewTest : public FormsTest {
protected:
    void SetUp() override
    {
        f = &Instance<frmTest>();
        view = std::make_unique<ListView>(*f, QStringLiteral("lstvwRefSystem"));
        view->Move(4400, 5500, 4000, 1800);
        // As the metadata sections set their list views up: two columns, headers hidden, report view.
        view->ColumnHeaders.Add(-1, QString(), QString(), 1500 - 50);
        view->ColumnHeaders.Add(-1, QString(), QString(), 2400 - 50);
        view->SetHideColumnHeaders(true);
        view->SetLabelEdit(lvwManual);
        view->SetView(lvwReport);
    }
    void TearDown() override
    {
        // The view was built on the form, so it goes first, before the base class clears up.
        view.reset();
        FormsTest::TearDown();
    }
    // Sub-item 1 is the text of the second column, the row's own text being the first. The
    // ListItem returned is a handle that follows the row, not a copy of its texts.
    ListItem AddRow(const QString& a, const QString& b)
    {
        ListItem item = view->ListItems.Add(-1, QString(), a);
        item.SetSubItems(1, b);
        return item;
    }
    frmTest* f = nullptr;
    std::unique_ptr<ListView> view;
};

}  // namespace

TEST_F(ListViewTest, ColumnsAndRowsWithSubItems)
{
    EXPECT_EQ(view->ColumnHeaders.Count(), 2);
    EXPECT_EQ(view->ColumnHeaders(1).Width(), 1455);  // 1450 twips round to 97 pixels
    EXPECT_EQ(view->ColumnHeaders(2).Index(), 2);
    EXPECT_TRUE(view->HideColumnHeaders());
    EXPECT_EQ(view->View(), lvwReport);
    AddRow(QStringLiteral("EPSG:2097"), QStringLiteral("Korean 1985 / Central Belt"));
    AddRow(QStringLiteral("EPSG:5186"), QStringLiteral("Korea 2000 / Central Belt 2010"));
    EXPECT_EQ(view->ListItems.Count(), 2);
    EXPECT_EQ(view->ListItems(2).Text(), QStringLiteral("EPSG:5186"));
    EXPECT_EQ(view->ListItems(2).SubItems(1), QStringLiteral("Korea 2000 / Central Belt 2010"));
    EXPECT_EQ(view->ListItems(1).Index(), 1);
    // With two columns, sub-item 1 is the last; 2 has no column and raises 380. An index past the
    // last row or column raises 35600.
    EXPECT_EQ(VbErrorNumber([&] { view->ListItems(1).SetSubItems(2, QStringLiteral("x")); }), 380);
    EXPECT_EQ(VbErrorNumber([&] { view->ListItems(3); }), 35600);
    EXPECT_EQ(VbErrorNumber([&] { view->ColumnHeaders(3); }), 35600);
}

TEST_F(ListViewTest, RemovingARowRenumbersTheRest)
{
    ListItem first = AddRow(QStringLiteral("a"), QStringLiteral("1"));
    ListItem second = AddRow(QStringLiteral("b"), QStringLiteral("2"));
    view->ListItems.Add(1, QStringLiteral("k"), QStringLiteral("c"));
    EXPECT_EQ(view->ListItems(1).Text(), QStringLiteral("c"));
    EXPECT_EQ(view->ListItems(QStringLiteral("k")).Index(), 1);
    // Inserting at 1 made the rows c, a, b, so this removes a. Its handle then turns to Nothing
    // and raises 91 when used, while b moves from 3 to 2.
    view->ListItems.Remove(2);
    EXPECT_TRUE(first.IsNothing());
    EXPECT_EQ(VbErrorNumber([&] { first.Text(); }), 91);
    EXPECT_EQ(second.Index(), 2);
    view->ListItems.Clear();
    EXPECT_EQ(view->ListItems.Count(), 0);
    EXPECT_TRUE(second.IsNothing());
    EXPECT_EQ(view->ColumnHeaders.Count(), 2);  // clearing rows keeps the columns
}

TEST_F(ListViewTest, SelectedItemIsNothingUntilARowIsChosen)
{
    EXPECT_TRUE(view->SelectedItem().IsNothing());
    AddRow(QStringLiteral("a"), QStringLiteral("1"));
    ListItem b = AddRow(QStringLiteral("b"), QStringLiteral("2"));
    int clicks = 0;
    view->ItemClick = [&](ListItem) { ++clicks; };
    b.SetSelected(true);
    EXPECT_EQ(view->SelectedItem(), b);
    // Selecting a row from code must not run ItemClick.
    EXPECT_EQ(clicks, 0);
    view->SetSelectedItem(ListItem());
    EXPECT_TRUE(view->SelectedItem().IsNothing());
}

TEST_F(ListViewTest, UserClickRunsItemClickThenClick)
{
    AddRow(QStringLiteral("a"), QStringLiteral("1"));
    AddRow(QStringLiteral("b"), QStringLiteral("2"));
    QStringList log;
    view->ItemClick = [&](ListItem item) { log << QStringLiteral("ItemClick %1").arg(item.Index()); };
    view->Click = [&] { log << QStringLiteral("Click ") + view->SelectedItem().Text(); };
    ShowActive(*f);
    // Qt counts rows from 0, so topLevelItem(1) is the row whose Index is 2. visualItemRect gives
    // viewport coordinates, so the click goes to the viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(1)).center());
    // Click reads the selection, so its entry also shows that the row was already selected by
    // then.
    EXPECT_EQ(log, QStringList({QStringLiteral("ItemClick 2"), QStringLiteral("Click b")}));
}
