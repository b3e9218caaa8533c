// Message boxes shown by the grid's handlers in the middle of the user's typing, and grids deleted while a
// cell is typed into.
#include "tests/platform/grid/SpreadGridFixture.h"
#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"
#include "tests/support/RealMessageBoxes.h"

#include <QChildEvent>
#include <QComboBox>
#include <QPointer>
#include <memory>

// Handlers that show a real message box in the middle of the user's typing, as the pages' input checks
// do. The box runs its own event loop while the editor's key press is still being handled: the editor
// loses the focus, deferred deletions run, and the handler may write, close or delete the cell.
TEST_F(SpreadGridTest, AMessageBoxShownWhileTypingLeavesTheEditorAliveAndTheTypingGoesOn)
{
    enum class After { ClearCell, EndEditing, DeleteRow, MoveActiveCell };
    struct Case {
        const char* what;
        After after;
        RealMessageBoxes::Answer answer;
        const char* typedAfterBox;   // typed once the box is closed
        const char* expected22;      // cell (2, 2) at the end
    };
    const Case cases[] = {
        {"cleared, answered with Enter", After::ClearCell, RealMessageBoxes::Answer::Enter, "45", "45"},
        {"cleared, answered by a click", After::ClearCell, RealMessageBoxes::Answer::ClickOk, "45", "45"},
        {"editing ended by the handler", After::EndEditing, RealMessageBoxes::Answer::Enter, "", "1x"},
        {"row deleted by the handler", After::DeleteRow, RealMessageBoxes::Answer::Enter, "", "r3"},
        {"active cell moved by the handler", After::MoveActiveCell, RealMessageBoxes::Answer::Enter, "7", "1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        for (long r = 1; r <= 4; ++r)
            grid->SetText(2, r, QStringLiteral("r%1").arg(r));
        RealMessageBoxes boxes(c.answer);
        grid->EditChange = [&](long col, long row) {
            const QString text = grid->GetText(col, row);
            if (text.isEmpty() || vb::IsNumeric(text))
                return;
            forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
            switch (c.after) {
            case After::ClearCell: grid->SetText(col, row, QString()); break;
            case After::EndEditing: grid->SetEditMode(false); break;
            case After::DeleteRow:
                grid->SetRow(row);
                grid->SetAction(grid::ActionDeleteRow);
                break;
            case After::MoveActiveCell:
                grid->SetActiveCell(1, 1);
                grid->SetEditMode(true);
                break;
            }
        };
        grid->SetActiveCell(2, 2);
        grid->SetFocus();
        grid->SetEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Type("1x");
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        EXPECT_EQ(QApplication::activeWindow(), &window);
        Type(c.typedAfterBox);
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->GetText(2, 2), QString::fromUtf8(c.expected22));
        EXPECT_FALSE(grid->EditMode() && grid->ActiveCol() == 2 && grid->ActiveRow() == 2 &&
                     grid->GetText(2, 2).contains(u'x'));
        grid->EditChange = {};
        grid->SetEditMode(false);
    }
}

// A page closed while one of its cells is typed into: the cell editor, which holds the focus, goes
// while the grid is still a grid (its filters of the editor's last focus change ask the grid about
// its editing), not with the grid's viewport after the grid's own part is gone.
TEST_F(SpreadGridTest, TheCellEditorGoesWhileTheGridIsWholeWhenTheGridIsDeletedDuringTyping)
{
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "drop-down list cell" : "text cell");
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* g = new SpreadGrid(page);
        layout->addWidget(g);
        g->SetMaxCols(2);
        g->SetMaxRows(2);
        if (list) {
            g->SetCol(1);
            g->SetRow(1);
            g->SetCellType(grid::CellTypeComboBox);
            g->SetTypeComboBoxList(QStringLiteral("A\tB"));
        }
        page->show();
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        g->SetActiveCell(1, 1);
        g->SetEditMode(true);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g);
        bool gridWholeWhenEditorWent = false;
        QObject::connect(editor, &QObject::destroyed, [&] { gridWholeWhenEditorWent = qobject_cast<SpreadGrid*>(g) != nullptr; });
        delete page;
        EXPECT_TRUE(gridWholeWhenEditorWent);
    }
}

namespace {

// Watches the cell editors a grid opens (children added anywhere beneath it) and counts those that
// went after the grid's own part was gone: their last focus change then reaches the grid's item
// delegate, which asks a grid that is no longer one.
class EditorWatch : public QObject {
public:
    explicit EditorWatch(SpreadGrid* grid) : grid_(grid) { qApp->installEventFilter(this); }
    ~EditorWatch() override { qApp->removeEventFilter(this); }
    int Opened() const { return opened_; }
    int WentLate() const { return *wentLate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || !grid_ || !watched->isWidgetType())
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        auto* parent = static_cast<QWidget*>(watched);
        if (!child->isWidgetType() || !(parent == grid_ || grid_->isAncestorOf(parent)))
            return false;
        ++opened_;
        SpreadGrid* grid = grid_;
        auto wentLate = wentLate_;
        QObject::connect(child, &QObject::destroyed, [grid, wentLate] {
            if (!qobject_cast<SpreadGrid*>(grid))
                ++*wentLate;
        });
        return false;
    }

private:
    QPointer<SpreadGrid> grid_;
    int opened_ = 0;
    std::shared_ptr<int> wentLate_ = std::make_shared<int>(0);
};

}  // namespace

// A page that goes right after the box a handler showed under the typing in a cell was answered, with
// the cell still open. The page's handler of the cell's change opens the cell again (as the sample page
// does), so that the editor going hands its focus on, the editing ends and another editor opens while
// the grid is being deleted. A page's grid is one of its members: it goes before the page's window,
// which is still shown then when the program ends with the page open; a page closed by the user is
// hidden first. Every editor goes while the grid is still whole.
TEST(SpreadGridPageTest, AGridDeletedAfterABoxAnsweredUnderTheTypingTakesEveryCellEditorWhileItIsWhole)
{
    struct Case {
        const char* what;
        RealMessageBoxes::Answer answer;
        bool otherControl;   // a text box after the grid on the page
        bool keyAfterBox;    // Left pressed in the cell once the box is gone
        bool closePage;      // the page closed (hidden, then deleted) rather than its grid deleted while shown
    };
    const Case cases[] = {
        {"answered with Enter, grid alone, grid deleted", RealMessageBoxes::Answer::Enter, false, true, false},
        {"answered by a click, grid alone, grid deleted", RealMessageBoxes::Answer::ClickOk, false, false, false},
        {"answered with Enter, a text box after the grid, grid deleted", RealMessageBoxes::Answer::Enter, true, true, false},
        {"answered by a click, a text box after the grid, grid deleted", RealMessageBoxes::Answer::ClickOk, true, false, false},
        {"answered with Enter, grid alone, page closed", RealMessageBoxes::Answer::Enter, false, true, true},
        {"answered by a click, a text box after the grid, page closed", RealMessageBoxes::Answer::ClickOk, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> page = new QWidget;
        page->setObjectName(QStringLiteral("frmSampleInfo"));
        page->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(page);
        QPointer<SpreadGrid> g = new SpreadGrid(page);
        g->setObjectName(QStringLiteral("fpSpread"));
        layout->addWidget(g);
        if (c.otherControl)
            layout->addWidget(new QLineEdit(page));
        g->SetMaxCols(5);
        g->SetMaxRows(2);
        RealMessageBoxes boxes(c.answer);
        SpreadGrid* raw = g;
        g->EditChange = [raw](long col, long row) {
            const QString text = raw->GetText(col, row);
            if (!text.isEmpty() && !vb::IsNumeric(text))
                forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
        };
        g->Change = [raw](long, long) { raw->SetEditMode(true); };
        page->resize(640, 300);
        page->show();
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        EditorWatch watch(g);
        g->SetActiveCell(4, 1);
        g->setFocus();
        g->SetEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ㄱ"), Qt::NoModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        ASSERT_TRUE(g->EditMode());
        if (c.keyAfterBox && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        if (c.closePage)
            page->close();   // the close box; the page goes once control is back in the loop
        else
            delete g.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(g.isNull());
        EXPECT_GE(watch.Opened(), 1);
        EXPECT_EQ(watch.WentLate(), 0);
        delete page.data();
    }
}

// A letter typed into a cell that holds a depth: the page's box about it is answered and the focus is back
// in the cell's editor when the grid goes while shown. Were the editor that holds the focus left to go
// in part first, it would hand over no text: the cell emptied, the page's Change handler would open the
// cell again in a grid on its way out, and that editor would go after the grid's own part. Every editor
// goes while the grid is whole, and the page, which may be half gone, hears nothing of it.
TEST(SpreadGridPageTest, AGridDeletedWithTheFocusBackInTheEditorOfAFilledCellAfterABoxTakesEveryEditorWhileWhole)
{
    for (const RealMessageBoxes::Answer answer : {RealMessageBoxes::Answer::Enter, RealMessageBoxes::Answer::ClickOk}) {
        SCOPED_TRACE(answer == RealMessageBoxes::Answer::Enter ? "answered with Enter" : "answered by a click");
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        QPointer<SpreadGrid> g = new SpreadGrid(&page);
        layout->addWidget(g);
        layout->addWidget(new QLineEdit(&page));
        g->SetMaxCols(5);
        g->SetMaxRows(2);
        RealMessageBoxes boxes(answer);
        SpreadGrid* raw = g;
        QStringList changes;
        g->EditChange = [raw](long col, long row) {
            const QString text = raw->GetText(col, row);
            if (!text.isEmpty() && !vb::IsNumeric(text))
                forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
        };
        g->Change = [raw, &changes](long col, long row) {
            changes << raw->GetText(col, row);
            raw->SetEditMode(true);
        };
        page.resize(640, 300);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        EditorWatch watch(g);
        g->SetText(4, 1, QStringLiteral("1.5"));
        g->SetActiveCell(4, 1);
        g->setFocus();
        g->SetEditMode(true);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ㄱ"), Qt::NoModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        ASSERT_TRUE(editor);
        ASSERT_EQ(QApplication::focusWidget(), editor.data());
        ASSERT_TRUE(changes.isEmpty());
        delete g.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.WentLate(), 0);
        EXPECT_EQ(changes, QStringList());
    }
}

TEST_F(SpreadGridTest, AMessageBoxShownWhenTheCellIsLeftOrAListItemIsPicked)
{
    grid->SetCol(3);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    for (const char* item : {"경암층", "보통암층"})
        grid->SetTypeComboBoxString(QString::fromUtf8(item));
    RealMessageBoxes boxes;
    grid->Change = [&](long col, long row) {
        forms::MsgBox(QStringLiteral("Change %1,%2").arg(col).arg(row));
        grid->SetEditMode(true);   // as the sample page does after every change
    };
    grid->ComboSelChange = [&](long col, long row) { forms::MsgBox(QStringLiteral("Pick %1,%2").arg(col).arg(row)); };

    grid->SetActiveCell(1, 1);
    Type("4");
    Key(Qt::Key_Return);     // Enter
    grid->SetActiveCell(1, 2);
    Type("5");
    Key(Qt::Key_Tab);        // Tab
    grid->SetActiveCell(1, 3);
    Type("6");
    ClickCell(2, 3);         // a click into another cell
    QCoreApplication::processEvents();
    ClickCell(3, 2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QStringLiteral("경"), Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("4"));
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("5"));
    EXPECT_EQ(grid->GetText(1, 3), QStringLiteral("6"));
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("경암층"));
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Change 1,1"), QStringLiteral("Change 1,2"),
                                          QStringLiteral("Change 1,3"), QStringLiteral("Pick 3,2")}));
    grid->Change = {};
    grid->ComboSelChange = {};
}
