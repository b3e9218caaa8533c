// The memo content dialog (dialog 186 "내용변경 다이얼로그"), modal: title, content, icon and show
// flag of one memo, or with several memos (m_pAnno null) the show flag and icon of all of them.
#pragma once

#include <QDialog>
#include <QString>

class CBitmapPicker;
class CDrawAnnoObj;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class CAnnoEditDlg : public QDialog {
public:
    static constexpr int IDD = 186;
    explicit CAnnoEditDlg(QWidget* parent);

    // Prepares the controls (OnInitDialog) and runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    bool OnInitDialog();
    void OnOK();

    CDrawAnnoObj* m_pAnno = nullptr;
    CBitmapPicker* m_IconPicker = nullptr;
    QString m_strTitle;
    QString m_strContent;
    bool m_bShow = false;
    bool m_bShowChanged = false;
    bool m_bTitleChanged = false;
    bool m_bContentChanged = false;
    bool m_bIconChanged = false;

    QLineEdit* m_TitleEdit = nullptr;
    QPlainTextEdit* m_ContentEdit = nullptr;
    QCheckBox* m_ShowCheck = nullptr;

protected:
    void accept() override;
};
