/*
 * Draws classic window-system text, edges and button faces with QPainter. Colours come from one
 * fixed table, so the result doesn't follow the desktop theme. DrawFrameControl builds on
 * DrawEdge, which builds on Draw3dRect; the device-context form of DrawText sets up the painter
 * and passes on to the QPainter form. The routines that change pen, font or clip save the painter
 * first and restore it at the end.
 */
#include "maplib/ui/UiDraw.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStringList>

namespace ui {

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    // An index outside the table gives black rather than an error.
    default: return RGB(0, 0, 0);
    }
}

QColor SysColour(int index) { return QtColour(GetSysColor(index)); }

int ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size falls back to 800 by 600, here and in ScreenHeight.
    return screen ? screen->geometry().width() : 800;
}

int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

void DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned format)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    QString shown = text;
    // Turns CR LF into LF first, so that the split below leaves no carriage return at the end of a
    // line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (format & DT_EXPANDTABS)
        shown.replace(QLatin1Char('\t'), QStringLiteral("        "));
    const QFontMetrics metrics(painter.font());
    // In single-line mode line breaks become blanks and the list holds one entry, so the loop
    // below serves both modes.
    QStringList lines = (format & DT_SINGLELINE) ? QStringList{QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                                  : shown.split(QLatin1Char('\n'));
    painter.save();
    // The clip set here replaces the painter's current one until the restore at the end.
    if (!(format & DT_NOCLIP))
        painter.setClipRect(rect);
    int top = rect.top();
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect.top() + (rect.height() - metrics.height()) / 2;
    Qt::Alignment align = Qt::AlignLeft;
    if (format & DT_CENTER)
        align = Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        align = Qt::AlignRight;
    for (const QString& line : lines) {
        // QRect::bottom() is the last row inside, so bottom() + 1 is the first one below. With
        // height 30 and lines of 16, the lines at 0 and 16 are drawn, the second cut by the clip,
        // and the one at 32 ends the loop.
        if (top >= rect.bottom() + 1 && !(format & DT_NOCLIP))
            break;
        // Each line is shortened by itself to the rectangle's width.
        const QString fitted = (format & DT_END_ELLIPSIS) ? metrics.elidedText(line, Qt::ElideRight, rect.width()) : line;
        painter.drawText(QRect(rect.left(), top, rect.width(), metrics.height()), align | Qt::AlignTop | Qt::TextSingleLine,
                         fitted);
        top += metrics.height();
    }
    painter.restore();
}

void DrawText(gdi::Dc& dc, const std::string& text, const RECT& rect, unsigned format)
{
    QPainter* painter = dc.Painter();
    if (!painter || text.empty())
        return;
    painter->save();
    // Font and text colour are taken from the device context, with Qt's default font when none is
    // selected; the text is read as UTF-8.
    painter->setFont(dc.CurrentFont() ? dc.CurrentFont()->QtFont() : QFont());
    painter->setPen(QtColour(dc.GetTextColor()));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawText(*painter, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QtRect(rect), format);
    painter->restore();
}

void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottomRight colour. In a 10 by 10 rectangle at the origin the top strip
    // covers columns 0 to 8, the bottom one 0 to 9.
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

void DrawEdge(QPainter& painter, const QRect& rect, unsigned edge)
{
    const QColor light = SysColour(COLOR_BTNHIGHLIGHT);
    const QColor face = SysColour(COLOR_3DLIGHT);
    const QColor shadow = SysColour(COLOR_BTNSHADOW);
    const QColor dark = SysColour(COLOR_3DDKSHADOW);
    if (edge & BDR_RAISEDOUTER)
        Draw3dRect(painter, rect, face, dark);
    else if (edge & BDR_SUNKENOUTER)
        Draw3dRect(painter, rect, shadow, light);
    // The second ring lies one pixel inside the first. For either ring the raised flag wins if
    // both are set, and with neither flag that ring isn't drawn.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (edge & BDR_RAISEDINNER)
        Draw3dRect(painter, inner, light, shadow);
    else if (edge & BDR_SUNKENINNER)
        Draw3dRect(painter, inner, dark, face);
}

void DrawFrameControl(QPainter& painter, const QRect& rect, unsigned type, unsigned state)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.fillRect(rect, SysColour(COLOR_BTNFACE));
    const bool pushed = (state & DFCS_PUSHED) != 0;
    if (state & DFCS_FLAT)
        Draw3dRect(painter, rect, SysColour(COLOR_BTNSHADOW), SysColour(COLOR_BTNSHADOW));
    else
        DrawEdge(painter, rect, pushed ? EDGE_SUNKEN : EDGE_RAISED);
    // A pushed control moves its glyph one pixel right and down, to go with the sunken edge.
    const int shift = pushed ? 1 : 0;
    const QPoint c = rect.center() + QPoint(shift, shift);
    painter.setPen(QPen(SysColour(COLOR_BTNTEXT), 1));
    if (type == DFC_CAPTION) {
        // Half the size of the cross, at least 1: a 16 by 14 button gives 14 / 2 - 2 = 5, so each
        // diagonal spans 11 pixels.
        const int h = std::max(1, std::min(rect.width(), rect.height()) / 2 - 2);
        painter.drawLine(c.x() - h, c.y() - h, c.x() + h, c.y() + h);
        painter.drawLine(c.x() - h, c.y() + h, c.x() + h, c.y() - h);
    } else if (type == DFC_SCROLL) {
        const int h = std::max(1, std::min(rect.width(), rect.height()) / 4);
        // Stacks ever shorter lines into a triangle pointing down: in a 16 by 16 control h is 4,
        // and the rows shrink from 9 pixels to 1. The state doesn't change its direction.
        for (int row = 0; row <= h; ++row)
            painter.drawLine(c.x() - h + row, c.y() - h / 2 + row, c.x() + h - row, c.y() - h / 2 + row);
    }
    painter.restore();
}

}  // namespace ui
