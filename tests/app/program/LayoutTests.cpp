// Every window a user can open, laid out whole as a person sees it: no control outside its container,
// no two controls on top of each other, no button that shows nothing, no header or text cut. Each
// window is opened on a project whose first borehole holds data for every page, with every tab of it
// shown in turn; every fault found is printed with window, control and rectangles.
//
// With BORVANE_SCREENSHOT_DIR set, the pictures of every window and tab are saved there as PNG files
// (scripts/screens does that).

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"
#include "tests/support/LayoutAudit.h"

#include "app/shell/PageOrder.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <set>

namespace {

class ProgramLayout : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        FillSiteData(conn, "P0142CB001");
        conn.Close();
        OpenSite();
        ASSERT_TRUE(IsDBConnected());
        EnableHole("P0142CB001");
        QApplication::processEvents();
    }

    static void SavePicture(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        ASSERT_TRUE(QDir().mkpath(folder));
        DrawMap();
        EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }
};

TEST_F(ProgramLayout, EveryWindowIsLaidOutWhole)
{
    QStringList report;
    for (const ProgramWindow& entry : ProgramWindows()) {
        SCOPED_TRACE(entry.name.toStdString());
        (*ui)->Clear();
        QWidget* window = entry.open();
        ASSERT_NE(window, nullptr) << entry.name.toStdString() << " did not open";
        EXPECT_TRUE(window->isVisible()) << entry.name.toStdString() << " is not shown";
        std::set<QString> seen;
        ForEachTabState(*window, [&](const QString& state) {
            const QString shown = state.isEmpty() ? entry.name : entry.name + "-" + state;
            SavePicture(*window, shown);
            for (const layout_audit::Violation& v : layout_audit::Audit(*window, entry.name))
                if (const QString line = layout_audit::Describe(v); seen.insert(line).second)
                    report << line;
        });
        if (entry.close)
            entry.close();
        QApplication::processEvents();
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        escaped.clear();
    }
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

}  // namespace
