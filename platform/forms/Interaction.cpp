#include "platform/forms/Interaction.h"

#include "platform/forms/OwnerWindow.h"
#include "platform/forms/Waits.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStringList>

namespace forms {

namespace {

std::unique_ptr<Interaction>& installed()
{
    static std::unique_ptr<Interaction> service;
    return service;
}

QString titleOrApp(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

// The window a box or dialog belongs to and opens centred on: the active window, else (the program not
// active, say after a long step) the owner of the program's windows when it is shown.
QWidget* dialogParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* owner = OwnerWindow();
    return owner && owner->isVisible() ? owner : nullptr;
}

FileDialogResult resultOf(const QString& chosen)
{
    FileDialogResult r;
    if (chosen.isEmpty())
        return r;
    r.cancelled = false;
    r.fileName = chosen;
    r.fileTitle = QFileInfo(chosen).fileName();
    return r;
}

QString startPath(const FileDialogRequest& req)
{
    if (req.fileName.isEmpty())
        return req.initDir;
    if (req.initDir.isEmpty() || QFileInfo(req.fileName).isAbsolute())
        return req.fileName;
    return req.initDir + QLatin1Char('/') + req.fileName;
}

}  // namespace

Interaction& ui()
{
    static QtInteraction builtIn;
    auto& service = installed();
    return service ? *service : static_cast<Interaction&>(builtIn);
}

std::unique_ptr<Interaction> SetInteraction(std::unique_ptr<Interaction> service)
{
    std::swap(installed(), service);
    return service;
}

QString AppTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("BorvaneEditer") : name;
}

int MsgBox(const QString& prompt, int style, const QString& title) { return ui().MsgBox(prompt, style, title); }

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return ui().InputBox(prompt, title, defaultText);
}

QString QtFilterOf(const QString& vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        if (description.isEmpty())
            break;  // the end of an MFC list ("...||")
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        // Qt reads the patterns from the filter's last parentheses, or, without any, the filter itself.
        // A description that already ends with exactly these patterns, or that is only they, stands
        // alone; any other gets them added.
        const bool endsWithThem = description.endsWith(QStringLiteral("(%1)").arg(patterns));
        const bool isThem = description == patterns && !description.contains(QLatin1Char('('));
        out << (endsWithThem || isThem ? description : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// A short message makes a narrow box, whose title bar would cut the title ("B…er"): the box is made at
// least as wide as the title needs beside the title bar's icon and close button.
void KeepTitleWhole(QMessageBox& box)
{
    constexpr int kIconAndMargins = 40;
    constexpr int kCloseButton = 28;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kIconAndMargins + kCloseButton;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

int& boxesOnStack()
{
    static int depth = 0;
    return depth;
}

}  // namespace

bool MessageBoxOnStack() { return boxesOnStack() > 0; }

int QtInteraction::MsgBox(const QString& prompt, int style, const QString& title)
{
    struct OnStack {
        OnStack() { ++boxesOnStack(); }
        ~OnStack() { --boxesOnStack(); }
    } onStack;
    const HandlerWait wait;
    // On the heap, watched: should its parent window go while the box waits, the box goes with it
    // instead of being freed off this stack.
    QPointer<QMessageBox> owned(new QMessageBox(dialogParent()));
    QMessageBox& box = *owned;
    box.setWindowTitle(titleOrApp(title));
    box.setText(prompt);
    switch (IconOf(style)) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int vb; };
    std::vector<B> buttons;
    switch (ButtonsOf(style)) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    const std::size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    KeepTitleWhole(box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    delete owned.data();
    for (const auto& b : buttons)
        if (b.qt == answer)
            return b.vb;
    // Closed with Escape or the window's close box: the cancel-like button, else the only one.
    for (const auto& b : buttons)
        if (b.vb == vbCancel || b.vb == vbNo)
            return b.vb;
    return buttons.front().vb;
}

QString QtInteraction::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const HandlerWait wait;
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), titleOrApp(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

FileDialogResult QtInteraction::ShowOpen(const FileDialogRequest& request)
{
    const HandlerWait wait;
    return resultOf(QFileDialog::getOpenFileName(dialogParent(), request.title, startPath(request),
                                                 QtFilterOf(request.filter)));
}

FileDialogResult QtInteraction::ShowSave(const FileDialogRequest& request)
{
    const HandlerWait wait;
    QFileDialog dialog(dialogParent(), request.title, startPath(request), QtFilterOf(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return resultOf(dialog.selectedFiles().front());
}

std::optional<QColor> QtInteraction::ShowColor(const QColor& initial)
{
    const HandlerWait wait;
    const QColor c = QColorDialog::getColor(initial, dialogParent());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtInteraction::ShowFont(const QFont& initial)
{
    const HandlerWait wait;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, dialogParent());
    if (!ok)
        return std::nullopt;
    return f;
}

}  // namespace forms
