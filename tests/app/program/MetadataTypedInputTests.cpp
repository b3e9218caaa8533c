// Input the user gave in the metadata editor and did not save meets every command that changes the open
// project or ends the program: 열기, 새 파일 and 프로젝트 닫기 of the main window, 종료 of the main window,
// of the frame and of the editor, closing the frame or the editor's window. Each one asks first, naming
// the file the document belongs to (저장 / 저장 안 함 / 취소): 저장 writes it there and a save that fails
// stops the command, 저장 안 함 goes on without it, 취소 keeps the project and what was typed.

#include "tests/app/program/ProgramFixture.h"
#include "tests/support/EucKr.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmSampleInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum class Reply { Save, DontSave, Cancel, SaveFails };

const char* ReplyName(Reply reply)
{
    switch (reply) {
    case Reply::Save: return "저장";
    case Reply::DontSave: return "저장 안 함";
    case Reply::Cancel: return "취소";
    case Reply::SaveFails: return "저장, and the write fails";
    }
    return "";
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

Mainmeta& Editor() { return forms::Instance<Mainmeta>(); }

UctrlIDInfo& Identification()
{
    auto* section = dynamic_cast<UctrlIDInfo*>(Editor().Section(kIDInfoTab).Control());
    EXPECT_NE(section, nullptr);
    return *section;
}

class MetadataTypedInput : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        xmlPath = QFileInfo(site).path() + "/" + QFileInfo(site).completeBaseName() + ".xml";
        other = work + "/Other/Other.mdb";
        ASSERT_TRUE(QDir().mkpath(work + "/Other/Image"));
        ASSERT_TRUE(QFile::copy(site, other));
        ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
        saved = Bytes(xmlPath);
        ASSERT_TRUE(saved.contains("<?xml"));
        ASSERT_FALSE(Identification().txtTitle.Text().isEmpty());
    }

    QString Question() const
    {
        return "[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.\r\n파일: " + xmlPath + "\r\n저장하시겠습니까?";
    }

    // A command given as the user gives it, in the editor or in the main window; the dialogs it shows
    // once it goes on past the question, scripted or (for the real boxes) the path typed into them; what
    // shows that it went on.
    struct Command {
        QString name;
        bool inEditor;
        std::function<void()> give;
        std::function<void(ScriptedInteraction&)> dialogs;
        std::function<QString()> dialogPath;
        std::function<bool()> wentOn;
    };
    // The main window's 열기 and 새 파일 ask for the project first and take its lock, and only then ask
    // about the typed input: their dialog comes before the question, whatever the answer.
    static bool DialogFirst(const Command& command) { return !command.inEditor && command.dialogs != nullptr; }

    std::vector<Command> Commands()
    {
        const auto projectClosed = [] { return !IsDBConnected() || gConn->ReadOnly(); };
        const auto programEnded = [this] { return ended > 0; };
        const auto opened = [this] { return IsDBConnected() && gDBPath == other; };
        const auto made = [this] { return IsDBConnected() && gDBPath.endsWith(QStringLiteral("New%1.mdb").arg(newProjects)); };
        return {
            {"파일/열기", false, [] { Main().FileOpen.Action().trigger(); },
             [this](ScriptedInteraction& ui) { ui.AnswerOpen(other); }, [this] { return other; }, opened},
            {"파일/새 파일", false, [] { Main().FileNew.Action().trigger(); },
             [this](ScriptedInteraction& ui) { ui.AnswerSave(NewProjectPath()); }, [this] { return NewProjectPath(); }, made},
            {"the editor's 파일/새 파일", true, [] { Editor().FileNew.Action().trigger(); }, {}, {},
             [] { return !Identification().txtTitle.Text().contains("rev"); }},
            {"the editor's 파일/열기", true, [] { Editor().FileOpen.Action().trigger(); },
             [this](ScriptedInteraction& ui) { ui.AnswerOpen(AnotherMetadataFile()); }, [this] { return AnotherMetadataFile(); },
             [] { return !Identification().txtTitle.Text().contains("rev"); }},
            {"파일/프로젝트 닫기", false, [] { Main().FileExit.Action().trigger(); }, {}, {}, projectClosed},
            {"the editor's 파일/종료", true, [] { Editor().Exit.Action().trigger(); }, {}, {}, programEnded},
            {"파일/종료", false, [] { Main().Exit.Action().trigger(); }, {}, {}, programEnded},
            {"the frame's 파일/종료", false, [this] { frame->exitItem()->trigger(); }, {}, {}, programEnded},
            {"closing the frame", false, [this] { frame->close(); }, {}, {},
             [this] { return ended > 0 && !frame->isVisible(); }},
            {"closing the editor's window", true, [] { Editor().Outer().close(); }, {}, {},
             [this] { return ended > 0 || !forms::IfLoaded<Mainmeta>(); }},
        };
    }

    // Another metadata file, as the project's was saved before the case: the one the editor's 열기 opens.
    QString AnotherMetadataFile()
    {
        const QString path = work + QStringLiteral("/another.xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(saved);
        return path;
    }

    QString NewProjectPath() { return work + QStringLiteral("/New%1.mdb").arg(++newProjects); }

    // The program as a case begins: the frame shown, the site open, its metadata file as saved, and the
    // editor shown anew with it, nothing ended.
    void Restore()
    {
        (*ui)->Clear();
        if (!frame->isVisible()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            frame->show();
            Main().Show();
        }
        if (Mainmeta* meta = forms::IfLoaded<Mainmeta>()) {
            ASSERT_TRUE(forms::Unload(*meta));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gMetaDoc.reset();
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(WriteBytes(xmlPath, saved));
        OpenSite();
        ASSERT_TRUE(IsDBConnected());
        Main().child(2).Action().trigger();
        ASSERT_TRUE(forms::IfLoaded<Mainmeta>() && Editor().Visible());
        ASSERT_EQ(Editor().Caption(), "메타데이터 입력 - " + xmlPath);
        QApplication::setActiveWindow(&*frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*frame));
        ended = 0;
        escaped.clear();
        (*ui)->Clear();
    }

    // Keys typed at the end of a box of the identification section's first tab, the focus left in it.
    static void TypeInto(forms::TextBox& box, const QString& keys)
    {
        box.SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &box);
        PressKey(box, Qt::Key_End);
        const QString before = box.Text();
        TypeKeys(box, keys);
        ASSERT_EQ(box.Text(), before + keys);
    }
    static void TypeIntoTitle(const QString& keys) { TypeInto(Identification().txtTitle, keys); }
    static void TypeIntoAbstract(const QString& keys) { TypeInto(Identification().txtAbstract, keys); }

    // In the editor again: its title box still shows what was typed.
    void ExpectTitleKept(const QString& keys)
    {
        if (!Editor().Visible())
            Main().child(2).Action().trigger();
        ASSERT_TRUE(Editor().Visible());
        EXPECT_TRUE(Identification().txtTitle.Text().endsWith(keys)) << Identification().txtTitle.Text().toStdString();
    }

    void ExpectKept(const QString& keys)
    {
        EXPECT_TRUE(IsDBConnected());
        EXPECT_EQ(gDBPath, site);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(Bytes(xmlPath), saved);
        ExpectTitleKept(keys);
    }

    // A project opened with the main window's 열기, the file named in its dialog.
    void OpenProject(const QString& path)
    {
        (*ui)->AnswerOpen(path);
        Main().FileOpen.Action().trigger();
    }
    // 도구 → 마법사, then 실 행 in the wizard start dialog.
    static void RunWizard()
    {
        Main().Wizard.Action().trigger();
        forms::Instance<frmWizard>().Command1.Click.Raise();
    }

    QString xmlPath;
    QString other;
    QByteArray saved;
    int newProjects = 0;
};

const QString kFileQuestion = QStringLiteral("XML 파일이 생성되어있습니다.\r\n파일을 덮어쓰겠습니까?");
const QString kWizardDone = QStringLiteral("기본정보가 입력되었습니다. 상세정보를 입력해주세요.");

// A title typed and not saved, then each command: the question names the project's metadata file;
// 저장 writes the title there and the command goes on, 저장 안 함 goes on and the file keeps what it held,
// 취소 and a save that fails keep the project, the file and the typed title.
TEST_F(MetadataTypedInput, EveryCommandThatChangesTheProjectAsksAboutTheTypedTitleFirst)
{
    int round = 0;
    for (const Reply reply : {Reply::Save, Reply::DontSave, Reply::Cancel, Reply::SaveFails}) {
        for (const Command& command : Commands()) {
            SCOPED_TRACE((command.name + ", " + ReplyName(reply)).toStdString());
            ASSERT_NO_FATAL_FAILURE(Restore());
            const QString keys = QStringLiteral(" rev%1").arg(++round);
            ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(keys));
            if (!command.inEditor)
                Editor().child(1).Action().trigger();  // back to the main window
            (*ui)->Clear();
            if (DialogFirst(command))
                command.dialogs(**ui);
            (*ui)->AnswerMsgBox(reply == Reply::DontSave ? forms::vbNo : reply == Reply::Cancel ? forms::vbCancel : forms::vbYes);
            if (reply == Reply::SaveFails)
                (*ui)->AnswerMsgBox();  // the failure told
            else if (reply != Reply::Cancel && command.dialogs && !DialogFirst(command))
                command.dialogs(**ui);

            {
                std::optional<FileSizeLimit> full;
                if (reply == Reply::SaveFails) {
                    full.emplace(64);
                    ASSERT_TRUE(full->Active());
                }
                command.give();
                QApplication::processEvents();
            }

            const std::vector<QString> told = (*ui)->Messages();
            ASSERT_FALSE(told.empty()) << "no question";
            EXPECT_EQ(told.front(), Question());
            const ScriptedInteraction::Entry& question =
                *std::find_if((*ui)->Transcript().begin(), (*ui)->Transcript().end(),
                              [](const ScriptedInteraction::Entry& e) { return e.kind == ScriptedInteraction::Kind::MsgBox; });
            EXPECT_EQ(question.buttons(), forms::vbSaveDiscardCancel);
            EXPECT_EQ(question.icon(), forms::vbQuestion);
            EXPECT_EQ(question.title, "확인");
            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            switch (reply) {
            case Reply::Save:
                EXPECT_EQ(told.size(), 1u);
                EXPECT_TRUE(command.wentOn()) << "the command did not go on";
                EXPECT_TRUE(Bytes(xmlPath).contains(keys.toLatin1())) << "the title is not in the file";
                break;
            case Reply::DontSave:
                EXPECT_EQ(told.size(), 1u);
                EXPECT_TRUE(command.wentOn()) << "the command did not go on";
                EXPECT_EQ(Bytes(xmlPath), saved);
                break;
            case Reply::Cancel:
                EXPECT_EQ(told.size(), 1u);
                ExpectKept(keys);
                break;
            case Reply::SaveFails:
                ASSERT_EQ(told.size(), 2u);
                EXPECT_TRUE(told[1].startsWith("메타데이터 파일을 저장할 수 없습니다.\r\n" + xmlPath)) << told[1].toStdString();
                ExpectKept(keys);
                break;
            }
        }
    }
}

// The question as the user meets it: keys typed into the title box, then the command; the real box
// closed by a click on 취소 keeps everything, on 저장 안 함 lets the command go on.
TEST_F(MetadataTypedInput, TheRealQuestionStopsOrLetsTheCommandGoOn)
{
    int round = 0;
    for (const auto answer : {RealMessageBoxes::Answer::ClickCancel, RealMessageBoxes::Answer::ClickNo}) {
        const bool goesOn = answer == RealMessageBoxes::Answer::ClickNo;
        for (const Command& command : Commands()) {
            SCOPED_TRACE((command.name + (goesOn ? ", 저장 안 함" : ", 취소")).toStdString());
            ASSERT_NO_FATAL_FAILURE(Restore());
            const QString keys = QStringLiteral(" real%1").arg(++round);
            ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(keys));
            if (!command.inEditor)
                Editor().child(1).Action().trigger();
            QStringList told;
            {
                RealMessageBoxes boxes(answer);
                if ((goesOn || DialogFirst(command)) && command.dialogPath)
                    boxes.AnswerFileDialogs(command.dialogPath());
                command.give();
                QApplication::processEvents();
                told = boxes.Texts();
            }
            ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
            EXPECT_TRUE(told.front().contains(xmlPath)) << told.front().toStdString();
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            if (goesOn) {
                EXPECT_TRUE(command.wentOn()) << "the command did not go on";
                EXPECT_EQ(Bytes(xmlPath), saved);
            } else {
                ExpectKept(keys);
            }
        }
    }
}

// The title as the window shows it is the title the file gets. A whole title typed into the box with
// runs of spaces, the focus left in it, then the editor's 종료 or 열기: the real question, 저장 clicked,
// writes the title byte for byte, and the box still shows it once the editor is back.
TEST_F(MetadataTypedInput, TheRealQuestionsSaveWritesTheTitleAsShown)
{
    const QString title = QStringLiteral("서해선   복선전철 제3공구  교량기초 지반조사[002]  ");
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "the editor's 파일/열기" : "the editor's 파일/종료");
        ASSERT_NO_FATAL_FAILURE(Restore());
        forms::TextBox& box = Identification().txtTitle;
        box.SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &box);
        PressKey(box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(box, title);
        ASSERT_EQ(box.Text(), title);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        QStringList told;
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
            boxes.GiveActivationBackLater();
            if (open)
                boxes.AnswerFileDialogs(AnotherMetadataFile());
            (open ? Editor().FileOpen : Editor().Exit).Action().trigger();
            QApplication::processEvents();
            told = boxes.Texts();
        }
        ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
        EXPECT_EQ(told.front(), Question());
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        EXPECT_EQ(ended, open ? 0 : 1);
        QByteArray text;
        ASSERT_TRUE(DecodeEucKr(Bytes(xmlPath), &text));
        const QByteArray tag = QStringLiteral("<제목>").toUtf8();
        const qsizetype start = text.indexOf(tag, text.indexOf(QStringLiteral("<참고자료>").toUtf8()));
        ASSERT_GE(start, 0) << text.toStdString();
        const qsizetype end = text.indexOf(QStringLiteral("</제목>").toUtf8(), start);
        ASSERT_GE(end, 0);
        EXPECT_EQ(text.mid(start + tag.size(), end - start - tag.size()).toStdString(), title.toUtf8().toStdString());
        if (!open)
            EXPECT_EQ(Identification().txtTitle.Text(), title);
    }
}

// Every way of input in the editor's section makes the editor ask before the program ends: keys in a
// box, a date changed in its picker, an entry picked in a list, a list's 추가 and 삭제, a record added.
// A text in the search box above the outline is no input of the document, and input saved with
// 파일 → 저장 is asked about no more.
TEST_F(MetadataTypedInput, EveryWayOfInputInTheSectionIsAskedAbout)
{
    const auto onTabOf = [](QWidget& control) {
        UctrlIDInfo& section = Identification();
        for (int tab = 0; tab < 6; ++tab)
            if (section.SSTabIdInfo.Page(tab)->isAncestorOf(&control))
                section.SSTabIdInfo.SetTab(tab);
        QApplication::processEvents();
        ASSERT_TRUE(control.isVisible()) << control.objectName().toStdString();
    };
    const auto keyInto = [&onTabOf](QWidget& control, Qt::Key key) {
        ASSERT_NO_FATAL_FAILURE(onTabOf(control));
        control.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control.hasFocus() || control.isAncestorOf(QApplication::focusWidget())) << control.objectName().toStdString();
        PressKey(control, key);
    };
    const auto click = [&onTabOf](QWidget& control) {
        ASSERT_NO_FATAL_FAILURE(onTabOf(control));
        // (near the left end: an option button takes clicks on its circle and caption only)
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(8, control.height() / 2));
        QApplication::processEvents();
    };
    struct Route {
        const char* what;
        std::function<void()> give;
        bool asks;
    };
    const std::vector<Route> routes = {
        {"keys typed into the title box", [this] { TypeIntoTitle(" typed"); }, true},
        {"the date changed with an arrow key", [&] { keyInto(Identification().DTPicker, Qt::Key_Up); }, true},
        {"a date type picked with an arrow key", [&] { keyInto(Identification().cmbDateTypeCode, Qt::Key_Down); }, true},
        {"a date added with 추가 (its type shown chosen)",
         [&] {
             UctrlIDInfo& section = Identification();
             const int rows = section.lstvwCTTDate.ListItems.Count();
             section.cmbDateTypeCode.SetListIndex(0);
             click(section.cmdCTTDateAdd);
             EXPECT_EQ(section.lstvwCTTDate.ListItems.Count(), rows + 1);
         },
         true},
        {"a date removed with 삭제 (its row shown selected)",
         [&] {
             UctrlIDInfo& section = Identification();
             if (section.lstvwCTTDate.ListItems.Count() == 0) {  // a row put in by the program first
                 section.cmbDateTypeCode.SetListIndex(0);
                 section.cmdCTTDateAdd.Click.Raise();
             }
             const int rows = section.lstvwCTTDate.ListItems.Count();
             ASSERT_GT(rows, 0);
             section.lstvwCTTDate.setCurrentItem(section.lstvwCTTDate.topLevelItem(0));
             click(section.cmdCTTDateDelete);
             EXPECT_EQ(section.lstvwCTTDate.ListItems.Count(), rows - 1);
         },
         true},
        {"a record added with 추가", [&] { click(Identification().cmdAdd); }, true},
        {"a text typed into the search box",
         [] {
             Editor().txtSearch.SetFocus();
             QApplication::processEvents();
             TypeKeys(Editor().txtSearch, "boring");
         },
         false},
        {"keys typed into the title box, then 파일/저장",
         [this] {
             TypeIntoTitle(" kept");
             Editor().FileSave.Action().trigger();
         },
         false},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        ASSERT_NO_FATAL_FAILURE(Restore());
        route.give();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        QApplication::processEvents();
        (*ui)->Clear();
        if (route.asks)
            (*ui)->AnswerMsgBox(forms::vbCancel);

        Editor().Exit.Action().trigger();

        if (route.asks) {
            EXPECT_EQ((*ui)->Messages(), std::vector<QString>{Question()});
            EXPECT_EQ(ended, 0);
        } else {
            EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
            EXPECT_EQ(ended, 1);
        }
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    }
}

// The wizard makes the editor's document anew: a title typed there and not saved is asked about first,
// naming the file, and only then comes the question about the project's file. 저장 writes the title and
// the wizard goes on (아니오 to the file question reopens the file, title and all); 저장 안 함 lets the
// title go (예: the wizard's new document); 취소 stops the wizard: no more boxes, the main window still
// shown, the title kept.
TEST_F(MetadataTypedInput, TheWizardAsksAboutTheTypedDocumentBeforeTheFileQuestion)
{
    struct Case {
        Reply reply;
        std::vector<int> later;  // the answers to the file question and the wizard's message
        bool titleShown;         // the editor shows the typed title afterwards
        bool titleSaved;         // the project's metadata file holds it
    };
    const Case cases[] = {
        {Reply::Save, {forms::vbNo}, true, true},
        {Reply::DontSave, {forms::vbYes, forms::vbOK}, false, false},
        {Reply::Cancel, {}, true, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ReplyName(c.reply));
        ASSERT_NO_FATAL_FAILURE(Restore());
        const QString keys = QStringLiteral(" wizard%1").arg(++round);
        ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(keys));
        Editor().child(1).Action().trigger();
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(c.reply == Reply::Save ? forms::vbYes : c.reply == Reply::DontSave ? forms::vbNo : forms::vbCancel);
        for (const int answer : c.later)
            (*ui)->AnswerMsgBox(answer);

        RunWizard();
        QApplication::processEvents();

        std::vector<QString> expected{Question()};
        if (!c.later.empty())
            expected.push_back(kFileQuestion);
        if (c.later.size() > 1)
            expected.push_back(kWizardDone);
        EXPECT_EQ((*ui)->Messages(), expected);
        EXPECT_TRUE((*ui)->AllAnswered());
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        EXPECT_EQ(Editor().Visible(), c.reply != Reply::Cancel) << "the wizard did not stop, or did not go on";
        EXPECT_EQ(Main().Visible(), c.reply == Reply::Cancel);
        if (c.titleSaved)
            EXPECT_TRUE(Bytes(xmlPath).contains(keys.toLatin1())) << "the title is not in the file";
        else
            EXPECT_EQ(Bytes(xmlPath), saved);
        if (!Editor().Visible())
            Main().child(2).Action().trigger();
        EXPECT_EQ(Identification().txtTitle.Text().endsWith(keys), c.titleShown) << Identification().txtTitle.Text().toStdString();
    }
}

// The same with the real boxes, 실 행 clicked: 취소 is the only box and keeps the title; 저장 안 함, then 아니오
// to the file question, shows the file as it was.
TEST_F(MetadataTypedInput, TheWizardsRealQuestionAboutTheTypedDocument)
{
    int round = 0;
    for (const auto answer : {RealMessageBoxes::Answer::ClickCancel, RealMessageBoxes::Answer::ClickNo}) {
        const bool cancel = answer == RealMessageBoxes::Answer::ClickCancel;
        SCOPED_TRACE(cancel ? "취소" : "저장 안 함, 아니오");
        ASSERT_NO_FATAL_FAILURE(Restore());
        const QString keys = QStringLiteral(" realwizard%1").arg(++round);
        ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(keys));
        Editor().child(1).Action().trigger();
        Main().Wizard.Action().trigger();
        frmWizard& wizard = forms::Instance<frmWizard>();
        QApplication::processEvents();
        ASSERT_TRUE(wizard.Command1.isVisible());
        QStringList told;
        {
            RealMessageBoxes boxes(answer);
            QTest::mouseClick(&wizard.Command1, Qt::LeftButton);
            QApplication::processEvents();
            told = boxes.Texts();
        }
        ASSERT_EQ(told.size(), cancel ? 1 : 2) << told.join(" / ").toStdString();
        EXPECT_TRUE(told[0].contains("[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.") && told[0].contains(xmlPath))
            << told[0].toStdString();
        if (!cancel)
            EXPECT_TRUE(told[1].contains("파일을 덮어쓰겠습니까?")) << told[1].toStdString();
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        EXPECT_EQ(Bytes(xmlPath), saved);
        if (cancel) {
            EXPECT_FALSE(Editor().Visible());
            ExpectKept(keys);
        } else {
            ASSERT_TRUE(Editor().Visible());
            EXPECT_FALSE(Identification().txtTitle.Text().contains(keys)) << Identification().txtTitle.Text().toStdString();
        }
        wizard.Hide();
    }
}

// A document let go is gone. The site's metadata file holds a title and an abstract; the wizard run on
// the site makes a new document, and 프로젝트 닫기 answered 저장 안 함 lets it go. Another project opened,
// the site opened again without showing the editor, then closed: nothing is asked, and the site's file
// keeps every byte. The editor shown on the site then shows the file.
TEST_F(MetadataTypedInput, AWizardDocumentLetGoIsNeitherAskedAboutNorWrittenAgain)
{
    ASSERT_NO_FATAL_FAILURE(Restore());
    ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(" TitleA"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoAbstract(" AbsA"));
    Editor().FileSave.Action().trigger();
    ASSERT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    const QByteArray siteFile = Bytes(xmlPath);
    ASSERT_TRUE(siteFile.contains("TitleA") && siteFile.contains("AbsA"));
    const QString shownTitle = Identification().txtTitle.Text();
    Editor().child(1).Action().trigger();

    // The wizard on the site: 예, replace the file (it stays until a save).
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    RunWizard();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({kFileQuestion, kWizardDone}));
    ASSERT_TRUE(Editor().Visible());
    ASSERT_FALSE(Identification().txtTitle.Text().contains("TitleA"));
    Editor().child(1).Action().trigger();

    // 프로젝트 닫기, 저장 안 함.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbNo);
    Main().FileExit.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({Question()}));
    EXPECT_FALSE(IsDBConnected());

    // Another project, the site again (the editor not shown), the site closed: no question.
    (*ui)->Clear();
    OpenProject(other);
    ASSERT_EQ(gDBPath, other);
    OpenProject(site);
    ASSERT_EQ(gDBPath, site);
    Main().FileExit.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(Bytes(xmlPath), siteFile);

    // Shown on the site, the editor shows the file.
    OpenProject(site);
    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    EXPECT_EQ(Identification().txtTitle.Text(), shownTitle);
    EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + xmlPath);
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// A title typed for the other project and let go (저장 안 함 as the site opens) does not show when the
// other project is opened again: the editor shows the other project's file, and closing asks nothing.
TEST_F(MetadataTypedInput, ATitleLetGoDoesNotShowWhenItsProjectComesBack)
{
    ASSERT_NO_FATAL_FAILURE(Restore());
    const QString otherXml = QFileInfo(other).path() + "/Other.xml";
    Editor().child(1).Action().trigger();
    OpenProject(other);
    ASSERT_EQ(gDBPath, other);
    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    ASSERT_EQ(Editor().Caption(), "메타데이터 입력 - " + otherXml);
    // A new document has no identification record: 추가 makes one, whose title is typed.
    QTest::mouseClick(&Identification().cmdAdd, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(TypeIntoTitle("TitleB"));
    Editor().FileSave.Action().trigger();
    ASSERT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    const QByteArray otherFile = Bytes(otherXml);
    ASSERT_TRUE(otherFile.contains("TitleB"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(" typedB"));
    Editor().child(1).Action().trigger();

    // The site opened: 저장 안 함.
    (*ui)->AnswerOpen(site).AnswerMsgBox(forms::vbNo);
    Main().FileOpen.Action().trigger();
    ASSERT_EQ(gDBPath, site);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.\r\n파일: " + otherXml +
                                                       "\r\n저장하시겠습니까?"}));
    // The other project again: nothing asked, its file shown.
    (*ui)->Clear();
    OpenProject(other);
    ASSERT_EQ(gDBPath, other);
    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    EXPECT_EQ(Identification().txtTitle.Text(), "TitleB");
    Editor().child(1).Action().trigger();
    Main().FileExit.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_EQ(Bytes(otherXml), otherFile);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// The editor's 열기 of a file it cannot show. A project whose database is of another schema fails to
// open, and the project closes; the editor then holds a small metadata file, opened and saved. The
// site's metadata file names districts, which the search panel looks up in a project database there
// no longer is: one message says why; the document, what the sections show and the file a save writes
// stay as they were, and the save writes what the window shows.
TEST_F(MetadataTypedInput, AnOpenThatCannotShowItsFileLeavesTheDocumentAsItWas)
{
    // The site's survey in a class and a district: the wizard's document, saved, names them.
    ExecOnSite("update GEO_PROJECT_INFO set CLASS_CODE = '0102', PROJECT_START_SPOT = '110002태평로'");
    ASSERT_EQ(SiteValue("select PROJECT_START_SPOT from GEO_PROJECT_INFO"), "110002태평로");
    ASSERT_NO_FATAL_FAILURE(Restore());
    Editor().child(1).Action().trigger();
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    RunWizard();
    Editor().FileSave.Action().trigger();
    ASSERT_EQ((*ui)->Messages(), std::vector<QString>({kFileQuestion, kWizardDone}));
    saved = Bytes(xmlPath);
    ASSERT_TRUE(saved.contains("110002")) << saved.toStdString();
    Editor().child(1).Action().trigger();
    const QString otherSchema = work + "/Old/Old.mdb";
    ASSERT_TRUE(QDir().mkpath(work + "/Old/Image"));
    ASSERT_TRUE(QFile::copy(site, otherSchema));
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(otherSchema));
        conn.Execute("ALTER TABLE GEO_HEADER RENAME COLUMN HOLE_CODE TO HOLE_ID");
        conn.Close();
    }
    (*ui)->Clear();
    (*ui)->AnswerOpen(otherSchema).AnswerMsgBox(forms::vbOK);
    Main().FileOpen.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    ASSERT_TRUE((*ui)->Messages().front().startsWith("프로젝트 파일을 열 수 없습니다.")) << (*ui)->Messages().front().toStdString();
    ASSERT_FALSE(IsDBConnected());

    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    const QString small = work + "/small.xml";
    WriteBytes(small, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">\n"
                      "<MD_메타데이터>\n<메타데이터표준명>Small</메타데이터표준명>\n</MD_메타데이터>\n");
    ASSERT_TRUE(QFile::copy(programDir + "/Sample.dtd", work + "/Sample.dtd"));
    (*ui)->Clear();
    (*ui)->AnswerOpen(small);
    Editor().FileOpen.Action().trigger();
    ASSERT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    Editor().FileSave.Action().trigger();
    ASSERT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    const QByteArray smallFile = Bytes(small);
    const QString document = gMetaDoc->Xml();
    const QString caption = Editor().Caption();
    ASSERT_EQ(caption, "메타데이터 입력 - " + small);
    auto* objectInfo = Editor().Section(kObjectInfoTab).Control()->findChild<QLineEdit*>("txtMtdtStdName");
    ASSERT_NE(objectInfo, nullptr);
    ASSERT_EQ(objectInfo->text(), "Small");
    const QString title = Identification().txtTitle.Text();

    // The site's file: the district of its survey cannot be looked up. Its 열기 as scripted, then with
    // the real box (answered with Enter) and the real file dialog.
    const QString another = AnotherMetadataFile();
    for (const bool realBoxes : {false, true}) {
        SCOPED_TRACE(realBoxes ? "the real box" : "scripted");
        QStringList told;
        (*ui)->Clear();
        if (realBoxes) {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            boxes.AnswerFileDialogs(another);
            Editor().FileOpen.Action().trigger();
            QApplication::processEvents();
            told = boxes.Texts();
        } else {
            (*ui)->AnswerOpen(another).AnswerMsgBox(forms::vbOK);
            Editor().FileOpen.Action().trigger();
            for (const QString& text : (*ui)->Messages())
                told << text;
            EXPECT_TRUE((*ui)->AllAnswered());
        }
        ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
        EXPECT_TRUE(told.front().contains(another)) << told.front().toStdString();
        EXPECT_EQ(gMetaDoc->Xml().toStdString(), document.toStdString());
        EXPECT_EQ(Editor().Caption(), caption);
        EXPECT_EQ(Editor().MetaFilePath(), small);
        EXPECT_EQ(objectInfo->text(), "Small");
        EXPECT_EQ(Identification().txtTitle.Text(), title);

        (*ui)->Clear();
        Editor().FileSave.Action().trigger();
        EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
        EXPECT_EQ(Bytes(small), smallFile);
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// 열기 whose file dialog is cancelled stops before it asks: the typed title stays, unasked. 저장 안 함 lets
// the input go: 열기 of the site itself, answered so, shows the site's file in the editor again, and
// nothing is asked any more.
TEST_F(MetadataTypedInput, InputLetGoStaysGoneWhenTheCommandStops)
{
    ASSERT_NO_FATAL_FAILURE(Restore());
    const QString shownTitle = Identification().txtTitle.Text();
    ASSERT_NO_FATAL_FAILURE(TypeIntoTitle(" dropped"));
    Editor().child(1).Action().trigger();
    (*ui)->AnswerOpen(QString());
    Main().FileOpen.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_EQ(gDBPath, site);
    EXPECT_TRUE(IsDBConnected());
    ExpectTitleKept(" dropped");
    Editor().child(1).Action().trigger();
    (*ui)->Clear();
    (*ui)->AnswerOpen(site).AnswerMsgBox(forms::vbNo);
    Main().FileOpen.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({Question()}));
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_EQ(gDBPath, site);
    EXPECT_TRUE(IsDBConnected());

    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    EXPECT_EQ(Identification().txtTitle.Text(), shownTitle);
    (*ui)->Clear();
    Editor().child(1).Action().trigger();
    Main().FileExit.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_EQ(Bytes(xmlPath), saved);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// --- Input on a data page and in the editor: a command asks about both ---

// 시료채취정보 and the editor, each holding input the user typed: what the site's samples and its metadata
// file hold, and the page as the questions find it.
class PageAndDocumentTyped : public MetadataTypedInput {
protected:
    void SetUp() override
    {
        MetadataTypedInput::SetUp();
        FillSite();
        // The samples of the site have shapes of the code table, so that the sample page saves.
        ExecOnSite("UPDATE GEO_SAMPLE_INFO SET SAMPLE_SHAPE = (SELECT min(SHAPE_CODE) FROM GEO_SAMPLE_SHAPE_TB), "
                   "SAMPLE_SAMPLING_METHOD = (SELECT min(METHOD_CODE) FROM GEO_SAMPLE_METHOD_TB)");
    }

    QString SamplesStored() const
    {
        return SiteValue("SELECT group_concat(SAMPLE_CODE || ':' || ifnull(SAMPLE_DEPTH_FROM, '') || '-' || "
                                 "ifnull(SAMPLE_DEPTH_TO, ''), ';') FROM GEO_SAMPLE_INFO");
    }

    // The program as Restore leaves it, then `depth` typed into the first sample's 심도(To) (7.5 to 12.25) on
    // 시료채취정보 (opened from the tree) and `keys` into the editor's title; the window the command is given
    // in (the editor or the main window) shown last. The sample page, or nullptr.
    frmSampleInfo* TypeOnBoth(const QString& depth, const QString& keys, bool inEditor)
    {
        Restore();
        Editor().child(1).Action().trigger();
        EnableHole("P0142CB001");
        DoubleClickNode("CB001Sample");
        auto* page = forms::IfLoaded<frmSampleInfo>();
        if (!page || !page->Visible()) {
            ADD_FAILURE() << "시료채취정보 did not open";
            return nullptr;
        }
        QApplication::setActiveWindow(&page->Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        ClickCell(page->fpSpread, 5, 1);
        TypeKeys(page->fpSpread, depth);
        PressKey(page->fpSpread, Qt::Key_Return);
        EXPECT_EQ(GetCellText(page->fpSpread, 5, 1), depth);
        EXPECT_TRUE(forms::InputTyped(*page));
        Main().child(2).Action().trigger();
        EXPECT_TRUE(Editor().Visible());
        TypeIntoTitle(keys);
        if (!inEditor)
            Editor().child(1).Action().trigger();
        (*ui)->Clear();
        return page;
    }

    // The page as it was before the command: loaded, not let go, its input noted and shown.
    static void ExpectPageKept(frmSampleInfo& page, const QString& depth, bool shown)
    {
        EXPECT_EQ(forms::IfLoaded<frmSampleInfo>(), &page);
        EXPECT_FALSE(IsLetGo(page));
        EXPECT_TRUE(forms::InputTyped(page));
        EXPECT_EQ(page.Visible(), shown);
        EXPECT_EQ(GetCellText(page.fpSpread, 5, 1), depth);
    }

    // Before the next case: the page's input let go, asked about no more.
    static void LetThePageGo()
    {
        if (auto* page = forms::IfLoaded<frmSampleInfo>())
            LetGoOfPage(*page);
        QApplication::processEvents();
    }

    static QString PageQuestion(const frmSampleInfo& page)
    {
        return "[" + page.Caption() + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
    }

    // The commands that ask about both: every one of Commands() but the editor's 새 파일 and 열기, which
    // replace only its document, and the main window's own close.
    std::vector<Command> CommandsAskingBoth()
    {
        std::vector<Command> both;
        for (Command& command : Commands())
            if (!command.name.startsWith("the editor's 파일/새") && !command.name.startsWith("the editor's 파일/열기"))
                both.push_back(std::move(command));
        // (only stopped here: its going on closes the main window for good)
        both.push_back({"closing the main window", false, [] { Main().Outer().close(); }, {}, {}, {}});
        return both;
    }
};

// Each command that asks about the page's input and then about the document's. 취소 at the second,
// whichever the first answer (저장 안 함 or 저장), carries out neither: the page keeps its input, still
// shown where it was, the samples stored and the metadata file keep every byte, the project stays open
// and the program runs. The same answers both 저장 안 함, or both 저장, let the command go on with both
// carried out; 취소 at the first asks nothing more.
TEST_F(PageAndDocumentTyped, CancelAtTheDocumentsQuestionCarriesOutNoAnswer)
{
    struct Answers {
        const char* name;
        std::vector<int> given;
    };
    const Answers cases[] = {
        {"저장 안 함, then 취소", {forms::vbNo, forms::vbCancel}},
        {"저장, then 취소", {forms::vbYes, forms::vbCancel}},
        {"취소", {forms::vbCancel}},
        {"저장 안 함, then 저장 안 함", {forms::vbNo, forms::vbNo}},
        {"저장, then 저장", {forms::vbYes, forms::vbYes}},
    };
    int round = 0;
    for (const Answers& answers : cases) {
        for (const Command& command : CommandsAskingBoth()) {
            SCOPED_TRACE((command.name + ", " + answers.name).toStdString());
            const bool goesOn = answers.given.size() == 2 && answers.given.back() != forms::vbCancel;
            if (goesOn && !command.wentOn)
                continue;
            ++round;
            const QString depth = QString::number(8.0 + round / 100.0);
            const QString keys = QStringLiteral(" both%1").arg(round);
            frmSampleInfo* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(page = TypeOnBoth(depth, keys, command.inEditor));
            ASSERT_NE(page, nullptr);
            const QString samples = SamplesStored();
            const bool pageShown = page->Visible();
            std::vector<QString> asked{PageQuestion(*page)};
            if (answers.given.size() == 2)
                asked.push_back(Question());
            if (DialogFirst(command))
                command.dialogs(**ui);
            for (const int answer : answers.given)
                (*ui)->AnswerMsgBox(answer);
            if (goesOn && command.dialogs && !DialogFirst(command))
                command.dialogs(**ui);

            command.give();
            QApplication::processEvents();

            EXPECT_EQ((*ui)->Messages(), asked);
            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            if (!goesOn) {
                ExpectPageKept(*page, depth, pageShown);
                EXPECT_EQ(SamplesStored(), samples);
                ExpectKept(keys);
            } else {
                EXPECT_TRUE(command.wentOn()) << "the command did not go on";
                const bool saved = answers.given.front() == forms::vbYes;
                EXPECT_EQ(SamplesStored() != samples, saved);
                EXPECT_EQ(Bytes(xmlPath).contains(keys.toLatin1()), saved);
            }
            LetThePageGo();
        }
    }
}

// The same as the user meets it, with the real boxes closed by a click: 파일 → 종료 of the main window and
// the frame's close, the page's question answered 저장 안 함 or 저장, the document's 취소.
TEST_F(PageAndDocumentTyped, TheRealBoxesCancelledAtTheSecondQuestionKeepEverything)
{
    using Answer = RealMessageBoxes::Answer;
    const std::pair<const char*, Answer> firsts[] = {{"저장 안 함", Answer::ClickNo}, {"저장", Answer::ClickYes}};
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"파일/종료", [] { Main().Exit.Action().trigger(); }},
        {"closing the frame", [this] { frame->close(); }},
    };
    int round = 0;
    for (const auto& [firstName, first] : firsts) {
        for (const auto& [commandName, give] : commands) {
            SCOPED_TRACE(std::string(commandName) + ", " + firstName + ", then 취소");
            ++round;
            const QString depth = QString::number(9.0 + round / 100.0);
            const QString keys = QStringLiteral(" real%1").arg(round);
            frmSampleInfo* page = nullptr;
            ASSERT_NO_FATAL_FAILURE(page = TypeOnBoth(depth, keys, false));
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->Visible());
            const QString samples = SamplesStored();
            QStringList told;
            {
                RealMessageBoxes boxes;
                boxes.SetAnswers({first, Answer::ClickCancel});
                give();
                QApplication::processEvents();
                told = boxes.Texts();
            }
            // What a later turn of the event loop would load into the page comes now.
            QApplication::processEvents();
            EXPECT_EQ(told, QStringList({PageQuestion(*page), Question()}));
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            ExpectPageKept(*page, depth, true);
            EXPECT_EQ(SamplesStored(), samples);
            ExpectKept(keys);
            LetThePageGo();
        }
    }
}

// 저장 후 압축 in the editor asks about the page's input, then whether to pack: 아니요 there, after 저장 안 함
// or 저장, packs nothing and leaves the page with its input and the samples as stored.
TEST_F(PageAndDocumentTyped, SaveAndPackDeclinedLeavesThePageAsItWas)
{
    int round = 0;
    for (const int first : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(first == forms::vbNo ? "저장 안 함, then 아니요" : "저장, then 아니요");
        ++round;
        const QString depth = QString::number(9.5 + round / 100.0);
        frmSampleInfo* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(page = TypeOnBoth(depth, QStringLiteral(" pack%1").arg(round), true));
        ASSERT_NE(page, nullptr);
        const QString samples = SamplesStored();
        (*ui)->AnswerMsgBox(first).AnswerMsgBox(forms::vbNo);
        Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(4));
        QApplication::processEvents();
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>({PageQuestion(*page),
                                                           "파일 압축을 위하여 DB와의 연결을 종료합니다. 계속하시겠습니까?"}));
        EXPECT_TRUE((*ui)->AllAnswered());
        ExpectPageKept(*page, depth, false);
        EXPECT_EQ(SamplesStored(), samples);
        EXPECT_TRUE(IsDBConnected());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(QFileInfo(site).path()).path() + "/" + QFileInfo(site).completeBaseName() + ".zip"));
        LetThePageGo();
    }
}

}  // namespace
