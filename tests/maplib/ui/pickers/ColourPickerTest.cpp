// The colour picker and its palette.
#include "Recorder.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/pickers/CColourPicker.h"
#include "maplib/ui/pickers/CColourPopup.h"
#include "maplib/ui/pickers/CSelColorDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the picker's palette with a click and follows the choice through the notifications that a
// recording parent collects. Opening reports a drop-down, moving over a box reports a change, and
// the end is reported as confirmed or cancelled, each with a colour in wParam. The picker takes
// the chosen colour at the end, or already during the movement when tracking is on. The palette's
// custom box leads to the colour editor, which a modal hook answers.
class ColourPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(300, 200);
        parent.move(10, 10);
        // The object name serves as the control id and comes back as lParam 1010 in the
        // notifications.
        picker.setObjectName(QStringLiteral("1010"));
        picker.setGeometry(10, 10, 20, 10);
        // Enlarges the 20 by 10 button to its working size of 38 by 21.
        picker.SetWindowSize();
        parent.show();
        QApplication::setActiveWindow(&parent);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    }
    void TearDown() override
    {
        // The hook's lambda refers to locals of the test, so it must not outlive it.
        ui::SetModalHook(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CColourPopup* Open(COLORREF colour)
    {
        picker.SetColour(colour);
        picker.click();
        // The palette does not block: click() returns while it is open, and the test then drives
        // it through this pointer.
        return picker.Popup();
    }
    Recorder parent;
    // Declared after parent, so it is destroyed first and leaves its parent before the parent
    // deletes its remaining children.
    CColourPicker picker{&parent};
};

TEST_F(ColourPickerTest, TheButtonGetsItsSizeAndArrow)
{
    EXPECT_EQ(picker.size(), QSize(38, 21));
    // The arrow is a square of 17 pixels set 2 from the right and the top: x runs from 38 - 17 - 2
    // = 19 to 36.
    EXPECT_EQ(picker.m_ArrowRect, (RECT{38 - 17 - 2, 2, 38 - 2, 19}));
    EXPECT_EQ(picker.GetSelectionMode(), 2u);
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0));
}

TEST_F(ColourPickerTest, ModeOneEditsTheTextColourModeTwoTheBackground)
{
    picker.SetSelectionMode(1);
    picker.SetColour(RGB(1, 2, 3));
    EXPECT_EQ(picker.GetTextColour(), RGB(1, 2, 3));
    EXPECT_EQ(picker.GetBkColour(), RGB(255, 0, 0));
    // GetColour follows the mode as well: in mode 1 it returns the text colour, and the background
    // keeps its red.
    EXPECT_EQ(picker.GetColour(), RGB(1, 2, 3));
    picker.SetSelectionMode(2);
    picker.SetColour(RGB(4, 5, 6));
    EXPECT_EQ(picker.GetBkColour(), RGB(4, 5, 6));
    EXPECT_EQ(picker.GetTextColour(), RGB(1, 2, 3));
    // The swatch shows the background colour.
    EXPECT_EQ(picker.Render().pixel(5, 10), qRgb(4, 5, 6));
}

TEST_F(ColourPickerTest, OpeningMarksTheColourInThePalette)
{
    CColourPopup* popup = Open(RGB(0, 0, 255));
    ASSERT_NE(popup, nullptr);
    // The whole list is compared, so opening must send exactly one notification.
    EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{CPN_DROPDOWN}));
    EXPECT_EQ(parent.messages.front().wParam, static_cast<std::intptr_t>(RGB(0, 0, 255)));
    EXPECT_EQ(parent.messages.front().lParam, 1010);
    EXPECT_EQ(popup->m_nChosenRow, 1);
    EXPECT_EQ(popup->m_nChosenCol, 5);
    EXPECT_EQ(popup->TipAt(popup->BoxRect(1, 5).center()), QStringLiteral("Blue"));
    EXPECT_EQ(popup->TipAt(popup->BoxRect(4, 3).center()), QStringLiteral("Pale green "));
    // Closes this palette, so that the next click opens a new one.
    QTest::keyClick(popup, Qt::Key_Escape);
    popup = Open(RGB(1, 2, 3));
    ASSERT_NE(popup, nullptr);
    // The colour is in no box of the palette; row -2 stands for the custom box.
    EXPECT_EQ(popup->m_nChosenRow, -2);
    QTest::keyClick(popup, Qt::Key_Escape);
}

TEST_F(ColourPickerTest, EscapeAfterRedCancelsWithTheOpeningColour)
{
    CColourPopup* popup = Open(RGB(0, 0, 255));
    ASSERT_NE(popup, nullptr);
    QTest::mouseMove(popup, popup->BoxRect(2, 0).center());
    EXPECT_EQ(parent.Codes().back(), CPN_SELCHANGE);
    EXPECT_EQ(parent.messages.back().wParam, static_cast<std::intptr_t>(RGB(255, 0, 0)));
    // The parent has already heard of red, but without tracking the picker itself keeps its colour
    // until the choice is confirmed.
    EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255));  // tracking is off
    QTest::keyClick(popup, Qt::Key_Escape);
    const auto& m = parent.messages;
    ASSERT_GE(m.size(), 2u);
    // The close-up comes before the cancel, and the cancel carries the opening blue, not the red
    // last passed over.
    EXPECT_EQ(m[m.size() - 2].code, CPN_CLOSEUP);
    EXPECT_EQ(m.back().code, CPN_SELENDCANCEL);
    EXPECT_EQ(m.back().wParam, static_cast<std::intptr_t>(RGB(0, 0, 255)));
    EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255));
    EXPECT_FALSE(picker.m_bActive);
}

TEST_F(ColourPickerTest, TrackingFollowsThePointer)
{
    picker.SetTrackSelection(1);
    CColourPopup* popup = Open(RGB(0, 0, 255));
    ASSERT_NE(popup, nullptr);
    QTest::mouseMove(popup, popup->BoxRect(3, 2).center());
    EXPECT_EQ(picker.GetColour(), RGB(255, 255, 0));
    // The release over a box is enough to confirm it; no press in the palette comes before it.
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, popup->BoxRect(3, 2).center());
    EXPECT_EQ(parent.Codes().back(), CPN_SELENDOK);
    EXPECT_EQ(picker.GetColour(), RGB(255, 255, 0));
}

TEST_F(ColourPickerTest, AReleaseOutsideCancels)
{
    CColourPopup* popup = Open(RGB(0, 0, 255));
    ASSERT_NE(popup, nullptr);
    QTest::mouseMove(popup, popup->BoxRect(0, 1).center());
    // 20 pixels beyond the right edge: the box passed over last does not count, and the blue
    // stays.
    QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, QPoint(popup->width() + 20, 3));
    EXPECT_EQ(parent.Codes().back(), CPN_SELENDCANCEL);
    EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255));
}

TEST_F(ColourPickerTest, DownFromTheLastRowReachesTheCustomBoxWhichOpensTheEditor)
{
    // Runs once with the editor cancelled and once with it accepted.
    for (bool confirm : {false, true}) {
        CColourPopup* popup = Open(RGB(10, 20, 30));
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Up);    // (4, 0)
        QTest::keyClick(popup, Qt::Key_Down);  // the custom box
        EXPECT_EQ(popup->m_nCurrentRow, -2);
        int opened = 0;
        // Captures the counter of this pass by reference, so each pass sets a new hook before the
        // key that opens the editor.
        ui::SetModalHook([&opened, confirm](QDialog& dialog) {
            auto& editor = dynamic_cast<CSelColorDlg&>(dialog);
            ++opened;
            EXPECT_EQ(editor.GetColor(), RGB(10, 20, 30));
            if (!confirm)
                return static_cast<int>(QDialog::Rejected);
            editor.SelectColor(7, 8, 9);
            return static_cast<int>(QDialog::Accepted);
        });
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(parent.Codes().back(), CPN_SELENDOK);
        // Cancelling the editor still ends the palette with CPN_SELENDOK, but with the colour it
        // was opened on.
        const COLORREF expected = confirm ? RGB(7, 8, 9) : RGB(10, 20, 30);
        EXPECT_EQ(parent.messages.back().wParam, static_cast<std::intptr_t>(expected));
        EXPECT_EQ(picker.GetColour(), expected);
    }
}

TEST_F(ColourPickerTest, KeysWalkThePalette)
{
    CColourPopup* popup = Open(RGB(0, 0, 0));
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Left);  // (4, 7)
    EXPECT_EQ(popup->m_nCurrentRow, 4);
    EXPECT_EQ(popup->m_nCurrentCol, 7);
    // The palette has rows 0 to 4 and columns 0 to 7. Right from the last column returns to column
    // 0 of the same row; it does not go on to row 0.
    QTest::keyClick(popup, Qt::Key_Right);  // wraps to (4, 0)
    EXPECT_EQ(popup->m_nCurrentCol, 0);
    QTest::keyClick(popup, Qt::Key_Up);
    EXPECT_EQ(popup->m_nCurrentRow, 3);
    QTest::keyClick(popup, Qt::Key_Return);
    // Return confirms the box reached by the keys, (3, 0), whose colour is this pink.
    EXPECT_EQ(picker.GetColour(), RGB(255, 192, 203));
}

TEST_F(ColourPickerTest, APopupNearTheScreenEdgesMovesLeftAndOpensAbove)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Puts the picker at the lower right corner of the screen, with no room for the palette to the
    // right or below.
    parent.move(screen.width() - 30, screen.height() - 50);
    CColourPopup* popup = Open(RGB(0, 0, 0));
    ASSERT_NE(popup, nullptr);
    // QRect::right() is the last pixel inside the rectangle, so one more gives the screen width.
    EXPECT_EQ(popup->m_WindowRect.right() + 1, screen.width());
    const QPoint below = picker.mapToGlobal(QPoint(0, picker.height()));
    // Taking the picker's height from the point below it gives the picker's top; the palette ends
    // there and starts its own height higher.
    EXPECT_EQ(popup->m_WindowRect.top(), below.y() - popup->height() - picker.height());
    QTest::keyClick(popup, Qt::Key_Escape);
}

}  // namespace
