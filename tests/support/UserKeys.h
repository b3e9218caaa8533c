#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <initializer_list>

// Keys as a user types them: each goes to the widget that has the focus at that moment (a grid, then
// the cell editor it opens), or to `fallback` when nothing has it.
// A character beyond ASCII (a Hangul syllable as the input method hands it over) comes as a key with
// that text.
inline void TypeKeys(QWidget& fallback, const QString& text)
{
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        if (ch.unicode() < 0x80)
            QTest::keyClicks(target ? target : &fallback, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, target ? target : &fallback, Qt::Key_unknown, QString(ch), Qt::NoModifier);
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

// A click of the left mouse button on a grid's cell, where a user makes it: the grid scrolled to show
// the cell, on whatever widget lies on top at the cell's centre (the grid's viewport, or a cell editor
// open there).
template <class Grid>
void ClickCell(Grid& grid, long col, long row)
{
    QAbstractItemView& view = grid;
    view.scrollTo(grid.model()->index(grid.PhysicalRow(row), grid.PhysicalCol(col)));
    QCoreApplication::processEvents();
    QWidget* window = grid.window();
    const QPoint inWindow = grid.viewport()->mapTo(window, grid.CellRect(col, row).center());
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = grid.viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, inWindow));
    QCoreApplication::processEvents();
}

// A count box given a number as a user types one after clicking into it: the mouse click, the text
// selected, each key of `text` to whatever holds the focus as it comes, then Enter.
inline void ClickAndTypeCount(QWidget& box, const QString& text)
{
    QTest::mouseClick(&box, Qt::LeftButton);
    QCoreApplication::processEvents();
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : text) {
        TypeKeys(box, QString(ch));
        QCoreApplication::processEvents();
    }
    PressKey(box, Qt::Key_Return);
}

// A click on the caption of tab `tab` of `bar`, as a user changes tabs; the events it queues run.
inline void ClickTabCaption(QTabBar& bar, int tab)
{
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(tab).center());
    QApplication::processEvents();
}

// The widget that has the keyboard, by its class and name and those of its parent, for a failure's
// message ("<nothing>" when no widget has it).
inline QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("<nothing>");
    QString name = QString::fromLatin1(focus->metaObject()->className()) + " " + focus->objectName();
    if (QWidget* parent = focus->parentWidget())
        name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className()) + " " + parent->objectName();
    return name;
}
