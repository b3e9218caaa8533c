/*
 * Drives the date picker as a user would and checks what it leaves in the date boxes of a page. A
 * test creates a DatePage under a form name, AKindDate tells the picker which form and box to
 * fill, and a double-click on a day or the cancel button ends the choice. The picker then unloads
 * itself, and Settle carries out its deferred deletion before the next step. Message boxes go to
 * the scripted dialogs, whose transcript shows whether a date was refused.
 */
#include "app/pagekit/Calendar.h"

#include "DialogScreenshot.h"

#include "tests/support/LayoutAudit.h"
#include "tests/support/ScriptedInteraction.h"

#include "platform/forms/TypedInput.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>

namespace {

// A data page with the two date boxes, under the name the date picker looks for.
class DatePage : public forms::Form {
public:
    // The name is what the first argument of AKindDate is matched against, so each test chooses
    // which page it plays.
    explicit DatePage(const QString& name) : Form(name) {}
    forms::TextBox txtSdate{*this, QStringLiteral("txtSdate")};
    forms::TextBox txtEdate{*this, QStringLiteral("txtEdate")};
};

const QString kRefusal = QStringLiteral("시작기간 보다 종료기간의 날짜가 더 이전입니다. 다시 선택하세요.");

class CalendarTest : public ::testing::Test {
protected:
    // Some tests leave the picker open. Unloading it here gives the next test a new window.
    void TearDown() override
    {
        forms::Unload<Calendar>();
        Settle();
    }
    // Qt deletes such objects only when an event loop gets to them, and these tests run none, so
    // the pending deletions are delivered by hand.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the picker for a box and double-clicks a day.
    static void Pick(const char* form, const char* box, const QDate& day)
    {
        Calendar& c = forms::Instance<Calendar>();
        c.AKindDate(QString::fromLatin1(form), QString::fromLatin1(box));
        c.Show();
        c.MonthView1.SetValue(day);
        // Setting the value only moves the selection; the event is what makes the picker write the
        // date and close.
        c.MonthView1.DateDblClick.Raise(day);
        Settle();
    }

    ScriptedInteraction::Guard dialogs = ScriptedInteraction::Install();
};

TEST_F(CalendarTest, OpensOnToday)
{
    Calendar& c = forms::Instance<Calendar>();
    EXPECT_EQ(c.MonthView1.Value(), QDate::currentDate());
    EXPECT_EQ(c.DateClose.Caption(), "취소");
    EXPECT_EQ(c.Caption(), "");
    c.Show();
    DialogScreenshot(c, "Calendar");
    // The window has no title text: its title bar shows nothing rather than the program's name, which
    // the narrow window would cut ("Bor… ter").
    EXPECT_TRUE(c.windowTitle().trimmed().isEmpty());
    // Only cut titles count here; other kinds of layout violation do not fail this test.
    for (const layout_audit::Violation& v : layout_audit::Audit(c))
        EXPECT_NE(v.kind, layout_audit::Kind::TitleCut) << layout_audit::Describe(v).toStdString();
}

TEST_F(CalendarTest, DateTextHasTwoDigitMonthAndDay)
{
    EXPECT_EQ(Calendar::DateText(2007, 5, 16), "2007-05-16");
    EXPECT_EQ(Calendar::DateText(2010, 12, 1), "2010-12-01");
}

// Both pages are loaded at once, so the first pick also shows that the same box on the other page
// is left alone.
TEST_F(CalendarTest, PickWritesTheBoxAndUnloads)
{
    DatePage hole("frmHole");
    DatePage project("frmProject");
    Pick("frmHole", "txtSdate", QDate(2007, 5, 16));
    EXPECT_EQ(hole.txtSdate.Text(), "2007-05-16");
    EXPECT_EQ(project.txtSdate.Text(), "");
    EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    Pick("frmProject", "txtEdate", QDate(2008, 1, 2));
    EXPECT_EQ(project.txtEdate.Text(), "2008-01-02");
    EXPECT_TRUE(dialogs->Transcript().empty());
}

// The two dates are compared as text. Against "2007-05-16", the text "2007-5-3" differs first at
// its sixth character, where "5" sorts after "0", so it counts as later although 3 May comes
// earlier. A refused pick leaves the picked box empty and the other box unchanged.
TEST_F(CalendarTest, DateOrderCases)
{
    struct Case {
        const char* box;     // the box picked into
        const char* other;   // what the other box holds
        QDate day;
        bool refused;
    };
    const Case cases[] = {
        {"txtEdate", "2007-05-20", QDate(2007, 5, 16), true},   // end before start
        {"txtEdate", "2007-05-16", QDate(2007, 5, 16), false},  // same day
        {"txtEdate", "", QDate(1999, 1, 1), false},             // other box empty: no check
        {"txtEdate", "2007-5-3", QDate(2007, 5, 16), true},     // textual: "2007-5-3" sorts after
        {"txtSdate", "2007-05-16", QDate(2007, 5, 17), true},   // start after end
        {"txtSdate", "2007-05-16", QDate(2007, 5, 15), false},
    };
    for (const Case& c : cases) {
        DatePage page("frmProject");
        const bool pickEnd = QString::fromLatin1(c.box) == "txtEdate";
        forms::TextBox& picked = pickEnd ? page.txtEdate : page.txtSdate;
        forms::TextBox& other = pickEnd ? page.txtSdate : page.txtEdate;
        other.SetText(QString::fromLatin1(c.other));
        // Drops the messages of the case before, so that entry 0 below belongs to this one.
        dialogs->Clear();
        // Queued before the pick, because the message box opens while the double-click is being
        // handled.
        if (c.refused)
            dialogs->AnswerMsgBox(forms::vbOK);
        Pick("frmProject", c.box, c.day);
        SCOPED_TRACE(std::string(c.box) + " other=" + c.other);
        EXPECT_EQ(picked.Text(), c.refused ? QString() : Calendar::DateText(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(other.Text(), QString::fromLatin1(c.other));
        ASSERT_EQ(dialogs->Transcript().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(dialogs->Transcript()[0].text, kRefusal);
            EXPECT_EQ(dialogs->Transcript()[0].title, "정보");
            EXPECT_EQ(dialogs->Transcript()[0].icon(), forms::vbInformation);
            EXPECT_EQ(dialogs->Transcript()[0].buttons(), forms::vbOKOnly);
        }
        EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    }
}

// Cancel does more than close the window: it also empties the box. The page counts as typed into
// only if there was a date to remove.
TEST_F(CalendarTest, CancelEmptiesTheBoxUnloadsAndMarksAChangedPage)
{
    // A date taken away is the user's input on the page; a box that was empty changes nothing.
    const std::pair<const char*, bool> cases[] = {{"2007-05-16", true}, {"", false}};
    for (const auto& [held, marked] : cases) {
        SCOPED_TRACE(held);
        DatePage page("frmHole");
        page.txtEdate.SetText(QString::fromLatin1(held));
        Calendar& c = forms::Instance<Calendar>();
        c.AKindDate("frmHole", "txtEdate");
        c.DateClose.SetValue(true);
        Settle();
        EXPECT_EQ(page.txtEdate.Text(), "");
        EXPECT_EQ(forms::InputTyped(page), marked);
        EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    }
}

// The last two pairs differ from real names only in letter case, so names must match exactly.
TEST_F(CalendarTest, NamesThatSelectNoBoxWriteNothingAndStillClose)
{
    DatePage page("frmHole");
    page.txtSdate.SetText("2007-05-16");
    const std::pair<const char*, const char*> pairs[] = {
        {"frmMeterial", "txtSdate"}, {"frmHole", "txtDate"}, {"FRMHOLE", "txtSdate"}, {"frmHole", "txtsdate"}};
    for (const auto& [form, box] : pairs) {
        Pick(form, box, QDate(2001, 2, 3));
        EXPECT_EQ(page.txtSdate.Text(), "2007-05-16") << form << " " << box;
        EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
        // The cancel path is tried as well, since it would empty the box if the names matched.
        Calendar& c = forms::Instance<Calendar>();
        c.AKindDate(QString::fromLatin1(form), QString::fromLatin1(box));
        c.DateClose.SetValue(true);
        Settle();
        EXPECT_EQ(page.txtSdate.Text(), "2007-05-16");
        EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    }
}

// The form and box names are kept outside the window object: a new picker that was given no names
// still writes into the box chosen for the previous one.
TEST_F(CalendarTest, NamesOutliveTheWindow)
{
    DatePage page("frmHole");
    Pick("frmHole", "txtEdate", QDate(2007, 5, 16));
    ASSERT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    Calendar& again = forms::Instance<Calendar>();  // no AKindDate this time
    again.MonthView1.SetValue(QDate(2007, 6, 1));
    again.MonthView1.DateDblClick.Raise(QDate(2007, 6, 1));
    Settle();
    EXPECT_EQ(page.txtEdate.Text(), "2007-06-01");
}

}  // namespace
