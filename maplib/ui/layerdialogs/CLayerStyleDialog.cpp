/*
 * Runs a style dialog from start to end and supplies the control helpers that derived dialogs
 * build with. DoModal either hands the dialog to the installed hook or creates a window and calls
 * Build, Load and, on OK, Save through the window's onOK. The controls belong to that window, so
 * pointers to them kept by a derived class are valid only from Build until the run ends.
 */
#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"

#include "platform/forms/Interaction.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <utility>

namespace {

// The static lives inside a function so that it is constructed on first use, whatever the order of
// static initialisation.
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

CLayerStyleDialog::~CLayerStyleDialog() = default;

QLineEdit* CLayerStyleDialog::NumberEdit(const ui::DialogTemplate& dlg, int id, int x, int y, int width, int height)
{
    auto* edit = dlg.Add<QLineEdit>(id, QString(), x, y, width, height);
    // The pattern also matches an empty text, so readers of the edit must cope with one. The edit
    // owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

void CLayerStyleDialog::Label(const ui::DialogTemplate& dlg, const QString& text, int x, int y, int width)
{
    // The caller passes the control's own position: for a control at y 30 the label spans 20 to
    // 28, leaving 2 units between them.
    dlg.Add<QLabel>(-1, text, x, y - 10, width, 8);
}

void CLayerStyleDialog::Buttons(const ui::DialogTemplate& dlg, QRect ok, QRect cancel)
{
    auto* close = dlg.Add<QPushButton>(1, QStringLiteral("닫기"), ok.x(), ok.y(), ok.width(), ok.height());
    auto* drop = dlg.Add<QPushButton>(2, QStringLiteral("취소"), cancel.x(), cancel.y(), cancel.width(), cancel.height());
    close->setDefault(true);
    auto* window = static_cast<QDialog*>(dlg.Dialog());
    // accept is virtual, so this reaches CStyleDialogWindow::accept, where a Save that returns
    // false keeps the window open.
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::accept);
    QObject::connect(drop, &QPushButton::clicked, window, &QDialog::reject);
}

namespace {

// An icon list that reports every click, with −1 beside the items.
class SymbolListView : public QListWidget {
public:
    explicit SymbolListView(QWidget* parent) : QListWidget(parent) {}
    std::function<void(int)> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The list finishes its own handling of the release before the callback runs.
        QListWidget::mouseReleaseEvent(event);
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        if (onClick)
            onClick(item ? row(item) : -1);
    }
};

}  // namespace

QWidget* CLayerStyleDialog::SymbolList(const ui::DialogTemplate& dlg, int id, QRect area, const gdi::ImageList& images,
                                       std::function<void(int)> onClick)
{
    auto* list = new SymbolListView(dlg.Dialog());
    dlg.Place(list, id, QString(), area.x(), area.y(), area.width(), area.height());
    list->setViewMode(QListView::IconMode);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMovement(QListView::Static);
    list->setIconSize(QSize(32, 32));
    // Images are added in order, so the row passed to onClick is also the image's index.
    for (int i = 0; i < images.GetImageCount(); ++i)
        list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(images.Image(i))), QString::number(i)));
    list->onClick = std::move(onClick);
    return list;
}

std::int64_t CLayerStyleDialog::Number(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    bool ok = false;
    // An empty text or one too large for 64 bits fails to convert and counts as 0.
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : 0;
}

// value is written only on success. With a range of 0 to 255, both "300" and an empty edit bring
// up the message and leave value alone.
bool CLayerStyleDialog::RangeChecked(QLineEdit* edit, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    bool ok = false;
    const qlonglong typed = edit->text().trimmed().toLongLong(&ok);
    if (ok && typed >= low && typed <= high) {
        value = typed;
        return true;
    }
    forms::MsgBox(QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high), forms::vbExclamation);
    edit->setFocus();
    edit->selectAll();
    return false;
}

int CLayerStyleDialog::DoModal()
{
    if (Hook()) {
        // Calling a copy keeps the function alive even if the hook itself installs another one
        // through SetModalHook.
        ModalHook hook = Hook();
        return hook(*this);
    }
    window_ = std::make_unique<CStyleDialogWindow>(parent_);
    window_->setObjectName(QString::number(dialogId_));
    // Build must come before Load, which fills the controls that Build creates.
    Build(window_.get());
    Load();
    window_->onOK = [this] { return Save(); };
    const int result = ui::RunModal(*window_);
    window_.reset();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}
