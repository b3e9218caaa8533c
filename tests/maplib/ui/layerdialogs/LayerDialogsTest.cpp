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

// Sets values on the style dialogs in plain code and reads them back through the getters, with no
// control involved. Where a modal run is needed, a hook takes the form's place and returns the
// dialog's result. That hook is static state shared by the dialogs, so the test that sets it puts
// the previous one back.
TEST(LayerDialogs, TheCustomColoursStartWhite)
{
    for (COLORREF colour : CSelColorDlg::CustomColors())
        EXPECT_EQ(colour, RGB(255, 255, 255));
    EXPECT_EQ(CSelColorDlg::CustomColors().size(), 20u);
}

TEST(LayerDialogs, AreaFillTableAndWidths)
{
    GeAreaAttr area;
    EXPECT_EQ(area.GetFillStyle(), 1);
    for (int style : {0, 2, 1}) {
        area.SetFillStyle(style);
        EXPECT_EQ(area.GetFillStyle(), style);
    }
    // 3 lies outside the table 0, 1, 2 and reads back as 1.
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
        // The cast holds because only a GeFETextAttr runs under this hook.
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
