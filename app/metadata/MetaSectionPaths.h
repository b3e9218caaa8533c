#pragma once

// What the metadata sections share: a path of first elements resolved (and created in element order)
// through gElmPath, the text of a first descendant, and the set-up and clearing of their controls.

#include "platform/xml/Node.h"

namespace forms {
class ControlHost;
}

#include <QString>
#include <initializer_list>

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
// The first element of that name below the element (any depth); null when there is none or the
// element is null.
xml::Element FirstBelow(const xml::Element& element, const QString& name);
// The text of FirstBelow, empty when there is none.
QString FirstTextBelow(const xml::Element& element, const QString& name);

// Fills every combo of the section whose Tag is a code-list number from 1 to 12 with that list's shown
// texts in file order; a combo that holds items already keeps them and its selection.
void FillCodeCombos(forms::ControlHost& section);
// Every combo loses its selection, every text box its text, every list box and list view its rows; each
// change runs that control's handling.
void ClearSectionControls(forms::ControlHost& section);
