#include "app/entry/frmPFile.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageHost.h"

frmPFile::frmPFile() : Form(QStringLiteral("frmPFile"))
{
    SetCaption(QStringLiteral("파일명을 입력하세요"));
    resize(forms::ToPixels(6300), forms::ToPixels(1200));
    Label1.SetCaption(QStringLiteral("파일명 :"));
    Label1.Move(120, 210, 900, 255);
    txtPfile.Move(1080, 180, 3900, 315);
    cmdSave.SetCaption(QStringLiteral("저장"));
    cmdSave.Move(5100, 150, 1000, 375);
    cmdSave.Click = [this] { cmdSave_Click(); };
}

void frmPFile::cmdSave_Click()
{
    const QString path = txtPfile.Text();
    // A project open in another program is not written over.
    std::shared_ptr<fs::LockFile> lock = TakeProjectLock(path);
    if (!lock || !CreateProject(path) || !HoldMadeProject(lock, path)) {
        Show();  // refused or failed; TakeProjectLock, CreateProject or HoldMadeProject told the user
        return;
    }
    // The project that was open ends before the new one opens.
    CloseOpenProject();
    gDBPath = path;
    const int slash = LastPathSeparator(path);
    gImagePath = (slash < 0 ? QString() : path.left(slash + 1)) + QStringLiteral("Image");
    gProjectLock = std::move(lock);
    if (!OpenConnection(true)) {
        Show();  // OpenConnection told the user; no project is open
        return;
    }
    if (forms::Form* page = DataPageForm(QStringLiteral("frmProject")))
        page->Show();
    Hide();
}
