#pragma once

// What the metadata sections share: a path of first elements resolved (and created in element order)
// through gElmPath, the text of a first descendant, and the set-up and clearing of their controls.

#include "platform/xml/Node.h"

struct clsElmDesc;

namespace forms {
class ControlHost;
class ListBox;
class TextBox;
}

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// Sets a section's flag for its lifetime (while it is set the section's writers write nothing) and
// gives the flag back the value it had.
class QuietScope {
public:
    explicit QuietScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~QuietScope() { flag_ = old_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Empties gElmPath, adds one step (index 0) per name, walks it with GetElementByPath (creating what is
// missing) and empties gElmPath again.
xml::Element ResolvePath(std::initializer_list<QString> names);
xml::Element ResolvePath(const std::vector<QString>& names);
// Walks the steps as every writer does: through gElmPath, creating what is missing; gElmPath is left
// empty, also when the walk fails.
xml::Element ResolveSteps(const std::vector<clsElmDesc>& steps);
// The steps below identification record `record` (1-based): 식별정보 at record - 1, every further
// step at 0.
std::vector<clsElmDesc> RecordSteps(short record, const std::vector<QString>& below);
// The same below the identification record gIDInfoIdx: the first step is 식별정보 at gIDInfoIdx - 1
// (the records before it are made when missing), every further step at 0.
xml::Element ResolveRecordPath(const std::vector<QString>& below);
// The first element of that name below the element (any depth); null when there is none or the
// element is null.
xml::Element FirstBelow(const xml::Element& element, const QString& name);
// The text of FirstBelow, empty when there is none.
QString FirstTextBelow(const xml::Element& element, const QString& name);

// The text of the element's first attribute (a code element's "value"); empty for a null element or
// one without attributes.
QString CodeOf(const xml::Element& code);
// Removes the element when it is there and holds no node.
void RemoveIfEmpty(const xml::Element& element);

// Fills every combo of the section whose Tag is a code-list number from 1 to 12 with that list's shown
// texts in file order; a combo that holds items already keeps them and its selection.
void FillCodeCombos(forms::ControlHost& section);
// Every combo loses its selection, every text box its text, every list box and list view its rows; each
// change runs that control's handling. The text boxes then show what the document holds
// (MarkTextBoxesShown).
void ClearSectionControls(forms::ControlHost& section);
// Clears DataChanged of every text box of the section: the boxes show what the document holds, and
// leaving one writes nothing until its text changes.
void MarkTextBoxesShown(forms::ControlHost& section);

// The rows of a list box, in order.
QStringList ListEntries(const forms::ListBox& list);

// A list of a section whose rows are the elements `name` below one container element, row i the i-th
// of them. Add: the entry's text without its outer spaces, when not blank, becomes a new last element
// below the container (walked with ResolvePath, made when missing) and then the last row; the entry is
// emptied. A blank entry does nothing.
void ContactListAdd(forms::TextBox& entry, forms::ListBox& list, const std::vector<QString>& containerPath, const QString& name);
void ContactListAdd(forms::TextBox& entry, forms::ListBox& list, const std::vector<clsElmDesc>& containerSteps,
                    const QString& name);
// Delete: the element at the selected row's position goes, and then the row; then the container, and
// so on upwards for `prune` elements in all (0 to 2), is removed while it holds nothing; the entry is
// emptied. Nothing happens without a selected row; when the document has no element there the error
// leaves the list as it was.
void ContactListDelete(forms::TextBox& entry, forms::ListBox& list, const std::vector<QString>& containerPath,
                       const QString& name, int prune);
void ContactListDelete(forms::TextBox& entry, forms::ListBox& list, const std::vector<clsElmDesc>& containerSteps,
                       const QString& name, int prune);
