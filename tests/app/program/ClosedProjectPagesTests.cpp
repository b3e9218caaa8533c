// A project that is closed takes its pages off the screen: whichever of the seventeen data pages was
// shown, closing the project by the menu, by the tool bar, by opening another project, by making a new
// one or by closing the main window leaves none of them shown with the names and the borehole of the
// project that is gone (a new project shows its own project page, loaded anew).

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/pagekit/PageOrder.h"

#include "platform/forms/TextBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class ClosedProjectPages : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        other = MakeSiteProject(programDir + "/Pelvorn.mdb", work + "/Other");
        ASSERT_FALSE(other.isEmpty());
    }


    // The data pages on screen.
    static QStringList ShownPages()
    {
        QStringList shown;
        for (const QString& name : DataPageNames())
            if (const forms::Form* page = LoadedDataPage(name); page && page->Visible())
                shown << name;
        return shown;
    }

    QString other;
};

TEST_F(ClosedProjectPages, NoPageOfAClosedProjectStaysShown)
{
    MainInfo& main = Main();
    int made = 0;
    struct Closing {
        const char* name;
        std::function<void()> close;
        QStringList shownAfter;   // the pages of the project that takes its place
    };
    const std::vector<Closing> closings = {
        {"파일/프로젝트 닫기", [&main] { main.FileExit.Action().trigger(); }, {}},
        {"toolbar 프로젝트 닫기", [&main] { main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(1)); }, {}},
        {"파일/열기 of another project",
         [&] {
             (*ui)->AnswerOpen(other);
             main.FileOpen.Action().trigger();
         },
         {}},
        {"파일/새 파일",
         [&] {
             (*ui)->AnswerSave(work + QStringLiteral("/New%1.mdb").arg(++made));
             main.FileNew.Action().trigger();
         },
         {"frmProject"}},
    };
    const std::vector<ProgramWindow> pages = DataPageWindows();
    QStringList names;
    for (const ProgramWindow& page : pages)
        names << page.name;
    ASSERT_TRUE(QSet<QString>(names.begin(), names.end()) == QSet<QString>(DataPageNames().begin(), DataPageNames().end()))
        << names.join(", ").toStdString();

    QStringList faults;
    for (const Closing& closing : closings) {
        for (const ProgramWindow& page : pages) {
            SCOPED_TRACE(std::string(closing.name) + " on " + page.name.toStdString());
            ASSERT_NO_FATAL_FAILURE(ShowPageOnSite(page));
            escaped.clear();
            closing.close();
            QApplication::processEvents();
            EXPECT_TRUE((*ui)->AllAnswered());
            EXPECT_TRUE((*ui)->Messages().empty());
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            if (const QStringList shown = ShownPages(); shown != closing.shownAfter)
                faults << QStringLiteral("%1 on %2: shown afterwards %3").arg(closing.name, page.name, shown.join(", "));
            // A page loaded again for the new project shows the new project, not the closed one.
            if (forms::Form* project = LoadedDataPage("frmProject"); project && project->Visible())
                EXPECT_TRUE(dynamic_cast<forms::TextBox&>(*project->FindControl("txtPName")).Text().isEmpty());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Closing the main window closes its project: no page of it stays on screen either.
TEST_F(ClosedProjectPages, ClosingTheMainWindowTakesThePagesAway)
{
    for (const QString& name : {"frmConsolidation", "frmLoadPoint", "frmJointShear", "frmHole"}) {
        const std::vector<ProgramWindow> pages = DataPageWindows();
        const auto page = std::find_if(pages.begin(), pages.end(), [&name](const ProgramWindow& p) { return p.name == name; });
        ASSERT_NE(page, pages.end());
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(ShowPageOnSite(*page));
        ASSERT_TRUE(forms::Unload(Main()));
        QApplication::processEvents();
        EXPECT_FALSE(IsDBConnected());
        EXPECT_TRUE(ShownPages().isEmpty()) << ShownPages().join(", ").toStdString();
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        // The frame brings its main window back for the next case.
        Main().Show();
        QApplication::processEvents();
    }
}

}  // namespace
