/*
 * Paints the program's small pictures with QPainter at each call, with no image files and no
 * cache. TreePicture and ToolbarPicture both start from a transparent square, switch on the index
 * and draw in fixed pixel coordinates, so a different canvas size would need new coordinates. The
 * helpers draw on the caller's painter, and the pen and brush that sheet and magnifier set stay in
 * force after they return.
 */
#include "app/shell/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace ShellIcons {

namespace {

QPixmap blank(int size)
{
    // A new QPixmap holds undefined pixels; the fill is what makes everything left unpainted
    // transparent.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void crossLines(QPainter& p, const QRectF& r)
{
    // Uses whatever pen the caller has set, which lets one cross be drawn twice in different
    // widths.
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A sheet of paper with a folded corner, the base of the file buttons.
void sheet(QPainter& p, const QColor& fill)
{
    QPolygonF page({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}});
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(fill);
    p.drawPolygon(page);
    // Draws the folded flap over the cut corner between (15, 2) and (20, 7); a polyline is never
    // filled, so the brush does not matter here.
    p.drawPolyline(QPolygonF({{15, 2}, {15, 7}, {20, 7}}));
}

void magnifier(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(220, 235, 255));
    // The lens is centred on (10, 10), and the zoom signs in ToolbarPicture are centred there too,
    // so they have to move together.
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(QPen(QColor(90, 60, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 7.8 from the lens centre, inside the rim's outer edge at 8 (radius 7
    // plus half the pen), so no gap shows between them.
    p.drawLine(QPointF(15.5, 15.5), QPointF(21.5, 21.5));
}

}  // namespace

QPixmap TreePicture(int index)
{
    QPixmap pm = blank(16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1: {  // red tick
        p.setPen(QPen(QColor(210, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}));
        break;
    }
    case 2: {  // yellow cross with a dark rim so that it shows on white
        // The wide dark strokes go first and the narrow yellow ones over them: 4.2 against 2.4
        // leaves a rim of 0.9 on each side. In the other order the yellow would be hidden.
        p.setPen(QPen(QColor(120, 100, 0), 4.2, Qt::SolidLine, Qt::RoundCap));
        crossLines(p, QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(QColor(255, 215, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
        crossLines(p, QRectF(3.5, 3.5, 9, 9));
        break;
    }
    case 3: {  // closed box
        p.setPen(QPen(QColor(110, 70, 20), 1));
        p.setBrush(QColor(215, 165, 90));
        // With antialiasing, a pen one pixel wide is sharp only when centred on half a pixel: the
        // edge at x = 2.5 fills the column from 2 to 3, while one at 2 would blur over two
        // columns.
        p.drawRect(QRectF(2.5, 5.5, 11, 8));
        p.setBrush(QColor(235, 190, 120));
        // The lid is painted after the body and hides its top edge: the body starts at y = 5.5 and
        // the lid reaches down to 6.5.
        p.drawRect(QRectF(1.5, 3.5, 13, 3));
        p.drawLine(QPointF(6.5, 8.5), QPointF(9.5, 8.5));
        break;
    }
    case 4: {  // red disc with a white cross
        // Without this the painter's default black pen would outline the disc.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 20, 20));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        crossLines(p, QRectF(5, 5, 6, 6));
        break;
    }
    // The result is a transparent pixmap and not a null one, so isNull() does not tell that an
    // index has no picture.
    default:
        break;
    }
    return pm;
}

QPixmap ToolbarPicture(int index)
{
    QPixmap pm = blank(24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 1:  // close project: a closed folder with a red bar
        p.setPen(QPen(QColor(120, 90, 20), 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 6.5, 17, 13));
        p.drawRect(QRectF(2.5, 4.5, 7, 2));
        // The two red strokes cross at (17.5, 17.5), over the folder's lower right corner at
        // (19.5, 19.5).
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(21, 21));
        p.drawLine(QPointF(21, 14), QPointF(14, 21));
        break;
    case 2:  // new project: a blank sheet with a star
        sheet(p, Qt::white);
        p.setPen(QPen(QColor(230, 170, 0), 2));
        p.drawLine(QPointF(12.5, 11), QPointF(12.5, 19));
        p.drawLine(QPointF(8.5, 15), QPointF(16.5, 15));
        break;
    case 3:  // open project: an open folder
        p.setPen(QPen(QColor(120, 90, 20), 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 5.5, 16, 14));
        // The lighter front flap is painted last, so it covers the lower part of the folder's
        // back.
        p.setBrush(QColor(250, 225, 140));
        p.drawPolygon(QPolygonF({{2.5, 19.5}, {7.5, 10.5}, {22.5, 10.5}, {18.5, 19.5}}));
        break;
    case 4:  // save: a diskette
        p.setPen(QPen(QColor(20, 40, 90), 1.2));
        p.setBrush(QColor(60, 100, 180));
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 3.5, 9, 6));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    case 6:  // zoom out
        magnifier(p);
        // The pen must be set again, because magnifier leaves the thick brown one of the handle.
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        break;
    case 7:  // zoom in
        magnifier(p);
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        break;
    case 8:  // whole map: a globe
        p.setPen(QPen(QColor(20, 80, 40), 1.4));
        p.setBrush(QColor(140, 200, 240));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case 10: {  // boring log: a column of coloured layers
        const QColor layers[] = {QColor(200, 170, 110), QColor(150, 120, 80), QColor(170, 170, 170), QColor(110, 110, 130)};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(50, 50, 50), 1));
            p.setBrush(layers[i]);
            // The tops fall at 2.5, 7.5, 12.5 and 17.5, so neighbouring layers share an edge and
            // the last one ends at 22.5, inside the 24 pixels.
            p.drawRect(QRectF(7.5, 2.5 + i * 5, 9, 5));
        }
        break;
    }
    case 11: {  // metadata wizard: a sheet with a wand
        sheet(p, QColor(250, 250, 235));
        p.setPen(QPen(QColor(80, 80, 80), 1));
        // Three text lines at y = 10, 14 and 18, all below the folded corner, which ends at 7.
        for (int y = 10; y <= 18; y += 4)
            p.drawLine(QPointF(8, y), QPointF(17, y));
        p.setPen(QPen(QColor(120, 60, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 21), QPointF(21, 12));
        p.setPen(QPen(QColor(255, 200, 0), 2));
        p.drawPoint(QPointF(21.5, 11.5));
        break;
    }
    default:
        break;
    }
    return pm;
}

}  // namespace ShellIcons
