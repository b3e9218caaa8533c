/*
 * Shows a grid of icons, lets the mouse or the keys move a highlight over it, and yields the index
 * of the chosen icon. Mouse and arrow keys both go through ChangeSelection, which records the cell
 * and tells the picker. The chosen row and column mark the selection the grid opened with and stay
 * fixed, while the current row and column follow the highlight.
 */
#include "maplib/ui/pickers/CSymbolPopup.h"

#include "maplib/ui/UiDraw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CSymbolPopup::CSymbolPopup(const gdi::ImageList* icons, QPoint screenPosition, int selected, QWidget* picker,
                           int columns)
    : CPickerPopup(picker, "CSymbolPopup", SPN_SELENDOK, SPN_SELENDCANCEL), m_nNumColumns(columns > 0 ? columns : 10),
      m_nInitialSel(selected), m_nChosen(selected), m_pParent(picker), m_pIcons(icons)
{
    // Rounds up so that a part-filled last row counts: 80 icons in 12 columns give (80 + 11) / 12
    // = 7 rows.
    m_nNumRows = (m_nNumIcons + m_nNumColumns - 1) / m_nNumColumns;
    // Keeps at least 5 pixels for the icon inside the cell's borders. With an edge of 2, a box of
    // 22 leaves 16 and is kept.
    if (m_nBoxSize - (2 * ui::SM_CXEDGE + 2) < 5)
        m_nBoxSize = 2 * ui::SM_CXEDGE + 7;
    m_nMargin = ui::SM_CXEDGE;
    const int width = m_nBoxSize * m_nNumColumns + 2 * m_nMargin;
    const int height = m_nBoxSize * m_nNumRows + 2 * m_nMargin;
    Place(screenPosition, QSize(width, height), picker ? picker->height() : 0);
    // Index 23 in 10 columns is row 2, column 3. An index out of range leaves both at −1, so no
    // cell is marked.
    if (selected >= 0 && selected < m_nNumIcons) {
        m_nChosenRow = selected / m_nNumColumns;
        m_nChosenCol = selected % m_nNumColumns;
    }
    show();
}

CSymbolPopup::~CSymbolPopup() = default;

QRect CSymbolPopup::CellRect(int row, int column) const
{
    return {m_nMargin + column * m_nBoxSize, m_nMargin + row * m_nBoxSize, m_nBoxSize, m_nBoxSize};
}

void CSymbolPopup::paintEvent(QPaintEvent*)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(ui::COLOR_BTNFACE));
    {
        // The inner block ends the drawing context before the canvas is copied to the widget.
        gdi::Dc dc(&canvas);
        QPainter* painter = dc.Painter();
        for (int row = 0; row < m_nNumRows; ++row) {
            for (int column = 0; column < m_nNumColumns; ++column) {
                const QRect cell = CellRect(row, column);
                const bool chosen = row == m_nChosenRow && column == m_nChosenCol;
                const bool hot = row == m_nCurrentRow && column == m_nCurrentCol;
                painter->fillRect(cell, ui::SysColour(chosen && !hot ? ui::COLOR_3DLIGHT : ui::COLOR_BTNFACE));
                if (chosen)
                    ui::Draw3dRect(*painter, cell, ui::SysColour(ui::COLOR_BTNSHADOW), ui::SysColour(ui::COLOR_BTNHIGHLIGHT));
                // Drawn after the chosen frame, so a cell that is both chosen and highlighted
                // looks raised.
                if (hot)
                    ui::Draw3dRect(*painter, cell, ui::SysColour(ui::COLOR_BTNHIGHLIGHT), ui::SysColour(ui::COLOR_BTNSHADOW));
                const int index = row * m_nNumColumns + column;
                // The grid has a fixed number of cells; those beyond the end of the image list
                // stay blank.
                if (m_pIcons && index < m_pIcons->GetImageCount()) {
                    const QRect inner = cell.adjusted(m_nMargin + 1, m_nMargin + 1, -(m_nMargin + 1), -(m_nMargin + 1));
                    m_pIcons->Draw(dc, index, POINT{inner.left(), inner.top()}, gdi::ILD_TRANSPARENT);
                }
            }
        }
        ui::DrawEdge(*painter, rect(), ui::EDGE_RAISED);
    }
    QPainter(this).drawImage(0, 0, canvas);
}

void CSymbolPopup::ChangeSelection(int row, int column)
{
    // Mouse moves within one cell stop here, so the picker hears only of real changes.
    if (row == m_nCurrentRow && column == m_nCurrentCol)
        return;
    m_nCurrentRow = row;
    m_nCurrentCol = column;
    m_nChosen = row * m_nNumColumns + column;
    update();
    gdi::SendMessage(m_pParent, SPN_SELCHANGE, m_nChosen, 0);
}

void CSymbolPopup::keyPressEvent(QKeyEvent* event)
{
    const int lastRow = m_nNumRows - 1;
    const int lastColumn = m_nNumColumns - 1;
    // Until something is highlighted, the first arrow key enters at an end of the grid: Down and
    // Right at the first cell, Up at the start of the last row, Left at the last cell. After that,
    // Up and Down stop at the edges, while Left and Right wrap within the row.
    const bool none = m_nCurrentRow < 0 || m_nCurrentCol < 0;
    switch (event->key()) {
    case Qt::Key_Down:
        if (none)
            ChangeSelection(0, 0);
        else if (m_nCurrentRow < lastRow)
            ChangeSelection(m_nCurrentRow + 1, m_nCurrentCol);
        break;
    case Qt::Key_Up:
        if (none)
            ChangeSelection(lastRow, 0);
        else if (m_nCurrentRow > 0)
            ChangeSelection(m_nCurrentRow - 1, m_nCurrentCol);
        break;
    case Qt::Key_Right:
        if (none)
            ChangeSelection(0, 0);
        else
            ChangeSelection(m_nCurrentRow, m_nCurrentCol < lastColumn ? m_nCurrentCol + 1 : 0);
        break;
    case Qt::Key_Left:
        if (none)
            ChangeSelection(lastRow, lastColumn);
        else
            ChangeSelection(m_nCurrentRow, m_nCurrentCol > 0 ? m_nCurrentCol - 1 : lastColumn);
        break;
    case Qt::Key_Escape:
        m_nChosen = m_nInitialSel;
        EndSelection(SPN_SELENDCANCEL);
        // Returns at once, so that the base handler is not run on a popup that has ended.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndSelection(SPN_SELENDOK);
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void CSymbolPopup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint() - QPoint(m_nMargin, m_nMargin);
    // Must come before the division, which rounds towards zero: −1 / 22 is 0 and would take the
    // margin for the first cell.
    if (p.x() < 0 || p.y() < 0)
        return;
    const int row = p.y() / m_nBoxSize;
    const int column = p.x() / m_nBoxSize;
    if (row < m_nNumRows && column < m_nNumColumns && row * m_nNumColumns + column < m_nNumIcons)
        ChangeSelection(row, column);
}

std::intptr_t CSymbolPopup::Ending(std::uint32_t code)
{
    // Puts the initial index back for a cancel that did not come from Escape. On acceptance
    // without any highlight, m_nChosen still holds that index too.
    if (code == SPN_SELENDCANCEL)
        m_nChosen = m_nInitialSel;
    return m_nChosen;
}
