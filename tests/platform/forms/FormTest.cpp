// Single-instance forms: load on first use, Forms in load order, Unload and creation anew, twips.
#include "TestForm.h"

#include "platform/forms/OwnerWindow.h"

#include "tests/support/WindowAtRest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace forms;

namespace {

class frmOther : public Form {
public:
    frmOther() : Form("frmOther")
    {
        cmdClose.Click = [this] { cmdClose_Click(); };
    }
    CommandButton cmdClose{*this, "cmdClose"};
    QStringList log;

protected:
    void Form_Load() override
    {
        // Reaching another form from a load handler loads it first.
        Instance<frmTest>().log << QStringLiteral("seen by frmOther");
    }
    void Form_Activate() override { log << QStringLiteral("Form_Activate"); }

private:
    void cmdClose_Click()
    {
        Unload(*this);
        log << QStringLiteral("after Unload");  // the form lives until its handler has ended
    }
};

// The window area a test sets, taken away again at its end.
class TestWindowArea {
public:
    explicit TestWindowArea(std::function<QRect()> area) { SetWindowArea(std::move(area)); }
    ~TestWindowArea() { SetWindowArea({}); }
    TestWindowArea(const TestWindowArea&) = delete;
    TestWindowArea& operator=(const TestWindowArea&) = delete;
};

class FormLifecycle : public FormsTest {
protected:
    void SetUp() override
    {
        frmTest::loads = 0;
        frmTest::unloads = 0;
    }
};

}  // namespace

TEST_F(FormLifecycle, FirstUseCreatesAndLoadsOnce)
{
    EXPECT_EQ(IfLoaded<frmTest>(), nullptr);
    frmTest& a = Instance<frmTest>();
    frmTest& b = Instance<frmTest>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(frmTest::loads, 1);
    EXPECT_TRUE(a.log.contains(QStringLiteral("Form_Load")));
    EXPECT_FALSE(a.Visible());
    EXPECT_EQ(IfLoaded<frmTest>(), &a);
}

TEST_F(FormLifecycle, FormsListsLoadedFormsInLoadOrder)
{
    Instance<frmOther>();  // its Form_Load loads frmTest while it is being loaded
    ASSERT_EQ(Forms().size(), 2u);
    EXPECT_EQ(Forms()[0]->Name(), QStringLiteral("frmOther"));
    EXPECT_EQ(Forms()[1]->Name(), QStringLiteral("frmTest"));
    EXPECT_TRUE(Instance<frmTest>().log.contains(QStringLiteral("seen by frmOther")));
}

TEST_F(FormLifecycle, UnloadDestroysAndNextUseCreatesAnew)
{
    frmTest& first = Instance<frmTest>();
    first.txtSdate.SetText(QStringLiteral("kept?"));
    EXPECT_TRUE(Unload<frmTest>());
    EXPECT_EQ(frmTest::unloads, 1);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(IfLoaded<frmTest>(), nullptr);
    frmTest& second = Instance<frmTest>();
    EXPECT_EQ(frmTest::loads, 2);
    EXPECT_EQ(second.txtSdate.Text(), QString());
}

TEST_F(FormLifecycle, FormUnloadMayCancel)
{
    frmTest& f = Instance<frmTest>();
    f.cancelUnload = 1;
    EXPECT_FALSE(Unload(f));
    EXPECT_EQ(IfLoaded<frmTest>(), &f);
    f.cancelUnload = 0;
    EXPECT_TRUE(Unload(f));
}

TEST_F(FormLifecycle, UnloadFromTheFormsOwnHandlerWaitsForTheHandlerToEnd)
{
    frmOther& f = Instance<frmOther>();
    ShowActive(f);
    QTest::mouseClick(&f.cmdClose, Qt::LeftButton);
    EXPECT_EQ(IfLoaded<frmOther>(), nullptr);
    EXPECT_EQ(Forms().size(), 1u);  // frmTest stays
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(&Instance<frmOther>(), nullptr);
}

TEST_F(FormLifecycle, ClosingTheWindowUnloadsTheForm)
{
    frmTest& f = Instance<frmTest>();
    ShowActive(f);
    EXPECT_TRUE(f.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(IfLoaded<frmTest>(), nullptr);
    EXPECT_EQ(frmTest::unloads, 1);
}

TEST_F(FormLifecycle, ShowHideAndActivate)
{
    frmOther& f = Instance<frmOther>();
    ShowActive(f);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.log.contains(QStringLiteral("Form_Activate")));
    f.Hide();
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(IfLoaded<frmOther>(), &f);  // hidden, still loaded
}

TEST_F(FormLifecycle, ModalShowReturnsWhenTheFormIsHidden)
{
    frmOther& f = Instance<frmOther>();
    QTimer::singleShot(0, &f, [&f] { f.Hide(); });
    f.Show(vbModal);
    EXPECT_FALSE(f.Visible());
}

TEST_F(FormLifecycle, GeometryIsInTwips)
{
    frmTest& f = Instance<frmTest>();
    f.txtSdate.Move(150, 300, 1500, 285);
    EXPECT_EQ(f.txtSdate.Left(), 150);
    EXPECT_EQ(f.txtSdate.Top(), 300);
    EXPECT_EQ(f.txtSdate.Width(), 1500);
    EXPECT_EQ(f.txtSdate.Height(), 285);
    f.txtSdate.SetWidth(100);  // rounds to whole pixels: 7 px
    EXPECT_EQ(f.txtSdate.Width(), 105);
    ShowActive(f);
    f.Move(1500, 1500, 9000, 6000);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Width(), 9000);
    EXPECT_EQ(f.Height(), 6000);
    EXPECT_EQ(f.ScaleWidth() % kTwipsPerPixel, 0);
    EXPECT_GT(Screen::Width(), 0);
    EXPECT_EQ(Screen::Width() % kTwipsPerPixel, 0);
}

TEST_F(FormLifecycle, ResizeRunsFormResizeAndKeepsBarsAcrossTheClientArea)
{
    frmTest& f = Instance<frmTest>();
    ShowActive(f);
    f.logResize = true;
    f.Move(0, 0, 12000, 8000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.log.contains(QStringLiteral("Form_Resize")));
    EXPECT_EQ(f.Toolbar.Top(), 0);
    EXPECT_EQ(f.Toolbar.Width(), f.ScaleWidth());
    EXPECT_EQ(f.StatusBar.Top() + f.StatusBar.Height(), f.ScaleHeight());
    EXPECT_EQ(f.StatusBar.Width(), f.ScaleWidth());
    EXPECT_GT(f.MenuBar().actions().size(), 0);
}

TEST_F(FormLifecycle, ControlsAreListedByCreationAndFoundByName)
{
    frmTest& f = Instance<frmTest>();
    EXPECT_EQ(f.FindControl(QStringLiteral("txtSdate")), &f.txtSdate);
    EXPECT_EQ(f.FindControl(QStringLiteral("nothing")), nullptr);
    int textBoxes = 0;
    for (Control* c : f.Controls())
        if (dynamic_cast<TextBox*>(c))
            ++textBoxes;
    EXPECT_EQ(textBoxes, 5);  // txtSdate, txtEdate and the three txtNum
    EXPECT_TRUE(f.txtSdate.Visible());  // its own property, though the form is hidden
    f.txtSdate.SetVisible(false);
    EXPECT_FALSE(f.txtSdate.Visible());
    f.txtEdate.SetEnabled(false);
    EXPECT_FALSE(f.txtEdate.Enabled());
    f.txtSdate.Tag = QStringLiteral("3");
    EXPECT_EQ(f.txtSdate.Tag, QStringLiteral("3"));
}

TEST_F(FormLifecycle, AFormCanBeAnMdiChild)
{
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    frmTest& f = Instance<frmTest>();
    area->addSubWindow(&f);
    f.SetCaption(QStringLiteral("시추공 정보"));
    frame.show();
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), QStringLiteral("시추공 정보"));
    EXPECT_TRUE(Unload(f));
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// A window area (the frame's client area) holds the top-level forms: a form placed partly outside it
// comes inside; one larger than the area is made as large as the area allows and its controls scroll,
// while Width, Height and ScaleHeight still give the size the form asked for.
TEST_F(FormLifecycle, AWindowAreaHoldsTheFormsAndATallFormScrollsInside)
{
    const QRect area(100, 80, 700, 500);
    const TestWindowArea held([area] { return area; });
    frmTest& f = Instance<frmTest>();
    ShowActive(f);
    ASSERT_TRUE(WaitForWindowAtRest(f));
    struct Case {
        const char* name;
        int left, top, width, height;   // twips
        bool scrolls;
    };
    const Case cases[] = {
        {"fits where it is", 3000, 3000, 6000, 4500, false},
        {"fits, placed past the right and bottom", 9000, 7500, 6000, 4500, false},
        {"fits, placed above and left", 0, 0, 6000, 4500, false},
        {"taller than the area", 1500, 1500, 6000, 10515, true},
        {"wider and taller", 1500, 1500, 12000, 9000, true},
        {"fits again", 1500, 1500, 6000, 4500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.Move(c.left, c.top, c.width, c.height);
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitForWindowAtRest(f));
        EXPECT_TRUE(area.contains(FrameSeen(f))) << FrameSeen(f).x() << "," << FrameSeen(f).y() << " "
                                                      << FrameSeen(f).width() << "x" << FrameSeen(f).height();
        EXPECT_EQ(f.Width(), c.width);
        EXPECT_EQ(f.Height(), c.height);
        auto* scroll = f.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible() || scroll->horizontalScrollBar()->isVisible(), c.scrolls);
        if (c.scrolls) {
            // The controls keep the room they asked for: the client area is the asked size less the frame.
            const QSize frame = FrameSeen(f).size() - f.size();
            EXPECT_EQ(f.ScaleHeight(), c.height - ToTwips(frame.height() + f.MenuBar().sizeHint().height()));
        }
    }
    // Growing a tall form from the size it asked for (as a page does on a tab change) keeps counting
    // from that size.
    f.Move(1500, 1500, 6000, 10515);
    f.SetHeight(f.Height() - 4605);
    EXPECT_EQ(f.Height(), 10515 - 4605);
    ASSERT_TRUE(WaitForWindowAtRest(f));
    EXPECT_TRUE(area.contains(FrameSeen(f)));
}

// The window area changes (the frame moved, sized, maximised, restored) and a form changes its height (a
// page's tab change): the form is fitted to the area as it is now, as large as it asks where the area
// has the room, and at the place it was put (by the program or by someone else, as a user dragging it)
// moved in only as far as the area needs. It kept its size when the area grew, and stayed where a tall
// height had moved it once it was short again.
TEST_F(FormLifecycle, AWindowAreaThatChangesFitsTheShownFormsAgain)
{
    const QPoint origin(100, 80);
    QRect area(origin, QSize(800, 600));
    const TestWindowArea held([&area] { return area; });
    frmTest& f = Instance<frmTest>();
    ShowActive(f);
    ASSERT_TRUE(WaitForWindowAtRest(f));
    f.Move(ToTwips(origin.x() + 100), ToTwips(origin.y() + 100), 6000, 4500);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitForWindowAtRest(f));
    struct Case {
        const char* name;
        QSize area;            // at the origin
        int height;            // twips, outer; 0: as it was
        QPoint movedTo;        // the frame's top-left put there from outside (none: 0,0)
        QPoint at;             // the frame's top-left, from the origin
        int framedHeight;      // pixels
        bool scrolls;
    };
    const Case cases[] = {
        {"fits where it was put", {800, 600}, 4500, {}, {100, 100}, 300, false},
        {"taller than the room below it: moved up", {800, 600}, 8250, {}, {100, 50}, 550, false},
        {"taller than the area", {800, 600}, 9750, {}, {100, 0}, 600, true},
        {"short again: back where it was put", {800, 600}, 4500, {}, {100, 100}, 300, false},
        {"the area shorter", {800, 350}, 0, {}, {100, 50}, 300, false},
        {"the area as before", {800, 600}, 0, {}, {100, 100}, 300, false},
        {"tall in a short area", {800, 350}, 9750, {}, {100, 0}, 350, true},
        {"the area taller than the form", {800, 700}, 0, {}, {100, 50}, 650, false},
        {"the area taller still", {800, 900}, 0, {}, {100, 100}, 650, false},
        {"moved from outside", {800, 900}, 0, {300, 150}, {300, 150}, 650, false},
        {"the area shorter after the move", {800, 500}, 0, {}, {300, 0}, 500, true},
        {"narrower", {600, 900}, 0, {}, {200, 150}, 650, false},
        {"the area large again", {800, 900}, 0, {}, {300, 150}, 650, false},
        {"short again after the move", {800, 900}, 4500, {}, {300, 150}, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area = QRect(origin, c.area);
        if (c.height > 0)
            f.SetHeight(c.height);
        if (!c.movedTo.isNull()) {
            const QMargins margins = FrameMargins(f);
            f.setGeometry(ClientPlace(origin + c.movedTo, f.size(), margins));
            QCoreApplication::processEvents();
            ASSERT_TRUE(WaitForWindowAtRest(f));
        }
        KeepFormsInWindowArea();
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitForWindowAtRest(f));
        const QRect seen = FrameSeen(f);
        EXPECT_EQ(seen.topLeft() - origin, c.at) << seen.x() << "," << seen.y();
        EXPECT_EQ(seen.height(), c.framedHeight);
        EXPECT_TRUE(area.contains(seen)) << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
        auto* scroll = f.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls);
    }
}
