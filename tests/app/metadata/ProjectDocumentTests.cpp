// The editor's document follows the open project: switched to with the frame's "입력" menu, it shows the
// project's metadata file (W/A/A.xml for the project W/A/A.mdb) or, without one, the template; a file
// opened before and another project's document give way. File, Save puts a document over a file it
// was not read from only when the user says so, and the window's title names the file a save writes.

#include "EditorFixture.h"
#include "MetaFileHelpers.h"

#include "app/shell/MainInfo.h"
#include "app/shell/MetaWindow.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

const QString kCaption = "메타데이터 입력 - ";

// The windows hosted by the frame are unloaded before the frame goes.
struct Frame : MainMDI {
    ~Frame() override { forms::UnloadAll(); }
};

class ProjectDocumentTest : public EditorFixture {
public:
    void SetUp() override
    {
        EditorFixture::SetUp();
        for (const char* name : {"A", "B"}) {
            const QString folder = dir.filePath(QString("W/") + name);
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), folder + "/" + name + ".mdb"));
            ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", folder + "/Sample.dtd"));
        }
        ASSERT_TRUE(QFile::copy(dir.filePath("W/A/Sample.dtd"), dir.filePath("Sample.dtd")));
        aXml = dir.filePath("W/A/A.xml");
        bXml = dir.filePath("W/B/B.xml");
        otherXml = dir.filePath("other.xml");
    }

    // A project opened as the main window opens it: the one before is closed first.
    void OpenProject(const QString& name)
    {
        if (gConn)
            CloseConnection(gConn);
        gDBPath = dir.filePath("W/" + name + "/" + name + ".mdb");
        ASSERT_TRUE(OpenConnection(true));
    }

    void ShowEditor()
    {
        if (!frame) {
            frame.emplace();
            frame->show();
        }
        frame->child_Click(2);
        ASSERT_NE(forms::IfLoaded<Mainmeta>(), nullptr);
        ASSERT_TRUE(Editor().Visible());
    }
    void ShowMain() { frame->child_Click(1); }
    // Keys typed into a box of the identification section, as the user types them.
    static void TypeIntoSection(const QString& keys)
    {
        forms::TextBox box(Editor(), "txtTyped", Editor().Section(kIDInfoTab).Control());
        box.show();
        TypeKeys(box, keys);
        ASSERT_EQ(box.Text(), keys);
    }
    ScriptedInteraction& Ui() { return **ui; }

    static QString Standard() { return GetElementByPath({{"메타데이터표준명", 0}}).Text(); }
    static void SetStandard(const QString& text) { GetElementByPath({{"메타데이터표준명", 0}}).SetText(text); }
    // The standard's name in a file as it reads back (the template's files are in EUC-KR).
    static QString StandardIn(const QString& path)
    {
        const std::unique_ptr<xml::Document> doc = NewMetaDocument();
        doc->SetValidateOnParse(false);
        if (!doc->Load(path))
            return "<unreadable>";
        const std::vector<xml::Element> found = doc->DocumentElement().GetElementsByTagName("메타데이터표준명");
        return found.empty() ? "<none>" : found.front().Text();
    }
    static QByteArray FileWith(const QByteArray& standard)
    {
        return MetaFile("<메타데이터표준명>" + standard + "</메타데이터표준명>\n");
    }

    QString aXml, bXml, otherXml;
    std::optional<Frame> frame;
};

// The project's file was written by the editor in an earlier run; the program starts again, the project
// is opened, the editor shown: it shows the file, and File, Save writes the same document back.
TEST_F(ProjectDocumentTest, AfterARestartTheEditorShowsTheProjectsFileAndSavesItBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject("A"));
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_TRUE(RootChildren().isEmpty());  // no file yet: the template
    SetStandard("지반정보 유통용 자료이력서 표준");
    Editor().FileSave.Action().trigger();
    ASSERT_TRUE((*ui)->Messages().empty());
    const QByteArray written = ReadFile(aXml);
    ASSERT_TRUE(written.contains("<?xml"));

    // The program ends; a new run opens the project and switches to the editor.
    frame.reset();
    EXPECT_EQ(ended, 1);
    gConn.reset();
    gDBPath.clear();
    gMetaDoc.reset();
    Take();
    ASSERT_NO_FATAL_FAILURE(OpenProject("A"));
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(Standard(), "지반정보 유통용 자료이력서 표준");
    const QStringList calls = Take();  // the sections show the file
    EXPECT_EQ(calls.mid(calls.size() - RefreshCalls().size()), RefreshCalls());
    EXPECT_EQ(Editor().Caption(), kCaption + aXml);
    Editor().FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(ReadFile(aXml), written);
}

// A document that was not read from the file File, Save writes is put over it only when the user says
// so: the question names the file; No leaves it as it was, Yes writes it.
TEST_F(ProjectDocumentTest, SavingADocumentNotReadFromTheFileAsksFirst)
{
    const QString question = "편집 중인 메타데이터는 이 파일에서 읽은 것이 아닙니다.\r\n" + aXml +
                             "\r\n저장하면 이 파일에 있던 메타데이터는 없어집니다. 이 파일에 저장하겠습니까?";
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void(ProjectDocumentTest&)> arrange;
        std::vector<QString> before;  // the boxes of the arrangement, answered OK
    };
    const std::vector<Case> cases = {
        {"the editor set up and not shown yet (the template)", FileWith("앞의 것"), [](ProjectDocumentTest&) { Editor(); }, {}},
        {"File, New", FileWith("앞의 것"),
         [](ProjectDocumentTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.ShowEditor());
             ASSERT_EQ(Standard(), "앞의 것");
             Editor().FileNew.Action().trigger();
         },
         {}},
        {"a project file that does not load (the template is shown)",
         MetaFile("<메타데이터표준명>앞의 것</메타데이터표준명>\n<미정의요소/>\n"),
         [](ProjectDocumentTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.ShowEditor());
             EXPECT_TRUE(RootChildren().isEmpty());
         },
         {"문서를 읽어오는 중 오류가 발생했습니다."}},
        {"a project file that is no metadata (the template is shown)", "<?xml version=\"1.0\"?><foo>bar</foo>",
         [](ProjectDocumentTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.ShowEditor());
             EXPECT_TRUE(RootChildren().isEmpty());
             EXPECT_EQ(gMetaDoc->DocumentElement().TagName(), kMetaRootName);
         },
         {"메타데이터 파일이 아니어서 열지 않았습니다.\r\n" + aXml + "\r\n문서 요소가 <foo>"}},
    };
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer == forms::vbYes ? ", Yes" : ", No"));
            frame.reset();
            forms::UnloadAll();
            (*ui)->Clear();
            ASSERT_NO_FATAL_FAILURE(WriteFile(aXml, c.file));
            ASSERT_NO_FATAL_FAILURE(OpenProject("A"));
            for (std::size_t i = 0; i < c.before.size(); ++i)
                (*ui)->AnswerMsgBox(forms::vbOK);
            ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
            ASSERT_EQ((*ui)->Messages().size(), c.before.size());
            for (std::size_t i = 0; i < c.before.size(); ++i)
                EXPECT_TRUE((*ui)->Messages()[i].startsWith(c.before[i])) << (*ui)->Messages()[i].toStdString();
            EXPECT_EQ(Editor().Caption(), kCaption + aXml);
            (*ui)->Clear();

            SetStandard("새 문서");
            (*ui)->AnswerMsgBox(answer);
            Editor().FileSave.Action().trigger();
            ASSERT_EQ((*ui)->Messages(), std::vector<QString>({question}));
            const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
            EXPECT_EQ(box.title, "확인");
            EXPECT_EQ(box.style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
            if (answer == forms::vbNo) {
                EXPECT_EQ(ReadFile(aXml), c.file);
                continue;
            }
            ASSERT_EQ(StandardIn(aXml), "새 문서");
            // The file now holds the document: the next save asks nothing.
            (*ui)->Clear();
            SetStandard("다시");
            Editor().FileSave.Action().trigger();
            EXPECT_TRUE((*ui)->Messages().empty());
            EXPECT_EQ(StandardIn(aXml), "다시");
        }
    }
}

// The question as the user meets it, the real box closed by a click on its No button.
TEST_F(ProjectDocumentTest, TheRealQuestionAnsweredNoKeepsTheFile)
{
    ASSERT_NO_FATAL_FAILURE(WriteFile(aXml, FileWith("앞의 것")));
    ASSERT_NO_FATAL_FAILURE(OpenProject("A"));
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    Editor().FileNew.Action().trigger();
    SetStandard("새 문서");
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(4));  // save, then the archive
        ASSERT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join("|").toStdString();
        EXPECT_TRUE(boxes.Texts()[0].contains(aXml)) << boxes.Texts()[0].toStdString();
    }
    EXPECT_EQ(ReadFile(aXml), FileWith("앞의 것"));
    EXPECT_FALSE(QFile::exists(dir.filePath("W/A.zip")));  // a save that wrote nothing makes no archive
}

// When the open project changes, the document and the file File, Save writes follow it: the project's
// file when there is one, else the template. Input given in the earlier document is asked about before
// the project changes, naming the file it belongs to: 저장 puts it there, 저장 안 함 leaves that file as it
// was; either way the new project's document is shown.
TEST_F(ProjectDocumentTest, TheDocumentFollowsTheProjectOpened)
{
    struct Case {
        const char* what;
        std::function<void(ProjectDocumentTest&)> first;  // with the editor shown
        QString earlierFile;                               // the file the first document came from
        bool bHasFile;
    };
    const std::vector<Case> cases = {
        {"a file opened before any project", [](ProjectDocumentTest& t) {
             t.Ui().AnswerOpen(t.otherXml);
             Editor().FileOpen.Action().trigger();
         }, otherXml, true},
        {"a file opened before any project, a project without a file", [](ProjectDocumentTest& t) {
             t.Ui().AnswerOpen(t.otherXml);
             Editor().FileOpen.Action().trigger();
         }, otherXml, false},
        {"project A", [](ProjectDocumentTest& t) { ASSERT_NO_FATAL_FAILURE(t.OpenProject("A")); }, aXml, true},
        {"project A, B without a file", [](ProjectDocumentTest& t) { ASSERT_NO_FATAL_FAILURE(t.OpenProject("A")); }, aXml,
         false},
    };
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer == forms::vbYes ? ", 저장" : ", 저장 안 함"));
            frame.reset();
            forms::UnloadAll();
            (*ui)->Clear();
            gConn.reset();
            gDBPath.clear();
            QFile::remove(bXml);
            ASSERT_NO_FATAL_FAILURE(WriteFile(otherXml, FileWith("다른 파일")));
            ASSERT_NO_FATAL_FAILURE(WriteFile(aXml, FileWith("A의 것")));
            if (c.bHasFile)
                ASSERT_NO_FATAL_FAILURE(WriteFile(bXml, FileWith("B의 것")));
            const QByteArray earlierBytes = ReadFile(c.earlierFile);

            ASSERT_NO_FATAL_FAILURE(c.first(*this));
            ASSERT_NO_FATAL_FAILURE(ShowEditor());
            ASSERT_EQ(Standard(), c.earlierFile == aXml ? "A의 것" : "다른 파일");
            EXPECT_EQ(Editor().Caption(), kCaption + c.earlierFile);
            // An edit of the earlier document, given as the user gives it in a box of a section, not saved.
            SetStandard("앞에서 고친 것");
            ASSERT_NO_FATAL_FAILURE(TypeIntoSection("edited"));

            ShowMain();
            // The main window's 열기 asks before it opens B.
            (*ui)->Clear();
            (*ui)->AnswerMsgBox(answer);
            ASSERT_TRUE(AskSaveMetaDocument());
            EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.\r\n파일: " +
                                                               c.earlierFile + "\r\n저장하시겠습니까?"}));
            if (answer == forms::vbYes)
                EXPECT_EQ(StandardIn(c.earlierFile), "앞에서 고친 것");
            else
                EXPECT_EQ(ReadFile(c.earlierFile), earlierBytes);
            const QByteArray earlierNow = ReadFile(c.earlierFile);
            (*ui)->Clear();
            ASSERT_NO_FATAL_FAILURE(OpenProject("B"));
            ASSERT_NO_FATAL_FAILURE(ShowEditor());
            if (c.bHasFile) {
                EXPECT_EQ(Standard(), "B의 것");
            } else {
                EXPECT_TRUE(RootChildren().isEmpty());
            }
            EXPECT_EQ(Editor().MetaFilePath(), bXml);
            EXPECT_EQ(Editor().Caption(), kCaption + bXml);

            SetStandard("B에 저장");
            Editor().FileSave.Action().trigger();
            EXPECT_TRUE((*ui)->Messages().empty());
            EXPECT_EQ(StandardIn(bXml), "B에 저장");
            EXPECT_EQ(ReadFile(c.earlierFile), earlierNow);
            // Nothing typed in B's document: the next change of project asks nothing.
            EXPECT_TRUE(AskSaveMetaDocument());
            EXPECT_TRUE((*ui)->Messages().empty());
        }
    }
}

// Without a project the title says that a save writes nothing; the project closed, the document
// follows it back to the template.
TEST_F(ProjectDocumentTest, TheTitleNamesTheFileASaveWrites)
{
    ASSERT_NO_FATAL_FAILURE(WriteFile(otherXml, FileWith("다른 파일")));
    ASSERT_NO_FATAL_FAILURE(WriteFile(aXml, FileWith("A의 것")));
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    const QString none = kCaption + "저장할 파일 없음";
    EXPECT_EQ(Editor().Caption(), none);
    (*ui)->AnswerOpen(otherXml);
    Editor().FileOpen.Action().trigger();
    EXPECT_EQ(Editor().Caption(), kCaption + otherXml);
    Editor().FileNew.Action().trigger();
    EXPECT_EQ(Editor().Caption(), none);

    ShowMain();
    ASSERT_NO_FATAL_FAILURE(OpenProject("A"));
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(Editor().Caption(), kCaption + aXml);
    EXPECT_EQ(Standard(), "A의 것");
    (*ui)->AnswerOpen(otherXml);
    Editor().FileOpen.Action().trigger();
    EXPECT_EQ(Editor().Caption(), kCaption + otherXml);
    // The same project, back from the main window: the opened file stays the target.
    ShowMain();
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(Editor().Caption(), kCaption + otherXml);
    EXPECT_EQ(Standard(), "다른 파일");

    ShowMain();
    CloseConnection(gConn);
    ASSERT_TRUE(ConnectDB(false));  // the template database, as the editor connects it without a project
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(Editor().Caption(), none);
    EXPECT_TRUE(RootChildren().isEmpty());
    EXPECT_EQ(ReadFile(aXml), FileWith("A의 것"));
}

}  // namespace
