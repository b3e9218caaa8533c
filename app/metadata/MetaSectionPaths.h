#pragma once

// What the metadata sections share when they walk the document: a path of first elements resolved
// (and created in element order) through gElmPath, and the text of a first descendant.

#include "platform/xml/Node.h"

#include <QString>
#include <initializer_list>

// Empties gElmPath, adds one step (index 0) per name, walks it with GetElementByPath (creating what is
// missing) and empties gElmPath again.
xml::Element ResolvePath(std::initializer_list<QString> names);
// The first element of that name below the element (any depth); null when there is none or the
// element is null.
xml::Element FirstBelow(const xml::Element& element, const QString& name);
// The text of FirstBelow, empty when there is none.
QString FirstTextBelow(const xml::Element& element, const QString& name);
