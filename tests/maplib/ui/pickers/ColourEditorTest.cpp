// The colour editor: its conversions, edit boxes, reference code, custom colours and colour drags.
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/pickers/CSelColorDlg.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the colour editor in two parts: first its static conversions between RGB and hue,
// luminance and saturation, then the dialog driven by keys and mouse. Typing a number or a code,
// dragging between boxes and clicking the spectrum or the bar all change one new colour, which the
// tests read back through GetColor and the edit boxes. The custom colours are static and shared by
// all editors, so the dialog fixture saves them and puts them back.
struct HlsCase {
    COLORREF colour;
    int hue;
    int luminance;
    int saturation;
};

TEST(ColourEditor, RgbToHls)
{
    // Luminance and saturation run from 0 to 240, and hue wraps at 240. For RGB(255, 0, 40) the
    // blue part pulls the hue back from 240 by 40 * 40 / 255, about 6.3, which rounds to 234.
    // Greys have no hue and report 160 with saturation 0.
    const HlsCase cases[] = {
        {RGB(255, 0, 0), 0, 120, 240},     {RGB(128, 128, 128), 160, 120, 0}, {RGB(255, 0, 40), 234, 120, 240},
        {RGB(0, 255, 0), 80, 120, 240},    {RGB(0, 0, 255), 160, 120, 240},   {RGB(255, 255, 255), 160, 240, 0},
        {RGB(0, 0, 0), 160, 0, 0},
    };
    for (const HlsCase& c : cases) {
        unsigned char h = 0, l = 0, s = 0;
        CSelColorDlg::RGBtoHLS(c.colour, &h, &l, &s);
        EXPECT_EQ(h, c.hue) << std::hex << c.colour;
        EXPECT_EQ(l, c.luminance) << std::hex << c.colour;
        EXPECT_EQ(s, c.saturation) << std::hex << c.colour;
    }
}

TEST(ColourEditor, HlsToRgb)
{
    EXPECT_EQ(CSelColorDlg::HLStoRGB(0, 240, 0), RGB(255, 255, 255));
    // At luminance 0 the result is black whatever the hue and the saturation. The arguments come
    // in the order hue, luminance, saturation.
    for (unsigned short hue : {0, 40, 120, 239})
        for (unsigned short sat : {0, 100, 240})
            EXPECT_EQ(CSelColorDlg::HLStoRGB(hue, 0, sat), RGB(0, 0, 0));
    EXPECT_EQ(CSelColorDlg::HLStoRGB(0, 120, 240), RGB(255, 0, 0));
    EXPECT_EQ(CSelColorDlg::HLStoRGB(80, 120, 240), RGB(0, 255, 0));
    EXPECT_EQ(CSelColorDlg::HLStoRGB(160, 120, 240), RGB(0, 0, 255));
    // Round trips through the editor's own scale.
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}) {
        unsigned char h = 0, l = 0, s = 0;
        CSelColorDlg::RGBtoHLS(colour, &h, &l, &s);
        EXPECT_EQ(CSelColorDlg::HLStoRGB(h, l, s), colour);
    }
}

class ColourEditorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy, while TearDown assigns through the returned reference, so changes made by a test
        // do not reach the next one.
        saved = CSelColorDlg::CustomColors();
        dlg.show();
    }
    void TearDown() override { CSelColorDlg::CustomColors() = saved; }
    std::array<COLORREF, 20> saved{};
    CSelColorDlg dlg{10, 20, 30};
};

TEST_F(ColourEditorDialog, OpensOnItsColourWithTheBoxesFilled)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("색편집"));
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(dlg.m_RedEdit->text(), QStringLiteral("10"));
    // The code lists red, green and blue as two hex digits each: 10, 20, 30 become 0A, 14, 1E. A
    // COLORREF holds them the other way round, with red in the lowest byte.
    EXPECT_EQ(dlg.m_RefEdit->text(), QStringLiteral("0A141E"));
    EXPECT_EQ(dlg.m_RefEdit->objectName(), QStringLiteral("1012"));
    CSelColorDlg red(255, 0, 0);
    // Hue 0 is the left edge of the spectrum and the full saturation of 240 its top edge, so pure
    // red puts the cross at (0, 0).
    EXPECT_EQ(red.m_nCrossX, 0);
    EXPECT_EQ(red.m_nCrossY, 0);
    EXPECT_EQ(red.m_HueEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(red.m_SatEdit->text(), QStringLiteral("240"));
}

TEST_F(ColourEditorDialog, TypedNumbersKeepTheirDigitsWithinTheRange)
{
    struct Case {
        QString typed;
        QString shown;
        int red;
    };
    // Letters are dropped, so "2a5x" leaves 25. A number above the range is cut to 255, in the box
    // as well as in the colour.
    const Case cases[] = {{QStringLiteral("2a5x"), QStringLiteral("25"), 25}, {QStringLiteral("300"), QStringLiteral("255"), 255}};
    for (const Case& c : cases) {
        dlg.m_RedEdit->setFocus();
        dlg.m_RedEdit->selectAll();
        // Empties the box, so that the typed keys do not join the old number.
        dlg.m_RedEdit->del();
        QTest::keyClicks(dlg.m_RedEdit, c.typed);
        EXPECT_EQ(dlg.m_RedEdit->text(), c.shown);
        EXPECT_EQ(GetRValue(dlg.GetColor()), c.red);
    }
}

TEST_F(ColourEditorDialog, TheReferenceCodeSelectsItsColour)
{
    struct Case {
        QString code;
        COLORREF colour;
        int hue;
        int saturation;
        int luminance;
    };
    // The digits fill red first and missing ones count as zero, so "FF" is pure red. The columns
    // here run hue, saturation, luminance, unlike HlsCase.
    const Case cases[] = {{QStringLiteral("00FF00"), RGB(0, 255, 0), 80, 240, 120}, {QStringLiteral("FF"), RGB(255, 0, 0), 0, 240, 120}};
    for (const Case& c : cases) {
        dlg.m_RefEdit->setFocus();
        dlg.m_RefEdit->selectAll();
        dlg.m_RefEdit->del();
        QTest::keyClicks(dlg.m_RefEdit, c.code);
        EXPECT_EQ(dlg.GetColor(), c.colour) << c.code.toStdString();
        EXPECT_EQ(dlg.m_HueEdit->text(), QString::number(c.hue));
        EXPECT_EQ(dlg.m_SatEdit->text(), QString::number(c.saturation));
        EXPECT_EQ(dlg.m_LumEdit->text(), QString::number(c.luminance));
    }
    // A code without a number leaves the colour.
    dlg.m_RefEdit->selectAll();
    dlg.m_RefEdit->del();
    QTest::keyClicks(dlg.m_RefEdit, QStringLiteral("zz"));
    EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));
}

TEST_F(ColourEditorDialog, TheAddButtonFillsTheTrailingWhiteRun)
{
    // Boxes 0 to 16 are taken and 17 to 19 are white, so the next free box is 17, the start of the
    // white run at the end.
    for (int i = 0; i < 17; ++i)
        CSelColorDlg::SetCustomColor(i, RGB(i, 0, 0));
    for (int i = 17; i < 20; ++i)
        CSelColorDlg::SetCustomColor(i, RGB(255, 255, 255));
    qobject_cast<QPushButton*>(ui::GetDlgItem(&dlg, 3))->click();
    EXPECT_EQ(CSelColorDlg::GetCustomColor(17), RGB(10, 20, 30));
    EXPECT_EQ(dlg.m_nNextCustom, 18);
    // Valid indexes are 0 to 19; outside them the getter returns 0 instead of reading the array.
    EXPECT_EQ(CSelColorDlg::GetCustomColor(20), 0u);
    EXPECT_EQ(CSelColorDlg::GetCustomColor(-1), 0u);
}

TEST_F(ColourEditorDialog, DraggingColoursBetweenTheBoxes)
{
    // The new colour dropped on custom box 5.
    const QPoint box5 = CSelColorDlg::CustomPosition(5) + QPoint(5, 5);
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(380, 40));
    QTest::mouseMove(&dlg, QPoint(200, 230));
    // The release point decides where the colour lands; the move in between only passes over the
    // dialog.
    QTest::mouseRelease(&dlg, Qt::LeftButton, Qt::NoModifier, box5);
    EXPECT_EQ(CSelColorDlg::GetCustomColor(5), RGB(10, 20, 30));
    // The next colour to be added goes into the box after the one just filled.
    EXPECT_EQ(dlg.m_nNextCustom, 6);
    // Custom box 5 dragged onto the new colour box after another colour was chosen.
    dlg.SelectColor(1, 2, 3);
    QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, box5);
    QTest::mouseMove(&dlg, QPoint(300, 100));
    QTest::mouseRelease(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(380, 40));
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));
    // A click on the current colour box restores the opening colour.
    dlg.SelectColor(200, 100, 50);
    // The current colour box keeps 10, 20, 30 from the opening through all the changes above.
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(290, 40));
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(dlg.m_nTrack, CSelColorDlg::TrackNone);
}

TEST_F(ColourEditorDialog, TheSpectrumAndTheBarSetHueSaturationAndLuminance)
{
    // The spectrum starts at x = 14, so this is column 95, which gives hue 119, about 1.25 hue
    // steps a pixel. The top row means full saturation.
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(14 + 95, 13));
    EXPECT_EQ(dlg.m_nCrossX, 95);
    EXPECT_EQ(dlg.GetHueValue(), 119);
    EXPECT_EQ(dlg.GetSatValue(), 240);
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, QPoint(225, 5 + 13));
    // Five pixels down the bar take 6 off the full luminance of 240; hue and saturation stay as
    // the spectrum set them.
    EXPECT_EQ(dlg.GetLumValue(), 240 - 6);
    EXPECT_EQ(dlg.GetColor(), CSelColorDlg::HLStoRGB(119, 234, 240));
}

TEST_F(ColourEditorDialog, Screenshot)
{
    const QPixmap shot = dlg.grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    // The files are written only when a folder is given; the check of the rendered picture runs in
    // either case.
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dialog_129_colour_editor.png")));
    }
}

}  // namespace
