// Every page with a grid × every route that shows a page (the tree, the tree again after the page was
// used, either answer to the question about its input, 다음 from the page before it, 이전 from the page
// after it, a switch from the other borehole's page, a sample switch, a tab turned to, the metadata
// editor and back): the keyboard is where the screen shows it (KeysWhereShown.h), and a value typed lands
// in the active cell drawn and is stored by the save.

#include "tests/app/program/KeysWhereShown.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/soil/SampleTabsForm.h"
#include "app/metadata/Mainmeta.h"
#include "platform/forms/Bars.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace gridcases;
using namespace keyswhereshown;

enum class Route {
    Tree,          // the page opened from the tree
    TreeAgain,     // used, left for another page, opened again from the tree
    TreeSave,      // a value typed, left, its node again: the question answered 저장
    TreeDontSave,  // the same, 저장 안 함
    Next,          // 다음 of the page before it
    Previous,      // 이전 of the page after it
    Borehole,      // the page of the other borehole opened, then this borehole's node
    NewBorehole,   // the page used, then the page of the other borehole (nothing stored of it) from the tree
    Sample,        // another sample chosen in the list, then this one again
    Tab,           // another tab turned to, then the tab of the grid
    Metadata,      // the metadata editor through 입력, and back
};

const char* RouteName(Route route)
{
    switch (route) {
    case Route::Tree: return "Tree";
    case Route::TreeAgain: return "TreeAgain";
    case Route::TreeSave: return "TreeSave";
    case Route::TreeDontSave: return "TreeDontSave";
    case Route::Next: return "Next";
    case Route::Previous: return "Previous";
    case Route::Borehole: return "Borehole";
    case Route::NewBorehole: return "NewBorehole";
    case Route::Sample: return "Sample";
    case Route::Tab: return "Tab";
    case Route::Metadata: return "Metadata";
    }
    return "";
}

// A page in the page order: its form and node, and the pages before and after it (empty: none).
struct OrderPage {
    const char* page;
    const char* node;
    const char* before;
    const char* after;
};

const std::vector<OrderPage>& Order()
{
    static const std::vector<OrderPage> order{
        {"frmLayerInfo", "CB001Layer", "frmSelectClass", "frmLabInfo"},
        {"frmLabInfo", "CB001Lab", "frmLayerInfo", "frmSampleInfo"},
        {"frmSampleInfo", "CB001Sample", "frmLabInfo", "frmMeterial"},
        {"frmMeterial", "CB001Meterial", "frmSampleInfo", "frmClassification"},
        {"frmClassification", "CB001Sandgrain", "frmMeterial", "frmCBR"},
        {"frmCBR", "CB001Sandput", "frmClassification", "frmConsolidation"},
        {"frmConsolidation", "CB001Sandconsolidation", "frmCBR", "frmUnConfinedComp"},
        {"frmUnConfinedComp", "CB001Sanduniaxial", "frmConsolidation", "frmTriaxialSand"},
        {"frmTriaxialSand", "CB001Sandtriaxial", "frmUnConfinedComp", "frmRockUniaxial"},
        {"frmRockUniaxial", "CB001Rockuniaxial", "frmTriaxialSand", "frmRockTriaxial"},
        {"frmRockTriaxial", "CB001Rocktriaxial", "frmRockUniaxial", "frmLoadPoint"},
        {"frmLoadPoint", "CB001RockPointLoad", "frmRockTriaxial", "frmJointShear"},
        {"frmJointShear", "CB001RockJointshear", "frmLoadPoint", ""},
        {"frmSelectClass", "CB001Class", "", ""},
    };
    return order;
}

const OrderPage& OrderOf(const QString& page)
{
    for (const OrderPage& p : Order())
        if (page == QLatin1String(p.page))
            return p;
    throw std::runtime_error(page.toStdString());
}

// The tab of a grid case on a page of tabs: the tab control and the tab's index; -1 for a grid not on a tab.
int TabOf(const GridCase& c)
{
    static const std::map<std::string, int> tabs{
        {"Spt", 0}, {"TcrRqd", 1}, {"Dsf", 2}, {"JointSpacing", 3}, {"WaterPressure", 4}, {"WaterPressureSteps", 4},
        {"Permeability", 5}, {"PermeabilityReadings", 5}, {"Pressuremeter", 6}, {"QSystem", 7}, {"Rmr", 8},
        {"ConsolidationSummary", 0}, {"ConsolidationSteps", 1}, {"TriaxialSummary", 0}, {"TriaxialCU", 1},
        {"TriaxialUU", 2}};
    const auto found = tabs.find(c.id);
    return found == tabs.end() ? -1 : found->second;
}

forms::SSTab* TabsOf(forms::Form& page) { return page.findChild<forms::SSTab*>(QStringLiteral("SSTab")); }

bool FirstCaseOfItsPage(std::size_t index)
{
    for (std::size_t k = 0; k < index; ++k)
        if (Cases()[k].pageName == Cases()[index].pageName)
            return false;
    return true;
}

struct Param {
    std::size_t grid;
    Route route;
};

// The routes of a page are taken once, on its first grid, but for the tab turned to, which each grid on a
// tab takes; the sample switch where the page lists samples one at a time; 이전 where a page follows.
std::vector<Param> Params()
{
    std::vector<Param> params;
    for (std::size_t k = 0; k < Cases().size(); ++k) {
        const GridCase& c = Cases()[k];
        const bool first = FirstCaseOfItsPage(k);
        for (Route route : {Route::Tree, Route::TreeAgain, Route::TreeSave, Route::TreeDontSave, Route::Next, Route::Previous,
                            Route::Borehole, Route::NewBorehole, Route::Sample, Route::Tab, Route::Metadata}) {
            if (route == Route::Tab ? TabOf(c) < 0 : !first)
                continue;
            if (route == Route::Previous && !*OrderOf(c.pageName).after)
                continue;
            if (route == Route::Sample && c.pageName != "frmConsolidation" && c.pageName != "frmTriaxialSand")
                continue;
            params.push_back({k, route});
        }
    }
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(Cases()[info.param.grid].id) + "_" + RouteName(info.param.route);
}

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

class KeysWhereShownSite : public StoredTestsSite {
protected:
    void SetUp() override
    {
        StoredTestsSite::SetUp();
        if (HasFatalFailure())
            return;
        // CB001's header and the project row complete, so that their pages' 다음 save them; CB002 with the
        // same tests selected as CB001, and nothing stored of them.
        ExecOnSite("UPDATE GEO_HEADER SET HOLE_ADMINISTRATIVE_DISTRICT = '110002을지로 1가', HOLE_COORDINATE = '3', "
                   "HOLE_BORING_BY = '김시추', HOLE_INSPECTED_BY = '이조사', HOLE_DATE_FROM = '2007-05-01', "
                   "HOLE_DATE_TO = '2007-05-20', HOLE_DIA = 'NX', HOLE_BORING_METHOD = '와이어라인', "
                   "HOLE_BORING_MACHINE = 'YBM', HOLE_OR_TM_X = 200000, HOLE_OR_TM_Y = 450000 "
                   "WHERE HOLE_CODE = 'P0142CB001'");
        QStringList columns;
        for (const QString& column : SiteRows("SELECT name FROM pragma_table_info('GEO_SELECTCLASS_INFO')"))
            if (column.compare("HOLE_CODE", Qt::CaseInsensitive) != 0)
                columns << column;
        ExecOnSite("DELETE FROM GEO_SELECTCLASS_INFO WHERE HOLE_CODE = 'P0142CB002'");
        ExecOnSite(QStringLiteral("INSERT INTO GEO_SELECTCLASS_INFO (HOLE_CODE, %1) SELECT 'P0142CB002', %1 FROM "
                                  "GEO_SELECTCLASS_INFO WHERE HOLE_CODE = 'P0142CB001'")
                       .arg(columns.join(", ")));
    }

    static forms::Form* Shown(const QString& name)
    {
        forms::Form* page = LoadedDataPage(name);
        return page && page->Visible() ? page : nullptr;
    }

    // The node double-clicked in the tree: the click brings the main window to the front first, as the
    // window system does for a click into it.
    static void TreeDoubleClick(const QString& key)
    {
        QApplication::setActiveWindow(&Main().Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main().Outer()));
        DoubleClickNode(key);
    }

    static QString NodeOf(const QString& pageName, const QString& hole = QStringLiteral("CB001"))
    {
        return QString::fromLatin1(OrderOf(pageName).node).replace(QStringLiteral("CB001"), hole);
    }

    // The entry `index` of the page's sample list chosen in its opened list, with the arrow keys and Return.
    static void ChooseSample(forms::Form& page, int index)
    {
        auto& list = dynamic_cast<SampleTabsForm&>(page).cmbSampleNum;
        QTest::mouseClick(&list, Qt::LeftButton);
        QApplication::processEvents();
        QAbstractItemView* view = list.view();
        ASSERT_TRUE(view && view->isVisible()) << "the sample list did not open";
        for (int k = list.ListIndex(); k != index; k += k < index ? 1 : -1)
            QTest::keyClick(view, k < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(list.ListIndex(), index);
    }

    // A value typed at the active cell of the grid that holds the keyboard, with Return, then the case's
    // page saved by 파일 → 저장: the cell shows the value and the database holds it.
    void TypeAndStore(forms::Form& page)
    {
        grid::SpreadGrid* grid = GridOfFocus();
        ASSERT_NE(grid, nullptr) << "the keys go to " << FocusName().toStdString() << ", no grid";
        const long col = grid->ActiveCol(), row = grid->ActiveRow();
        const QString value = ValueFor(*grid, col, row);
        const bool list = (grid->SetCol(col), grid->SetRow(row), grid->CellType() == grid::CellTypeComboBox);
        const GridCase* c = CaseOfGrid(page, *grid);
        ASSERT_NE(c, nullptr) << "a grid of no case holds the keys";
        const std::optional<QString> query = StoredQuery(*c, col, row);
        const QString storedBefore = query ? SiteRows(*query).value(0) : QString();
        forms::SetInputTyped(page, false);
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TypeKeys(page.Outer(), value);
            PressKey(page.Outer(), Qt::Key_Return);
            EXPECT_EQ(Joined(boxes.Texts()), "") << "typing " << value.toStdString() << " told something";
        }
        EXPECT_EQ(GetCellText(*grid, col, row).toStdString(), value.toStdString())
            << "the value typed did not land in the active cell (" << col << "," << row << ")";
        EXPECT_TRUE(forms::InputTyped(page)) << "the keys typed reached no cell of the page";
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        QApplication::setActiveWindow(&Main().Outer());
        Main().FileSave.Action().trigger();
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "") << "the save told something";
        if (!query)
            return;  // a cell stored in no field of its own
        const QStringList stored = SiteRows(*query);
        ASSERT_EQ(stored.size(), 1) << query->toStdString();
        // (a list's entry is stored as its code: the code changed with it)
        if (list) {
            EXPECT_NE(stored.front(), storedBefore) << "the entry chosen is not stored (" << col << "," << row << ")";
            return;
        }
        EXPECT_TRUE(SameValue(stored.front(), value))
            << "stored " << stored.front().toStdString() << " for " << value.toStdString() << " typed (" << col << ","
            << row << ")";
    }

    // A value typed where the keys are, on a page of a borehole with nothing stored: in the active cell of
    // the grid that holds them, or in the box (replacing its text, selected as the page was shown).
    static void TypeAtKeys(forms::Form& page)
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        if (!QApplication::focusWidget() || QApplication::focusWidget() == &page.Outer()) {
            EXPECT_FALSE(HasField(page.Outer())) << "the keyboard is at no control";
            return;  // nothing to type into
        }
        if (grid::SpreadGrid* grid = GridOfFocus()) {
            const long col = grid->ActiveCol(), row = grid->ActiveRow();
            const QString value = ValueFor(*grid, col, row);
            TypeKeys(page.Outer(), value);
            PressKey(page.Outer(), Qt::Key_Return);
            EXPECT_EQ(GetCellText(*grid, col, row).toStdString(), value.toStdString())
                << "the value typed did not land in the active cell (" << col << "," << row << ")";
        } else {
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr) << "the keys go to " << FocusName().toStdString() << ", which is no box";
            TypeKeys(page.Outer(), QStringLiteral("1"));
            EXPECT_EQ(box->text().toStdString(), "1") << "the key did not land in " << FocusName().toStdString();
        }
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }

    // The page of the case brought on screen by the route; nullptr (and a failure) when it did not come.
    forms::Form* Show(const GridCase& c, Route route)
    {
        const QString node = NodeOf(c.pageName);
        switch (route) {
        case Route::Tree:
            TreeDoubleClick(node);
            break;
        case Route::TreeAgain:
        case Route::TreeSave:
        case Route::TreeDontSave: {
            forms::Form* page = OpenFromTree(node, c.pageName, c.arrive);
            if (!page)
                return nullptr;
            grid::SpreadGrid& grid = c.grid(*page);
            if (grid.MaxRows() >= 1 && grid.MaxCols() >= 1) {
                const long col = std::max(1L, grid.ActiveCol()), row = std::max(1L, grid.ActiveRow());
                ClickCell(grid, col, row);
                if (route != Route::TreeAgain) {
                    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
                    TypeKeys(grid, ValueFor(grid, col, row));
                    PressKey(grid, Qt::Key_Return);
                    EXPECT_EQ(Joined(boxes.Texts()), "");
                }
            }
            {
                // The tree's double click asks about the page's input before it shows another page.
                RealMessageBoxes boxes(route == Route::TreeSave       ? RealMessageBoxes::Answer::ClickYes
                                       : route == Route::TreeDontSave ? RealMessageBoxes::Answer::ClickNo
                                                                      : RealMessageBoxes::Answer::Enter);
                TreeDoubleClick(QStringLiteral("Topology"));
                EXPECT_EQ(Joined(boxes.Texts()),
                          route == Route::TreeAgain ? "" : Joined({UnsavedInputQuestion(page->Caption())}));
            }
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TreeDoubleClick(node);
            EXPECT_EQ(Joined(boxes.Texts()), "");
            break;
        }
        case Route::Next:
        case Route::Previous: {
            // The page before it and its 다음, or the page after it and its 이전.
            const OrderPage& order = OrderOf(c.pageName);
            const QString neighbour = QString::fromLatin1(route == Route::Next ? order.before : order.after);
            forms::Form* page = OpenFromTree(NodeOf(neighbour), neighbour, {});
            if (!page)
                return nullptr;
            ClickPageButton(*page, route == Route::Next ? "cmdNext" : "cmdPrev");
            break;
        }
        case Route::Borehole: {
            forms::Form* other = OpenFromTree(NodeOf(c.pageName, QStringLiteral("CB002")), c.pageName, {});
            if (!other)
                return nullptr;
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TreeDoubleClick(node);
            EXPECT_EQ(Joined(boxes.Texts()), "");
            break;
        }
        case Route::NewBorehole: {
            forms::Form* page = OpenFromTree(node, c.pageName, c.arrive);
            if (!page)
                return nullptr;
            grid::SpreadGrid& grid = c.grid(*page);
            if (grid.MaxRows() >= 1 && grid.MaxCols() >= 1)
                ClickCell(grid, std::max(1L, grid.ActiveCol()), std::max(1L, grid.ActiveRow()));
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TreeDoubleClick(NodeOf(c.pageName, QStringLiteral("CB002")));
            EXPECT_EQ(Joined(boxes.Texts()), "");
            EXPECT_EQ(PageHoleOf(*page), "P0142CB002");
            break;
        }
        case Route::Sample: {
            forms::Form* page = OpenFromTree(node, c.pageName, {});
            if (!page)
                return nullptr;
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            ChooseSample(*page, 1);
            ChooseSample(*page, 0);
            EXPECT_EQ(Joined(boxes.Texts()), "");
            break;
        }
        case Route::Tab: {
            forms::Form* page = OpenFromTree(node, c.pageName, {});
            if (!page)
                return nullptr;
            forms::SSTab* tabs = TabsOf(*page);
            EXPECT_NE(tabs, nullptr);
            if (!tabs)
                return nullptr;
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            ClickTab(*tabs, TabOf(c) == 0 ? 1 : 0);
            c.arrive(*page);
            EXPECT_EQ(tabs->Tab(), TabOf(c));
            EXPECT_EQ(Joined(boxes.Texts()), "");
            break;
        }
        case Route::Metadata: {
            forms::Form* page = OpenFromTree(node, c.pageName, c.arrive);
            if (!page)
                return nullptr;
            Main().child(2).Action().trigger();
            QApplication::processEvents();
            forms::Instance<Mainmeta>().child(1).Action().trigger();
            QApplication::processEvents();
            break;
        }
        }
        forms::Form* page = Shown(c.pageName);
        EXPECT_NE(page, nullptr) << c.pageName.toStdString() << " is not on screen after the route";
        return page;
    }
};

class KeysWhereShown : public KeysWhereShownSite, public ::testing::WithParamInterface<Param> {};

}  // namespace

TEST_P(KeysWhereShown, TheKeyboardIsAtTheActiveCellDrawnAndTheValueTypedIsStored)
{
    const GridCase& c = Cases()[GetParam().grid];
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Show(c, GetParam().route);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectKeysWhereShown(page->Outer(), false, ShowsGridCells(page->Outer())));
    if (GetParam().route == Route::NewBorehole) {
        // Nothing of CB002 is stored to compare with: the key lands where the screen shows the keys.
        ASSERT_NO_FATAL_FAILURE(TypeAtKeys(*page));
        return;
    }
    ASSERT_NO_FATAL_FAILURE(TypeAndStore(*page));
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPage, KeysWhereShown, ::testing::ValuesIn(Params()), ParamName);

namespace {

class HolePageForANewBorehole : public KeysWhereShownSite {};

}  // namespace

// 시추 공 정보 of CB001 with the keyboard in its empty TM Y box, then CB002 (its Y not known yet either)
// double-clicked in the tree: its page holds the keyboard in its first field, 시추공명, not in the Y box
// carried over, and the first click on another control reaches that control: no "TM(Y)좌표를 숫자로
// 입력하세요" for the empty Y box of the new borehole (its leaving is the program's, not the user's). With
// the real boxes, closed by a timer.
TEST_F(HolePageForANewBorehole, TheFirstFieldHoldsTheKeysAndTheFirstClickReachesItsControl)
{
    // Neither borehole's Y is known yet: the box is empty on both pages.
    ExecOnSite("UPDATE GEO_HEADER SET HOLE_COORDINATE = '3', HOLE_OR_TM_Y = NULL, HOLE_LOCATION_TM_Y = NULL, "
               "HOLE_LOCATION_LATITUDE = NULL, "
               "HOLE_LOCATION_LONGITUDE = NULL");
    struct Case {
        const char* what;
        const char* clicked;       // the control clicked first on CB002's page
        const char* toldAtClick;   // the start of what that click tells; "" for nothing
    };
    const Case cases[] = {
        {"a click into 시추자", "txtBoringBy", ""},
        {"a click on 지도 선택 입력", "cmdHole", "지도의 정확한 위치에서 마우스의 Left Button을 클릭하신 후"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree(QStringLiteral("CB001Hole"), QStringLiteral("frmHole"), {});
        ASSERT_NE(page, nullptr);
        auto* y = page->findChild<forms::TextBox*>(QStringLiteral("txtY"));
        ASSERT_TRUE(y && y->isVisible());
        QTest::mouseClick(y, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), y);

        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        TreeDoubleClick(QStringLiteral("CB002Hole"));
        EXPECT_EQ(Joined(boxes.Texts()), "") << "the page of CB002 told something as it was shown";
        ASSERT_TRUE(page->Visible());
        ASSERT_EQ(PageHoleOf(*page), "P0142CB002");
        ASSERT_NO_FATAL_FAILURE(ExpectKeysWhereShown(page->Outer()));
        EXPECT_EQ(QApplication::focusWidget(), page->findChild<QWidget*>(QStringLiteral("txtHoleNum")))
            << "the keys go to " << FocusName().toStdString();
        ASSERT_TRUE(y->Text().isEmpty()) << y->Text().toStdString();

        QWidget* clicked = page->findChild<QWidget*>(QString::fromLatin1(c.clicked));
        ASSERT_NE(clicked, nullptr);
        QTest::mouseClick(clicked, Qt::LeftButton);
        QApplication::processEvents();
        if (*c.toldAtClick) {
            ASSERT_EQ(boxes.Texts().size(), 1) << Joined(boxes.Texts());
            EXPECT_TRUE(boxes.Texts().front().startsWith(QString::fromUtf8(c.toldAtClick))) << Joined(boxes.Texts());
        } else {
            EXPECT_EQ(Joined(boxes.Texts()), "");
            EXPECT_EQ(QApplication::focusWidget(), clicked) << "the click did not reach " << c.clicked;
        }
        boxes.Clear();
        boxes.SetAnswer(RealMessageBoxes::Answer::ClickNo);
        TreeDoubleClick(QStringLiteral("Topology"));
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

namespace {

// The saves the frame gives a page on show: 파일 → 저장 and the tool bar's 프로젝트 저장.
enum class FrameSave { Menu, Toolbar };

struct SaveParam {
    std::size_t grid;
    FrameSave save;
};

// The first grid of every tab after the first (a page of tabs loads its other tabs' grids too) × both saves.
std::vector<SaveParam> SaveParams()
{
    std::vector<SaveParam> params;
    for (std::size_t k = 0; k < Cases().size(); ++k) {
        const GridCase& c = Cases()[k];
        const auto sameTab = [&c](const GridCase& other) { return other.pageName == c.pageName && TabOf(other) == TabOf(c); };
        if (TabOf(c) > 0 && std::find_if(Cases().begin(), Cases().end(), sameTab) == Cases().begin() + static_cast<long>(k))
            for (FrameSave save : {FrameSave::Menu, FrameSave::Toolbar})
                params.push_back({k, save});
    }
    return params;
}

std::string SaveParamName(const ::testing::TestParamInfo<SaveParam>& info)
{
    return std::string(Cases()[info.param.grid].id) + (info.param.save == FrameSave::Menu ? "_FileSave" : "_ToolbarSave");
}

class KeysAfterFrameSave : public KeysWhereShownSite, public ::testing::WithParamInterface<SaveParam> {};

}  // namespace

// A page on a tab after its first, a value typed into the tab's grid, the page saved by a command of the
// frame; then its stored rows read back into it by its load, as a page let go is loaded anew once a
// command is done (outside the command): the load opens the editors of the grids on the tabs it does not
// show, and none of them keeps the keyboard, nor leaves the page holding it at no control. The keys are at
// the grid the page shows, and a value typed lands in its active cell and is stored.
TEST_P(KeysAfterFrameSave, TheKeysStayAtTheGridShownWhenThePageIsLoadedAgain)
{
    const GridCase& c = Cases()[GetParam().grid];
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Show(c, Route::Tab);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    ClickCell(grid, std::max(1L, grid.ActiveCol()), std::max(1L, grid.ActiveRow()));
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        TypeKeys(grid, ValueFor(grid, grid.ActiveCol(), grid.ActiveRow()));
        PressKey(grid, Qt::Key_Return);
        QApplication::setActiveWindow(&Main().Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main().Outer()));
        if (GetParam().save == FrameSave::Menu) {
            Main().FileSave.Action().trigger();
        } else {
            forms::Toolbar& bar = Main().Toolbar;
            QTest::mouseClick(bar.widgetForAction(&bar.Buttons(4).Action()), Qt::LeftButton);
        }
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "") << "the save told something";
    }
    ASSERT_NO_FATAL_FAILURE(ExpectKeysWhereShown(page->Outer(), false, true));
    auto& data = dynamic_cast<DataPage&>(*page);
    data.InitArray();
    data.Setting();
    forms::SSTab* tabs = TabsOf(*page);
    ASSERT_NE(tabs, nullptr);
    tabs->SetTab(TabOf(c));
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(ExpectKeysWhereShown(page->Outer(), false, true));
    ASSERT_NO_FATAL_FAILURE(TypeAndStore(*page));
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryTabbedGrid, KeysAfterFrameSave, ::testing::ValuesIn(SaveParams()), SaveParamName);
