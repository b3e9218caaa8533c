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

#include "app/shell/MainMDI.h"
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
        FillSite();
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

// The sizes a user's frame has: a small screen, a window of its own on a larger one, and maximised on a
// full-HD screen (the screen's whole area).
struct FrameSize {
    const char* name;
    QSize size;   // outer, with the window manager's frame
};
const FrameSize kFrameSizes[] = {
    {"1024x768", {1024, 768}},
    {"1380x840", {1380, 840}},
    {"max1920x1080", {1920, 1080}},
};

void PlaceFrame(MainMDI& frame, const QSize& outer)
{
    frame.setWindowState(Qt::WindowNoState);
    const QSize margins = frame.frameGeometry().size() - frame.size();
    frame.move(0, 0);
    frame.resize(outer - margins);
    QApplication::processEvents();
}

// Every window at every frame size, with every tab of it shown: its controls and title laid out whole,
// the pages and dialogs inside the frame's client area.
TEST_F(ProgramLayout, EveryWindowIsLaidOutWhole)
{
    QStringList report;
    for (const FrameSize& size : kFrameSizes) {
        SCOPED_TRACE(size.name);
        PlaceFrame(*frame, size.size);
        ASSERT_EQ(frame->frameGeometry().size(), size.size);
        const QString suffix = QStringLiteral("@") + QString::fromLatin1(size.name);
        for (const ProgramWindow& entry : ProgramWindows()) {
            SCOPED_TRACE(entry.name.toStdString());
            (*ui)->Clear();
            QWidget* window = entry.open();
            ASSERT_NE(window, nullptr) << entry.name.toStdString() << " did not open";
            EXPECT_TRUE(window->isVisible()) << entry.name.toStdString() << " is not shown";
            std::set<QString> seen;
            const QString name = entry.name + suffix;
            ForEachTabState(*window, [&](const QString& state) {
                SavePicture(*window, state.isEmpty() ? name : entry.name + "-" + state + suffix);
                std::vector<layout_audit::Violation> found = layout_audit::Audit(*window, name);
                if (window->isWindow() && window != frame.operator->()) {
                    const auto placed = layout_audit::AuditPlace(*window, frame->PageArea(), name);
                    found.insert(found.end(), placed.begin(), placed.end());
                }
                for (const layout_audit::Violation& v : found)
                    if (const QString line = layout_audit::Describe(v); seen.insert(line).second)
                        report << line;
            });
            if (entry.close)
                entry.close();
            QApplication::processEvents();
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            escaped.clear();
        }
    }
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

}  // namespace
