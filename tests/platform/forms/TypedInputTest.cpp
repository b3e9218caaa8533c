// A form notes the input its user gives in its controls (InputTyped), and only that: what code writes
// into the same controls leaves the note as it is.
#include "TestForm.h"

#include "platform/forms/TypedInput.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/support/UserKeys.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// One kind of control: what code does to it and what the user does to it.
struct InputCase {
    // Shown by SCOPED_TRACE, so a failed check in the shared loop names the control it belongs to.
    const char* name;
    // Runs first and must leave the note off; it also puts the control into the state from which
    // byUser starts.
    std::function<void(frmTest&, grid::SpreadGrid&)> byCode;
    std::function<void(frmTest&, grid::SpreadGrid&)> byUser;
};

// The cases run in this order on one form and one grid, so a case starts with what the earlier
// ones left behind.
const std::vector<InputCase>& Cases()
{
    static const std::vector<InputCase> cases = {
        {"text box",
         [](frmTest& f, grid::SpreadGrid&) { f.txtEdate.SetText(QStringLiteral("2007-05-16")); },
         [](frmTest& f, grid::SpreadGrid&) {
             f.txtEdate.SetFocus();
             TypeKeys(f.txtEdate, QStringLiteral("7"));
         }},
        {"drop-down list",
         [](frmTest& f, grid::SpreadGrid&) { f.cmbType.SetListIndex(1); },
         [](frmTest& f, grid::SpreadGrid&) {
             f.cmbType.SetFocus();
             QTest::keyClick(&f.cmbType, Qt::Key_Down);
         }},
        {"editable combo",
         [](frmTest& f, grid::SpreadGrid&) { f.cmbCode.SetText(QStringLiteral("003")); },
         [](frmTest& f, grid::SpreadGrid&) {
             f.cmbCode.SetFocus();
             TypeKeys(f.cmbCode, QStringLiteral("9"));
         }},
        {"check box",
         [](frmTest& f, grid::SpreadGrid&) { f.chkLab.SetValue(vbChecked); },
         [](frmTest& f, grid::SpreadGrid&) { ClickBox(f.chkLab); }},
        {"option button",
         [](frmTest& f, grid::SpreadGrid&) { f.optUTM.SetValue(true); },
         [](frmTest& f, grid::SpreadGrid&) {
             // Clicks the option that is off, since a click on the one already on changes nothing.
             // The cast gives both branches the common type QWidget.
             ClickBox(f.optTM.Value() ? static_cast<QWidget&>(f.optUTM) : f.optTM);
         }},
        {"date picker",
         [](frmTest& f, grid::SpreadGrid&) { f.DTPicker.SetValue(QDate(2008, 6, 17)); },
         [](frmTest& f, grid::SpreadGrid&) {
             f.DTPicker.SetFocus();
             QTest::keyClick(&f.DTPicker, Qt::Key_Up);
         }},
        {"grid cell typed into",
         [](frmTest&, grid::SpreadGrid& g) {
             // SetCol and SetRow choose the cell that SetText writes to.
             g.SetCol(1);
             g.SetRow(1);
             g.SetText(QStringLiteral("1.5"));
         },
         [](frmTest&, grid::SpreadGrid& g) {
             OpenCellForTyping(g, 2, 1);
             TypeKeys(g, QStringLiteral("4"));
             // Return ends the edit, so the typed value is entered in the cell before the note is
             // checked.
             PressKey(g, Qt::Key_Return);
         }},
        {"grid cell emptied with Delete",
         [](frmTest&, grid::SpreadGrid& g) {
             g.SetCol(1);
             g.SetRow(2);
             // Gives the cell a content, so that the user's Delete on this same cell has something
             // to empty.
             g.SetText(QStringLiteral("5"));
         },
         [](frmTest&, grid::SpreadGrid& g) {
             g.SetFocus();
             g.SetActiveCell(1, 2);
             PressKey(g, Qt::Key_Delete);
         }},
    };
    return cases;
}

// The controls of the form and the grid reach the note by different ways: the grid reports a
// user's edit to an observer, which has to be set here for the grid cases to pass.
class TypedInput : public FormsTest {
protected:
    void SetUp() override
    {
        // The observer is not tied to one grid: it is handed the grid that was edited and passes
        // it to NoteTypedInput.
        grid::SetUserEditObserver([](grid::SpreadGrid& g) { NoteTypedInput(g); });
        f = &Instance<frmTest>();
        grid = std::make_unique<grid::SpreadGrid>(f->Client());
        grid->SetMaxCols(2);
        grid->SetMaxRows(2);
        grid->SetCol(1);
        grid->SetRow(2);
        // Text written while the form is set up; the test clears the note before it starts
        // checking.
        grid->SetText(QStringLiteral("3"));
        grid->setGeometry(0, 400, 300, 120);
        ShowActive(*f);
    }
    void TearDown() override
    {
        // The grid is held by this pointer and also sits on the form's client area. Deleting it
        // first takes it off its parent, so it is not deleted twice.
        grid.reset();
        // The observer is set outside the fixture and would stay in force for later tests.
        grid::SetUserEditObserver({});
        FormsTest::TearDown();
    }
    frmTest* f = nullptr;
    std::unique_ptr<grid::SpreadGrid> grid;
};

}  // namespace

TEST_F(TypedInput, OnlyWhatTheUserDoesIsNotedAsTyped)
{
    for (const InputCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The case before ended with the note on, so it is cleared for each case.
        SetInputTyped(*f, false);
        c.byCode(*f, *grid);
        // Lets events that the write has queued arrive before the check, so a late note would be
        // caught too.
        QApplication::processEvents();
        EXPECT_FALSE(InputTyped(*f)) << "set by code";
        c.byUser(*f, *grid);
        QApplication::processEvents();
        EXPECT_TRUE(InputTyped(*f)) << "given by the user";
    }
}

// The note is there before the control's own event runs, so a handler that loads the form anew (and
// clears the note) has the last word.
TEST_F(TypedInput, TheNoteComesBeforeTheHandlerOfTheInput)
{
    // Clears the note as a form being loaded anew would.
    f->cmbType.Click = [this] { SetInputTyped(*f, false); };
    SetInputTyped(*f, false);
    f->cmbType.SetFocus();
    QTest::keyClick(&f->cmbType, Qt::Key_Down);
    // Off shows two things: the handler ran, and the note was set before it. A note set after the
    // handler would still be on.
    EXPECT_FALSE(InputTyped(*f));
}
