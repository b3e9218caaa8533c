// The memo manager (dialog 163 "사용자 메모 관리자"), modeless over the map window: lists the tool's
// memos with title, icon and show state, and changes their content, deletes them, moves one to a
// clicked position, centres the map on one, shows or collapses them, and sends the selected ones to
// the map window's host as one text message (WM_SAVEANNO).
#pragma once

#include "maplib/ui/memos/CAnnoListCtrl.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CDrawAnnoObj;
class CGeoTessalyTool;
class QPlainTextEdit;
class QPushButton;

class CAnnoManagerDlg : public QDialog {
public:
    static constexpr int IDD = 163;
    explicit CAnnoManagerDlg(QWidget* parent);
    ~CAnnoManagerDlg() override;

    // Builds the list (the tool sets m_pAnnoList and m_pTool first).
    void Create();
    // Closes the dialog: the tool leaves the move-memo mode and forgets the dialog.
    void DestroyWindow();
    // Cuts the dialog off its tool (the tool is going away).
    void Detach();

    void RefreshList();
    void AddItem(CDrawAnnoObj* memo);
    void ChangePosition(double x, double y);

    void OnChangeContent();
    void OnDelete();
    void OnChangePos();
    void OnGoTo();
    void OnSaveToDB();
    void OnSelectAll();
    void OnDblclkList(int item, int subItem);
    void OnItemChangedList();

    // The records that "DB로 저장" sends for the given memos: key, title, content, icon, x, y, each
    // followed by "^" (a "^" inside a text goes as "＾").
    static std::string SaveText(const std::vector<const CDrawAnnoObj*>& memos);

    QPlainTextEdit* m_ContentBox = nullptr;
    CAnnoListCtrl m_List;
    std::vector<std::unique_ptr<CDrawAnnoObj>>* m_pAnnoList = nullptr;
    CGeoTessalyTool* m_pTool = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void PostNcDestroy();
    void InvalidateMap();
    CDrawAnnoObj* MemoOf(int item) const;
    QPushButton* m_btnChangePos = nullptr;
    bool m_bDestroyed = false;
};
