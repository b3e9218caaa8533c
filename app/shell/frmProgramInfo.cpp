/*
 * Builds the program information window in its constructor, with pictures painted at run time
 * instead of loaded from files. Layout numbers are form units, which ToPixels converts wherever Qt
 * needs pixels. Only the version text waits for Form_Load.
 */
#include "app/shell/frmProgramInfo.h"

#include "platform/vb/VbRuntime.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The banner artwork: layered ground with a borehole drilled through it.
QPixmap Banner(int width, int height)
{
    QPixmap pix(width, height);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 80, 140));
    sky.setColorAt(1, QColor(120, 170, 215));
    // The sky covers the whole pixmap, so the undefined pixels of a new one need no clearing
    // first.
    p.fillRect(pix.rect(), sky);
    const QColor layers[] = {QColor(160, 120, 70), QColor(200, 170, 100), QColor(130, 110, 90), QColor(95, 95, 100)};
    for (int i = 0; i < 4; ++i) {
        // Each band is filled from its wavy top down to the bottom edge, and the next one covers
        // all but a strip of it, so they must be painted from the top layer down. For a height of
        // 100 the tops lie near 45, 59, 73 and 87.
        const double top = height * (0.45 + 0.14 * i);
        QPainterPath band;
        band.moveTo(0, top);
        band.cubicTo(width * 0.3, top - 8, width * 0.6, top + 10, width, top - 4);
        band.lineTo(width, height);
        band.lineTo(0, height);
        band.closeSubpath();
        p.fillPath(band, layers[i]);
    }
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(width * 0.78, height * 0.2), QPointF(width * 0.78, height * 0.95));
    p.setBrush(Qt::white);
    // The box is 18 wide and shifted left by 9 to sit centred on the drill line, and it covers the
    // line's upper end.
    p.drawRect(QRectF(width * 0.78 - 9, height * 0.12, 18, height * 0.12));
    QFont font(QStringLiteral("NanumGothic"));
    // A fifth of the height, but at least 12 pixels: a height of 100 gives 20, a height of 50
    // gives 12.
    font.setPixelSize(std::max(12, height / 5));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(12, 6, width * 0.7, height * 0.4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("BorvaneEditer"));
    return pix;
}

// A small drill-core picture.
QPixmap Core(int size)
{
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor parts[] = {QColor(150, 100, 55), QColor(210, 185, 110), QColor(110, 110, 115)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(parts[i]);
        p.setPen(QPen(Qt::black, 1));
        // For a size of 50 the pieces start at 2.5, 17.5 and 32.5 and are 14 high, which leaves a
        // gap of 1 between them.
        p.drawRoundedRect(QRectF(size * 0.3, size * (0.05 + 0.3 * i), size * 0.4, size * 0.28), 3, 3);
    }
    return pix;
}

}  // namespace

frmProgramInfo::frmProgramInfo() : Form(QStringLiteral("frmProgramInfo"))
{
    SetCaption(QStringLiteral("프로그램 정보"));
    resize(forms::ToPixels(6600), forms::ToPixels(4700));
    Image1.Move(0, 0, 6600, 1500);
    // Painted at the same size as the control, so a change to the Move above has to be made here
    // as well.
    Image1.SetPicture(forms::Picture(Banner(forms::ToPixels(6600), forms::ToPixels(1500))));
    Image2.Move(5520, 1700, 760, 760);   // above the rule
    Image2.SetPicture(forms::Picture(Core(forms::ToPixels(760))));
    Image3.Move(240, 1700, 480, 480);
    Image3.SetPicture(forms::Picture(Core(forms::ToPixels(480))));
    Label1.SetCaption(QStringLiteral("BorvaneEditer 지반조사 자료 입력 프로그램"));
    Label1.Move(840, 1720, 4400, 300);
    // Gets its caption in Form_Load.
    Label2.Move(840, 2060, 4400, 300);
    Line1.Move(240, 2500, 6120, 30);
    // The frame shape turns this label into the horizontal rule.
    Line1.setFrameShape(QFrame::HLine);
    Label3.SetCaption(QStringLiteral("문의 : 지반정보 담당 (프로그램 도움말을 참고하십시오)"));
    Label3.Move(240, 2640, 6120, 300);
    Label4.setWordWrap(true);
    Label4.SetCaption(QStringLiteral(
        "이 프로그램은 지반조사 결과(시추공, 지층, 현장시험, 실내시험)를 입력하고 "
        "메타데이터와 함께 납품용 자료로 정리하기 위하여 만들어졌습니다."));
    Label4.Move(240, 3000, 6120, 800);
    OK.SetCaption(QStringLiteral("확 인"));
    OK.Move(5160, 4080, 1200, 420);
    OK.Click = [this] { OK_Click(); };
}

QString frmProgramInfo::VersionLabel(int major, int minor, int revision)
{
    // With 6, 4, 0 the result is "ver 6.4". The point after the major number is written whatever
    // the minor number is.
    QString label = QStringLiteral("ver ") + QString::number(major) + QLatin1Char('.')
                    + vb::Format(static_cast<double>(minor), QStringLiteral("#"));
    if (revision != 0)
        label += QLatin1Char('.') + vb::Format(static_cast<double>(revision), QStringLiteral("#"));
    return label;
}

void frmProgramInfo::Form_Load()
{
    Label2.SetCaption(VersionLabel(BORVANE_VERSION_MAJOR, BORVANE_VERSION_MINOR, BORVANE_VERSION_PATCH));
}

void frmProgramInfo::OK_Click()
{
    Hide();
}
