// The colour editor (dialog 129 "색편집"), modal: the colour it was opened with beside the colour
// being edited, a hue/saturation field with a cross-hair, a luminance bar with an arrow, edit boxes
// for hue, saturation, luminance, red, green, blue and a hexadecimal reference code, and twenty
// custom colours kept for the life of the process. Hue runs 0 to 239, saturation and luminance 0 to
// 240. The dialog draws its pictures itself at fixed pixel positions of its client area.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class QLineEdit;

class CSelColorDlg : public QDialog {
public:
    static constexpr int IDD = 129;
    static constexpr int CustomColorCount = 20;
    // Tracking modes.
    static constexpr std::uint8_t TrackNone = 255;
    static constexpr std::uint8_t TrackSpectrum = 0;
    static constexpr std::uint8_t TrackLuminance = 1;
    static constexpr std::uint8_t TrackColour = 2;

    explicit CSelColorDlg(QWidget* parent = nullptr);
    CSelColorDlg(unsigned char red, unsigned char green, unsigned char blue, QWidget* parent = nullptr);

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    COLORREF GetColor() const { return RGB(m_NewRed, m_NewGreen, m_NewBlue); }
    void SetColor(COLORREF colour) { SelectColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }
    QString GetRefCode() const { return m_strRefCode; }
    unsigned char GetHueValue() const { return m_Hue; }
    unsigned char GetSatValue() const { return m_Sat; }
    unsigned char GetLumValue() const { return m_Lum; }
    void SetHLSValue(unsigned char hue, unsigned char luminance, unsigned char saturation);
    void SetHueValue(unsigned char hue);
    void SetLumValue(unsigned char luminance);
    void SetSatValue(unsigned char saturation);

    // The shared custom colours (white until the user changes them).
    static std::array<COLORREF, CustomColorCount>& CustomColors();
    static COLORREF GetCustomColor(int index);
    static void SetCustomColor(int index, COLORREF colour);

    static void RGBtoHLS(COLORREF colour, unsigned char* hue, unsigned char* luminance, unsigned char* saturation);
    static COLORREF HLStoRGB(unsigned short hue, unsigned short luminance, unsigned short saturation);
    static unsigned short HueToRGB(unsigned short lo, unsigned short hi, unsigned short hue);

    void SelectColor(unsigned char red, unsigned char green, unsigned char blue);
    // The stored position of custom box i (its hit area runs to x + 15, y + 17).
    static QPoint CustomPosition(int index);

    // ---- state
    QImage m_Spectrum;   // 190 × 190
    QImage m_LumBar;     // 1 × 190
    bool m_bMoved = false;
    std::uint8_t m_nTrack = TrackNone;
    int m_nDragSource = -1;  // −1 none, −2 new colour box, −3 current colour box, 0..19 a custom box
    std::uint8_t m_DragRed = 0, m_DragGreen = 0, m_DragBlue = 0;
    int m_nCrossX = 0;
    int m_nCrossY = 0;
    int m_nNextCustom = 0;
    QString m_strRefCode;
    std::uint8_t m_Hue = 0, m_Sat = 240, m_Lum = 120;
    std::uint8_t m_CurRed = 255, m_CurGreen = 0, m_CurBlue = 0;
    std::uint8_t m_NewRed = 255, m_NewGreen = 0, m_NewBlue = 0;

    QLineEdit* m_HueEdit = nullptr;
    QLineEdit* m_SatEdit = nullptr;
    QLineEdit* m_LumEdit = nullptr;
    QLineEdit* m_RedEdit = nullptr;
    QLineEdit* m_GreenEdit = nullptr;
    QLineEdit* m_BlueEdit = nullptr;
    QLineEdit* m_RefEdit = nullptr;
    // The box the user is typing in: its text is taken in, never written over.
    QLineEdit* m_pEditing = nullptr;

    // Handlers (the edit handlers run when the user edits a box).
    void OnHueChanged();
    void OnSatChanged();
    void OnLumChanged();
    void OnRgbChanged();
    void OnRefChanged();
    void OnAddCustom();
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnRButtonDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void accept() override;

private:
    void Build();
    void BuildSpectrum();
    void BuildLumBar();
    void CrossFromHS();
    void HSFromCross();
    void UpdateNewColour();
    void RefCode();
    // Takes every edit box in (digits only, held to its range) / writes every value out.
    void TakeEditsIn();
    void WriteEditsOut();
    void SpectrumAt(QPoint point);
    void LuminanceAt(int y);
};
