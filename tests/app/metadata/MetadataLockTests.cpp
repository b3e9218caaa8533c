// A project's metadata file "<dir>/<name>.xml", beside its database "<dir>/<name>.mdb", is the
// project's: the editor writes it under the project's lock, so a project another program has open keeps
// its metadata file as it is, by every save (파일 → 저장, the toolbar's 저장 and 저장 후 압축), with the
// lock message and nothing asked. A project nobody holds is written, its lock taken for the write and
// given back; a file that belongs to no project is written as before. (Two real programs:
// tests/app/program/TwoProgramsTests.)

#include "EditorFixture.h"
#include "MetaFileHelpers.h"

#include "tests/app/foundation/ProjectLockProbe.h"
#include "tests/app/foundation/TemplateCopy.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

class MetadataLockTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        const QByteArray programDir = qgetenv("BORVANE_PROGRAM_DIR");
        for (const char* name : {"P", "B"}) {
            const QString folder = dir.filePath(QStringLiteral("W/%1").arg(name));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_NO_FATAL_FAILURE(CopyTemplate(programDir, folder + "/" + name + ".mdb"));
            ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", folder + "/Sample.dtd"));
        }
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", dir.filePath("W/Sample.dtd")));
        gDBPath = dir.filePath("W/P/P.mdb");
        ASSERT_TRUE(OpenConnection(true));
        bridge = dir.filePath("W/B/B.mdb");
    }

    // The editor with the file opened by its 파일 → 열기, its document then changed.
    void OpenAndChange(const QString& xml)
    {
        (*ui)->AnswerOpen(xml);
        Editor().FileOpen.Action().trigger();
        ASSERT_EQ(Editor().MetaFilePath(), xml);
        GetElementByPath({{"메타데이터표준명", 0}}).SetText("saved-now");
    }

    QString bridge;
};

TEST_F(MetadataLockTest, AProjectsMetadataFileIsWrittenOnlyUnderTheProjectsLock)
{
    const QString refusal = "B 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.\r\n" + bridge;
    struct Save {
        const char* name;
        std::function<void()> give;
    };
    const std::vector<Save> saves{
        {"파일 → 저장", [] { Editor().FileSave.Action().trigger(); }},
        {"the toolbar's 저장", [] { Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(3)); }},
        {"the toolbar's 저장 후 압축", [] { Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(4)); }},
    };
    struct Case {
        const char* what;
        QString file;
        std::function<void()> prepare;
        bool refused;
    };
    std::unique_ptr<fs::LockFile> other;
    const std::vector<Case> cases{
        {"a project another program has open", dir.filePath("W/B/B.xml"), [&] { other = OtherLockHolder(bridge); ASSERT_TRUE(other); }, true},
        {"a project nobody has open", dir.filePath("W/B/B.xml"), [] {}, false},
        {"a project whose lock was left behind", dir.filePath("W/B/B.xml"), [&] { WriteFile(ProjectLockPath(bridge), ""); }, false},
        {"the project open here", dir.filePath("W/P/P.xml"), [] {}, false},
        {"no project's", dir.filePath("W/other.xml"), [] {}, false},
    };
    for (const Case& c : cases) {
        for (const Save& save : saves) {
            if (!c.refused && save.name != saves.front().name)
                continue;  // the writes that go on are the same save; 저장 후 압축 would pack the project too
            SCOPED_TRACE(std::string(c.what) + ", " + save.name);
            forms::UnloadAll();
            (*ui)->Clear();
            other.reset();
            QFile::remove(ProjectLockPath(bridge));
            ASSERT_NO_FATAL_FAILURE(WriteFile(c.file, MetaFile("<메타데이터표준명>before</메타데이터표준명>\n")));
            const QByteArray before = ReadFile(c.file);
            ASSERT_NO_FATAL_FAILURE(c.prepare());
            ASSERT_NO_FATAL_FAILURE(OpenAndChange(c.file));
            (*ui)->Clear();
            if (c.refused)
                (*ui)->AnswerMsgBox();
            save.give();
            EXPECT_TRUE((*ui)->AllAnswered());
            if (c.refused) {
                EXPECT_EQ((*ui)->Messages(), std::vector<QString>{refusal});
                EXPECT_EQ(ReadFile(c.file), before);
                EXPECT_FALSE(QFile::exists(dir.filePath("W/P.zip")));
                // The holder's lock is as it was.
                EXPECT_EQ(LockFilePid(bridge), ::getpid());
                EXPECT_FALSE(LockFree(bridge));
            } else {
                EXPECT_TRUE((*ui)->Messages().empty());
                EXPECT_TRUE(ReadFile(c.file).contains("saved-now"));
                // A lock taken for the write went with it.
                EXPECT_FALSE(QFile::exists(ProjectLockPath(bridge)));
            }
            // The project open here stays this program's throughout.
            ASSERT_TRUE(gProjectLock);
            EXPECT_TRUE(gProjectLock->Held());
            EXPECT_FALSE(LockFree(gDBPath));
        }
    }
}

}  // namespace
