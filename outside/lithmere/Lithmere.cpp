#include "outside/lithmere/Lithmere.h"

#include "platform/fs/AtomicFile.h"

#include <QBuffer>

#include <QFileInfo>
#include <QImageWriter>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace lithmere {

namespace {

// The smallest text of the log, in pixels: smaller is not read on a screen.
constexpr double kSmallestText = 11;
// A borehole's code: the project code, the kind of borehole and its number ("P0142BB001").
constexpr int kHoleCodeLength = 10;

QFont LogFont(double pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(static_cast<int>(std::lround(std::max(pixelSize, kSmallestText))));
    font.setBold(bold);
    return font;
}

// The height `text` takes wrapped to `width` in `font`.
double WrappedHeight(const QFont& font, double width, const QString& text)
{
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text).height();
}

QString Num(double v)
{
    return QString::number(v, 'g', 15);
}

// A depth step that puts at most about 25 marks on the scale.
double ScaleStep(double depth)
{
    static const double kSteps[] = {0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (double step : kSteps)
        if (depth / step <= 25)
            return step;
    return std::pow(10.0, std::ceil(std::log10(depth / 25)));
}

double DeepestOf(const LogData& d)
{
    double deepest = 0;
    auto widen = [&](bool has, double v) {
        if (has)
            deepest = std::max(deepest, v);
    };
    widen(d.header.hasTotalDepth, d.header.totalDepth);
    widen(d.header.hasWaterLevel, d.header.waterLevel);
    widen(d.header.hasCasingDepth, d.header.casingDepth);
    for (const Layer& l : d.layers)
        widen(true, l.to);
    for (const Sample& s : d.samples)
        widen(true, s.to);
    for (const Spt& s : d.spt)
        widen(true, s.depth);
    for (const Rqd& r : d.rqd)
        widen(true, r.depthTo);
    // A depth near the largest double would overflow the rounded-up scale; such a log is drawn to 1e300.
    return deepest > 0 ? std::min(deepest, 1e300) : 10;
}

// One column of the body: its left and right edge and its heading.
struct Column {
    double left, right;
    QString heading;
    double width() const { return right - left; }
};

// One label/value cell of the header table; the value wraps to the lines the cell was made tall for.
void Cell(QPainter& p, const QRectF& r, double labelWidth, double text, const QString& label, const QString& value)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(235, 235, 235));
    const QRectF labelRect(r.left(), r.top(), labelWidth, r.height());
    p.drawRect(labelRect);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(labelRect.right(), r.top(), r.width() - labelWidth, r.height()));
    p.setFont(LogFont(text, true));
    p.drawText(labelRect, Qt::AlignCenter, label);
    p.setFont(LogFont(text));
    p.drawText(QRectF(labelRect.right() + 4, r.top(), r.width() - labelWidth - 8, r.height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, value);
}

}  // namespace

QColor LayerFillColor(const QString& colorText)
{
    struct Word {
        QChar ch;
        QColor color;
    };
    static const Word kWords[] = {
        {QChar(0xD751), QColor(55, 55, 55)},     // 흑
        {QChar(0xAC08), QColor(150, 100, 55)},   // 갈
        {QChar(0xC801), QColor(185, 75, 55)},    // 적
        {QChar(0xD669), QColor(220, 190, 85)},   // 황
        {QChar(0xB179), QColor(110, 150, 85)},   // 녹
        {QChar(0xCCAD), QColor(90, 125, 185)},   // 청
        {QChar(0xBC31), QColor(240, 240, 232)},  // 백
        {QChar(0xD68C), QColor(160, 160, 160)},  // 회
    };
    std::vector<QColor> found;
    for (const QChar ch : colorText)
        for (const Word& w : kWords)
            if (w.ch == ch)
                found.push_back(w.color);
    if (found.empty())
        return QColor(215, 215, 215);
    // A two-word colour is the first one tinged with the second.
    QColor c = found[0];
    if (found.size() > 1) {
        const QColor& s = found[1];
        c = QColor((c.red() * 2 + s.red()) / 3, (c.green() * 2 + s.green()) / 3, (c.blue() * 2 + s.blue()) / 3);
    }
    if (colorText.contains(QChar(0xC554)))  // 암: dark
        c = c.darker(140);
    else if (colorText.contains(QChar(0xB2F4)))  // 담: light
        c = c.lighter(130);
    return c;
}

namespace {

// One label/value cell of the header table.
struct HeaderCell {
    QString label, value;
};

// The header table: the project's name on a row of its own across the log (it is often long), then
// rows of three cells, the location and coordinates in two wider ones.
std::vector<std::vector<HeaderCell>> HeaderRows(const HoleHeader& h)
{
    auto opt = [](bool has, double v, const QString& suffix) { return has ? Num(v) + suffix : QString(); };
    const QString coords = (h.tmX.isEmpty() && h.tmY.isEmpty()) ? QString()
                                                                : QStringLiteral("X %1  Y %2").arg(h.tmX, h.tmY);
    return {
        {{QStringLiteral("사 업 명"), h.projectName}},
        {{QStringLiteral("발 주 처"), h.masterCompany}, {QStringLiteral("시추공번호"), h.holeName},
         {QStringLiteral("시 추 일"), h.dateTo}},
        {{QStringLiteral("위    치"), h.district}, {QStringLiteral("좌    표"), coords}},
        {{QStringLiteral("표    고"), opt(h.hasElevation, h.elevation, QStringLiteral(" m"))},
         {QStringLiteral("시추심도"), opt(h.hasTotalDepth, h.totalDepth, QStringLiteral(" m"))},
         {QStringLiteral("지하수위"), opt(h.hasWaterLevel, h.waterLevel, QStringLiteral(" m"))}},
        {{QStringLiteral("시추방법"), h.boringMethod}, {QStringLiteral("시추장비"), h.boringMachine},
         {QStringLiteral("시추자/감독"),
          h.inspectedBy.isEmpty() ? h.boringBy : h.boringBy + QStringLiteral(" / ") + h.inspectedBy}},
    };
}

// Where the parts of a log go, worked out once from the area and the data and shared by every part.
struct LogGeometry {
    QRectF page;              // the area within its margin
    double text = 0;          // the pixel size of the log's ordinary text
    double unit = 0;          // the least height of a header row
    QRectF title;
    double tableTop = 0;      // the header table's first row
    double labelWidth = 0;    // the label part of a header cell
    std::vector<std::vector<HeaderCell>> rows;
    std::vector<double> rowHeights;
    std::vector<Column> cols; // the body's seven columns
    double headTop = 0, headHeight = 0;
    double top = 0, bottom = 0;  // the body below the column headings
    double step = 0;          // between two marks of the depth scale
    long labelEvery = 1;      // every how many marks the scale is labelled (labels never overlap)
    double deepest = 0;       // the depth at the body's bottom
    // The body is tall enough to be drawn.
    bool BodyFits() const { return bottom - top >= 20; }
    double yOf(double depth) const { return top + std::clamp(depth, 0.0, deepest) / deepest * (bottom - top); }
    // The height of one line of text of `size` times the ordinary text.
    double LineOf(double size, bool bold = false) const { return QFontMetricsF(LogFont(text * size, bold)).height(); }
};

// The geometry of the log in `area`; nothing when the area is too small for any of it.
std::optional<LogGeometry> LayOut(const QRect& area, const LogData& d)
{
    LogGeometry g;
    const double margin = std::max(8.0, area.width() * 0.02);
    g.page = QRectF(area).adjusted(margin, margin, -margin, -margin);
    if (g.page.width() < 60 || g.page.height() < 120)
        return std::nullopt;
    // Text of a size read on a screen (never below kSmallestText), larger on a larger log.
    g.text = std::clamp(std::min(g.page.height() / 64, g.page.width() / 40), kSmallestText, 18.0);
    g.unit = g.text * 1.7;
    g.title = QRectF(g.page.left(), g.page.top(), g.page.width(), g.text * 2.4);
    g.tableTop = g.title.bottom() + g.unit * 0.3;

    // Each header row as tall as its longest value needs, wrapped in its cell.
    g.rows = HeaderRows(d.header);
    const double third = g.page.width() / 3;
    double widestLabel = 0;
    for (const auto& row : g.rows)
        for (const HeaderCell& cell : row)
            widestLabel = std::max(widestLabel, QFontMetricsF(LogFont(g.text, true)).horizontalAdvance(cell.label));
    g.labelWidth = std::min(third * 0.5, std::max(third * 0.38, widestLabel + 8));
    double y = g.tableTop;
    for (const auto& row : g.rows) {
        const double cellWidth = g.page.width() / static_cast<double>(row.size());
        double height = g.unit;
        for (const HeaderCell& cell : row)
            height = std::max(height, WrappedHeight(LogFont(g.text), cellWidth - g.labelWidth - 8, cell.value) + 6);
        g.rowHeights.push_back(height);
        y += height;
    }
    y += g.unit * 0.4;

    static const double kShares[] = {0.08, 0.08, 0.08, 0.30, 0.15, 0.15, 0.16};
    static const char* const kHeadings[] = {"표고\n(m)", "심도\n(m)", "주상도", "지층 설명", "시료", "SPT N (회)", "TCR / RQD (%)"};
    double left = g.page.left();
    g.headHeight = g.unit * 1.6;
    for (int i = 0; i < 7; ++i) {
        const double right = left + g.page.width() * kShares[i];
        g.cols.push_back({left, right, QString::fromUtf8(kHeadings[i])});
        g.headHeight = std::max(g.headHeight, WrappedHeight(LogFont(g.text, true), right - left - 4, g.cols.back().heading) + 8);
        left = right;
    }
    g.headTop = y;
    g.top = g.headTop + g.headHeight;
    g.bottom = g.page.bottom() - g.unit * 0.3;
    const double deepest = DeepestOf(d);
    g.step = ScaleStep(deepest);
    g.deepest = std::ceil(deepest / g.step) * g.step;
    const double perMark = (g.bottom - g.top) / (g.deepest / g.step);
    const double label = g.LineOf(0.9);
    g.labelEvery = perMark >= label * 1.1 ? 1 : static_cast<long>(std::ceil(label * 1.1 / std::max(perMark, 0.01)));
    return g;
}

void PaintTitle(QPainter& p, const LogGeometry& g)
{
    p.setPen(Qt::black);
    p.setFont(LogFont(g.text * 1.5, true));
    p.drawText(g.title, Qt::AlignCenter, QStringLiteral("시 추 주 상 도  (BORING LOG)"));
}

// The header table: each row's cells side by side, their values wrapped.
void PaintHeader(QPainter& p, const LogGeometry& g)
{
    double y = g.tableTop;
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const auto& row = g.rows[r];
        const double cellWidth = g.page.width() / static_cast<double>(row.size());
        for (std::size_t c = 0; c < row.size(); ++c)
            Cell(p, QRectF(g.page.left() + static_cast<double>(c) * cellWidth, y, cellWidth, g.rowHeights[r]),
                 g.labelWidth, g.text, row[c].label, row[c].value);
        y += g.rowHeights[r];
    }
}

// The column headings and the body's column frames.
void PaintColumns(QPainter& p, const LogGeometry& g)
{
    p.setFont(LogFont(g.text, true));
    p.setPen(QPen(Qt::black, 1));
    for (const Column& c : g.cols) {
        const QRectF head(c.left, g.headTop, c.width(), g.headHeight);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(head);
        p.drawText(head.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, c.heading);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.left, g.top, c.width(), g.bottom - g.top));
    }
}

// The depth and elevation scale.
void PaintScale(QPainter& p, const LogGeometry& g, const HoleHeader& h)
{
    const std::vector<Column>& cols = g.cols;
    p.setFont(LogFont(g.text * 0.9));
    const double labelHeight = g.LineOf(0.9);
    const long marks = std::lround(g.deepest / g.step);
    for (long mark = 0; mark <= marks; ++mark) {
        const double depth = mark * g.step;
        const double yy = g.yOf(depth);
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        p.drawLine(QPointF(cols[2].left, yy), QPointF(g.page.right(), yy));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(cols[1].right - 5, yy), QPointF(cols[1].right, yy));
        if (mark % g.labelEvery != 0)
            continue;
        // Labels stay inside the body: the first below its mark, the last above it, the others
        // centred on it.
        const double labelTop = std::clamp(yy - labelHeight / 2, g.top, g.bottom - labelHeight);
        const QRectF label(cols[1].left, labelTop, cols[1].width() - 7, labelHeight);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Num(depth));
        if (h.hasElevation)
            p.drawText(QRectF(cols[0].left, labelTop, cols[0].width() - 4, labelHeight),
                       Qt::AlignRight | Qt::AlignVCenter, Num(std::round((h.elevation - depth) * 100) / 100));
    }
}

// The layers: the colour column and the description.
void PaintLayers(QPainter& p, const LogGeometry& g, const std::vector<Layer>& layers)
{
    const std::vector<Column>& cols = g.cols;
    const double depthLine = g.LineOf(0.85);
    for (const Layer& l : layers) {
        const QRectF column(cols[2].left, g.yOf(l.from), cols[2].width(), std::max(1.0, g.yOf(l.to) - g.yOf(l.from)));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(LayerFillColor(l.color));
        p.drawRect(column);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(cols[3].left, column.bottom()), QPointF(cols[3].right, column.bottom()));
        p.setFont(LogFont(g.text * 0.85));
        p.drawText(QRectF(cols[3].left, std::max(g.top, column.bottom() - depthLine), cols[3].width() - 3, depthLine),
                   Qt::AlignRight | Qt::AlignBottom, Num(l.to) + QStringLiteral(" m"));
        const QRectF text = QRectF(cols[3].left + 4, column.top() + 2, cols[3].width() - 8, column.height() - 4);
        if (text.height() < 4)
            continue;
        p.save();
        p.setClipRect(text, Qt::IntersectClip);
        QString name = l.scienceName;
        if (!l.engName.isEmpty())
            name += QStringLiteral(" (") + l.engName + QLatin1Char(')');
        p.setFont(LogFont(g.text, true));
        const QRectF nameRect = p.boundingRect(text, Qt::TextWordWrap, name);
        p.drawText(text, Qt::TextWordWrap, name);
        QString rest = l.color;
        if (!l.description.isEmpty())
            rest += (rest.isEmpty() ? QString() : QStringLiteral(", ")) + l.description;
        p.setFont(LogFont(g.text * 0.9));
        p.drawText(QRectF(text.left(), nameRect.bottom() + 1, text.width(), text.bottom() - nameRect.bottom()),
                   Qt::TextWordWrap, rest);
        p.restore();
    }
}

// The groundwater level: a triangle on the colour column.
void PaintWater(QPainter& p, const LogGeometry& g, const HoleHeader& h)
{
    if (!h.hasWaterLevel)
        return;
    const double yy = g.yOf(h.waterLevel);
    const double cx = g.cols[2].left + g.cols[2].width() / 2;
    const double s = g.text * 0.4;
    QPainterPath tri;
    tri.moveTo(cx - s, yy - s * 1.4);
    tri.lineTo(cx + s, yy - s * 1.4);
    tri.lineTo(cx, yy);
    tri.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 200), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(tri);
    p.drawLine(QPointF(cx - s * 1.4, yy), QPointF(cx + s * 1.4, yy));
}

// The samples: a mark over their depth and the code beside it.
void PaintSamples(QPainter& p, const LogGeometry& g, const std::vector<Sample>& samples)
{
    const Column& column = g.cols[4];
    const double line = g.LineOf(0.85);
    p.setFont(LogFont(g.text * 0.85));
    for (const Sample& s : samples) {
        const double y0 = g.yOf(s.from);
        const double y1 = std::max(g.yOf(s.to), y0 + 3);
        const QRectF mark(column.left + 4, y0, g.text * 0.6, y1 - y0);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(s.shape.isEmpty() ? QBrush(Qt::black) : QBrush(QColor(90, 90, 90), Qt::Dense4Pattern));
        p.drawRect(mark);
        p.setPen(Qt::black);
        // A sample's code begins with its borehole's code; the log, as the pages, shows what follows it.
        const QString label = s.code.size() > kHoleCodeLength ? s.code.mid(kHoleCodeLength) : s.code;
        p.drawText(QRectF(mark.right() + 3, std::max(g.top, y0 - line / 2), column.right - mark.right() - 4, line + (y1 - y0)),
                   Qt::AlignLeft | Qt::AlignTop, s.shape.isEmpty() ? label : label + QLatin1Char(' ') + s.shape);
    }
}

// SPT N: the scale 0 to 50 across the column, a point and its value at every test depth.
void PaintSpt(QPainter& p, const LogGeometry& g, const std::vector<Spt>& spt)
{
    const Column& column = g.cols[5];
    const double nLeft = column.left + 8, nRight = column.right - 8;
    auto xOfN = [&](double n) { return nLeft + std::clamp(n, 0.0, 50.0) / 50.0 * (nRight - nLeft); };
    p.setFont(LogFont(g.text * 0.8));
    const double axisLine = g.LineOf(0.8);
    for (int n = 0; n <= 50; n += 10) {
        const double xx = xOfN(n);
        p.setPen(QPen(QColor(215, 215, 215), 1));
        p.drawLine(QPointF(xx, g.top), QPointF(xx, g.bottom));
        p.setPen(QColor(120, 120, 120));
        p.drawText(QRectF(xx - 10, g.top + 1, 20, axisLine), Qt::AlignCenter, QString::number(n));
    }
    QPolygonF curve;
    for (const Spt& s : spt)
        curve << QPointF(xOfN(s.n), g.yOf(s.depth));
    p.setPen(QPen(QColor(200, 40, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);
    const QFont valueFont = LogFont(g.text * 0.9, true);
    p.setFont(valueFont);
    const double valueLine = g.LineOf(0.9, true);
    for (const Spt& s : spt) {
        const QPointF pt(xOfN(s.n), g.yOf(s.depth));
        p.setPen(QPen(QColor(200, 40, 40), 1));
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(pt, 2.5, 2.5);
        p.setPen(Qt::black);
        const QString value = Num(s.n);
        const double width = QFontMetricsF(valueFont).horizontalAdvance(value) + 2;
        const bool roomRight = pt.x() + 4 + width < column.right;
        const double labelTop = std::clamp(pt.y() - valueLine / 2, g.top, g.bottom - valueLine);
        const QRectF label = roomRight ? QRectF(pt.x() + 4, labelTop, width, valueLine)
                                       : QRectF(pt.x() - 4 - width, labelTop, width, valueLine);
        p.drawText(label, (roomRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, value);
    }
}

// TCR and RQD: bars from the run's top (the previous run's bottom) to its bottom. The strings give
// only the bottoms: the first run is taken as long as the second (1 m when it is the only one).
void PaintRqd(QPainter& p, const LogGeometry& g, const std::vector<Rqd>& rqd)
{
    const Column& column = g.cols[6];
    std::vector<Rqd> runs = rqd;
    std::stable_sort(runs.begin(), runs.end(), [](const Rqd& a, const Rqd& b) { return a.depthTo < b.depthTo; });
    const double rLeft = column.left + 3, rWidth = column.width() - 6;
    double from = 0;
    if (!runs.empty()) {
        const double length = runs.size() > 1 ? runs[1].depthTo - runs[0].depthTo : 1.0;
        from = std::max(0.0, runs[0].depthTo - (length > 0 ? length : 1.0));
    }
    p.setFont(LogFont(g.text * 0.8));
    const double line = g.LineOf(0.8);
    for (const Rqd& r : runs) {
        const double y0 = g.yOf(from), y1 = g.yOf(r.depthTo);
        from = r.depthTo;
        if (y1 - y0 < 1)
            continue;
        const double h1 = y1 - y0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 200, 235));
        p.drawRect(QRectF(rLeft, y0 + 1, rWidth * std::clamp(r.tcr, 0.0, 100.0) / 100, h1 - 2));
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(QRectF(rLeft, y0 + 1 + h1 * 0.35, rWidth * std::clamp(r.rqd, 0.0, 100.0) / 100, (h1 - 2) * 0.4));
        p.setPen(QPen(Qt::black, 0.5));
        p.drawLine(QPointF(column.left, y1), QPointF(column.right, y1));
        if (h1 >= line)
            p.drawText(QRectF(rLeft, y0, rWidth, h1), Qt::AlignRight | Qt::AlignVCenter,
                       Num(r.tcr) + QStringLiteral(" / ") + Num(r.rqd));
    }
}

}  // namespace

void PaintBoringLog(QPainter& p, const QRect& area, const LogData& d)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(area, Qt::white);
    p.setClipRect(area);
    // Each part sets the pen, brush and font it draws with.
    if (const std::optional<LogGeometry> g = LayOut(area, d)) {
        PaintTitle(p, *g);
        PaintHeader(p, *g);
        if (g->BodyFits()) {
            PaintColumns(p, *g);
            PaintScale(p, *g, d.header);
            PaintLayers(p, *g, d.layers);
            PaintWater(p, *g, d.header);
            PaintSamples(p, *g, d.samples);
            PaintSpt(p, *g, d.spt);
            PaintRqd(p, *g, d.rqd);
        }
    }
    p.restore();
}

QRectF BoringLogBody(const QRect& area, const LogData& d)
{
    const std::optional<LogGeometry> g = LayOut(area, d);
    if (!g || !g->BodyFits())
        return QRectF();
    return QRectF(g->page.left(), g->top, g->page.width(), g->bottom - g->top);
}

LithmereControl::LithmereControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 300);
}

void LithmereControl::SetHoleHeader(const QString& header)
{
    data_.header = ParseHeader(header);
}

void LithmereControl::SetLayerData(int count, const QString& data)
{
    data_.layers = ParseLayers(data, count);
}

void LithmereControl::SetSampleData(int count, const QString& data)
{
    data_.samples = ParseSamples(data, count);
}

void LithmereControl::SetSptData(int count, const QString& data)
{
    data_.spt = ParseSpt(data, count);
}

void LithmereControl::SetRqdData(int count, const QString& data)
{
    data_.rqd = ParseRqd(data, count);
}

void LithmereControl::DrawLog()
{
    drawn_ = true;
    update();
}

void LithmereControl::RefreshLog()
{
    update();
}

QImage LithmereControl::RenderLog(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintBoringLog(painter, image.rect(), data_);
    return image;
}

bool LithmereControl::SaveLog(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const bool known = !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix);
    const QImage image = RenderLog();
    // Encoded in memory first, then put in place whole: a full disk leaves the old picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!(known ? image.save(&buffer, suffix.constData(), 92) : image.save(&buffer, "PNG")))
        return false;
    return io::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void LithmereControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (drawn_)
        PaintBoringLog(painter, rect(), data_);
    else
        painter.fillRect(rect(), Qt::white);
}

}  // namespace lithmere
