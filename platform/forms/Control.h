#pragma once

#include "platform/vb/VbKeys.h"

#include "platform/forms/Event.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

// What every control of a form shares: its name, its place in a control array, the VB properties of
// position (in twips), state and focus, and the focus and keyboard events.
namespace forms {

// Twips are the length unit of forms: 15 twips to a pixel.
inline constexpr int kTwipsPerPixel = 15;
int ToPixels(double twips);
int ToTwips(int pixels);

// Colours as VB writes them: a number &HBBGGRR (255 is red).
using OleColor = long;
inline constexpr OleColor vbBlack = 0x000000;
inline constexpr OleColor vbRed = 0x0000FF;
inline constexpr OleColor vbGreen = 0x00FF00;
inline constexpr OleColor vbYellow = 0x00FFFF;
inline constexpr OleColor vbBlue = 0xFF0000;
inline constexpr OleColor vbMagenta = 0xFF00FF;
inline constexpr OleColor vbCyan = 0xFFFF00;
inline constexpr OleColor vbWhite = 0xFFFFFF;
QColor ToQColor(OleColor color);
OleColor ToOleColor(const QColor& color);
// VB's RGB(r, g, b).
inline OleColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

using namespace vb::keys;  // key codes and Shift bits as VB numbers them

class Control;

// A form or user control: where controls are placed and the Controls collection they are listed in.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    // The widget controls are placed on when no other container is given.
    virtual QWidget* Client() = 0;
    // Every control of the host, in the order of creation.
    const std::vector<Control*>& Controls() const { return controls_; }
    // The control of that name (the first element of a control array); nullptr when there is none.
    Control* FindControl(const QString& name) const;
    // What the host shows was loaded anew (a page's load): the control noted as having the keyboard is no
    // longer so, and leaving it raises no LostFocus (what it held went with the load: its leaving checks
    // would judge the loaded text as the user's). The control the user or the program enters next gets
    // its GotFocus; one that kept the keyboard is noted again at the user's next key or click in it.
    void ForgetFocusedControl() { focused_ = nullptr; }
    // The control that holds the keyboard as the handlers see it (window activation alone does not move
    // it); nullptr when none does.
    Control* FocusedControl() const { return focused_; }
    // A command takes the host's input on while a control still holds the keyboard as the handlers see it
    // (the command came from another window: the host only lost activation): the control is left as
    // though the keyboard had gone to another control of the host. Its LostFocus runs, and entering it
    // again raises GotFocus. Nothing happens when no control holds it.
    void LeaveFocusedControl();

private:
    friend class Control;
    void Register(Control* control);
    void Unregister(Control* control);
    void ApplyTabOrder();
    std::vector<Control*> controls_;
    // The control that has the focus as the handlers see it: window activation alone does not move it.
    Control* focused_ = nullptr;
};

class Control : public EventSource {
public:
    // `widget` is the control's own widget (the control object itself); it is placed on `container`,
    // or on the host's client area when none is given.
    Control(QWidget& widget, ControlHost& host, const QString& name, QWidget* container);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    // Position in its control array; -1 when the control stands alone.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    ControlHost& Host() const { return *host_; }
    // "txtNum(2)" for an element of a control array, else the name.
    QString SourceName() const override;
    QWidget& Widget() const { return *widget_; }

    // Free text the pages keep with a control.
    QString Tag;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The control's own Visible property (true on a hidden form when the control itself is not hidden).
    bool Visible() const;
    void SetVisible(bool visible);

    // Position and size in twips, relative to the container.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width = -1, double height = -1);

    // Gives the control the input focus (ignored while it cannot take it: disabled or invisible).
    void SetFocus();
    bool HasFocus() const;
    // Order of the control in the tab sequence of its host (0-based; order of creation at first).
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    bool TabStop() const;
    void SetTabStop(bool stop);

    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    OleColor BackColor() const;
    void SetBackColor(OleColor color);
    OleColor ForeColor() const;
    void SetForeColor(OleColor color);
    QFont Font() const;
    void SetFont(const QFont& font);

    Event<> GotFocus{this, "GotFocus"};
    Event<> LostFocus{this, "LostFocus"};
    // KeyCode and Shift as VB gives them; a handler may set KeyCode to 0 to swallow the key.
    Event<int&, int> KeyDown{this, "KeyDown"};
    Event<int&, int> KeyUp{this, "KeyUp"};
    // The typed character's code; a handler may change it (another character is typed) or set it to 0
    // (nothing is typed).
    Event<int&> KeyPress{this, "KeyPress"};

protected:
    // Lets a control take keys before the standard handling (returns true when it consumed the event).
    virtual bool FilterEvent(QObject* watched, QEvent* event);
    // A control that takes no input now (a locked box) is passed over by Tab and Shift+Tab, as a protected
    // cell is in a spreadsheet; a click still gives it the keyboard (to select or copy its text). Once it
    // takes input again it is the tab stop it was (TabStop set meanwhile is kept for then).
    void PassOverByTab(bool passOver);
    // Lets the control see the events of a part of its widget too (a scroll area's viewport).
    void WatchAlso(QObject& part);

private:
    class Filter;
    friend class ControlHost;
    bool HandleKeyPress(QObject* watched, QEvent* event);
    void NoteEnteredAgain();

    QWidget* widget_;
    ControlHost* host_;
    QString name_;
    int index_ = -1;
    int tabIndex_ = 0;
    std::optional<Qt::FocusPolicy> tabPolicy_;  // its own focus policy, while Tab passes over it
    bool resending_ = false;
    std::unique_ptr<Filter> filter_;
};

// Raises Click on a left-button release and DblClick on a double click (for controls that take the
// mouse themselves); never consumes the event.
bool RaiseMouseClicks(QEvent* event, const Event<>& click, const Event<>& dblClick);

// Gives up Qt's parenthood of every control below `widget`, so that a container that goes before its
// controls does not delete them; each control then ends with its owner.
void ReleaseChildControls(QWidget* widget);


}  // namespace forms
