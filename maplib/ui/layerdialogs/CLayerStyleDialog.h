// The common ground of the layer style dialogs: a modal run (DoModal, 1 for OK, 2 for cancel) over a
// plain form of labelled number fields. Tests, and any host that shows its own form, answer the
// run through the modal hook instead: the hook receives the dialog, may change its values, and
// returns the result.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

class CLayerStyleDialog {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    using ModalHook = std::function<int(CLayerStyleDialog&)>;
    // Installs a hook that answers every DoModal; returns the one it replaces (empty for none).
    static ModalHook SetModalHook(ModalHook hook);

    CLayerStyleDialog(int dialogId, QWidget* parent);
    virtual ~CLayerStyleDialog() = default;
    CLayerStyleDialog(const CLayerStyleDialog&) = delete;
    CLayerStyleDialog& operator=(const CLayerStyleDialog&) = delete;

    // The dialog resource number (1001 text, 1002 line, 1003 area, 1006 symbol, 1007 building,
    // 1008 FE-text).
    int DialogId() const { return dialogId_; }
    int DoModal();

protected:
    // One number field of the plain form, written back on OK only.
    struct Field {
        QString label;
        std::int64_t* value;
        std::int64_t minimum;
        std::int64_t maximum;
    };
    // The fields with their present numbers (kept in form_, which the fields point into).
    virtual std::vector<Field> Fields() = 0;
    // Takes the numbers of form_ back into the dialog's values.
    virtual void Accept() {}
    // Makes a field over a new slot of form_ holding value.
    Field MakeField(const QString& label, std::int64_t value, std::int64_t minimum, std::int64_t maximum);

    std::vector<std::int64_t> form_;

private:
    int dialogId_;
    QWidget* parent_;
};
