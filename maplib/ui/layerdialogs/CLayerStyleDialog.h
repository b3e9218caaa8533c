// The common ground of the layer style dialogs: a modal run (DoModal, 1 for OK, 2 for cancel) of a
// dialog built in code after its template. Each dialog builds its controls, shows its values in them
// and takes them back on "닫기" (OK); "취소" drops them. A hook installed with SetModalHook answers
// DoModal instead (the hook may change the dialog's values); without one the built dialog runs
// through ui::RunModal, whose own hook lets a test drive the controls.
#pragma once

#include "maplib/ui/DialogTemplate.h"
#include "platform/gdi/Dc.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

// The window of a running style dialog: OK runs the dialog's check first.
class CStyleDialogWindow : public QDialog {
public:
    explicit CStyleDialogWindow(QWidget* parent) : QDialog(parent) {}
    std::function<bool()> onOK;

protected:
    void accept() override
    {
        if (!onOK || onOK())
            QDialog::accept();
    }
};

class CLayerStyleDialog {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    using ModalHook = std::function<int(CLayerStyleDialog&)>;
    // Installs a hook that answers every DoModal; returns the one it replaces (empty for none).
    static ModalHook SetModalHook(ModalHook hook);

    CLayerStyleDialog(int dialogId, QWidget* parent);
    virtual ~CLayerStyleDialog();
    CLayerStyleDialog(const CLayerStyleDialog&) = delete;
    CLayerStyleDialog& operator=(const CLayerStyleDialog&) = delete;

    // The dialog resource number (1001 text, 1002 line, 1003 area, 1005 visible range, 1006 symbol,
    // 1007 building, 1008 FE-text).
    int DialogId() const { return dialogId_; }
    int DoModal();
    // The window while the dialog runs (null otherwise).
    CStyleDialogWindow* Window() const { return window_.get(); }

protected:
    // Builds the dialog's template (caption, font, size, controls) on the window.
    virtual void Build(QDialog* window) = 0;
    // Shows the values in the controls (OnInitDialog's data exchange).
    virtual void Load() = 0;
    // Takes the controls' values back; false keeps the dialog open.
    virtual bool Save() = 0;
    // The list of symbols of the symbol and text dialogs: an icon view of the images, numbered.
    static QWidget* SymbolList(const ui::DialogTemplate& dlg, int id, QRect area, const gdi::ImageList& images,
                               std::function<void(int)> onClick);
    // A number edit that takes digits only.
    static QLineEdit* NumberEdit(const ui::DialogTemplate& dlg, int id, int x, int y, int width, int height);
    // A label above a control at (x, y).
    static void Label(const ui::DialogTemplate& dlg, const QString& text, int x, int y, int width = 80);
    // The close and cancel buttons.
    static void Buttons(const ui::DialogTemplate& dlg, QRect ok, QRect cancel);
    // A number of an edit, held to the given range; false (with the platform's range message and the
    // edit selected) when it lies outside.
    static bool RangeChecked(QLineEdit* edit, std::int64_t low, std::int64_t high, std::int64_t& value);
    static std::int64_t Number(const QLineEdit* edit);

private:
    int dialogId_;
    QWidget* parent_;
    std::unique_ptr<CStyleDialogWindow> window_;
};
