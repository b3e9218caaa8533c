#include "app/foundation/ProjectHousekeeping.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TypedInput.h"
#include "platform/forms/ListControls.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

std::optional<ProjectFolder> ProjectFolder::ForNewProject(const QString& chosenPath)
{
    const int slash = LastPathSeparator(chosenPath);
    const QString name = chosenPath.mid(slash + 1);
    if (name.isEmpty())
        return std::nullopt;
    const int dot = name.lastIndexOf(u'.');
    ProjectFolder project;
    if (dot < 0) {
        project.folder = chosenPath;
        project.databaseName = name + QStringLiteral(".mdb");
    } else {
        project.folder = chosenPath.left(slash + 1 + dot);
        project.databaseName = name;
    }
    if (project.folder.isEmpty() || project.folder.endsWith(u'/'))
        return std::nullopt;  // a name that is only an extension (".mdb")
    return project;
}

bool CreateProject(const QString& target)
{
    bool created = false;
    HandledErrLog(
        ErrLog::Module, QStringLiteral(" [Err]modCommon -> CreateProject "),
        [&] {
            const QString sourceDb = ProgramFolder() + QStringLiteral("/Pelvorn.mdb");
            const QString sourceDtd = ProgramFolder() + QStringLiteral("/Sample.dtd");
            const fs::FileSystemObject& fso = gFSO;
            if (!fso.FileExists(sourceDb)) {
                Inform(QStringLiteral("원본파일이 존재하지 않습니다."));
                return;
            }
            if (fso.FileExists(target) &&
                forms::MsgBox(QStringLiteral("프로젝트가 존재합니다. 덮어쓰시겠습니까?"), forms::vbOKCancel) != forms::vbOK)
                return;
            const QString folder = QFileInfo(target).path();
            if (!fso.FolderExists(folder))
                throw fs::FileError(QStringLiteral("Path not found: ") + folder);
            if (!fso.FileExists(sourceDtd))
                throw fs::FileError(QStringLiteral("File not found: ") + sourceDtd);
            // Both copies are made before either is put in place; a copy not put in place is removed.
            fs::StagedCopy dbCopy(sourceDb, target);
            fs::StagedCopy dtdCopy(sourceDtd, folder + QStringLiteral("/Sample.dtd"));
            for (const fs::StagedCopy* copy : {&dbCopy, &dtdCopy})  // the template may be read-only
                QFile::setPermissions(copy->Path(),
                                      QFile::permissions(copy->Path()) | QFile::ReadOwner | QFile::WriteOwner);
            dtdCopy.PutInPlace();
            dbCopy.PutInPlace();
            created = true;
        },
        [](const QString& description) {
            TellFailure(QStringLiteral("프로젝트를 만들 수 없습니다."), description);
        });
    return created;
}

namespace {

// The pages the main window took off the screen when it gave way, in the order of DataPageNames().
std::vector<QPointer<forms::Form>>& pagesSetAside()
{
    static std::vector<QPointer<forms::Form>> pages;
    return pages;
}

}  // namespace

void HideDataForms()
{
    pagesSetAside().clear();
    for (forms::Form* page : LoadedDataPages())
        page->Hide();
}

void SetDataFormsAside()
{
    std::vector<QPointer<forms::Form>>& aside = pagesSetAside();
    for (const QString& name : DataPageNames()) {
        forms::Form* page = LoadedDataPage(name);
        if (!page || !page->Visible())
            continue;
        page->Hide();
        if (std::find(aside.begin(), aside.end(), page) == aside.end())
            aside.emplace_back(page);
    }
}

void BringDataFormsBack()
{
    const std::vector<QPointer<forms::Form>> aside = std::exchange(pagesSetAside(), {});
    for (const QPointer<forms::Form>& page : aside) {
        // A page let go while it was set aside shows what is stored.
        if (page && page->IsLoaded() && (!IsLetGo(*page) || LoadDataPage(*page)))
            page->Show();
    }
}

void UnloadDataForms()
{
    gProjectName.clear();
    SetCurrentHole(QString(), QString());  // no current borehole: no name either
    gSampleCode.clear();
    gHoleNums.clear();
    gSampleCodes.clear();
    for (const QString& name : UnloadedDataPageNames()) {
        if (forms::Form* page = LoadedDataPage(name))
            forms::Unload(*page);
    }
    // The laboratory test pages keep their instances, but none of them stays on screen with the
    // names and the borehole of a project that is gone (nor lets its buttons work on it), nor keeps
    // input of it: the commands that close a project asked about it first.
    HideDataForms();
    for (forms::Form* page : LoadedDataPages())
        if (forms::InputTyped(*page))
            LetGoOfPage(*page);
}

void CenterForm(forms::Form& form, long dx, long dy)
{
    const long w = vb::CLng(static_cast<double>(forms::Screen::Width()) - form.Width());
    const long h = vb::CLng(static_cast<double>(forms::Screen::Height()) - form.Height());
    form.Move(static_cast<double>(w / 2 + dx), static_cast<double>(h / 2 + dy));
}

void FillComboFromRecordset(forms::ComboBox& combo, db::Recordset& records, bool withItemData)
{
    if (records.RecordCount() < 1)
        return;
    records.MoveFirst();
    combo.Clear();
    for (int i = 0; !records.EOF_(); ++i, records.MoveNext()) {
        combo.AddItem(records.Fields(1).ToString());
        if (withItemData)
            combo.SetItemData(i, vb::CLng(records.Fields(0).ToDouble()));
    }
}

std::int16_t FindComboItemData(const forms::ComboBox& combo, std::int16_t value)
{
    for (int i = 0; i < combo.ListCount(); ++i) {
        if (combo.ItemData(i) == value)
            return static_cast<std::int16_t>(i);
    }
    return 0;
}

std::int16_t MaxInt(std::int16_t a, std::int16_t b) { return a > b ? a : b; }
std::int16_t MinInt(std::int16_t a, std::int16_t b) { return a < b ? a : b; }
