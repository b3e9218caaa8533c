#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Names that stay the same for a control of a window however its tabs turn: Qt raises the page of the
// tab shown, which changes the order of the window's children, so controls of one name are never told
// apart by that order.
namespace monkey {

// Names each of the widgets `controls` of `top` by `base` of it ("ClientScroll.SSTab.txtX", or only
// its own name). Where bases repeat, an element of a control array is named by its index
// ("txtTestNum(1)"), a control on a tab page by the tab ("fpSpread(tab 4)", "(tab 1.2)" on a tab
// control within a tab), and controls that share base and tab page by their place, top to bottom then
// left to right, the second "#2" ("fpSpread(tab 4)#2", the readings grid below the permeability tests).
QHash<const QWidget*, QString> NamesApart(const QWidget* top, const QList<const QWidget*>& controls,
                                          const std::function<QString(const QWidget*)>& base);

// The path of a control within `top`: the names from `top` down to it ("ClientScroll.SSTab.txtX"), its
// class where none has a name.
QString PathWithin(const QWidget* top, const QWidget* w);

// True when `top` (or a frame within it) hid the control: it shows the user nothing. The tabs not on
// show are not hidden by the window.
bool HiddenWithin(const QWidget* top, const QWidget* w);

}  // namespace monkey
