// The layer style dialogs: their start values and tables, the modal hook, the plain form and the
// custom colours.
#include "maplib/ui/pickers/CSelColorDlg.h"
#include "maplib/ui/layerdialogs/GeAreaAttr.h"
#include "maplib/ui/layerdialogs/GeBuildingAttr.h"
#include "maplib/ui/layerdialogs/GeFETextAttr.h"
#include "maplib/ui/layerdialogs/GeLineAttr.h"
#include "maplib/ui/layerdialogs/GeSymbolAttr.h"
#include "maplib/ui/layerdialogs/GeTextAttr.h"

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(LayerDialogs, TheCustomColoursStartWhite)
{
    for (COLORREF colour : CSelColorDlg::CustomColors())
        EXPECT_EQ(colour, RGB(255, 255, 255));
    EXPECT_EQ(CSelColorDlg::CustomColors().size(), 20u);
}

TEST(LayerDialogs, TextAlignmentsOutsideTheTableTakeTheFirst)
{
    LOGFONTA font;
    font.lfHeight = 12;
    for (std::uint16_t align : {0, 6, 2, 24, 30, 26, 8, 14, 10}) {
        const GeTextAttr dialog(&font, 12, 12, 0, 0, align, 0, 0, 0, 0, 0);
        EXPECT_EQ(dialog.GetAlignment(), align);
    }
    const GeTextAttr other(&font, 12, 12, 0, 0, 7, 1, 1, 3, 1, 1);
    EXPECT_EQ(other.GetAlignment(), 0);
    EXPECT_EQ(other.IsTransparent(), 1);
    EXPECT_EQ(other.HasSymbol(), 1);
    EXPECT_EQ(other.GetSymbolIndex(), 3);
    EXPECT_EQ(other.IsAllowOverlap(), 1);
    EXPECT_EQ(other.IsHilight(), 1);
    EXPECT_EQ(other.GetMaxHeight(), 12);
}

TEST(LayerDialogs, AreaFillTableAndWidths)
{
    GeAreaAttr area;
    EXPECT_EQ(area.GetFillStyle(), 1);
    for (int style : {0, 2, 1}) {
        area.SetFillStyle(style);
        EXPECT_EQ(area.GetFillStyle(), style);
    }
    area.SetFillStyle(3);
    EXPECT_EQ(area.GetFillStyle(), 1);
    area.SetLineWidth(-4);
    EXPECT_EQ(area.GetLineWidth(), 0);
    GeBuildingAttr building;
    EXPECT_EQ(building.DialogId(), 1007);
    EXPECT_EQ(area.DialogId(), 1003);
}

TEST(LayerDialogs, TheHookAnswersInsteadOfTheForm)
{
    auto previous = CLayerStyleDialog::SetModalHook([](CLayerStyleDialog& dialog) {
        static_cast<GeFETextAttr&>(dialog).m_nWidth = 77;
        return CLayerStyleDialog::IDOK;
    });
    LOGFONTA font;
    GeFETextAttr fe(&font, 10, 20, 0, 0, 0, 0);
    EXPECT_EQ(fe.DoModal(), 1);
    EXPECT_EQ(fe.GetStringWidth(), 77);
    EXPECT_EQ(fe.GetStringHeight(), 10);
    CLayerStyleDialog::SetModalHook(std::move(previous));
}

}  // namespace
