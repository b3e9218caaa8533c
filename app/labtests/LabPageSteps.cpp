#include "app/labtests/LabPageSteps.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/LabTestNodes.h"
#include "app/shell/PageOrder.h"
#include "app/shell/ProjectTree.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

QString LabLogTag(const char* object, const QString& procedure)
{
    return QStringLiteral(" [Err]") + QString::fromLatin1(object) + QStringLiteral("-> ") + procedure +
           QLatin1Char(' ');
}

QString AskLabPicture(forms::CommonDialog& dialog)
{
    dialog.DialogTitle = QStringLiteral("File Open");
    dialog.Filter = QStringLiteral("*.jpg|*.jpg");
    dialog.FileName.clear();
    dialog.ShowOpen();
    return dialog.FileTitle.isEmpty() ? QString() : dialog.FileName;
}

bool StoreLabPictureCopy(const QString& folder, const QString& picked, const QString& name)
{
    if (!IsPlainPictureName(name))
        throw std::invalid_argument(QStringLiteral("그림 이름을 만들 수 없습니다: '%1'").arg(name).toStdString());
    if (!gFSO.FolderExists(folder) && !CreateFolderPath(folder))
        throw fs::FileError(QStringLiteral("Path not found '%1'").arg(folder));
    const QString target = folder + QLatin1Char('/') + name;
    const QFileInfo from(picked), to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return false;
    RequirePictureFile(picked);
    gFSO.ReplaceFileByCopy(picked, target);
    return true;
}

void GoToNextLabPage(forms::Form& form, DataPage& page, int pageNumber, const QString& logTag)
{
    RunPageCommand(form, logTag, kNextFailed, [&] {
        const QString saved = page.PageHole();
        const std::optional<LabSelection> selection = LabTestSelection(saved);
        if (!page.Check() || !page.Save())
            return;
        // The tree shows what was saved at once, before the order moves on (and, after the last test,
        // asks about the next borehole).
        HandledErrLog(ErrLog::Form, logTag, [&saved] { RefreshLabTestNodes(ProjectTreeView(), vb::Mid(saved, 6)); });
        const int next = pageNumber + 1;
        GoNextTestForm(form, static_cast<std::int16_t>(next));
        FocusNextTestPage(selection, next);
    });
}

void GoToPreviousLabPage(forms::Form& form, DataPage& page, int previousNumber, const QString& logTag)
{
    RunPageCommand(form, logTag, kPreviousFailed, [&] {
        const std::optional<LabSelection> selection = LabTestSelection(page.PageHole());
        if (page.Check()) {
            if (!page.Save())
                return;  // told; the page stays
            HandledErrLog(ErrLog::Form, logTag, [&page] { RefreshLabTestNodes(ProjectTreeView(), vb::Mid(page.PageHole(), 6)); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        GoPrevTestForm(form, static_cast<std::int16_t>(previousNumber));
        FocusPrevTestPage(selection, previousNumber);
    });
}
