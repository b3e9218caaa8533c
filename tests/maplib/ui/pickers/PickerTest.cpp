// The memo icon pickers and their grid, driven with the mouse and the keys.
#include "Recorder.h"
#include "maplib/ui/memos/MemoIcons.h"
#include "maplib/ui/pickers/CBitmapPicker.h"
#include "maplib/ui/pickers/CSymbolPicker.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/UiDraw.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives two picker buttons and the icon grid they open with simulated clicks and keys, then
// checks the messages their parent received, the chosen index and the drawn pixels. Both buttons
// share one tool: the memo button changes its mode, and the bitmap button needs its icon list
// before it opens anything. A click on the arrow opens a popup, fetched through Popup(), which a
// choice or a cancel ends. Messages add up during a test, so a test that compares a whole list
// after an earlier click clears the list first.
class PickerTest : public ::testing::Test {
protected:
    // The numeric object names matter: they come back as control ids in the messages, 1300 and
    // 1015. SetWindowSize must follow setGeometry because it corrects the size set there. A fatal
    // failure in the final wait makes GoogleTest skip the test body.
    void SetUp() override
    {
        parent.resize(300, 200);
        parent.move(10, 10);
        tool.m_pAnnoIcons = std::make_unique<gdi::ImageList>();
        tool.m_pAnnoIcons->Create(16, 16, 0, 0, 1);
        tool.m_pAnnoIcons->Add(MemoIconStrip(), MemoIconMask);
        symbol.setObjectName(QStringLiteral("1300"));
        symbol.setGeometry(10, 10, 20, 10);
        symbol.SetWindowSize();
        symbol.m_pTool = &tool;
        bitmap.setObjectName(QStringLiteral("1015"));
        bitmap.setGeometry(10, 50, 60, 10);
        bitmap.SetWindowSize();
        bitmap.m_pTool = &tool;
        parent.show();
        QApplication::setActiveWindow(&parent);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    }
    // Objects released with deleteLater wait for an event loop that does not run between tests.
    // Sending the pending deletions here destroys them while the parent and the tool still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static void ClickAt(CPickerButton& picker, QPoint at)
    {
        QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, at);
    }
    // The middle of the arrow part in the button's own coordinates. For the memo button the
    // rectangle runs from 22 to 38 and the height is 21, which gives (30, 10).
    static QPoint Arrow(const CPickerButton& picker)
    {
        return QPoint((picker.m_ArrowRect.left + picker.m_ArrowRect.right) / 2, picker.height() / 2);
    }

    CGeoViewPort view;
    // Takes the address of view, so view has to be declared before it.
    CGeoTessalyTool tool{&view};
    Recorder parent;
    // Both buttons are declared after their parent and so are destroyed before it. In the other
    // order the parent would delete them as its children, although they are members and not heap
    // objects.
    CSymbolPicker symbol{&parent};
    CBitmapPicker bitmap{&parent};
};

// The memo button grows from 20 x 10 to 38 x 21 and keeps its position, while the bitmap button
// keeps its width of 60 and only gains height. The arrow rectangles come to 22..38 for the memo
// button and 41..58 for the bitmap button.
TEST_F(PickerTest, ANarrowButtonIsWidenedToItsArrows)
{
    EXPECT_EQ(symbol.width(), 38);
    EXPECT_EQ(symbol.height(), 21);
    EXPECT_EQ(symbol.pos(), QPoint(10, 10));
    EXPECT_EQ(symbol.m_ArrowRect, (RECT{38 - 17 - 2 + 3, 0, 38 - 2 + 2, 21}));
    EXPECT_EQ(bitmap.width(), 60);
    EXPECT_EQ(bitmap.m_ArrowRect, (RECT{60 - 17 - 2, 0, 60 - 2, 21}));
}

TEST_F(PickerTest, TheMemoButtonsBodySendsACommandAndItsArrowOpensTheGrid)
{
    ClickAt(symbol, QPoint(4, 4));
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{WM_COMMAND}));
    EXPECT_EQ(parent.messages.front().wParam, 1300);
    EXPECT_EQ(tool.GetMode(), MODE_DRAWMEMO);
    EXPECT_EQ(symbol.Popup(), nullptr);

    // Puts the mode back first, so that MODE_DRAWMEMO below can only come from the arrow click.
    tool.SetMode(nullptr, MODE_SELECT);
    parent.messages.clear();
    ClickAt(symbol, Arrow(symbol));
    ASSERT_NE(symbol.Popup(), nullptr);
    EXPECT_TRUE(symbol.m_bActive);
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{SPN_DROPDOWN}));
    EXPECT_EQ(parent.messages.front().lParam, 1300);
    EXPECT_EQ(tool.GetMode(), MODE_DRAWMEMO);
    // Ten columns and eight rows of 22 pixels plus 4 make 224 x 180.
    EXPECT_EQ(symbol.Popup()->size(), QSize(22 * 10 + 4, 22 * 8 + 4));
    QTest::keyClick(symbol.Popup(), Qt::Key_Escape);
}

// The current icon 4 is marked as row 0, column 4, but the highlight starts from none, so the
// first Down goes to (0, 0) and not to (1, 4). Each of the three moves sends one SPN_SELCHANGE.
// Return on (1, 1) yields 1 * 10 + 1 = 11, and the parent hears of the closing before it hears of
// the choice.
TEST_F(PickerTest, ChoosingInTheGridSendsCloseUpFirst)
{
    bitmap.SetBitmap(4);
    ClickAt(bitmap, Arrow(bitmap));
    CSymbolPopup* popup = bitmap.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_nChosenRow, 0);
    EXPECT_EQ(popup->m_nChosenCol, 4);
    QTest::keyClick(popup, Qt::Key_Down);   // (0, 0)
    QTest::keyClick(popup, Qt::Key_Right);  // (0, 1)
    QTest::keyClick(popup, Qt::Key_Down);   // (1, 1)
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{SPN_DROPDOWN, SPN_SELCHANGE, SPN_SELCHANGE, SPN_SELCHANGE,
                                                          SPN_CLOSEUP, SPN_SELENDOK}));
    EXPECT_EQ(parent.messages.back().wParam, 11);
    EXPECT_EQ(parent.messages.back().lParam, 1015);
    EXPECT_EQ(bitmap.GetBitmap(), 11);
    EXPECT_FALSE(bitmap.m_bActive);
    EXPECT_EQ(bitmap.Popup(), nullptr);
}

// A button that is already down sends no WM_COMMAND after the choice; the other messages and their
// order are the same in both passes.
TEST_F(PickerTest, ChoosingOnTheMemoButtonAlsoSendsTheCommandUnlessDown)
{
    for (bool down : {false, true}) {
        parent.messages.clear();
        symbol.SetDown(down);
        ClickAt(symbol, Arrow(symbol));
        ASSERT_NE(symbol.Popup(), nullptr);
        QTest::keyClick(symbol.Popup(), Qt::Key_Right);
        QTest::keyClick(symbol.Popup(), Qt::Key_Return);
        std::vector<std::uint32_t> expected{SPN_DROPDOWN, SPN_SELCHANGE, SPN_CLOSEUP, SPN_SELENDOK};
        if (!down)
            expected.push_back(WM_COMMAND);
        EXPECT_EQ(parent.Codes(), expected) << down;
    }
}

// The expected row and column count from 0 in a grid of 8 rows and 10 columns.
struct KeyCase {
    const char* what;
    std::vector<Qt::Key> keys;
    int row;
    int column;
};

// Every case starts without a highlight. For the right wrap the path is (0, 0), (1, 0), (1, 9) and
// back to (1, 0): the row never changes. Vertical moves stop at rows 0 and 7 instead of wrapping.
TEST_F(PickerTest, KeysMoveTheHighlightAndWrapOnlyAlongARow)
{
    const KeyCase cases[] = {
        {"down from none", {Qt::Key_Down}, 0, 0},
        {"up from none", {Qt::Key_Up}, 7, 0},
        {"left from none", {Qt::Key_Left}, 7, 9},
        {"right wraps to column 0 of the row", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}, 1, 0},
        {"left wraps to the last column", {Qt::Key_Down, Qt::Key_Left}, 0, 9},
        {"down on the last row stays", {Qt::Key_Up, Qt::Key_Down}, 7, 0},
        {"up on the first row stays", {Qt::Key_Down, Qt::Key_Up}, 0, 0},
    };
    for (const KeyCase& c : cases) {
        ClickAt(bitmap, Arrow(bitmap));
        CSymbolPopup* popup = bitmap.Popup();
        ASSERT_NE(popup, nullptr) << c.what;
        for (Qt::Key key : c.keys)
            QTest::keyClick(popup, key);
        EXPECT_EQ(popup->CurrentRow(), c.row) << c.what;
        EXPECT_EQ(popup->CurrentColumn(), c.column) << c.what;
        EXPECT_EQ(popup->Chosen(), c.row * 10 + c.column) << c.what;
        // Closes the grid so that the next case gets a new one with no highlight left over.
        QTest::keyClick(popup, Qt::Key_Escape);
    }
}

// The two Down keys pass icon 0 and reach row 1, icon 10, which tracking writes to the button at
// once. Escape therefore has to put back the 3 from the opening, and the cancel message carries
// that value as well, after SPN_CLOSEUP.
TEST_F(PickerTest, EscapeRestoresTheFirstIconAlsoWithTracking)
{
    bitmap.SetTrackSelection(true);
    bitmap.SetBitmap(3);
    ClickAt(bitmap, Arrow(bitmap));
    CSymbolPopup* popup = bitmap.Popup();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    EXPECT_EQ(bitmap.GetBitmap(), 10);  // tracking follows the highlight
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(bitmap.GetBitmap(), 3);
    EXPECT_EQ(parent.Codes().back(), SPN_SELENDCANCEL);
    EXPECT_EQ(parent.messages.back().wParam, 3);
    EXPECT_EQ(parent.messages[parent.messages.size() - 2].code, SPN_CLOSEUP);
}

TEST_F(PickerTest, AReleaseOutsideTheGridCancelsInsideChooses)
{
    ClickAt(bitmap, Arrow(bitmap));
    CSymbolPopup* popup = bitmap.Popup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseMove(popup, popup->CellRect(2, 3).center());
    EXPECT_EQ(popup->Chosen(), 23);
    // The position is relative to the popup and lies 30 pixels beyond its right edge; the popup
    // receives the release all the same and treats it as a cancel.
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(popup->width() + 30, 5));
    EXPECT_EQ(parent.Codes().back(), SPN_SELENDCANCEL);
    EXPECT_EQ(bitmap.GetBitmap(), 0);
    ClickAt(bitmap, Arrow(bitmap));
    // The cancelled popup is finished, so the pointer must be fetched again after the second
    // opening.
    popup = bitmap.Popup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseMove(popup, popup->CellRect(3, 4).center());
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(3, 4).center());
    EXPECT_EQ(parent.Codes().back(), SPN_SELENDOK);
    EXPECT_EQ(bitmap.GetBitmap(), 34);
}

TEST_F(PickerTest, APopupNearTheScreensBottomOpensAbove)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // Puts the button so close to the lower right corner that a grid of 224 x 180 fits neither
    // below it nor to its right.
    parent.move(screenWidth - 40, screenHeight - 60);
    ClickAt(bitmap, Arrow(bitmap));
    CSymbolPopup* popup = bitmap.Popup();
    ASSERT_NE(popup, nullptr);
    const QPoint buttonTop = bitmap.mapToGlobal(QPoint(0, 0));
    // The sum reduces to the button's top minus the popup's height, so the grid ends where the
    // button begins.
    EXPECT_EQ(popup->m_WindowRect.top(), buttonTop.y() + bitmap.height() - popup->height() - bitmap.height());
    // QRect::right() is the last column inside the rectangle, hence the 1 added before comparing
    // with the screen width.
    EXPECT_EQ(popup->m_WindowRect.right() + 1, screenWidth);
    QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(PickerTest, GreyDrawsBlendedAndAChoiceClearsIt)
{
    bitmap.SetBitmap(0);
    const QImage plain = bitmap.Render();
    bitmap.SetGray(true);
    const QImage grey = bitmap.Render();
    EXPECT_NE(plain, grey);
    // The note's paper at (2 + 5, 2 + 8) is mixed with the highlight colour.
    EXPECT_NE(plain.pixel(7, 10), grey.pixel(7, 10));
    ClickAt(bitmap, Arrow(bitmap));
    ASSERT_NE(bitmap.Popup(), nullptr);
    // Down highlights icon 0, which is already the current one; choosing the same icon still ends
    // the grey state.
    QTest::keyClick(bitmap.Popup(), Qt::Key_Down);
    QTest::keyClick(bitmap.Popup(), Qt::Key_Return);
    EXPECT_FALSE(bitmap.IsGray());
}

TEST_F(PickerTest, PickersWithoutAToolDrawNoIconAndOpenNothing)
{
    symbol.m_pTool = nullptr;
    bitmap.m_pTool = nullptr;
    // This picker is never given a tool and serves as the reference picture. It gets the widened
    // size of 38 x 21 directly, because the pixel comparison needs equal sizes.
    CSymbolPicker bare(&parent);
    bare.setGeometry(100, 10, 38, 21);
    const QImage empty = bare.Render();
    const QImage mine = symbol.Render();
    ASSERT_EQ(mine.size(), empty.size());
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x)
            ASSERT_EQ(mine.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
    ClickAt(symbol, Arrow(symbol));
    ClickAt(symbol, QPoint(4, 4));
    ClickAt(bitmap, Arrow(bitmap));
    EXPECT_EQ(symbol.Popup(), nullptr);
    EXPECT_EQ(bitmap.Popup(), nullptr);
    EXPECT_TRUE(parent.messages.empty());
    // A bitmap picker whose tool has no host icons opens nothing either.
    bitmap.m_pTool = &tool;
    // The tool is back in place, but without the icon list the grid has nothing to show.
    tool.m_pAnnoIcons.reset();
    ClickAt(bitmap, Arrow(bitmap));
    EXPECT_EQ(bitmap.Popup(), nullptr);
}

TEST_F(PickerTest, TheMemoButtonShowsTheToolsIcon)
{
    symbol.SetBitmap(2);
    const QImage shown = symbol.Render();
    const QImage& icon = tool.m_ImageList.Image(2);
    // The memo button draws its icon from (3, 2), one pixel further right than the bitmap button
    // does. The mask drops the alpha byte, which may differ between a list image and a rendered
    // button.
    EXPECT_EQ(shown.pixel(3 + 5, 2 + 8) & 0xFFFFFF, icon.pixel(5, 8) & 0xFFFFFF);
}

}  // namespace
