#pragma once

#include "tests/app/labtests/LabProject.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"
#include "app/entry/frmMeterial.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

// The stand-ins, by their place in the list below.
inline const QStringList& FakeLabNames()
{
    static const QStringList names{"frmRockUniaxial", "frmRockTriaxial", "frmLoadPoint", "frmJointShear"};
    return names;
}

template <int N>
class FakeLab : public FakeLabPage {
public:
    FakeLab() : FakeLabPage(FakeLabNames().at(N)) {}
};

// BH001 of a project with one BH hole and BH002 of none; BH001 holds the samples SS02 (3.5 m), CR01
// and UD01 (1.5 m) and a test selection of nothing; the laboratory pages not built here are stand-ins.
class SoilProject : public LabProject {
protected:
    void SetUp() override
    {
        LabProject::SetUp();
        Sample("P0142BH001SS02", 3.5);
        Sample("P0142BH001CR01", 2);
        Sample("P0142BH001UD01", 1.5);
        RegisterDataPage<FakeLab<0>>(FakeLabNames()[0]);
        RegisterDataPage<FakeLab<1>>(FakeLabNames()[1]);
        RegisterDataPage<FakeLab<2>>(FakeLabNames()[2]);
        RegisterDataPage<FakeLab<3>>(FakeLabNames()[3]);
        gUseGraphImages = true;  // as from start-up
    }

    void TearDown() override
    {
        LabProject::TearDown();
        gUseGraphImages = false;
    }

    // True when the window's focus (taken as soon as it is active) is the grid or its cell editor.
    static bool HoldsFocus(QWidget& window, QWidget& grid)
    {
        QWidget* focus = window.focusWidget();
        return focus && (focus == &grid || grid.isAncestorOf(focus));
    }

    // A move by Next or Previous: the flags selected besides the page's own, the button, what the
    // stand-ins record and the page shown after it.
    struct Move {
        QStringList flags;
        bool next;
        QStringList journal;
        const char* shown;
    };
    // Presses the button of `move` on `page` and checks the move: no message, the stand-ins' record, the
    // page hidden and the other shown; the material page holds the focus in its grid.
    void ExpectMove(TestEntryForm& page, const Move& move)
    {
        (move.next ? page.cmdNext : page.cmdPrev).SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(FakeLabPage::Journal(), move.journal);
        EXPECT_FALSE(page.Visible());
        forms::Form* shown = LoadedDataPage(move.shown);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->Visible());
        if (QString(move.shown) == "frmConsolidation") {
            frmConsolidation& consolidation = forms::Instance<frmConsolidation>();
            EXPECT_EQ(consolidation.SSTab.Tab(), 0);
            EXPECT_EQ(consolidation.fpSpread(0).ActiveCol(), 1);
            EXPECT_EQ(consolidation.fpSpread(0).ActiveRow(), 1);
        }
        if (QString(move.shown) == "frmTriaxialSand") {
            frmTriaxialSand& triaxial = forms::Instance<frmTriaxialSand>();
            EXPECT_EQ(triaxial.SSTab.Tab(), 0);
            EXPECT_TRUE(HoldsFocus(triaxial, triaxial.fpSpread(0)) || !triaxial.isActiveWindow());
            if (triaxial.fpSpread(0).MaxCols() >= 1) {  // a summary without test types has no cell to make active
                EXPECT_EQ(triaxial.fpSpread(0).ActiveRow(), 2);
            }
        }
        if (QString(move.shown) == "frmMeterial") {
            frmMeterial& material = forms::Instance<frmMeterial>();
            EXPECT_TRUE(HoldsFocus(material, material.fpSpread()));
        }
    }

    // The Delete key on each cell of column 1 in turn.
    static void PressDelete(grid::SpreadGrid& grid, std::initializer_list<long> rows)
    {
        for (long row : rows) {
            SetActiveCell(grid, 1, row);
            int key = vb::keys::vbKeyDelete;
            grid.KeyDown(key, 0);
        }
    }
};
