#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>

// Every message box, input box and common dialog of the program goes through one Interaction service.
// The program installs the Qt one; tests install a scripted one that answers from a queue.
namespace forms {

// Buttons, icons and default button of a message box, combined by adding, with VB's values.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button a message box was answered with.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline int ButtonsOf(int style) { return style & 0x0F; }
inline int IconOf(int style) { return style & 0xF0; }

// A file open or save dialog as the pages ask for it.
struct FileDialogRequest {
    QString title;
    QString filter;       // "설명|*.mdb|All|*.*" pairs, as the pages write them
    QString initDir;
    QString fileName;     // proposed name
    QString defaultExt;
    int filterIndex = 1;
    // A save dialog's longest name, in bytes, not counting its extension (from the name's last dot), for
    // a name the caller builds more on (a project's folder and database are made from it): a longer one
    // is refused in the dialog with this limit told. 0: only the folder's own limit for a file name.
    int maxNameBytes = 0;
};

struct FileDialogResult {
    bool cancelled = true;
    QString fileName;     // full path of the chosen file
    QString fileTitle;    // its name without the folder
};

class Interaction {
public:
    virtual ~Interaction() = default;
    // Returns one of MsgBoxResult. An empty title means the program's title.
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // Returns the typed text, or the empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual FileDialogResult ShowOpen(const FileDialogRequest& request) = 0;
    virtual FileDialogResult ShowSave(const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> ShowColor(const QColor& initial) = 0;
    virtual std::optional<QFont> ShowFont(const QFont& initial) = 0;
};

// The service in force (the Qt one unless another was installed).
Interaction& ui();
// Installs a service and returns the one it replaces (nullptr for the built-in Qt service).
std::unique_ptr<Interaction> SetInteraction(std::unique_ptr<Interaction> service);

// True while a message box of the Qt service has not yet returned to the handler that showed it: after
// its button is pressed, its loop may still run events that came in with the press. A toolbar or menu
// command arriving then is dropped, since it could close the very window whose handler waits on the box.
bool MessageBoxOnStack();

// The program's title, the default caption of message and input boxes.
QString AppTitle();

// Shorthands with VB's defaults.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// The dialogs on screen, with Qt widgets. When the environment variable BORVANE_MESSAGE_TRANSCRIPT names
// a file, each message box is also written there as it is shown (a line "<title>: <text>"), for a test
// that runs the program as a process of its own, offscreen, where no one sees the box.
class QtInteraction : public Interaction {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    FileDialogResult ShowOpen(const FileDialogRequest& request) override;
    FileDialogResult ShowSave(const FileDialogRequest& request) override;
    std::optional<QColor> ShowColor(const QColor& initial) override;
    std::optional<QFont> ShowFont(const QFont& initial) override;
};

// Turns a VB or MFC filter ("Access 파일 (*.mdb)|*.mdb|모든 파일|*.*", an MFC one ending with "||") into
// Qt's form, each description shown once with its patterns ("Access 파일 (*.mdb);;모든 파일 (*.*)").
QString QtFilterOf(const QString& vbFilter);

}  // namespace forms
