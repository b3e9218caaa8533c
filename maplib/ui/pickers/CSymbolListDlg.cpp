/*
 * Builds the symbol dialog and keeps its icon view in step with m_ImageList, which holds the real
 * data. OnAdd and OnRemove change the image list first and then call RebuildList, which makes the
 * view's items afresh. DoModal fills the view just before the dialog runs, because the images come
 * in after construction.
 */
#include "maplib/ui/pickers/CSymbolListDlg.h"

#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/pickers/CPreviewFileDlg.h"
#include "platform/forms/Interaction.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>

namespace {
constexpr unsigned OFN_HIDEREADONLY = 0x4;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
constexpr COLORREF White = RGB(255, 255, 255);
}  // namespace

CSymbolListDlg::CSymbolListDlg(QWidget* parent) : QDialog(parent)
{
    // The list starts empty and must exist before the caller puts its images in, so it is created
    // before any control.
    m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
    const ui::DialogTemplate dlg(this, QStringLiteral("Symbol List Dialog"), QStringLiteral("굴림체"), 9, 222, 168);
    dlg.Add<QGroupBox>(-1, QStringLiteral("심벌 리스트"), 7, 7, 150, 142);
    m_List = dlg.Add<QListWidget>(1000, QString(), 14, 19, 136, 123);
    m_List->setViewMode(QListView::IconMode);
    m_List->setIconSize(QSize(32, 32));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setMovement(QListView::Static);
    dlg.Add<QLabel>(-1, QStringLiteral("* 32 x 32 비트맵 만을 추가할 수 있습니다."), 7, 153, 208, 8);
    auto* add = dlg.Add<QPushButton>(7, QStringLiteral("추가"), 165, 11, 50, 14);
    auto* remove = dlg.Add<QPushButton>(3, QStringLiteral("삭제"), 165, 29, 50, 14);
    auto* close = dlg.Add<QPushButton>(1, QStringLiteral("닫기"), 165, 117, 50, 14);
    auto* cancel = dlg.Add<QPushButton>(2, QStringLiteral("취소"), 165, 135, 50, 14);
    close->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    // The two closing buttons differ only in the result they give; additions and removals have
    // gone into m_ImageList by then.
    connect(close, &QPushButton::clicked, this, [this] { done(ui::IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(ui::IDCANCEL); });
}

bool CSymbolListDlg::OnInitDialog()
{
    RebuildList();
    return true;
}

int CSymbolListDlg::DoModal()
{
    OnInitDialog();
    return ui::RunModal(*this);
}

void CSymbolListDlg::RebuildList()
{
    m_List->clear();
    for (int i = 0; i < m_ImageList.GetImageCount(); ++i) {
        // The item's text is the image's index, and OnRemove reads it back as a number, so it must
        // stay a plain decimal.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_ImageList.Image(i))), QString::number(i));
        m_List->addItem(item);
    }
}

void CSymbolListDlg::OnRemove()
{
    const QList<QListWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty())
        return;
    m_ImageList.Remove(std::atoi(selected.front()->text().toLatin1().constData()));
    // Removing an image moves the later ones down by one: without image 2, the old 3 becomes 2.
    // The items must therefore be numbered again.
    RebuildList();
}

void CSymbolListDlg::OnAdd()
{
    CPreviewFileDlg file(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK)
        return;
    CDibitmap dib;
    // A symbol is an icon of the 32 × 32 list: a bitmap of more than 1024² pixels is none.
    constexpr std::uint64_t MaxSymbolPixels = std::uint64_t{1024} * 1024;
    if (dib.Load(file.GetPathName().toUtf8().constData(), MaxSymbolPixels) == 0) {
        forms::MsgBox(QStringLiteral("비트맵 파일을 읽을 수 없습니다.\n") + file.GetPathName(), forms::vbOKOnly);
        return;
    }
    std::unique_ptr<gdi::Bitmap> bitmap;
    if (dib.Width() == 16 && dib.Height() == 16) {
        // A 16 × 16 bitmap starts at (32 − 16) / 2 = 8 in both directions. The white fill is the
        // same colour that is handed to Add below.
        bitmap = gdi::CreateCompatibleBitmap(32, 32);
        if (bitmap) {
            bitmap->Image().fill(QColor(255, 255, 255));
            gdi::Dc dc(&bitmap->Image());
            dib.Print(&dc, 8, 8, 16, 16);
        }
    } else {
        bitmap = dib.GetHbitmap(nullptr);
    }
    if (bitmap)
        m_ImageList.Add(*bitmap, White);
    RebuildList();
}
