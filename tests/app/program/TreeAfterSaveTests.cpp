// The project tree after a save, by every route a user saves a page: 파일 → 저장, the toolbar's 프로젝트
// 저장, the tree's question about input not saved answered 저장, and the page's own 다음 and 이전. A
// borehole renamed shows its new name in the tree at once, and a page whose data were stored loses its
// node's mark of no data (✗) at once, as the next start of the program would show them.
#include "tests/app/program/ProgramFixture.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "app/entry/frmTopo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "platform/forms/TypedInput.h"

#include <QTest>

namespace {

// What the user gives a page, opened from its tree node, and what its node shows once it is stored.
struct Change {
    const char* name;
    const char* node;
    std::function<void(forms::Form& page)> give;
    QString textBefore;
    int imageBefore;
    QString textAfter;
    int imageAfter;
};

// A button of the page clicked with the mouse.
void ClickButton(forms::Form& page, const char* name)
{
    auto* button = dynamic_cast<QWidget*>(page.FindControl(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// A save route: what the user does with the page `page` on show holding its input.
struct SaveRoute {
    const char* name;
    std::function<void(ScriptedInteraction&, forms::Form& page)> save;
};

class TreeAfterSave : public ProgramFixture {
protected:
    static std::vector<SaveRoute> SaveRoutes()
    {
        return {
            {"파일 → 저장", [](ScriptedInteraction&, forms::Form&) { Main().FileSave.Action().trigger(); }},
            {"프로젝트 저장 (toolbar)",
             [](ScriptedInteraction&, forms::Form&) {
                 forms::Toolbar& bar = Main().Toolbar;
                 QTest::mouseClick(bar.widgetForAction(&bar.Buttons(4).Action()), Qt::LeftButton);
             }},
            {"the tree's question answered 저장",
             [](ScriptedInteraction& ui, forms::Form&) {
                 ui.AnswerMsgBox(forms::vbYes);
                 DoubleClickNode("Project");
             }},
            {"다음", [](ScriptedInteraction&, forms::Form& page) { ClickButton(page, "cmdNext"); }},
            {"이전", [](ScriptedInteraction&, forms::Form& page) { ClickButton(page, "cmdPrev"); }},
        };
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        // CB001's header complete, so that the borehole page saves it: in Seoul's 중구, central origin.
        ExecOnSite("UPDATE GEO_HEADER SET HOLE_ADMINISTRATIVE_DISTRICT = '110002을지로 1가', HOLE_COORDINATE = '3', "
                   "HOLE_BORING_BY = '김시추', HOLE_INSPECTED_BY = '이조사', HOLE_DATE_FROM = '2007-05-01', "
                   "HOLE_DATE_TO = '2007-05-20', HOLE_DIA = 'NX', HOLE_BORING_METHOD = '와이어라인', "
                   "HOLE_BORING_MACHINE = 'YBM', HOLE_TOTAL_DEPTH = 25, HOLE_LAYER_NUM = 5, "
                   "HOLE_OR_TM_X = 200000, HOLE_OR_TM_Y = 450000 WHERE HOLE_CODE = 'P0142CB001'");
        // No topography yet: its node carries the mark of no data.
        ExecOnSite("DELETE FROM GEO_TOPO_GEOLOGY");
    }

    static std::vector<Change> Changes()
    {
        return {
            {"the borehole renamed", "CB001Hole",
             [](forms::Form& form) {
                 auto& page = dynamic_cast<frmHole&>(form);
                 page.txtHoleNum.SetFocus();
                 PressKey(page.txtHoleNum, Qt::Key_A, Qt::ControlModifier);
                 TypeKeys(page.txtHoleNum, "A-1");
             },
             "CB001 (001)", 1, "CB001 (A-1)", 1},
            {"the topography entered", "Topology",
             [](forms::Form& form) {
                 auto& page = dynamic_cast<frmTopo&>(form);
                 page.txtTopography.SetFocus();
                 TypeKeys(page.txtTopography, "구릉지");
                 page.txtGeology.SetFocus();
                 TypeKeys(page.txtGeology, "화강암");
             },
             "지형지질 정보", 2, "지형지질 정보", 1},
        };
    }
};

TEST_F(TreeAfterSave, EverySaveShowsTheNameAndTheMarkInTheTreeAtOnce)
{
    for (const SaveRoute& route : SaveRoutes()) {
        for (const Change& change : Changes()) {
            SCOPED_TRACE(std::string(route.name) + ", " + change.name);
            // The site as it was before any case.
            Main().CloseProject();
            ExecOnSite("UPDATE GEO_HEADER SET HOLE_NAME = '001' WHERE HOLE_CODE = 'P0142CB001'");
            ExecOnSite("DELETE FROM GEO_TOPO_GEOLOGY");
            ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
            forms::TreeView& tree = Main().TreeView;
            ASSERT_TRUE(tree.Nodes.Exists(change.node));
            EXPECT_EQ(tree.Nodes(change.node).Text(), change.textBefore);
            EXPECT_EQ(tree.Nodes(change.node).Image(), change.imageBefore);

            forms::Form* page = OpenPageFromTree(change.node);
            ASSERT_NE(page, nullptr);
            ASSERT_NO_FATAL_FAILURE(change.give(*page));
            ASSERT_TRUE(forms::InputTyped(*page));
            (*ui)->Clear();
            escaped.clear();

            route.save(**ui, *page);

            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            // Stored, so nothing is left to ask about.
            EXPECT_FALSE(forms::InputTyped(*page));
            ASSERT_TRUE(tree.Nodes.Exists(change.node));
            EXPECT_EQ(tree.Nodes(change.node).Text(), change.textAfter);
            EXPECT_EQ(tree.Nodes(change.node).Image(), change.imageAfter);

            // As the program shows it when it opens the project again.
            Main().CloseProject();
            ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
            EXPECT_EQ(Main().TreeView.Nodes(change.node).Text(), change.textAfter);
            EXPECT_EQ(Main().TreeView.Nodes(change.node).Image(), change.imageAfter);
        }
    }
}

}  // namespace

namespace {

// The field-test page saves when the user turns to another of its tabs: the tree shows that save at once
// too, as it shows its 다음's.
TEST_F(TreeAfterSave, AFieldTestTabChangeShowsItsSaveInTheTree)
{
    Main().CloseProject();
    FillSite();
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmLabInfo*>(OpenPageFromTree("CB001Lab"));
    ASSERT_NE(page, nullptr);
    page->SSTab.SetTab(0);
    grid::SpreadGrid& grid = page->TestGrid(0);
    ASSERT_GE(grid.MaxRows(), 1);
    ClickCell(grid, 2, 1);
    TypeKeys(grid, "45");
    PressKey(grid, Qt::Key_Return);
    ASSERT_TRUE(forms::InputTyped(*page));
    // The node as it stood before the field tests were stored.
    forms::TreeView& tree = Main().TreeView;
    tree.Nodes("CB001Lab").SetImage(2);
    (*ui)->Clear();
    escaped.clear();

    ClickTabCaption(*page->SSTab.tabBar(), 1);

    EXPECT_EQ(page->SSTab.Tab(), 1);
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    EXPECT_EQ(SiteValue("SELECT SPT_N FROM GEO_SPT WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid LIMIT 1"), "45");
    EXPECT_EQ(tree.Nodes("CB001Lab").Image(), 1);
}

}  // namespace
