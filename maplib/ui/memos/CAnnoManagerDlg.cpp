/*
 * Shows the tool's memos as list rows and turns button clicks and double clicks into changes on
 * them. Each row carries the address of its memo as item data, so a command goes from the selected
 * rows through MemoOf to the memos, changes them in place and then asks the map window to repaint.
 * The memos belong to the vector behind m_pAnnoList, and rows merely borrow them. The tool pointer
 * and that vector must be set before Create, because RefreshList does nothing without them.
 * Closing, rejecting and deleting the dialog all lead to PostNcDestroy, which releases the tool
 * once.
 */
#include "maplib/ui/memos/CAnnoManagerDlg.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/memos/CAnnoEditDlg.h"
#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/pickers/CBitmapPicker.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/ui/tools/ToolHost.h"
#include "platform/forms/Interaction.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

const QString NothingSelected = QStringLiteral("선택된 항목이 없습니다.");
const QString NothingSelectedBang = QStringLiteral("선택된 항목이 없습니다.!");
const QString OnlyOne = QStringLiteral("하나의 항목만 선택하여 주십시요..!");

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A text field of a saved record: a "^" inside it goes as the full-width "＾".
std::string Field(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '^')
            out += "＾";
        else
            out += c;
    }
    return out;
}

std::string Fixed3(double value)
{
    // std::to_chars ignores the locale, so the decimal separator is a point on every system: 127.5
    // becomes "127.500". It writes no terminator, hence the string is cut at result.ptr.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

CAnnoManagerDlg::CAnnoManagerDlg(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setModal(false);
    const ui::DialogTemplate dlg(this, QStringLiteral("사용자 메모 관리자"), QStringLiteral("굴림"), 9, 186, 206);
    dlg.Place(&m_List, 1015, QString(), 7, 7, 172, 92);
    dlg.Add<QGroupBox>(-1, QStringLiteral("내용"), 7, 102, 172, 52);
    m_ContentBox = dlg.Add<QPlainTextEdit>(1004, QString(), 13, 113, 160, 36);
    m_ContentBox->setReadOnly(true);
    auto* change = dlg.Add<QPushButton>(1010, QStringLiteral("내용변경"), 7, 160, 54, 14);
    auto* remove = dlg.Add<QPushButton>(1007, QStringLiteral("지우기"), 66, 160, 54, 14);
    m_btnChangePos = dlg.Add<QPushButton>(1011, QStringLiteral("위치변경"), 125, 160, 54, 14);
    m_btnChangePos->setCheckable(true);
    auto* go = dlg.Add<QPushButton>(1014, QStringLiteral("위치찾기(&G)"), 7, 185, 54, 14);
    auto* save = dlg.Add<QPushButton>(1016, QStringLiteral("DB로 저장(&D)"), 66, 185, 54, 14);
    auto* close = dlg.Add<QPushButton>(2, QStringLiteral("닫기(&C)"), 125, 185, 54, 14);
    close->setDefault(true);
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from the close button.
    for (QPushButton* button : {change, remove, m_btnChangePos, go, save})
        button->setAutoDefault(false);
    // The position button keeps its checked look only through OnChangePos.
    connect(change, &QPushButton::clicked, this, [this] { OnChangeContent(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    // Qt has already toggled the checkable button when clicked arrives. The lambda undoes that
    // toggle, and OnChangePos then sets the look from the tool's mode and the selection.
    connect(m_btnChangePos, &QPushButton::clicked, this, [this] {
        m_btnChangePos->setChecked(!m_btnChangePos->isChecked());
        OnChangePos();
    });
    connect(go, &QPushButton::clicked, this, [this] { OnGoTo(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveToDB(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    m_List.SetSortAscending(true);
    m_List.onItemChanged = [this] { OnItemChangedList(); };
    m_List.onDblClk = [this](int item, int subItem) { OnDblclkList(item, subItem); };
}

CAnnoManagerDlg::~CAnnoManagerDlg() { PostNcDestroy(); }

void CAnnoManagerDlg::Create() { RefreshList(); }

// The order matters. The change handler goes first, so that emptying the list cannot call back
// into OnItemChangedList. The tool pointer is cleared before DestroyWindow, so PostNcDestroy no
// longer touches the tool. The image list belongs to the tool, so the list control has to let go
// of it here.
void CAnnoManagerDlg::Detach()
{
    m_List.onItemChanged = nullptr;
    m_pTool = nullptr;
    m_pAnnoList = nullptr;
    m_List.DeleteAllItems();
    m_List.SetSmallImageList(nullptr);
    DestroyWindow();
}

// Reached from DestroyWindow and again from the destructor; the flag makes the second pass do
// nothing.
void CAnnoManagerDlg::PostNcDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_pTool) {
        if (m_pTool->GetMode() == MODE_MOVEMEMO)
            m_pTool->SetMode(m_pTool->m_pViewPort->m_hWnd, MODE_SELECT);
        // The tool may already point to another manager dialog, and that pointer must survive.
        if (m_pTool->m_pAnnoDlg == this)
            m_pTool->m_pAnnoDlg = nullptr;
    }
}

// The flag is read before PostNcDestroy sets it, so deletion is scheduled only on the first call.
// It is deferred with deleteLater because the call can come from a click handler or close event of
// this same dialog, which still has to return into it.
void CAnnoManagerDlg::DestroyWindow()
{
    const bool first = !m_bDestroyed;
    PostNcDestroy();
    hide();
    if (first)
        deleteLater();
}

void CAnnoManagerDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
    DestroyWindow();
}

void CAnnoManagerDlg::reject()
{
    QDialog::reject();
    DestroyWindow();
}

void CAnnoManagerDlg::InvalidateMap()
{
    if (m_pTool)
        maptools::InvalidateRect(m_pTool->m_pViewPort->m_hWnd, nullptr, false);
}

// Valid only while the memo is still in the vector: whoever erases a memo must also remove its
// row, as OnDelete does.
CDrawAnnoObj* CAnnoManagerDlg::MemoOf(int item) const { return reinterpret_cast<CDrawAnnoObj*>(m_List.GetItemData(item)); }

// ---- the list

void CAnnoManagerDlg::RefreshList()
{
    // Without the memo vector, the tool or its icons, the present rows and columns stay as they
    // are.
    if (!m_pAnnoList || !m_pTool || !m_pTool->m_pAnnoIcons)
        return;
    m_List.DeleteAllItems();
    // The remaining columns move down after each deletion, so index 0 is removed until the call
    // reports that none is left.
    while (m_List.DeleteColumn(0)) {
    }
    m_List.SetSmallImageList(m_pTool->m_pAnnoIcons.get());
    m_List.AddColumn(QStringLiteral("제 목"), 0, 200, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, LVCFMT_CENTER);
    m_List.AddColumn(QStringLiteral("표 시"), 1, 70, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, LVCFMT_CENTER);
    for (const auto& memo : *m_pAnnoList)
        AddItem(memo.get());
    m_List.SetHighlightType(2);
    m_List.m_nToolTipMode = 0;
}

void CAnnoManagerDlg::AddItem(CDrawAnnoObj* memo)
{
    if (!memo)
        return;
    // The list sorts, so the row may not land at the requested end position. The second column is
    // therefore written at the index that InsertItem returns.
    const int item = m_List.InsertItem(m_List.GetItemCount(), Text(memo->m_strTitle), memo->m_nIcon,
                                       reinterpret_cast<std::uintptr_t>(memo));
    m_List.SetItemText(item, 1, memo->m_bCollapsed ? QStringLiteral("아니오") : QStringLiteral("예"));
}

void CAnnoManagerDlg::OnItemChangedList()
{
    // With several rows selected the box keeps the text it had; only an empty selection clears it.
    const std::vector<int> selected = m_List.SelectedItems();
    if (selected.empty())
        m_ContentBox->clear();
    else if (selected.size() == 1)
        if (const CDrawAnnoObj* memo = MemoOf(selected.front()))
            m_ContentBox->setPlainText(Text(memo->m_strContent));
}

void CAnnoManagerDlg::OnSelectAll() { m_List.OnSelectAll(); }

// ---- commands

void CAnnoManagerDlg::OnChangeContent()
{
    CAnnoEditDlg dialog(this);
    dialog.m_IconPicker->m_pTool = m_pTool;
    const std::vector<int> selected = m_List.SelectedItems();
    if (selected.empty()) {
        forms::MsgBox(NothingSelectedBang, forms::vbOKOnly);
        return;
    }
    // A single memo is handed to the edit dialog; with several selected it gets null, since there
    // is no one memo to stand for them all.
    dialog.m_pAnno = selected.size() == 1 ? MemoOf(selected.front()) : nullptr;
    if (dialog.DoModal() != ui::IDOK)
        return;
    // Memo addresses are collected instead of row numbers, because RefreshList below rebuilds the
    // rows and may order them differently.
    std::vector<CDrawAnnoObj*> memos;
    for (int item : selected)
        if (CDrawAnnoObj* memo = MemoOf(item))
            memos.push_back(memo);
    // Only fields flagged as changed are written. If three memos are selected and just the icon
    // was changed, each keeps its own title, content and show state.
    for (CDrawAnnoObj* memo : memos) {
        if (dialog.m_bTitleChanged)
            memo->m_strTitle = dialog.m_strTitle.toStdString();
        if (dialog.m_bContentChanged) {
            memo->m_strContent = dialog.m_strContent.toStdString();
            // The balloon height in CalcPoints comes from m_nLines, so it has to be recounted
            // whenever the content changes.
            memo->m_nLines = CDrawAnnoObj::LinesOf(memo->m_strContent);
        }
        if (dialog.m_bShowChanged)
            memo->m_bCollapsed = dialog.m_bShow ? 0 : 1;
        if (dialog.m_bIconChanged)
            memo->m_nIcon = dialog.m_IconPicker->GetBitmap();
    }
    RefreshList();
    if (memos.size() == 1) {
        // The edited memo stays selected, wherever the sort has put it.
        for (int item = 0; item < m_List.GetItemCount(); ++item)
            m_List.SetItemState(item, MemoOf(item) == memos.front() ? LVIS_SELECTED : 0, 0xFFFF);
        OnItemChangedList();
    }
    InvalidateMap();
}

void CAnnoManagerDlg::OnDelete()
{
    const int count = m_List.GetItemCount();
    bool asked = false;
    int deleted = 0;
    // The index moves on only past a row that stays, because deleting one shifts the next into its
    // place. With A, B, C and the first two selected, A and then B are deleted at index 0, and C
    // is passed there. The seen counter limits the loop to the original number of rows.
    for (int item = 0, seen = 0; seen < count && item < m_List.GetItemCount(); ++seen) {
        if (!m_List.GetItemState(item, LVIS_SELECTED)) {
            ++item;
            continue;
        }
        // The question comes once, at the first selected row, before anything is deleted;
        // cancelling therefore leaves every memo in place.
        if (!asked) {
            asked = true;
            if (forms::MsgBox(QStringLiteral("메모가 삭제됩니다."), forms::vbOKCancel) != forms::vbOK)
                return;
        }
        CDrawAnnoObj* memo = MemoOf(item);
        if (memo && m_pAnnoList) {
            // The tool must drop its editors and its selection for this memo first, since the
            // erase below destroys the object they refer to.
            if (m_pTool) {
                m_pTool->ForgetEditorsOf(memo);
                if (m_pTool->m_pSelAnno == memo)
                    m_pTool->m_pSelAnno = nullptr;
            }
            const auto found = std::find_if(m_pAnnoList->begin(), m_pAnnoList->end(),
                                            [memo](const auto& held) { return held.get() == memo; });
            if (found != m_pAnnoList->end())
                m_pAnnoList->erase(found);
        }
        m_List.DeleteItem(item);
        ++deleted;
    }
    if (deleted > 0) {
        InvalidateMap();
        update();
        OnItemChangedList();
        return;
    }
    // Reached only when no row was selected, as a cancelled question has already returned.
    forms::MsgBox(NothingSelected, forms::vbOKOnly);
    OnItemChangedList();
}

void CAnnoManagerDlg::OnChangePos()
{
    if (!m_pTool)
        return;
    const gdi::HWND map = m_pTool->m_pViewPort->m_hWnd;
    // The tool's mode decides, not the button's look: a second click while a move is pending
    // cancels it.
    if (m_pTool->GetMode() == MODE_MOVEMEMO) {
        m_btnChangePos->setChecked(false);
        m_pTool->SetMode(map, MODE_SELECT);
        return;
    }
    const std::size_t selected = m_List.SelectedItems().size();
    if (selected > 1) {
        m_btnChangePos->setChecked(false);
        forms::MsgBox(OnlyOne, forms::vbOKOnly);
        return;
    }
    if (selected == 0) {
        m_btnChangePos->setChecked(false);
        forms::MsgBox(NothingSelectedBang, forms::vbOKOnly);
        return;
    }
    // The button is shown checked only here, after exactly one selected row has been established
    // and the mode has been set.
    m_pTool->SetMode(map, MODE_MOVEMEMO);
    m_btnChangePos->setChecked(true);
}

void CAnnoManagerDlg::ChangePosition(double x, double y)
{
    // An x of exactly 0 counts as no position: the memo stays where it is and the button keeps its
    // look.
    if (x == 0.0)
        return;
    m_btnChangePos->setChecked(false);
    // The selection is checked again because the dialog is modeless, and it may have changed since
    // OnChangePos started the move.
    const std::vector<int> selected = m_List.SelectedItems();
    if (selected.size() > 1) {
        forms::MsgBox(OnlyOne, forms::vbOKOnly);
        return;
    }
    if (selected.empty()) {
        forms::MsgBox(NothingSelectedBang, forms::vbOKOnly);
        return;
    }
    if (forms::MsgBox(QStringLiteral("위치를 변경하시겠습니까.?"), forms::vbYesNo) != forms::vbYes)
        return;
    if (CDrawAnnoObj* memo = MemoOf(selected.front())) {
        memo->m_ptPos = tagXPOINT_DBL{x, y};
        InvalidateMap();
    }
}

void CAnnoManagerDlg::OnGoTo()
{
    const std::vector<int> selected = m_List.SelectedItems();
    // With several rows selected, the first one decides where the map goes.
    CDrawAnnoObj* memo = selected.empty() ? nullptr : MemoOf(selected.front());
    if (!memo || !m_pTool) {
        forms::MsgBox(NothingSelected, forms::vbOKOnly);
        return;
    }
    m_pTool->m_pViewPort->SetCenter(memo->m_ptPos.x, memo->m_ptPos.y, 0);
    m_pTool->m_pViewPort->SetRedrawFlag();
    InvalidateMap();
}

void CAnnoManagerDlg::OnDblclkList(int item, int subItem)
{
    CDrawAnnoObj* memo = MemoOf(item);
    if (!memo)
        return;
    if (subItem == 1) {
        // The current state is read from the cell text, so this column has to stay in step with
        // m_bCollapsed; AddItem writes it from that flag. Toggling in place avoids a rebuild and
        // keeps the selection.
        const bool shown = m_List.GetItemText(item, 1) == QStringLiteral("예");
        m_List.SetItemText(item, 1, shown ? QStringLiteral("아니오") : QStringLiteral("예"));
        memo->m_bCollapsed = shown ? 1 : 0;
        InvalidateMap();
    } else if (subItem == 0) {
        // OnGoTo works from the selection and does not receive this item.
        OnGoTo();
    }
}

std::string CAnnoManagerDlg::SaveText(const std::vector<const CDrawAnnoObj*>& memos)
{
    // Every memo adds exactly six separators, so records need no other delimiter. Key "K1", title
    // "A^B", content "x", icon 3 and position (1.5, 2) give "K1^A＾B^x^3^1.500^2.000^".
    std::string text;
    for (const CDrawAnnoObj* memo : memos) {
        text += Field(memo->m_strKey) + "^" + Field(memo->m_strTitle) + "^" + Field(memo->m_strContent) + "^";
        text += std::to_string(memo->m_nIcon) + "^" + Fixed3(memo->m_ptPos.x) + "^" + Fixed3(memo->m_ptPos.y) + "^";
    }
    return text;
}

void CAnnoManagerDlg::OnSaveToDB()
{
    std::vector<const CDrawAnnoObj*> memos;
    for (int item : m_List.SelectedItems())
        if (const CDrawAnnoObj* memo = MemoOf(item))
            memos.push_back(memo);
    if (memos.empty() || !m_pTool) {
        forms::MsgBox(NothingSelected, forms::vbOKOnly);
        return;
    }
    // The message carries only the address of this local string. SendMessage returns after the
    // receiver has handled it, so the text lives long enough; a posted message would find it gone,
    // and a receiver that wants to keep the text must copy it.
    const std::string text = SaveText(memos);
    gdi::SendMessage(m_pTool->m_pViewPort->m_hWnd, WM_SAVEANNO, static_cast<std::intptr_t>(memos.size()),
                     reinterpret_cast<std::intptr_t>(text.c_str()));
}
