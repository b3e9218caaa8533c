// Every count box of a page with a grid × every command that takes the page's input on without the box
// losing the keyboard inside its window: a double click in the project tree answered 저장, 파일 → 저장,
// the tool bar's 저장, 프로젝트 닫기 answered 저장, and 다음 on the page itself. A count typed after a click
// into the box waits to be applied until the box is left; the command applies it first, as leaving the box
// would, so that the save stores the lines the box says, the question about the stored line cut off is
// asked, and box and grid agree. 저장 안 함 drops the count with the rest of the page's input. The boxes
// are the real ones, answered by a timer.

#include "tests/app/program/CountBoxCases.h"
#include "tests/app/program/KeysWhereShown.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmProject.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace countboxcases;
using namespace gridcases;
using namespace keyswhereshown;

enum class Route { TreeSave, FileSave, ToolbarSave, CloseProjectSave, Next };

const char* RouteName(Route route)
{
    switch (route) {
    case Route::TreeSave: return "TreeDoubleClickSave";
    case Route::FileSave: return "FileSave";
    case Route::ToolbarSave: return "ToolbarSave";
    case Route::CloseProjectSave: return "CloseProjectSave";
    case Route::Next: return "Next";
    }
    return "";
}

// Whether the command asks about the page's unsaved input first.
bool AsksAboutInput(Route route) { return route == Route::TreeSave || route == Route::CloseProjectSave; }

// A node of the same borehole whose page is another than every count box's.
const QString kOtherNode = QStringLiteral("CB001Hole");

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

// The command, given by the user with the mouse in the main window (which the window system activates:
// the page only loses activation, and its box keeps the keyboard as far as the page sees it), or on the
// page for 다음.
void RunRoute(Route route, forms::Form& page)
{
    MainInfo& main = forms::Instance<MainInfo>();
    if (route != Route::Next) {
        QApplication::setActiveWindow(&main.Outer());
        QApplication::processEvents();
    }
    switch (route) {
    case Route::TreeSave: {
        forms::TreeView& tree = main.TreeView;
        forms::Node node = tree.Nodes(kOtherNode);
        for (forms::Node up = node.Parent(); up; up = up.Parent())
            up.SetExpanded(true);
        tree.SetSelectedItem(node);
        QTreeWidgetItem* item = tree.currentItem();
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        break;
    }
    case Route::FileSave: main.FileSave.Action().trigger(); break;
    case Route::ToolbarSave: QTest::mouseClick(main.Toolbar.widgetForAction(&main.Toolbar.Buttons(4).Action()), Qt::LeftButton); break;
    case Route::CloseProjectSave: main.FileExit.Action().trigger(); break;
    case Route::Next: {
        auto* next = dynamic_cast<forms::CommandButton*>(page.FindControl(QStringLiteral("cmdNext")));
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton);
        break;
    }
    }
    QApplication::processEvents();
}

struct Param {
    std::size_t box;
    Route route;
};

std::vector<Param> Params()
{
    std::vector<Param> params;
    for (std::size_t k = 0; k < Boxes().size(); ++k)
        for (Route route : {Route::TreeSave, Route::FileSave, Route::ToolbarSave, Route::CloseProjectSave, Route::Next})
            params.push_back({k, route});
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(Boxes()[info.param.box].grid) + "_" + RouteName(info.param.route);
}

// The site with a count typed into one of the count boxes after a click.
class CountTypedAfterClick : public StoredTestsSite {
protected:
    // The page of the case opened from the tree, a count one line below what the grid shows typed into its
    // box after a click, no Return: the count waits in the box (the grid keeps its lines). Call it with
    // ASSERT_NO_FATAL_FAILURE.
    // The boxes from then on are the real ones, answered with `answer`.
    void TypeCountAfterClick(const GridCase& c, const CountBox& b, RealMessageBoxes::Answer answer)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        page = OpenFromTree(c.node, c.pageName, c.arrive);
        ASSERT_NE(page, nullptr);
        boxes.emplace(answer);
        grid = &c.grid(*page);
        box = &b.box(*page);
        ASSERT_TRUE(box->isVisible()) << "the count box is not on show";
        shown = LinesOf(c, *grid);
        ASSERT_GE(shown, 2);
        ASSERT_EQ(box->Text(), QString::number(shown));
        count = QString::number(shown - 1);
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box.data());
        PressKey(*box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(*box, count);
        QApplication::processEvents();
        ASSERT_EQ(box->Text(), count);
        ASSERT_EQ(LinesOf(c, *grid), shown) << "the count typed after a click did not wait for the box to be left";
        ASSERT_EQ(QApplication::focusWidget(), box.data());
        ASSERT_EQ(Joined(boxes->Texts()), "");
    }

    QString StoredLines(const GridCase& c) const
    {
        const QStringList rows = SiteRows(QStringLiteral("SELECT count(*) FROM %1 %2")
                                              .arg(QString::fromLatin1(c.stored.table), QString::fromLatin1(c.stored.lines)));
        return rows.value(0);
    }

    std::optional<RealMessageBoxes> boxes;
    QPointer<forms::Form> page;
    QPointer<grid::SpreadGrid> grid;
    QPointer<forms::TextBox> box;
    long shown = 0;
    QString count;
};

class CountLeftByCommand : public CountTypedAfterClick, public ::testing::WithParamInterface<Param> {};
class CountLetGo : public CountTypedAfterClick, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

// The count is applied before the page's check and save: the question about the stored line it cuts off is
// asked (after the one about the page's input, where the command asks it), the save stores the lines the
// count gave, and the page, where it is still loaded, shows as many lines as its box says.
TEST_P(CountLeftByCommand, TheCountWaitingInItsBoxIsAppliedBeforeThePageIsSaved)
{
    const CountBox& b = Boxes()[GetParam().box];
    const Route route = GetParam().route;
    const GridCase& c = CaseById(b.grid);
    ASSERT_NO_FATAL_FAILURE(TypeCountAfterClick(c, b, RealMessageBoxes::Answer::ClickYes));
    const QString caption = page->Caption();
    ASSERT_EQ(StoredLines(c), QString::number(shown));

    ASSERT_NO_FATAL_FAILURE(RunRoute(route, *page));

    const QStringList told = boxes->Texts();
    qsizetype cutAt = 0;
    if (AsksAboutInput(route)) {
        ASSERT_FALSE(told.isEmpty()) << "the command asked nothing about the page's input";
        EXPECT_EQ(told.front(), UnsavedInputQuestion(caption));
        cutAt = 1;
    }
    if (b.asksAtCut) {
        ASSERT_GT(told.size(), cutAt) << "the save asked nothing about the stored line the count cut off; told: "
                                      << Joined(told);
        EXPECT_TRUE(told[cutAt].contains(QStringLiteral("삭제하시겠습니까"))) << "told " << Joined(told);
    } else {
        for (qsizetype k = cutAt; k < told.size(); ++k)
            EXPECT_FALSE(told[k].contains(QStringLiteral("삭제"))) << "told " << Joined(told);
    }
    EXPECT_EQ(StoredLines(c), count) << "the save did not store the lines of the count the box showed";
    if (page && page->IsLoaded() && grid && box) {
        EXPECT_EQ(LinesOf(c, *grid), shown - 1) << "the grid did not take the count";
        EXPECT_EQ(box->Text(), count) << "the box and its grid disagree";
    }
    if (route == Route::FileSave || route == Route::ToolbarSave) {
        EXPECT_TRUE(page && page->Visible()) << "the save took the page off the screen";
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// 저장 안 함 at the tree's question: the count goes with the rest of the page's input. Nothing is stored, and
// the page, shown again, shows what is stored with a box that says so.
TEST_P(CountLetGo, TheCountGoesWithTheRestOfThePagesInput)
{
    const CountBox& b = Boxes()[GetParam()];
    const GridCase& c = CaseById(b.grid);
    ASSERT_NO_FATAL_FAILURE(TypeCountAfterClick(c, b, RealMessageBoxes::Answer::ClickNo));
    const QString caption = page->Caption();

    ASSERT_NO_FATAL_FAILURE(RunRoute(Route::TreeSave, *page));
    EXPECT_EQ(Joined(boxes->Texts()), Joined({UnsavedInputQuestion(caption)}));
    EXPECT_EQ(StoredLines(c), QString::number(shown)) << "저장 안 함 stored something";

    forms::Form* again = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_EQ(again, page.data());
    EXPECT_EQ(Joined(boxes->Texts()), Joined({UnsavedInputQuestion(caption)})) << "the page asked again";
    EXPECT_EQ(LinesOf(c, *grid), shown);
    EXPECT_EQ(box->Text(), QString::number(shown)) << "the box still says the count let go";
    // No count waits from before the load: the box reached again with the keyboard lays the grid out at each
    // key; on the sample page (whose count waits for Return even then) 삽입 counts the row it adds in the box.
    if (b.laysOutAtEachKey) {
        box->SetFocus();
        QApplication::processEvents();
        PressKey(*box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(*box, count);
        QApplication::processEvents();
        EXPECT_EQ(LinesOf(c, *grid), shown - 1) << "the count let go still waits in the box";
    } else {
        ClickCell(*grid, c.entries.front().first.col, c.entries.front().first.row);
        auto* insert = dynamic_cast<forms::CommandButton*>(page->FindControl(QStringLiteral("cmInsert")));
        ASSERT_NE(insert, nullptr);
        QTest::mouseClick(insert, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(LinesOf(c, *grid), shown + 1) << "삽입 added no line";
        EXPECT_EQ(box->Text(), QString::number(LinesOf(c, *grid))) << "the box and its grid disagree after 삽입";
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCountBoxAndCommand, CountLeftByCommand, ::testing::ValuesIn(Params()), ParamName);
INSTANTIATE_TEST_SUITE_P(EveryCountBox, CountLetGo, ::testing::Range<std::size_t>(0, Boxes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Boxes()[info.param].grid); });
