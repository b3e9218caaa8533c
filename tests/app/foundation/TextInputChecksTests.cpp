// The text-box input checks: messages read from the scripted Interaction, the emptied box and the focus.
#include "app/foundation/TextInputChecks.h"

#include "platform/forms/Form.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// GoogleTest finds this by argument lookup in QString's own namespace, the global one, so it
// stands outside the unnamed namespace; failed comparisons then print readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The expected messages are compared in full, so the line break and the trailing space in the
// second one count.
const QString kNumeric = QStringLiteral("숫자를 입력하세요");
const QString kDigits = QStringLiteral("입력값의 자릿수를 확인하세요.\r\n 예) ###.### ");

QString lengthMessage(int limit)
{
    return QStringLiteral("주의: 최고 %1 자리까지의 값을 입력하세요.").arg(limit);
}

// A small form with the box under test and a second box, which holds the focus beforehand and
// receives it when the user tabs on.
class frmCount : public forms::Form {
public:
    frmCount() : Form("frmCount")
    {
        Move(0, 0, 6000, 3000);
        txtNum.Move(120, 120, 1500, 300);
        txtOther.Move(120, 600, 1500, 300);
    }
    forms::TextBox txtNum{*this, "txtNum"};
    forms::TextBox txtOther{*this, "txtOther"};
};

// passes is the check's return value and is separate from message: an empty decimal box fails
// without any message.
struct Case {
    const char* text;
    int first;   // maximum length, or integer digits
    int second;  // decimal digits (CheckTextDecimal only)
    bool passes;
    std::optional<QString> message;  // the one message shown, if any
    bool takesFocus;                 // the box gets the focus back
};

class TextInputChecks : public ::testing::Test {
protected:
    // Qt gives a widget the focus only in an active window, so the set-up waits for activation;
    // without it the focus checks would mean nothing.
    void SetUp() override
    {
        form = &forms::Instance<frmCount>();
        form->Show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->txtOther.SetFocus();
    }
    void TearDown() override
    {
        forms::UnloadAll();
        // Deletions that Qt has posted for later are carried out now, as no event loop runs
        // between tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs one case and compares the return value, message, text and focus. check is a plain
    // function pointer, so the lambdas passed in capture nothing and take their limits from the
    // Case.
    void Run(const Case& c, bool (*check)(forms::TextBox&, const Case&))
    {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        auto script = ScriptedInteraction::Install();
        // An answer is queued only for a case that expects a message; AllAnswered below then shows
        // that the message really came.
        if (c.message)
            script->AnswerMsgBox(forms::vbOK);
        // The focus starts on the other box, so finding it on txtNum afterwards means that the
        // check put it there.
        form->txtOther.SetFocus();
        form->txtNum.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(check(form->txtNum, c), c.passes);
        EXPECT_TRUE(script->AllAnswered());
        const auto& transcript = script->Transcript();
        ASSERT_EQ(transcript.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(transcript[0].text, *c.message);
            EXPECT_EQ(transcript[0].title, QStringLiteral("정보"));
            EXPECT_EQ(transcript[0].style, 64);
            EXPECT_EQ(form->txtNum.Text(), QString());  // every message empties the box
        } else {
            EXPECT_EQ(form->txtNum.Text(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(form->txtNum.HasFocus(), c.takesFocus);
    }

    frmCount* form = nullptr;
};

}  // namespace

// Outer blanks do not count towards the length but a sign does: with limit 2, " 12 " passes while
// "-12" has three characters and fails. An empty box passes, yet one with only blanks is no
// number.
TEST_F(TextInputChecks, CheckTextNumeric)
{
    const Case cases[] = {
        {"", 2, 0, true, std::nullopt, false},
        {"12", 2, 0, true, std::nullopt, false},
        {" 12 ", 2, 0, true, std::nullopt, false},
        {"1,234", 5, 0, true, std::nullopt, false},
        {"1.5E3", 5, 0, true, std::nullopt, false},
        {" 123 ", 2, 0, false, lengthMessage(2), true},
        {"-12", 2, 0, false, lengthMessage(2), true},
        {"12345678901", 10, 0, false, lengthMessage(10), true},
        {"12a", 5, 0, false, kNumeric, true},
        {"   ", 5, 0, false, kNumeric, true},
        {"일이", 5, 0, false, kNumeric, true},
    };
    for (const Case& c : cases)
        Run(c, [](forms::TextBox& box, const Case& k) { return CheckTextNumeric(box, k.first); });
}

// first limits the digits before the point and second those after it: with 3 and 2, "123.456" has
// one decimal too many and "1234" one integer digit too many. Either failure empties the box, but
// only text that is no number brings the focus back.
TEST_F(TextInputChecks, CheckTextDecimal)
{
    const Case cases[] = {
        {"", 3, 2, false, std::nullopt, false},  // empty: no message
        {"123.45", 3, 2, true, std::nullopt, false},
        {"0.5", 3, 2, true, std::nullopt, false},
        {"-12.5", 3, 2, true, std::nullopt, false},
        {"12", 3, 2, true, std::nullopt, false},
        {"1234.567", 4, 3, true, std::nullopt, false},
        {"123.456", 3, 2, false, kDigits, false},  // too many digits: the box does not take the focus
        {"1234", 3, 2, false, kDigits, false},
        {"12345.1", 4, 3, false, kDigits, false},
        {"12a", 3, 2, false, kNumeric, true},      // no number: it does
        {"1.2.3", 3, 2, false, kNumeric, true},
        {"1,5", 3, 2, false, kNumeric, true},      // a comma that groups no thousands
        {"1,50", 4, 2, false, kNumeric, true},
        {"1,500", 5, 2, true, std::nullopt, false},
    };
    for (const Case& c : cases)
        Run(c, [](forms::TextBox& box, const Case& k) { return CheckTextDecimal(box, k.first, k.second); });
}

TEST_F(TextInputChecks, ACountBoxCheckedWhileTheUserTypes)
{
    // The page checks its count box from its Change handler; emptying the box runs the handler again.
    auto script = ScriptedInteraction::Install();
    // One answer is enough although the handler runs again when the box is emptied, because an
    // empty box passes without a message.
    script->AnswerMsgBox(forms::vbOK);
    QList<bool> results;
    // The nested check adds its result while the outer one is still running, so the order in the
    // list shows the order in which the checks finished.
    form->txtNum.Change = [&] { results << CheckTextNumeric(form->txtNum, 2); };
    form->txtNum.SetFocus();
    QTest::keyClicks(&form->txtNum, QStringLiteral("123"));
    // "1", "12", then "123" fails; the emptied box's check (true) ends before the failing one returns.
    EXPECT_EQ(results, QList<bool>({true, true, true, false}));
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_EQ(script->Messages()[0], lengthMessage(2));
    EXPECT_EQ(form->txtNum.Text(), QString());
    EXPECT_TRUE(form->txtNum.HasFocus());
    // Typing goes on in the same box without a click: "4" and "45" stay within the limit, so no
    // second message follows.
    QTest::keyClicks(&form->txtNum, QStringLiteral("45"));
    EXPECT_EQ(form->txtNum.Text(), QStringLiteral("45"));
    EXPECT_EQ(script->Messages().size(), 1u);
}

// The check runs from LostFocus, when the focus is already on its way to the next box. "12.345"
// has three decimals against a limit of two and lets it go; "1a" is no number and calls it back.
TEST_F(TextInputChecks, ADepthBoxCheckedWhenTheUserLeavesIt)
{
    // Too many digits: the focus goes on to the next box; no number: the box takes the focus back.
    struct LeaveCase {
        const char* typed;
        QString message;
        bool focusBack;
    };
    const LeaveCase cases[] = {{"12.345", kDigits, false}, {"1a", kNumeric, true}};
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        auto script = ScriptedInteraction::Install();
        script->AnswerMsgBox(forms::vbOK);
        form->txtNum.LostFocus = [&] { CheckTextDecimal(form->txtNum, 3, 2); };
        form->txtNum.SetFocus();
        QTest::keyClicks(&form->txtNum, QString::fromUtf8(c.typed));
        QTest::keyClick(&form->txtNum, Qt::Key_Tab);
        // The handler is removed before the next case and the tear-down, whose focus changes would
        // otherwise run the check again.
        form->txtNum.LostFocus = nullptr;
        ASSERT_EQ(script->Messages().size(), 1u);
        EXPECT_EQ(script->Messages()[0], c.message);
        EXPECT_EQ(form->txtNum.Text(), QString());
        EXPECT_EQ(form->txtNum.HasFocus(), c.focusBack);
        // The second box is checked as well, so a focus that ended up on neither box would fail
        // the case.
        EXPECT_EQ(form->txtOther.HasFocus(), !c.focusBack);
    }
}
