#include "Coverage.h"

#include "app/foundation/DataPages.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <algorithm>

namespace monkey {
namespace {

// The map control: the program's drawn widget of the map library.
bool IsMap(const QWidget* w)
{
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).contains("Vantor") || QByteArray(m->className()).contains("SurfaceHost"))
            return true;
    return false;
}

QString Named(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The data pages that hold a grid, from the pages that were opened.
QStringList PagesWithGrids()
{
    QStringList pages;
    for (const QString& name : DataPageNames())
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && !w->findChildren<grid::SpreadGrid*>().isEmpty() && !pages.contains(name))
                pages << name;
    return pages;
}

}  // namespace

QString Coverage::WindowName(const QWidget* root)
{
    if (qobject_cast<const QFileDialog*>(root))
        return QStringLiteral("file dialog");
    if (qobject_cast<const QMessageBox*>(root))
        return QStringLiteral("message box");
    return Named(root);
}

void Coverage::Acted(QWidget* root, QWidget* target, bool typed)
{
    current_.clear();
    QString window = WindowName(root);
    // a child window of the frame goes by its own name
    for (QWidget* w = target; w && w != root; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            window = Named(w);
    const bool page = DataPageNames().contains(window);
    current_ << (page ? "page " : "window ") + window;
    for (QWidget* w = target; w && w != root; w = w->parentWidget()) {
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w))
            current_ << "grid " + window + "." + Named(g);
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->currentWidget())
            if (tabs->currentWidget()->isAncestorOf(target) || tabs->currentWidget() == target)
                current_ << QStringLiteral("tab %1.%2 %3 '%4'")
                                .arg(window, Named(tabs))
                                .arg(tabs->currentIndex())
                                .arg(tabs->tabText(tabs->currentIndex()));
    }
    if (target && IsMap(target))
        current_ << QStringLiteral("map");
    for (const QString& key : current_) {
        Area& a = areas_[key];
        ++a.actions;
        if (typed)
            ++a.typed;
    }
}

void Coverage::HandlerRan(const QString& name)
{
    for (const QString& key : current_) {
        Area& a = areas_[key];
        ++a.handlerRuns;
        a.handlers.insert(name);
    }
}

QString Coverage::Table() const
{
    QString table = QStringLiteral("%1 %2 %3 %4 %5\n")
                        .arg(QStringLiteral("area"), -64)
                        .arg(QStringLiteral("actions"), 8)
                        .arg(QStringLiteral("typed"), 7)
                        .arg(QStringLiteral("handlers"), 9)
                        .arg(QStringLiteral("distinct"), 9);
    for (auto it = areas_.begin(); it != areas_.end(); ++it)
        table += QStringLiteral("%1 %2 %3 %4 %5\n")
                     .arg(it.key().left(64), -64)
                     .arg(it->actions, 8)
                     .arg(it->typed, 7)
                     .arg(it->handlerRuns, 9)
                     .arg(it->handlers.size(), 9);
    return table;
}

QStringList Coverage::Missing() const
{
    QStringList missing;
    for (const QString& page : DataPageNames())
        if (Actions("page " + page) == 0)
            missing << "the data page " + page;
    for (const QString& page : PagesWithGrids()) {
        const QString prefix = "grid " + page + ".";
        if (std::none_of(areas_.keyBegin(), areas_.keyEnd(), [&](const QString& key) { return key.startsWith(prefix); }))
            missing << "a grid of " + page;
    }
    // The metadata editor's sections: every enabled tab of its tab control.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QStringLiteral("Mainmeta"))
            continue;
        for (auto* tabs : w->findChildren<QTabWidget*>())
            if (tabs->objectName() == QStringLiteral("SSTab1"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabEnabled(i) &&
                        !std::any_of(areas_.keyBegin(), areas_.keyEnd(), [&](const QString& key) {
                            return key.startsWith(QStringLiteral("tab Mainmeta.SSTab1 %1 ").arg(i));
                        }))
                        missing << QStringLiteral("the metadata editor's section %1 '%2'").arg(i).arg(tabs->tabText(i));
    }
    if (Actions("map") == 0)
        missing << "the map";
    if (Actions("window file dialog") == 0)
        missing << "a file dialog";
    return missing;
}

}  // namespace monkey
