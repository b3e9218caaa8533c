// The event rules of the controls, driven by code and as a user would (typing, clicking, tabbing).
#include "TestForm.h"

#include "platform/vb/VbRuntime.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <QTimer>
#include <QPushButton>
#include <QMessageBox>
#include <optional>
#include <stdexcept>

using namespace forms;

namespace {

class ControlEvents : public FormsTest {
protected:
    void SetUp() override
    {
        f = &Instance<frmTest>();
        f->log.clear();
    }
    frmTest* f = nullptr;
};

}  // namespace

TEST_F(ControlEvents, TextChangeRunsOnEveryRealChangeByCode)
{
    f->txtEdate.SetText(QStringLiteral("2007-05-16"));
    f->txtEdate.SetText(QStringLiteral("2007-05-16"));  // the same text: no change
    f->txtEdate.SetText(QString());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("txtEdate_Change 2007-05-16"), QStringLiteral("txtEdate_Change ")}));
}

TEST_F(ControlEvents, NestedChangeRunsBeforeTheOuterStatementContinues)
{
    f->txtSdate.SetText(QStringLiteral("2007"));
    f->log << QStringLiteral("after SetText");
    EXPECT_EQ(f->log, QStringList({
                          QStringLiteral("txtSdate_Change 2007"),
                          QStringLiteral("txtEdate_Change 2007!"),
                          QStringLiteral("txtSdate_Change end, txtEdate=2007!"),
                          QStringLiteral("after SetText"),
                      }));
}

TEST_F(ControlEvents, TypingRunsChangeForEachKey)
{
    ShowActive(*f);
    f->txtEdate.SetFocus();
    QTest::keyClicks(&f->txtEdate, QStringLiteral("12"));
    EXPECT_EQ(f->txtEdate.Text(), QStringLiteral("12"));
    EXPECT_EQ(f->log, QStringList({QStringLiteral("txtEdate_Change 1"), QStringLiteral("txtEdate_Change 12")}));
}

// Without a MaxLength a box holds a text of any length (QLineEdit's own default stops at 32,767), set by
// code, pasted or typed; a MaxLength still limits the user.
TEST_F(ControlEvents, ATextBoxHoldsTextsLongerThan32767Characters)
{
    const QString longText(40000, QChar(u'가'));
    EXPECT_EQ(f->txtEdate.MaxLength(), 0);
    f->txtEdate.SetText(longText);
    EXPECT_EQ(f->txtEdate.Text(), longText);
    ShowActive(*f);
    f->txtEdate.SetFocus();
    f->txtEdate.end(false);
    QTest::keyClicks(&f->txtEdate, QStringLiteral("ab"));
    EXPECT_EQ(f->txtEdate.Text().size(), 40002);
    f->txtEdate.SetMaxLength(3);
    EXPECT_EQ(f->txtEdate.MaxLength(), 3);
    f->txtEdate.SetMaxLength(0);
    EXPECT_EQ(f->txtEdate.MaxLength(), 0);
    f->txtEdate.SetText(longText);
    EXPECT_EQ(f->txtEdate.Text(), longText);
}

// DataChanged is set by every change of the text, by code or by the user, and cleared only by the program.
TEST_F(ControlEvents, DataChangedFollowsEveryChangeUntilTheProgramClearsIt)
{
    TextBox& box = f->txtEdate;
    EXPECT_FALSE(box.DataChanged());
    box.SetText(QStringLiteral("a"));
    EXPECT_TRUE(box.DataChanged());
    box.SetDataChanged(false);
    box.SetText(QStringLiteral("a"));  // the same text: no change
    EXPECT_FALSE(box.DataChanged());
    ShowActive(*f);
    box.SetFocus();
    f->txtSdate.SetFocus();
    EXPECT_FALSE(box.DataChanged());  // the focus passed through
    box.SetFocus();
    QTest::keyClicks(&box, QStringLiteral("b"));
    EXPECT_TRUE(box.DataChanged());
}

TEST_F(ControlEvents, FocusMovesWithTabAndClicks)
{
    f->txtSdate.GotFocus = [this] { f->log << QStringLiteral("txtSdate_GotFocus"); };
    f->txtSdate.LostFocus = [this] { f->log << QStringLiteral("txtSdate_LostFocus"); };
    f->txtEdate.GotFocus = [this] { f->log << QStringLiteral("txtEdate_GotFocus"); };
    ShowActive(*f);
    f->txtSdate.SetFocus();
    // Leaving and re-entering the window is no change of focus between controls.
    QApplication::setActiveWindow(nullptr);
    ShowActive(*f);
    QTest::keyClick(&f->txtSdate, Qt::Key_Tab);
    EXPECT_TRUE(f->txtEdate.HasFocus());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("txtSdate_GotFocus"), QStringLiteral("txtSdate_LostFocus"),
                                   QStringLiteral("txtEdate_GotFocus")}));
    f->log.clear();
    QTest::mouseClick(&f->txtSdate, Qt::LeftButton);
    EXPECT_TRUE(f->txtSdate.HasFocus());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("txtSdate_GotFocus")}));
}

TEST_F(ControlEvents, TabIndexOrdersTheTabSequence)
{
    ShowActive(*f);
    f->txtEdate.SetTabIndex(0);
    f->txtSdate.SetTabIndex(1);
    EXPECT_EQ(f->txtEdate.TabIndex(), 0);
    EXPECT_EQ(f->txtSdate.TabIndex(), 1);
    f->txtEdate.SetFocus();
    QTest::keyClick(&f->txtEdate, Qt::Key_Tab);
    EXPECT_TRUE(f->txtSdate.HasFocus());
}

TEST_F(ControlEvents, KeyPressMayChangeOrCancelTheKey)
{
    ShowActive(*f);
    f->txtEdate.KeyPress = [](int& KeyAscii) {
        if (KeyAscii >= '0' && KeyAscii <= '9')
            KeyAscii = 0;  // digits are refused
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;  // letters typed in capitals
    };
    f->txtEdate.SetFocus();
    QTest::keyClicks(&f->txtEdate, QStringLiteral("a1b-"));
    EXPECT_EQ(f->txtEdate.Text(), QStringLiteral("AB-"));
}

TEST_F(ControlEvents, KeyDownGetsVbKeyCodesAndCanSwallowTheKey)
{
    ShowActive(*f);
    QList<int> codes;
    f->txtEdate.KeyDown = [&](int& KeyCode, int Shift) {
        codes << KeyCode << Shift;
        if (KeyCode == 'X')
            KeyCode = 0;
    };
    f->txtEdate.SetFocus();
    QTest::keyClick(&f->txtEdate, Qt::Key_Return);
    QTest::keyClick(&f->txtEdate, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(&f->txtEdate, Qt::Key_X);
    // Shift itself is a key down too, as in VB.
    EXPECT_EQ(codes, QList<int>({vbKeyReturn, 0, vbKeyShift, vbShiftMask, 'A', vbShiftMask, 'X', 0}));
    EXPECT_EQ(f->txtEdate.Text().toUpper(), QStringLiteral("A"));  // X was swallowed
}

TEST_F(ControlEvents, ComboClickRunsWhenListIndexChangesByCode)
{
    ComboBox& c = f->cmbType;
    EXPECT_EQ(c.ListIndex(), -1);  // filling the list chose nothing and ran no Click
    c.SetListIndex(1);
    c.SetListIndex(1);  // no change
    c.SetText(QStringLiteral("핸드오거"));  // setting the text of an entry selects it
    c.SetListIndex(-1);  // no entry: no Click
    EXPECT_EQ(f->log, QStringList({QStringLiteral("cmbType_Click 1 시험굴"), QStringLiteral("cmbType_Click 2 핸드오거")}));
    EXPECT_EQ(c.ListIndex(), -1);
    c.AddItem(QStringLiteral("기타"));
    c.RemoveItem(0);
    c.Clear();
    EXPECT_EQ(f->log.size(), 2);
    EXPECT_EQ(c.NewIndex(), -1);
}

TEST_F(ControlEvents, ComboClickRunsWhenTheUserChoosesAnEntry)
{
    ShowActive(*f);
    f->cmbType.SetFocus();
    QTest::keyClick(&f->cmbType, Qt::Key_Down);
    EXPECT_EQ(f->log, QStringList({QStringLiteral("cmbType_Click 0 시추공")}));
}

// A drop-down list shows its visible-entry count and scrolls the rest, also in a style that would open
// it as a popup around the current entry as tall as the screen allows (Fusion); editable or not.
TEST_F(ControlEvents, AListShowsItsVisibleEntryCountInEveryStyle)
{
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    ShowActive(*f);
    for (ComboBox* c : {&f->cmbType, &f->cmbCode}) {
        SCOPED_TRACE(c->objectName().toStdString());
        c->Clear();
        for (int i = 1; i <= 22; ++i)
            c->AddItem(QStringLiteral("항목 %1").arg(i));
        c->setMaxVisibleItems(7);
        c->SetListIndex(11);
        c->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = c->view();
        ASSERT_TRUE(view->isVisible());
        int whole = 0;
        for (int row = 0; row < c->count(); ++row)
            if (view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))))
                ++whole;
        EXPECT_EQ(whole, 7);
        c->hidePopup();
    }
    QApplication::setStyle(previous);
}

TEST_F(ControlEvents, DropDownListRefusesOtherTextAndChecksIndexes)
{
    EXPECT_EQ(VbErrorNumber([&] { f->cmbType.SetText(QStringLiteral("없는 항목")); }), 383);
    EXPECT_THROW(f->cmbType.SetListIndex(3), vb::VbError);
    EXPECT_THROW(f->cmbType.RemoveItem(5), vb::VbError);
    EXPECT_TRUE(f->log.isEmpty());
}

TEST_F(ControlEvents, EditableComboKeepsTypedTextAndRunsChange)
{
    ComboBox& c = f->cmbCode;
    QStringList seen;
    c.Change = [&] { seen << QStringLiteral("Change ") + c.Text(); };
    c.Click = [&] { seen << QStringLiteral("Click %1").arg(c.ListIndex()); };
    c.SetText(QStringLiteral("abc"));
    EXPECT_EQ(c.ListIndex(), -1);
    c.AddItem(QStringLiteral("003"));  // adding keeps the typed text and chooses nothing
    EXPECT_EQ(c.Text(), QStringLiteral("abc"));
    c.SetText(QStringLiteral("002"));
    EXPECT_EQ(c.ListIndex(), 1);
    c.SetText(QStringLiteral("xyz"));
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QStringLiteral("xyz"));
    EXPECT_EQ(seen, QStringList({QStringLiteral("Change abc"), QStringLiteral("Change 002"), QStringLiteral("Click 1"),
                                 QStringLiteral("Change xyz")}));
    c.SetItemData(0, 42);
    EXPECT_EQ(c.ItemData(0), 42);
}

TEST_F(ControlEvents, ListBoxClickRunsOnListIndexChanges)
{
    ListBox& l = f->lbxCodes;
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    l.AddItem(QStringLiteral("가"));
    l.AddItem(QStringLiteral("나"));
    l.AddItem(QStringLiteral("다"), 0);
    EXPECT_EQ(l.List(0), QStringLiteral("다"));
    EXPECT_EQ(l.NewIndex(), 0);
    EXPECT_EQ(clicks, 0);
    l.SetListIndex(2);
    EXPECT_EQ(l.Text(), QStringLiteral("나"));
    l.SetListIndex(2);
    EXPECT_EQ(clicks, 1);
    l.RemoveItem(2);  // the chosen entry goes: nothing is chosen
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);
    ShowActive(*f);
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(1)).center());
    EXPECT_EQ(l.ListIndex(), 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlEvents, CheckBoxClickRunsOnValueChangesByCodeAndUser)
{
    f->chkLab.SetValue(vbChecked);
    f->chkLab.SetValue(vbChecked);
    ShowActive(*f);
    ClickBox(f->chkLab);
    f->chkLab.SetValue(vbGrayed);
    EXPECT_EQ(f->log, QStringList({QStringLiteral("chkLab_Click 1"), QStringLiteral("chkLab_Click 0"),
                                   QStringLiteral("chkLab_Click 2")}));
    EXPECT_THROW(f->chkLab.SetValue(3), vb::VbError);
}

TEST_F(ControlEvents, OptionButtonsExcludeEachOtherAndClickWhenSet)
{
    f->optTM.SetValue(true);
    f->optUTM.SetValue(true);
    EXPECT_FALSE(f->optTM.Value());
    ShowActive(*f);
    ClickBox(f->optTM);
    EXPECT_TRUE(f->optTM.Value());
    f->optTM.SetValue(false);  // code may clear the group's chosen button
    EXPECT_FALSE(f->optTM.Value());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("optTM_Click 1"), QStringLiteral("optUTM_Click 1"),
                                   QStringLiteral("optTM_Click 1")}));
}

TEST_F(ControlEvents, CommandButtonClicksByUserAndByValue)
{
    ShowActive(*f);
    QTest::mouseClick(&f->cmdStartDate, Qt::LeftButton);
    f->cmdStartDate.SetValue(true);
    EXPECT_EQ(f->log, QStringList({QStringLiteral("cmdStartDate_Click"), QStringLiteral("cmdStartDate_Click")}));
}

TEST_F(ControlEvents, TabClickGetsThePreviousTabAtOnce)
{
    f->SSTab.SetTab(2);
    f->log << QStringLiteral("after SetTab");
    f->SSTab.SetTab(2);  // no change
    ShowActive(*f);
    QTabBar* bar = f->SSTab.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("SSTab_Click 0 -> 2"), QStringLiteral("after SetTab"),
                                   QStringLiteral("SSTab_Click 2 -> 1")}));
    EXPECT_THROW(f->SSTab.SetTab(3), vb::VbError);
    f->SSTab.SetTabEnabled(0, false);
    EXPECT_FALSE(f->SSTab.TabEnabled(0));
    EXPECT_EQ(f->SSTab.TabCaption(1), QStringLiteral("TCR/RQD"));
}

TEST_F(ControlEvents, ControlArrayPassesTheIndex)
{
    f->txtNum(2).SetText(QStringLiteral("5"));
    f->txtNum[0].SetText(QStringLiteral("7"));
    EXPECT_EQ(f->log, QStringList({QStringLiteral("txtNum_Change 2 5"), QStringLiteral("txtNum_Change 0 7")}));
    EXPECT_EQ(f->txtNum.Count(), 3);
    EXPECT_EQ(f->txtNum.UBound(), 2);
    EXPECT_EQ(f->txtNum(1).Index(), 1);
    EXPECT_EQ(VbErrorNumber([&] { f->txtNum(3); }), 340);
    auto& extra = f->txtNum.Load(5, *f);  // a later element gets the array's handlers too
    extra.SetText(QStringLiteral("x"));
    EXPECT_EQ(f->log.last(), QStringLiteral("txtNum_Change 5 x"));
    EXPECT_THROW(f->txtNum.Load(5, *f), vb::VbError);
    f->txtNum.Unload(5);
    EXPECT_FALSE(f->txtNum.Exists(5));
}

TEST_F(ControlEvents, AnErrorInAHandlerIsCaughtAndReported)
{
    QStringList reported;
    auto previous = SetHandlerErrorSink([&](const QString& source, const QString& what) { reported << source + u' ' + what; });
    f->txtNum.On(&TextBox::Change, [](int) { throw std::runtime_error("boom"); });
    f->txtNum(1).SetText(QStringLiteral("9"));  // returns normally
    f->txtEdate.Change = [] { throw vb::VbError(13, QStringLiteral("Type mismatch")); };
    ShowActive(*f);
    f->txtEdate.SetFocus();
    QTest::keyClicks(&f->txtEdate, QStringLiteral("z"));
    SetHandlerErrorSink(previous);
    EXPECT_EQ(f->txtNum(1).Text(), QStringLiteral("9"));
    EXPECT_EQ(f->txtEdate.Text(), QStringLiteral("z"));
    EXPECT_EQ(reported, QStringList({QStringLiteral("txtNum(1)_Change boom"), QStringLiteral("txtEdate_Change Type mismatch")}));
    EXPECT_EQ(HandlerDepth(), 0);
}

TEST_F(ControlEvents, DatePickerHoldsADateAndRunsChangeForTheUserOnly)
{
    int changes = 0;
    f->DTPicker.Change = [&] { ++changes; };
    EXPECT_EQ(f->DTPicker.Value(), QDate(2007, 5, 16));
    EXPECT_EQ(f->DTPicker.Text(), QStringLiteral("2007-05-16"));
    f->DTPicker.SetValue(QDate(2008, 1, 2));
    EXPECT_EQ(changes, 0);
    ShowActive(*f);
    f->DTPicker.SetFocus();
    f->DTPicker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&f->DTPicker, Qt::Key_Up);
    EXPECT_EQ(f->DTPicker.Text(), QStringLiteral("2008-01-03"));
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(f->DTPicker.SetValue(QDate()), vb::VbError);
    f->DTPicker.SetValue(QStringLiteral("2005-06-15"));
    EXPECT_EQ(f->DTPicker.Value(), QDate(2005, 6, 15));
    f->DTPicker.SetValue(QStringLiteral("2005-3-5"));
    EXPECT_EQ(f->DTPicker.Text(), QStringLiteral("2005-03-05"));
    for (const QString& bad : {QStringLiteral("2005-##-15"), QString(), QStringLiteral("20050615"), QStringLiteral("2005-02-30")})
        EXPECT_EQ(VbErrorNumber([&] { f->DTPicker.SetValue(bad); }), 13) << bad.toStdString();
    EXPECT_EQ(f->DTPicker.Text(), QStringLiteral("2005-03-05"));
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlEvents, MonthViewReportsTheClickedDay)
{
    QDate clicked;
    MonthView mv(*f, QStringLiteral("MonthView1"));
    mv.DateClick = [&](const QDate& d) { clicked = d; };
    mv.SetValue(QDate(2007, 5, 16));
    EXPECT_EQ(mv.Value(), QDate(2007, 5, 16));
    emit mv.clicked(QDate(2007, 5, 20));
    EXPECT_EQ(clicked, QDate(2007, 5, 20));
}

// Keys typed into the calendar move nothing and open no date-text popup, as in VB's month view. Qt's
// popup kept a parser that leaked when the calendar window closed before the typed date was taken.
TEST_F(ControlEvents, KeysTypedIntoTheMonthViewOpenNoDateTextPopup)
{
    std::optional<MonthView> mv;
    mv.emplace(*f, QStringLiteral("MonthView1"));
    mv->SetValue(QDate(2007, 5, 16));
    int changes = 0;
    mv->SelChange = [&] { ++changes; };
    ShowActive(*f);
    QWidget* days = mv->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    days->setFocus();
    QTest::keyClicks(days, "2008");
    bool popup = false;
    for (const QLabel* label : mv->findChildren<QLabel*>())
        popup = popup || label->isVisible();
    EXPECT_FALSE(popup);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(mv->Value(), QDate(2007, 5, 16));
    EXPECT_EQ(changes, 0);
    mv.reset();   // before a typed date could have been taken
}

TEST_F(ControlEvents, TheDatePickersCalendarTakesNoTypedDate)
{
    EXPECT_FALSE(f->DTPicker.calendarWidget()->isDateEditEnabled());
}

// The real Qt message box, answered from a timer while it waits in its own loop.
class RealBox {
public:
    RealBox() : previous_(forms::SetInteraction(std::make_unique<forms::QtInteraction>())) {}
    ~RealBox() { forms::SetInteraction(std::move(previous_)); }

private:
    std::unique_ptr<forms::Interaction> previous_;
};

// A box whose button was pressed may still run events that came in with the press before it returns to
// the handler that showed it; a toolbar or menu command among them (a quick second click) is dropped, as
// it could close the window whose handler waits on the box. Once the box has returned, they run again.
TEST_F(ControlEvents, ACommandArrivingWhileAMessageBoxReturnsIsDropped)
{
    f->FileOpen.Click = [this] { f->log << QStringLiteral("FileOpen_Click"); };
    RealBox real;
    bool answered = false;
    QTimer::singleShot(50, [this, &answered] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
        f->Toolbar.Buttons(3).Action().trigger();
        f->FileOpen.Action().trigger();
        answered = true;
    });
    EXPECT_TRUE(forms::MessageBoxOnStack() == false);
    EXPECT_EQ(forms::MsgBox(QStringLiteral("시추 위치를 입력하세요!")), forms::vbOK);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(f->log.isEmpty());
    EXPECT_FALSE(forms::MessageBoxOnStack());
    f->Toolbar.Buttons(3).Action().trigger();
    f->FileOpen.Action().trigger();
    EXPECT_EQ(f->log, QStringList({QStringLiteral("ButtonClick 3"), QStringLiteral("FileOpen_Click")}));
}

// The window a box belongs to may go while the box waits (closed by a command that got through): the
// box goes with it and the handler gets the box's only answer, nothing freed twice.
TEST_F(ControlEvents, AMessageBoxWhoseWindowGoesWhileItWaitsReturns)
{
    RealBox real;
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    bool gone = false;
    QTimer::singleShot(50, [window, &gone] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), window);
        delete window;
        gone = true;
    });
    EXPECT_EQ(forms::MsgBox(QStringLiteral("시추 위치를 입력하세요!")), forms::vbOK);
    EXPECT_TRUE(gone);
}

TEST_F(ControlEvents, MenusAndToolbarButtonsRunTheirHandlers)
{
    f->FileOpen.Click = [this] { f->log << QStringLiteral("FileOpen_Click"); };
    f->FileOpen.Action().trigger();
    f->child(2).Action().trigger();
    f->Toolbar.Buttons(3).Action().trigger();
    EXPECT_EQ(f->log, QStringList({QStringLiteral("FileOpen_Click"), QStringLiteral("child_Click 2"),
                                   QStringLiteral("ButtonClick 3")}));
    EXPECT_EQ(f->Toolbar.Buttons(QStringLiteral("open")).Index(), 3);
    EXPECT_EQ(f->Toolbar.Buttons(2).Style(), tbrSeparator);
    EXPECT_EQ(f->child(1).Caption(), QStringLiteral("Borvane 현장결과 입력시스템"));
    f->child(1).SetEnabled(false);
    EXPECT_FALSE(f->child(1).Action().isEnabled());
    EXPECT_THROW(f->Toolbar.Buttons(QStringLiteral("none")), vb::VbError);
    f->StatusBar.Panels(1).SetText(QStringLiteral("X: 10  Y: 20"));
    EXPECT_EQ(f->StatusBar.Panels(QStringLiteral("pos")).Text(), QStringLiteral("X: 10  Y: 20"));
}

// A locked box takes no typing: Tab and Shift+Tab pass over it to the next control, though a click still
// gives it the keyboard (to select and copy its text). Unlocked, it is a tab stop again, unless its TabStop
// was turned off meanwhile.
TEST_F(ControlEvents, TabPassesOverALockedBoxThatAClickStillReaches)
{
    ShowActive(*f);
    ASSERT_TRUE(f->txtEdate.TabStop());
    f->txtEdate.SetLocked(true);
    EXPECT_TRUE(f->txtEdate.TabStop()) << "its own tab stop is kept for when it is unlocked";
    f->txtSdate.SetFocus();
    QTest::keyClick(&f->txtSdate, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, &f->txtEdate) << "Tab stopped on the locked box";
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &f->txtSdate) << "Shift+Tab did not pass over the locked box";
    QTest::mouseClick(&f->txtEdate, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &f->txtEdate) << "a click no longer reaches the locked box";

    f->txtEdate.SetLocked(false);
    f->txtSdate.SetFocus();
    QTest::keyClick(&f->txtSdate, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &f->txtEdate) << "Tab passes over the box unlocked";

    // Read-only by Qt's own call too; a tab stop turned off while locked stays off once unlocked.
    f->txtEdate.setReadOnly(true);
    f->txtEdate.SetTabStop(false);
    f->txtEdate.setReadOnly(false);
    EXPECT_FALSE(f->txtEdate.TabStop());
    f->txtSdate.SetFocus();
    QTest::keyClick(&f->txtSdate, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &f->txtEdate);
    f->txtEdate.SetTabStop(true);
}
