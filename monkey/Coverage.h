#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// What a run reached: the actions each window, tab and grid got (and how many of them typed text), the
// handlers that ran while the monkey acted there, the map and the file dialogs. The table is printed at
// the end of every run; the areas a run must reach are checked against it.
namespace monkey {

class Coverage {
public:
    // The action the monkey starts now acts on `target` in the window `root`; `typed` when it types.
    void Acted(QWidget* root, QWidget* target, bool typed);
    // The handler of that name starts (counted for the areas of the action that runs).
    void HandlerRan(const QString& name);

    // The name a window goes by in the table: its form name, else its class.
    static QString WindowName(const QWidget* root);
    // The areas' keys: "page frmHole", "tab frmLabInfo.SSTab1 3", "grid frmHole.fpSpread", "map",
    // "file dialog".
    int Actions(const QString& key) const { return areas_.value(key).actions; }
    int Typed(const QString& key) const { return areas_.value(key).typed; }

    // The table, one area a line.
    QString Table() const;
    // The areas a run must reach that got no action: every data page and the grid of each page that has
    // one, every enabled section of the metadata editor, the map and a file dialog. (Whether a grid was
    // typed into the table shows: a grid without data cells, as a test page without tests has, takes
    // no typing.)
    QStringList Missing() const;

private:
    struct Area {
        int actions = 0;
        int typed = 0;
        int handlerRuns = 0;
        QSet<QString> handlers;
    };
    QMap<QString, Area> areas_;
    QStringList current_;   // the areas of the action that runs
};

}  // namespace monkey
