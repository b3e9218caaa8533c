/*
 * Adds a bitmap preview to Qt's own file dialog by putting one more column in its grid layout. A
 * change of the highlighted file loads it into the pane, and entering a folder empties the pane.
 * DoModal runs the dialog, after which GetPathName gives the chosen file.
 */
#include "maplib/ui/pickers/CPreviewFileDlg.h"

#include "maplib/ui/DialogTemplate.h"
#include "platform/forms/Interaction.h"

#include <QGridLayout>

CPreviewFileDlg::CPreviewFileDlg(bool open, const char* defaultExtension, const char* fileName, unsigned, const char* filter,
                                 QWidget* parent)
    : QFileDialog(parent)
{
    // A native dialog would have no Qt layout to extend, so the pane depends on this option.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (defaultExtension && *defaultExtension)
        setDefaultSuffix(QString::fromUtf8(defaultExtension));
    if (fileName && *fileName)
        selectFile(QString::fromUtf8(fileName));
    const QString filters = forms::QtFilterOf(QString::fromUtf8(filter ? filter : ""));
    if (!filters.isEmpty())
        setNameFilter(filters);
    // Template 101: the preview pane to the right of the standard controls.
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("101"));
    const ui::DialogTemplate units(pane, QString(), QStringLiteral("MS Sans Serif"), 8, 65, 133);
    m_DIBStaticCtrl = new CDIBStatic(pane);
    units.Place(m_DIBStaticCtrl, 1001, QString(), 4, 20, 57, 85);
    // The column count is the index of the first free column; spanning all rows sets the pane
    // beside the whole dialog.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnFileNameChange(path); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

int CPreviewFileDlg::DoModal()
{
    const int result = ui::RunModal(*this);
    // Accepting without a path counts as a cancel, so IDOK comes only with a non-empty path.
    return result == QDialog::Accepted && !GetPathName().isEmpty() ? ui::IDOK : ui::IDCANCEL;
}

QString CPreviewFileDlg::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

// The temporary UTF-8 copy lives until LoadDib returns.
void CPreviewFileDlg::OnFileNameChange(const QString& path) { m_DIBStaticCtrl->LoadDib(path.toUtf8().constData()); }

void CPreviewFileDlg::OnFolderChange() { m_DIBStaticCtrl->RemoveDib(); }
