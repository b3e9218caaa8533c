// The hatch and line-style pickers: a button showing a value with a drop-down arrow that opens a
// one-column list of the values offered (CValuePopup). CHatchPicker offers the six hatch styles,
// CStylePicker the twelve line styles of NewDrawLine. Notifications to the parent: wParam the
// value, lParam the picker's control id.
#pragma once

#include "maplib/ui/pickers/CPickerPopup.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <vector>

constexpr std::uint32_t VPN_SELCHANGE = 2030;
constexpr std::uint32_t VPN_DROPDOWN = 2031;
constexpr std::uint32_t VPN_CLOSEUP = 2032;
constexpr std::uint32_t VPN_SELENDOK = 2033;
constexpr std::uint32_t VPN_SELENDCANCEL = 2034;

class CValuePicker;

// The drop-down list of a value picker.
class CValuePopup : public CPickerPopup {
public:
    CValuePopup(QPoint screenPosition, int value, CValuePicker* picker);

    QRect CellRect(int index) const;

    int m_nColumns;
    int m_nCells;
    int m_nCellWidth = 130;
    int m_nCellHeight = 18;
    int m_nMargin = 2;
    int m_nHot = -1;
    int m_nOpenCell = -1;
    QRect& m_rcWindow = m_WindowRect;
    int m_nInitial;
    int m_nValue;
    CValuePicker* m_pPicker;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    std::intptr_t Ending(std::uint32_t code) override;

private:
    void ChangeHot(int index);
};

// The six hatch styles' list.
class CHatchPopup : public CValuePopup {
public:
    CHatchPopup(QPoint screenPosition, int value, CValuePicker* picker) : CValuePopup(screenPosition, value, picker) {}
};

// The twelve line styles' list.
class CStylePopup : public CValuePopup {
public:
    CStylePopup(QPoint screenPosition, int value, CValuePicker* picker) : CValuePopup(screenPosition, value, picker) {}
};

class CValuePicker : public QPushButton {
public:
    int GetValue() const { return m_nValue; }
    void SetValue(int value);
    void SetTrackSelection(bool track) { m_bTrack = track; }
    bool GetTrackSelection() const { return m_bTrack; }
    void SetWindowSize();
    CValuePopup* Popup() const { return m_pPopup.data(); }
    QImage Render();
    // The values offered, in cell order.
    const std::vector<int>& Values() const { return m_Values; }
    // Draws a value in the rectangle (a hatched box or a line).
    virtual void DrawValue(gdi::Dc& dc, const RECT& rect, int value, bool inPopup) const = 0;

    bool m_bDropped = false;
    bool m_bTrack = false;
    RECT m_rcArrow;

protected:
    CValuePicker(QWidget* parent, int value, std::vector<int> values);
    // Opens the picker's own list at the point.
    virtual CValuePopup* CreatePopup(QPoint screenPosition, int value) = 0;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnClicked();
    void NotifyParent(std::uint32_t code, int value);
    void PlaceArrow();
    int m_nValue;
    std::vector<int> m_Values;
    QPointer<CValuePopup> m_pPopup;
};

class CHatchPicker : public CValuePicker {
public:
    explicit CHatchPicker(QWidget* parent = nullptr);
    void SetHatch(long hatch) { SetValue(static_cast<int>(hatch)); }
    int GetHatch() const { return GetValue(); }
    void DrawValue(gdi::Dc& dc, const RECT& rect, int value, bool inPopup) const override;

protected:
    CValuePopup* CreatePopup(QPoint screenPosition, int value) override { return new CHatchPopup(screenPosition, value, this); }
};

class CStylePicker : public CValuePicker {
public:
    explicit CStylePicker(QWidget* parent = nullptr);
    void SetStyle(unsigned style) { SetValue(static_cast<int>(style)); }
    int GetStyle() const { return GetValue(); }
    void DrawValue(gdi::Dc& dc, const RECT& rect, int value, bool inPopup) const override;

protected:
    CValuePopup* CreatePopup(QPoint screenPosition, int value) override { return new CStylePopup(screenPosition, value, this); }
};
