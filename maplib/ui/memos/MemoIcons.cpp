#include "maplib/ui/memos/MemoIcons.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Paper colours of the notes; the first eight are plain notes, the others carry a mark.
constexpr QRgb NoteColours[8] = {0xFFFFE680, 0xFFFF9F9F, 0xFF9FDF9F, 0xFF9FBFFF,
                                 0xFFFFBF60, 0xFFDF9FFF, 0xFFFFFFFF, 0xFFC0C0C0};

void DrawNote(QPainter& p, int left, QColor paper)
{
    // A note with a folded corner and a pin.
    const QPolygon sheet({QPoint(left + 2, 2), QPoint(left + 11, 2), QPoint(left + 14, 5), QPoint(left + 14, 14),
                          QPoint(left + 2, 14)});
    p.setPen(QColor(0, 0, 0));
    p.setBrush(paper);
    p.drawPolygon(sheet);
    p.drawLine(left + 11, 2, left + 11, 5);
    p.drawLine(left + 11, 5, left + 14, 5);
    p.setPen(QColor(96, 96, 96));
    for (int y = 7; y <= 12; y += 2)
        p.drawLine(left + 4, y, left + 11, y);
}

}  // namespace

QImage MemoIconStrip()
{
    QImage strip(16 * MemoIconCount, 16, QImage::Format_RGB32);
    strip.fill(QColor(GetRValue(MemoIconMask), GetGValue(MemoIconMask), GetBValue(MemoIconMask)));
    QPainter p(&strip);
    for (int i = 0; i < MemoIconCount; ++i) {
        const int left = 16 * i;
        DrawNote(p, left, QColor::fromRgb(NoteColours[i % 8]));
        if (i < 8)
            continue;
        // The second eight carry a red mark in the corner: an exclamation, a star, a dot, a cross.
        p.setPen(QColor(200, 0, 0));
        p.setBrush(QColor(200, 0, 0));
        switch ((i - 8) % 4) {
        case 0: p.drawLine(left + 13, 8, left + 13, 11); p.drawPoint(left + 13, 13); break;
        case 1: p.drawLine(left + 11, 11, left + 15, 11); p.drawLine(left + 13, 9, left + 13, 13); break;
        case 2: p.drawEllipse(QRect(left + 11, 10, 3, 3)); break;
        default: p.drawLine(left + 11, 10, left + 14, 13); p.drawLine(left + 11, 13, left + 14, 10); break;
        }
    }
    return strip;
}
