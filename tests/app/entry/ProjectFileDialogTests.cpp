/*
 * Drives the file name dialog against real files in a temporary folder, then reads the outcome
 * from the disk, from gDBPath, gImagePath and gConn, and from the loaded pages. SetUp supplies the
 * template database and DTD that a new project needs, and replaces message boxes with a scripted
 * guard. Save enters a path and presses the button, so an answer to an expected box must be queued
 * before it is called.
 */
#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/app/shell/FakeMapControl.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/entry/frmPFile.h"
#include "app/entry/frmProject.h"
#include "app/foundation/DataPages.h"
#include "app/shell/MainInfo.h"

#include <QDir>
#include <optional>

// A program folder with the template database and the DTD; no project open.
class ProjectFileDialog : public FoundationFixture {
protected:
    void SetUp() override
    {
        FoundationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(savedProgramDir, programDir + "/Pelvorn.mdb"));
        QFile dtd(programDir + "/Sample.dtd");
        ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
        dtd.write("<!ELEMENT MD_메타데이터 ANY>\n");
        dtd.close();
        gImagePath.clear();
        ui.emplace();
        forms::Instance<MainInfo>().SetMapControl(new FakeMapControl);
        work = dir.filePath("work");
        QDir().mkpath(work);
    }

    void TearDown() override
    {
        // Forms go before the guard is reset, so a box raised while one closes still meets the
        // script; the globals are cleared because they outlive the test.
        forms::UnloadAll();
        ui.reset();
        gImagePath.clear();
        gProjectName.clear();
        FoundationFixture::TearDown();
    }

    static void Save(frmPFile& dialog, const QString& path)
    {
        dialog.txtPfile.SetText(path);
        dialog.cmdSave.SetValue(true);
    }

    QString work;
    std::optional<ScriptedInteraction::Guard> ui;
};

TEST_F(ProjectFileDialog, ANewPathOpensTheProjectOnTheProjectPage)
{
    frmPFile& dialog = forms::Instance<frmPFile>();
    EXPECT_EQ(dialog.Caption(), "파일명을 입력하세요");
    EXPECT_EQ(dialog.Label1.Caption(), "파일명 :");
    EXPECT_EQ(dialog.cmdSave.Caption(), "저장");
    dialog.Show();
    const QString path = work + "/New.mdb";
    Save(dialog, path);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(work + "/Sample.dtd"));
    EXPECT_EQ(gDBPath, path);
    // The image path follows the chosen file's folder: work/New.mdb gives work/Image.
    EXPECT_EQ(gImagePath, work + "/Image");
    ASSERT_TRUE(gConn);
    EXPECT_EQ(gConn->FilePath(), path);
    forms::Form* page = LoadedDataPage("frmProject");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Visible());
    EXPECT_FALSE(dialog.Visible());
}

TEST_F(ProjectFileDialog, AnExistingFileIsKeptOnCancel)
{
    const QString path = work + "/Old.mdb";
    // The table "kept" marks the old file: selecting from it succeeds as long as the template has
    // not been copied over it.
    MakeDatabase(path, "create table kept (x);");
    frmPFile& dialog = forms::Instance<frmPFile>();
    dialog.Show();
    (*ui)->AnswerMsgBox(forms::vbCancel);
    Save(dialog, path);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"프로젝트가 존재합니다. 덮어쓰시겠습니까?"});
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(gConn);
    // Cancel leaves gConn closed, so the file is inspected through a connection of its own.
    db::Connection old;
    old.Open(path);
    EXPECT_NO_THROW(old.Execute("select * from kept"));

    // OK copies the template over it and goes on as for a new file.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    Save(dialog, path);
    EXPECT_FALSE(dialog.Visible());
    ASSERT_TRUE(gConn);
    // The old file was made with just the table "kept", so finding GEO_PROJECT_INFO proves that
    // the template replaced it.
    EXPECT_NO_THROW(gConn->Execute("select * from GEO_PROJECT_INFO"));
}

TEST_F(ProjectFileDialog, AFolderThatDoesNotExistKeepsTheDialog)
{
    frmPFile& dialog = forms::Instance<frmPFile>();
    dialog.Show();
    (*ui)->AnswerMsgBox(forms::vbOK);
    Save(dialog, work + "/missing/New.mdb");
    // One box in all: the failure is told once and no overwrite question precedes it.
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(gConn);
    EXPECT_EQ(LoadedDataPage("frmProject"), nullptr);
    // The dialog creates no folder the user did not make.
    EXPECT_FALSE(QFileInfo::exists(work + "/missing"));
    EXPECT_FALSE(QFileInfo::exists(work + "/Image"));
}
