// The metadata editor window driven headless: its load, the section contract's call orders, the
// outline tree, new, open, save and the wizard of the document, the layout and the window switches.

#include "EditorFixture.h"
#include "MetaFileHelpers.h"

#include "app/foundation/SystemPaths.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MetaWindow.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "platform/xml/ErrorQuote.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QList>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <set>

namespace {

using MainmetaTest = EditorFixture;

TEST_F(MainmetaTest, LoadSetsUpTheSectionsAndLeavesOnlyTheIdentificationTab)
{
    Mainmeta& editor = Editor();
    // Without a project nothing is saved, which the title says.
    EXPECT_EQ(editor.Caption(), "메타데이터 입력 - 저장할 파일 없음");
    EXPECT_EQ(editor.WindowState(), forms::vbMaximized);

    // InitForm: the new document refreshes the sections, then their set-up, the identification last,
    // and its own tabs.
    QStringList expected = RefreshCalls();
    expected << "UctrlObjectInfo.UserControl_Init" << "UctrlRefSystem.UserControl_Init"
             << "UctrlDataQuality.UserControl_Init" << "UctrlIDInfo.UserControl_Init" << "UctrlIDInfo.SStabEnable";
    EXPECT_EQ(Take(), expected);

    ASSERT_EQ(editor.SSTab1.Tabs(), 4);
    const QStringList captions{"메타데이터 개체셋 정보", "기준계 정보/배포 정보", "식별 정보", "데이터 품질 정보"};
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(editor.SSTab1.TabCaption(tab), captions[tab]);
        EXPECT_EQ(editor.SSTab1.TabEnabled(tab), tab == 2) << tab;
        EXPECT_EQ(editor.Section(tab).Control()->parentWidget(), editor.SSTab1.Page(tab)) << tab;
    }
    EXPECT_EQ(editor.SSTab1.Tab(), 2);

    // The new document is the template: the root alone, parsed without validation.
    ASSERT_TRUE(gMetaDoc);
    EXPECT_EQ(gMetaDoc->DocumentElement().TagName(), kMetaRootName);
    EXPECT_TRUE(RootChildren().isEmpty());
    EXPECT_EQ(gMetaTemplate, MetaTemplateText());
    EXPECT_FALSE(gElmOrders.empty());
    EXPECT_GT(gCodeLists.ByNumber(kLangCodes)->Count(), 0);

    // Without a project the template database is connected, read-only.
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), TemplateDatabasePath());
    EXPECT_TRUE(gConn->ReadOnly());
    EXPECT_THROW(gConn->Execute("DELETE FROM GEO_PROJECT_INFO"), db::Error);

    // The search box and its button, the menus and the tool bar.
    EXPECT_EQ(editor.cmdSearch.Caption(), "검색");
    QStringList menus;
    for (QAction* a : editor.MenuBar().actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"파일", "입력"}));
    EXPECT_EQ(editor.FileNew.Caption(), "새 파일");
    EXPECT_EQ(editor.FileOpen.Caption(), "열기");
    EXPECT_EQ(editor.FileSave.Caption(), "저장");
    EXPECT_EQ(editor.Exit.Caption(), "종료");
    EXPECT_EQ(editor.child(1).Caption(), "Borvane 현장결과 입력시스템");
    EXPECT_EQ(editor.child(2).Caption(), "Borvane 데이터 관리시스템");
    ASSERT_EQ(editor.Toolbar.ButtonCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(editor.Toolbar.Buttons(i).Image(), i);
        EXPECT_FALSE(editor.ImgList_tbl_Meta.Picture(i).toImage().isNull());
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(ended, 0);
}

TEST_F(MainmetaTest, LoadWithAProjectConnectsTheProjectAgain)
{
    const QString project = dir.filePath("P.mdb");
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), project));
    gDBPath = project;
    ASSERT_TRUE(OpenConnection(true));
    const db::Connection* before = gConn.get();
    Editor();
    ASSERT_TRUE(IsDBConnected());
    EXPECT_NE(gConn.get(), before);  // a new connection object
    EXPECT_EQ(gConn->FilePath(), project);
    EXPECT_FALSE(gConn->ReadOnly());
}

TEST_F(MainmetaTest, OutlineTreeHasItsNodesOnceWithOnlyTheTopShown)
{
    Mainmeta& editor = Editor();
    forms::TreeView& tree = editor.tvMetaData;
    const auto check = [&tree] {
        ASSERT_EQ(tree.Nodes.Count(), Mainmeta::kMetaTreeNodes);
        std::set<QString> keys;
        for (const forms::Node& node : tree.Nodes.All())
            EXPECT_TRUE(keys.insert(node.Key()).second) << node.Key().toStdString();
        const forms::Node root = tree.Nodes("MTDT");
        EXPECT_EQ(root.Text(), "메타데이터");
        EXPECT_TRUE(root.Parent().IsNothing());
        EXPECT_TRUE(root.Expanded());
        QStringList parts;
        for (forms::Node part = root.Child(); part; part = part.Next())
            parts << part.Key() + "=" + part.Text();
        EXPECT_EQ(parts, QStringList({"MTDTOBJECTSET=메타데이터개체셋정보", "REFSYSTEM=기준계정보", "DISTRIBUTE=배포정보",
                                      "ID=식별정보", "DATAQUALITY=데이터품질정보"}));
        // Only the root and its five parts show: every other node has a closed parent.
        int shown = 0;
        for (const forms::Node& node : tree.Nodes.All()) {
            bool visible = true;
            for (forms::Node up = node.Parent(); up; up = up.Parent())
                visible = visible && up.Expanded();
            shown += visible ? 1 : 0;
            if (node.Key() != "MTDT") {
                EXPECT_FALSE(node.Expanded()) << node.Key().toStdString();
            }
        }
        EXPECT_EQ(shown, 6);
    };
    check();

    // Nodes in the order they were added: the seven children of the identification part before their
    // subtrees; the labels that are not element names.
    EXPECT_EQ(tree.Nodes("IDMASTER").Index() + 6, tree.Nodes("DATASTRUCT").Index());
    EXPECT_EQ(tree.Nodes("DATASTRUCT").Index() + 1, tree.Nodes("IDTITLE").Index());
    EXPECT_EQ(tree.Nodes("MTDTMASTER").Text(), "메타데이터파일식별자");
    EXPECT_EQ(tree.Nodes("MTDTFILEID").Text(), "메타데이터파일식별자");
    EXPECT_EQ(tree.Nodes("FORMATNAME").Text(), "배포명");
    EXPECT_EQ(tree.Nodes("FORMATVER").Text(), "배포버전");
    EXPECT_EQ(tree.Nodes("DQVALUE").Parent().Key(), "DQQUANT");
    EXPECT_EQ(tree.Nodes("DQCOMPDOCUMCHARGE").Text(), "평가기준문서-책임담당자");
    EXPECT_EQ(tree.Nodes("DQCOMPDOCUMCHARGE").Parent().Key(), "DQCOMP");
    EXPECT_EQ(tree.Nodes("HORIZENSTD").FullPath(), "메타데이터\\식별정보\\범위\\수직범위요소\\수직기준점");
    EXPECT_EQ(tree.Nodes(Mainmeta::kMetaTreeNodes).Key(), "DQVALUE");

    // Building again gives the same nodes, not a second copy.
    editor.BuildMetaTree();
    check();

    // A click selects a node and nothing else: the document and the tab stay.
    Take();
    QTreeWidget& view = tree;
    const QRect place = view.visualItemRect(view.topLevelItem(0)->child(3));
    editor.Show();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(tree.SelectedItem().Key(), "ID");
    EXPECT_EQ(editor.SSTab1.Tab(), 2);
    EXPECT_TRUE(RootChildren().isEmpty());
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(MainmetaTest, WizardFillsTheSectionsQualityBeforeIdentificationThenFocus)
{
    Mainmeta& editor = Editor();
    Take();
    (*ui)->AnswerMsgBox(forms::vbOK).Then([](const ScriptedInteraction::Entry&) {
        RecordingSection::Journal() << "MsgBox";
    });
    editor.Wizard("P0142CB001");
    EXPECT_EQ(editor.WizardCode, "P0142CB001");
    EXPECT_EQ(editor.ProjectCode, "P0142");
    QStringList expected = RefreshCalls();
    expected << "UctrlObjectInfo.ClearControls" << "UctrlObjectInfo.Wizard" << "UctrlRefSystem.ClearControls"
             << "UctrlRefSystem.Wizard" << "UctrlDataQuality.ClearControls" << "UctrlDataQuality.Wizard"
             << "UctrlIDInfo.ClearControls" << "UctrlIDInfo.Wizard" << "MsgBox" << "UctrlIDInfo.init_focus(0)";
    EXPECT_EQ(Take(), expected);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
    EXPECT_EQ(box.text, "기본정보가 입력되었습니다. 상세정보를 입력해주세요.");
    EXPECT_EQ(box.title, "정보");
    EXPECT_EQ(box.icon(), forms::vbInformation);
}

// A section's error ends the command with a message giving the reason; nothing escapes.
TEST_F(MainmetaTest, ASectionErrorEndsTheCommandWithItsReason)
{
    struct Case {
        const char* failing;
        std::function<void(Mainmeta&)> command;
        const char* lastCall;
    };
    const std::vector<Case> cases = {
        {"UctrlRefSystem.UserControl_Init", [](Mainmeta& e) { e.InitForm(); }, "UctrlRefSystem.UserControl_Init"},
        {"UctrlIDInfo.SStabEnable", [](Mainmeta& e) { e.InitForm(); }, "UctrlIDInfo.SStabEnable"},
        {"UctrlIDInfo.XMLIDToMetaUI", [](Mainmeta& e) { e.FileNew.Action().trigger(); }, "UctrlIDInfo.XMLIDToMetaUI"},
        {"UctrlDataQuality.Wizard", [](Mainmeta& e) { e.Wizard("P0142"); }, "UctrlDataQuality.Wizard"},
        {"UctrlObjectInfo.ClearControls", [](Mainmeta& e) { e.Wizard("P0142"); }, "UctrlObjectInfo.ClearControls"},
    };
    Mainmeta& editor = Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Take();
        (*ui)->Clear();
        RecordingSection::FailOn() = c.failing;
        (*ui)->AnswerMsgBox(forms::vbOK);
        ASSERT_NO_THROW(c.command(editor));
        RecordingSection::FailOn().clear();
        const QStringList calls = Take();
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.back(), c.lastCall);  // nothing runs after the failing member
        ASSERT_EQ((*ui)->Messages().size(), 1u);
        const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
        EXPECT_TRUE(box.text.startsWith("메타데이터 입력 화면에서 오류가 발생했습니다.\r\n")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString("the section failed in ") + c.failing)) << box.text.toStdString();
        EXPECT_EQ(box.title, "오류");
        EXPECT_EQ(box.icon(), forms::vbCritical);
    }

    // A section that lacks a member fails the call the same way.
    SetMetaSectionFactory(kDataQualityTab, [](forms::ControlHost& host, const QString& name, QWidget* container) {
        return std::unique_ptr<QWidget>(std::make_unique<MuteSection>(host, name, container));
    });
    forms::Unload(editor);
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    Mainmeta& again = Editor();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_TRUE((*ui)->Messages()[0].contains("Object doesn't support this property or method: ClearControls")) << (*ui)->Messages()[0].toStdString();
    EXPECT_EQ(again.Caption(), "메타데이터 입력 - 저장할 파일 없음");
}

TEST_F(MainmetaTest, ALoadErrorOfASectionStillLoadsTheWindow)
{
    RecordingSection::FailOn() = "UctrlObjectInfo.UserControl_Init";
    (*ui)->AnswerMsgBox(forms::vbOK);
    Mainmeta& editor = Editor();
    EXPECT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_EQ(editor.tvMetaData.Nodes.Count(), Mainmeta::kMetaTreeNodes);
    EXPECT_NE(gMetaDoc, nullptr);
}

TEST_F(MainmetaTest, OpenValidFileLoadsTheSectionsAndSaveWritesBackToIt)
{
    const QString path = dir.filePath("보고서.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(path, MetaFile("<메타데이터표준명>KS X ISO 19115</메타데이터표준명>\n")));
    const QString project = dir.filePath("P.mdb");
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), project));
    gDBPath = project;
    ASSERT_TRUE(OpenConnection(true));

    Mainmeta& editor = Editor();
    Take();
    (*ui)->AnswerOpen(path);
    editor.FileOpen.Action().trigger();
    ASSERT_EQ((*ui)->FileRequests().size(), 1u);
    EXPECT_EQ((*ui)->FileRequests()[0].filter, "xml 파일 (*.xml)|*.xml");
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(Take(), RefreshCalls());
    EXPECT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));
    EXPECT_EQ(gDBPath, project);  // the project's path stays
    EXPECT_EQ(editor.MetaFilePath(), path);

    // File, Save writes the opened file, in the encoding its declaration names.
    gMetaDoc->DocumentElement().ChildElements()[0].SetText("수정됨");
    editor.FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(ReadFile(path).contains("<메타데이터표준명>수정됨</메타데이터표준명>"));
    EXPECT_FALSE(QFile::exists(dir.filePath("P.xml")));

    // The target follows the document shown: a project opened again leaves the opened file's document
    // on screen, File, New replaces it by the project's.
    ASSERT_TRUE(OpenConnection(true));
    EXPECT_EQ(editor.MetaFilePath(), path);
    editor.FileNew.Action().trigger();
    EXPECT_EQ(editor.MetaFilePath(), dir.filePath("P.xml"));
}

TEST_F(MainmetaTest, CancellingTheOpenDialogChangesNothing)
{
    Mainmeta& editor = Editor();
    Take();
    const QString before = gMetaDoc->Xml();
    (*ui)->AnswerOpen(QString());
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(2));
    EXPECT_EQ((*ui)->FileRequests().size(), 1u);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_TRUE(gDBPath.isEmpty());
    EXPECT_TRUE(editor.MetaFilePath().isEmpty());
}

TEST_F(MainmetaTest, AFileThatFailsValidationIsReportedAndTheDocumentStays)
{
    const QString good = dir.filePath("good.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(good, MetaFile("<메타데이터표준명>첫 문서</메타데이터표준명>\n")));
    const QString bad = dir.filePath("bad.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(bad, MetaFile("<메타데이터표준명>둘째</메타데이터표준명>\n<미정의요소>x</미정의요소>\n")));

    Mainmeta& editor = Editor();
    (*ui)->AnswerOpen(good);
    editor.FileOpen.Action().trigger();
    ASSERT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));
    Take();

    (*ui)->AnswerOpen(bad).AnswerMsgBox(forms::vbOK);
    editor.FileOpen.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript().back();
    EXPECT_EQ(box.title, "오류");
    EXPECT_EQ(box.icon(), forms::vbInformation);
    const xml::ParseError& error = editor.LoadError();
    EXPECT_NE(error.errorCode, 0);
    EXPECT_TRUE(error.reason.contains("미정의요소")) << error.reason.toStdString();
    EXPECT_EQ(error.line, 5);
    EXPECT_EQ(box.text, "문서를 읽어오는 중 오류가 발생했습니다.\r\n에러 코드: " + QString::number(error.errorCode) +
                            "\r\n원인: " + error.reason + "\r\n오류 문장: <미정의요소>x</미정의요소>\r\n5줄, " +
                            QString::number(error.linepos) + ", 오류\r\n파일: " + bad +
                            "\r\n메타데이터 문서형 정의(Sample.dtd)에 맞지 않습니다.");

    // The previous document and the sections stay; File, Save still writes the file that loaded.
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(gMetaDoc->DocumentElement().ChildElements()[0].Text(), "첫 문서");
    EXPECT_EQ(editor.MetaFilePath(), good);
    gMetaDoc->DocumentElement().ChildElements()[0].SetText("그대로");
    editor.FileSave.Action().trigger();
    EXPECT_TRUE(ReadFile(good).contains("그대로"));
    EXPECT_TRUE(ReadFile(bad).contains("미정의요소"));

    // A file that cannot be read at all is reported the same way.
    (*ui)->Clear();
    (*ui)->AnswerOpen(dir.filePath("없는파일.xml")).AnswerMsgBox(forms::vbOK);
    editor.FileOpen.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_TRUE((*ui)->Messages()[0].startsWith("문서를 읽어오는 중 오류가 발생했습니다.\r\n에러 코드: "));
    EXPECT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));

    // An empty file is said to be empty (libxml2's code of an empty document), not a parser that could
    // not be made for want of memory.
    (*ui)->Clear();
    const QString empty = dir.filePath("empty.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(empty, QByteArray()));
    (*ui)->AnswerOpen(empty).AnswerMsgBox(forms::vbOK);
    editor.FileOpen.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"문서를 읽어오는 중 오류가 발생했습니다.\r\n에러 코드: 4\r\n원인: The file \"" +
                                                       empty + "\" is empty.\r\n오류 문장: \r\n0줄, 0, 오류\r\n파일: " + empty +
                                                       "\r\n파일이 비어 있습니다."}));
    EXPECT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));
}

// 파일, 열기 as the user chooses it: a click on the menu bar's 파일, then on 열기 in the menu it opens.
void ChooseFileOpen(Mainmeta& editor)
{
    QMenuBar& bar = editor.MenuBar();
    QAction* file = editor.menuFile.SubMenu().menuAction();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(file).center());
    QMenu& menu = editor.menuFile.SubMenu();
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }, 10000)) << "the 파일 menu did not open";
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&editor.FileOpen.Action()).center());
}

// Files given to 열기 and what becomes of them: taken, refused by the parse (the parse-error message,
// then the file and the reason in the editor's words) or refused as no metadata (the file and why).
enum class Outcome { Taken, ParseRefused, Foreign };

struct OpenCase {
    const char* what;
    QByteArray bytes;
    Outcome outcome;
    QString reason;       // the message's last line: the editor's reason (ParseRefused), or a part of it (Foreign)
    QString parserHolds;  // a part of the parser's reason ("원인: ..."), ParseRefused only
};

const QString kNotMetadata = QStringLiteral("메타데이터 파일이 아니어서 열지 않았습니다.");
const QString kBreaksTheDtd = QStringLiteral("메타데이터 문서형 정의(Sample.dtd)에 맞지 않습니다.");

std::vector<OpenCase> OpenCases()
{
    const QByteArray noDocumentType = "<?xml version=\"1.0\"?>\n<MD_메타데이터>";
    return {
        {"the root with an element Sample.dtd does not know", MetaFile("<foo>x</foo>\n"), Outcome::ParseRefused,
         kBreaksTheDtd, "foo"},
        {"an empty file", QByteArray(), Outcome::ParseRefused, "파일이 비어 있습니다.", "is empty"},
        {"a binary file (a picture's first bytes)",
         QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x7f\x80\xff\xfe\x1b[31m", 24), Outcome::ParseRefused,
         "XML 문서가 아닙니다: 문서 요소가 시작되어야 할 곳에 다른 내용이 있습니다.", "Start tag expected"},
        {"bytes that are no UTF-8 inside the root",
         noDocumentType + QByteArray("<메타데이터표준명>\xff\xfe\x01\x02\xc3</메타데이터표준명></MD_메타데이터>\n"),
         Outcome::ParseRefused, "XML 문서가 아니거나, 문서가 선언한 문자 인코딩에 맞지 않는 바이트가 있습니다.", "UTF-8"},
        {"the root without a document type that Sample.dtd refuses",
         noDocumentType + "<메타데이터표준명>남의 것</메타데이터표준명><미정의요소>x</미정의요소></MD_메타데이터>\n",
         Outcome::ParseRefused, kBreaksTheDtd, "미정의요소"},
        {"another root element", "<?xml version=\"1.0\"?><foo>bar</foo>", Outcome::Foreign, "<foo>", {}},
        {"the root checked only against a definition of its own",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE MD_메타데이터 [<!ELEMENT MD_메타데이터 ANY><!ELEMENT 아무것 (#PCDATA)>]>\n"
         "<MD_메타데이터><아무것>남의 것</아무것></MD_메타데이터>\n",
         Outcome::Foreign, "Sample.dtd", {}},
        {"the root without a document type that Sample.dtd takes",
         noDocumentType + "<메타데이터표준명>남의 것</메타데이터표준명></MD_메타데이터>\n", Outcome::Taken, {}, {}},
    };
}

// Every character of the text prints, but the line breaks between its lines: no raw bytes.
void ExpectReadable(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {  // a lone half of a pair gives the stand-in
        if (c == u'\r' || c == u'\n')
            continue;
        EXPECT_TRUE(QChar::isPrint(c) && c != QChar::ReplacementCharacter)
            << "U+" << std::hex << static_cast<unsigned>(c) << " in " << text.toStdString();
    }
}

// The file good.xml opened through the menu; other.xml is then given to 열기.
class OpenFileTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        good = dir.filePath("good.xml");
        other = dir.filePath("other.xml");
        ASSERT_NO_FATAL_FAILURE(WriteFile(good, MetaFile("<메타데이터표준명>첫 문서</메타데이터표준명>\n")));
        Editor().Show();
        ASSERT_NO_FATAL_FAILURE(OpenGood());
    }

    void OpenGood()
    {
        (*ui)->Clear();
        (*ui)->AnswerOpen(good);
        ASSERT_NO_FATAL_FAILURE(ChooseFileOpen(Editor()));
        ASSERT_EQ(Editor().MetaFilePath(), good);
        ASSERT_TRUE((*ui)->Messages().empty());
        Take();
    }

    // The message of a refused file, line by line.
    void ExpectMessage(const OpenCase& c, const QString& text) const
    {
        ExpectReadable(text);
        const QStringList lines = text.split("\r\n");
        if (c.outcome == Outcome::Foreign) {
            ASSERT_EQ(lines.size(), 3) << text.toStdString();
            EXPECT_EQ(lines[0], kNotMetadata);
            EXPECT_EQ(lines[1], other);
            EXPECT_TRUE(lines[2].contains(c.reason)) << text.toStdString();
            return;
        }
        ASSERT_EQ(lines.size(), 7) << text.toStdString();
        EXPECT_EQ(lines[0], "문서를 읽어오는 중 오류가 발생했습니다.");
        const xml::ParseError& error = Editor().LoadError();
        EXPECT_EQ(lines[1], "에러 코드: " + QString::number(error.errorCode));
        EXPECT_TRUE(lines[2].startsWith("원인: ") && lines[2].contains(c.parserHolds)) << lines[2].toStdString();
        EXPECT_TRUE(lines[3].startsWith("오류 문장: ")) << lines[3].toStdString();
        EXPECT_LE(lines[3].size(), QStringLiteral("오류 문장: ").size() + xml::kQuotedLineChars + 2);
        EXPECT_EQ(lines[4], QString::number(error.line) + "줄, " + QString::number(error.linepos) + ", 오류");
        EXPECT_EQ(lines[5], "파일: " + other);
        EXPECT_EQ(lines[6], c.reason);
    }

    // Nothing of the refused file reached the sections, the document, the title or the file File, Save
    // writes, and the refused file was not touched.
    void ExpectKept(const OpenCase& c) const
    {
        EXPECT_TRUE(Take().isEmpty());
        EXPECT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));
        EXPECT_EQ(gMetaDoc->DocumentElement().ChildElements()[0].Text(), "첫 문서");
        EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + good);
        EXPECT_EQ(Editor().MetaFilePath(), good);
        EXPECT_TRUE(gDBPath.isEmpty());
        EXPECT_EQ(ReadFile(other), c.bytes);
    }

    // The file without a document type became the document, with the metadata's document type, and
    // File, Save writes it back with it.
    void ExpectTaken() const
    {
        EXPECT_EQ(RootChildren(), QStringList({"메타데이터표준명"}));
        EXPECT_EQ(gMetaDoc->DocumentElement().ChildElements()[0].Text(), "남의 것");
        EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + other);
        EXPECT_EQ(Editor().MetaFilePath(), other);
        EXPECT_TRUE(gMetaDoc->Xml().contains("<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">")) << gMetaDoc->Xml().toStdString();
    }

    QString good, other;
};

// 열기 of each file through the menu: one message naming the file and why, readable; a refused file
// leaves the editor as it was, and a save writes the file opened before, never the refused one.
TEST_F(OpenFileTest, EachFileIsTakenOrRefusedWithOneReadableMessageNamingIt)
{
    for (const OpenCase& c : OpenCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenGood());
        ASSERT_NO_FATAL_FAILURE(WriteFile(other, c.bytes));
        (*ui)->Clear();
        (*ui)->AnswerOpen(other);
        if (c.outcome != Outcome::Taken)
            (*ui)->AnswerMsgBox(forms::vbOK);
        ASSERT_NO_FATAL_FAILURE(ChooseFileOpen(Editor()));
        EXPECT_TRUE((*ui)->AllAnswered());
        if (c.outcome == Outcome::Taken) {
            EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages()[0].toStdString();
            ExpectTaken();
            (*ui)->Clear();
            Editor().FileSave.Action().trigger();
            EXPECT_TRUE((*ui)->Messages().empty());
            EXPECT_TRUE(ReadFile(other).contains("<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">"));
            EXPECT_TRUE(ReadFile(other).contains("남의 것"));
            continue;
        }
        ASSERT_EQ((*ui)->Messages().size(), 1u);
        const ScriptedInteraction::Entry& box = (*ui)->Transcript().back();
        EXPECT_EQ(box.title, "오류");
        EXPECT_EQ(box.icon(), c.outcome == Outcome::Foreign ? forms::vbCritical : forms::vbInformation);
        ExpectMessage(c, box.text);
        ExpectKept(c);

        (*ui)->Clear();
        Editor().FileSave.Action().trigger();
        EXPECT_TRUE((*ui)->Messages().empty());
        EXPECT_TRUE(ReadFile(good).contains("첫 문서"));
        EXPECT_EQ(ReadFile(other), c.bytes);
    }
}

// The same with the real file dialog and the real box, closed by a key from a timer while the command
// waits on it.
TEST_F(OpenFileTest, EachFileIsTakenOrRefusedByTheRealBox)
{
    for (const OpenCase& c : OpenCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenGood());
        ASSERT_NO_FATAL_FAILURE(WriteFile(other, c.bytes));
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        boxes.AnswerFileDialogs(other);
        ASSERT_NO_FATAL_FAILURE(ChooseFileOpen(Editor()));
        ASSERT_EQ(boxes.FileDialogFilters().size(), 1u);
        if (c.outcome == Outcome::Taken) {
            EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
            ExpectTaken();
            continue;
        }
        ASSERT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join("|").toStdString();
        ExpectMessage(c, boxes.Texts()[0]);
        ExpectKept(c);
    }
}

TEST_F(MainmetaTest, FileNewLeavesTheBareRoot)
{
    const QString path = dir.filePath("a.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(path, MetaFile("<메타데이터표준명>a</메타데이터표준명>\n")));
    Mainmeta& editor = Editor();
    (*ui)->AnswerOpen(path);
    editor.FileOpen.Action().trigger();
    ASSERT_FALSE(RootChildren().isEmpty());
    Take();
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(1));
    EXPECT_TRUE(RootChildren().isEmpty());
    EXPECT_EQ(gMetaDoc->DocumentElement().TagName(), kMetaRootName);
    EXPECT_EQ(Take(), RefreshCalls());
    editor.FileNew.Action().trigger();
    EXPECT_EQ(Take(), RefreshCalls());
    EXPECT_TRUE((*ui)->Messages().empty());
}

// The project W/P/P.mdb: its metadata file W/P/P.xml, with the DTD beside it as every project folder has.
class MainmetaSaveTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        folder = dir.filePath("W/P");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), folder + "/P.mdb"));
        ASSERT_TRUE(QFile::copy(ProgramFolder() + "/Sample.dtd", folder + "/Sample.dtd"));
        gDBPath = folder + "/P.mdb";
        ASSERT_TRUE(OpenConnection(true));
    }

    static void Lint(const QString& path)
    {
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
        QProcess lint;
        lint.start(xmllint, {"--valid", "--noout", "--nonet", path});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }

    QString folder;
};

TEST_F(MainmetaSaveTest, SaveWritesTheProjectsMetadataFileInEucKr)
{
    Mainmeta& editor = Editor();
    GetElementByPath({{"메타데이터연락정보", 0}, {"책임자개인명", 0}}).SetText("홍길동");
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("KS X ISO 19115");
    editor.FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    const QByteArray bytes = ReadFile(folder + "/P.xml");
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"euc-kr\"?>")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.contains("\xc8\xab\xb1\xe6\xb5\xbf"));  // 홍길동 in EUC-KR
    ASSERT_NO_FATAL_FAILURE(Lint(folder + "/P.xml"));
    ASSERT_TRUE(gCheckDoc);
    EXPECT_FALSE(gCheckDoc->DocumentElement().HasChildNodes());  // the copy is emptied again
    EXPECT_EQ(gDBPath, folder + "/P.mdb");

    // Tool bar buttons 3 and 4 save the same way.
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("둘째");
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(3));
    EXPECT_TRUE(ReadFile(folder + "/P.xml").contains("둘째") == false);  // EUC-KR bytes, not UTF-8
    EXPECT_TRUE(ReadFile(folder + "/P.xml").contains("\xb5\xd1\xc2\xb0"));
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("셋째");
    // Button 4 then offers the archive, declined here.
    (*ui)->AnswerMsgBox(forms::vbNo);
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(4));
    EXPECT_TRUE(ReadFile(folder + "/P.xml").contains("\xbc\xc2\xc2\xb0"));
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"파일 압축을 위하여 DB와의 연결을 종료합니다. 계속하시겠습니까?"}));
}

TEST_F(MainmetaSaveTest, ADocumentFailingValidationIsReportedThenSaved)
{
    Mainmeta& editor = Editor();
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("표준");
    gMetaDoc->DocumentElement().AppendChild(gMetaDoc->CreateElement("미정의요소"));
    (*ui)->AnswerMsgBox(forms::vbOK).Then([this](const ScriptedInteraction::Entry&) {
        EXPECT_FALSE(QFile::exists(folder + "/P.xml"));  // written once the message is closed
    });
    editor.FileSave.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
    EXPECT_EQ(box.title, "오류");
    EXPECT_EQ(box.icon(), forms::vbInformation);
    const QStringList lines = box.text.split("\r\n");
    ASSERT_EQ(lines.size(), 6) << box.text.toStdString();
    EXPECT_EQ(lines[0], "저장하고자 하는 메타데이터에 오류가 있습니다");
    EXPECT_TRUE(lines[1].startsWith("에러 코드: "));
    EXPECT_TRUE(lines[2].startsWith("원인: ") && lines[2].contains("미정의요소")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("오류 문장: "));
    EXPECT_TRUE(QRegularExpression("^\\d+줄, \\d+문자$").match(lines[4]).hasMatch()) << lines[4].toStdString();
    EXPECT_EQ(lines[5], "오류가 발생하였습니다. 확인하세요!");
    EXPECT_TRUE(ReadFile(folder + "/P.xml").contains("<\xb9\xcc\xc1\xa4\xc0\xc7\xbf\xe4\xbc\xd2/>"));  // <미정의요소/>
    // The copy never loaded: it holds no document element to empty.
    EXPECT_TRUE(gCheckDoc->DocumentElement().IsNull());
}

// Opening, saving, packing and the wizard can take seconds on a large document or folder: the wait
// cursor is up while they work (seen from the sections they call and the boxes they show) and gone
// when they end.
TEST_F(MainmetaSaveTest, LongCommandsShowTheWaitCursorWhileTheyWork)
{
    Mainmeta& editor = Editor();
    const QString file = dir.filePath("open.xml");
    ASSERT_NO_FATAL_FAILURE(WriteFile(file, MetaFile("<메타데이터표준명>열기</메타데이터표준명>\n")));
    std::vector<int> shapes;
    const auto look = [&shapes] {
        shapes.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
    };
    RecordingSection::OnCall() = [&look](const QString&) { look(); };
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    const std::vector<Case> cases{
        {"open", [&] {
             (*ui)->AnswerOpen(file);
             editor.FileOpen.Action().trigger();
         }},
        {"the wizard's reopen", [&] { EXPECT_TRUE(editor.XMLFileToMetaUI(file)); }},
        {"save", [&] {
             gMetaDoc->DocumentElement().AppendChild(gMetaDoc->CreateElement("미정의요소"));
             (*ui)->AnswerMsgBox(forms::vbOK).Then([&look](const ScriptedInteraction::Entry&) { look(); });
             editor.FileSave.Action().trigger();
         }},
        {"save and pack", [&] {
             (*ui)->AnswerMsgBox(forms::vbOK)
                 .AnswerMsgBox(forms::vbYes)
                 .AnswerMsgBox(forms::vbOK)
                 .Then([&look](const ScriptedInteraction::Entry&) { look(); });
             editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(4));
             EXPECT_EQ((*ui)->Transcript().back().text, "압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!");
         }},
        {"wizard", [&] {
             (*ui)->AnswerMsgBox(forms::vbOK);
             editor.Wizard("P0142");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shapes.clear();
        (*ui)->Clear();
        c.command();
        EXPECT_TRUE((*ui)->AllAnswered());
        ASSERT_FALSE(shapes.empty());
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), Qt::WaitCursor), static_cast<long>(shapes.size()));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(MainmetaSaveTest, AFileThatCannotBeWrittenIsReportedAndKept)
{
    Mainmeta& editor = Editor();
    // A folder stands where the file should go: the rename onto it fails, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(folder + "/P.xml"));
    (*ui)->AnswerMsgBox(forms::vbOK);
    editor.FileSave.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
    EXPECT_TRUE(box.text.startsWith("메타데이터 파일을 저장할 수 없습니다.\r\n" + folder + "/P.xml\r\n")) << box.text.toStdString();
    EXPECT_EQ(box.title, "오류");
    EXPECT_TRUE(QFileInfo(folder + "/P.xml").isDir());
    // P.mdb, the open project's lock and Sample.dtd: no temporary left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"P.mdb", "P.mdb.lock", "Sample.dtd"}));
}

// What was written is read back before it replaces the old file: 똠 is no EUC-KR character, and as an
// element name (unlike in text) it cannot be written as a reference; the old file stays and the user is
// told why.
TEST_F(MainmetaSaveTest, AFileThatCannotBeReadBackIsReportedAndTheOldOneStays)
{
    Mainmeta& editor = Editor();
    ASSERT_NO_FATAL_FAILURE(WriteFile(folder + "/P.xml", MetaFile("<메타데이터표준명>old</메타데이터표준명>\n")));
    const QByteArray before = ReadFile(folder + "/P.xml");
    gMetaDoc->DocumentElement().AppendChild(gMetaDoc->CreateElement("똠"));
    // The new document did not come from the file: the user agrees to replace it first.
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    editor.FileSave.Action().trigger();
    const std::vector<QString> messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].startsWith("편집 중인 메타데이터는 이 파일에서 읽은 것이 아닙니다.")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("저장하고자 하는 메타데이터에 오류가 있습니다"));  // 똠 is not declared
    EXPECT_TRUE(messages[2].startsWith("메타데이터 파일을 저장할 수 없습니다.\r\n" + folder + "/P.xml\r\n")) << messages[2].toStdString();
    EXPECT_TRUE(messages[2].contains("cannot be read back")) << messages[2].toStdString();
    EXPECT_EQ((*ui)->Transcript()[2].title, "오류");
    EXPECT_EQ(ReadFile(folder + "/P.xml"), before);
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, QStringList({"P.mdb", "P.mdb.lock", "P.xml", "Sample.dtd"}));  // no temporary left
    // Toolbar button 4 makes no archive of a save that wrote nothing.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(4));
    EXPECT_EQ((*ui)->Messages().size(), 3u);
    EXPECT_FALSE(QFile::exists(dir.filePath("W/P.zip")));
}

TEST_F(MainmetaTest, SaveWithoutATargetSaysThereIsNoFile)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no connection object", [] { gConn.reset(); }},
        {"the template connected, no project", [] { ASSERT_TRUE(ConnectDB(false)); }},
        {"a project path left over with the template connected", [this] {
             gDBPath = dir.filePath("old/P.mdb");
             ASSERT_TRUE(ConnectDB(false));
         }},
    };
    Mainmeta& editor = Editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        c.arrange();
        (*ui)->AnswerMsgBox(forms::vbOK);
        editor.FileSave.Action().trigger();
        ASSERT_EQ((*ui)->Messages().size(), 1u);
        const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
        EXPECT_EQ(box.text, "열려진 파일이 없습니다");
        EXPECT_EQ(box.style, forms::vbOKOnly);
        EXPECT_EQ(box.title, forms::AppTitle());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("old/P.xml")));
    }
}

TEST_F(MainmetaTest, FixXmlEncodingPutsBackAMissingEncoding)
{
    struct Case {
        QString text;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>"},
        {"<?xml version=\"1.0\"?>\n<a/>", "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<a/>"},
        {"<?xml version=\"1.0\" standalone=\"no\"?><a/>", "<?xml version=\"1.0\" standalone=\"no\" encoding=\"euc-kr\"?><a/>"},
        {"<a>text without a declaration</a>", "<a>text without a declaration</a>"},
        {"", ""},
        {"<a/>?>", "<a/> encoding=\"euc-kr\"?>"},  // the first "?>" counts, wherever it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mainmeta::FixXmlEncoding(c.text), c.expected) << c.text.toStdString();
}

TEST_F(MainmetaTest, ArrangeControlsPlacesTheSearchBoxAndTheTree)
{
    Mainmeta& editor = Editor();
    editor.Show();
    const auto twips = [](int t) { return forms::ToTwips(forms::ToPixels(t)); };
    for (const QSize size : {QSize(12000, 9000), QSize(15000, 11400)}) {
        SCOPED_TRACE(size.height());
        editor.SetWindowState(forms::vbNormal);
        editor.Move(0, 0, size.width(), size.height());
        forms::DoEvents();
        editor.ArrangeControls();
        const int top = editor.Toolbar.Height() + 80;
        EXPECT_EQ(editor.txtSearch.Left(), twips(80));
        EXPECT_EQ(editor.txtSearch.Top(), twips(top));
        EXPECT_EQ(editor.cmdSearch.Left(), twips(editor.txtSearch.Left() + editor.txtSearch.Width() + 80));
        EXPECT_EQ(editor.cmdSearch.Top(), editor.txtSearch.Top());
        EXPECT_EQ(editor.tvMetaData.Left(), twips(80));
        const int treeTop = twips(editor.txtSearch.Top() + editor.txtSearch.Height() + 80);
        EXPECT_EQ(editor.tvMetaData.Top(), treeTop);
        EXPECT_EQ(editor.tvMetaData.Height(), twips(editor.ScaleHeight() - treeTop - 80 - 500));
    }

    // A window shorter than the tree moves nothing.
    const QRect search = editor.txtSearch.geometry();
    const QRect tree = editor.tvMetaData.geometry();
    const QRect tabs = editor.SSTab1.geometry();
    editor.Move(0, 0, 12000, 3000);
    forms::DoEvents();
    ASSERT_LT(editor.ScaleHeight(), editor.tvMetaData.Height());
    editor.ArrangeControls();
    EXPECT_EQ(editor.txtSearch.geometry(), search);
    EXPECT_EQ(editor.tvMetaData.geometry(), tree);
    EXPECT_EQ(editor.SSTab1.geometry(), tabs);
}

TEST_F(MainmetaTest, InputMenusSwitchBetweenTheTwoWindows)
{
    // The windows hosted by the frame are unloaded before the frame goes.
    struct Frame : MainMDI {
        ~Frame() override { forms::UnloadAll(); }
    } frame;
    frame.show();
    // The frame reaches the editor through the window class the metadata layer installed.
    frame.child_Click(2);
    Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(MetaWindowIfLoaded(), editor);
    EXPECT_TRUE(editor->Visible());
    MainInfo* main = forms::IfLoaded<MainInfo>();

    // The editor's item 1: the main window comes back; with no connection object the project's
    // connection is made again (none without a project, and no message).
    gConn.reset();
    editor->child(1).Action().trigger();
    EXPECT_FALSE(editor->Visible());
    main = forms::IfLoaded<MainInfo>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(gConn);
    EXPECT_TRUE((*ui)->Messages().empty());

    editor->child(2).Action().trigger();
    EXPECT_TRUE(editor->Visible());
    EXPECT_FALSE(main->Visible());

    // With a project, item 1 reconnects it.
    const QString project = dir.filePath("P.mdb");
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), project));
    gDBPath = project;
    gConn.reset();
    editor->child(1).Action().trigger();
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), project);

    // The main window's item 2 and the frame's item 1.
    main->child(2).Action().trigger();
    EXPECT_TRUE(editor->Visible());
    EXPECT_FALSE(main->Visible());
    frame.child_Click(1);
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(forms::IfLoaded<Mainmeta>(), editor);  // loaded once, never again
}

TEST_F(MainmetaTest, ExitEndsTheProgramAtOnce)
{
    Mainmeta& editor = Editor();
    editor.Exit.Action().trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE((*ui)->Transcript().empty());
    // The end of the window object empties the element order and ends the program.
    forms::Unload(editor);
    EXPECT_TRUE(gElmOrders.empty());
    EXPECT_EQ(ended, 2);
}

TEST_F(MainmetaTest, AMissingCodeFileEndsTheProgramWithItsMessage)
{
    QTemporaryDir program;
    ASSERT_NO_FATAL_FAILURE(CopyMetadataProgramFiles(qgetenv("BORVANE_PROGRAM_DIR"), program.path()));
    ASSERT_TRUE(QFile::remove(program.filePath("code/ElmOrders.code")));
    const QByteArray saved = qgetenv("BORVANE_PROGRAM_DIR");
    qputenv("BORVANE_PROGRAM_DIR", program.path().toLocal8Bit());
    (*ui)->AnswerMsgBox(forms::vbOK);
    Mainmeta& editor = Editor();
    qputenv("BORVANE_PROGRAM_DIR", saved);
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_EQ((*ui)->Messages()[0], "코드 파일을 읽는 중에 오류가 발생했습니다.");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(editor.tvMetaData.Nodes.Count(), 0);  // the load went no further
    EXPECT_TRUE(Take().isEmpty());
}

}  // namespace

namespace {

TEST_F(MainmetaTest, ATemplateThatDoesNotParseIsReportedForTheNewDocument)
{
    Mainmeta& editor = Editor();
    const QString saved = gMetaTemplate;
    gMetaTemplate = "<?xml version=\"1.0\"?>\r\n<MD_메타데이터>\r\n<열림>\r\n</MD_메타데이터>";
    Take();
    (*ui)->AnswerMsgBox(forms::vbOK);
    editor.FileNew.Action().trigger();
    gMetaTemplate = saved;
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript()[0];
    const xml::ParseError& error = gMetaDoc->ParseErrorInfo();
    EXPECT_NE(error.errorCode, 0);
    EXPECT_EQ(box.text, "새 문서 생성 중 오류가 발생했습니다.\r\n에러 코드: " + QString::number(error.errorCode) + "\r\n원인: " +
                            error.reason + "\r\n오류 문장: " + error.srcText + "\r\n" + QString::number(error.line) +
                            "줄, " + QString::number(error.linepos) + "문자");
    EXPECT_EQ(box.icon(), forms::vbExclamation);
    EXPECT_EQ(box.title, forms::AppTitle());
    // The document stays as the failed load left it, and the sections are not refreshed.
    EXPECT_EQ(gMetaDoc->DocumentElement().TagName(), kMetaRootName);
    EXPECT_TRUE(Take().isEmpty());
}

// Without sections of their own the tabs hold empty sections, which answer every member.
TEST_F(MainmetaTest, EmptySectionsAnswerTheWholeContract)
{
    std::array<MetaSectionFactory, kMetaSectionCount> recording;
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        recording[static_cast<size_t>(tab)] = SetMetaSectionFactory(tab, {});
    Mainmeta& editor = Editor();
    (*ui)->AnswerMsgBox(forms::vbOK);
    editor.Wizard("P0142");
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_EQ((*ui)->Messages()[0], "기본정보가 입력되었습니다. 상세정보를 입력해주세요.");
    for (int tab = 0; tab < kMetaSectionCount; ++tab) {
        UctrlMetaSection& section = editor.Section(tab);
        EXPECT_NE(dynamic_cast<UctrlEmptySection*>(section.Control()), nullptr);
        EXPECT_EQ(section.Name(), MetaSectionName(tab));
        for (const char* member : {"UserControl_Init", "ClearControls", "XMLMetaObjectToMetaUI", "XMLRefSystemToMetaUI",
                                   "XMLIDToMetaUI", "XMLDataQualityToMetaUI", "Wizard", "SStabEnable"})
            EXPECT_NO_THROW(section.Call(member)) << member;
        EXPECT_NO_THROW(section.Call("XMLIDToMetaUI", {true}));
        EXPECT_NO_THROW(section.Call("init_focus", {1}));
        EXPECT_THROW(section.Call("NoSuchMember"), dispatch::DispatchError);
    }
    EXPECT_EQ(MetaSectionLoadMember(kRefSystemTab), "XMLRefSystemToMetaUI");
    EXPECT_THROW(MetaSectionName(4), std::out_of_range);
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        SetMetaSectionFactory(tab, recording[static_cast<size_t>(tab)]);
}

}  // namespace
