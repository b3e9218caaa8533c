/*
 * Edits one new colour held in two forms at once, RGB bytes and hue, luminance and saturation,
 * together with a cross on the spectrum, a hex code and the edit boxes. A change of hue, luminance
 * or saturation, typed or by mouse, runs through UpdateNewColour, which derives the RGB; a whole
 * colour, typed or dropped, goes the other way through RGBtoHLS. Either way the code must be
 * renewed before WriteEditsOut shows it, and the cross before BuildLumBar reads it. The custom
 * colours are shared by all dialogs of the process.
 */
#include "maplib/ui/pickers/CSelColorDlg.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/UiDraw.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The single-precision constants of the conversions, each product formed in double precision.
constexpr float PerSpectrum = 0.005263158f;  // ≈ 1/190
constexpr float PerHue = 0.0041841003f;      // ≈ 1/239
constexpr float PerLevel = 0.004166667f;     // ≈ 1/240
// Hue per spectrum column. The last columns pass 240 (column 189 gives 245), which HueToRGB wraps.
constexpr float HueStep = 1.3f;
constexpr float LumStep = 0.6756757f;
constexpr float HueMax = 239.0f;
constexpr float LevelMax = 240.0f;
constexpr float Side = 190.0f;

// Cuts toward zero, so a tiny negative product still gives 0.
int Trunc(double value) { return static_cast<int>(value); }
double D(float value) { return static_cast<double>(value); }
int Hold(int value, int low, int high) { return std::clamp(value, low, high); }

// Client-area layout in pixels.
constexpr QRect SpectrumHit(14, 13, 191, 191);      // x 14..204, y 13..203
constexpr QRect LumBarHit(218, 13, 21, 191);        // x 218..238
constexpr QRect CurrentHit(272, 30, 45, 20);        // x 272..316, y 30..49
constexpr QRect NewHit(359, 30, 45, 20);            // x 359..403
constexpr QRect CustomDropArea(11, 216, 232, 45);   // x 11..242, y 216..260
constexpr int ClientWidth = 460;
constexpr int ClientHeight = 300;

bool Inside(const QRect& area, QPoint p) { return area.contains(p); }

void Frame(QPainter& painter, const QRect& r)
{
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(Qt::NoBrush);
    // One pixel short, because a QPainter outline covers one more column and row than its
    // rectangle; the 3D edge lies just outside r.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    ui::Draw3dRect(painter, r.adjusted(-1, -1, 1, 1), QColor(160, 160, 160), QColor(255, 255, 255));
}

QColor Colour(COLORREF c) { return ui::QtColour(c); }

}  // namespace

// ---- custom colours

std::array<COLORREF, CSelColorDlg::CustomColorCount>& CSelColorDlg::CustomColors()
{
    // Filled once, at first use, and kept until the process ends. White also marks a free box for
    // OnAddCustom.
    static std::array<COLORREF, CustomColorCount> colours = [] {
        std::array<COLORREF, CustomColorCount> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();
    return colours;
}

COLORREF CSelColorDlg::GetCustomColor(int index)
{
    // An index out of range reads as black; SetCustomColor ignores it.
    return index >= 0 && index < CustomColorCount ? CustomColors()[static_cast<std::size_t>(index)] : 0;
}

void CSelColorDlg::SetCustomColor(int index, COLORREF colour)
{
    if (index >= 0 && index < CustomColorCount)
        CustomColors()[static_cast<std::size_t>(index)] = colour;
}

// Ten boxes to a row, 24 pixels apart: index 13 lies at x 83, y 243.
QPoint CSelColorDlg::CustomPosition(int index) { return {11 + 24 * (index % 10), index < 10 ? 216 : 243}; }

// ---- conversions

void CSelColorDlg::RGBtoHLS(COLORREF colour, unsigned char* hue, unsigned char* luminance, unsigned char* saturation)
{
    const int r = GetRValue(colour);
    const int g = GetGValue(colour);
    const int b = GetBValue(colour);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // Adding half the divisor rounds to the nearest. Orange (255, 128, 0) gives luminance 120,
    // saturation 240 and hue 20.
    const int l = ((max + min) * 240 + 255) / 510;
    int s = 0;
    // A grey has no hue of its own; it gets 160 with saturation 0.
    int h = 160;
    if (max != min) {
        // Neither divisor can be zero here: max and min differ, so their sum is above 0 and below
        // 510.
        s = l <= 120 ? ((max - min) * 240 + (max + min) / 2) / (max + min)
                     : ((max - min) * 240 + (510 - max - min) / 2) / (510 - max - min);
        const int d = max - min;
        // Each distance from the maximum is scaled to 0..40, a sixth of the hue circle. The
        // largest channel picks the base 0, 80 or 160, and the other two shift the hue by up to 40
        // either way.
        const int rd = ((max - r) * 40 + d / 2) / d;
        const int gd = ((max - g) * 40 + d / 2) / d;
        const int bd = ((max - b) * 40 + d / 2) / d;
        if (r == max)
            h = bd - gd;
        else if (g == max)
            h = 80 + rd - bd;
        else
            h = 160 + gd - rd;
        // Only the red case can fall below 0, for colours between magenta and red.
        if (h < 0)
            h += 240;
    }
    *hue = static_cast<unsigned char>(h);
    *luminance = static_cast<unsigned char>(l);
    *saturation = static_cast<unsigned char>(s);
}

unsigned short CSelColorDlg::HueToRGB(unsigned short lo, unsigned short hi, unsigned short hue)
{
    // Takes off one turn. A negative hue arrives as a huge unsigned number and stays large after
    // this, which still ends in lo; that is right, since hues -80 to -1 stand for 160 to 239.
    if (hue > 240)
        hue = static_cast<unsigned short>(hue - 240);
    const int l = lo;
    const int h = hi;
    // One channel over the hue circle: it climbs from lo to hi up to 40, stays at hi to 120, falls
    // back by 160 and rests at lo. The 20 rounds the division by 40.
    if (hue < 40)
        return static_cast<unsigned short>(l + ((h - l) * hue + 20) / 40);
    if (hue < 120)
        return hi;
    if (hue < 160)
        return static_cast<unsigned short>(l + ((h - l) * (160 - hue) + 20) / 40);
    return lo;
}

COLORREF CSelColorDlg::HLStoRGB(unsigned short hue, unsigned short luminance, unsigned short saturation)
{
    const int l = luminance;
    const int s = saturation;
    // Greys are cut, not rounded, so a round trip can lose one: grey 128 has luminance 120 and
    // comes back as 127.
    if (s == 0) {
        const int grey = l * 255 / 240;
        return RGB(grey, grey, grey);
    }
    // m2 and m1 are the highest and lowest channel on the 0..240 scale, and their mean is the
    // luminance. Luminance 120 with saturation 240 gives 240 and 0.
    const int m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    const int m1 = 2 * l - m2;
    const auto lo = static_cast<unsigned short>(m1);
    const auto hi = static_cast<unsigned short>(m2);
    // The three channels follow the same curve a third of a circle (80) apart. Hue 20 with levels
    // 0 and 240 reads 240, 120 and 0, which scale to (255, 128, 0).
    const int r = (HueToRGB(lo, hi, static_cast<unsigned short>(hue + 80)) * 255 + 120) / 240;
    const int g = (HueToRGB(lo, hi, hue) * 255 + 120) / 240;
    const int b = (HueToRGB(lo, hi, static_cast<unsigned short>(hue - 80)) * 255 + 120) / 240;
    return RGB(r, g, b);
}

// ---- construction

CSelColorDlg::CSelColorDlg(QWidget* parent) : QDialog(parent)
{
    // The code comes first because Build ends by writing it into its edit box.
    RefCode();
    Build();
}

CSelColorDlg::CSelColorDlg(unsigned char red, unsigned char green, unsigned char blue, QWidget* parent)
    : QDialog(parent), m_CurRed(red), m_CurGreen(green), m_CurBlue(blue), m_NewRed(red), m_NewGreen(green), m_NewBlue(blue)
{
    RGBtoHLS(RGB(red, green, blue), &m_Hue, &m_Lum, &m_Sat);
    // Build draws the luminance bar from the cross, so the cross must be placed before it.
    CrossFromHS();
    RefCode();
    Build();
}

// Sets up the images, the controls and their handlers, and fills the boxes last. It reads the
// colour fields, the cross and the code, so the constructors prepare those they set beforehand.
// The object names of the boxes and buttons are their control ids.
void CSelColorDlg::Build()
{
    setWindowTitle(QStringLiteral("색편집"));
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    BuildSpectrum();
    BuildLumBar();
    const auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 16);
        return l;
    };
    const auto edit = [this](int id, int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        e->setGeometry(x, y, w, 20);
        return e;
    };
    label(QStringLiteral("현재 Color:"), 276, 10, 90);
    label(QStringLiteral("새로운 Color:"), 376, 10, 90);
    label(QStringLiteral("색상(&E):"), 262, 64, 56);
    m_HueEdit = edit(1003, 318, 62, 40);
    label(QStringLiteral("채도(&S):"), 262, 90, 56);
    m_SatEdit = edit(1004, 318, 88, 40);
    label(QStringLiteral("명도(&L):"), 262, 116, 56);
    m_LumEdit = edit(1005, 318, 114, 40);
    label(QStringLiteral("빨강(&R):"), 366, 64, 52);
    m_RedEdit = edit(1006, 418, 62, 36);
    label(QStringLiteral("녹색(&G):"), 366, 90, 52);
    m_GreenEdit = edit(1007, 418, 88, 36);
    label(QStringLiteral("파랑(&B):"), 366, 116, 52);
    m_BlueEdit = edit(1008, 418, 114, 36);
    label(QStringLiteral("Ref:"), 262, 148, 40);
    m_RefEdit = edit(1012, 318, 146, 80);
    auto* add = new QPushButton(QStringLiteral("<< 사용자 지정 색에 추가(&A)"), this);
    add->setObjectName(QStringLiteral("3"));
    add->setGeometry(262, 212, 192, 24);
    // Without this the button would become the default when focused, and Enter would press it
    // instead of the OK button.
    add->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("확인(&O)"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(262, 240, 94, 24);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(360, 240, 94, 24);
    cancel->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { OnAddCustom(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited fires for the user's typing but not for setText, so writing the other boxes
    // starts no further handlers. While a handler runs, m_pEditing keeps WriteEditsOut off the box
    // being typed in.
    const auto onEdit = [this](QLineEdit* box, void (CSelColorDlg::*handler)()) {
        connect(box, &QLineEdit::textEdited, this, [this, box, handler] {
            m_pEditing = box;
            (this->*handler)();
            m_pEditing = nullptr;
        });
    };
    onEdit(m_HueEdit, &CSelColorDlg::OnHueChanged);
    onEdit(m_SatEdit, &CSelColorDlg::OnSatChanged);
    onEdit(m_LumEdit, &CSelColorDlg::OnLumChanged);
    for (QLineEdit* box : {m_RedEdit, m_GreenEdit, m_BlueEdit})
        onEdit(box, &CSelColorDlg::OnRgbChanged);
    onEdit(m_RefEdit, &CSelColorDlg::OnRefChanged);
    WriteEditsOut();
}

int CSelColorDlg::DoModal() { return ui::RunModal(*this) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL; }

void CSelColorDlg::accept()
{
    // Reads the boxes a last time, so the number fields are within their ranges when DoModal
    // returns. The code text is only copied here, not turned into a colour.
    TakeEditsIn();
    QDialog::accept();
}

void CSelColorDlg::BuildSpectrum()
{
    // This picture does not depend on the chosen colour, so it is built once. Row r counts from
    // the bottom, where the colours are black lifted to grey 125; toward the top they grow vivid.
    m_Spectrum = QImage(190, 190, QImage::Format_RGB32);
    for (int r = 0; r < 190; ++r) {
        // White added to each channel, from 125 in the bottom row down to 30 in the top one. The
        // sums are held at 255, because qRgb keeps just the low eight bits.
        const int w = (250 - r) / 2;
        for (int c = 0; c < 190; ++c) {
            const COLORREF colour = HLStoRGB(static_cast<unsigned short>(Trunc(c * D(HueStep))),
                                             static_cast<unsigned short>(Trunc(r * D(LumStep))), 240);
            m_Spectrum.setPixel(c, 189 - r,
                                qRgb(std::min(GetRValue(colour) + w, 255), std::min(GetGValue(colour) + w, 255),
                                     std::min(GetBValue(colour) + w, 255)));
        }
    }
}

void CSelColorDlg::BuildLumBar()
{
    // One pixel wide, stretched when painted. It must be rebuilt whenever the cross moves, since
    // hue and saturation are taken from there: cross (100, 50) gives hue 125 and saturation 176.
    m_LumBar = QImage(1, 190, QImage::Format_RGB32);
    const int hue = Trunc(m_nCrossX * D(PerSpectrum) * D(HueMax));
    const int sat = Trunc(D(LevelMax) - m_nCrossY * D(PerSpectrum) * D(LevelMax));
    for (int i = 0; i < 190; ++i) {
        const COLORREF colour = HLStoRGB(static_cast<unsigned short>(hue),
                                         static_cast<unsigned short>(Trunc(i * D(PerSpectrum) * D(LevelMax))),
                                         static_cast<unsigned short>(sat));
        // Luminance grows upward, so step 0, black, goes to the lowest pixel.
        m_LumBar.setPixel(0, 189 - i, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    }
}

void CSelColorDlg::CrossFromHS()
{
    // Hue runs to the right and saturation upward, so full saturation lies at y 0. Hue 120 and
    // saturation 60 give (95, 142).
    m_nCrossX = Hold(Trunc(m_Hue * D(PerHue) * D(Side)), 0, 190);
    m_nCrossY = Hold(Trunc(D(Side) - m_Sat * D(PerLevel) * D(Side)), 0, 190);
}

// Reverses CrossFromHS, but cutting to whole pixels loses detail: hue 120 puts the cross at 95,
// which reads back as 119.
void CSelColorDlg::HSFromCross()
{
    m_Hue = static_cast<std::uint8_t>(Trunc(m_nCrossX * D(PerSpectrum) * D(HueMax)));
    m_Sat = static_cast<std::uint8_t>(Trunc(D(LevelMax) - m_nCrossY * D(PerSpectrum) * D(LevelMax)));
}

void CSelColorDlg::RefCode()
{
    // Two upper-case hex digits per channel, red first: (255, 128, 0) becomes FF8000.
    m_strRefCode = QString::asprintf("%02X%02X%02X", m_NewRed, m_NewGreen, m_NewBlue);
}

void CSelColorDlg::UpdateNewColour()
{
    // Only for changes made in hue, luminance or saturation. A colour given as RGB must not pass
    // here, as the conversion could alter it.
    const COLORREF colour = HLStoRGB(m_Hue, m_Lum, m_Sat);
    m_NewRed = static_cast<std::uint8_t>(GetRValue(colour));
    m_NewGreen = static_cast<std::uint8_t>(GetGValue(colour));
    m_NewBlue = static_cast<std::uint8_t>(GetBValue(colour));
    RefCode();
    update();
    WriteEditsOut();
}

// Stores the three levels and repaints, which moves the arrow beside the bar. The cross, the RGB
// and the boxes are not derived again here.
void CSelColorDlg::SetHLSValue(unsigned char hue, unsigned char luminance, unsigned char saturation)
{
    m_Hue = hue;
    m_Lum = luminance;
    m_Sat = saturation;
    update();
}

void CSelColorDlg::SetHueValue(unsigned char hue)
{
    m_Hue = hue;
    update();
}

void CSelColorDlg::SetLumValue(unsigned char luminance)
{
    m_Lum = luminance;
    update();
}

void CSelColorDlg::SetSatValue(unsigned char saturation)
{
    m_Sat = saturation;
    update();
}

// Takes a whole colour from the code box, a custom box or a drop. The RGB is kept exactly as given
// and the other forms are derived from it, so grey 128 stays 128 instead of coming back as 127.
void CSelColorDlg::SelectColor(unsigned char red, unsigned char green, unsigned char blue)
{
    m_NewRed = red;
    m_NewGreen = green;
    m_NewBlue = blue;
    RGBtoHLS(RGB(red, green, blue), &m_Hue, &m_Lum, &m_Sat);
    CrossFromHS();
    RefCode();
    BuildLumBar();
    update();
    WriteEditsOut();
}

// ---- edit boxes

namespace {

// Ties an edit box to the byte it edits and the highest value allowed; the lowest is 0.
struct NumberBox {
    QLineEdit* box;
    std::uint8_t* value;
    int high;
};

// Keeps the caret and selection of a box while its text is replaced.
void Replace(QLineEdit* box, const QString& text)
{
    // Equal text is left alone, because setText drops the selection and the undo history.
    if (box->text() == text)
        return;
    // Read before setText, which resets them. selectionStart is -1 when nothing is selected.
    const int start = box->selectionStart();
    const int length = box->selectedText().size();
    const int caret = box->cursorPosition();
    box->setText(text);
    if (start >= 0 && length > 0)
        box->setSelection(std::min<int>(start, text.size()), length);
    else
        box->setCursorPosition(std::min<int>(caret, text.size()));
}

}  // namespace

// Reads all six number boxes, whichever was edited, and puts the cleaned number back even into the
// box being typed in: "300" for red becomes 255, and "1a2" becomes 12.
void CSelColorDlg::TakeEditsIn()
{
    const NumberBox boxes[] = {{m_HueEdit, &m_Hue, 239},        {m_SatEdit, &m_Sat, 240},
                               {m_LumEdit, &m_Lum, 240},        {m_RedEdit, &m_NewRed, 255},
                               {m_GreenEdit, &m_NewGreen, 255}, {m_BlueEdit, &m_NewBlue, 255}};
    for (const NumberBox& b : boxes) {
        QString digits;
        for (QChar c : b.box->text())
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        // An emptied box keeps its old value, so the user can clear it and type a new number.
        if (digits.isEmpty())
            continue;
        // A long run of digits is above every range anyway.
        const int value = digits.size() > 6 ? b.high : std::min(digits.toInt(), b.high);
        *b.value = static_cast<std::uint8_t>(value);
        Replace(b.box, QString::number(value));
    }
    m_strRefCode = m_RefEdit->text();
}

void CSelColorDlg::WriteEditsOut()
{
    const NumberBox boxes[] = {{m_HueEdit, &m_Hue, 239},        {m_SatEdit, &m_Sat, 240},
                               {m_LumEdit, &m_Lum, 240},        {m_RedEdit, &m_NewRed, 255},
                               {m_GreenEdit, &m_NewGreen, 255}, {m_BlueEdit, &m_NewBlue, 255}};
    // The box being edited is passed over, so one just cleared is not filled again under the
    // user's hands.
    for (const NumberBox& b : boxes)
        if (b.box && b.box != m_pEditing)
            Replace(b.box, QString::number(std::min<int>(*b.value, b.high)));
    if (m_RefEdit && m_RefEdit != m_pEditing)
        Replace(m_RefEdit, m_strRefCode);
}

void CSelColorDlg::OnHueChanged()
{
    TakeEditsIn();
    // Only this axis of the cross moves. The hue is not read back from the cross, or a typed 120
    // would turn into 119.
    m_nCrossX = Hold(Trunc(m_Hue * D(PerHue) * D(Side)), 0, 190);
    UpdateNewColour();
    BuildLumBar();
}

void CSelColorDlg::OnSatChanged()
{
    TakeEditsIn();
    m_nCrossY = Hold(Trunc(D(Side) - m_Sat * D(PerLevel) * D(Side)), 0, 190);
    UpdateNewColour();
    BuildLumBar();
}

void CSelColorDlg::OnLumChanged()
{
    // The bar shows every luminance of the same hue and saturation, so it needs no rebuilding
    // here.
    TakeEditsIn();
    UpdateNewColour();
}

void CSelColorDlg::OnRgbChanged()
{
    TakeEditsIn();
    // The typed RGB stays as it is and the levels follow from it; UpdateNewColour would replace it
    // with a converted colour.
    RGBtoHLS(RGB(m_NewRed, m_NewGreen, m_NewBlue), &m_Hue, &m_Lum, &m_Sat);
    RefCode();
    CrossFromHS();
    BuildLumBar();
    update();
    WriteEditsOut();
}

void CSelColorDlg::OnRefChanged()
{
    TakeEditsIn();
    const QString code = m_RefEdit->text();
    int values[3] = {m_NewRed, m_NewGreen, m_NewBlue};
    int read = 0;
    qsizetype pos = 0;
    // Reads up to three groups of one or two hex digits, with or without spaces between them, and
    // stops at the first other character. "FF80" gives 255 and 128, while "F 8" gives 15 and 8.
    while (read < 3) {
        while (pos < code.size() && code[pos].isSpace())
            ++pos;
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos < code.size()) {
            const int digit = QString(code[pos]).toInt(nullptr, 16);
            const bool hex = code[pos].isDigit() || (code[pos].toLower() >= QLatin1Char('a') && code[pos].toLower() <= QLatin1Char('f'));
            if (!hex)
                break;
            value = value * 16 + digit;
            ++digits;
            ++pos;
        }
        if (digits == 0)
            break;
        values[read++] = value;
    }
    // Nothing readable leaves the colour as it was; otherwise the missing channels become 0, so
    // "FF80" selects (255, 128, 0).
    if (read == 0)
        return;
    for (int k = read; k < 3; ++k)
        values[k] = 0;
    SelectColor(static_cast<unsigned char>(values[0]), static_cast<unsigned char>(values[1]),
                static_cast<unsigned char>(values[2]));
}

void CSelColorDlg::OnAddCustom()
{
    auto& custom = CustomColors();
    int first = -1;
    // Walks back over the white boxes at the end to find where that run starts. With boxes 0 to 4
    // coloured and the rest white, first is 5 and the colour goes there.
    for (int i = CustomColorCount - 1; i >= 0 && custom[static_cast<std::size_t>(i)] == RGB(255, 255, 255); --i)
        first = i;
    // With no white box at the end (-1), or with all of them white (0), the running position
    // decides; it goes round to 0 after the last box.
    if (first > 0)
        m_nNextCustom = first;
    custom[static_cast<std::size_t>(m_nNextCustom)] = GetColor();
    m_nNextCustom = (m_nNextCustom + 1) % CustomColorCount;
    update();
}

// ---- mouse

void CSelColorDlg::SpectrumAt(QPoint point)
{
    // Makes the point relative to the spectrum and holds it at the edges, so a drag beyond them
    // slides along the border. Point (114, 63) puts the cross at (100, 50).
    m_nCrossX = Hold(point.x() - 14, 0, 190);
    m_nCrossY = Hold(point.y() - 13, 0, 190);
    HSFromCross();
    UpdateNewColour();
    BuildLumBar();
}

void CSelColorDlg::LuminanceAt(int y)
{
    // Above the bar is full luminance and below it none; between them, y 63 gives 240 - 63 = 177.
    if (y < 13)
        m_Lum = 240;
    else if (y > 203)
        m_Lum = 0;
    else
        m_Lum = static_cast<std::uint8_t>(240 - Trunc((y - 13) * D(PerSpectrum) * D(LevelMax)));
    // Hue and saturation are taken from the cross again, as BuildLumBar does, so the new colour
    // matches the bar under the mouse.
    HSFromCross();
    UpdateNewColour();
}

void CSelColorDlg::OnLButtonDown(QPoint p)
{
    if (Inside(SpectrumHit, p)) {
        // Keeps the moves coming when the mouse leaves the dialog; OnLButtonUp lets go again.
        grabMouse();
        m_nTrack = TrackSpectrum;
        SpectrumAt(p);
        return;
    }
    if (Inside(LumBarHit, p)) {
        grabMouse();
        m_nTrack = TrackLuminance;
        LuminanceAt(p.y());
        return;
    }
    // Remembers the colour as it is at the press. The source is a custom index, -3 for the current
    // colour or -2 for the new one, and m_bMoved later tells a click from a drag.
    const auto drag = [this](int source, COLORREF colour) {
        m_nTrack = TrackColour;
        m_nDragSource = source;
        m_DragRed = static_cast<std::uint8_t>(GetRValue(colour));
        m_DragGreen = static_cast<std::uint8_t>(GetGValue(colour));
        m_DragBlue = static_cast<std::uint8_t>(GetBValue(colour));
        m_bMoved = false;
    };
    if (Inside(CurrentHit, p)) {
        drag(-3, RGB(m_CurRed, m_CurGreen, m_CurBlue));
        return;
    }
    if (Inside(NewHit, p)) {
        drag(-2, GetColor());
        return;
    }
    for (int i = 0; i < CustomColorCount; ++i) {
        const QPoint at = CustomPosition(i);
        // Both ends count, so a box takes clicks on 16 by 18 pixels; the gaps between boxes belong
        // to none.
        if (p.x() >= at.x() && p.x() <= at.x() + 15 && p.y() >= at.y() && p.y() <= at.y() + 17) {
            drag(i, GetCustomColor(i));
            return;
        }
    }
}

void CSelColorDlg::OnMouseMove(QPoint p)
{
    if (m_nTrack == TrackSpectrum)
        SpectrumAt(p);
    else if (m_nTrack == TrackLuminance)
        LuminanceAt(p.y());
    m_bMoved = true;
}

void CSelColorDlg::OnLButtonUp(QPoint p)
{
    if (m_nTrack == TrackColour) {
        if (Inside(CustomDropArea, p)) {
            int target = -1;
            for (int i = 0; i < CustomColorCount && target < 0; ++i) {
                const QPoint at = CustomPosition(i);
                if (p.x() >= at.x() && p.x() <= at.x() + 15 && p.y() >= at.y() && p.y() <= at.y() + 17)
                    target = i;
            }
            // A drag onto another custom box stores the colour there, and one into a gap does
            // nothing. A plain click, or a drag that ends on its own box, selects the colour
            // instead.
            if (m_bMoved && target != m_nDragSource) {
                if (target >= 0) {
                    SetCustomColor(target, RGB(m_DragRed, m_DragGreen, m_DragBlue));
                    // Moves the next free position past the box just filled: a drop on box 7 while
                    // the next is 3 makes it 8.
                    if (target >= m_nNextCustom)
                        m_nNextCustom = (target + 1) % CustomColorCount;
                    update();
                }
            } else {
                SelectColor(m_DragRed, m_DragGreen, m_DragBlue);
            }
        } else if (!m_bMoved && m_nDragSource == -3 && Inside(CurrentHit, p)) {
            // A plain click on the current colour brings the new colour back to it.
            SelectColor(m_CurRed, m_CurGreen, m_CurBlue);
        } else if (m_bMoved && Inside(NewHit, p)) {
            SelectColor(m_DragRed, m_DragGreen, m_DragBlue);
        }
    }
    // Ends whatever was tracked, including a press that started on nothing.
    m_nTrack = TrackNone;
    m_bMoved = false;
    releaseMouse();
}

void CSelColorDlg::OnRButtonDown()
{
    // Breaks off a drag: the left release then finds no track and changes no colour.
    m_nTrack = TrackNone;
    m_nDragSource = -1;
}

void CSelColorDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown();
}

void CSelColorDlg::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(event->position().toPoint()); }

void CSelColorDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

// ---- painting

void CSelColorDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, ui::SysColour(ui::COLOR_BTNFACE));
    // A fade over the lowest 31 rows, from white at the bottom edge to grey 195.
    for (int k = 0; k < 31; ++k) {
        const int grey = 255 - 2 * k;
        painter.fillRect(QRect(0, client.bottom() - k, client.width(), 1), QColor(grey, grey, grey));
    }
    // A dark row with a light one right below it looks like an engraved line.
    painter.fillRect(QRect(3, client.bottom() + 1 - 34, client.width() - 6, 1), ui::SysColour(ui::COLOR_BTNSHADOW));
    painter.fillRect(QRect(3, client.bottom() + 1 - 33, client.width() - 6, 1), ui::SysColour(ui::COLOR_BTNHIGHLIGHT));
    // The spectrum and the bar.
    painter.drawImage(14, 13, m_Spectrum);
    Frame(painter, QRect(13, 12, 192, 192));
    // The one-pixel column is stretched to 20 pixels across; its 190 rows keep their height.
    painter.drawImage(QRect(218, 13, 20, 190), m_LumBar);
    Frame(painter, QRect(217, 12, 22, 192));
    // The cross: its arms outside the spectrum wiped first.
    const QColor face = ui::SysColour(ui::COLOR_BTNFACE);
    // The strips reach as far as the arms can: with the cross in a corner of the spectrum they run
    // 10 pixels past its centre, from x 4 to 214 and y 3 to 213.
    painter.fillRect(QRect(QPoint(4, 3), QPoint(204, 10)), face);
    painter.fillRect(QRect(QPoint(4, 11), QPoint(11, 203)), face);
    painter.fillRect(QRect(QPoint(4, 205), QPoint(204, 213)), face);
    painter.fillRect(QRect(QPoint(206, 3), QPoint(214, 212)), face);
    const int cx = m_nCrossX + 14;
    const int cy = m_nCrossY + 13;
    painter.setPen(QColor(0, 0, 0));
    // The arms start 3 pixels from the centre, which leaves the picked spot visible.
    painter.drawLine(cx, cy - 10, cx, cy - 3);
    painter.drawLine(cx, cy + 3, cx, cy + 10);
    painter.drawLine(cx - 10, cy, cx - 3, cy);
    painter.drawLine(cx + 3, cy, cx + 10, cy);
    // The arrow pointing at the bar.
    painter.fillRect(QRect(QPoint(240, 5), QPoint(247, 208)), face);
    // Luminance 0 puts the tip at 204 and 60 puts it at 157, matching the bar, where light is at
    // the top.
    const int tip = 204 - Trunc(m_Lum * D(PerLevel) * D(Side));
    // Six upright lines, from 1 to 11 pixels tall, form a triangle with its tip to the left.
    for (int k = 0; k <= 5; ++k)
        painter.drawLine(240 + k, tip - k, 240 + k, tip + k);
    // The colour boxes.
    painter.fillRect(QRect(QPoint(282, 30), QPoint(325, 48)), QColor(m_CurRed, m_CurGreen, m_CurBlue));
    Frame(painter, QRect(QPoint(281, 29), QPoint(326, 49)));
    painter.fillRect(QRect(QPoint(382, 30), QPoint(425, 48)), QColor(m_NewRed, m_NewGreen, m_NewBlue));
    Frame(painter, QRect(QPoint(381, 29), QPoint(426, 49)));
    // The colours are read anew at each paint, so a repaint also shows those stored through
    // another dialog.
    for (int i = 0; i < CustomColorCount; ++i) {
        const int x = 11 + 24 * (i % 10);
        const int y = i < 10 ? 215 : 240;
        painter.fillRect(QRect(QPoint(x, y + 1), QPoint(x + 13, y + 13)), Colour(GetCustomColor(i)));
        Frame(painter, QRect(QPoint(x - 1, y), QPoint(x + 14, y + 14)));
    }
}
