#pragma once

#include "platform/forms/Interaction.h"

#include <QString>
#include <utility>

namespace forms {

// The common dialog control of a form, for picking a file to open or a name to save under: the page
// sets its properties, calls ShowOpen or ShowSave, then reads FileName and FileTitle. The dialog itself
// goes through the Interaction service (scripted in tests).
class CommonDialog {
public:
    explicit CommonDialog(QString name = QStringLiteral("CommonDialog")) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }

    QString DialogTitle;
    // VB's filter: "설명|*.jpg|All|*.*" pairs.
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString DefaultExt;
    // The proposed name before the dialog; the chosen file's full path after it (empty after Cancel).
    QString FileName;
    // The chosen file's name without its folder (empty after Cancel).
    QString FileTitle;
    // When set, Cancel is VB's error 32755 ("Cancel was selected."), FileName and FileTitle unchanged.
    bool CancelError = false;

    void ShowOpen();
    void ShowSave();

private:
    void Finish(const FileDialogResult& result);
    FileDialogRequest Request() const;

    QString name_;
};

}  // namespace forms
