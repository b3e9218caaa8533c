// The layer control dialog (1000 "레이어 정보"): the layers of a layer table in a list that previews
// their styles and toggles their switches, with the drawing-scale range, the drawing order, the
// symbol bitmaps, apply, save and save-as. Every edit goes to a working copy of the table; the live
// table takes the records and symbols on "적용" and "닫기" only.
#pragma once

#include "maplib/ui/layerdialogs/GeLayerListCtrl.h"

#include <QDialog>

#include <memory>

class CGeoXLayerManager;

class GeLayerControlDlg : public QDialog {
public:
    static constexpr int IDD = 1000;
    GeLayerControlDlg(QWidget* parent, CGeoXLayerManager* layerManager);
    ~GeLayerControlDlg() override;

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    void OnApplay();
    void OnSave();
    void OnSaveAs();
    void OnVisibleRange();
    void OnMoveUp();
    void OnMoveDown();
    void OnBitmapEdit();
    // The working copy the list shows.
    CGeoXLayerManager* WorkingCopy() const { return m_pCopy.get(); }

    CGeoXLayerManager* m_pLayerManager;
    GeLayerListCtrl m_List;

protected:
    void accept() override;

private:
    void RepaintOwner();
    void Move(int step);
    std::unique_ptr<CGeoXLayerManager> m_pCopy;
};
