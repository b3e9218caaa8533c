#pragma once

#include "monkey/ShownValues.h"

#include <QString>

class QWidget;

// A data page taken down as it saves: what it shows, the steps or readings it holds for a test not on
// show, the sample a laboratory page saves, and the rows a count typed into the sample page keeps.
namespace monkey {

// The grid and row of a grid cell's key ("ClientScroll.fpSpread[3,2]": row 3); false for no cell.
bool CellRow(const QString& key, QString& grid, long& row);

// The sample page's count box and grid as taken down: the count it shows, when it is one the page applies
// (a whole number from 0 to 99), the grid's name and the rows it shows.
struct SampleCount {
    bool applies = false;
    long count = 0;
    QString grid;
    long rows = 0;
};

SampleCount SampleCountOf(const PageValues& taken);
// The rows a sample page's save brought back with its count, as the page shows them now that it saved.
void RowsBroughtBack(PageValues& taken);
// Notes the sample a laboratory page saves.
void NoteSample(PageValues& taken, QWidget* page);
// Puts a page loaded again on a sample as a user would, by picking it in its list; true when it picked.
bool PickSample(QWidget* page, const QString& sample);
// The page taken down as it saves.
PageValues TakeDownSaving(QWidget* page);

}  // namespace monkey
