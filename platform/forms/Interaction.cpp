#include "platform/forms/Interaction.h"

#include "platform/forms/Form.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/forms/TypedInput.h"
#include "platform/forms/WaitCursor.h"
#include "platform/forms/Waits.h"
#include "platform/forms/WindowKeyboard.h"
#include "platform/vb/VbDispatch.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>

#include <unistd.h>

namespace forms {

namespace {

std::unique_ptr<Interaction>& installed()
{
    static std::unique_ptr<Interaction> service;
    return service;
}

QString titleOrApp(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

// The window a box or dialog belongs to and opens centred on: the active window (between two boxes of one
// command, the window the command acted in), else (the program not active, say after a long step) the
// owner of the program's windows when it is shown.
QWidget* dialogParent()
{
    if (QWidget* window = WindowOfCommand())
        return window;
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
    // Every call shows a box or a dialog over the active window, which takes the keyboard for a while:
    // the command gives it back where it last named a cell there (vb::RequestKeyboard), or in a window
    // shown that the active one owns (a page of the frame whose menu or tool bar started the command: the
    // box tells about the page's cell).
    const QWidget* over = dialogParent();
    const QWidget* window = over ? over->window() : nullptr;
    vb::NoteProgramActed(window);
    vb::NoteUserTold();
    if (window)
        for (const QWidget* owned : QApplication::topLevelWidgets())
            if (owned != window && owned->isVisible() && owned->parentWidget() && owned->parentWidget()->window() == window)
                vb::NoteOwnedWindowActed(owned);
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

// A message box that opens centred on the window it belongs to with the window manager's frames counted
// (its own title bar and its owner's), inside the frame's client area where the program keeps its
// windows. Placed as it is shown, once it has taken its size.
class PlacedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            return;
        PlaceWindow(*this, {.anchor = WindowPlace::Anchor::CentredOn, .owner = owner, .area = WindowArea(), .placed = true});
    }
};

// A program started by a test, whose boxes nobody sees (the offscreen platform), tells them in the file
// that BORVANE_MESSAGE_TRANSCRIPT names: one line a box, "<title>: <text>", its line breaks blanks,
// appended before the box waits for its answer.
void NoteInTranscript(const QString& title, const QString& prompt)
{
    const QString path = qEnvironmentVariable("BORVANE_MESSAGE_TRANSCRIPT");
    if (path.isEmpty())
        return;
    QString line = title + QStringLiteral(": ") + prompt;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + u'\n').toUtf8());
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
    const NormalCursor pointer;
    // On the heap, watched: should its parent window go while the box waits, the box goes with it
    // instead of being freed off this stack.
    QPointer<QMessageBox> owned(new PlacedMessageBox(dialogParent()));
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
    case vbSaveDiscardCancel:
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
    if (ButtonsOf(style) == vbSaveDiscardCancel) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("저장"));
        box.button(QMessageBox::No)->setText(QStringLiteral("저장 안 함"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("취소"));
    }
    const std::size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    KeepTitleWhole(box);
    NoteInTranscript(box.windowTitle(), prompt);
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
    const NormalCursor pointer;
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), titleOrApp(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

namespace {

// The longest file name, in bytes, the folder takes (255 where the system does not say).
long NameMaxOf(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : 255;
}

// Qt's open and save dialogs as the program wants them. Qt reads a name field holding a '"' as a list
// of quoted names and keeps the quoted parts (`q"uo'te` gave `uo'te` to save under, and opening
// `.../q"uo'te/q"uo'te.mdb` looked for "q"); here such a name is taken as typed. Qt also greys out the
// save button, without a word, for a name longer than the folder takes; here the button stays and
// pressing it says the limit, the dialog staying open for a shorter name. A save dialog given a limit
// of its own (`maxNameBytes`) says that one the same way.
class TypedNameDialog : public QFileDialog {
public:
    TypedNameDialog(QWidget* parent, const FileDialogRequest& request, AcceptMode mode)
        : QFileDialog(parent, request.title, startPath(request), QtFilterOf(request.filter)),
          maxNameBytes_(mode == AcceptSave ? request.maxNameBytes : 0)
    {
        setAcceptMode(mode);
        setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
        if (mode == AcceptSave && !request.defaultExt.isEmpty())
            setDefaultSuffix(request.defaultExt);
        nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        okButton_ = buttons ? buttons->button(mode == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                            : nullptr;
        // After Qt's own handler of the field, which sets the button first (by its reading of quotes).
        if (nameEdit_ && okButton_)
            connect(nameEdit_, &QLineEdit::textChanged, this, [this] {
                const QString path = TypedPath();
                if (LimitPassed(path) > 0 || (nameEdit_->text().contains(u'"') && QFileInfo::exists(path)))
                    okButton_->setEnabled(true);
            });
    }

    // The file chosen: the name as typed when this dialog took it, else Qt's choice.
    QString Chosen() const
    {
        if (!typedChoice_.isEmpty())
            return typedChoice_;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }

    void accept() override
    {
        const QString path = TypedPath();
        if (path.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        if (const long limit = LimitPassed(path); limit > 0) {
            MsgBox(QStringLiteral("파일 이름이 너무 깁니다.\r\n이름은 %1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(limit).arg(limit / 3),
                   vbInformation, QStringLiteral("정보"));
            return;
        }
        if (!nameEdit_->text().contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            nameEdit_->clear();
            return;
        }
        if (acceptMode() == AcceptOpen && !info.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(info.fileName()));
            return;
        }
        if (acceptMode() == AcceptSave && info.exists() && !testOption(QFileDialog::DontConfirmOverwrite) &&
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        typedChoice_ = path;
        QDialog::accept();
    }

private:
    // The path the name field names: a relative name in the dialog's folder, the default suffix added
    // to a name without one, as Qt does; empty when the field is empty or not there.
    QString TypedPath() const
    {
        const QString typed = nameEdit_ ? nameEdit_->text() : QString();
        if (typed.isEmpty())
            return QString();
        QString path = QFileInfo(typed).isAbsolute() ? typed : directory().absolutePath() + u'/' + typed;
        if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(u'.'))
            path += u'.' + defaultSuffix();
        return path;
    }

    // The limit, in bytes, a name to save under passes (0: none): the dialog's own for the name without
    // its extension, else the folder's for the whole file name.
    long LimitPassed(const QString& path) const
    {
        if (path.isEmpty() || acceptMode() != AcceptSave)
            return 0;
        const QFileInfo info(path);
        const QString name = info.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        if (maxNameBytes_ > 0 && QFile::encodeName(dot < 0 ? name : name.left(dot)).size() > maxNameBytes_)
            return maxNameBytes_;
        const long folderLimit = NameMaxOf(info.path());
        return QFile::encodeName(name).size() > folderLimit ? folderLimit : 0;
    }

    long maxNameBytes_ = 0;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QString typedChoice_;
};

// The dialog shown and answered: the chosen file, or nothing when it was cancelled.
FileDialogResult ShowFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    const HandlerWait wait;
    const NormalCursor pointer;
    TypedNameDialog dialog(dialogParent(), request, mode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return resultOf(dialog.Chosen());
}

}  // namespace

FileDialogResult QtInteraction::ShowOpen(const FileDialogRequest& request)
{
    return ShowFileDialog(request, QFileDialog::AcceptOpen);
}

FileDialogResult QtInteraction::ShowSave(const FileDialogRequest& request)
{
    return ShowFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<QColor> QtInteraction::ShowColor(const QColor& initial)
{
    const HandlerWait wait;
    const NormalCursor pointer;
    const QColor c = QColorDialog::getColor(initial, dialogParent());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtInteraction::ShowFont(const QFont& initial)
{
    const HandlerWait wait;
    const NormalCursor pointer;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, dialogParent());
    if (!ok)
        return std::nullopt;
    return f;
}

}  // namespace forms
