// Tip windows shown exactly over a rectangle whose text does not fit in it: CTitleTip for the map
// tool's memos and the map control, CToolTipForList for the cells of report lists. While shown, a
// tip holds the mouse grab; the first move off its text, key press or click hides it and hands the
// event on, as a real event, to the widget under the point (keys to the parent).
#pragma once

#include <QRect>
#include <QWidget>

#include <string>

class CTipWindowBase : public QWidget {
public:
    // Keeps the parent whose client coordinates Show takes; the tip itself is a top-level popup.
    bool Create(QWidget* parent);
    // rect in the parent's client coordinates; force nonzero shows a text that fits; xoffset is the
    // distance from rect's left edge to where the text starts. Returns true when the tip shows.
    bool Show(QRect rect, const std::string& text, int force, int xoffset);
    QRect TitleRect() const { return m_rectTitle; }
    QString Text() const { return m_text; }

    QWidget* m_pParentWnd = nullptr;
    QRect m_rectTitle;

protected:
    CTipWindowBase(const char* className, bool listTip);
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HideTip();
    // The widget under a global point other than the tip (the parent when none).
    QWidget* WidgetAt(QPoint global) const;
    void PassOn(QMouseEvent* event);

    bool m_bListTip;
    QString m_text;
};

class CTitleTip : public CTipWindowBase {
public:
    CTitleTip() : CTipWindowBase("ZTitleTip", false) {}
};

class CToolTipForList : public CTipWindowBase {
public:
    CToolTipForList() : CTipWindowBase("ZToolTipForList", true) {}
};
