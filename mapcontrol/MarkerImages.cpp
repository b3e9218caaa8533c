/*
 * Paints the three markers on the first call of MarkerImage and hands out references to those same
 * pictures afterwards.
 */
#include "mapcontrol/MarkerImages.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace markers {

namespace {

QImage Disc(QRgb fill)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor::fromRgba(fill));
    // The pen straddles the edge, so the 13-pixel circle starting at 1.5 has its outline reach
    // from 0.75 to 15.25, inside the 16 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, Size - 3.0, Size - 3.0));
    return image;
}

QImage Cross()
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPainterPath path;
    // A plus sign 4 pixels thick, centred on the picture.
    path.addRect(QRectF(6, 1, 4, 14));
    path.addRect(QRectF(1, 6, 14, 4));
    // Winding fill with simplified() merges the bars into one shape; otherwise the outline would
    // cross the middle.
    path.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor::fromRgba(SelectedRed));
    painter.drawPath(path.simplified());
    return image;
}

}  // namespace

const QImage& MarkerImage(Image which)
{
    // The order must match the values of Image, which index it.
    static const std::array<QImage, 3> images{Cross(), Disc(HoleBlue), Disc(SelectedRed)};
    return images.at(static_cast<std::size_t>(which));
}

}  // namespace markers
