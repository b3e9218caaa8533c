// The layer style dialogs run with their controls: the values they show, take back and refuse.
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/layerdialogs/GeAreaAttr.h"
#include "maplib/ui/layerdialogs/GeBuildingAttr.h"
#include "maplib/ui/layerdialogs/GeFETextAttr.h"
#include "maplib/ui/layerdialogs/GeLineAttr.h"
#include "maplib/ui/layerdialogs/GeSymbolAttr.h"
#include "maplib/ui/layerdialogs/GeTextAttr.h"
#include "maplib/ui/layerdialogs/GeVisibleRange.h"
#include "maplib/ui/pickers/CColourPicker.h"
#include "maplib/ui/pickers/CValuePicker.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Runs the layer style dialogs with real controls while a hook plays the user: it receives the
// open QDialog, checks what is shown, types or clicks, and returns the dialog's result. A typical
// test fills the dialog object, hands its steps to the hook, calls DoModal and then reads the
// getters, so values are followed from object to control and back. Controls are found by number
// and type. Steps and scripted answers for message boxes or the font choice must be in place
// before DoModal, because they are used up while it runs.
template <typename T>
T* Item(QDialog& dialog, int id)
{
    // The cast gives null for a missing control as well as for one of another type, so one check
    // covers both.
    auto* control = dynamic_cast<T*>(ui::GetDlgItem(&dialog, id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// The result is read straight after the click: it is still 0 when the dialog refused to close,
// which lets a step check a refused OK and carry on.
int Click(QDialog& dialog, int id)
{
    Item<QAbstractButton>(dialog, id)->click();
    return dialog.result();
}

// Runs the dialog through the given steps on its window.
class StyleDialogTest : public ::testing::Test {
protected:
    // Some steps capture locals of their test by reference, so the hook must not outlive the test
    // that set it.
    void TearDown() override { ui::SetModalHook(nullptr); }
    void Steps(std::function<int(QDialog&)> steps) { ui::SetModalHook(std::move(steps)); }
    ScriptedInteraction::Guard script = ScriptedInteraction::Install();
};

TEST_F(StyleDialogTest, AWidthOutOfRangeKeepsTheLineDialogOpen)
{
    GeLineAttr line;
    line.SetLineWidth(3);
    line.SetLineColor(RGB(1, 2, 3));
    line.SetLineStyle(5);
    // Queued now because the message box comes up inside the first click on OK.
    script->AnswerMsgBox(forms::vbOK);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("선개체 그리기 속성"));
        EXPECT_EQ(Item<CColourPicker>(dialog, 1017)->GetColour(), RGB(1, 2, 3));
        EXPECT_EQ(Item<CStylePicker>(dialog, 1019)->GetStyle(), 5);
        QLineEdit* width = Item<QLineEdit>(dialog, 1020);
        EXPECT_EQ(width->text(), QStringLiteral("3"));
        width->setText(QStringLiteral("300"));
        // 300 is above the limit of 255, so OK brings up the message and leaves the result at 0.
        // The bad text is selected afterwards, so that typing replaces it.
        EXPECT_EQ(Click(dialog, 1), 0);  // still open
        EXPECT_EQ(width->selectedText(), QStringLiteral("300"));
        width->setText(QStringLiteral("9"));
        // Changed after the refusal, to show that the second OK takes the controls as they are
        // then and not as they were at the first try.
        Item<CStylePicker>(dialog, 1019)->SetStyle(16);
        return Click(dialog, 1);
    });
    EXPECT_EQ(line.DoModal(), CLayerStyleDialog::IDOK);
    // Exactly one message: the second OK, with 9 in the field, passes without one.
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_EQ(script->Messages().front(), QStringLiteral("Please enter an integer between 0 and 255."));
    EXPECT_EQ(line.GetLineWidth(), 9);
    EXPECT_EQ(line.GetLineStyle(), 16);
}

TEST_F(StyleDialogTest, CancelDropsWhatWasTyped)
{
    GeLineAttr line;
    line.SetLineWidth(3);
    Steps([](QDialog& dialog) {
        // The typed 7 stays in the edit field; only OK carries it into the dialog object, so the
        // width remains 3.
        Item<QLineEdit>(dialog, 1020)->setText(QStringLiteral("7"));
        return Click(dialog, 2);
    });
    EXPECT_EQ(line.DoModal(), CLayerStyleDialog::IDCANCEL);
    EXPECT_EQ(line.GetLineWidth(), 3);
}

TEST_F(StyleDialogTest, AnUnknownBrushStyleOpensNullAndWritesOne)
{
    GeAreaAttr area;
    // 7 matches none of the three entries. The list then opens on Null, and OK without touching it
    // gives 1, not 7.
    area.SetFillStyle(7);
    area.SetTransparent(1);
    area.SetHatchStyle(4);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("영역개체 그리기 속성"));
        auto* fill = Item<QComboBox>(dialog, 1021);
        EXPECT_EQ(fill->currentText(), QStringLiteral("Null"));
        EXPECT_EQ(fill->count(), 3);
        EXPECT_FALSE(Item<QCheckBox>(dialog, 203)->isVisible());
        EXPECT_EQ(Item<CHatchPicker>(dialog, 1029)->GetHatch(), 4);
        return Click(dialog, 1);
    });
    EXPECT_EQ(area.DoModal(), CLayerStyleDialog::IDOK);
    EXPECT_EQ(area.GetFillStyle(), 1);
    EXPECT_EQ(area.GetTransparent(), 1);  // the hidden check box passes the flag on
    EXPECT_EQ(area.GetHatchStyle(), 4);
}

TEST_F(StyleDialogTest, TheBuildingDialogKeepsItsHeightScale)
{
    GeBuildingAttr building;
    building.SetScale3D(5000);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("건물개체 그리기 속성"));
        // Asked for directly because Item would report a null control as a failure. The area
        // dialog does have a control 203, though a hidden one.
        EXPECT_EQ(ui::GetDlgItem(&dialog, 203), nullptr);
        Item<QLineEdit>(dialog, 1026)->setText(QStringLiteral("2500"));
        // The position in the list is the style that gets written: entry 2 gives fill style 2.
        Item<QComboBox>(dialog, 1021)->setCurrentIndex(2);
        return Click(dialog, 1);
    });
    EXPECT_EQ(building.DoModal(), CLayerStyleDialog::IDOK);
    EXPECT_EQ(building.GetScale3D(), 2500);
    EXPECT_EQ(building.GetFillStyle(), 2);
}

// Builds a bold font of the given height. A negative height is a character height in pixels, as is
// usual for LOGFONT, and the dialogs show it in points.
LOGFONTA Font(int height)
{
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    return font;
}

TEST_F(StyleDialogTest, TheTextDialogShowsPointsAlignmentAndBackground)
{
    struct Case {
        std::uint16_t align;
        int pressed;
        std::uint16_t written;
    };
    // 30 and 10 belong to a button and come back unchanged. 31 belongs to none, so the dialog
    // opens on button 1015 and OK writes that button's value, 0.
    const Case cases[] = {{30, 1019, 30}, {31, 1015, 0}, {10, 1023, 10}};
    for (const Case& c : cases) {
        const LOGFONTA font = Font(-16);
        // The 1 after the alignment is the transparent flag; the background check box shows its
        // opposite.
        GeTextAttr text(&font, -16, -16, RGB(1, 1, 1), RGB(2, 2, 2), c.align, 1, 0, 0, 0, 0);
        Steps([&c](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("글자 그리기 개체 속성"));
            // 16 pixels at 96 dots per inch are 16 * 72 / 96 = 12 points.
            EXPECT_EQ(Item<QLineEdit>(dialog, 1032)->text(), QStringLiteral("12"));
            EXPECT_TRUE(Item<QAbstractButton>(dialog, c.pressed)->isChecked());
            EXPECT_FALSE(Item<QCheckBox>(dialog, 1006)->isChecked());  // transparent: no background
            return Click(dialog, 1);
        });
        EXPECT_EQ(text.DoModal(), CLayerStyleDialog::IDOK);
        EXPECT_EQ(text.GetAlignment(), c.written);
        EXPECT_EQ(text.IsTransparent(), 1);
        // The sizes pass through points and return as -16, so opening the dialog and pressing OK
        // must not shift them or lose the sign.
        EXPECT_EQ(text.GetMaxHeight(), -16);
        EXPECT_EQ(text.GetMinHeight(), -16);
    }
}

// The text dialog shows the alignment and switches it was given (an alignment outside the table as
// the first), the user turns every switch over and presses another alignment, and the dialog gives
// back what the user chose.
TEST_F(StyleDialogTest, TheTextDialogGivesBackTheSwitchesAndAlignmentTheUserChose)
{
    struct Case {
        std::uint16_t given;
        int shown;    // the alignment button pressed when the dialog opens
        int pressed;  // the one the user presses
        std::uint16_t chosen;
    };
    // Each of the buttons 1015 to 1023 is the shown one and the pressed one at least once, so its
    // value is checked both ways: 2 opens on 1017, and pressing 1017 gives 2. The last row gives
    // 7, which has no button, and opens on 1015.
    const Case cases[] = {{0, 1015, 1023, 10}, {6, 1016, 1015, 0}, {2, 1017, 1018, 24}, {24, 1018, 1022, 14},
                          {30, 1019, 1020, 26}, {26, 1020, 1021, 8}, {8, 1021, 1019, 30}, {14, 1022, 1017, 2},
                          {10, 1023, 1016, 6},  {7, 1015, 1023, 10}};
    for (const Case& c : cases) {
        // Names the given alignment in a failure, also for the checks inside the steps, since
        // these run during DoModal.
        SCOPED_TRACE(c.given);
        const LOGFONTA font = Font(-16);
        // Given transparent, with symbol 3, overlapping allowed and highlighted.
        GeTextAttr text(&font, -16, -16, RGB(1, 1, 1), RGB(2, 2, 2), c.given, 1, 1, 3, 1, 1);
        Steps([&c](QDialog& dialog) {
            EXPECT_TRUE(Item<QAbstractButton>(dialog, c.shown)->isChecked());
            EXPECT_FALSE(Item<QCheckBox>(dialog, 1006)->isChecked());
            EXPECT_TRUE(Item<QCheckBox>(dialog, 1003)->isChecked());
            EXPECT_TRUE(Item<QCheckBox>(dialog, 1002)->isChecked());
            EXPECT_TRUE(Item<QCheckBox>(dialog, 1001)->isChecked());
            EXPECT_EQ(Item<QLineEdit>(dialog, 1007)->text(), QStringLiteral("3"));
            // One click flips each box. 1006 goes from off to on, which means no longer
            // transparent, and the other three go from on to off, so all four flags end as 0.
            for (int id : {1006, 1003, 1002, 1001})
                Item<QCheckBox>(dialog, id)->click();
            Item<QAbstractButton>(dialog, c.pressed)->click();
            // The buttons exclude each other: pressing one must release the one shown at the
            // start. No row has the same button in both places, so the second half of the
            // condition is true for every row.
            EXPECT_FALSE(Item<QAbstractButton>(dialog, c.shown)->isChecked() && c.shown != c.pressed);
            return Click(dialog, 1);
        });
        EXPECT_EQ(text.DoModal(), CLayerStyleDialog::IDOK);
        EXPECT_EQ(text.GetAlignment(), c.chosen);
        EXPECT_EQ(text.IsTransparent(), 0);
        EXPECT_EQ(text.IsHilight(), 0);
        EXPECT_EQ(text.IsAllowOverlap(), 0);
        EXPECT_EQ(text.HasSymbol(), 0);
        // Turning the symbol off clears only its flag; the index stays at 3 for when it is turned
        // on again.
        EXPECT_EQ(text.GetSymbolIndex(), 3);
        EXPECT_EQ(text.GetMaxHeight(), -16);
        EXPECT_EQ(text.GetTextColor(), RGB(1, 1, 1));
        EXPECT_EQ(text.GetBackgroundColor(), RGB(2, 2, 2));
    }
}

TEST_F(StyleDialogTest, TheFontButtonSetsBothSizes)
{
    const LOGFONTA font = Font(-16);
    // Maximum and minimum differ here, 12 and 9 points, so it can be seen that the font choice
    // overwrites both.
    GeTextAttr text(&font, -16, -12, 0, 0, 0, 0, 0, 0, 0, 0);
    QFont chosen(QStringLiteral("굴림"));
    chosen.setPixelSize(24);
    // The font button takes this answer instead of opening a font dialog, so it has to be queued
    // before the steps run.
    script->AnswerFont(chosen);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(Item<QLineEdit>(dialog, 1033)->text(), QStringLiteral("9"));
        Item<QCheckBox>(dialog, 1006)->click();  // background off: transparent
        // The result is ignored because this button does not close the dialog. The choice is
        // finished when the click returns: 24 pixels are 24 * 72 / 96 = 18 points, put into both
        // size fields.
        Click(dialog, 1004);
        EXPECT_EQ(Item<QLineEdit>(dialog, 1032)->text(), QStringLiteral("18"));
        EXPECT_EQ(Item<QLineEdit>(dialog, 1033)->text(), QStringLiteral("18"));
        Item<QCheckBox>(dialog, 1008)->click();
        return Click(dialog, 1);
    });
    EXPECT_EQ(text.DoModal(), CLayerStyleDialog::IDOK);
    // The chosen pixel size is stored with a minus sign, as a character height.
    EXPECT_EQ(text.GetMaxHeight(), -24);
    EXPECT_EQ(text.GetMinHeight(), -24);
    EXPECT_EQ(text.GetFaceName(), "굴림");
    EXPECT_EQ(text.IsUnderline(), 1);
    EXPECT_EQ(text.IsTransparent(), 1);
}

TEST_F(StyleDialogTest, AClickBesideTheSymbolsGivesMinusOne)
{
    GeSymbolAttr symbol;
    // The images must be in the list before DoModal, because the dialog shows one entry per image.
    symbol.m_ImageList.Create(32, 32, 0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(50 * i, 0, 0));
        symbol.m_ImageList.Add(image, RGB(255, 255, 255));
    }
    symbol.SetSymbolIndex(2);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Symbol attribute"));
        EXPECT_EQ(Item<QLineEdit>(dialog, 1006)->text(), QStringLiteral("2"));
        auto* list = Item<QListWidget>(dialog, 1000);
        EXPECT_EQ(list->count(), 3);
        // The list needs its layout before visualItemRect gives a place that can be clicked, so
        // the window is shown first.
        dialog.show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(Item<QLineEdit>(dialog, 1006)->text(), QStringLiteral("1"));
        // Three pixels inside the bottom right corner of the view, which three symbols do not
        // reach. A click on empty space drops the selection, and OK then writes -1 rather than the
        // last index, 1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(list->viewport()->width() - 3, list->viewport()->height() - 3));
        return Click(dialog, 1);
    });
    EXPECT_EQ(symbol.DoModal(), CLayerStyleDialog::IDOK);
    EXPECT_EQ(symbol.GetSymbolIndex(), -1);
}

TEST_F(StyleDialogTest, ExtendedTextAndVisibleRange)
{
    const LOGFONTA font = Font(12);
    // The height comes before the width: field 2000 shows 30, and field 2001 holds the width.
    GeFETextAttr fe(&font, 30, 40, RGB(1, 2, 3), RGB(4, 5, 6), 0, 1);
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("확장글자 그리기 개체 속성"));
        EXPECT_EQ(Item<QLineEdit>(dialog, 2000)->text(), QStringLiteral("30"));
        // The flag for transparent was given as 0, so the background box is checked.
        EXPECT_TRUE(Item<QCheckBox>(dialog, 1006)->isChecked());
        EXPECT_TRUE(Item<QCheckBox>(dialog, 1003)->isChecked());
        Item<QLineEdit>(dialog, 2001)->setText(QStringLiteral("55"));
        return Click(dialog, 1);
    });
    EXPECT_EQ(fe.DoModal(), CLayerStyleDialog::IDOK);
    EXPECT_EQ(fe.GetStringWidth(), 55);
    // A colour nobody touched has to survive the trip through its picker.
    EXPECT_EQ(fe.GetTextColor(), RGB(1, 2, 3));

    GeVisibleRange range;
    range.m_nMaxScale = 50000;
    range.m_nMinScale = 1000;
    // Replaces the steps above, which look for controls of the text dialog.
    Steps([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("레이어 그리기 축적 범위"));
        EXPECT_EQ(Item<QLineEdit>(dialog, 1024)->text(), QStringLiteral("50000"));
        Item<QLineEdit>(dialog, 1025)->setText(QStringLiteral("2000"));
        return Click(dialog, 1);
    });
    EXPECT_EQ(range.DoModal(), CLayerStyleDialog::IDOK);
    // Only the minimum was edited; the maximum is read back from its own field and must still be
    // 50000.
    EXPECT_EQ(range.m_nMinScale, 2000);
    EXPECT_EQ(range.m_nMaxScale, 50000);
}

// Pictures of the style dialogs with their Korean texts: set BORVANE_SCREENSHOT_DIR to keep them.
TEST_F(StyleDialogTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    std::map<int, QPixmap> shots;
    Steps([&shots](QDialog& dialog) {
        dialog.show();
        // Keyed by the number of the dialog. Two dialogs with the same number would share an
        // entry, and the count of seven below would fail.
        shots[ui::GetDlgCtrlID(&dialog)] = dialog.grab();
        // Cancel ends each run, so the dialogs close without writing anything back.
        return Click(dialog, 2);
    });
    const LOGFONTA font = Font(-16);
    GeLineAttr line;
    GeAreaAttr area;
    GeBuildingAttr building;
    GeSymbolAttr symbol;
    GeTextAttr text(&font, -16, -16, 0, RGB(255, 255, 255), 0, 0, 0, 0, 0, 0);
    GeFETextAttr fe(&font, 10, 10, 0, RGB(255, 255, 255), 0, 0);
    GeVisibleRange range;
    for (CLayerStyleDialog* dialog : std::initializer_list<CLayerStyleDialog*>{&line, &area, &building, &symbol, &text, &fe, &range})
        EXPECT_EQ(dialog->DoModal(), CLayerStyleDialog::IDCANCEL);
    EXPECT_EQ(shots.size(), 7u);
    // The dialogs are opened, drawn and counted in any case; only saving the pictures depends on
    // the folder.
    if (folder.isEmpty())
        return;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [id, shot] : shots)
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dialog_%1.png").arg(id)));
}

}  // namespace
