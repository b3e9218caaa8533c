#include "outside/webmapserver/GraticuleMap.h"

#include "maplib/codecs/gif/CGifWriter.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

namespace webmap {

namespace {

const QColor kBackground(250, 247, 236);
const QColor kFineLine(232, 228, 214);
const QColor kGridLine(170, 186, 204);
const QColor kLabel(70, 84, 110);

// The text of a grid coordinate: no decimals for whole steps, else as many as the step needs.
QString CoordinateText(double value, double step)
{
    int decimals = 0;
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    if (std::fabs(value) < step * 1e-9)
        value = 0;
    return QString::number(value, 'f', decimals);
}

}  // namespace

double GridStep(double zoom)
{
    const double least = MinGridPixels * zoom;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    while (true) {
        for (const double m : {1.0, 2.0, 5.0})
            if (m * power >= least)
                return m * power;
        power *= 10;
    }
}

QImage GraticulePicture(const MapRequest& request)
{
    QImage image(request.width, request.height, QImage::Format_RGB32);
    image.fill(kBackground);
    const double zoom = request.zoom;
    const double left = request.x - request.width / 2.0 * zoom;
    const double right = request.x + request.width / 2.0 * zoom;
    const double top = request.y + request.height / 2.0 * zoom;
    const double bottom = request.y - request.height / 2.0 * zoom;
    const double step = GridStep(zoom);
    const double fine = step / 5;
    const auto columnOf = [&](double wx) { return (wx - left) / zoom; };
    const auto rowOf = [&](double wy) { return (top - wy) / zoom; };

    // A view the request check refuses (its pixels beyond the int range, or beyond the range of
    // numbers): the background alone. Within it every line lies inside the picture and every grid
    // line's number is an int.
    if (CheckMapRequest(request) != 200 || !std::isfinite(step))
        return image;

    // The world values of the lines at multiples of spacing from low to high: at most one line every
    // 16 pixels, also where the numbers are too coarse to tell neighbouring lines apart.
    const auto lines = [](double low, double high, double spacing, int pixels) {
        std::vector<double> values;
        const double first = std::ceil(low / spacing);
        for (int i = 0; i <= pixels / 16 + 1; ++i) {
            const double value = (first + i) * spacing;
            if (value > high)
                break;
            values.push_back(value);
        }
        return values;
    };

    QPainter painter(&image);
    painter.setPen(QPen(kFineLine, 1, Qt::DotLine));
    for (const double wx : lines(left, right, fine, request.width))
        painter.drawLine(QPointF(columnOf(wx), 0), QPointF(columnOf(wx), request.height));
    for (const double wy : lines(bottom, top, fine, request.height))
        painter.drawLine(QPointF(0, rowOf(wy)), QPointF(request.width, rowOf(wy)));

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect corner(request.width - ScaleBarCornerWidth, request.height - ScaleBarCornerHeight,
                       ScaleBarCornerWidth, ScaleBarCornerHeight);
    // A coordinate with its base line starting at at, unless it would reach into the scale bar's corner.
    const auto label = [&](QPointF at, const QString& text) {
        const QRect box = metrics.boundingRect(text).translated(at.toPoint());
        if (box.intersects(corner))
            return;
        painter.setPen(kLabel);
        painter.drawText(at, text);
    };
    for (const double wx : lines(left, right, step, request.width)) {
        const double column = columnOf(wx);
        painter.setPen(QPen(kGridLine, 1));
        painter.drawLine(QPointF(column, 0), QPointF(column, request.height));
        label(QPointF(column + 3, request.height - 4.0), CoordinateText(wx, step));
    }
    for (const double wy : lines(bottom, top, step, request.height)) {
        const double row = rowOf(wy);
        painter.setPen(QPen(kGridLine, 1));
        painter.drawLine(QPointF(0, row), QPointF(request.width, row));
        label(QPointF(3, row - 3), CoordinateText(wy, step));
    }
    painter.end();
    return image;
}

std::vector<std::uint8_t> GraticuleGif(const MapRequest& request)
{
    const QImage picture = GraticulePicture(request).convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<unsigned>(picture.width());
    const auto height = static_cast<unsigned>(picture.height());
    std::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
    for (unsigned row = 0; row < height; ++row)
        std::memcpy(rgb.data() + std::size_t{row} * width * 3, picture.constScanLine(static_cast<int>(row)), width * 3);
    std::vector<std::uint8_t> stream(CGifWriter::MaxStreamSize(width, height));
    CGifWriter writer;
    const int written = writer.SaveToMemory(stream.data(), stream.size(), rgb.data(), width, height);
    stream.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return stream;
}

}  // namespace webmap
