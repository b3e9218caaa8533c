// The hatch and line-style pickers and their lists.
#include "Recorder.h"
#include "maplib/ui/pickers/CValuePicker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the hatch and line-style buttons and the drop-down lists they open, and checks the
// messages to the parent, the resulting value and the drawing. One click on a button opens its
// list; a key or a mouse release ends it by choosing or cancelling. A cell's index is not its
// value: each list has its own order and leaves some values out, so tests name a cell when they
// point and a value when they read the result. The parent collects messages for the whole test.
class ValuePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(300, 200);
        parent.move(10, 10);
        hatch.setObjectName(QStringLiteral("1020"));
        hatch.setGeometry(10, 10, 20, 10);
        hatch.SetWindowSize();
        style.setObjectName(QStringLiteral("1021"));
        style.setGeometry(10, 50, 120, 10);
        style.SetWindowSize();
        parent.show();
        QApplication::setActiveWindow(&parent);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    }
    // Destroys objects waiting after deleteLater while the parent still exists, since no event
    // loop runs between tests.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    Recorder parent;
    CHatchPicker hatch{&parent};
    CStylePicker style{&parent};
};

// The hatch button grows from 20 to 38 wide, and the style button keeps its 120. The arrow
// rectangle comes to 19..36 across and 2..19 down. The last two checks fix the values of untouched
// pickers.
TEST_F(ValuePickerTest, ANarrowButtonIsWidenedAndEveryButtonGetsItsHeight)
{
    EXPECT_EQ(hatch.size(), QSize(38, 21));
    EXPECT_EQ(style.size(), QSize(120, 21));
    EXPECT_EQ(hatch.m_rcArrow, (RECT{38 - 17 - 2, 2, 36, 19}));
    EXPECT_EQ(hatch.GetHatch(), 3);
    EXPECT_EQ(style.GetStyle(), 0);
}

// Hatch 5 stands in cell 2, so that cell is marked. Style 11 is not in its list, and the list then
// opens with -1, meaning no marked cell. Six cells of 18 pixels plus 4 give a height of 112.
TEST_F(ValuePickerTest, TheOpeningCellIsMarkedWhenOffered)
{
    hatch.SetHatch(5);
    hatch.click();
    ASSERT_NE(hatch.Popup(), nullptr);
    EXPECT_NE(dynamic_cast<CHatchPopup*>(hatch.Popup()), nullptr);
    EXPECT_EQ(hatch.Popup()->m_nOpenCell, 2);
    EXPECT_EQ(hatch.Popup()->m_nCells, 6);
    EXPECT_EQ(hatch.Popup()->size(), QSize(134, 6 * 18 + 4));
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{VPN_DROPDOWN}));
    EXPECT_EQ(parent.messages.front().lParam, 1020);
    QTest::keyClick(hatch.Popup(), Qt::Key_Escape);
    style.SetStyle(11);
    style.click();
    ASSERT_NE(style.Popup(), nullptr);
    EXPECT_NE(dynamic_cast<CStylePopup*>(style.Popup()), nullptr);
    EXPECT_EQ(style.Popup()->m_nOpenCell, -1);
    QTest::keyClick(style.Popup(), Qt::Key_Escape);
}

// The marked cell is no starting point for the keys: Up goes straight to the last cell, which
// holds hatch 1 or style 16. The cell above style 16 holds 10, so a key step moves by cells and
// not by values.
TEST_F(ValuePickerTest, UpInAFreshListMakesTheLastCellHot)
{
    hatch.click();
    QTest::keyClick(hatch.Popup(), Qt::Key_Up);
    EXPECT_EQ(hatch.Popup()->m_nValue, 1);
    QTest::keyClick(hatch.Popup(), Qt::Key_Return);
    EXPECT_EQ(hatch.GetHatch(), 1);
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{VPN_DROPDOWN, VPN_SELCHANGE, VPN_CLOSEUP, VPN_SELENDOK}));
    style.click();
    QTest::keyClick(style.Popup(), Qt::Key_Up);
    EXPECT_EQ(style.Popup()->m_nValue, 16);
    QTest::keyClick(style.Popup(), Qt::Key_Up);
    EXPECT_EQ(style.Popup()->m_nValue, 10);
    QTest::keyClick(style.Popup(), Qt::Key_Return);
    EXPECT_EQ(style.GetStyle(), 10);
}

// With tracking the button already shows 7 while the pointer is on that cell; without it the
// button keeps 2. Escape must end with 2 in both passes, and the cancel message carries the same
// 2.
TEST_F(ValuePickerTest, EscapeRestoresTheValueAtOpeningAlsoWithTracking)
{
    for (bool track : {false, true}) {
        parent.messages.clear();
        style.SetTrackSelection(track);
        style.SetStyle(2);
        style.click();
        CValuePopup* popup = style.Popup();
        ASSERT_NE(popup, nullptr);
        // (Another cell each pass: a move to where the pointer already is sends nothing.)
        QTest::mouseMove(popup, popup->CellRect(track ? 7 : 6).center());
        EXPECT_EQ(style.GetStyle(), track ? 7 : 2);
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(style.GetStyle(), 2);
        EXPECT_EQ(parent.Codes().back(), VPN_SELENDCANCEL);
        EXPECT_EQ(parent.messages.back().wParam, 2);
        EXPECT_FALSE(style.m_bDropped);
    }
}

// The first release lies 20 pixels left of the list, so the hovered cell 4 is dropped and the
// initial hatch 3 stays. The second is inside cell 1, which holds hatch 4.
TEST_F(ValuePickerTest, AReleaseOutsideCancelsInsideChooses)
{
    hatch.click();
    CValuePopup* popup = hatch.Popup();
    QTest::mouseMove(popup, popup->CellRect(4).center());
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(-20, 5));
    EXPECT_EQ(hatch.GetHatch(), 3);
    hatch.click();
    // The first list is finished after the cancel, so the new one is fetched.
    popup = hatch.Popup();
    QTest::mouseMove(popup, popup->CellRect(1).center());
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(1).center());
    EXPECT_EQ(hatch.GetHatch(), 4);
}

TEST_F(ValuePickerTest, AListReachingBelowTheScreenOpensAbove)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The button's lower edge ends up about 19 pixels above the bottom of the screen, too little
    // for the list.
    parent.move(100, screen.height() - 90);
    style.click();
    CValuePopup* popup = style.Popup();
    ASSERT_NE(popup, nullptr);
    const QPoint below = style.mapToGlobal(QPoint(0, style.height()));
    // Going up by the list's height and the button's height puts the list's lower edge on the
    // button's top.
    EXPECT_EQ(popup->m_rcWindow.top(), below.y() - popup->height() - style.height());
    QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ValuePickerTest, TheButtonsDrawTheirValue)
{
    hatch.SetHatch(0);
    const QImage horizontal = hatch.Render();
    hatch.SetHatch(1);
    EXPECT_NE(hatch.Render(), horizontal);
    style.SetStyle(0);
    const QImage solid = style.Render();
    // The row of the line: 2 + 17 / 2 = 10 in integer division.
    const int middle = 2 + (19 - 2) / 2;
    EXPECT_EQ(solid.pixel(20, middle), qRgb(0, 0, 0));
    style.SetStyle(2);
    EXPECT_NE(style.Render(), solid);
}

}  // namespace
