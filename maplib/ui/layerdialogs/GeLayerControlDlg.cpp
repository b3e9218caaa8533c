/*
 * Lets the user reorder layers, set their visible ranges and edit the symbols on a private copy of
 * the layer manager, which the list displays. Applying, or closing with OK, carries the copy's
 * layers and images over to the caller's manager; cancelling drops whatever was not applied.
 * Saving also works from the copy and does not apply it.
 */
#include "maplib/ui/layerdialogs/GeLayerControlDlg.h"

#include "maplib/core/CGeoXLayerManager.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/layerdialogs/GeVisibleRange.h"
#include "maplib/ui/pickers/CSymbolListDlg.h"
#include "platform/forms/Interaction.h"

#include <QGroupBox>
#include <QPushButton>

#include <cstring>
#include <utility>

namespace {
const QString NothingSelected = QStringLiteral("선택된 항목이 없습니다.");
}

// Without a manager the copy starts as a default one, so the handlers can use m_pCopy unchecked;
// only OnApplay has to test for the missing original.
GeLayerControlDlg::GeLayerControlDlg(QWidget* parent, CGeoXLayerManager* layerManager)
    : QDialog(parent), m_pLayerManager(layerManager),
      m_pCopy(std::make_unique<CGeoXLayerManager>(layerManager ? *layerManager : CGeoXLayerManager()))
{
    const ui::DialogTemplate dlg(this, QStringLiteral("레이어 정보"), QStringLiteral("굴림체"), 9, 310, 191);
    dlg.Add<QGroupBox>(-1, QStringLiteral("레이어 리스트"), 9, 7, 289, 124);
    dlg.Place(&m_List, 1000, QString(), 16, 18, 274, 106);
    struct Button {
        int id;
        const char* text;
        int x, y, w;
        void (GeLayerControlDlg::*handler)();
    };
    const Button buttons[] = {
        {1023, "위로이동", 10, 138, 50, &GeLayerControlDlg::OnMoveUp},
        {1024, "아래로 이동", 66, 138, 50, &GeLayerControlDlg::OnMoveDown},
        {1022, "적용", 121, 138, 50, &GeLayerControlDlg::OnApplay},
        {1003, "보이는 범위", 177, 138, 121, &GeLayerControlDlg::OnVisibleRange},
        {1004, "심벌관리", 10, 160, 50, &GeLayerControlDlg::OnBitmapEdit},
        {1001, "저장", 177, 160, 50, &GeLayerControlDlg::OnSave},
        {1002, "새 이름으로..", 234, 160, 64, &GeLayerControlDlg::OnSaveAs},
    };
    for (const Button& b : buttons) {
        auto* button = dlg.Add<QPushButton>(b.id, QString::fromUtf8(b.text), b.x, b.y, b.w, 16);
        // Push buttons in a QDialog are auto-default, so one of these holding the focus would
        // otherwise take Enter from the close button.
        button->setAutoDefault(false);
        // The handler is copied because the table is local to the constructor and gone by the time
        // of a click.
        const auto handler = b.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    auto* ok = dlg.Add<QPushButton>(1, QStringLiteral("닫기"), 66, 160, 50, 16);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto* cancel = dlg.Add<QPushButton>(2, QStringLiteral("취소"), 121, 160, 50, 16);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The list needs its manager set before it is told to rebuild.
    m_List.m_pLayerManager = m_pCopy.get();
    m_List.ReBuildLayerInfo();
}

// The list borrows the copy through a plain pointer. Clearing it here, before the members are
// destroyed, keeps the list from reaching a freed manager.
GeLayerControlDlg::~GeLayerControlDlg() { m_List.m_pLayerManager = nullptr; }

int GeLayerControlDlg::DoModal() { return ui::RunModal(*this) == QDialog::Accepted ? ui::IDOK : ui::IDCANCEL; }

void GeLayerControlDlg::RepaintOwner()
{
    if (parentWidget())
        parentWidget()->update();
}

void GeLayerControlDlg::OnApplay()
{
    if (!m_pLayerManager)
        return;
    // Only positions present in both managers are overwritten: with 5 layers in the original and 4
    // in the copy, the fifth stays as it is.
    const std::size_t count = std::min(m_pLayerManager->m_pLayers.size(), m_pCopy->m_pLayers.size());
    std::copy_n(m_pCopy->m_pLayers.begin(), count, m_pLayerManager->m_pLayers.begin());
    m_pLayerManager->m_ImageList = m_pCopy->m_ImageList;
    RepaintOwner();
}

void GeLayerControlDlg::accept()
{
    // Applying first means OK needs no separate press of the apply button.
    OnApplay();
    QDialog::accept();
}

void GeLayerControlDlg::OnSave()
{
    m_pCopy->Save();
    RepaintOwner();
}

void GeLayerControlDlg::OnSaveAs()
{
    forms::FileDialogRequest request;
    request.filter = QStringLiteral("Tessaly Control Files (*.XIC)|*.XIC|All Files (*.*)|*.*");
    request.fileName = QString::fromStdString(m_pCopy->m_strPath);
    request.defaultExt = QStringLiteral("XIC");
    const forms::FileDialogResult chosen = forms::ui().ShowSave(request);
    if (!chosen.cancelled && !chosen.fileName.isEmpty()) {
        // Save takes no path argument, so the chosen path is put into the copy for this one call.
        // Restoring the old one afterwards lets a later OnSave go to the original file.
        const std::string kept = std::exchange(m_pCopy->m_strPath, chosen.fileName.toStdString());
        m_pCopy->Save();
        m_pCopy->m_strPath = kept;
    }
    RepaintOwner();
}

void GeLayerControlDlg::OnVisibleRange()
{
    const std::vector<int> selected = m_List.SelectedItems();
    if (selected.empty()) {
        forms::MsgBox(NothingSelected, forms::vbOKOnly);
        return;
    }
    GeVisibleRange range(this);
    // The dialog opens with the limits of the first selected layer, but OK writes its result to
    // all of them: with rows 2 and 5 selected, row 2's values are shown and both rows end up with
    // the same range.
    if (const XLAYER_CTRL* first = m_pCopy->GetLayer(selected.front())) {
        range.m_nMaxScale = first->MaxZ;
        range.m_nMinScale = first->MinZ;
    }
    if (range.DoModal() != CLayerStyleDialog::IDOK)
        return;
    for (int row : selected) {
        if (XLAYER_CTRL* layer = m_pCopy->GetLayer(row)) {
            layer->MaxZ = static_cast<std::int32_t>(range.m_nMaxScale);
            layer->MinZ = static_cast<std::int32_t>(range.m_nMinScale);
        }
    }
}

// Swaps the single selected layer with its neighbour, the one above for -1 and the one below for
// 1. None or several selected brings up a message; a move past either end, such as row 0 with -1,
// is ignored silently.
void GeLayerControlDlg::Move(int step)
{
    const int count = m_List.GetSelectedItemCount();
    if (count == 0) {
        forms::MsgBox(NothingSelected, forms::vbOKOnly);
        return;
    }
    if (count > 1) {
        forms::MsgBox(QStringLiteral("하나의 항목만 선택하십시오."), forms::vbOKOnly);
        return;
    }
    const int row = m_List.GetSelectedItemNumber();
    const int other = row + step;
    if (other < 0 || other >= static_cast<int>(m_pCopy->m_pLayers.size()) || row >= static_cast<int>(m_pCopy->m_pLayers.size()))
        return;
    std::swap(m_pCopy->m_pLayers[static_cast<std::size_t>(row)], m_pCopy->m_pLayers[static_cast<std::size_t>(other)]);
    m_List.ReBuildLayerInfo();
    // Selecting the new row after the rebuild lets repeated presses carry the same layer further.
    m_List.SetItemState(other, LVIS_SELECTED, LVIS_SELECTED);
}

void GeLayerControlDlg::OnMoveUp() { Move(-1); }

void GeLayerControlDlg::OnMoveDown() { Move(1); }

void GeLayerControlDlg::OnBitmapEdit()
{
    // A header marked with these five bytes bars symbol editing. memcmp looks at exactly five, so
    // the field needs no terminator.
    if (std::memcmp(m_pCopy->m_Header.Reserved1, "Zibol", 5) == 0) {
        forms::MsgBox(QStringLiteral("오픈된 파일에서는 지원되지 않습니다"), forms::vbOKOnly);
        return;
    }
    // The symbol dialog needs an existing list, so an empty one of 32 by 32 images is made on
    // first use.
    if (!m_pCopy->m_ImageList.IsCreated())
        m_pCopy->m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
    CSymbolListDlg symbols(this);
    symbols.m_ImageList = m_pCopy->m_ImageList;
    // The edited images are taken into the copy only on OK, and reach the caller's manager with
    // the next apply.
    if (symbols.DoModal() == ui::IDOK)
        m_pCopy->m_ImageList = symbols.m_ImageList;
}
