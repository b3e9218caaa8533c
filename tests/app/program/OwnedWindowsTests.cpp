// The windows of their own (data pages, calendar, colour composer, chart, the other dialogs) belong to
// the frame: a click on the tree or the map, which activates the frame, leaves them above it. The
// wizard start dialog opens centred on the frame.
#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"

#include "app/entry/frmLayerInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/metadata/frmWizard.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "app/pagekit/frmUSCS.h"
#include "platform/forms/OwnerWindow.h"
#include "tests/support/WindowAtRest.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

class OwnedProgramWindows : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    }

    // A window of the frame's: above it and modeless; a click on the frame leaves it shown and owned,
    // and the frame takes input.
    void ExpectOwnedByTheFrame(QWidget& window)
    {
        EXPECT_TRUE(window.isWindow());
        EXPECT_EQ(window.parentWidget(), &*frame);
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->transientParent(), frame->windowHandle());
        EXPECT_EQ(window.windowModality(), Qt::NonModal);
        // The kind of window an X11 window manager keeps above the frame (WM_TRANSIENT_FOR).
        EXPECT_EQ(window.windowType(), Qt::Dialog);
        QApplication::setActiveWindow(&*frame);
        QApplication::processEvents();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.parentWidget(), &*frame);
        EXPECT_TRUE(frame->isEnabled());
    }
};

TEST_F(OwnedProgramWindows, EveryWindowOfItsOwnStaysAboveTheFrame)
{
    QStringList opened;
    for (const ProgramWindow& entry : ProgramWindows()) {
        SCOPED_TRACE(entry.name.toStdString());
        QWidget* window = entry.open();
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        // The frame and the windows inside it (main window, metadata editor) are not windows of their own.
        if (window != &*frame && !qobject_cast<QMdiSubWindow*>(window) && !(window->parentWidget() && window->parentWidget()->inherits("QMdiSubWindow"))) {
            opened << entry.name;
            ExpectOwnedByTheFrame(*window);
        }
        if (entry.close)
            entry.close();
        QApplication::processEvents();
    }
    for (const char* name : {"frmHole", "frmLayerInfo", "Calendar", "ColorTable", "frmUSCS", "frmWizard"})
        EXPECT_TRUE(opened.contains(name)) << name;
}

// The boring log, the plug-in's control in a window of its own, belongs to the frame as the pages do.
TEST_F(OwnedProgramWindows, TheBoringLogStaysAboveTheFrame)
{
    ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("CB001Hole"));
    ProjectTreeView().Click.Raise();
    Main().SichuJusangDo.Action().trigger();
    QApplication::processEvents();
    QWidget* log = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "시추주상도" && w->isVisible())
            log = w;
    ASSERT_NE(log, nullptr) << "the boring log was not shown";
    EXPECT_TRUE((*ui)->Transcript().empty());
    ExpectOwnedByTheFrame(*log);
}

TEST_F(OwnedProgramWindows, TheWizardStartDialogOpensCentredOnTheFrame)
{
    frame->setWindowState(Qt::WindowNoState);   // opened maximised on the test's small screen
    frame->setGeometry(40, 30, 1000, 700);
    // as the user sees them: framed by the window manager and at rest
    ASSERT_TRUE(WaitForWindowAtRest(*frame));
    Main().Wizard.Action().trigger();
    QApplication::processEvents();
    frmWizard* wizard = forms::IfLoaded<frmWizard>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->Visible());
    EXPECT_EQ(wizard->Outer().parentWidget(), &*frame);
    ASSERT_TRUE(WaitForWindowAtRest(wizard->Outer()));
    const QRect seen = FrameSeen(wizard->Outer());
    EXPECT_LE((seen.center() - FrameSeen(*frame).center()).manhattanLength(), 2)
        << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
}

// The frame opens inside the screen's available area (maximised on a screen smaller than its usual size,
// as the test's screen is), and every window opened inside it lies in its client area: the boring log,
// the consolidation page (taller than the room) and the classification chart raised from the layer page.
TEST_F(OwnedProgramWindows, TheFrameFitsTheScreenAndItsWindowsFitTheFrame)
{
    QApplication::processEvents();
    const QRect screen = frame->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame->frameGeometry()))
        << frame->frameGeometry().width() << "x" << frame->frameGeometry().height() << " on " << screen.width() << "x"
        << screen.height();
    const QRect area = frame->PageArea();
    ASSERT_FALSE(area.isEmpty());
    const auto expectInside = [&](const QWidget& window) {
        // as the user sees it: framed by the window manager and at rest
        ASSERT_TRUE(WaitForWindowAtRest(window));
        const QRect at = FrameSeen(window);
        EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in "
                                       << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        EXPECT_TRUE(screen.contains(at));
    };

    ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("CB001Hole"));
    ProjectTreeView().Click.Raise();
    Main().SichuJusangDo.Action().trigger();
    QApplication::processEvents();
    QWidget* log = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "시추주상도" && w->isVisible())
            log = w;
    ASSERT_NE(log, nullptr) << "the boring log was not shown";
    {
        SCOPED_TRACE("the boring log");
        expectInside(*log);
    }
    log->hide();

    ShowTestForm(3);
    QApplication::processEvents();
    forms::Form* consolidation = LoadedDataPage(QStringLiteral("frmConsolidation"));
    ASSERT_NE(consolidation, nullptr);
    {
        SCOPED_TRACE("frmConsolidation");
        expectInside(consolidation->Outer());
    }
    HideDataForms();

    ShowDataPage(QStringLiteral("frmLayerInfo"), QString());
    QApplication::processEvents();
    auto* layers = dynamic_cast<frmLayerInfo*>(LoadedDataPage(QStringLiteral("frmLayerInfo")));
    ASSERT_NE(layers, nullptr);
    layers->cmd_USCS.SetValue(true);
    QApplication::processEvents();
    frmUSCS* chart = forms::IfLoaded<frmUSCS>();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->Visible());
    {
        SCOPED_TRACE("frmUSCS");
        expectInside(chart->Outer());
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// 지형지질정보 opened from the tree, another page opened, then 지형지질정보 again, a few times: it opens
// where it was each time (under a window manager at 1024 x 768 the frame is maximised, without borders,
// while the page has its own: the page moved a pixel right and down each time it came back).
TEST_F(OwnedProgramWindows, APageOpenedAgainOpensWhereItWas)
{
    const auto open = [this](const char* key) {
        Main().TreeView.SetSelectedItem(Main().TreeView.Nodes(QString::fromLatin1(key)));
        Main().TreeView.DblClick.Raise();
        QApplication::processEvents();
    };
    open("Topology");
    forms::Form* topo = LoadedDataPage(QStringLiteral("frmTopo"));
    ASSERT_NE(topo, nullptr);
    ASSERT_TRUE(WaitForWindowAtRest(topo->Outer()));
    const QRect first = FrameSeen(topo->Outer());
    for (int again = 1; again <= 3; ++again) {
        SCOPED_TRACE(again);
        open("Project");
        ASSERT_FALSE(topo->Visible());
        open("Topology");
        ASSERT_EQ(LoadedDataPage(QStringLiteral("frmTopo")), topo);
        ASSERT_TRUE(WaitForWindowAtRest(topo->Outer()));
        EXPECT_EQ(FrameSeen(topo->Outer()), first);
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

}  // namespace
