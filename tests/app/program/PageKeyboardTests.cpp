// Where the keyboard is on a page the program brings on screen, by every route: the tree (after the page
// was left by 다음, with the question about input on another page or on the page itself answered 저장 or
// 저장 안 함), the page order's 다음 and 이전. A page without a grid holds the keyboard in the field its own
// code names, else in its first field, never in the box the user was in on an earlier visit; a page with
// a grid holds it in the grid that shows the active cell. After a command of the frame (파일 → 저장) that a page refused with a box
// about a cell, the keyboard is at that cell. Each key goes to whatever has the focus, as a user's.

#include "tests/app/program/KeysWhereShown.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "platform/forms/Bars.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// How the page comes on screen again, once the user has used a field (or a cell) of it.
enum class Route {
    TreeAfterNext,          // left by 다음, opened from the tree
    TreeAfterNextSave,      // left by 다음, input typed elsewhere, opened from the tree: 저장
    TreeAfterNextDontSave,  // the same, 저장 안 함
    OwnNodeSave,            // input typed on the page, its own node double-clicked: 저장
    OwnNodeDontSave,        // the same, 저장 안 함
    Previous,               // left by 다음, back by the next page's 이전
    NextFromBefore,         // the page before it opened from the tree, its 다음
};

const char* RouteName(Route route)
{
    switch (route) {
    case Route::TreeAfterNext: return "TreeAfterNext";
    case Route::TreeAfterNextSave: return "TreeAfterNextSave";
    case Route::TreeAfterNextDontSave: return "TreeAfterNextDontSave";
    case Route::OwnNodeSave: return "OwnNodeSave";
    case Route::OwnNodeDontSave: return "OwnNodeDontSave";
    case Route::Previous: return "Previous";
    case Route::NextFromBefore: return "NextFromBefore";
    }
    return "";
}

bool ByTree(Route route)
{
    return route == Route::TreeAfterNext || route == Route::TreeAfterNextSave || route == Route::TreeAfterNextDontSave ||
           route == Route::OwnNodeSave || route == Route::OwnNodeDontSave;
}

struct Cell {
    long col = 0;
    long row = 0;
};

// A page: its node, the field the user uses (a box's name) or the grid (a cell clicked), the page its
// 다음 opens, and the node and page before it whose 다음 opens it (none for the first page); for a page
// without a grid, its first field too.
struct PageCase {
    const char* id;
    QString node;
    QString pageName;
    QString field;  // empty: a grid page
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    Cell cell;
    QString nextPage;
    QString beforeNode;
    QString beforePage;
    QString first = {};
};

struct Param {
    std::size_t page;
    Route route;
};

const std::vector<PageCase>& Pages()
{
    static const std::vector<PageCase> pages{
        {"Project", "Project", "frmProject", "txtConst", {}, {}, "frmTopo", "", "", "txtPName"},
        {"Hole", "CB001Hole", "frmHole", "txtBoringBy", {}, {}, "frmSelectClass", "Topology", "frmTopo", "txtHoleNum"},
        {"Layers", "CB001Layer", "frmLayerInfo", "",
         [](forms::Form& f) -> grid::SpreadGrid& { return *f.findChild<grid::SpreadGrid*>("fpSpread"); }, {2, 2},
         "frmLabInfo", "CB001Class", "frmSelectClass"},
        {"FieldTests", "CB001Lab", "frmLabInfo", "",
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmLabInfo&>(f).TestGrid(0); }, {2, 2},
         "frmSampleInfo", "CB001Layer", "frmLayerInfo"},
    };
    return pages;
}

std::vector<Param> Params()
{
    std::vector<Param> params;
    for (std::size_t i = 0; i < Pages().size(); ++i)
        for (Route route : {Route::TreeAfterNext, Route::TreeAfterNextSave, Route::TreeAfterNextDontSave, Route::OwnNodeSave,
                            Route::OwnNodeDontSave, Route::Previous, Route::NextFromBefore})
            if (route != Route::NextFromBefore || !Pages()[i].beforeNode.isEmpty())
                params.push_back({i, route});
    return params;
}

void PrintTo(const Param& p, std::ostream* os) { *os << Pages()[p.page].id << " " << RouteName(p.route); }

std::string ParamName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(Pages()[info.param.page].id) + "_" + RouteName(info.param.route);
}

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

// The text of a one-line or a multi-line box.
QString TextOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        return lines->toPlainText();
    return QStringLiteral("<no box>");
}

bool ReadOnly(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->isReadOnly();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        return lines->isReadOnly();
    return true;
}

class PageKeyboardSite : public StoredTestsSite {
protected:
    void SetUp() override
    {
        StoredTestsSite::SetUp();
        // CB001's header complete, so that the borehole page's 다음 saves it.
        ExecOnSite("UPDATE GEO_HEADER SET HOLE_ADMINISTRATIVE_DISTRICT = '110002을지로 1가', HOLE_COORDINATE = '3', "
                   "HOLE_BORING_BY = '김시추', HOLE_INSPECTED_BY = '이조사', HOLE_DATE_FROM = '2007-05-01', "
                   "HOLE_DATE_TO = '2007-05-20', HOLE_DIA = 'NX', HOLE_BORING_METHOD = '와이어라인', "
                   "HOLE_BORING_MACHINE = 'YBM', HOLE_OR_TM_X = 200000, HOLE_OR_TM_Y = 450000 "
                   "WHERE HOLE_CODE = 'P0142CB001'");
        // The project's row complete, so that the project page's 다음 saves it.
        ExecOnSite("update GEO_PROJECT_INFO set CLASS_CODE = '0102', INSTRUCTION_NAME = '도로', "
                   "INSTRUCTION_DESC = '10+200~12+400', CONSTRUCTION_NAME = "
                   "(select CONSTRUCTION_NAME from GEO_CONSTRUCTION order by CONSTRUCTION_CODE limit 1), "
                   "PROJECT_MASTER_COMPANY = '한국도로공사', PROJECT_WORK_COMPANY = '한빛지질', "
                   "PROJECT_START_DATE = '2007-05-01', PROJECT_END_DATE = '2007-06-01', PROJECT_RANGE = '2.2', "
                   "PROJECT_START_SPOT = '110002태평로', PROJECT_END_SPOT = '110002명동 1가', "
                   "PRO_GOAL = '지반 조사'");
    }

    // A button of the page clicked with the mouse; no box is expected.
    static void ClickButton(forms::Form& page, const char* name) { keyswhereshown::ClickPageButton(page, name); }

    static forms::Form* Shown(const QString& name)
    {
        forms::Form* page = LoadedDataPage(name);
        return page && page->Visible() ? page : nullptr;
    }

    // The field or cell of the case used as a user uses it: a click into it.
    static void Use(const PageCase& c, forms::Form& page)
    {
        if (c.field.isEmpty()) {
            ClickCell(c.grid(page), c.cell.col, c.cell.row);
            return;
        }
        QWidget* box = page.findChild<QWidget*>(c.field);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box) << "the click did not reach " << c.field.toStdString();
    }

    // Input given on the page: a value typed into its field, or into its cell with Return.
    static void GiveInput(const PageCase& c, forms::Form& page)
    {
        if (c.field.isEmpty()) {
            grid::SpreadGrid& grid = c.grid(page);
            ClickCell(grid, c.cell.col, c.cell.row);
            TypeKeys(grid, "7");
            PressKey(grid, Qt::Key_Return);
            return;
        }
        QWidget* box = page.findChild<QWidget*>(c.field);
        QTest::mouseClick(box, Qt::LeftButton);
        PressKey(*box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(*box, "typed");
    }
};

class PageKeyboard : public PageKeyboardSite, public ::testing::WithParamInterface<Param> {};

TEST_P(PageKeyboard, ThePageShownHoldsTheKeyboardWhereItShowsItsFieldOrCell)
{
    const PageCase& c = Pages()[GetParam().page];
    const Route route = GetParam().route;
    if (c.pageName == "frmHole" && route == Route::OwnNodeSave)
        GTEST_SKIP() << "the borehole page saved and shown again is not activated again on the offscreen platform";
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, {});
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(Use(c, *page));

    switch (route) {
    case Route::TreeAfterNext:
    case Route::TreeAfterNextSave:
    case Route::TreeAfterNextDontSave:
    case Route::Previous: {
        ASSERT_NO_FATAL_FAILURE(ClickButton(*page, "cmdNext"));
        forms::Form* next = Shown(c.nextPage);
        ASSERT_NE(next, nullptr) << "다음 did not open " << c.nextPage.toStdString();
        if (route == Route::Previous) {
            ASSERT_NO_FATAL_FAILURE(ClickButton(*next, "cmdPrev"));
            break;
        }
        if (route != Route::TreeAfterNext) {
            // Input on another page, which the tree asks about.
            forms::Form* topo = OpenFromTree("Topology", "frmTopo", {});
            ASSERT_NE(topo, nullptr);
            auto* remark = topo->findChild<QPlainTextEdit*>("txtRemark");
            ASSERT_NE(remark, nullptr);
            QTest::mouseClick(remark->viewport(), Qt::LeftButton);
            TypeKeys(*remark, "outcrop");
        }
        RealMessageBoxes boxes(route == Route::TreeAfterNextSave ? RealMessageBoxes::Answer::ClickYes
                                                                 : RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode(c.node);
        EXPECT_EQ(boxes.Texts().size(), route == Route::TreeAfterNext ? 0 : 1) << Joined(boxes.Texts());
        break;
    }
    case Route::OwnNodeSave:
    case Route::OwnNodeDontSave: {
        ASSERT_NO_FATAL_FAILURE(GiveInput(c, *page));
        RealMessageBoxes boxes(route == Route::OwnNodeSave ? RealMessageBoxes::Answer::ClickYes
                                                           : RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode(c.node);
        EXPECT_EQ(Joined(boxes.Texts()), Joined({UnsavedInputQuestion(page->Caption())}));
        break;
    }
    case Route::NextFromBefore: {
        forms::Form* before = OpenFromTree(c.beforeNode, c.beforePage, {});
        ASSERT_NE(before, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickButton(*before, "cmdNext"));
        break;
    }
    }
    ASSERT_TRUE(page->Visible()) << c.pageName.toStdString() << " is not on screen";
    // The window system activates the page in its own time, as a desktop's does.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer(), 5000)) << "the page is not the active window";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "the keyboard is at no control";
    ASSERT_TRUE(page->isAncestorOf(focus)) << "the keys go to " << FocusName().toStdString();

    if (!c.field.isEmpty()) {
        // By the tree the page's first field holds the keys, not the box used on the visit before; the page
        // order's own routes name the field their page begins with.
        if (ByTree(route))
            EXPECT_EQ(focus, page->findChild<QWidget*>(c.first)) << "the keys go to " << FocusName().toStdString();
        ASSERT_FALSE(qobject_cast<QAbstractButton*>(focus)) << "the keys go to the button " << FocusName().toStdString();
        ASSERT_FALSE(ReadOnly(focus)) << "the keys go to " << FocusName().toStdString();
        // The box shows its whole text selected: the value typed replaces it.
        TypeKeys(*focus, "NEW");
        EXPECT_EQ(TextOf(focus).toStdString(), "NEW") << FocusName().toStdString();
    } else {
        grid::SpreadGrid& grid = c.grid(*page);
        ASSERT_TRUE(focus == &grid || grid.isAncestorOf(focus)) << "the keys go to " << FocusName().toStdString();
        const long col = grid.ActiveCol(), row = grid.ActiveRow();
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        TypeKeys(grid, "3");
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, col, row).toStdString(), "3") << "cell " << col << "," << row;
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, PageKeyboard, ::testing::ValuesIn(Params()), ParamName);

// The answer to the question about the field test page's unsaved input, asked by a double click on the
// page's own node in the tree.
enum class Answer { Save, DontSave, Cancel };

const char* AnswerName(Answer answer)
{
    switch (answer) {
    case Answer::Save: return "Save";
    case Answer::DontSave: return "DontSave";
    case Answer::Cancel: return "Cancel";
    }
    return "";
}

// Where the keyboard was on the page when the user left it for the tree: in a cell of the tab's grid, or
// (on the water-pressure and permeability tabs) in the steps or readings grid below the list while it
// shows no row, the test marked having none.
enum class KeysLast { TabCell, EmptySubGrid };

struct TabAnswer {
    int tab;
    KeysLast last;
    Answer answer;
};

std::vector<TabAnswer> TabAnswers()
{
    std::vector<TabAnswer> cases;
    for (int tab = 0; tab <= 8; ++tab)
        for (Answer answer : {Answer::Save, Answer::DontSave, Answer::Cancel}) {
            cases.push_back({tab, KeysLast::TabCell, answer});
            if (tab == 4 || tab == 5)
                cases.push_back({tab, KeysLast::EmptySubGrid, answer});
        }
    return cases;
}

std::string TabAnswerName(const ::testing::TestParamInfo<TabAnswer>& info)
{
    return "Tab" + std::to_string(info.param.tab) + (info.param.last == KeysLast::EmptySubGrid ? "_EmptySubGrid" : "") +
           "_" + AnswerName(info.param.answer);
}

class FieldTestTabsAfterQuestion : public PageKeyboardSite, public ::testing::WithParamInterface<TabAnswer> {};

// 기본현장시험정보 on each of its tabs with input typed (a cell's value typed over again), left for the
// tree by a double click on its own node, the real question answered 저장, 저장 안 함 or 취소: the page is
// shown on the tab it shows, active, and the keys go to a grid of that tab that shows cells, at its active
// cell, never to a grid of the page that shows no row (the steps of a test without any) nor to one of
// another tab.
TEST_P(FieldTestTabsAfterQuestion, TheKeysGoToAGridOfTheTabShownAtItsActiveCell)
{
    const TabAnswer c = GetParam();
    // The third water-pressure and permeability tests have no steps or readings.
    ExecOnSite("DELETE FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W03'");
    ExecOnSite("DELETE FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E03'");
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmLabInfo*>(OpenFromTree("CB001Lab", "frmLabInfo", {}));
    ASSERT_NE(page, nullptr);
    ClickTab(page->SSTab, c.tab);
    ASSERT_EQ(page->SSTab.Tab(), c.tab);
    grid::SpreadGrid& grid = page->fpSpread(c.tab);
    ASSERT_GT(grid.MaxRows(), 0) << "tab " << c.tab << " shows no row";
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        // A value typed over with what the cell holds: input, which every check passes.
        const long col = c.tab == 4 || c.tab == 5 || c.tab == 6 ? 3 : 2;
        ClickCell(grid, col, 1);
        TypeKeys(grid, GetCellText(grid, col, 1));
        PressKey(grid, Qt::Key_Return);
        if (c.last == KeysLast::EmptySubGrid) {
            grid::SpreadGrid& sub = page->fpSpread(c.tab == 4 ? 9 : 10);
            ClickCell(grid, col, 3);
            ASSERT_EQ(sub.MaxRows(), 0) << "the third test shows its rows";
            QTest::mouseClick(sub.viewport(), Qt::LeftButton, {}, sub.viewport()->rect().center());
            QApplication::processEvents();
            // A grid without a row takes no keys: the keyboard stays in the list, at the cell drawn active.
            const QWidget* holder = QApplication::focusWidget();
            ASSERT_TRUE(holder && (holder == &grid || grid.isAncestorOf(holder)))
                << "the keys go to " << FocusName().toStdString();
        }
        ASSERT_EQ(Joined(boxes.Texts()), "");
    }
    ASSERT_TRUE(forms::InputTyped(*page));

    RealMessageBoxes boxes(c.answer == Answer::Save       ? RealMessageBoxes::Answer::ClickYes
                           : c.answer == Answer::DontSave ? RealMessageBoxes::Answer::ClickNo
                                                          : RealMessageBoxes::Answer::ClickCancel);
    DoubleClickNode("CB001Lab");
    EXPECT_EQ(Joined(boxes.Texts()), Joined({UnsavedInputQuestion(page->Caption())}));
    ASSERT_TRUE(page->Visible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer(), 5000)) << "the page is not the active window";
    const int shown = page->SSTab.Tab();
    if (c.answer == Answer::Cancel)
        EXPECT_EQ(shown, c.tab);
    QWidget* focus = QApplication::focusWidget();
    grid::SpreadGrid* holding = nullptr;
    for (int k = 0; k <= 10; ++k)
        if (focus && (focus == &page->fpSpread(k) || page->fpSpread(k).isAncestorOf(focus)))
            holding = &page->fpSpread(k);
    ASSERT_NE(holding, nullptr) << "the keys go to " << FocusName().toStdString();
    EXPECT_TRUE(holding->isVisible());
    EXPECT_GT(holding->MaxRows(), 0) << "the keys go to " << holding->objectName().toStdString()
                                     << ", which shows no row";
    EXPECT_TRUE(holding == &page->fpSpread(shown) || (shown == 4 && holding == &page->fpSpread(9)) ||
                (shown == 5 && holding == &page->fpSpread(10)))
        << "the keys go to a grid of another tab than " << shown;
    EXPECT_GE(holding->ActiveRow(), 1);
    EXPECT_LE(holding->ActiveRow(), holding->MaxRows());
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryTab, FieldTestTabsAfterQuestion, ::testing::ValuesIn(TabAnswers()), TabAnswerName);

class BoxShownAgain : public PageKeyboardSite {};

// A page left from the tree with the keyboard in one of its boxes (the text clicked into, the caret
// where the click put it, or a text typed and saved by the question's 저장), then opened again from the
// tree: the page's first field holds the keyboard, not the box of the visit before, with its whole text
// selected, so that the first key typed replaces it, as when the box is entered with Tab, rather than
// going in front of the text.
TEST_F(BoxShownAgain, TheFirstFieldTakesTheKeyboardWithItsTextSelected)
{
    struct Case {
        const char* what;
        const char* node;
        const char* page;
        const char* box;
        const char* typed;  // typed over the box's text before the page is left; nullptr: only clicked into
        const char* away;   // the node double-clicked to leave the page
        const char* first;  // the page's first field
    };
    const Case cases[] = {
        {"시추공명, clicked into", "CB001Hole", "frmHole", "txtHoleNum", nullptr, "Topology", "txtHoleNum"},
        {"시추자, typed and saved", "CB001Hole", "frmHole", "txtBoringBy", "박시추", "Topology", "txtHoleNum"},
        {"비고 of 지형지질 정보, typed and saved", "Topology", "frmTopo", "txtRemark", "구릉 말단부", "Project", "txtTopography"},
        {"공사명 of 프로젝트 정보, typed and saved", "Project", "frmProject", "txtConst", "교량기초", "Topology", "txtPName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree(c.node, c.page, {});
        ASSERT_NE(page, nullptr);
        QWidget* box = page->findChild<QWidget*>(c.box);
        ASSERT_NE(box, nullptr);
        QWidget* clicked = qobject_cast<QPlainTextEdit*>(box) ? qobject_cast<QPlainTextEdit*>(box)->viewport() : box;
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(clicked->width() - 4, clicked->height() / 2));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box) << "the click did not reach " << c.box;
        if (c.typed) {
            PressKey(*box, Qt::Key_A, Qt::ControlModifier);
            TypeKeys(*box, QString::fromUtf8(c.typed));
        }
        QWidget* first = page->findChild<QWidget*>(c.first);
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(TextOf(box).isEmpty());
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
            DoubleClickNode(c.away);
            EXPECT_EQ(boxes.Texts().size(), c.typed ? 1 : 0) << Joined(boxes.Texts());
            boxes.Clear();
            DoubleClickNode(c.node);
            EXPECT_EQ(Joined(boxes.Texts()), "");
        }
        ASSERT_TRUE(page->Visible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer(), 5000)) << "the page is not the active window";
        ASSERT_EQ(QApplication::focusWidget(), first) << "the keys go to " << FocusName().toStdString();
        const QString text = TextOf(first);
        ASSERT_FALSE(text.isEmpty());
        TypeKeys(*first, "J");
        EXPECT_EQ(TextOf(first).toStdString(), "J") << "the key did not replace " << text.toStdString();
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode(c.away);
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

class FrameCommandKeyboard : public PageKeyboardSite {};

// 파일 → 저장 refused by the page's check about a cell of its grid: the real box is shown over the main
// window the command came from, and once it is answered the keyboard is at the cell the box names, on
// the page: the entry typed next (a list's letters, a number) goes there and the next save stores it.
TEST_F(FrameCommandKeyboard, AfterASaveRefusedForACellTheKeysGoToThatCell)
{
    struct Case {
        const char* what;
        const char* emptied;  // the SQL that leaves a cell to refuse
        long col, row;
        const char* told;
        const char* typed;
        const char* stored;   // the query of what the next save stores
    };
    const Case cases[] = {
        {"an empty USCS", "UPDATE GEO_SAMPLE_INFO SET SAMPLE_USCS = NULL WHERE SAMPLE_CODE LIKE '%SS02'", 3, 2,
         "2번째 지반분류코드를 선택 하세요!", "MR", "SELECT SAMPLE_USCS FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE LIKE '%SS02'"},
        {"an empty Gs", "UPDATE GEO_SAMPLE_INFO SET SAMPLE_GS = NULL WHERE SAMPLE_CODE LIKE '%UD01'", 4, 1,
         "1번째 비중을 입력하세요!", "2.65", "SELECT SAMPLE_GS FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE LIKE '%UD01'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main().CloseProject();
        ExecOnSite("UPDATE GEO_SAMPLE_INFO SET SAMPLE_USCS = 'CL', SAMPLE_GS = 2.7, SAMPLE_WC = 30, SAMPLE_LL = 45, "
                   "SAMPLE_PI = 15, SAMPLE_RD = 1.85 WHERE HOLE_CODE = 'P0142CB001'");
        ExecOnSite(QString::fromUtf8(c.emptied));
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree("CB001Meterial", "frmMeterial", {});
        ASSERT_NE(page, nullptr);
        auto* grid = page->findChild<grid::SpreadGrid*>();
        ASSERT_NE(grid, nullptr);
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            // The command comes from the main window, as a click on its menu or tool bar makes it.
            QApplication::setActiveWindow(&Main().Outer());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Main().Outer()));
            Main().FileSave.Action().trigger();
            QApplication::processEvents();
            ASSERT_EQ(Joined(boxes.Texts()), c.told);
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer(), 5000)) << "the page is not the active window";
        EXPECT_EQ(grid->ActiveCol(), c.col);
        EXPECT_EQ(grid->ActiveRow(), c.row);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus))) << "the keys go to " << FocusName().toStdString();
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TypeKeys(*grid, QString::fromUtf8(c.typed));
            PressKey(*grid, Qt::Key_Return);
            EXPECT_EQ(GetCellText(*grid, c.col, c.row).toStdString(), c.typed);
            Main().FileSave.Action().trigger();
            QApplication::processEvents();
            EXPECT_EQ(Joined(boxes.Texts()), "");
        }
        EXPECT_EQ(SiteRows(QString::fromUtf8(c.stored)), QStringList{QString::fromUtf8(c.typed)});
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// A save from the frame that stores the page (파일 → 저장, the tool bar's 프로젝트 저장): the menu or the
// tool bar had the keyboard for the command, and the page takes it back at its active cell, so that the
// next value typed lands there and is stored by the next save (the keys used to stay in the tree, where
// Down moved its selection).
TEST_F(FrameCommandKeyboard, AfterASaveTheKeysGoBackToThePageAtItsActiveCell)
{
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"파일 → 저장", [] { Main().FileSave.Action().trigger(); }},
        {"프로젝트 저장",
         [] {
             forms::Toolbar& bar = Main().Toolbar;
             QTest::mouseClick(bar.widgetForAction(&bar.Buttons(4).Action()), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree("CB001Layer", "frmLayerInfo", {});
        ASSERT_NE(page, nullptr);
        auto* grid = page->findChild<grid::SpreadGrid*>();
        ASSERT_NE(grid, nullptr);
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(*grid, 2, 1);
        TypeKeys(*grid, "4.5");
        PressKey(*grid, Qt::Key_Return);
        QApplication::setActiveWindow(&Main().Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main().Outer()));
        c.save();
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "");
        EXPECT_EQ(SiteRows("SELECT LAYER_DEPTH_TO FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"), QStringList{"4.5"});
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer(), 5000)) << "the page is not the active window";
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus))) << "the keys go to " << FocusName().toStdString();
        PressKey(*grid, Qt::Key_Left);
        ASSERT_EQ(grid->ActiveCol(), 1);
        TypeKeys(*grid, "0.5");
        PressKey(*grid, Qt::Key_Return);
        c.save();
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "");
        EXPECT_EQ(SiteRows("SELECT LAYER_DEPTH_FROM FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"),
                  QStringList{"0.5"});
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
