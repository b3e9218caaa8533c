#pragma once

#include "tests/app/entry/EntryFixture.h"

#include "app/entry/frmSelectClass.h"

#include <QFile>

// A complete stored header row of CB001 in Seoul's 중구, central origin.
inline const char* const kStoredCB001 =
    "insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_ADMINISTRATIVE_DISTRICT, HOLE_COORDINATE, "
    "HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, HOLE_LOCATION_LONGITUDE, HOLE_BORING_BY, "
    "HOLE_INSPECTED_BY, HOLE_DATE_FROM, HOLE_DATE_TO, HOLE_DB_INPUTDAY, HOLE_TOTAL_DEPTH, HOLE_EL, HOLE_WL, "
    "HOLE_CASING_DEPTH, HOLE_DIA, HOLE_DESC, HOLE_BORING_METHOD, HOLE_BORING_MACHINE, HOLE_LAYER_NUM, "
    "BORING_DIRECTIOIN, SITE_PIC, SITE_LOCAL, SITE_DESC, CORE_PIC, CORE_LOCAL, CORE_DESC, HOLE_TYPE, HOLE_OR_TM_X, "
    "HOLE_OR_TM_Y) values ('P0142', 'P0142CB001', 'BH-1', '110002을지로 1가', '3', 198000.5, 451000.25, 0, 0, "
    "'김시추', '이조사', '2007-05-01', '2007-05-20', '2007-05-21', 25, -12.5, 3.5, 6, 'NX', '비고 text', '와이어라인', "
    "'YBM', 5, 'NE30', null, null, '현장', null, null, '코어', 'Boring', 198000.5, 451000.25)";

// A project with CB001, CB002, TP001 and HA001 in its hole list, MeridexEx in the program folder and
// the photos kept as from start-up.
class HolePage : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        // CB001, CB002, TP001, HA001.
        StoredProject({2, 0, 0, 0, 0, 1, 1});
        LoadProjectTree("None");
        gProjectName = "Site";
        gUseGraphImages = true;  // as from start-up
        // The coordinate conversions load MeridexEx from the program folder.
        for (const char* library : {"libMeridexEx.so", "libMeridex.so"})
            ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(savedProgramDir) + "/" + library,
                                    programDir + "/" + library));
    }

    void TearDown() override
    {
        forms::UnloadAll();
        gUseGraphImages = false;
        EntryProject::TearDown();
    }

    static frmHole& Hole() { return forms::Instance<frmHole>(); }
    static MainInfo& Main() { return forms::Instance<MainInfo>(); }

    // Loads a borehole as the tree does.
    static frmHole& Load(const QString& code)
    {
        SetCurrentHoleFromHeader(code);
        frmHole& page = Hole();
        page.SettingHole();
        return page;
    }

    // Every required field filled (central origin, a chosen diameter or a typed one).
    static void FillValid(frmHole& page)
    {
        page.txtHoleNum.SetText("BH-9");
        page.cbLdistrict.SetText("서울특별시");
        page.cbMdistrict.SetText("중구");
        page.txtSpos.SetText("을지로");
        page.cbCoordinate.SetText("중부원점");
        page.txtX.SetText("198,000.5");
        page.txtY.SetText("451,000.25");
        page.txtBoringBy.SetText("김시추");
        page.txtInspectedBy.SetText("이조사");
        page.txtSdate.SetText("2007-05-01");
        page.txtEdate.SetText("2007-05-20");
        page.txtDepth.SetText("25");
        page.txtLayerNum.SetText("5");
        if (page.txtDia.Visible())
            page.txtDia.SetText("100");
        else
            page.cboDia.SetText("NX");
        page.txtMachine.SetText("YBM");
        page.cboMethod.SetText("와이어라인");
    }

    static QStringList Header(const QString& columns, const QString& code)
    {
        return Rows("select " + columns + " from GEO_HEADER where HOLE_CODE = ?", {code});
    }

    static frmSelectClass* SelectClass() { return forms::IfLoaded<frmSelectClass>(); }
};
