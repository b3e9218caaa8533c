/*
 * Shows the state of each hole's data as pictures in the project tree. Nodes are found by a text
 * key, the hole's number followed by a word, so the words here must match the keys the tree was
 * built with. The single setters take a hole code, tick one node and collapse it; the sand and
 * rock setters take the hole number itself, expand the group and set a picture for each test.
 */
#include "app/shell/TreeNodeStates.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/shell/ProjectTree.h"

#include <initializer_list>
#include <utility>

namespace {

void markHoleNode(const QString& holeCode, const QString& word)
{
    // Nothing is caught here, unlike in setGroup, so an error raised by the lookup goes on to the
    // caller.
    forms::Node node = ProjectTreeView().Nodes(HoleNumberOf(holeCode) + word);
    node.SetImage(1);
    node.SetExpanded(false);
}

// A missing node stops the setter (logged under its name); what was set stays.
void setGroup(const QString& setter, const QString& holeNumber, const QString& group,
              std::initializer_list<std::pair<const char*, int>> states) noexcept
{
    HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> ") + setter + u' ', [&] {
        forms::TreeView& tree = ProjectTreeView();
        // The group node is looked up first, so when it is missing no test picture changes.
        tree.Nodes(holeNumber + group).SetExpanded(true);
        for (const auto& [word, state] : states) {
            // With hole number "3", grain 1 and compaction 0, "3Sandgrain" gets the tick while
            // "3Sandput" is not even looked up and keeps its picture. A 3 is passed over too.
            if (state == 1 || state == 2 || state == 4)
                tree.Nodes(holeNumber + QString::fromLatin1(word)).SetImage(state);
        }
    });
}

}  // namespace

void SetTopologyNodeState() { ProjectTreeView().Nodes(QStringLiteral("Topology")).SetImage(1); }
void SetHoleNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Hole")); }
void SetClassNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Class")); }
void SetLayerNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Layer")); }
void SetLabNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Lab")); }
void SetSampleNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Sample")); }
void SetMeterialNodeState(const QString& holeCode) { markHoleNode(holeCode, QStringLiteral("Meterial")); }

void SetSandNodeStates(const QString& holeNumber, int grain, int compaction, int consolidation, int triaxial,
                       int unconfined)
{
    setGroup(QStringLiteral("SetSandNodeStates"), holeNumber, QStringLiteral("Sand"),
             {{"Sandgrain", grain}, {"Sandput", compaction}, {"Sandconsolidation", consolidation},
              {"Sandtriaxial", triaxial}, {"Sanduniaxial", unconfined}});
}

void SetRockNodeStates(const QString& holeNumber, int uniaxial, int triaxial, int pointLoad, int jointShear)
{
    setGroup(QStringLiteral("SetRockNodeStates"), holeNumber, QStringLiteral("Rock"),
             {{"Rockuniaxial", uniaxial}, {"Rocktriaxial", triaxial}, {"RockPointLoad", pointLoad},
              {"RockJointshear", jointShear}});
}
