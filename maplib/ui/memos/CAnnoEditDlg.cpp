/*
 * Edits one memo, or the shared settings of several, in a modal dialog. The caller sets m_pAnno
 * before DoModal, which fills the controls through OnInitDialog and then runs the dialog.
 * Confirming goes through accept to OnOK, which copies the controls into the members and, with a
 * memo set, into the memo. The change flags are left for the caller to read, and cancelling writes
 * nothing to the memo.
 */
#include "maplib/ui/memos/CAnnoEditDlg.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/pickers/CBitmapPicker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
constexpr int TextLimit = 500;
}

CAnnoEditDlg::CAnnoEditDlg(QWidget* parent) : QDialog(parent)
{
    const ui::DialogTemplate dlg(this, QStringLiteral("내용변경 다이얼로그"), QStringLiteral("굴림"), 9, 200, 168);
    dlg.Add<QLabel>(-1, QStringLiteral("제목"), 7, 9, 22, 8);
    m_TitleEdit = dlg.Add<QLineEdit>(1017, QString(), 32, 7, 161, 13);
    dlg.Add<QLabel>(-1, QStringLiteral("내용"), 7, 26, 22, 8);
    m_ContentEdit = dlg.Add<QPlainTextEdit>(1018, QString(), 32, 24, 161, 74);
    dlg.Add<QGroupBox>(-1, QStringLiteral("화면표시"), 7, 102, 186, 36);
    m_ShowCheck = dlg.Add<QCheckBox>(1006, QStringLiteral("표시"), 17, 117, 40, 10);
    dlg.Add<QLabel>(-1, QStringLiteral("아이콘"), 78, 118, 28, 8);
    m_IconPicker = new CBitmapPicker(this);
    dlg.Place(m_IconPicker, 1015, QStringLiteral("아이콘"), 108, 114, 40, 14);
    m_IconPicker->SetWindowSize();
    auto* ok = dlg.Add<QPushButton>(1, QStringLiteral("변경(&E)"), 85, 146, 50, 14);
    auto* cancel = dlg.Add<QPushButton>(2, QStringLiteral("취소(&C)"), 143, 146, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // clicked comes from the user and not from setChecked, so filling the box in OnInitDialog does
    // not set the flag; textChanged below makes no such distinction and needs the blockers there.
    connect(m_ShowCheck, &QCheckBox::clicked, this, [this] { m_bShowChanged = true; });
    connect(m_TitleEdit, &QLineEdit::textChanged, this, [this] { m_bTitleChanged = true; });
    connect(m_ContentEdit, &QPlainTextEdit::textChanged, this, [this] {
        m_bContentChanged = true;
        const QString text = m_ContentEdit->toPlainText();
        if (text.size() > TextLimit) {
            const QSignalBlocker blocker(m_ContentEdit);
            m_ContentEdit->setPlainText(text.left(TextLimit));
        }
    });
}

bool CAnnoEditDlg::OnInitDialog()
{
    m_TitleEdit->setMaxLength(TextLimit);
    if (m_pAnno) {
        m_strTitle = QString::fromStdString(m_pAnno->m_strTitle);
        m_strContent = QString::fromStdString(m_pAnno->m_strContent);
        // The box shows the inverse of the memo's flag: m_bCollapsed 0 ticks it.
        m_bShow = m_pAnno->m_bCollapsed == 0;
        m_IconPicker->SetBitmap(m_pAnno->m_nIcon);
        m_IconPicker->SetGray(false);
    } else {
        m_TitleEdit->setEnabled(false);
        m_ContentEdit->setEnabled(false);
        m_bShow = true;
        m_IconPicker->SetBitmap(0);
        // Gray stands for no icon chosen: if the picker is still gray on OK, m_bIconChanged
        // becomes false.
        m_IconPicker->SetGray(true);
    }
    // Filling the controls is no change by the user.
    {
        const QSignalBlocker title(m_TitleEdit);
        const QSignalBlocker content(m_ContentEdit);
        m_TitleEdit->setText(m_strTitle);
        m_ContentEdit->setPlainText(m_strContent);
        m_ShowCheck->setChecked(m_bShow);
    }
    return true;
}

int CAnnoEditDlg::DoModal()
{
    OnInitDialog();
    return ui::RunModal(*this);
}

void CAnnoEditDlg::OnOK()
{
    m_strTitle = m_TitleEdit->text();
    m_strContent = m_ContentEdit->toPlainText();
    // The show state stays in m_bShow; unlike the title, content and icon it is not written to the
    // memo here.
    m_bShow = m_ShowCheck->isChecked();
    if (m_pAnno) {
        m_pAnno->m_strTitle = m_strTitle.toStdString();
        m_pAnno->m_strContent = m_strContent.toStdString();
        // The line count is derived from the content and must be renewed with it.
        m_pAnno->m_nLines = CDrawAnnoObj::LinesOf(m_pAnno->m_strContent);
        m_pAnno->m_nIcon = m_IconPicker->GetBitmap();
    }
    m_bIconChanged = !m_IconPicker->IsGray();
    // done() is called directly because accept() is overridden to call OnOK and would recurse.
    done(ui::IDOK);
}

void CAnnoEditDlg::accept() { OnOK(); }
