#pragma once

#include <QString>

namespace forms { class TreeView; }

// Recomputes the pictures of the nine laboratory test nodes of one hole in `tree` (the main window's
// is ProjectTreeView()) from its test selection and the row counts of the test tables: 1 selected with
// rows, 2 selected without rows, 4 not selected.
// `holeNumber` is the hole code without the project code (CB001). A hole without a test-selection row
// changes nothing. Database failures and missing nodes go to the caller.
void RefreshLabTestNodes(forms::TreeView& tree, const QString& holeNumber);

// True when a selection flag holds the whole number 1 (null, empty and other values are not 1).
namespace db { class Value; }
bool IsSelectedFlag(const db::Value& flag);
