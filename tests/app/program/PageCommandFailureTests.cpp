// Every navigation button of the seventeen data pages (다음, 이전, 마침) and the main window's 저장 with
// the page shown, given when they cannot work: no project database connected, a read-only database,
// and a save that the database refuses. Each one tells the user in a message box (the real one, closed
// by a timer), the page the user was on stays on screen, and no error is only logged.
//
// With BORVANE_PAGE_COMMANDS_REPORT set, the table of what the user saw is printed.

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"
#include "tests/support/RealMessageBoxes.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/pagekit/PageOrder.h"
#include "app/foundation/GridProcedures.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>

namespace {

const QString kRefused = QStringLiteral("디스크에 쓸 수 없습니다");

// What makes the commands fail, and the words the user must be told.
struct Condition {
    const char* name;
    std::function<void()> apply;
    QString told;
};

const std::vector<Condition>& Conditions()
{
    static const std::vector<Condition> conditions = {
        {"no project connected", [] { CloseConnection(gConn); }, kNoProjectMessage},
        {"read-only database", [] { gConn->Execute("PRAGMA query_only = ON"); },
         "프로젝트 파일이 읽기 전용이어서 저장할 수 없습니다. 파일과 폴더의 쓰기 권한을 확인한 뒤 프로젝트를 다시 여십시오.\r\n(attempt to write a "
         "readonly database)"},
        {"save refused",
         [] {
             std::vector<QString> tables;
             for (db::Recordset rs = gConn->Execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
                  !rs.EOF_(); rs.MoveNext())
                 tables.push_back(rs.Fields(0).ToString());
             for (const QString& table : tables)
                 for (const char* what : {"INSERT", "UPDATE", "DELETE"})
                     gConn->Execute(QStringLiteral("CREATE TEMP TRIGGER \"refuse_%1_%2\" BEFORE %2 ON main.\"%1\" "
                                                   "BEGIN SELECT RAISE(ABORT, '%3'); END")
                                        .arg(table, QString::fromLatin1(what), kRefused));
         },
         kRefused},
    };
    return conditions;
}

class PageCommandFailures : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        // The samples of the site have shapes of the code table, so that the sample page checks.
        ExecOnSite("UPDATE GEO_SAMPLE_INFO SET SAMPLE_SHAPE = (SELECT min(SHAPE_CODE) FROM GEO_SAMPLE_SHAPE_TB), "
                   "SAMPLE_SAMPLING_METHOD = (SELECT min(METHOD_CODE) FROM GEO_SAMPLE_METHOD_TB)");
    }

    // The page filled in as far as its check wants it: the user picks the first entry of every list
    // left empty (the project's classes, the borehole's district), lists that fill from another one's
    // choice included.
    static void CompletePage(forms::Form& page)
    {
        // A rock page lists only the codes it can show with stored tests (the site's are none of them): the
        // user gives it a sample count, which offers codes for new samples.
        auto* samples = dynamic_cast<forms::ComboBox*>(page.FindControl("cmbSampleNum"));
        if (auto* count = dynamic_cast<forms::TextBox*>(page.FindControl("txtSampleNum")); count && samples && samples->ListCount() == 0)
            count->SetText("2");
        // The laboratory page's sample chosen by the user from its list: the second one.
        if (samples && samples->ListCount() > 1)
            samples->SetListIndex(1);
        // A rock page's sample gets one test typed in when it holds none, with its depths.
        if (auto* tests = dynamic_cast<forms::TextBox*>(page.FindControl("txtTestNum")))
            if (auto* grid = page.Outer().findChild<grid::SpreadGrid*>(); grid && grid->MaxCols() == 0) {
                tests->SetText("1");
                SetCellText(*grid, 1, 1, "1.5");
                SetCellText(*grid, 1, 2, "2.5");
            }
        for (int pass = 0; pass < 3; ++pass)
            for (forms::ComboBox* list : page.Outer().findChildren<forms::ComboBox*>())
                if (list->isEnabled() && list->ListIndex() < 0 && list->ListCount() > 0)
                    list->SetListIndex(0);
        QApplication::processEvents();
    }
};

TEST_F(PageCommandFailures, EveryPageCommandThatFailsTellsTheUserAndThePageStays)
{
    const std::vector<ProgramWindow> pages = DataPageWindows();
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(DataPageNames().size()));
    QStringList table;
    for (const ProgramWindow& page : pages) {
        // The page's buttons, as it has them.
        ASSERT_NO_FATAL_FAILURE(ShowPageOnSite(page));
        forms::Form* form = LoadedDataPage(page.name);
        ASSERT_NE(form, nullptr);
        QStringList buttons;
        for (const char* name : {"cmdNext", "cmdPrev"})
            if (form->FindControl(name))
                buttons << QString::fromLatin1(name);
        buttons << "저장";
        const bool hasPublicSave = dynamic_cast<DataPage*>(form)->HasPublicSave();

        for (const QString& button : buttons) {
            for (const Condition& condition : Conditions()) {
                ASSERT_NO_FATAL_FAILURE(ShowPageOnSite(page));
                form = LoadedDataPage(page.name);
                auto* command = button == "저장" ? nullptr : dynamic_cast<forms::CommandButton*>(form->FindControl(button));
                const QString caption = command ? command->Caption() : button;
                CompletePage(*form);
                SCOPED_TRACE((page.name + " " + caption + ", " + condition.name).toStdString());
                condition.apply();
                escaped.clear();
                const QStringList loggedBefore = Logged();
                QStringList told;
                {
                    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
                    if (command)
                        command->click();
                    else
                        Main().FileSave.Action().trigger();
                    QApplication::processEvents();
                    told = boxes.Texts();
                }
                const QStringList logged = Logged().mid(loggedBefore.size());
                form = LoadedDataPage(page.name);
                const bool stays = form && form->Visible();
                // What the page still holds after its command failed (the counts and values CompletePage
                // gave it are its edit state) goes, as 저장 안 함 lets it go, before the next round closes the
                // project.
                if (form) {
                    forms::SetInputTyped(*form, false);
                    if (auto* data = dynamic_cast<DataPage*>(form))
                        data->Edits().Clear();
                }
                table << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                             .arg(page.name, caption, QString::fromLatin1(condition.name),
                                  told.isEmpty() ? QStringLiteral("(no box)") : told.join(" / ").replace("\r\n", " "),
                                  stays ? QStringLiteral("page stays") : QStringLiteral("page gone"));
                EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
                EXPECT_TRUE(logged.isEmpty() || !told.isEmpty()) << "only logged: " << logged.join('\n').toStdString();
                const bool moved = !stays && std::any_of(told.begin(), told.end(), [](const QString& t) {
                    return t.contains("저장하지않고 진행하겠습니까?");
                });
                // Nothing to write, nothing that fails: the test-selection page's 저장 (it saves only from its
                // own buttons), and the soil triaxial page with no specimen typed in.
                const bool nothingToSave = condition.told != kNoProjectMessage &&
                                           ((button == "저장" && !hasPublicSave) || page.name == "frmTriaxialSand");
                if (nothingToSave)
                    continue;
                EXPECT_FALSE(told.isEmpty()) << "nothing told";
                // Previous asks whether to leave a page that does not check without saving; Yes leaves it.
                EXPECT_TRUE(stays || moved) << "the page went although its command failed";
                // The site's project and borehole records lack what their pages' checks want: the check tells
                // first (their failed saves have tests of their own beside the pages).
                if (page.name == "frmProject" || page.name == "frmHole")
                    continue;
                EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString& t) { return t.contains(condition.told); }))
                    << "not told \"" << condition.told.toStdString() << "\"; boxes: " << told.join(" / ").toStdString();
            }
        }
    }
    if (qEnvironmentVariableIsSet("BORVANE_PAGE_COMMANDS_REPORT"))
        std::cout << table.join('\n').toStdString() << std::endl;
}

// Another program holding the project database locked (as a second window of the program, or a database
// tool) makes a page's Next wait and fail: the user is told and the page stays.
TEST_F(PageCommandFailures, ANextThatMeetsTheDatabaseLockedByAnotherProgramTellsTheUser)
{
    QStringList report;
    for (const ProgramWindow& page : DataPageWindows()) {
        ASSERT_NO_FATAL_FAILURE(ShowPageOnSite(page));
        forms::Form* form = LoadedDataPage(page.name);
        ASSERT_NE(form, nullptr);
        auto* next = dynamic_cast<forms::CommandButton*>(form->FindControl("cmdNext"));
        if (!next || page.name == "frmProject" || page.name == "frmHole" || page.name == "frmTriaxialSand")
            continue;   // no Next; the project and borehole checks tell first; the triaxial page has nothing to write
        CompletePage(*form);
        SCOPED_TRACE(page.name.toStdString());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(site).constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        escaped.clear();
        const QStringList loggedBefore = Logged();
        QStringList told;
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            next->click();
            QApplication::processEvents();
            told = boxes.Texts();
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        const QStringList logged = Logged().mid(loggedBefore.size());
        form = LoadedDataPage(page.name);
        const bool stays = form && form->Visible();
        if (told.isEmpty())
            report << page.name + ": nothing told" + (logged.isEmpty() ? QString() : "; logged " + logged.join(" / "));
        else if (!std::any_of(told.begin(), told.end(), [](const QString& t) { return t.contains("locked"); }))
            report << page.name + ": told " + told.join(" / ").replace("\r\n", " ");
        if (!stays)
            report << page.name + ": the page went although its save failed";
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    }
    EXPECT_TRUE(report.isEmpty()) << report.join('\n').toStdString();
}

}  // namespace
