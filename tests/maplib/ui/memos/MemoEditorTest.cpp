// The in-place editors of a memo and the memo tip.
#include "MemoFixture.h"

#include <QCursor>
#include <QElapsedTimer>

namespace {

// Clicks, types and moves the mouse on a map window that holds one memo, then checks what the
// in-place editors leave in that memo. A click above the memo's anchor opens the title or the
// content editor, which the tests reach through the globals g_pAnnoTitleEdit and g_pAnnoEdit;
// these turn null when an editor closes. Text reaches the memo when an editor is left by key or by
// loss of focus, so each check of a stored text follows such a step.
void Key(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key);
}

class MemoEditorTest : public MemoTest {
protected:
    // Borrowed from the tool's m_AnnoList, which owns the memo; the pointer is dead once the list
    // drops its entry.
    CDrawAnnoObj* memo = nullptr;
    void SetUp() override
    {
        MemoTest::SetUp();
        memo = AddMemo(100, 200, 0, "제목", "내용");
    }
    // The anchor is at client (100, 200) and the balloon lies above it: y = 150 falls on the title
    // and y = 170 on the body.
    void OpenTitle() { Click(160, 200 - 50); }
    void OpenContent() { Click(160, 200 - 30); }
};

TEST_F(MemoEditorTest, EnterInTheTitleOpensTheContent)
{
    OpenTitle();
    ASSERT_NE(g_pAnnoTitleEdit, nullptr);
    EXPECT_EQ(g_pAnnoTitleEdit->objectName(), QStringLiteral("123"));
    EXPECT_TRUE(g_pAnnoTitleEdit->hasSelectedText());
    // The old title is fully selected, so the insertion replaces it instead of adding to it.
    g_pAnnoTitleEdit->insert(QStringLiteral("새 제목"));
    Key(g_pAnnoTitleEdit, Qt::Key_Return);
    EXPECT_EQ(memo->m_strTitle, "새 제목");
    EXPECT_EQ(g_pAnnoTitleEdit, nullptr);
    ASSERT_NE(g_pAnnoEdit, nullptr);
    EXPECT_EQ(g_pAnnoEdit->m_pAnno, memo);
    EXPECT_EQ(g_pAnnoEdit->objectName(), QStringLiteral("121"));
    EXPECT_EQ(g_pAnnoEdit->toPlainText(), QStringLiteral("내용"));
}

TEST_F(MemoEditorTest, TabInTheTitleOpensTheContentToo)
{
    OpenTitle();
    ASSERT_NE(g_pAnnoTitleEdit, nullptr);
    Key(g_pAnnoTitleEdit, Qt::Key_Tab);
    EXPECT_EQ(g_pAnnoTitleEdit, nullptr);
    EXPECT_NE(g_pAnnoEdit, nullptr);
}

TEST_F(MemoEditorTest, AFifthEnterIsSwallowed)
{
    OpenContent();
    ASSERT_NE(g_pAnnoEdit, nullptr);
    CAnnoEdit* editor = g_pAnnoEdit;
    QTest::keyClicks(editor, QStringLiteral("a"));
    // The first four rounds each start a new line, giving a, b, b, b, b. The fifth Return does
    // nothing, so its "b" joins the last line as "bb" and the count stays at five.
    for (int i = 0; i < 5; ++i) {
        Key(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("b"));
    }
    EXPECT_EQ(memo->m_nLines, 5);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a\nb\nb\nb\nbb"));
    RECT body;
    memo->CalcPoints(&window.View());
    memo->GetBodyRect(&body);
    EXPECT_EQ(editor->geometry(), ui::QtRect(body));
    // Five lines make the balloon 31 + 4 * 12 = 79 high, and the body is 18 less, which is 61.
    EXPECT_EQ(body.bottom - body.top, 79 - 18);
}

TEST_F(MemoEditorTest, PastedLinesGrowTheBalloonOnKeyRelease)
{
    OpenContent();
    ASSERT_NE(g_pAnnoEdit, nullptr);
    // Inserting text directly sends no key event, so the line count is stale until the key release
    // below recounts it. The limit of five lines holds for Return only: seven inserted lines are
    // kept.
    g_pAnnoEdit->insertPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    EXPECT_EQ(memo->m_nLines, 1);
    QTest::keyRelease(g_pAnnoEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->m_nLines, 7);
    EXPECT_EQ(Balloon(memo).bottom - Balloon(memo).top, 31 + 6 * 12);
}

TEST_F(MemoEditorTest, EscapeKeepsTheTextAndReturnsToModeOne)
{
    OpenContent();
    ASSERT_NE(g_pAnnoEdit, nullptr);
    // A mode other than MODE_SELECT is set first, so that the change made by Escape can be seen.
    tool.SetMode(&window, MODE_AREA);
    g_pAnnoEdit->insertPlainText(QStringLiteral("적은 글"));
    Key(g_pAnnoEdit, Qt::Key_Escape);
    EXPECT_EQ(memo->m_strContent, "적은 글");
    EXPECT_EQ(g_pAnnoEdit, nullptr);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    EXPECT_TRUE(window.hasFocus());
}

TEST_F(MemoEditorTest, TheEditorsHoldFiveHundredCharacters)
{
    OpenTitle();
    ASSERT_NE(g_pAnnoTitleEdit, nullptr);
    // ASCII letters take one byte each in the std::string, so size() counts characters here;
    // Korean text would give a larger number.
    g_pAnnoTitleEdit->insert(QString(600, QLatin1Char('t')));
    // Moving the focus to the map makes the editor store its text and close.
    window.setFocus();
    EXPECT_EQ(memo->m_strTitle.size(), 500u);
    OpenContent();
    ASSERT_NE(g_pAnnoEdit, nullptr);
    g_pAnnoEdit->insertPlainText(QString(600, QLatin1Char('c')));
    window.setFocus();
    EXPECT_EQ(memo->m_strContent.size(), 500u);
}

TEST_F(MemoEditorTest, ClearingTheMemosWhileEditingStoresNothingAnywhere)
{
    OpenContent();
    ASSERT_NE(g_pAnnoEdit, nullptr);
    // The memo goes while its editor is still open. The focus change that follows would normally
    // store the text, but there is no longer a memo to take it.
    tool.ClearObjects();
    window.setFocus();
    EXPECT_TRUE(tool.m_AnnoList.empty());
}

TEST_F(MemoEditorTest, TheTipShowsAfter800MillisecondsOnATitleOrBody)
{
    memo->m_strTitle = "아주 긴 제목이라서 제목 칸에 다 들어가지 않는 메모의 제목";
    memo->m_strContent = "한 줄로는 본문 칸에 다 들어가지 않는 아주 긴 메모의 내용입니다";
    struct Case {
        QPoint at;
        std::string text;
    };
    const Case cases[] = {{QPoint(160, 150), memo->m_strTitle}, {QPoint(160, 170), memo->m_strContent}};
    for (const Case& c : cases) {
        // The tip of the previous round must be gone, or the wait below would end at once.
        tool.m_TitleTip.hide();
        QCursor::setPos(window.mapToGlobal(c.at));
        QElapsedTimer since;
        // The clock starts before the move that starts the timer, so the measured time cannot be
        // shorter than the timer's own run.
        since.start();
        Move(c.at.x(), c.at.y(), Qt::NoButton);
        EXPECT_TRUE(window.TimerRunning(CGeoTessalyTool::TipTimer));
        EXPECT_FALSE(tool.m_TitleTip.isVisible());
        // The tip comes with the timer, never before its delay (a coarse timer may fire 5 % early);
        // the deadline only guards a tip that never comes.
        QTRY_VERIFY_WITH_TIMEOUT(tool.m_TitleTip.isVisible(), 20000);
        // 800 ms less 5 % is 760 ms.
        EXPECT_GE(since.elapsed(), 760);
        EXPECT_EQ(tool.m_TitleTip.Text(), QString::fromStdString(c.text));
    }
    tool.m_TitleTip.hide();
}

}  // namespace
