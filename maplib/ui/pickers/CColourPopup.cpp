/*
 * Runs the drop-down palette: a grid of named colours, with an optional custom box above it. The
 * constructor computes the size, places the window, marks the starting colour and shows itself.
 * Mouse moves and arrow keys meet in ChangeSelection, which records the current box and reports
 * its colour to the picker. When the selection ends, Ending works out the final colour, running
 * the colour editor for the custom box. Row and column -2 stand for the custom box.
 */
#include "maplib/ui/pickers/CColourPopup.h"

#include "maplib/ui/UiDraw.h"
#include "maplib/ui/pickers/CSelColorDlg.h"
#include "maplib/ui/DialogTemplate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// The position in the table fixes the box: index = row * columns + column. Reordering entries
// moves the boxes, and names must be Latin-1 because TipAt decodes them that way.
const ColourTableEntry* ColourTable()
{
    static const ColourTableEntry table[ColourCount] = {
        {RGB(0, 0, 0), "Black"},             {RGB(165, 42, 0), "Brown"},          {RGB(0, 64, 64), "Dark Olive Green"},
        {RGB(0, 85, 0), "Dark Green"},       {RGB(0, 0, 94), "Dark Teal"},        {RGB(0, 0, 139), "Dark blue"},
        {RGB(75, 0, 130), "Indigo"},         {RGB(40, 40, 40), "Dark grey"},      {RGB(139, 0, 0), "Dark red"},
        {RGB(255, 104, 32), "Orange"},       {RGB(139, 139, 0), "Dark yellow"},   {RGB(0, 147, 0), "Green"},
        {RGB(56, 142, 142), "Teal"},         {RGB(0, 0, 255), "Blue"},            {RGB(123, 123, 192), "Blue-grey"},
        {RGB(102, 102, 102), "Grey - 40"},   {RGB(255, 0, 0), "Red"},             {RGB(255, 173, 91), "Light orange"},
        {RGB(50, 205, 50), "Lime"},          {RGB(60, 179, 113), "Sea green"},    {RGB(127, 255, 212), "Aqua"},
        {RGB(125, 158, 192), "Light blue"},  {RGB(128, 0, 128), "Violet"},        {RGB(127, 127, 127), "Grey - 50"},
        {RGB(255, 192, 203), "Pink"},        {RGB(255, 215, 0), "Gold"},          {RGB(255, 255, 0), "Yellow"},
        {RGB(0, 255, 0), "Bright green"},    {RGB(64, 224, 208), "Turquoise"},    {RGB(192, 255, 255), "Skyblue"},
        {RGB(72, 0, 72), "Plum"},            {RGB(192, 192, 192), "Light grey"},  {RGB(255, 228, 225), "Rose"},
        {RGB(210, 180, 140), "Tan"},         {RGB(255, 255, 224), "Light yellow"}, {RGB(152, 251, 152), "Pale green "},
        {RGB(175, 238, 238), "Pale turquoise"}, {RGB(104, 131, 139), "Pale blue"}, {RGB(230, 230, 250), "Lavender"},
        {RGB(255, 255, 255), "White"},
    };
    return table;
}

CColourPopup::CColourPopup(QPoint screenPosition, COLORREF colour, QWidget* picker, const QString& customText)
    : CPickerPopup(picker, "CColourPopup", CPN_SELENDOK, CPN_SELENDCANCEL), m_strCustomText(customText),
      m_crInitialColour(colour), m_crColour(colour), m_pParent(picker)
{
    m_nMargin = ui::SM_CXEDGE;
    // Rounds up so that a partly filled last row counts: 42 colours in 8 columns would give 5 + 1
    // = 6 rows.
    m_nNumRows = m_nNumColours / m_nNumColumns + (m_nNumColours % m_nNumColumns ? 1 : 0);
    // Keeps the swatch inside a box at least 5 pixels wide. With a margin of 2, a box of 10 would
    // leave 10 - 4 - 2 = 4, so it becomes 11 and leaves 5.
    if (m_nBoxSize - 2 * m_nMargin - 2 < 5)
        m_nBoxSize = 2 * m_nMargin + 7;
    m_bShowCustom = !customText.isEmpty();
    int width = m_nNumColumns * m_nBoxSize + 2 * m_nMargin;
    int height = m_nNumRows * m_nBoxSize + 2 * m_nMargin;
    if (m_bShowCustom) {
        const QFontMetrics metrics(font());
        const QSize text = metrics.size(Qt::TextSingleLine, customText);
        const int textWidth = text.width() + 2 * m_nMargin;
        const int textHeight = text.height() + 2 * m_nMargin;
        // The extra 2 * margin + 2 pixels hold the separator below the text. Text 12 high with a
        // margin of 2 gives 16 for the text area and 22 for the whole custom box.
        m_nCustomHeight = textHeight + 2 * m_nMargin + 2;
        height += m_nMargin + m_nCustomHeight;
        width = std::max(width, textWidth);
        // This QRect constructor takes inclusive corners, hence the -1: a width of 148 and a
        // margin of 2 give x 2 to 145, which is 144 pixels.
        m_CustomTextRect = QRect(QPoint(m_nMargin, m_nMargin), QPoint(width - m_nMargin - 1, m_nMargin + m_nCustomHeight - 1));
    }
    Place(screenPosition, QSize(width, height), picker ? picker->height() : 0);
    // Marks the first box with the starting colour; a colour outside the table leaves the chosen
    // position unset.
    for (int i = 0; i < m_nNumColours; ++i) {
        if (ColourTable()[i].colour == colour) {
            m_nChosenRow = i / m_nNumColumns;
            m_nChosenCol = i % m_nNumColumns;
            break;
        }
    }
    show();
}

QRect CColourPopup::BoxRect(int row, int column) const
{
    // An empty rectangle contains no point, so a position outside the grid cannot match in TipAt.
    if (row < 0 || row >= m_nNumRows || column < 0 || column >= m_nNumColumns)
        return {};
    // With boxes of 18, a margin of 2 and a custom height of 22, row 1 starts at 18 + 2 + 24 = 44.
    const int top = m_nBoxSize * row + m_nMargin + (m_bShowCustom ? m_nCustomHeight + m_nMargin : 0);
    return {m_nBoxSize * column + m_nMargin, top, m_nBoxSize, m_nBoxSize};
}

QString CColourPopup::TipAt(QPoint point) const
{
    for (int i = 0; i < m_nNumColours; ++i)
        if (BoxRect(i / m_nNumColumns, i % m_nNumColumns).contains(point))
            return QString::fromLatin1(ColourTable()[i].name);
    return {};
}

bool CColourPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void CColourPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::SysColour(ui::COLOR_BTNFACE));
    for (int i = 0; i < m_nNumColours; ++i) {
        const int row = i / m_nNumColumns;
        const int column = i % m_nNumColumns;
        const QRect box = BoxRect(row, column);
        // Chosen is the box of the starting colour, drawn sunken; current is the one under the
        // mouse or keyboard, drawn raised.
        const bool chosen = row == m_nChosenRow && column == m_nChosenCol;
        const bool current = row == m_nCurrentRow && column == m_nCurrentCol;
        painter.fillRect(box, ui::SysColour(chosen && !current ? ui::COLOR_3DLIGHT : ui::COLOR_BTNFACE));
        if (chosen)
            ui::DrawEdge(painter, box, ui::EDGE_SUNKEN);
        if (current)
            ui::DrawEdge(painter, box, ui::EDGE_RAISED);
        const QRect swatch = box.adjusted(m_nMargin + 1, m_nMargin + 1, -(m_nMargin + 1), -(m_nMargin + 1));
        painter.setPen(ui::SysColour(ui::COLOR_BTNSHADOW));
        painter.setBrush(ui::QtColour(ColourTable()[i].colour));
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so both are reduced by one.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    if (m_bShowCustom) {
        painter.fillRect(m_CustomTextRect, ui::SysColour(ui::COLOR_BTNFACE));
        const QRect text = m_CustomTextRect.adjusted(0, 0, 0, -(2 + 2 * m_nMargin));
        if (IsCustom(m_nCurrentRow, m_nCurrentCol))
            ui::DrawEdge(painter, text, ui::EDGE_RAISED);
        painter.setPen(ui::SysColour(ui::COLOR_BTNTEXT));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_strCustomText);
        const int left = m_CustomTextRect.left() + 2 * m_nMargin;
        const int width = m_CustomTextRect.width() - 4 * m_nMargin;
        // QRect::bottom() is the last row inside, so one is added. For a custom box at y 2 and 22
        // high this is 24, which puts the two separator lines at y 20 and 21.
        const int bottom = m_CustomTextRect.bottom() + 1;
        painter.fillRect(QRect(left, bottom - m_nMargin - 2, width, 1), ui::SysColour(ui::COLOR_BTNSHADOW));
        painter.fillRect(QRect(left, bottom - m_nMargin - 1, width, 1), ui::SysColour(ui::COLOR_BTNHIGHLIGHT));
    }
    ui::DrawEdge(painter, rect(), ui::EDGE_RAISED);
}

// Row and column must name a filled box or be the custom pair, as the table is indexed without a
// check. For the custom box the picker is sent the starting colour, and m_crColour keeps the last
// palette colour.
void CColourPopup::ChangeSelection(int row, int column)
{
    m_nCurrentRow = row;
    m_nCurrentCol = column;
    update();
    COLORREF colour = m_crInitialColour;
    if (!IsCustom(row, column)) {
        colour = ColourTable()[row * m_nNumColumns + column].colour;
        m_crColour = colour;
    }
    gdi::SendMessage(m_pParent, CPN_SELCHANGE, static_cast<std::intptr_t>(colour), 0);
}

void CColourPopup::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint() - QPoint(m_nMargin, m_nMargin);
    int row = 0;
    int column = 0;
    if (m_bShowCustom && m_CustomTextRect.contains(event->position().toPoint())) {
        row = column = -2;
    } else {
        // Reverses BoxRect: with boxes of 18, a margin of 2 and a custom height of 22, the point
        // (25, 60) becomes (23, 34), which is row 1, column 1.
        if (m_bShowCustom)
            p.ry() -= m_nCustomHeight + m_nMargin;
        // Integer division rounds towards zero, so without this test a small negative offset would
        // count as row or column 0.
        if (p.x() < 0 || p.y() < 0)
            return;
        row = p.y() / m_nBoxSize;
        column = p.x() / m_nBoxSize;
        if (row >= m_nNumRows || column >= m_nNumColumns)
            return;
    }
    // Moves within one box send no further messages to the picker.
    if (row == m_nCurrentRow && column == m_nCurrentCol)
        return;
    ChangeSelection(row, column);
}

// Up and Down step through the rows and, past either end, reach the custom box if there is one;
// from there Down goes to the first box and Up to the start of the last row. Left and Right wrap
// within their row.
void CColourPopup::keyPressEvent(QKeyEvent* event)
{
    const int lastRow = m_nNumRows - 1;
    const int lastColumn = m_nNumColumns - 1;
    const bool noRow = m_nCurrentRow < 0;
    const bool noColumn = m_nCurrentCol < 0;
    switch (event->key()) {
    case Qt::Key_Down:
        if (noRow)
            ChangeSelection(0, 0);
        else if (m_nCurrentRow < lastRow)
            ChangeSelection(m_nCurrentRow + 1, m_nCurrentCol);
        else if (m_bShowCustom)
            ChangeSelection(-2, -2);
        return;
    case Qt::Key_Up:
        if (noRow)
            ChangeSelection(lastRow, 0);
        else if (m_nCurrentRow > 0)
            ChangeSelection(m_nCurrentRow - 1, m_nCurrentCol);
        else if (m_bShowCustom)
            ChangeSelection(-2, -2);
        return;
    case Qt::Key_Right:
        if (noColumn)
            ChangeSelection(0, 0);
        else
            ChangeSelection(m_nCurrentRow, m_nCurrentCol < lastColumn ? m_nCurrentCol + 1 : 0);
        return;
    case Qt::Key_Left:
        if (noColumn)
            ChangeSelection(lastRow, lastColumn);
        else
            ChangeSelection(m_nCurrentRow, m_nCurrentCol > 0 ? m_nCurrentCol - 1 : lastColumn);
        return;
    case Qt::Key_Escape:
        m_crColour = m_crInitialColour;
        EndSelection(CPN_SELENDCANCEL);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndSelection(CPN_SELENDOK);
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

// Gives the colour that belongs to an ending code. Cancelling returns the starting colour, and so
// does leaving the colour editor without OK.
std::intptr_t CColourPopup::Ending(std::uint32_t code)
{
    COLORREF colour = m_crColour;
    if (code == CPN_SELENDCANCEL) {
        colour = m_crInitialColour;
    } else if (IsCustom(m_nCurrentRow, m_nCurrentCol)) {
        // The popup is hidden before the modal editor opens, so it does not stay on screen behind
        // it. The editor begins with the starting colour, not the last palette colour visited.
        hide();
        CSelColorDlg editor(static_cast<unsigned char>(GetRValue(m_crInitialColour)),
                            static_cast<unsigned char>(GetGValue(m_crInitialColour)),
                            static_cast<unsigned char>(GetBValue(m_crInitialColour)), nullptr);
        colour = editor.DoModal() == ui::IDOK ? editor.GetColor() : m_crInitialColour;
    }
    return static_cast<std::intptr_t>(colour);
}
