#pragma once

#include "tests/app/entry/EntryFixture.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"
#include "tests/support/StoredRowChecks.h"

#include <QApplication>
#include <QFile>
#include <QVariant>
#include <QTest>

// A project with the holes CB001 and CB002 on the tree. CB001 has its counts row (two SPT tests, seven
// samples), two stored SPT tests and a test selection with every field test but DSF; CB001 is current.
class LabInfoPage : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({2});
        LoadProjectTree("None");
        for (const char* hole : {"P0142CB001", "P0142CB002"})
            Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', ?, 'BH-1')", {hole});
        gProjectName = "Site";
        SetCurrentHole("P0142CB001", "BH-1");
        Exec("insert into GEO_SITETEST (HOLE_CODE, TCRRQD_NUM, SPT_NUM, SLICKENSIDE_NUM, DSF_NUM, PRESSURE_NUM, "
             "LEAK_NUM, JEAHA_NUM, Q_NUM, RMR_NUM, SAMPLE_NUM) values ('P0142CB001', 0, 2, 0, 0, 0, 0, 0, 0, 0, 7)");
        for (int n = 1; n <= 7; ++n) {
            const QString number = QStringLiteral("UD%1").arg(n, 2, 10, QLatin1Char('0'));
            Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
                 "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE) values ('P0142CB001', ?, ?, ?, ?, 'M2', 'UD')",
                 {QStringLiteral("P0142CB001") + number, number, n * 2.0, n * 2.0 + 1});
        }
        Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB001', 1.5, 12, 30)");
        Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB001', 3, 20, 30)");
        Select("P0142CB001", {"STAN_SPT", "STAN_TCRRQD", "STAN_SLICKENSIDE", "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY",
                              "FIELD_PRESSUREMETER", "STAN_Q", "STAN_RMR"});
        LoadProjectTree("None");  // the Lab node comes with the header and the selection
    }

    // A test selection row with the given flags 1 and every other flag 0.
    static void Select(const QString& hole, const QStringList& flags)
    {
        static const QStringList all{"STAN_SPT",           "STAN_TCRRQD",        "STAN_DSF",          "STAN_SLICKENSIDE",
                                     "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY", "FIELD_PRESSUREMETER", "STAN_Q",
                                     "STAN_RMR", "SAND_CLASSIFICATION", "SAND_CBR", "SAND_CONSOLIDATION",
                                     "SAND_UNCONFINEDCOMP", "SAND_TRIAXIAL", "ROCK_UNIXIAL", "ROCK_TRIAXIAL",
                                     "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"};
        Exec("delete from GEO_SELECTCLASS_INFO where HOLE_CODE = ?", {hole});
        std::vector<db::Value> values{hole};
        for (const QString& flag : all)
            values.emplace_back(flags.contains(flag) ? 1 : 0);
        Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, " + all.join(", ")
                 + ") values (?, 1" + QString(", ?").repeated(all.size()) + ")",
             values);
    }

    // The readings stored, test by test: its code, the time and the total head.
    static QStringList Readings()
    {
        return Rows("select FIELDPER_CODE, FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD from GEO_FIELDPER_SUB "
                    "order by FIELDPER_CODE, FIELDPER_SUB_TIME");
    }

    // A count typed into the count box of `tab` as a user types it: a click, the text selected, the
    // digits, Enter.
    static void TypeCount(frmLabInfo& page, int tab, const QString& count)
    {
        forms::TextBox& box = page.txtNum(tab);
        QTest::mouseClick(&box, Qt::LeftButton);
        box.selectAll();
        QTest::keyClicks(&box, count);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    // The page left by a double click on the project's node of the tree, the question about its input
    // answered `answer`.
    void LeaveByTree(int answer)
    {
        (*ui)->AnswerMsgBox(answer);
        forms::TreeView& tree = ProjectTreeView();
        tree.SetSelectedItem(tree.Nodes("Project"));
        forms::Instance<MainInfo>().TreeView_DblClick();
    }

    // The page unloaded as a case ends, what was typed on it let go as 저장 안 함 lets it go (an unload
    // asks about input not saved).
    static void UnloadLettingGo()
    {
        if (frmLabInfo* page = forms::IfLoaded<frmLabInfo>()) {
            LetGoOfPage(*page);
            forms::Unload(*page);
        }
    }

    // The page opened as the page order opens it, shown as the active window.
    static frmLabInfo& Open()
    {
        frmLabInfo& page = forms::Instance<frmLabInfo>();
        page.InitArray();
        page.SettingLabInfo();
        page.Show();
        QApplication::setActiveWindow(&page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        return page;
    }

    // The data cells of a grid, row by row, cells joined with "|".
    static QStringList Cells(grid::SpreadGrid& grid)
    {
        QStringList rows;
        for (long r = 1; r <= grid.MaxRows(); ++r) {
            QStringList cells;
            for (long c = 1; c <= grid.MaxCols(); ++c)
                cells << GetCellText(grid, c, r);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Writes whole rows into a grid from row 1 on, cells separated by "|", as code writes them (the
    // cell editor a layout opened stays open: what code writes there raises no Change).
    static void Type(grid::SpreadGrid& grid, const QStringList& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'|');
            for (int c = 0; c < cells.size(); ++c)
                SetCellText(grid, c + 1, r + 1, cells[c]);
        }
    }

    static QStringList Spt(const QString& hole = "P0142CB001")
    {
        return Rows("select DEPTH_SPT, SPT_N, SPT_DEPTH from GEO_SPT where HOLE_CODE = ? order by rowid", {hole});
    }

    // A complete stored water-pressure test of CB001.
    static void StoredWaterPressure(const QString& code, const QVariant& image = QVariant())
    {
        gConn->Execute("insert into GEO_FIELD_WATERPRESSURE (HOLE_CODE, WP_CODE, FIELDWP_PACKER_TYPE, FIELDWP_DEPTH_FROM, "
                       "FIELDWP_DEPTH_TO, FIELDWP_TEST_SPACING, FIELDWB_WATER_PRESSURE, FIELDWP_AVG_PERMEABILITY, FIELDWP_LU, "
                       "FIELDWP_INSPECTED_BY, FIELDWP_CHECKED_BY, FIELDWP_REMARK, GRAPH_IMAGE) values (substr(?, 1, 10), ?, "
                       "'D', 10, 15, 60, '5', 0.00012, 2.3, 'A', 'B', '', ?)",
                       {code, code, image.isNull() ? db::Value() : db::Value(image.toString())});
    }

    // A complete stored permeability test of CB001 (without remark).
    static void StoredPermeability(const QString& code)
    {
        gConn->Execute("insert into GEO_FIELD_PERMEABILITY (HOLE_CODE, FIELDPER_CODE, FIELDPER_DEPTH_FROM, FIELDPER_DEPTH_TO, "
                       "FIELDPER_CASING_DIA, FIELDPER_CASING_HEIGHT, FIELDPER_AVG_PERMEABILITY, FIELDPER_INSPECTED_BY, "
                       "FIELDPER_CHECKED_BY) values ('P0142CB001', ?, 1, 2, 3, 4, 0.001, 'A', 'B')",
                       {code});
    }

    // The bytes of a file in a sub-folder of the picture folder; empty when there is none.
    static QByteArray Stored(const QString& folder, const QString& name)
    {
        QFile f(gImagePath + "/" + folder + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The page on tab `tab` of the current hole.
    frmLabInfo& OpenAt(int tab)
    {
        frmLabInfo& page = Open();
        page.SSTab.SetTab(tab);
        EXPECT_EQ(page.SSTab.Tab(), tab);
        return page;
    }

    std::vector<QString> Messages() const { return (*ui)->Messages(); }

    // The stored rows that break the rules every stored project keeps (steps or readings without their
    // test, two tests under one code, a number missing below a test), one line each. Empty when every
    // rule holds.
    static QStringList BrokenRules() { return BrokenStoredRowRules(*gConn); }
};
