/*
 * Draws a one-page soil classification chart into a pixmap and shows it on a form above a frame of
 * rock grade labels. The constructor calls UscsChart once and hands the result to Image1; clicking
 * the picture hides the form. UscsChart paints from the top down: titles, the table from the
 * static row and division arrays, the footnote, then PlasticityChart in the space left over. The
 * table is laid out by row index, so the arrays have to agree with one another. All drawing goes
 * through one painter, whose pen, brush and font carry over from step to step.
 */
#include "app/pagekit/frmUSCS.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel cells
// whatever the screen's resolution.
QFont ChartFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A row's position in kRows is its row in the table. The symbol is read as Latin-1 and so must
// stay ASCII; the name and criteria are read as UTF-8.
struct GroupRow {
    const char* symbol;
    const char* name;
    const char* criteria;
};

// The group symbols in table order with their typical names and criteria.
const GroupRow kRows[] = {
    {"GW", "입도분포가 좋은 자갈, 자갈-모래 혼합토", "Cu > 4,  1 ≤ Cc ≤ 3"},
    {"GP", "입도분포가 나쁜 자갈, 자갈-모래 혼합토", "GW의 조건을 만족하지 않음"},
    {"GM", "실트질 자갈, 자갈-모래-실트 혼합토", "A선 아래 또는 PI < 4"},
    {"GC", "점토질 자갈, 자갈-모래-점토 혼합토", "A선 위이고 PI > 7"},
    {"SW", "입도분포가 좋은 모래, 자갈질 모래", "Cu > 6,  1 ≤ Cc ≤ 3"},
    {"SP", "입도분포가 나쁜 모래, 자갈질 모래", "SW의 조건을 만족하지 않음"},
    {"SM", "실트질 모래, 모래-실트 혼합토", "A선 아래 또는 PI < 4"},
    {"SC", "점토질 모래, 모래-점토 혼합토", "A선 위이고 PI > 7"},
    {"ML", "무기질 실트, 극세사, 저소성 점토질 실트", "소성도표의 A선 아래"},
    {"CL", "저소성 무기질 점토, 자갈·모래·실트질 점토", "소성도표의 A선 위"},
    {"OL", "저소성 유기질 실트, 유기질 실트-점토", "A선 아래, LL(노건조)/LL < 0.75"},
    {"MH", "무기질 실트, 운모질·규조질 세사 또는 실트", "소성도표의 A선 아래"},
    {"CH", "고소성 무기질 점토", "소성도표의 A선 위"},
    {"OH", "중·고소성 유기질 점토, 유기질 실트", "A선 아래, LL(노건조)/LL < 0.75"},
    {"Pt", "이탄 및 기타 고유기질토", "섬유질 조직, 색, 냄새로 육안 판별"},
};

// Major divisions: first row, row count, text.
struct Division {
    int first, rows;
    const char* text;
};
// Within kMajor and within kMinor the spans must follow on without gap or overlap and cover every
// row of kRows: 0+8, 8+6 and 14+1 make 15. A row inserted into kRows shifts the indexes of the
// divisions after it in both arrays.
const Division kMajor[] = {
    {0, 8, "조립토\n(No.200체\n통과량\n50% 미만)"},
    {8, 6, "세립토\n(No.200체\n통과량\n50% 이상)"},
    {14, 1, "고유기질토"},
};
const Division kMinor[] = {
    {0, 4, "자갈\n(No.4체\n잔류 50%\n이상)"},
    {4, 4, "모래\n(No.4체\n통과 50%\n이상)"},
    {8, 3, "실트 및\n점토\nLL ≤ 50"},
    {11, 3, "실트 및\n점토\nLL > 50"},
    {14, 1, ""},
};

// Leaves its own font and pen set on the painter, so a caller that draws afterwards has to set
// them again.
void PlasticityChart(QPainter& p, const QRectF& box)
{
    p.setFont(ChartFont(11, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), box.top(), box.width(), 18), Qt::AlignCenter,
               QStringLiteral("소성도표 (Plasticity Chart)  —  KS F 2303 액성·소성한계"));
    // The margins hold the axis numbers and titles: 48 on the left, 22 on the right, 24 above and
    // 38 below.
    const QRectF plot(box.left() + 48, box.top() + 24, box.width() - 70, box.height() - 62);
    // X and Y turn chart values into pixels. With the box UscsChart passes, the plot is 529 by 201
    // from (54, 460), so LL 50 falls at x = 318.5 and PI 30 at y = 560.5. Y subtracts because
    // pixel rows grow downwards.
    auto X = [&](double ll) { return plot.left() + ll / 100.0 * plot.width(); };
    auto Y = [&](double pi) { return plot.bottom() - pi / 60.0 * plot.height(); };

    p.setFont(ChartFont(9));
    for (int ll = 0; ll <= 100; ll += 10) {
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(X(ll), plot.top()), QPointF(X(ll), plot.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(X(ll) - 12, plot.bottom() + 2, 24, 12), Qt::AlignCenter, QString::number(ll));
    }
    for (int pi = 0; pi <= 60; pi += 10) {
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(plot.left(), Y(pi)), QPointF(plot.right(), Y(pi)));
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() - 26, Y(pi) - 6, 22, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(pi));
    }
    p.setPen(QPen(Qt::black, 1.2));
    p.drawRect(plot);
    p.drawText(QRectF(plot.left(), plot.bottom() + 15, plot.width(), 14), Qt::AlignCenter,
               QStringLiteral("액성한계 LL (%)"));
    // The origin moves to the middle of the axis before the turn, so the rectangle centred on zero
    // reads upwards beside it. Without the restore everything drawn later would be turned too.
    p.save();
    p.translate(box.left() + 10, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-60, -8, 120, 14), Qt::AlignCenter, QStringLiteral("소성지수 PI (%)"));
    p.restore();

    // CL-ML band: PI 4 to 7, left of the A-line.
    QPainterPath band;
    // The A-line solved for LL, so the band's right edge lies on it: LL is about 25.5 at PI 4 and
    // 29.6 at PI 7.
    const double llAt4 = 20 + 4 / 0.73, llAt7 = 20 + 7 / 0.73;
    // The left corners, LL 12 and 16, are rounded values close to the U-line, which gives about
    // 12.4 and 15.8. The band is filled before the lines so that they stay visible on top of it.
    band.moveTo(X(12), Y(4));
    band.lineTo(X(llAt4), Y(4));
    band.lineTo(X(llAt7), Y(7));
    band.lineTo(X(16), Y(7));
    band.closeSubpath();
    p.fillPath(band, QBrush(QColor(120, 120, 120), Qt::BDiagPattern));

    // A-line PI = 0.73 (LL - 20), U-line PI = 0.9 (LL - 8), and LL = 50.
    p.setPen(QPen(QColor(200, 30, 30), 2));
    // Starts at the band's lower right corner and ends at LL 100 with PI 58.4, just under the
    // plot's top of 60.
    p.drawLine(QPointF(X(20 + 4 / 0.73), Y(4)), QPointF(X(100), Y(0.73 * 80)));
    p.setPen(QPen(QColor(30, 60, 200), 1.2, Qt::DashLine));
    // Ends where PI reaches 60, at LL of about 74.7; drawn on to LL 100 it would leave the plot.
    p.drawLine(QPointF(X(8 + 7 / 0.9), Y(7)), QPointF(X(8 + 60 / 0.9), Y(60)));
    p.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
    p.drawLine(QPointF(X(50), plot.top()), QPointF(X(50), plot.bottom()));

    p.setFont(ChartFont(11, true));
    p.setPen(Qt::black);
    // These positions are chart values for the left end of the text's baseline, not its centre.
    p.drawText(QPointF(X(33), Y(22)), QStringLiteral("CL"));
    p.drawText(QPointF(X(68), Y(40)), QStringLiteral("CH"));
    p.drawText(QPointF(X(36), Y(5)), QStringLiteral("ML 또는 OL"));
    p.drawText(QPointF(X(72), Y(14)), QStringLiteral("MH 또는 OH"));
    p.setFont(ChartFont(9, true));
    p.drawText(QPointF(X(1), Y(4.5)), QStringLiteral("CL-ML"));
    p.setPen(QColor(200, 30, 30));
    p.drawText(QPointF(X(74), Y(47)), QStringLiteral("A선: PI = 0.73 (LL - 20)"));
    p.setPen(QColor(30, 60, 200));
    p.drawText(QPointF(X(22), Y(46)), QStringLiteral("U선: PI = 0.9 (LL - 8)"));
}

}  // namespace

QPixmap frmUSCS::UscsChart()
{
    // The constructor repeats 611 and 703 for the picture's size; change both places together.
    const int width = 611, height = 703;
    QPixmap pix(width, height);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(Qt::black);
    p.setFont(ChartFont(15, true));
    p.drawText(QRectF(0, 4, width, 22), Qt::AlignCenter, QStringLiteral("통일분류법 (USCS) 에 의한 흙의 분류"));
    p.setFont(ChartFont(10));
    p.drawText(QRectF(0, 26, width, 14), Qt::AlignCenter,
               QStringLiteral("KS F 2324 흙의 공학적 분류 · KS F 2302 입도 시험 · KS F 2303 액성·소성한계 시험"));

    // The table: major division, division, symbol, typical name, criteria.
    const double top = 46, headH = 20, rowH = 22;
    // Column edges, one more than the columns: column c runs from cols[c] to cols[c + 1].
    const double cols[] = {6, 78, 144, 184, 394, width - 6.0};
    const char* const heads[] = {"주요 구분", "", "기호", "대표적인 명칭", "분류 기준"};
    p.setFont(ChartFont(11, true));
    p.setBrush(QColor(230, 236, 245));
    for (int c = 0; c < 5; ++c) {
        const QRectF r(cols[c], top, cols[c + 1] - cols[c], headH);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(heads[c]));
    }
    // Without this the body cells would be filled with the header's colour. The header's black pen
    // stays in use for the body's borders.
    p.setBrush(Qt::NoBrush);
    const double body = top + headH;
    // Row 0 starts at y = 66 and row 8, the first fine-grained one, at 66 + 8 * 22 = 242.
    auto rowTop = [&](int row) { return body + row * rowH; };
    p.setFont(ChartFont(10, true));
    for (const Division& d : kMajor) {
        const QRectF r(cols[0], rowTop(d.first), cols[1] - cols[0], d.rows * rowH);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(d.text));
    }
    p.setFont(ChartFont(10));
    for (const Division& d : kMinor) {
        const QRectF r(cols[1], rowTop(d.first), cols[2] - cols[1], d.rows * rowH);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(d.text));
    }
    int row = 0;
    for (const GroupRow& g : kRows) {
        const double y = rowTop(row++);
        for (int c = 2; c < 5; ++c)
            p.drawRect(QRectF(cols[c], y, cols[c + 1] - cols[c], rowH));
        p.setFont(ChartFont(12, true));
        p.drawText(QRectF(cols[2], y, cols[3] - cols[2], rowH), Qt::AlignCenter, QString::fromLatin1(g.symbol));
        p.setFont(ChartFont(10));
        p.drawText(QRectF(cols[3] + 4, y, cols[4] - cols[3] - 6, rowH), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8(g.name));
        p.drawText(QRectF(cols[4] + 4, y, cols[5] - cols[4] - 6, rowH), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8(g.criteria));
    }
    // After the loop row is the number of rows, so this is the lower edge of the last one: 66 + 15
    // * 22 = 396.
    const double tableBottom = rowTop(row);
    p.setFont(ChartFont(10));
    p.drawText(QRectF(8, tableBottom + 3, width - 16, 34), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Cu = D60/D10,  Cc = D30² / (D10 × D60)\n세립분 5% 미만: GW, GP, SW, SP   "
                              "12% 초과: GM, GC, SM, SC   5~12%: 이중 기호 (예: GW-GM, SP-SC)"));

    // The chart takes what the table leaves: from y = 436, 263 high, ending 4 pixels above the
    // bottom edge. Each row added to kRows makes it 22 pixels lower in height.
    PlasticityChart(p, QRectF(6, tableBottom + 40, width - 12, height - tableBottom - 44));
    return pix;
}

// Builds the whole form, including the chart, which is drawn here once and not again on a click.
frmUSCS::frmUSCS() : Form(QStringLiteral("frmUSCS"))
{
    SetCaption(QStringLiteral("USCS(통일분류법)"));
    // Controls are placed in twips while the form is resized in pixels, hence the conversions both
    // ways. The extra 240 is a margin of 120 on each side; the extra 1500 covers the frame, which
    // ends at pictureH + 1380, and 120 below it.
    const int pictureW = forms::ToTwips(611), pictureH = forms::ToTwips(703);
    resize(forms::ToPixels(pictureW + 240), forms::ToPixels(pictureH + 1500));
    Image1.Move(120, 120, pictureW, pictureH);
    Image1.SetPicture(forms::Picture(UscsChart()));
    Frame1.SetCaption(QStringLiteral("암석 분류"));
    Frame1.Move(120, pictureH + 200, pictureW, 1180);
    const char* const texts[] = {"WR : 풍화암", "SR : 연암", "MR : 보통암", "HR : 경암", "XR : 극경암", "ET : 기타"};
    forms::Label* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i) {
        labels[i]->SetCaption(QString::fromUtf8(texts[i]));
        const int column = i / 3, line = i % 3;
        labels[i]->Move(600 + column * (pictureW / 2), 300 + line * 280, 2400, 260);
    }
    // The handler holds a bare pointer to this form and must not be called after the form is
    // destroyed.
    Image1.Click = [this] { Image1_Click(); };
}

// Only hides the form; nothing is released here.
void frmUSCS::Image1_Click()
{
    Hide();
}
