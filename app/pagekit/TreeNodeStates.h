#pragma once

#include <QString>

namespace forms { class TreeView; }

// The state setters of the project tree's nodes, in the tree they are given (the main window's is
// ProjectTreeView()). Pictures: 1 data present, 2 no data yet, 3 group node, 4 test not selected.
//
// The six hole setters take a full hole code (P0142CB001), give the node hole number & word picture 1
// and collapse it; a node that does not exist is a failure for the caller (vb::VbError 35601).
void SetTopologyNodeState(forms::TreeView& tree);  // "Topology" gets picture 1 (not collapsed)
void SetHoleNodeState(forms::TreeView& tree, const QString& holeCode);
void SetClassNodeState(forms::TreeView& tree, const QString& holeCode);
void SetLayerNodeState(forms::TreeView& tree, const QString& holeCode);
void SetLabNodeState(forms::TreeView& tree, const QString& holeCode);
void SetSampleNodeState(forms::TreeView& tree, const QString& holeCode);
void SetMeterialNodeState(forms::TreeView& tree, const QString& holeCode);

// The group setters take the hole number (CB001) and one state per test node: 1, 2 or 4 becomes the
// node's picture, any other value leaves it. The group node is expanded first. A group without test
// nodes (the short branch of a borehole that lacks its header or test selection) is left as it is.
// Any other failure (a missing node) ends the setter without a message, logged (" [Err]modControlInfo -> SetSandNodeStates " or
// "... SetRockNodeStates " to "Borvane_log.txt" when gLogModuleErrors is on); what was set stays.
// Note the argument order: triaxial before unconfined.
void SetSandNodeStates(forms::TreeView& tree, const QString& holeNumber, int grain, int compaction, int consolidation,
                       int triaxial, int unconfined);
void SetRockNodeStates(forms::TreeView& tree, const QString& holeNumber, int uniaxial, int triaxial, int pointLoad,
                       int jointShear);
