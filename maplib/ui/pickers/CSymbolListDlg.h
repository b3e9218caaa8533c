// The symbol list (dialog 1004 "Symbol List Dialog"): the images of a 32 × 32 image list numbered
// from 0; "추가" adds a bitmap file chosen with the preview file dialog (a 16 × 16 one centred in a
// white 32 × 32 square), "삭제" removes the selected image. The caller fills m_ImageList before
// DoModal and reads it afterwards.
#pragma once

#include "platform/gdi/Dc.h"

#include <QDialog>

class QListWidget;

class CSymbolListDlg : public QDialog {
public:
    static constexpr int IDD = 1004;
    explicit CSymbolListDlg(QWidget* parent = nullptr);
    int DoModal();
    bool OnInitDialog();
    void OnAdd();
    void OnRemove();
    void RebuildList();

    gdi::ImageList m_ImageList;
    QListWidget* m_List = nullptr;
};
