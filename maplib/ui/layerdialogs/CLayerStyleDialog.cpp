#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace {

CLayerStyleDialog::ModalHook& Hook()
{
    static CLayerStyleDialog::ModalHook hook;
    return hook;
}

}  // namespace

CLayerStyleDialog::ModalHook CLayerStyleDialog::SetModalHook(ModalHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

CLayerStyleDialog::CLayerStyleDialog(int dialogId, QWidget* parent) : dialogId_(dialogId), parent_(parent) {}

CLayerStyleDialog::Field CLayerStyleDialog::MakeField(const QString& label, std::int64_t value, std::int64_t minimum,
                                                      std::int64_t maximum)
{
    form_.push_back(value);
    return {label, nullptr, minimum, maximum};
}

int CLayerStyleDialog::DoModal()
{
    if (Hook())
        return Hook()(*this);
    QDialog dialog(parent_);
    auto* layout = new QFormLayout(&dialog);
    form_.clear();
    form_.reserve(32);
    std::vector<Field> fields = Fields();
    for (std::size_t k = 0; k < fields.size() && k < form_.size(); ++k)
        fields[k].value = &form_[k];
    std::vector<QSpinBox*> boxes;
    for (const Field& field : fields) {
        auto* box = new QSpinBox(&dialog);
        // A spin box holds an int: the ranges of the fields fit in it.
        box->setRange(static_cast<int>(std::max<std::int64_t>(field.minimum, INT32_MIN)),
                      static_cast<int>(std::min<std::int64_t>(field.maximum, INT32_MAX)));
        box->setValue(static_cast<int>(std::clamp(*field.value, field.minimum, field.maximum)));
        layout->addRow(field.label, box);
        boxes.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    for (std::size_t k = 0; k < fields.size(); ++k)
        *fields[k].value = boxes[k]->value();
    Accept();
    return IDOK;
}
