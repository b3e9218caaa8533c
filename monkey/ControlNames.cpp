/*
 * Builds names and tests for controls from their place in the parent chain. NamesApart groups the
 * controls by base name and separates repeats step by step: array index first, then the tabs
 * TabsOf finds, then position on the page. PathWithin and HiddenWithin walk the same chain upward
 * and stop before `top`.
 */
#include "monkey/ControlNames.h"

#include "platform/forms/Control.h"

#include <QMap>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace monkey {
namespace {

// The tabs a widget lies on, outermost first ("4", "1.2"); empty outside every tab control.
QString TabsOf(const QWidget* w, const QWidget* top)
{
    QStringList tabs;
    // QTabWidget keeps its pages in an inner stacked widget, so the tab control is the parent of a
    // page's parent. The walk runs from the inside out, and prepending puts the outermost index
    // first.
    for (; w && w != top; w = w->parentWidget())
        if (auto* control = w->parentWidget() ? qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr)
            if (const int i = control->indexOf(const_cast<QWidget*>(w)); i >= 0)
                tabs.prepend(QString::number(i));
    return tabs.join('.');
}

int ArrayIndex(const QWidget* w)
{
    auto* control = dynamic_cast<const forms::Control*>(w);
    return control ? control->Index() : -1;
}

}  // namespace

QHash<const QWidget*, QString> NamesApart(const QWidget* top, const QList<const QWidget*>& controls,
                                          const std::function<QString(const QWidget*)>& base)
{
    QHash<const QWidget*, QString> names;
    QMap<QString, QList<const QWidget*>> byBase;
    for (const QWidget* w : controls)
        byBase[base(w)] << w;
    for (auto it = byBase.begin(); it != byBase.end(); ++it) {
        if (it->size() == 1) {
            names[it->front()] = it.key();
            continue;
        }
        QMap<QString, QList<const QWidget*>> byTab;
        for (const QWidget* w : *it) {
            if (const int index = ArrayIndex(w); index >= 0)
                names[w] = it.key() + "(" + QString::number(index) + ")";
            else {
                const QString tabs = TabsOf(w, top);
                byTab[tabs.isEmpty() ? it.key() : it.key() + "(tab " + tabs + ")"] << w;
            }
        }
        for (auto tab = byTab.begin(); tab != byTab.end(); ++tab) {
            QList<const QWidget*> same = *tab;
            // Positions are mapped to `top` so that controls in different frames compare in one
            // coordinate system. The sort is stable, so controls at the same point keep the order
            // of `controls`.
            std::stable_sort(same.begin(), same.end(), [top](const QWidget* a, const QWidget* b) {
                const QPoint pa = a->mapTo(top, QPoint(0, 0)), pb = b->mapTo(top, QPoint(0, 0));
                return std::make_pair(pa.y(), pa.x()) < std::make_pair(pb.y(), pb.x());
            });
            for (int i = 0; i < same.size(); ++i)
                names[same[i]] = i == 0 ? tab.key() : tab.key() + "#" + QString::number(i + 1);
        }
    }
    return names;
}

QString PathWithin(const QWidget* top, const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith("qt_"))
            path.prepend(p->objectName());
    return path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path.join('.');
}

bool HiddenWithin(const QWidget* top, const QWidget* w)
{
    // A stacked widget hides the pages not on show itself, so a hidden child of one is not taken
    // as hidden by the window.
    for (const QWidget* at = w; at && at != top; at = at->parentWidget())
        if (at->testAttribute(Qt::WA_WState_ExplicitShowHide) && at->testAttribute(Qt::WA_WState_Hidden) &&
            !qobject_cast<const QStackedWidget*>(at->parentWidget()))
            return true;
    return false;
}

}  // namespace monkey
