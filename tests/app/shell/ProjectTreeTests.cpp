#include "tests/app/shell/ShellFixture.h"

#include "app/pagekit/LabTestNodes.h"
#include "app/pagekit/TreeNodeStates.h"
#include "platform/vb/VbRuntime.h"

#include <map>

namespace {

class ProjectTreeTest : public ShellProject {
protected:
    // Two CB holes and one SB hole; CB001 "A-1" with header, selection (field tests, CBR with three
    // rows, rock triaxial without rows), a layer, a sample and a field-test row; CB002 with a header
    // whose name is Null but no selection; SB001 with nothing.
    void Fill(bool withTopography = true)
    {
        Project("교량 조사", 2, 1);
        Header("P0142CB001", "A-1");
        Header("P0142CB002", nullptr);
        Selection("P0142CB001", 1, {0, 1, 0, 0, 0, 0, 1, 0, 0});
        Exec("INSERT INTO GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) VALUES ('P0142CB001', 'P0142CB00101')");
        Exec("INSERT INTO GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) VALUES ('P0142CB001', 'P0142CB00102')");
        Exec("INSERT INTO GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) VALUES ('P0142CB001', 'P0142CB001SS01')");
        Exec("INSERT INTO GEO_SITETEST (HOLE_CODE) VALUES ('P0142CB001')");
        for (const char* sample : {"P0142CB001SS01", "P0142CB001SS02", "P0142CB001UD01"})
            Exec("INSERT INTO GEO_CBR_COMPAC (SAMPLE_CODE) VALUES (?)", {QString::fromLatin1(sample)});
        if (withTopography)
            Exec("INSERT INTO GEO_TOPO_GEOLOGY (PROJECT_CODE, TGEO_TOPOGRAPHY) VALUES ('P0142', '평지')");
    }
};

TEST_F(ProjectTreeTest, InitShowsTheFourFixedNodes)
{
    InitProjectTree("Bridge.mdb");
    EXPECT_EQ(Tree().Nodes.Count(), 4);
    EXPECT_EQ(Node("projectName").Text(), "Bridge.mdb");
    EXPECT_EQ(Picture("projectName"), 3);
    EXPECT_TRUE(Node("projectName").Expanded());
    EXPECT_EQ(ChildKeys("projectName"), QStringList({"Project", "Topology", "Hole"}));
    EXPECT_EQ(Node("Project").Text(), "프로젝트 정보");
    EXPECT_EQ(Node("Topology").Text(), "지형지질 정보");
    EXPECT_EQ(Node("Hole").Text(), "시추공 정보");
    EXPECT_EQ(Picture("Project"), 2);
    EXPECT_EQ(Picture("Topology"), 2);
    EXPECT_EQ(Picture("Hole"), 3);
    ClearProjectTree();
    EXPECT_EQ(Tree().Nodes.Count(), 0);
}

TEST_F(ProjectTreeTest, WholeLoadBuildsEveryHoleWithItsStates)
{
    Fill();
    LoadProjectTree("None");

    EXPECT_EQ(gProjectName, "교량 조사");
    EXPECT_EQ(Node("projectName").Text(), "Site.mdb");
    EXPECT_EQ(Picture("Project"), 1);
    EXPECT_EQ(Picture("Topology"), 1);
    EXPECT_TRUE(Node("Hole").Expanded());
    EXPECT_EQ(ChildKeys("Hole"), QStringList({"CB001Hole", "CB002Hole", "SB001Hole"}));

    // A hole with header and selection: its name in brackets, every page node, its tests.
    EXPECT_EQ(Node("CB001Hole").Text(), "CB001 (A-1)");
    EXPECT_FALSE(Node("CB001Hole").Expanded());
    EXPECT_EQ(ChildKeys("CB001Hole"), QStringList({"CB001Class", "CB001Layer", "CB001Lab", "CB001Sample",
                                                    "CB001Meterial", "CB001Sand", "CB001Rock"}));
    EXPECT_EQ(ChildKeys("CB001Sand"), QStringList({"CB001Sandgrain", "CB001Sandput", "CB001Sandconsolidation",
                                                    "CB001Sanduniaxial", "CB001Sandtriaxial"}));
    EXPECT_EQ(ChildKeys("CB001Rock"), QStringList({"CB001Rockuniaxial", "CB001Rocktriaxial", "CB001RockPointLoad",
                                                    "CB001RockJointshear"}));
    const std::vector<std::tuple<QString, QString, int>> nodes{
        {"CB001Hole", "CB001 (A-1)", 1},     {"CB001Class", "시험항목정보", 1},
        {"CB001Layer", "지층 정보", 1},       {"CB001Lab", "기본현장시험정보", 1},
        {"CB001Sample", "시료채취정보", 1},   {"CB001Meterial", "기본물성시험정보", 1},
        {"CB001Sand", "토사시험", 3},         {"CB001Sandgrain", "입도시험", 4},
        {"CB001Sandput", "다짐시험", 1},      {"CB001Sandconsolidation", "압밀시험", 4},
        {"CB001Sanduniaxial", "일축압축시험", 4}, {"CB001Sandtriaxial", "삼축압축시험", 4},
        {"CB001Rock", "암석시험", 3},         {"CB001Rockuniaxial", "일축압축시험", 4},
        {"CB001Rocktriaxial", "삼축압축시험", 2}, {"CB001RockPointLoad", "점하중시험", 4},
        {"CB001RockJointshear", "절리면전단시험", 4},
    };
    for (const auto& [key, text, picture] : nodes) {
        EXPECT_EQ(Node(key).Text(), text) << key.toStdString();
        EXPECT_EQ(Picture(key), picture) << key.toStdString();
    }
    EXPECT_TRUE(Node("CB001Sand").Expanded());
    EXPECT_TRUE(Node("CB001Rock").Expanded());

    // A header without selection: the bare number and the short branch; the header marks the hole.
    EXPECT_EQ(Node("CB002Hole").Text(), "CB002");
    EXPECT_EQ(Picture("CB002Hole"), 1);
    EXPECT_EQ(ChildKeys("CB002Hole"), QStringList({"CB002Class", "CB002Sand", "CB002Rock"}));
    EXPECT_EQ(Picture("CB002Class"), 2);
    EXPECT_EQ(Picture("CB002Sand"), 3);
    // Nothing at all.
    EXPECT_EQ(Node("SB001Hole").Text(), "SB001");
    EXPECT_EQ(Picture("SB001Hole"), 2);
    EXPECT_EQ(Tree().Nodes.Count(), 4 + 17 + 4 + 4);
}

// A hole whose tests, layers and samples were saved before its header: its branch has its first nodes
// only, and its rows mark nothing; the project still opens, the other holes marked as always.
TEST_F(ProjectTreeTest, RowsOfAHoleSavedBeforeItsHeaderMarkNothingAndTheTreeLoads)
{
    Fill();
    Selection("P0142SB001", 1, {1});
    Exec("INSERT INTO GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) VALUES ('P0142SB001', 'P0142SB00101')");
    Exec("INSERT INTO GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) VALUES ('P0142SB001', 'P0142SB001SS01')");
    Exec("INSERT INTO GEO_SITETEST (HOLE_CODE) VALUES ('P0142SB001')");
    EXPECT_NO_THROW(LoadProjectTree("None"));
    EXPECT_EQ(ChildKeys("Hole"), QStringList({"CB001Hole", "CB002Hole", "SB001Hole"}));
    EXPECT_EQ(Picture("CB001Sample"), 1);
    EXPECT_EQ(Picture("CB001Meterial"), 1);
    EXPECT_EQ(ChildKeys("SB001Hole"), QStringList({"SB001Class", "SB001Sand", "SB001Rock"}));
    EXPECT_EQ(Picture("SB001Class"), 1);
}

TEST_F(ProjectTreeTest, HoleNamesNullEmptyAndFieldTestsOff)
{
    Project("P", 3, 0);
    Header("P0142CB001", nullptr);
    Header("P0142CB002", "");
    Header("P0142CB003", "북측");
    Selection("P0142CB001", 1, {});
    Selection("P0142CB002", 0, {1});
    Selection("P0142CB003", 1, {});
    LoadProjectTree("None");
    EXPECT_EQ(Node("CB001Hole").Text(), "CB001");
    EXPECT_EQ(Node("CB002Hole").Text(), "CB002 ()");
    EXPECT_EQ(Node("CB003Hole").Text(), "CB003 (북측)");
    EXPECT_EQ(Picture("CB002Lab"), 4);
    EXPECT_EQ(Picture("CB002Sandgrain"), 2);  // selected, no rows yet
    // No topography row: the topography node stays, the holes' states are still loaded.
    EXPECT_EQ(Picture("Topology"), 2);
    EXPECT_EQ(Picture("CB001Hole"), 1);
    EXPECT_EQ(Picture("CB001Class"), 1);
}

TEST_F(ProjectTreeTest, EmptyFlagsAndOneSidedHoles)
{
    // An empty flag (an older or hand-edited project) is not selected, as on the test-selection page:
    // CB001 an empty laboratory flag, CB002 an empty LAB_CHECK, CB003 an empty ROCK_JOINTSHEAR. Each
    // hole has layer, sample and field-test rows, so that the marking that follows the branches runs
    // for them all. SB001: a selection row without a header row gets the bare number and the short branch.
    gLogModuleErrors = true;
    gLogFormErrors = true;
    Project("P", 3, 1);
    for (const char* code : {"P0142CB001", "P0142CB002", "P0142CB003"}) {
        const QString hole = QString::fromLatin1(code);
        Header(hole, "A");
        Exec("INSERT INTO GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) VALUES (?, ?)", {hole, hole + "01"});
        Exec("INSERT INTO GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) VALUES (?, ?)", {hole, hole + "SS01"});
        Exec("INSERT INTO GEO_SITETEST (HOLE_CODE) VALUES (?)", {hole});
    }
    Selection("P0142CB001", 1, {nullptr, 1});
    Selection("P0142CB002", 0, {1});
    Exec("UPDATE GEO_SELECTCLASS_INFO SET LAB_CHECK = NULL WHERE HOLE_CODE = 'P0142CB002'");
    Selection("P0142CB003", 1, {1});
    Exec("UPDATE GEO_SELECTCLASS_INFO SET ROCK_JOINTSHEAR = NULL WHERE HOLE_CODE = 'P0142CB003'");
    // The null flags alone: the whole tree, nothing logged.
    EXPECT_NO_THROW(LoadProjectTree("None"));
    EXPECT_TRUE(ErrLogText(kFormLogFile).isEmpty()) << ErrLogText(kFormLogFile).toStdString();
    EXPECT_TRUE(ErrLogText(kModuleLogFile).isEmpty()) << ErrLogText(kModuleLogFile).toStdString();
    // With the one-sided hole too: its short branch has no test nodes to mark, which is no error (the
    // test-selection page can be saved for a borehole whose header is not stored yet).
    Selection("P0142SB001", 1, {1});
    EXPECT_NO_THROW(LoadProjectTree("None"));
    EXPECT_NO_THROW(RefreshLabTestNodes(Tree(), "SB001"));
    EXPECT_TRUE(ErrLogText(kModuleLogFile).isEmpty()) << ErrLogText(kModuleLogFile).toStdString();
    EXPECT_TRUE(Node("SB001Sand").Expanded());

    const QStringList branch{"Class", "Layer", "Lab", "Sample", "Meterial", "Sand", "Rock"};
    struct Case {
        QString no, text;
        int lab, grain, jointShear;
    };
    const std::vector<Case> cases{
        {"CB001", "CB001 (A)", 1, 4, 4},
        {"CB002", "CB002 (A)", 4, 2, 4},
        {"CB003", "CB003 (A)", 1, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no.toStdString());
        EXPECT_EQ(Node(c.no + "Hole").Text(), c.text);
        QStringList keys;
        for (const QString& end : branch)
            keys << c.no + end;
        EXPECT_EQ(ChildKeys(c.no + "Hole"), keys);
        EXPECT_EQ(Picture(c.no + "Lab"), c.lab);
        EXPECT_EQ(Picture(c.no + "Sandgrain"), c.grain);
        EXPECT_EQ(Picture(c.no + "RockJointshear"), c.jointShear);
        // The marking reached the whole branch: layers and samples are there.
        EXPECT_EQ(Picture(c.no + "Layer"), 1);
        EXPECT_EQ(Picture(c.no + "Sample"), 1);
        EXPECT_EQ(Picture(c.no + "Meterial"), 1);
    }
    EXPECT_EQ(Picture("CB001Sandput"), 2);
    EXPECT_EQ(Picture("CB001Lab"), 1);  // checked and with its field-test row
    EXPECT_EQ(Node("SB001Hole").Text(), "SB001");
    EXPECT_EQ(ChildKeys("SB001Hole"), QStringList({"SB001Class", "SB001Sand", "SB001Rock"}));
    EXPECT_EQ(ChildKeys("Hole"), QStringList({"CB001Hole", "CB002Hole", "CB003Hole", "SB001Hole"}));
}

TEST_F(ProjectTreeTest, WithoutTopographyTheRestIsStillLoaded)
{
    Fill(false);
    LoadProjectTree("None");
    EXPECT_EQ(Picture("Topology"), 2);
    EXPECT_EQ(Picture("CB001Hole"), 1);
    EXPECT_EQ(Picture("CB001Layer"), 1);
    EXPECT_EQ(Picture("CB001Sandput"), 1);
}

TEST_F(ProjectTreeTest, WithoutProjectRowOnlyTheFixedNodes)
{
    gProjectName = "earlier";
    LoadProjectTree("None");
    EXPECT_EQ(Tree().Nodes.Count(), 4);
    EXPECT_EQ(Picture("Project"), 2);
    EXPECT_EQ(gProjectName, "earlier");
}

TEST_F(ProjectTreeTest, NewProjectShowsBareHoles)
{
    Project("새 프로젝트", 1, 1);
    LoadProjectTree("None");
    EXPECT_EQ(Picture("Project"), 1);
    EXPECT_EQ(Picture("Topology"), 2);
    for (const QString no : {"CB001", "SB001"}) {
        EXPECT_EQ(Node(no + "Hole").Text(), no);
        EXPECT_EQ(Picture(no + "Hole"), 2);
        EXPECT_EQ(ChildKeys(no + "Hole"), QStringList({no + "Class", no + "Sand", no + "Rock"}));
    }
}

TEST_F(ProjectTreeTest, OneHoleLoad)
{
    Fill();
    RefreshHoleNodes();  // the tree as the project page leaves it, without states
    InitProjectTree("Site.mdb");
    RefreshHoleNodes();
    EXPECT_EQ(Picture("CB001Layer"), 2);
    LoadProjectTree("P0142CB001");
    EXPECT_EQ(Picture("CB001Class"), 1);
    EXPECT_EQ(Picture("CB001Hole"), 1);
    EXPECT_EQ(Picture("CB001Layer"), 1);
    EXPECT_EQ(Picture("CB001Sandput"), 1);
    EXPECT_EQ(Picture("CB002Hole"), 2);  // other holes stay

    // "none" in lower case is a hole code; a hole without header sets only its Class node.
    InitProjectTree("Site.mdb");
    RefreshHoleNodes();
    LoadProjectTree("P0142SB001");
    EXPECT_EQ(Picture("SB001Class"), 1);
    EXPECT_EQ(Picture("SB001Hole"), 2);
    EXPECT_THROW(LoadProjectTree("none"), vb::VbError);  // no node "Class" for the code "none"
}

TEST_F(ProjectTreeTest, HoleSettersMarkAndCollapseOrFail)
{
    Fill();
    InitProjectTree("Site.mdb");
    RefreshHoleNodes();
    Node("CB001Hole").SetExpanded(true);
    SetHoleNodeState(Tree(), "P0142CB001");
    EXPECT_EQ(Picture("CB001Hole"), 1);
    EXPECT_FALSE(Node("CB001Hole").Expanded());
    const std::vector<std::pair<void (*)(forms::TreeView&, const QString&), QString>> setters{
        {&SetClassNodeState, "CB001Class"},   {&SetLayerNodeState, "CB001Layer"},
        {&SetLabNodeState, "CB001Lab"},       {&SetSampleNodeState, "CB001Sample"},
        {&SetMeterialNodeState, "CB001Meterial"},
    };
    for (const auto& [setter, key] : setters) {
        EXPECT_EQ(Picture(key), 2) << key.toStdString();
        setter(Tree(), "P0142CB001");
        EXPECT_EQ(Picture(key), 1) << key.toStdString();
        EXPECT_THROW(setter(Tree(), "P0142CB009"), vb::VbError) << key.toStdString();
    }
    SetTopologyNodeState(Tree());
    EXPECT_EQ(Picture("Topology"), 1);
}

// A page's save shows in the tree at once: its node's mark, the borehole's stored name, the test nodes of
// the pages whose rows they count; nothing else changes, and a node the borehole's branch lacks is passed
// over.
TEST_F(ProjectTreeTest, ASavedPageShowsItsNodeAndNothingElse)
{
    Fill();
    Exec("UPDATE GEO_HEADER SET HOLE_NAME = 'B-7' WHERE HOLE_CODE = 'P0142CB001'");
    const QStringList watched{"Project",       "Topology",        "CB001Hole",      "CB001Class", "CB001Layer",
                              "CB001Lab",      "CB001Sample",     "CB001Meterial",  "CB001Sandput",
                              "CB001Rocktriaxial", "CB002Hole",   "SB001Hole"};
    const auto shown = [&watched] {
        std::map<QString, QString> nodes;
        for (const QString& key : watched)
            nodes[key] = Node(key).Text() + "|" + QString::number(Picture(key));
        return nodes;
    };
    struct Case {
        const char* page;
        const char* hole;
        std::map<QString, QString> changed;  // key: text|picture after the save
    };
    const Case cases[] = {
        {"frmProject", "", {{"Project", "프로젝트 정보|1"}}},
        {"frmTopo", "", {{"Topology", "지형지질 정보|1"}}},
        {"frmHole", "P0142CB001", {{"CB001Hole", "CB001 (B-7)|1"}}},
        {"frmHole", "P0142CB002", {{"CB002Hole", "CB002|1"}}},
        {"frmLayerInfo", "P0142CB001", {{"CB001Layer", "지층 정보|1"}}},
        {"frmLabInfo", "P0142CB001", {{"CB001Lab", "기본현장시험정보|1"}}},
        {"frmSampleInfo", "P0142CB001", {{"CB001Sample", "시료채취정보|1"}, {"CB001Sandput", "다짐시험|1"}}},
        {"frmMeterial", "P0142CB001", {{"CB001Meterial", "기본물성시험정보|1"}, {"CB001Sandput", "다짐시험|1"}}},
        {"frmCBR", "P0142CB001", {{"CB001Sandput", "다짐시험|1"}}},
        {"frmSelectClass", "P0142CB001", {}},
        // SB001 has its short branch only: no layer node to mark.
        {"frmLayerInfo", "P0142SB001", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.hole);
        InitProjectTree("Site.mdb");
        RefreshHoleNodes();
        Node("Project").SetImage(2);
        std::map<QString, QString> expected = shown();
        for (const auto& [key, after] : c.changed)
            expected[key] = after;
        ShowSavedPage(Tree(), c.page, c.hole);
        EXPECT_EQ(shown(), expected);
    }
    // A borehole without a node is a failure for the caller, as for the setters.
    EXPECT_THROW(ShowSavedPage(Tree(), "frmLayerInfo", "P0142CB009"), vb::VbError);
}

TEST_F(ProjectTreeTest, GroupSettersTakeOnlyKnownStates)
{
    Project("P", 1, 0);
    Header("P0142CB001", "A");
    Selection("P0142CB001", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    LoadProjectTree("None");
    SetSandNodeStates(Tree(), "CB001", 1, 2, 4, 0, 3);
    EXPECT_EQ(Picture("CB001Sandgrain"), 1);
    EXPECT_EQ(Picture("CB001Sandput"), 2);
    EXPECT_EQ(Picture("CB001Sandconsolidation"), 4);
    EXPECT_EQ(Picture("CB001Sandtriaxial"), 2);
    EXPECT_EQ(Picture("CB001Sanduniaxial"), 2);
    SetSandNodeStates(Tree(), "CB001", 0, 0, 0, 0, 1);  // the fifth argument is the unconfined test
    EXPECT_EQ(Picture("CB001Sanduniaxial"), 1);
    EXPECT_EQ(Picture("CB001Sandtriaxial"), 2);
    SetRockNodeStates(Tree(), "CB001", 4, 1, 2, 4);
    EXPECT_EQ(Picture("CB001Rockuniaxial"), 4);
    EXPECT_EQ(Picture("CB001Rocktriaxial"), 1);
    EXPECT_EQ(Picture("CB001RockPointLoad"), 2);
    EXPECT_EQ(Picture("CB001RockJointshear"), 4);
    // A missing hole ends quietly.
    EXPECT_NO_THROW(SetRockNodeStates(Tree(), "CB009", 1, 1, 1, 1));
}

TEST_F(ProjectTreeTest, GroupSettersFindTestNodesWhereverTheyStandAndStopAtAMissingOne)
{
    gLogModuleErrors = true;
    Project("P", 1, 0);
    Header("P0142CB001", "A");
    Selection("P0142CB001", 1, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    LoadProjectTree("None");
    // A test node that stands elsewhere is still found by its key.
    Tree().Nodes.Remove("CB001Sandput");
    Tree().Nodes.Add("Hole", forms::tvwChild, "CB001Sandput", "다짐시험", 2);
    // A missing one stops the setter: the nodes before it are set, those after it are not.
    Tree().Nodes.Remove("CB001Sandtriaxial");
    SetSandNodeStates(Tree(), "CB001", 1, 1, 1, 1, 1);
    EXPECT_EQ(Picture("CB001Sandgrain"), 1);
    EXPECT_EQ(Picture("CB001Sandput"), 1);
    EXPECT_EQ(Picture("CB001Sandconsolidation"), 1);
    EXPECT_EQ(Picture("CB001Sanduniaxial"), 2);
    EXPECT_TRUE(Node("CB001Sand").Expanded());
    const QStringList lines = ErrLogLines(kModuleLogFile);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" [Err]modControlInfo -> SetSandNodeStates ")) << lines[0].toStdString();
}

TEST_F(ProjectTreeTest, LabTestNodeRefreshFollowsSelectionAndRows)
{
    Fill();
    LoadProjectTree("None");
    EXPECT_EQ(Picture("CB001Sandput"), 1);
    Exec("DELETE FROM GEO_CBR_COMPAC");
    RefreshLabTestNodes(Tree(), "CB001");
    EXPECT_EQ(Picture("CB001Sandput"), 2);
    Exec("INSERT INTO GEO_CBR_COMPAC (SAMPLE_CODE) VALUES ('P0142CB001SS01')");
    Exec("INSERT INTO GEO_ROCK_TRIAXIAL (HOLE_CODE, TEST_ORDER) VALUES ('P0142CB001', 1)");
    Exec("UPDATE GEO_SELECTCLASS_INFO SET SAND_CBR = 0");
    RefreshLabTestNodes(Tree(), "CB001");
    EXPECT_EQ(Picture("CB001Sandput"), 4);
    EXPECT_EQ(Picture("CB001Rocktriaxial"), 1);
    // Without a selection row nothing changes.
    Exec("DELETE FROM GEO_SELECTCLASS_INFO");
    Node("CB001Sandput").SetImage(2);
    RefreshLabTestNodes(Tree(), "CB001");
    EXPECT_EQ(Picture("CB001Sandput"), 2);
}

TEST_F(ProjectTreeTest, BuildersAndGroupSettersLogWhatStopsThem)
{
    gLogModuleErrors = true;
    Fill();
    EXPECT_TRUE(InitProjectTree("Site.mdb"));
    EXPECT_TRUE(RefreshHoleNodes());
    EXPECT_TRUE(ClearProjectTree());
    EXPECT_FALSE(RefreshHoleNodes());  // no "Project" node to mark
    EXPECT_EQ(Tree().Nodes.Count(), 0);
    EXPECT_TRUE(InitProjectTree("Site.mdb"));
    SetRockNodeStates(Tree(), "CB009", 1, 1, 1, 1);  // no such hole
    gConn.reset();
    EXPECT_FALSE(BuildHoleNodes("CB001"));

    const QStringList lines = ErrLogLines(kModuleLogFile);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(" [Err]modControlInfo -> RefreshHoleNodes ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" [Err]modControlInfo -> SetRockNodeStates ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(" [Err]modControlInfo -> BuildHoleNodes No project database is connected"))
        << lines[2].toStdString();
}

TEST_F(ProjectTreeTest, TreeLoadNeedsAConnection)
{
    Fill();
    LoadProjectTree("None");
    gConn.reset();
    EXPECT_THROW(LoadProjectTree("None"), db::Error);
    EXPECT_THROW(RefreshLabTestNodes(Tree(), "CB001"), db::Error);  // a page's button handler logs it
    EXPECT_EQ(Picture("CB001Sandput"), 1);
}

}  // namespace
