// Input the user typed on a shown data page meets every command that closes the project or ends the
// program: 프로젝트 닫기 (menu and tool bar), 열기 of another project, 새 파일, 종료 (the main window's menu
// and the frame's) and closing the frame. Each one asks first whether to save it (저장 / 저장 안 함 /
// 취소); 저장 saves as 파일 → 저장 does and a save that fails stops the command; with nothing typed the
// commands run as they always did.

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmProject.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "platform/db/Connection.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kPointLoadQuestion = QStringLiteral("[점하중] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?");
const QString kRefused = QStringLiteral("디스크에 쓸 수 없습니다");

// Two point-load tests as the user types them: the grid's column, row and text.
struct TypedCell {
    long col;
    long row;
    const char* text;
};
const TypedCell kTypedTests[] = {
    {1, 1, "1.5"}, {1, 2, "2"}, {1, 3, "5.4"}, {2, 1, "3"}, {2, 2, "3.5"}, {2, 3, "5.6"},
};
// The rows they are stored as (TEST_ORDER|DEPTH_FROM|DEPTH_TO|DIA).
const QStringList kStoredTests = {"1|1.5|2|5.4", "2|3|3.5|5.6"};

enum class Reply { Save, DontSave, Cancel };

class TypedInputClose : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        other = work + "/Other/Other.mdb";
        ASSERT_TRUE(QDir().mkpath(work + "/Other/Image"));
        ASSERT_TRUE(QFile::copy(site, other));
    }

    // A command that closes the open project or ends the program, given as the user gives it; the
    // dialogs it shows once it goes on past the question; what shows that it went on.
    struct CloseCommand {
        QString name;
        std::function<void()> give;
        std::function<void(ScriptedInteraction&)> dialogs;
        std::function<bool()> wentOn;
    };

    // The main window is reached anew in each command: closing the frame unloads it.
    std::vector<CloseCommand> Commands()
    {
        const auto projectClosed = [] { return !IsDBConnected(); };
        const auto programEnded = [this] { return ended > 0; };
        return {
            {"파일/프로젝트 닫기", [] { Main().FileExit.Action().trigger(); }, {}, projectClosed},
            {"toolbar 프로젝트 닫기",
             [] {
                 forms::Toolbar& bar = Main().Toolbar;
                 QTest::mouseClick(bar.widgetForAction(&bar.Buttons(1).Action()), Qt::LeftButton);
             },
             {}, projectClosed},
            {"파일/열기", [] { Main().FileOpen.Action().trigger(); },
             [this](ScriptedInteraction& ui) { ui.AnswerOpen(other); },
             [this] { return IsDBConnected() && gDBPath == other; }},
            {"파일/새 파일", [] { Main().FileNew.Action().trigger(); },
             [this](ScriptedInteraction& ui) { ui.AnswerSave(NewProjectPath()); },
             [this] { return IsDBConnected() && gDBPath.endsWith(QStringLiteral("New%1.mdb").arg(newProjects)); }},
            {"파일/종료", [] { Main().Exit.Action().trigger(); }, {}, programEnded},
            {"frame 파일/종료", [this] { frame->exitItem()->trigger(); }, {}, programEnded},
            {"closing the frame", [this] { frame->close(); }, {}, [this] { return ended > 0 && !frame->isVisible(); }},
        };
    }

    // A project name of its own for each 새 파일 (an existing one would be asked about first).
    QString NewProjectPath() { return work + QStringLiteral("/New%1.mdb").arg(++newProjects); }

    // The program as the commands left it, ready for the next: the frame shown with the main window
    // (closing the frame unloads it), nothing ended, the site's point-load tests deleted.
    void Restore()
    {
        if (!frame->isVisible()) {
            // The unloaded main window goes first: its end would close the project opened next.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            frame->show();
            Main().Show();
        }
        Main().CloseProject();
        ended = 0;
        ExecOnSite("DELETE FROM GEO_ROCK_POINTLOAD");
        (*ui)->Clear();
    }

    // The site open on its first borehole with the point-load page shown as the page order shows it,
    // the active window.
    frmLoadPoint& ShowPointLoad()
    {
        for (const ProgramWindow& window : DataPageWindows())
            if (window.name == "frmLoadPoint")
                ShowPageOnSite(window);
        frmLoadPoint* page = forms::IfLoaded<frmLoadPoint>();
        EXPECT_TRUE(page && page->Visible());
        if (page) {
            QApplication::setActiveWindow(&page->Outer());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        }
        return *page;
    }

    // One sample with two tests typed in with the keys: the sample count, the test count, then the
    // depths and diameters of both tests in the grid.
    static void TypeTwoTests(frmLoadPoint& page)
    {
        for (auto [box, text] : {std::pair{&page.txtSampleNum, "1"}, {&page.txtTestNum, "2"}}) {
            box->SetFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            PressKey(*box, Qt::Key_Backspace);
            TypeKeys(*box, QString::fromLatin1(text));
            QApplication::processEvents();
        }
        ASSERT_EQ(page.fpSpread.MaxCols(), 2);
        for (const TypedCell& cell : kTypedTests) {
            OpenCellForTyping(page.fpSpread, cell.col, cell.row);
            TypeKeys(page.fpSpread, QString::fromLatin1(cell.text));
            PressKey(page.fpSpread, Qt::Key_Return);
        }
        ASSERT_TRUE(TypedShown(page));
    }

    static bool TypedShown(frmLoadPoint& page)
    {
        for (const TypedCell& cell : kTypedTests)
            if (GetCellText(page.fpSpread, cell.col, cell.row) != QString::fromLatin1(cell.text))
                return false;
        return true;
    }

    // The point-load tests stored in the site.
    QStringList StoredTests() const
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        QStringList rows;
        for (db::Recordset rs = conn.Execute("SELECT TEST_ORDER, DEPTH_FROM, DEPTH_TO, DIA FROM GEO_ROCK_POINTLOAD "
                                             "WHERE ROCK_POINT_CODE = 'P0142CB001O01' ORDER BY TEST_ORDER");
             !rs.EOF_(); rs.MoveNext())
            rows << QStringList{rs.Fields(0).ToString(), rs.Fields(1).ToString(), rs.Fields(2).ToString(),
                                rs.Fields(3).ToString()}
                        .join('|');
        conn.Close();
        return rows;
    }

    // The project, the page and what was typed, all as before the command.
    void ExpectKept()
    {
        EXPECT_TRUE(IsDBConnected());
        EXPECT_EQ(gDBPath, site);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(frame->isVisible());
        frmLoadPoint* page = forms::IfLoaded<frmLoadPoint>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->Visible());
        EXPECT_TRUE(TypedShown(*page));
    }

    QString other;
    int newProjects = 0;
};

// Each command meets the question once two tests are typed; 저장 stores them and the command goes on,
// 저장 안 함 goes on without storing, 취소 keeps the project and the page as they were, with no further
// dialog.
TEST_F(TypedInputClose, EveryCommandThatClosesTheProjectAsksAboutTypedTestsFirst)
{
    for (const Reply reply : {Reply::Save, Reply::DontSave, Reply::Cancel}) {
        for (const CloseCommand& command : Commands()) {
            const char* answer = reply == Reply::Save ? "저장" : reply == Reply::DontSave ? "저장 안 함" : "취소";
            SCOPED_TRACE((command.name + ", " + answer).toStdString());
            Restore();
            frmLoadPoint& page = ShowPointLoad();
            ASSERT_NO_FATAL_FAILURE(TypeTwoTests(page));
            (*ui)->Clear();
            // 열기 and 새 파일 ask for the project (and take its lock) before the question.
            if (command.dialogs)
                command.dialogs(**ui);
            (*ui)->AnswerMsgBox(reply == Reply::Save ? forms::vbYes : reply == Reply::DontSave ? forms::vbNo : forms::vbCancel);
            escaped.clear();

            command.give();
            QApplication::processEvents();

            std::vector<ScriptedInteraction::Entry> transcript = (*ui)->Transcript();
            if (command.dialogs) {
                ASSERT_FALSE(transcript.empty());
                EXPECT_NE(transcript.front().kind, ScriptedInteraction::Kind::MsgBox);
                transcript.erase(transcript.begin());
            }
            ASSERT_FALSE(transcript.empty());
            EXPECT_EQ(transcript.front().text, kPointLoadQuestion);
            EXPECT_EQ(transcript.front().buttons(), forms::vbSaveDiscardCancel);
            EXPECT_EQ(transcript.front().icon(), forms::vbQuestion);
            EXPECT_EQ(transcript.front().title, "확인");
            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            if (reply == Reply::Cancel) {
                EXPECT_EQ(transcript.size(), 1u);
                ExpectKept();
            } else {
                EXPECT_TRUE(command.wentOn()) << "the command did not go on";
            }
            EXPECT_EQ(StoredTests(), reply == Reply::Save ? kStoredTests : QStringList());
        }
    }
}

// The counts typed with the tests and let go by 저장 안 함 do not come back: the site opened again shows
// the point-load page as stored, without a sample code or test columns (it had kept the sample count 1
// and the test count 2 over an empty grid).
TEST_F(TypedInputClose, CountsLetGoWithTheTestsDoNotShowWhenThePageOpensAgain)
{
    Restore();
    frmLoadPoint& page = ShowPointLoad();
    ASSERT_NO_FATAL_FAILURE(TypeTwoTests(page));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbNo);
    Main().FileExit.Action().trigger();
    ASSERT_FALSE(IsDBConnected());

    frmLoadPoint& again = ShowPointLoad();
    ASSERT_EQ(&again, &page);  // the page kept its instance
    EXPECT_EQ(again.txtSampleNum.Text(), "0");
    EXPECT_EQ(again.cmbSampleNum.ListCount(), 0);
    EXPECT_EQ(again.txtTestNum.Text(), "0");
    EXPECT_EQ(again.fpSpread.MaxCols(), 0);
    EXPECT_TRUE(StoredTests().isEmpty());
    EXPECT_TRUE((*ui)->AllAnswered());
}

// Nothing typed on the shown page, or what was typed saved with 파일 → 저장: no question, and each
// command runs as before.
TEST_F(TypedInputClose, WithNothingTypedSinceTheLastSaveNoCommandAsks)
{
    for (const bool typedAndSaved : {false, true}) {
        for (const CloseCommand& command : Commands()) {
            SCOPED_TRACE((command.name + (typedAndSaved ? ", typed and saved" : ", nothing typed")).toStdString());
            Restore();
            frmLoadPoint& page = ShowPointLoad();
            if (typedAndSaved) {
                ASSERT_NO_FATAL_FAILURE(TypeTwoTests(page));
                Main().FileSave.Action().trigger();
                ASSERT_EQ(StoredTests(), kStoredTests);
            } else {
                // A cell opened and left again with Escape changes nothing.
                OpenCellForTyping(page.fpSpread, 1, 1);
                PressKey(page.fpSpread, Qt::Key_Escape);
            }
            (*ui)->Clear();
            if (command.dialogs)
                command.dialogs(**ui);

            command.give();
            QApplication::processEvents();

            EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE(command.wentOn()) << "the command did not go on";
        }
    }
}

// 저장 answered in the real box while the database refuses the save: the failure is told and the
// command stops, the project open and the typed tests on the page, for every command.
TEST_F(TypedInputClose, ASaveThatFailsStopsTheCommand)
{
    for (const CloseCommand& command : Commands()) {
        SCOPED_TRACE(command.name.toStdString());
        Restore();
        frmLoadPoint& page = ShowPointLoad();
        ASSERT_NO_FATAL_FAILURE(TypeTwoTests(page));
        gConn->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.GEO_ROCK_POINTLOAD "
                                      "BEGIN SELECT RAISE(ABORT, '%1'); END")
                           .arg(kRefused));
        escaped.clear();
        QStringList told;
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
            // 열기 and 새 파일 ask for the project (and take its lock) before the question.
            boxes.AnswerFileDialogs(command.name == "파일/열기" ? other : command.name == "파일/새 파일" ? NewProjectPath() : QString());
            command.give();
            QApplication::processEvents();
            told = boxes.Texts();
            EXPECT_EQ(boxes.FileDialogFilters().size(), command.dialogs ? 1u : 0u) << "a file dialog was not shown as the command shows it";
        }
        ASSERT_GE(told.size(), 2) << told.join(" / ").toStdString();
        EXPECT_EQ(told.front(), kPointLoadQuestion);
        EXPECT_TRUE(std::any_of(told.begin() + 1, told.end(), [](const QString& t) { return t.contains(kRefused); }))
            << told.join(" / ").toStdString();
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        ExpectKept();
        EXPECT_TRUE(StoredTests().isEmpty());
    }
}

// The real box answered with 취소 keeps the frame open when it is closed, and 저장 안 함 lets it close.
TEST_F(TypedInputClose, ClosingTheFrameAsksInTheRealBox)
{
    for (const auto& [answer, closes] : {std::pair{RealMessageBoxes::Answer::ClickCancel, false},
                                         {RealMessageBoxes::Answer::ClickNo, true}}) {
        SCOPED_TRACE(closes ? "저장 안 함" : "취소");
        Restore();
        frmLoadPoint& page = ShowPointLoad();
        ASSERT_NO_FATAL_FAILURE(TypeTwoTests(page));
        QStringList told;
        {
            RealMessageBoxes boxes(answer);
            frame->close();
            QApplication::processEvents();
            told = boxes.Texts();
        }
        EXPECT_EQ(told, QStringList{kPointLoadQuestion});
        if (closes) {
            EXPECT_FALSE(frame->isVisible());
            EXPECT_EQ(ended, 1);
        } else {
            ExpectKept();
        }
        EXPECT_TRUE(StoredTests().isEmpty());
    }
}

// A name typed over on the project page, then 종료: asked about with the page's caption; 저장 안 함 ends
// the program with the stored name as it was (the page, still there, shows it), 취소 keeps the typed name.
TEST_F(TypedInputClose, ANameTypedOnTheProjectPageIsAskedAboutBeforeTheEnd)
{
    for (const Reply reply : {Reply::DontSave, Reply::Cancel}) {
        SCOPED_TRACE(reply == Reply::Cancel ? "취소" : "저장 안 함");
        Restore();
        OpenSite();
        Main().TreeView.SetSelectedItem(Main().TreeView.Nodes("Project"));
        Main().TreeView.DblClick.Raise();
        frmProject* page = forms::IfLoaded<frmProject>();
        ASSERT_TRUE(page && page->Visible());
        QApplication::setActiveWindow(&page->Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        const QString stored = page->txtPName.Text();
        page->txtPName.SetFocus();
        QTest::keyClick(&page->txtPName, Qt::Key_End);
        TypeKeys(page->txtPName, " II");
        ASSERT_EQ(page->txtPName.Text(), stored + " II");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(reply == Reply::Cancel ? forms::vbCancel : forms::vbNo);

        Main().Exit.Action().trigger();

        ASSERT_EQ((*ui)->Messages().size(), 1u);
        EXPECT_EQ((*ui)->Messages().front(), "[" + page->Caption() + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?");
        EXPECT_EQ(ended, reply == Reply::Cancel ? 0 : 1);
        // The name let go does not show again (the end is the test's, so the page is still there).
        EXPECT_EQ(page->txtPName.Text(), reply == Reply::Cancel ? stored + " II" : stored);
        EXPECT_EQ(SiteValue("SELECT PROJECT_NAME FROM GEO_PROJECT_INFO"), stored);
    }
}

}  // namespace
