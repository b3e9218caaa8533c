// The keys after the program has acted: an editor or a list the page opened, a message it showed, a
// window it showed. The next key is the user's and goes to the cell shown active: an editor the page
// opened with nothing typed into it stands for its cell (the keys that move the active cell move it, the
// first character replaces the text), a list changes only by a choice of the user, and a command that
// showed a box gives the keyboard back to the cell it named.
#include "tests/platform/grid/SpreadGridFixture.h"

#include "platform/forms/Interaction.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/vb/VbDispatch.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <utility>

namespace {

class SpreadGridAfterActsTest : public SpreadGridTest {
protected:
    void SetUp() override
    {
        SpreadGridTest::SetUp();
        Refill();
    }
    // Every cell "<col><row>", no editor open, nothing recorded.
    void Refill()
    {
        grid->SetEditMode(false);
        for (long r = 1; r <= 4; ++r)
            for (long c = 1; c <= 3; ++c)
                grid->SetText(c, r, QStringLiteral("%1%2").arg(c).arg(r));
        events.clear();
        grid->setFocus();
    }
    void TearDown() override
    {
        grid::SetListTextRefusedObserver({});
        grid::SetEditTakenBackObserver({});
        SpreadGridTest::TearDown();
    }
    // The page opens the cell for typing, as the pages do after a click, a change or a load.
    void PageOpens(long col, long row)
    {
        grid->SetActiveCell(col, row);
        grid->SetEditMode(true);
        ASSERT_TRUE(grid->EditMode());
    }
    void KeyWith(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key, modifiers);
        QCoreApplication::processEvents();
    }
    // A list of samples in column 2, its header "시료종류".
    void ListInColumnTwo()
    {
        grid->SetColHeaderRows(1);
        grid->SetText(2, 0, QStringLiteral("시료종류"));
        grid->SetCol(2);
        grid->SetRow(-1);
        grid->SetCellType(grid::CellTypeComboBox);
        grid->SetTypeComboBoxList(QStringLiteral("표준관입시료\t불교란시료\t매립토층\tGranite"));
        for (long r = 1; r <= 4; ++r)
            grid->SetText(2, r, QStringLiteral("표준관입시료"));
    }
    QComboBox* OpenList() const { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }
};

// Keys that move the active cell, on an editor the page opened at (2, 2) with nothing typed into it: the
// editor closes, the active cell moves as without one, and the next value typed goes there whole.
TEST_F(SpreadGridAfterActsTest, AnEditorThePageOpenedTakesTheMovingKeysAsTheCellDoes)
{
    struct Route {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        long col, row;
    };
    const Route routes[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier, 1, 2},
        {"End", Qt::Key_End, Qt::NoModifier, 3, 2},
        {"Left", Qt::Key_Left, Qt::NoModifier, 1, 2},
        {"Right", Qt::Key_Right, Qt::NoModifier, 3, 2},
        {"Up", Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, 3},
        {"ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"ctrl+End", Qt::Key_End, Qt::ControlModifier, 3, 4},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 2, 4},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 2, 1},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        Refill();
        PageOpens(2, 2);
        KeyWith(Qt::Key_Shift, Qt::ShiftModifier);  // a modifier alone types nothing
        KeyWith(route.key, route.modifiers);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->ActiveCol(), route.col);
        EXPECT_EQ(grid->ActiveRow(), route.row);
        Type("9");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(route.col, route.row), QStringLiteral("9"));
        if (route.col != 2 || route.row != 2)
            EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("22")) << "the value went into the editor";
        EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", route.col, route.row, "9"}}));
    }
}

// Home in a grid whose first data column is a hidden code column stops at the first column shown.
TEST_F(SpreadGridAfterActsTest, HomeStopsAtTheFirstColumnShown)
{
    grid->SetCol(1);
    grid->SetColHidden(true);
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        PageOpens(3, 3);
        KeyWith(Qt::Key_Home, modifiers);
        EXPECT_EQ(grid->ActiveCol(), 2);
        EXPECT_EQ(grid->ActiveRow(), modifiers == Qt::ControlModifier ? 1 : 3);
    }
}

// The first character typed into an editor the page opened replaces its text, also when the selection it
// opened with was lost to a change of focus (a page opened again, a window shown over it).
TEST_F(SpreadGridAfterActsTest, TheFirstCharacterTypedReplacesTheTextOfAnEditorThePageOpened)
{
    PageOpens(2, 2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->deselect();
    editor->end(false);
    Type("7");
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("7"));
    // Typed into, it is a text box: Home goes to the start of its text, not to another cell.
    Key(Qt::Key_Home);
    Type("1");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("17"));
    EXPECT_EQ(grid->ActiveCol(), 2);
}

// A list the page opened changes only by a choice of the user: Up and Down move the active cell, Alt+Down
// opens the list, letters typed choose the entry they begin.
TEST_F(SpreadGridAfterActsTest, AListThePageOpenedChangesOnlyByAChoiceOfTheUser)
{
    ListInColumnTwo();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        PageOpens(2, 2);
        ASSERT_NE(OpenList(), nullptr);
        KeyWith(key, Qt::NoModifier);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->ActiveRow(), key == Qt::Key_Up ? 1 : 3);
        for (long r = 1; r <= 4; ++r)
            EXPECT_EQ(grid->GetText(2, r), QStringLiteral("표준관입시료"));
    }
    EXPECT_TRUE(Named("ComboSelChange").empty());

    PageOpens(2, 2);
    QComboBox* list = OpenList();
    ASSERT_NE(list, nullptr);
    KeyWith(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(list->view()->isVisible()) << "Alt+Down did not open the list";
    list->hidePopup();
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("표준관입시료"));

    // Letters, in any case, as they are typed: "gr" chooses Granite.
    grid->SetActiveCell(2, 3);
    Type("gr");
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("Granite"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Named("ComboSelChange"), (std::vector<Event>{{"ComboSelChange", 2, 3, "Granite"}}));
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 2, 3, "Granite"}}));
}

// Text that begins no entry is refused whole, the list named: the cell, and a cell the typing's handlers
// wrote, give back their values of before the typing, and no Change follows; the program is told of the
// typing taken back, which it forgets as input.
TEST_F(SpreadGridAfterActsTest, TextThatBeginsNoEntryOfAListIsRefusedNamingTheList)
{
    ListInColumnTwo();
    struct Refusal {
        long col, row;
        QString list, typed;
    };
    std::vector<Refusal> refusals;
    grid::SetListTextRefusedObserver([&](SpreadGrid&, long col, long row, const QString& list, const QString& typed) {
        refusals.push_back({col, row, list, typed});
    });
    std::vector<std::pair<long, long>> takenBack;
    grid::SetEditTakenBackObserver([&](SpreadGrid&, long col, long row) { takenBack.emplace_back(col, row); });
    grid->ComboSelChange = [this](long c, long r) {
        events.push_back({"ComboSelChange", c, r, grid->GetText(c, r)});
        grid->SetText(3, r, grid->GetText(c, r));  // the page fills the next cell from the choice
    };
    // Refused whole as the typing ends, by Return or an arrow: "매" and "매립" chose 매립토층 on the way, "gra"
    // Granite; the letters after the text began no entry add to it.
    for (const char* typed : {"매립층", "graphite", "x"}) {
        SCOPED_TRACE(typed);
        refusals.clear();
        takenBack.clear();
        events.clear();
        grid->SetActiveCell(2, 2);
        TypeKeys(*grid, QString::fromUtf8(typed));
        EXPECT_TRUE(refusals.empty()) << "refused before the typing ended";
        Key(typed[0] == 'x' ? Qt::Key_Up : Qt::Key_Return);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals.front().list, QStringLiteral("시료종류"));
        EXPECT_EQ(refusals.front().typed, QString::fromUtf8(typed));
        EXPECT_EQ(refusals.front().row, 2);
        EXPECT_EQ(takenBack, (std::vector<std::pair<long, long>>{{2, 2}}));
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("표준관입시료"));
        EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("32")) << "what the choice on the way wrote stays";
        EXPECT_TRUE(Named("Change").empty());
        // The keys after the refusal act on the cells again, from the cell refused (Up did not leave it).
        EXPECT_EQ(grid->ActiveRow(), 2);
        Key(Qt::Key_Down);
        EXPECT_EQ(grid->ActiveRow(), 3);
    }
}

// A command (a button's handler) that names a cell and shows a real box: once it is over the grid holds
// the keyboard at that cell, whichever came first, and the next value typed replaces the cell's text.
// A command that gave the focus to a box of its own, or named a cell in another window, leaves it there.
TEST_F(SpreadGridAfterActsTest, ACommandThatShowedABoxLeavesTheKeyboardAtTheCellItNamed)
{
    auto* button = new QPushButton(QStringLiteral("다음"), &window);
    auto* box = new QLineEdit(&window);
    window.layout()->addWidget(button);
    window.layout()->addWidget(box);
    QWidget other;
    enum class Order { NameThenTell, TellThenName, NameTellFocusBox, NameInOtherWindow };
    Order order = Order::NameThenTell;
    QObject::connect(button, &QPushButton::clicked, [&] {
        const vb::DispatchLevel handler;  // the button's handler, as the forms raise it
        const auto name = [&] { grid->SetActiveCell(3, 4); };
        const auto tell = [&] { forms::MsgBox(QStringLiteral("숫자를 입력하세요")); };
        switch (order) {
        case Order::NameThenTell: name(); tell(); break;
        case Order::TellThenName: tell(); name(); break;
        case Order::NameTellFocusBox:
            name();
            tell();
            vb::KeyboardPlaced();
            box->setFocus();
            break;
        case Order::NameInOtherWindow:
            name();
            vb::NoteProgramActed(&other);
            break;
        }
    });
    for (const Order o : {Order::NameThenTell, Order::TellThenName, Order::NameTellFocusBox, Order::NameInOtherWindow}) {
        SCOPED_TRACE(static_cast<int>(o));
        order = o;
        grid->SetActiveCell(1, 1);
        RealMessageBoxes boxes;
        boxes.GiveActivationBackLater();
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->ActiveCol(), 3);
        EXPECT_EQ(grid->ActiveRow(), 4);
        QWidget* focus = QApplication::focusWidget();
        if (o == Order::NameTellFocusBox) {
            EXPECT_EQ(focus, box);
            continue;
        }
        if (o == Order::NameInOtherWindow) {
            EXPECT_EQ(focus, button);
            continue;
        }
        if (focus != grid) {
            ADD_FAILURE() << "the keyboard is not at the cell named";
            continue;  // the keys would go to the button
        }
        Type("5");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(3, 4), QStringLiteral("5"));
        grid->SetText(3, 4, QStringLiteral("34"));
    }
}

// A command on the page that shows two boxes one after the other, as a cell's two checks do, while the
// window manager gives the activation back to the window under a box only a moment after it closes: the
// second box comes while no window is active, yet it sits over the page as the first did, not over the
// frame that owns the page. Once the command is over the page is the active window again, its grid holds
// the keyboard at the cell the command named, and the value typed next lands there.
TEST_F(SpreadGridAfterActsTest, AfterTwoBoxesOfOneCommandThePageAndItsCellHoldTheKeyboard)
{
    QWidget frame;
    frame.setObjectName(QStringLiteral("frame"));
    frame.resize(800, 600);
    auto* tree = new QLineEdit(&frame);  // a field of the frame the keys could go to
    frame.show();
    forms::SetOwnerWindow(&frame);
    auto* button = new QPushButton(QStringLiteral("다음"), &window);
    window.layout()->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [&] {
        const vb::DispatchLevel handler;  // the button's handler, as the forms raise it
        grid->SetActiveCell(3, 4);
        forms::MsgBox(QStringLiteral("숫자를 입력하세요"));
        forms::MsgBox(QStringLiteral("입력된 심도값이 최대값을 넘겼습니다."));
    });
    window.raise();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tree->setFocus();  // the frame's field, used last there
    {
        RealMessageBoxes boxes;
        boxes.GiveActivationBackLater();
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(100);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts().size(), 2);
    }
    forms::SetOwnerWindow(nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &window)
        << "the active window is " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the keyboard is on " << FocusName().toStdString();
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(3, 4), QStringLiteral("5"));
}

}  // namespace

namespace {

// A window shown by a command that names no cell in it (a page kept loaded and shown again) holds the
// keyboard in the first grid it shows, at the active cell it kept; a command that gave a control the
// focus leaves it there.
TEST_F(SpreadGridAfterActsTest, AWindowShownTakesTheKeysInItsGridAtTheCellItKept)
{
    auto* box = new QLineEdit(&window);
    window.layout()->addWidget(box);
    grid->SetActiveCell(2, 3);
    for (const bool boxFocused : {false, true}) {
        SCOPED_TRACE(boxFocused ? "a box given the focus" : "nothing named");
        window.hide();
        box->setFocus();
        {
            const vb::DispatchLevel handler;  // a tree's double click, as the forms raise it
            window.show();
            vb::NoteWindowShown(&window);
            if (boxFocused)
                vb::KeyboardPlaced();
        }
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        if (boxFocused) {
            EXPECT_EQ(QApplication::focusWidget(), box);
            continue;
        }
        ASSERT_EQ(QApplication::focusWidget(), grid);
        Type("5");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("5"));
    }
}

// A page that loads opens the editors of the grids on the tabs it does not show, too. Such a grid takes
// no keyboard of its window: with the window in front the keys stay in the grid shown, and a window in
// the back brought to the front again has them there, not in a hidden cell (nor, for want of one, in the
// window's first box).
TEST_F(SpreadGridAfterActsTest, AGridOnATabNotShownTakesNoKeyboardWhenThePageOpensItsEditor)
{
    auto* first = new QLineEdit(&window);  // a read-only code box, first in the window's focus chain
    first->setReadOnly(true);
    window.layout()->addWidget(first);
    QWidget::setTabOrder(first, grid);
    auto* tabs = new QTabWidget(&window);
    auto* hidden = new SpreadGrid;
    hidden->SetMaxCols(3);
    hidden->SetMaxRows(4);
    tabs->addTab(new QWidget, QStringLiteral("shown"));
    tabs->addTab(hidden, QStringLiteral("not shown"));
    window.layout()->addWidget(tabs);
    QWidget otherWindow;
    QCoreApplication::processEvents();
    for (const bool inFront : {true, false}) {
        SCOPED_TRACE(inFront ? "the window in front" : "the window in the back, then in front again");
        hidden->SetEditMode(false);
        grid->SetActiveCell(2, 3);
        grid->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        if (!inFront) {
            otherWindow.show();
            QApplication::setActiveWindow(&otherWindow);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
        }
        hidden->SetActiveCell(1, 1);
        hidden->SetEditMode(true);
        if (!inFront) {
            otherWindow.hide();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        Type("5");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("5"));
    }
}

}  // namespace
