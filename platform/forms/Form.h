#pragma once

#include "platform/forms/Control.h"

#include <QPoint>
#include <QString>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

class QMenuBar;
class QScrollArea;
class QVBoxLayout;
class QEventLoop;

// Forms: windows that hold controls, each (as the program uses them) a single instance created and
// loaded on first use. A page derives from Form, declares its controls as members and connects their
// events to its own handlers in its constructor:
//     class frmHole : public forms::Form {
//     public:
//         frmHole() : Form("frmHole") { cmdSdate.Click = [this] { cmdSdate_Click(); }; }
//         forms::TextBox txtSdate{*this, "txtSdate"};
//         forms::CommandButton cmdSdate{*this, "cmdSdate"};
//     protected:
//         void Form_Load() override;
//     private:
//         void cmdSdate_Click();
//     };
// and is reached with forms::Instance<frmHole>() (created and loaded on first use). Geometry is in
// twips. A form is an ordinary QWidget, so a frame window can also host it in a QMdiArea.
namespace forms {

enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };
enum FormWindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

class Form : public QWidget, public ControlHost {
public:
    explicit Form(const QString& name);
    ~Form() override;

    const QString& Name() const { return name_; }
    QWidget* Client() override;

    QString Caption() const;
    void SetCaption(const QString& caption);

    // Shows the form; vbModal does not return until the form is hidden or unloaded.
    void Show(int modal = vbModeless);
    // Shows the form as a window of `ownerForm` (VB's OwnerForm): it stays above that window, not only
    // above the frame, and stays modeless when shown modeless. When the owner goes, the form goes back
    // to the frame.
    void Show(int modal, Form& ownerForm);
    void Hide();
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    // Outer position and size in twips (of the MDI sub-window when the form is an MDI child).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width = -1, double height = -1);
    // A top-level form is kept inside the window area (SetWindowArea) whenever it is moved, sized or
    // shown, and whenever the area changes (KeepFormsInWindowArea): placed inside it and, when its size
    // does not fit, made as large as the area allows with its controls scrolling inside. Width and Height
    // then still give the size the form asked for, and the place it was put (by the program, the user or
    // the window manager) is kept apart from where the area holds it: once it fits there again, there
    // it goes back. A form the user maximised (or the window manager keeps full screen or minimised) is
    // left as it is: a size set meanwhile, and Width and Height, are those it has once put back, when
    // it is kept inside the area again.
    // Inner size (the area controls are placed on) in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    int WindowState() const;
    void SetWindowState(int state);

    // The menu bar of the form (created on first use, above the client area).
    QMenuBar& MenuBar();

    // Controls aligned to the top or bottom of the client area (tool bars, status bars) keep its width.
    void AlignTop(QWidget& bar);
    void AlignBottom(QWidget& bar);
    // Lays the aligned bars out again (after their content changed).
    void ArrangeBars();

    // Runs Form_Activate (a frame that hosts the form as an MDI child calls this on activation).
    void Activate();
    // False once the form is unloaded.
    bool IsLoaded() const { return loaded_; }

    // The widget that is the window of the form: its MDI sub-window, or the form itself.
    QWidget& Outer() const;

protected:
    // The hooks of a form; each runs as an event dispatch.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    // Setting Cancel to non-zero keeps the form loaded.
    virtual void Form_Unload(int& Cancel) {}

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ClientArea;
    friend bool Unload(Form& form);
    friend void LoadForm(Form& form);
    friend void KeepFormsInWindowArea();
    friend // Takes the form over: from here on its life ends with Unload (or the end of the program).
Form& AdoptSingle(const std::type_index& type, std::unique_ptr<Form> form);
    void ClientResized();
    // The size the form asked for (outer, in pixels) and its placing inside the window area.
    QSize WantedOuterSize() const;
    void KeepInArea();
    // How large the window is made in the room the window area leaves it (none for an MDI child): the
    // size it asked for, or, where that does not fit, as large as the room with its controls scrolling.
    std::function<QSize(QSize room)> SizingRule();
    void ResizeOuter(double width, double height);
    // Maximised, full screen or minimised, the window is the window manager's: every fit leaves it alone
    // and the sizes asked are kept for when the user puts it back; then it gets the last one and is kept
    // inside the window area again.
    void FollowWindowState(Qt::WindowStates old);
    void PutBack();

    QString name_;
    QVBoxLayout* layout_;
    ClientArea* client_;
    QScrollArea* scroll_;
    // The inner size the form asked for while the window area holds it smaller (empty otherwise).
    QSize wanted_;
    // Where its frame was put (its top-left corner), and where the window area last held it: a frame
    // found elsewhere than held was put there since, and that place is the one asked for.
    std::optional<QPoint> askedPlace_;
    std::optional<QPoint> keptPlace_;
    // While the window manager keeps the window: the inner size it asked for, to have once put back.
    std::optional<QSize> backSize_;
    bool puttingBack_ = false;   // put back, the window manager's place and size still to come
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> topBars_;
    std::vector<QWidget*> bottomBars_;
    QEventLoop* modalLoop_ = nullptr;
    bool loaded_ = true;
    bool owned_ = false;  // created by Instance; the registry deletes it on Unload
};

// The loaded forms in the order they were loaded.
std::vector<Form*> Forms();

// What the program asks before any form unloads, by whatever route (its window closed by the window
// system, Alt+F4, Unload from code): VB's QueryUnload, one check for every form. False keeps the form
// loaded. The program installs one (none: every form may go); an empty function removes it.
using QueryUnload = std::function<bool(Form& form)>;
void SetQueryUnload(QueryUnload query);

// Unloads a form: asks the installed QueryUnload, then runs Form_Unload (either may cancel), hides it
// and takes it out of Forms(). A form created by Instance is destroyed (after the running handler when
// unloaded from inside one), so the next Instance creates it anew. Returns false when it was cancelled.
bool Unload(Form& form);
// Unloads every loaded form, last loaded first: the end of the program, after it has asked whatever it
// asks; QueryUnload is not asked.
void UnloadAll();

// Internals of Instance.
Form* FindSingle(const std::type_index& type);
// Takes the form over: from here on its life ends with Unload (or the end of the program).
Form& AdoptSingle(const std::type_index& type, std::unique_ptr<Form> form);
void LoadForm(Form& form);

// The one instance of form class T: created and loaded (Form_Load) on first use.
template <class T>
T& Instance()
{
    static_assert(std::is_base_of_v<Form, T>, "Instance is for forms");
    if (Form* existing = FindSingle(typeid(T)))
        return static_cast<T&>(*existing);
    auto& created = static_cast<T&>(AdoptSingle(typeid(T), std::make_unique<T>()));
    LoadForm(created);
    return created;
}

// The instance of T when it is loaded, else nullptr (does not create it).
template <class T>
T* IfLoaded()
{
    return static_cast<T*>(FindSingle(typeid(T)));
}

// Unloads the instance of T when it is loaded.
template <class T>
bool Unload()
{
    if (T* form = IfLoaded<T>())
        return Unload(static_cast<Form&>(*form));
    return true;
}

// A user control: a control that holds controls of its own.
class UserControl : public QWidget, public Control, public ControlHost {
public:
    UserControl(ControlHost& host, const QString& name, QWidget* container = nullptr);
    ~UserControl() override;
    QWidget* Client() override { return this; }

protected:
    virtual void UserControl_Show() {}
    virtual void UserControl_Resize() {}
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Where top-level forms are kept, in global pixels (the frame's client area); an empty rectangle, or
// none set, leaves them anywhere. The provider is asked each time a form is moved, sized or shown.
void SetWindowArea(std::function<QRect()> area);
QRect WindowArea();
// The window area has changed (the frame moved, was sized, maximised or restored): every shown top-level
// form is kept inside it again, made larger again up to the size it asked for where the area now has
// the room, and back at the place it was put where it fits there.
void KeepFormsInWindowArea();

// The screen, in twips.
class Screen {
public:
    static int Width();
    static int Height();
    static int TwipsPerPixelX() { return kTwipsPerPixel; }
    static int TwipsPerPixelY() { return kTwipsPerPixel; }
};

// Lets pending window events be handled (VB's DoEvents).
void DoEvents();

}  // namespace forms
