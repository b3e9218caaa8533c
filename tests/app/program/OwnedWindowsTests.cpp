// The windows of their own (data pages, calendar, colour composer, chart, the other dialogs) belong to
// the frame: a click on the tree or the map, which activates the frame, leaves them above it. The
// wizard start dialog opens centred on the frame.
#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"

#include "app/metadata/frmWizard.h"
#include "app/shell/PageOrder.h"
#include "app/shell/ProjectTree.h"
#include "platform/forms/OwnerWindow.h"

#include <QApplication>
#include <QMdiSubWindow>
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
    frame->setGeometry(40, 30, 1000, 700);
    Main().Wizard.Action().trigger();
    QApplication::processEvents();
    frmWizard* wizard = forms::IfLoaded<frmWizard>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->Visible());
    EXPECT_EQ(wizard->Outer().parentWidget(), &*frame);
    EXPECT_LE((wizard->Outer().frameGeometry().center() - frame->frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
