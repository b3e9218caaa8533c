#pragma once

#include "tests/app/foundation/HousekeepingProject.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/HoleNumbering.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"

#include <optional>

// A project database (a copy of the template, connected on gConn) with the main window created on
// first use; every dialog must be scripted. Every form is unloaded at the end.
class ShellProject : public HousekeepingProject {
protected:
    void SetUp() override
    {
        HousekeepingProject::SetUp();
        ui.emplace();
        gProjectName.clear();
        SetCurrentHole(QString(), QString());
        gSampleCode.clear();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        gProjectName.clear();
        SetCurrentHole(QString(), QString());
        gSampleCode.clear();
        ui.reset();
        HousekeepingProject::TearDown();
    }

    static MainInfo& Main() { return forms::Instance<MainInfo>(); }
    static forms::TreeView& Tree() { return ProjectTreeView(); }
    static forms::Node Node(const QString& key) { return Tree().Nodes(key); }
    static int Picture(const QString& key) { return Tree().Nodes(key).Image(); }

    // The keys of a node's children, in order.
    static QStringList ChildKeys(const QString& key)
    {
        QStringList keys;
        for (forms::Node child = Tree().Nodes(key).Child(); child; child = child.Next())
            keys << child.Key();
        return keys;
    }

    // The project row with its hole counts (CB, SB), then the hole list built from it.
    static void Project(const QString& name, int cb, int sb)
    {
        Exec("INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, "
             "HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ('P0142', ?, ?, ?, 0, 0, 0, 0, 0)",
             {name, cb, sb});
        CreateHoleNum();
    }

    static void Header(const QString& code, const db::Value& name, const db::Value& x = {}, const db::Value& y = {})
    {
        Exec("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) "
             "VALUES ('P0142', ?, ?, ?, ?)",
             {code, name, x, y});
    }

    // A test-selection row: LAB_CHECK, then the nine laboratory flags in page order (classification,
    // CBR, consolidation, unconfined, soil triaxial, rock uniaxial, rock triaxial, point load, joint shear).
    static void Selection(const QString& code, int labCheck, const std::vector<db::Value>& lab)
    {
        std::vector<db::Value> params{code, labCheck};
        params.insert(params.end(), lab.begin(), lab.end());
        params.resize(11, 0);
        Exec("INSERT INTO GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, SAND_CLASSIFICATION, SAND_CBR, "
             "SAND_CONSOLIDATION, SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, ROCK_LOADPOINT, "
             "ROCK_JOINTSHEAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             params);
    }

    std::optional<ScriptedInteraction::Guard> ui;
};
