#pragma once

// Where the keyboard is, as the user sees the screen: the checks the tests of pages shown and count boxes
// share. The keys go to one visible, enabled control of the active window; a grid that draws its active
// cell holds the keyboard, and no other grid on the screen draws one; a value typed lands in the place the
// screen shows as holding the keys (its cell, or its box), and the save stores it.

#include "tests/app/program/GridCases.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"

#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace keyswhereshown {

// The grid the widget holding the keyboard belongs to (itself, or a cell editor's grid); nullptr for none.
inline grid::SpreadGrid* GridOfFocus()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<grid::SpreadGrid*>(w))
            return grid;
    return nullptr;
}

// Whether the widget lies in a grid (a cell editor).
inline bool GridAbove(const QWidget& widget)
{
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const grid::SpreadGrid*>(w))
            return true;
    return false;
}

// "<page>.<grid name>(<column>,<row>)" of every grid on the screen that draws its active cell.
inline QStringList GridsDrawingActiveCells()
{
    QStringList drawn;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (grid::SpreadGrid* grid : window->findChildren<grid::SpreadGrid*>())
            if (grid->window() == window && grid->isVisible() && grid->DrawsActiveCell())
                drawn << QStringLiteral("%1.%2(%3,%4)")
                             .arg(window->objectName(), grid->objectName())
                             .arg(grid->ActiveCol())
                             .arg(grid->ActiveRow());
    }
    return drawn;
}

// Whether the window has a control to type into: a box that takes typing, a list with an entry, a check or
// option box, a grid with cells; each on show and enabled.
inline bool HasField(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto* grid = qobject_cast<grid::SpreadGrid*>(w); grid && grid->MaxRows() >= 1 && grid->MaxCols() >= 1)
            return true;
        if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->isReadOnly() && !qobject_cast<QComboBox*>(line->parentWidget()) &&
                                                       !GridAbove(*line))
            return true;
        if (auto* lines = qobject_cast<QPlainTextEdit*>(w); lines && !lines->isReadOnly())
            return true;
        if (auto* list = qobject_cast<QComboBox*>(w); list && (list->isEditable() || list->count() > 0))
            return true;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            return true;
    }
    return false;
}

// The keyboard is where the screen shows it, in `window` (which the window system has activated): one
// visible, enabled control of it that takes keys, no push button; a grid holding it draws its active cell,
// at a data cell, and is the only grid on the screen that draws one; a control other than a grid holding
// it leaves every grid without a drawn active cell. A push button holds the keys only where the user took
// them there (`buttonTaken`: Tab). A window shown that shows a grid with cells holds the keys in a grid
// (`cellExpected`): at the active cell, not in a box of the page. Call it with ASSERT_NO_FATAL_FAILURE.
inline void ExpectKeysWhereShown(QWidget& window, bool buttonTaken = false, bool cellExpected = false)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000))
        << "the page is not the active window; active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "<none>");
    QWidget* focus = QApplication::focusWidget();
    if ((!focus || focus == &window) && !HasField(window)) {
        // A page with nothing to type into yet holds the keys itself: no key presses a button.
        EXPECT_TRUE(GridsDrawingActiveCells().isEmpty());
        return;
    }
    ASSERT_NE(focus, nullptr) << "the keyboard is at no control";
    ASSERT_EQ(focus->window(), &window) << "the keys go to " << FocusName().toStdString() << " of another window";
    EXPECT_TRUE(focus->isVisible()) << "the keys go to " << FocusName().toStdString() << ", which is hidden";
    EXPECT_TRUE(focus->isEnabled()) << "the keys go to " << FocusName().toStdString() << ", which is disabled";
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button && !buttonTaken)
        EXPECT_TRUE(qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            << "the keys go to the button " << FocusName().toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !GridOfFocus())
        EXPECT_FALSE(line->isReadOnly()) << "the keys go to " << FocusName().toStdString() << ", which takes no typing";
    const QStringList drawn = GridsDrawingActiveCells();
    if (grid::SpreadGrid* grid = GridOfFocus()) {
        EXPECT_TRUE(grid->DrawsActiveCell()) << "the keys go to " << FocusName().toStdString()
                                             << ", which draws no active cell (" << grid->ActiveCol() << ","
                                             << grid->ActiveRow() << ")";
        EXPECT_GE(grid->ActiveRow(), 1);
        EXPECT_LE(grid->ActiveRow(), grid->MaxRows());
        EXPECT_GE(grid->ActiveCol(), 1);
        EXPECT_LE(grid->ActiveCol(), grid->MaxCols());
        EXPECT_LE(drawn.size(), 1) << "two places look as if they had the keys: " << drawn.join(", ").toStdString();
        // An editor open on the active cell covers the cell's mark: it shows the mark itself, whether the
        // keys are in it or in the grid, which hands them on to it (read from the screen).
        if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())); editor && editor->isVisible()) {
            const QImage shot = editor->grab().toImage();
            const QColor edge = shot.pixelColor(shot.width() / 2, 0);
            const QColor mark = editor->palette().color(QPalette::Highlight);
            EXPECT_TRUE(std::abs(edge.red() - mark.red()) + std::abs(edge.green() - mark.green()) +
                            std::abs(edge.blue() - mark.blue()) < 60)
                << "the editor open on the active cell (" << grid->ActiveCol() << "," << grid->ActiveRow()
                << ") shows no mark of the keys (its edge " << edge.name().toStdString() << ")";
        }
    } else {
        EXPECT_TRUE(drawn.isEmpty()) << "the keys go to " << FocusName().toStdString()
                                     << " while a grid draws its active cell: " << drawn.join(", ").toStdString();
        EXPECT_FALSE(cellExpected) << "the page shows a grid with cells, and the keys go to " << FocusName().toStdString();
    }
}

// Whether the window shows a grid that has cells (on show, enabled, a row and a column at least).
inline bool ShowsGridCells(QWidget& window)
{
    for (grid::SpreadGrid* grid : window.findChildren<grid::SpreadGrid*>())
        if (grid->window() == &window && grid->isVisible() && grid->isEnabled() && grid->MaxRows() >= 1 && grid->MaxCols() >= 1)
            return true;
    return false;
}

// A value the cell takes that differs from what it shows: a number with its last digit one up (9 gives 0),
// an entry of a list cell other than the one shown, a text with a letter more, an empty cell 1.
inline QString ValueFor(grid::SpreadGrid& grid, long col, long row)
{
    const QString text = GetCellText(grid, col, row).trimmed();
    grid.SetCol(col);
    grid.SetRow(row);
    if (grid.CellType() == grid::CellTypeComboBox) {
        for (const QString& item : grid.TypeComboBoxItems())
            if (!item.trimmed().isEmpty() && item != text)
                return item;
        return text;
    }
    if (text.isEmpty())
        return QStringLiteral("1");
    bool number = false;
    text.toDouble(&number);
    if (!number)
        return text + QStringLiteral("A");
    QString value = text;
    for (qsizetype i = value.size() - 1; i >= 0; --i)
        if (value[i].isDigit()) {
            value[i] = QChar(u'0' + (value[i].unicode() - u'0' + 1) % 10);
            break;
        }
    return value;
}

// Two stored or shown values alike: as numbers when both are, else as texts.
inline bool SameValue(const QString& a, const QString& b)
{
    bool na = false, nb = false;
    const double x = a.trimmed().toDouble(&na), y = b.trimmed().toDouble(&nb);
    return na && nb ? std::fabs(x - y) < 1e-9 : a.trimmed() == b.trimmed();
}

// The case of the table the grid belongs to: its page and its grid.
inline const gridcases::GridCase* CaseOfGrid(forms::Form& page, const grid::SpreadGrid& grid)
{
    for (const gridcases::GridCase& c : gridcases::Cases())
        if (c.pageName == page.Name() && &c.grid(page) == &grid)
            return &c;
    return nullptr;
}

// The query of what the page's save stores for cell (col, row) of the case's grid; nullopt where the cell
// is stored in no field the case names (a code column, a field the save works out).
inline std::optional<QString> StoredQuery(const gridcases::GridCase& c, long col, long row)
{
    const gridcases::StoredLines& s = c.stored;
    if (!s.table)
        return std::nullopt;
    const long line = s.acrossColumns ? col : row;
    const auto field = s.fields.find(s.acrossColumns ? row : col);
    if (field == s.fields.end() || line < 1)
        return std::nullopt;
    return QStringLiteral("SELECT %1 FROM %2 %3 LIMIT 1 OFFSET %4")
        .arg(QString::fromLatin1(field->second), QString::fromLatin1(s.table), QString::fromLatin1(s.lines))
        .arg(line - 1);
}

// A button of the page clicked with the mouse; every box is answered with Enter, and none is expected.
inline void ClickPageButton(forms::Form& page, const char* name)
{
    auto* button = dynamic_cast<forms::CommandButton*>(page.FindControl(QString::fromLatin1(name)));
    ASSERT_NE(button, nullptr) << page.Name().toStdString() << " has no " << name;
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts().join(" / ").toStdString(), "") << page.Name().toStdString() << "'s " << name << " told something";
}

}  // namespace keyswhereshown
