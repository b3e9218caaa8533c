/*
 * Lays out dialogs from dialog units and runs them. The constructor measures the font first, and
 * the sizes and positions given later are converted with the two base units it stores. Control ids
 * live in the object names, which Place writes and GetDlgItem and GetDlgCtrlID read back. RunModal
 * hands the dialog to the installed hook, or to Qt's own modal loop when there is none.
 */
#include "maplib/ui/DialogTemplate.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace ui {

DialogTemplate::DialogTemplate(QWidget* dialog, const QString& caption, const QString& face, int points, int width,
                               int height)
    : dialog_(dialog)
{
    QFont font(face);
    font.setPointSize(points);
    dialog_->setFont(font);
    dialog_->setWindowTitle(caption);
    const QFontMetrics metrics(font);
    // The average width of the letters, as the window system measures its dialog base unit.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves the width per letter pair, rounding to nearest: an advance of 364 for the 52 letters
    // gives 14, then 15 / 2 = 7. The lower bound of 1 keeps positions from collapsing to zero.
    baseX_ = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
    dialog_->setFixedSize(Rect(0, 0, width, height).size());
}

QRect DialogTemplate::Rect(int x, int y, int width, int height) const
{
    return {x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8};
}

void DialogTemplate::Place(QWidget* control, int id, const QString& text, int x, int y, int width, int height) const
{
    // Reparents only when needed, because setParent hides a widget that was visible.
    if (control->parentWidget() != dialog_)
        control->setParent(dialog_);
    control->setGeometry(Rect(x, y, width, height));
    // Controls with id 0 or -1 get no name here, so they can't be looked up by id.
    if (id != 0 && id != -1)
        control->setObjectName(QString::number(id));
    // An empty text leaves whatever the control already shows.
    if (text.isEmpty())
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

QWidget* GetDlgItem(const QWidget* dialog, int id)
{
    return dialog ? dialog->findChild<QWidget*>(QString::number(id)) : nullptr;
}

int GetDlgCtrlID(const QWidget* control)
{
    bool ok = false;
    const int id = control ? control->objectName().toInt(&ok) : 0;
    return ok ? id : 0;
}

namespace {
ModalHook& Hook()
{
    static ModalHook hook;
    return hook;
}
}  // namespace

// Returns the former hook so that a caller can put it back; an empty hook restores the ordinary
// modal loop.
ModalHook SetModalHook(ModalHook hook) { return std::exchange(Hook(), std::move(hook)); }

int RunModal(QDialog& dialog)
{
    if (Hook()) {
        // The hook may run another dialog of its own: it is out of force while it answers.
        ModalHook hook = Hook();
        return hook(dialog);
    }
    return dialog.exec();
}

}  // namespace ui
