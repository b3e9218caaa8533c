#pragma once

#include "tests/app/foundation/HousekeepingProject.h"
#include "tests/app/shell/FakeMapControl.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/entry/frmHole.h"
#include "app/entry/frmProject.h"
#include "app/entry/frmTopo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <optional>

// The items of a list, in order.
inline QStringList Items(const forms::ComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.ListCount(); ++i)
        items << combo.List(i);
    return items;
}

// A project (a copy of the template on gConn, its picture folder) with the main window and a fake map
// control; every dialog scripted, the form error log on.
class EntryProject : public HousekeepingProject {
protected:
    void SetUp() override
    {
        HousekeepingProject::SetUp();
        gLogFormErrors = true;
        ui.emplace();
        map = new FakeMapControl;
        forms::Instance<MainInfo>().SetMapControl(map);
        InitProjectTree(QStringLiteral("Site.mdb"));
        map->calls.clear();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        ui.reset();
        gProjectName.clear();
        HousekeepingProject::TearDown();
    }

    static frmProject& Page() { return static_cast<frmProject&>(*DataPageForm(QStringLiteral("frmProject"))); }

    // Shows a page as the active window, so that focus moves as for a user.
    template <class P = frmProject>
    static P& ActivePage()
    {
        P& page = forms::Instance<P>();
        page.Show();
        QApplication::setActiveWindow(&page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        return page;
    }

    // A project row with the given hole counts (CB, SB, ...; missing ones 0) and its hole list.
    static void StoredProject(const std::vector<int>& counts)
    {
        std::vector<db::Value> params;
        for (int i = 0; i < 7; ++i)
            params.emplace_back(i < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(i)] : 0);
        Exec("INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, "
             "HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ('P0142', 'Site', ?, ?, ?, ?, ?, "
             "?, ?)",
             params);
        CreateHoleNum();
    }

    // Fills every required field with a valid value (facility type "기타", start and end in Seoul).
    static void FillValid(frmProject& page)
    {
        page.txtPName.SetText("Site");
        page.cboClassL.SetText("도로");
        page.cboClassS.SetText("일반국도");
        page.cbConstruction.SetText("기본설계");
        page.cbInstruction.SetText("기타");
        page.txtInstruction.SetText("옹벽");
        page.txtSRange.SetText("");
        page.txtERange.SetText("");
        page.cboMaster.SetText("국토교통부");
        page.txtWork.SetText("지반조사");
        page.txtSdate.SetText("2007-05-01");
        page.txtEdate.SetText("2007-12-31");
        page.txtRange.SetText("12.5");
        page.cbLdistrict(0).SetText("서울특별시");
        page.cbMdistrict(0).SetText("중구");
        page.cbLdistrict(1).SetText("부산광역시");
        page.cbMdistrict(1).SetText("중구");
        page.txtBHNum.SetText("2");
        page.txtPGoal.SetText("목적");
    }

    // The one message box a required-field check showed: its text, title "정보", OK and the
    // information icon.
    void ExpectCheckMessage(const QString& message)
    {
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        const auto& box = (*ui)->Transcript()[0];
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.title, "정보");
        EXPECT_EQ(box.style, forms::vbOKOnly + forms::vbInformation);
    }

    // A sample of the hole its code names: depth to `depth`, from half a metre above, its kind from the code.
    static void Sample(const QString& code, double depth)
    {
        Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE) "
             "values (?, ?, ?, ?, ?)",
             {code.left(10), code, depth - 0.5, depth, code.mid(10, 2)});
    }

    // What the form error log holds.
    static QString LogText() { return ErrLogText(kFormLogFile); }

    std::optional<ScriptedInteraction::Guard> ui;
    FakeMapControl* map = nullptr;
};
