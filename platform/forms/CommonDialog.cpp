/*
 * Copies the dialog properties into a request, passes it to the Interaction service, and writes
 * the outcome back into the file name properties.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/vb/VbRuntime.h"

namespace forms {

FileDialogRequest CommonDialog::Request() const
{
    FileDialogRequest request;
    request.title = DialogTitle;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.initDir = InitDir;
    request.fileName = FileName;
    request.defaultExt = DefaultExt;
    return request;
}

void CommonDialog::Finish(const FileDialogResult& result)
{
    if (result.cancelled) {
        // The error is thrown before either name is touched, so a caller that catches it still has
        // the previous values.
        if (CancelError)
            throw vb::VbError(32755, QStringLiteral("Cancel was selected."));
        FileName.clear();
        FileTitle.clear();
        return;
    }
    FileName = result.fileName;
    FileTitle = result.fileTitle;
}

void CommonDialog::ShowOpen() { Finish(ui().ShowOpen(Request())); }

void CommonDialog::ShowSave() { Finish(ui().ShowSave(Request())); }

}  // namespace forms
