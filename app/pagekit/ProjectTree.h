#pragma once

#include "app/pagekit/PageHost.h"
#include "platform/forms/TreeView.h"

#include <QString>

namespace db { class Value; }

// The project tree of the main window: the project, its topography and geology and every hole with
// its data pages and tests. Node keys (no = hole number, as CB001):
//   "projectName" (database file name, picture 3), "Project" (2), "Topology" (2), "Hole" (3),
//   no&"Hole" (no, or no & " (" & HOLE_NAME & ")"), no&"Class", no&"Layer", no&"Lab", no&"Sample",
//   no&"Meterial", no&"Sand" (3) with no&"Sandgrain", no&"Sandput", no&"Sandconsolidation",
//   no&"Sanduniaxial", no&"Sandtriaxial", and no&"Rock" (3) with no&"Rockuniaxial", no&"Rocktriaxial",
//   no&"RockPointLoad", no&"RockJointshear".

// The procedures below work on the main window's tree view, ProjectTreeView() (PageHost.h): the main
// window, which holds the tree, gives it through the access it installs, so that the tree's procedures
// include nothing of the main window.

// The four builders below end at once on any failure, keeping the nodes added up to then; the failure
// is logged (" [Err]modControlInfo -> " and the procedure's name, to "Borvane_log.txt" when
// gLogModuleErrors is on) and the result is false. True when the builder ran to its end.

// Empties the tree and adds the four fixed nodes, the top node with the given text.
bool InitProjectTree(const QString& name);
// Removes every node.
bool ClearProjectTree();

// With the literal "None" (case included) rebuilds the whole tree from the database and loads every
// node's state; with a full hole code loads the states of that hole's nodes in the tree as it is.
// Database failures and setters that find no node go to the caller. A project without a topography
// row or without any test-selection row still gets the states of the rest.
void LoadProjectTree(const QString& hole);

// Rebuilds the "Hole" branch from gHoleNums; a hole whose branch fails is passed over (BuildHoleNodes).
bool RefreshHoleNodes();
// Rebuilds one hole's branch from its header and test-selection rows.
bool BuildHoleNodes(const QString& holeNumber);

// A data page's save went through, by whatever route (파일 → 저장, the toolbar's 프로젝트 저장, the
// question's 저장 about input not saved, the page's own 다음 or 이전): the tree shows what it stored at
// once, as the next load of the tree would. The page's node (by the page's name `pageName` and the
// borehole `holeCode` it loaded) gets the mark of data present; the borehole page's save gives the
// borehole's node its stored name (no, or no & " (" & HOLE_NAME & ")"); the material page and the
// laboratory pages refresh the borehole's test nodes (RefreshLabTestNodes), as does the sample page,
// whose samples take their results with them. The test-selection page loads its borehole's nodes from
// its own save. A node the borehole's short branch lacks is passed over; a borehole with no node at all
// is a failure for the caller, as for the setters.
void ShowSavedPage(forms::TreeView& tree, const QString& pageName, const QString& holeCode);

// The text of a borehole's node for its stored name: the hole number alone for a Null name, else
// no & " (" & name & ")".
QString HoleNodeText(const QString& holeNumber, const db::Value& name);

// The file name of a database path: the part after its last "/" (or "\"), the whole path without one.
QString DatabaseFileName(const QString& path);
