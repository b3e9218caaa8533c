/*
 * Paints the library's cursors with QPainter and pairs each with the hot spot from one fixed
 * table. Both public functions look the id up in that table first, so an id without a row is
 * unknown to them whatever the switch says. Ids that have a row but no case of their own share one
 * arrow drawing, turned towards their hot spot.
 */
#include "maplib/ui/tools/MapCursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <cmath>

namespace {

struct CursorInfo {
    int id;
    int hotX;
    int hotY;
};

// Hot spots are pixels of the 32 × 32 picture, so both coordinates stay within 0 to 31.
constexpr CursorInfo cursorTable[] = {
    {1000, 0, 0},   {2001, 7, 24},  {2003, 15, 16}, {2004, 16, 13}, {2006, 0, 0},   {2007, 9, 23},
    {2008, 12, 4},  {2012, 0, 15},  {2013, 15, 0},  {2014, 31, 0},  {2015, 0, 0},   {2016, 31, 31},
    {2017, 15, 31}, {2018, 0, 31},  {2019, 31, 15},
};

const CursorInfo* Find(int id)
{
    for (const CursorInfo& info : cursorTable)
        if (info.id == id)
            return &info;
    return nullptr;
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(4, 4, 16, 16));
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(18, 18, 28, 28);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(8, 12, 16, 12);
    if (plus)
        p.drawLine(12, 8, 12, 16);
    // The hot spot (0, 0) marks the corner of the lens.
    p.drawPoint(0, 0);
}

void SetSquare(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(12, 4), QPoint(12, 28), QPoint(30, 28)}));
    p.setPen(QPen(Qt::black, 1));
    // The two lines cross at (7, 24), the hot spot of 2001; the triangle only decorates.
    p.drawLine(2, 24, 12, 24);
    p.drawLine(7, 19, 7, 29);
}

void CrossHair(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(15, 2, 15, 12);
    p.drawLine(15, 20, 15, 30);
    p.drawLine(2, 16, 12, 16);
    p.drawLine(18, 16, 28, 16);
    p.drawPoint(15, 16);
}

void OpenHand(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    for (int finger = 0; finger < 4; ++finger)
        p.drawRoundedRect(QRect(8 + finger * 4, 4 + (finger % 2), 4, 14), 2, 2);
    // Drawn after the fingers so that its white fill covers their lower ends.
    p.drawRoundedRect(QRect(8, 12, 17, 14), 4, 4);
    p.drawRoundedRect(QRect(4, 12, 5, 8), 2, 2);
}

void Balloon(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 192));
    p.drawRoundedRect(QRect(4, 2, 24, 14), 3, 3);
    // The tail's lowest point, (9, 23), is the hot spot of 2007.
    p.drawPolygon(QPolygon({QPoint(9, 15), QPoint(14, 15), QPoint(9, 23)}));
}

void PointingHand(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(10, 2, 5, 16), 2, 2);
    p.drawRoundedRect(QRect(10, 14, 16, 14), 4, 4);
}

// An arrow from the centre to the hot spot.
void Arrow(QPainter& p, QPoint tip)
{
    // The middle of 32 pixels lies between two of them, so a tip in whole pixels never falls on it
    // and the division by length is never by zero.
    const QPointF centre(15.5, 15.5);
    const QPointF direction = QPointF(tip) - centre;
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF unit = direction / length;
    const QPointF normal(-unit.y(), unit.x());
    // The head is 12 long and 16 wide, the shaft 6 wide. For the tip (31, 0) the unit vector is
    // about (0.71, -0.71), which puts the base near (22.5, 8.5).
    const QPointF base = QPointF(tip) - unit * 12;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(tip), base + normal * 8, base + normal * 3, centre + normal * 3,
                             centre - normal * 3, base - normal * 3, base - normal * 8}));
}

}  // namespace

QPoint MapCursorHotSpot(int id)
{
    const CursorInfo* info = Find(id);
    // The system cursors 0 and -1 have no row either, so they also give (-1, -1).
    return info ? QPoint(info->hotX, info->hotY) : QPoint(-1, -1);
}

QCursor LoadMapCursor(int id)
{
    if (id == -1)
        return QCursor(Qt::IBeamCursor);
    const CursorInfo* info = Find(id);
    if (!info)
        return QCursor(Qt::ArrowCursor);
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the cursor is built from the picture.
        QPainter p(&picture);
        switch (id) {
        case 1000: Magnifier(p, false); break;
        case 2006: Magnifier(p, true); break;
        case 2001: SetSquare(p); break;
        case 2003: CrossHair(p); break;
        case 2004: OpenHand(p); break;
        case 2007: Balloon(p); break;
        case 2008: PointingHand(p); break;
        default: Arrow(p, QPoint(info->hotX, info->hotY)); break;
        }
    }
    return QCursor(picture, info->hotX, info->hotY);
}
