// Dialogs built in code after their templates: the caption and font of the template, each control
// at its dialog-unit position (converted through the dialog font, as the window system does), with
// its control id as object name. RunModal runs a modal dialog; a test (or a host that answers
// dialogs itself) installs a hook that receives the prepared dialog in place of its modal loop.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

namespace ui {

class DialogTemplate {
public:
    // Sets the dialog's caption and font and its size (width × height dialog units).
    DialogTemplate(QWidget* dialog, const QString& caption, const QString& face, int points, int width, int height);
    // Dialog units in pixels of the dialog font.
    QRect Rect(int x, int y, int width, int height) const;
    // Creates a control of type T with the text, places it and names it after its id.
    template <typename T>
    T* Add(int id, const QString& text, int x, int y, int width, int height) const
    {
        auto* control = new T(dialog_);
        Place(control, id, text, x, y, width, height);
        return control;
    }
    // Places a control made elsewhere (its parent becomes the dialog).
    void Place(QWidget* control, int id, const QString& text, int x, int y, int width, int height) const;
    QWidget* Dialog() const { return dialog_; }

private:
    QWidget* dialog_;
    int baseX_ = 6;
    int baseY_ = 13;
};

// The control with the given id among the dialog's children; null when it has none.
QWidget* GetDlgItem(const QWidget* dialog, int id);
// A control's id (its object name as a number); 0 when it has none.
int GetDlgCtrlID(const QWidget* control);

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

using ModalHook = std::function<int(QDialog&)>;
// Installs the hook that answers every RunModal; returns the one replaced.
ModalHook SetModalHook(ModalHook hook);
// Runs the dialog modally (or through the hook) and returns its result.
int RunModal(QDialog& dialog);

}  // namespace ui
