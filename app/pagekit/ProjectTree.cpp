#include "app/pagekit/ProjectTree.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/LabTestNodes.h"
#include "app/pagekit/TreeNodeStates.h"
#include "platform/vb/VbRuntime.h"

namespace {

forms::Node addChild(const QString& parent, const QString& key, const QString& text, int image)
{
    return ProjectTreeView().Nodes.Add(parent, forms::tvwChild, key, text, image);
}

forms::Node addChild(const forms::Node& parent, const QString& key, const QString& text, int image)
{
    return ProjectTreeView().Nodes.Add(parent, forms::tvwChild, key, text, image);
}

// The hole's node under "Hole", made anew (with everything below it removed).
forms::Node renewHoleNode(const QString& no, const QString& text)
{
    forms::TreeView& tree = ProjectTreeView();
    const QString key = no + QStringLiteral("Hole");
    if (tree.Nodes.Exists(key))
        tree.Nodes.Remove(key);
    return addChild(QStringLiteral("Hole"), key, text, 2);
}

// The first nodes below a hole's node, which stand where the hole has no header or test selection.
void addFirstNodes(const forms::Node& hole, const QString& no)
{
    addChild(hole, no + QStringLiteral("Class"), QStringLiteral("시험항목정보"), 2);
    addChild(hole, no + QStringLiteral("Sand"), QStringLiteral("토사시험"), 3);
    addChild(hole, no + QStringLiteral("Rock"), QStringLiteral("암석시험"), 3);
}

using Mark = void (*)(forms::TreeView&, const QString&);

// Marks the hole's node of `word`. A hole without its header row has its first nodes only: its
// layers, samples and field tests (saved before its header) mark nothing, and the project still opens.
// A hole outside the hole list has no branch at all, and its mark fails as before.
void markShown(forms::TreeView& tree, const QString& holeCode, Mark mark, const char* word)
{
    const QString number = HoleNumberOf(holeCode);
    if (tree.Nodes.Exists(number + QLatin1String(word)) || !tree.Nodes.Exists(number + QLatin1String("Hole")))
        mark(tree, holeCode);
}

// Runs `mark` once for every row of `sql` (bound to each hole of the selection rows).
void markFromSelection(forms::TreeView& tree, db::Recordset& selection, const QString& sql, Mark mark, const char* word)
{
    db::Connection& conn = ProjectConnection();
    for (selection.MoveFirst(); !selection.EOF_(); selection.MoveNext()) {
        db::Recordset rows = conn.Execute(sql, selection.Fields(QStringLiteral("HOLE_CODE")).ToString());
        for (; !rows.EOF_(); rows.MoveNext())
            markShown(tree, rows.Fields(QStringLiteral("HOLE_CODE")).ToString(), mark, word);
    }
}

// Adds the branch of every hole of gHoleNums under "Hole" (BuildHoleNodes). The branch is built out of
// the view's sight and shown once, whole.
void addHoleBranches(forms::TreeView& tree)
{
    const forms::TreeView::DetachedBranch building(tree, QStringLiteral("Hole"));
    for (const QString& code : gHoleNums) {
        const QString no = HoleNumberOf(code);
        const QString hole = no + QStringLiteral("Hole");
        if (tree.Nodes.Exists(hole))
            throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
        // The hole's first nodes stand only where its branch could not be built: a branch that was
        // built replaces them, so they are added only when it was not.
        BuildHoleNodes(no);
        if (!tree.Nodes.Exists(hole)) {
            addFirstNodes(addChild(QStringLiteral("Hole"), hole, no, 2), no);
        }
    }
}

}  // namespace

QString DatabaseFileName(const QString& path)
{
    return path.mid(LastPathSeparator(path) + 1);
}

bool InitProjectTree(const QString& name)
{
    return HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> InitProjectTree "), [&] {
        forms::TreeView& tree = ProjectTreeView();
        tree.Nodes.Clear();
        forms::Node top = tree.Nodes.Add(QString(), forms::tvwLast, QStringLiteral("projectName"), name, 3);
        addChild(QStringLiteral("projectName"), QStringLiteral("Project"), QStringLiteral("프로젝트 정보"), 2);
        addChild(QStringLiteral("projectName"), QStringLiteral("Topology"), QStringLiteral("지형지질 정보"), 2);
        addChild(QStringLiteral("projectName"), QStringLiteral("Hole"), QStringLiteral("시추공 정보"), 3);
        top.SetExpanded(true);
    });
}

QString HoleNodeText(const QString& holeNumber, const db::Value& name)
{
    return name.IsNull() ? holeNumber : holeNumber + QStringLiteral(" (") + name.ToString() + u')';
}

void ShowSavedPage(forms::TreeView& tree, const QString& pageName, const QString& holeCode)
{
    if (pageName == QStringLiteral("frmProject")) {
        if (tree.Nodes.Exists(QStringLiteral("Project")))
            tree.Nodes(QStringLiteral("Project")).SetImage(1);
        return;
    }
    if (pageName == QStringLiteral("frmTopo")) {
        SetTopologyNodeState(tree);
        return;
    }
    if (holeCode.isEmpty() || pageName == QStringLiteral("frmSelectClass"))
        return;
    const QString no = HoleNumberOf(holeCode);
    if (pageName == QStringLiteral("frmHole")) {
        // The name as stored, as the tree's builder shows it; the node keeps its children.
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select HOLE_NAME from GEO_HEADER where HOLE_CODE = ?"), holeCode);
        const QString key = no + QStringLiteral("Hole");
        if (!rs.EOF_() && tree.Nodes.Exists(key))
            tree.Nodes(key).SetText(HoleNodeText(no, rs.Fields(QStringLiteral("HOLE_NAME"))));
        SetHoleNodeState(tree, holeCode);
        return;
    }
    struct PageNode {
        const char* page;
        Mark mark;
        const char* word;
        bool testNodes;
    };
    static const PageNode pageNodes[] = {
        {"frmLayerInfo", &SetLayerNodeState, "Layer", false},
        {"frmLabInfo", &SetLabNodeState, "Lab", false},
        {"frmSampleInfo", &SetSampleNodeState, "Sample", true},
        {"frmMeterial", &SetMeterialNodeState, "Meterial", true},
    };
    for (const PageNode& node : pageNodes) {
        if (pageName != QLatin1String(node.page))
            continue;
        markShown(tree, holeCode, node.mark, node.word);
        if (node.testNodes)
            RefreshLabTestNodes(tree, no);
        return;
    }
    // A laboratory test page: its results are the states of the test nodes.
    RefreshLabTestNodes(tree, no);
}

bool ClearProjectTree()
{
    return HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> ClearProjectTree "), [&] {
        ProjectTreeView().Nodes.Clear();
    });
}

bool RefreshHoleNodes()
{
    return HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> RefreshHoleNodes "), [&] {
        forms::TreeView& tree = ProjectTreeView();
        tree.Nodes(QStringLiteral("Project")).SetImage(1);
        if (tree.Nodes.Exists(QStringLiteral("Hole")))
            tree.Nodes.Remove(QStringLiteral("Hole"));
        forms::Node holes = addChild(QStringLiteral("projectName"), QStringLiteral("Hole"), QStringLiteral("시추공 정보"), 3);
        addHoleBranches(tree);
        holes.SetExpanded(true);
    });
}

bool BuildHoleNodes(const QString& no)
{
    return HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> BuildHoleNodes "), [&] {
        const QString code = kProjectCode + no;
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select A.HOLE_CODE, A.HOLE_NAME, B.* from GEO_HEADER A, GEO_SELECTCLASS_INFO B "
                           "where A.HOLE_CODE =? and B.HOLE_CODE =?"),
            code, code);
        if (rs.RecordCount() < 1) {
            addFirstNodes(renewHoleNode(no, no), no);
            return;
        }
        const forms::Node hole = renewHoleNode(no, HoleNodeText(no, rs.Fields(QStringLiteral("HOLE_NAME"))));
        addChild(hole, no + QStringLiteral("Class"), QStringLiteral("시험항목정보"), 2);

        // A null flag (an older or hand-edited project) is not selected, as on the test-selection page.
        auto picture = [&rs](const char* flag) { return IsSelectedFlag(rs.Fields(QString::fromLatin1(flag))) ? 2 : 4; };

        addChild(hole, no + QStringLiteral("Layer"), QStringLiteral("지층 정보"), 2);
        addChild(hole, no + QStringLiteral("Lab"), QStringLiteral("기본현장시험정보"), picture("LAB_CHECK"));
        addChild(hole, no + QStringLiteral("Sample"), QStringLiteral("시료채취정보"), 2);
        addChild(hole, no + QStringLiteral("Meterial"), QStringLiteral("기본물성시험정보"), 2);

        const forms::Node sand = addChild(hole, no + QStringLiteral("Sand"), QStringLiteral("토사시험"), 3);
        addChild(sand, no + QStringLiteral("Sandgrain"), QStringLiteral("입도시험"), picture("SAND_CLASSIFICATION"));
        addChild(sand, no + QStringLiteral("Sandput"), QStringLiteral("다짐시험"), picture("SAND_CBR"));
        addChild(sand, no + QStringLiteral("Sandconsolidation"), QStringLiteral("압밀시험"), picture("SAND_CONSOLIDATION"));
        addChild(sand, no + QStringLiteral("Sanduniaxial"), QStringLiteral("일축압축시험"), picture("SAND_UNCONFINEDCOMP"));
        addChild(sand, no + QStringLiteral("Sandtriaxial"), QStringLiteral("삼축압축시험"), picture("SAND_TRIAXIAL"));

        const forms::Node rock = addChild(hole, no + QStringLiteral("Rock"), QStringLiteral("암석시험"), 3);
        addChild(rock, no + QStringLiteral("Rockuniaxial"), QStringLiteral("일축압축시험"), picture("ROCK_UNIXIAL"));
        addChild(rock, no + QStringLiteral("Rocktriaxial"), QStringLiteral("삼축압축시험"), picture("ROCK_TRIAXIAL"));
        addChild(rock, no + QStringLiteral("RockPointLoad"), QStringLiteral("점하중시험"), picture("ROCK_LOADPOINT"));
        addChild(rock, no + QStringLiteral("RockJointshear"), QStringLiteral("절리면전단시험"), picture("ROCK_JOINTSHEAR"));
    });
}

void LoadProjectTree(const QString& hole)
{
    db::Connection& conn = ProjectConnection();
    // Every statement of the load reads one state of the file, locked once.
    const db::ReadUnit reading(conn);
    const bool whole = hole == QStringLiteral("None");
    forms::TreeView& tree = ProjectTreeView();
    if (whole) {
        InitProjectTree(DatabaseFileName(gDBPath));
        db::Recordset project = conn.Execute(QStringLiteral("select * from geo_project_info"));
        if (project.RecordCount() < 1)
            return;
        const db::Value& name = project.Fields(QStringLiteral("PROJECT_NAME"));
        if (name.IsNull())
            throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
        gProjectName = name.ToString();
        RefreshHoleNodes();
        // Without a topography row the topography node keeps its picture; the holes are still loaded.
        db::Recordset topo =
            conn.Execute(QStringLiteral("select * from GEO_TOPO_GEOLOGY where project_code =?"), kProjectCode);
        if (topo.RecordCount() >= 1)
            SetTopologyNodeState(tree);
    } else {
        SetClassNodeState(tree, hole);
    }

    // Headers.
    db::Recordset headers =
        whole ? conn.Execute(QStringLiteral("select HOLE_CODE, HOLE_NAME from GEO_HEADER order by HOLE_CODE"))
              : conn.Execute(QStringLiteral("select HOLE_CODE, HOLE_NAME from GEO_HEADER where HOLE_CODE = ?"), hole);
    if (headers.RecordCount() < 1)
        return;
    for (; !headers.EOF_(); headers.MoveNext())
        SetHoleNodeState(tree, headers.Fields(QStringLiteral("HOLE_CODE")).ToString());

    // Test selection; without any row the steps that depend on it are skipped and the rest still runs.
    auto selectionRows = [&] {
        return whole ? conn.Execute(QStringLiteral("select HOLE_CODE from GEO_SELECTCLASS_INFO GROUP BY HOLE_CODE"))
                     : conn.Execute(QStringLiteral("select HOLE_CODE from GEO_SELECTCLASS_INFO where HOLE_CODE = ?"), hole);
    };
    db::Recordset selection = selectionRows();
    for (; !selection.EOF_(); selection.MoveNext())
        SetClassNodeState(tree, selection.Fields(QStringLiteral("HOLE_CODE")).ToString());

    // Layers.
    selection = selectionRows();
    markFromSelection(tree, selection, QStringLiteral("select HOLE_CODE from GEO_LAYER_INFO where HOLE_CODE = ?"),
                      &SetLayerNodeState, "Layer");
    // Samples.
    selection = selectionRows();
    markFromSelection(tree, selection, QStringLiteral("select HOLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ?"),
                      &SetSampleNodeState, "Sample");
    // Field tests, for the holes whose field tests are checked.
    db::Recordset lab =
        whole ? conn.Execute(QStringLiteral("select HOLE_CODE, LAB_CHECK from GEO_SELECTCLASS_INFO"))
              : conn.Execute(QStringLiteral("select HOLE_CODE, LAB_CHECK from GEO_SELECTCLASS_INFO where HOLE_CODE = ?"), hole);
    for (; !lab.EOF_(); lab.MoveNext()) {
        if (!IsSelectedFlag(lab.Fields(QStringLiteral("LAB_CHECK"))))
            continue;
        db::Recordset tests = conn.Execute(QStringLiteral("select HOLE_CODE from GEO_SITETEST where HOLE_CODE = ?"),
                                           lab.Fields(QStringLiteral("HOLE_CODE")).ToString());
        for (; !tests.EOF_(); tests.MoveNext())
            markShown(tree, tests.Fields(QStringLiteral("HOLE_CODE")).ToString(), &SetLabNodeState, "Lab");
    }
    // Material: marked exactly where samples are.
    selection = selectionRows();
    markFromSelection(tree, selection, QStringLiteral("select HOLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ?"),
                      &SetMeterialNodeState, "Meterial");
    // Test nodes.
    for (const QString& code : gHoleNums) {
        if (whole || code == hole)
            RefreshLabTestNodes(tree, HoleNumberOf(code));
    }
}
