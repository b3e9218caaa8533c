#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>

// Keys as a user types them: each goes to the widget that has the focus at that moment (a grid, then
// the cell editor it opens), or to `fallback` when nothing has it.
inline void TypeKeys(QWidget& fallback, const QString& text)
{
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : &fallback, QString(ch));
    }
}

// One key (Enter, Tab, Backspace, ...); the events it queues run before the next key, as between keys
// a user types one by one.
inline void PressKey(QWidget& fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &fallback, key, modifiers);
    QCoreApplication::processEvents();
}

// Keys that reach the program in one batch, as keys typed fast do: each goes to the widget that has
// the focus at that moment, and nothing queued runs between them.
inline void PressKeysInOneBatch(QWidget& fallback, std::initializer_list<Qt::Key> keys)
{
    for (const Qt::Key key : keys) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &fallback, key);
    }
}

// Chooses a grid's cell and opens it for typing as a user does: the grid takes the focus, the cell
// becomes the active one and its editor opens.
template <class Grid>
void OpenCellForTyping(Grid& grid, long col, long row)
{
    grid.SetFocus();
    grid.SetActiveCell(col, row);
    grid.SetEditMode(true);
}

// Clicks a grid's cell where a user clicks: on whatever lies on top at the cell's centre, the cell's
// open editor or else the grid's viewport.
template <class Grid>
void ClickCellAsSeen(Grid& grid, long col, long row)
{
    const QPoint at = grid.CellRect(col, row).center();
    QWidget* target = grid.viewport()->childAt(at);
    if (!target)
        target = grid.viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), at));
    QCoreApplication::processEvents();
}
