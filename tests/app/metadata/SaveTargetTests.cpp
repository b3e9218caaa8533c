// Which file File, Save writes, with the project W/P open and its metadata file W/P/P.xml present
// beside another metadata file, other.xml: the target follows the document shown, whatever the user
// did before. Each sequence starts from a freshly loaded editor; the document is then marked and
// saved, and exactly one of the two files may have changed.

#include "EditorFixture.h"
#include "MetaFileHelpers.h"

#include "app/metadata/frmWizard.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "platform/forms/TypedInput.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

enum class Step {
    Open,       // File, Open of other.xml
    WizardNo,   // 마법사, 실 행, No to the overwrite question: P.xml is reopened
    WizardYes,  // 마법사, 실 행, Yes: a new document with the defaults
    New,        // File, New
    Reopen,     // the project connection opened again (the main window's reconnection)
};

const char* StepName(Step step)
{
    switch (step) {
    case Step::Open: return "open";
    case Step::WizardNo: return "wizard No";
    case Step::WizardYes: return "wizard Yes";
    case Step::New: return "new";
    case Step::Reopen: return "project reopened";
    }
    return "?";
}

class SaveTargetTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        project = dir.filePath("W/P");
        ASSERT_TRUE(QDir().mkpath(project));
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), project + "/P.mdb"));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", project + "/Sample.dtd"));
        ASSERT_TRUE(QFile::copy(project + "/Sample.dtd", dir.filePath("Sample.dtd")));
        gDBPath = project + "/P.mdb";
        ASSERT_TRUE(OpenConnection(true));
        projectXml = project + "/P.xml";
        otherXml = dir.filePath("other.xml");
    }

    void Run(Step step)
    {
        Mainmeta& editor = Editor();
        switch (step) {
        case Step::Open:
            // A document the wizard put in is input not saved: 열기 asks first, answered 저장 안 함.
            if (forms::InputTyped(editor)) {
                (*ui)->AnswerMsgBox(forms::vbNo);
                ++openQuestions;
            }
            (*ui)->AnswerOpen(otherXml);
            editor.FileOpen.Action().trigger();
            break;
        case Step::WizardNo:
            (*ui)->AnswerMsgBox(forms::vbNo);
            forms::Instance<frmWizard>().Command1.SetValue(true);
            break;
        case Step::WizardYes:
            (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
            forms::Instance<frmWizard>().Command1.SetValue(true);
            break;
        case Step::New:
            editor.FileNew.Action().trigger();
            break;
        case Step::Reopen:
            ASSERT_TRUE(OpenConnection(true));
            break;
        }
    }

    QString project, projectXml, otherXml;
    size_t openQuestions = 0;
};

TEST_F(SaveTargetTest, SaveWritesTheFileOfTheDocumentShown)
{
    struct Case {
        std::vector<Step> steps;
        bool toProject;  // else other.xml
        // The document shown did not come from the target (File, New over P.xml): the save asks first,
        // answered Yes.
        bool asks = false;
    };
    const Case cases[] = {
        {{Step::Open, Step::WizardNo}, true},
        {{Step::Open, Step::WizardYes}, true},
        {{Step::Open}, false},
        {{Step::WizardYes, Step::Open}, false},
        {{Step::WizardNo, Step::Open}, false},
        {{Step::Open, Step::New}, true, true},
        {{Step::Open, Step::Reopen}, false},
        {{Step::Open, Step::WizardNo, Step::Open}, false},
        {{Step::WizardYes}, true},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const Step step : c.steps)
            trace += std::string(trace.empty() ? "" : ", ") + StepName(step);
        SCOPED_TRACE(trace + ", save");
        forms::UnloadAll();
        (*ui)->Clear();
        openQuestions = 0;
        ASSERT_NO_FATAL_FAILURE(WriteFile(projectXml, MetaFile("<메타데이터표준명>project-before</메타데이터표준명>\n")));
        ASSERT_NO_FATAL_FAILURE(WriteFile(otherXml, MetaFile("<메타데이터표준명>other-before</메타데이터표준명>\n")));
        const QByteArray projectBefore = ReadFile(projectXml);
        const QByteArray otherBefore = ReadFile(otherXml);
        Editor();
        for (const Step step : c.steps)
            ASSERT_NO_FATAL_FAILURE(Run(step));
        EXPECT_EQ(Editor().MetaFilePath(), c.toProject ? projectXml : otherXml);

        GetElementByPath({{"메타데이터표준명", 0}}).SetText("saved-now");
        if (c.asks)
            (*ui)->AnswerMsgBox(forms::vbYes);
        Editor().FileSave.Action().trigger();
        EXPECT_TRUE((*ui)->AllAnswered());
        // The overwrite question of each wizard start, and the wizard's own message after Yes; the question
        // of a 열기 over the wizard's document.
        const auto count = [&c](Step step) { return static_cast<size_t>(std::count(c.steps.begin(), c.steps.end(), step)); };
        EXPECT_EQ((*ui)->Messages().size(), count(Step::WizardNo) + 2 * count(Step::WizardYes) + (c.asks ? 1 : 0) + openQuestions);
        const QString written = c.toProject ? projectXml : otherXml;
        const QString kept = c.toProject ? otherXml : projectXml;
        EXPECT_TRUE(ReadFile(written).contains("saved-now"));
        EXPECT_EQ(ReadFile(kept), c.toProject ? otherBefore : projectBefore);
    }
}

// Without a project the opened file is still the target while its document is shown; a new document
// then has no file to go to, which the save says.
TEST_F(SaveTargetTest, WithoutAProjectOnlyTheOpenedFileIsATarget)
{
    ASSERT_NO_FATAL_FAILURE(WriteFile(otherXml, MetaFile("<메타데이터표준명>other-before</메타데이터표준명>\n")));
    CloseConnection(gConn);
    gDBPath.clear();
    Mainmeta& editor = Editor();
    EXPECT_TRUE(editor.MetaFilePath().isEmpty());
    ASSERT_NO_FATAL_FAILURE(Run(Step::Open));
    EXPECT_EQ(editor.MetaFilePath(), otherXml);
    editor.FileNew.Action().trigger();
    EXPECT_TRUE(editor.MetaFilePath().isEmpty());
    const QByteArray before = ReadFile(otherXml);
    (*ui)->AnswerMsgBox(forms::vbOK);
    editor.FileSave.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"열려진 파일이 없습니다"}));
    EXPECT_EQ(ReadFile(otherXml), before);
    EXPECT_FALSE(QFile::exists(projectXml));
}

}  // namespace
