#pragma once

#include "tests/app/entry/EntryFixture.h"
#include "tests/app/entry/FakeLabPage.h"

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
class SoilProject : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({0, 0, 0, 0, 2});
        LoadProjectTree("None");
        gProjectName = "Site";
        gHoleCode = "P0142BH001";
        gHoleName = "BH-1";
        gSampleCode.clear();
        Sample("P0142BH001SS02", 3.5);
        Sample("P0142BH001CR01", 2);
        Sample("P0142BH001UD01", 1.5);
        for (const char* hole : {"P0142BH001", "P0142BH002"})
            Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, SAND_CLASSIFICATION, SAND_CBR, SAND_CONSOLIDATION, "
                 "SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, ROCK_LOADPOINT, ROCK_JOINTSHEAR) "
                 "values (?, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {hole});
        RegisterDataPage<FakeLab<0>>(FakeLabNames()[0]);
        RegisterDataPage<FakeLab<1>>(FakeLabNames()[1]);
        RegisterDataPage<FakeLab<2>>(FakeLabNames()[2]);
        RegisterDataPage<FakeLab<3>>(FakeLabNames()[3]);
        FakeLabPage::Journal().clear();
        gUseGraphImages = true;  // as from start-up
        pickFolder = dir.filePath("picked");
        ASSERT_TRUE(QDir().mkpath(pickFolder));
    }

    void TearDown() override
    {
        EntryProject::TearDown();
        RegisterRealLabPages();
        FakeLabPage::Journal().clear();
        gSampleCode.clear();
        gUseGraphImages = false;
    }


    static void Select(const QStringList& flags, const QString& hole = "P0142BH001")
    {
        for (const QString& flag : flags)
            Exec("update GEO_SELECTCLASS_INFO set " + flag + " = 1 where HOLE_CODE = ?", {hole});
    }

    // Loads a page as the page order opens it.
    template <class P>
    static P& Open()
    {
        P& page = forms::Instance<P>();
        page.InitArray();
        page.Setting();
        page.Show();
        return page;
    }

    static QStringList Headers(TestEntryForm& page)
    {
        QStringList headers;
        for (long c = 1; c <= page.fpSpread.MaxCols(); ++c)
            headers << GetCellText(page.fpSpread, c, 0);
        return headers;
    }


    // A small JPEG picture file outside the project, `shade` telling pictures apart.
    QString PickedPicture(const QString& name, int shade)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(shade, 100, 200));
        const QString path = pickFolder + "/" + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    static QByteArray Content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The one message box shown so far, with its title.
    void ExpectMessage(const QString& text, const QString& title = "정보")
    {
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, text);
        EXPECT_EQ((*ui)->Transcript()[0].title, title);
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

    QString pickFolder;
};
