#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
namespace db { class Connection; }

// Every window a user can open, in one place, for the layout test and for the pictures of
// scripts/screens: the frame with the main window and its map, the seventeen data pages, the boring log,
// the metadata editor, the calendar, the colour composer and the other dialogs. Each is opened as the program opens
// it, on the project the program fixture opened (with FillSiteData's rows in it).
struct ProgramWindow {
    QString name;                       // names its pictures: <name>.png, <name>-<tab>.png
    std::function<QWidget*()> open;     // opens the window; the widget that is the window
    std::function<void()> close;        // puts it away again (may be empty)
};

// The windows in the order a user meets them. The project must be open and its first borehole
// P0142CB001 must exist.
std::vector<ProgramWindow> ProgramWindows();
// The seventeen data pages among them (named by their form names), each opened as the tree or the
// page order opens it.
std::vector<ProgramWindow> DataPageWindows();

// The site of the program tests: the folder <work>/Site with its picture folder and the project database
// Site.mdb, copied from the template database, holding the project P0142 with the two boreholes
// P0142CB001 and P0142CB002 (the grain size test selected on both) and its topography. Gives the
// database's path, or the empty text when the template could not be copied.
QString MakeSiteProject(const QString& templateDb, const QString& work);

// Rows for every page of the first borehole of the site (layers, samples, every field and laboratory
// test, the material table), so that each page shows data as a user's project does.
void FillSiteData(db::Connection& conn, const QString& hole);

// Runs `visit` once for each state of the window's tab controls: first as it opened, then with each
// further tab of each tab control shown (its enclosing tab controls turned to it). `state` names the
// state: empty at first, then "<tab control>-<tab index>". Every tab control is put back afterwards.
void ForEachTabState(QWidget& window, const std::function<void(const QString& state)>& visit);
