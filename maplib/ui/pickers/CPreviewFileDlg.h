// The file-open dialog with a picture preview: the standard file dialog with a pane beside its
// controls (template 101) in which CDIBStatic shows the bitmap file selected.
#pragma once

#include "maplib/ui/pickers/CDIBStatic.h"

#include <QFileDialog>

class CPreviewFileDlg : public QFileDialog {
public:
    // filter in the class library's form: "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||".
    CPreviewFileDlg(bool open, const char* defaultExtension, const char* fileName, unsigned flags, const char* filter,
                    QWidget* parent);
    // Runs the dialog; IDOK with a file chosen, else IDCANCEL.
    int DoModal();
    // The chosen file's full path.
    QString GetPathName() const;
    void OnFileNameChange(const QString& path);
    void OnFolderChange();

    CDIBStatic* m_DIBStaticCtrl = nullptr;
};

