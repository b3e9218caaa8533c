// Forms as windows of the program's frame: they stay above it, modeless; a window never placed opens
// centred on its owner; message boxes open centred on the window they belong to.
#include "TestForm.h"

#include "platform/forms/OwnerWindow.h"

#include "tests/support/RealMessageBoxes.h"
#include "tests/support/WindowAtRest.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace forms;

namespace {

class frmPlain : public Form {
public:
    frmPlain() : Form("frmPlain") {}
};

class OwnedWindows : public FormsTest {
protected:
    void SetUp() override
    {
        frame = std::make_unique<QMainWindow>();
        frame->setObjectName(QStringLiteral("frame"));
        frame->setGeometry(120, 80, 700, 480);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ASSERT_TRUE(WaitForWindowAtRest(*frame));
        SetOwnerWindow(frame.get());
    }
    void TearDown() override
    {
        SetWindowArea({});
        FormsTest::TearDown();
        if (frame)
            ReleaseOwnedForms(*frame);
        EXPECT_EQ(OwnerWindow(), nullptr);
        frame.reset();
    }
    // An X11 window manager keeps a window above the one it belongs to only when the window says so
    // (WM_TRANSIENT_FOR), which Qt writes for dialog-type windows only: a plain window with a parent goes
    // behind the frame at the first click on the tree or the map. Its title bar keeps a maximise and a
    // close button; no minimise button, which would take the frame, and the whole program, off the screen.
    static void ExpectAboveTheOwnerUnderX11(const QWidget& window)
    {
        EXPECT_EQ(window.windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags.testFlags(Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint))
            << flags.toInt();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    }
    // The centre of a window's frame.
    static QPoint Middle(const QWidget& w) { return FrameSeen(w).center(); }
    // The real box `ask` shows, looked at while it is open, framed and at rest as the user sees it (under
    // a window manager it stays open long enough for that), then answered.
    struct SeenBox {
        QRect frame;
        QPointer<QWidget> parent;
    };
    static SeenBox SeeBox(const std::function<void()>& ask)
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter,
                               QGuiApplication::platformName() == QLatin1String("offscreen") ? 60 : 2000);
        SeenBox seen;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            look.stop();
            if (WaitForWindowAtRest(*box) && box && box->isVisible()) {
                seen.frame = FrameSeen(*box);
                seen.parent = box->parentWidget();
            }
        });
        look.start();
        ask();
        EXPECT_EQ(boxes.Texts().size(), 1);
        return seen;
    }

    // The frame maximised (as at 1024 x 768: its frame has no borders, a page's has) and its client area
    // made the window area for the rest of the test.
    QRect MaximisedFrameArea()
    {
        frame->setCentralWidget(new QWidget);
        frame->showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }));
        EXPECT_TRUE(WaitForWindowAtRest(*frame));
        const QRect area(frame->centralWidget()->mapToGlobal(QPoint(0, 0)), frame->centralWidget()->size());
        SetWindowArea([area] { return area; });
        return area;
    }

    std::unique_ptr<QMainWindow> frame;
};

TEST_F(OwnedWindows, APageShownModelessIsAWindowOfTheFrameAndStaysAboveIt)
{
    frmTest& page = Instance<frmTest>();
    page.Show();
    EXPECT_EQ(page.parentWidget(), frame.get());
    EXPECT_TRUE(page.isWindow());
    ExpectAboveTheOwnerUnderX11(page);
    EXPECT_EQ(page.windowModality(), Qt::NonModal);
    ASSERT_NE(page.windowHandle(), nullptr);
    EXPECT_EQ(page.windowHandle()->transientParent(), frame->windowHandle());
    // Still one of the program's windows for whoever walks them (the monkey, the screenshots).
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&page));

    // A click on the frame (the tree, the map) makes the frame active: the page stays shown and owned,
    // which keeps it above the frame.
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.windowHandle()->transientParent(), frame->windowHandle());
    // Modeless: the frame takes input while the page is open.
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OwnedWindows, AFormMadeBeforeTheOwnerIsOwnedWhenShownAndKeepsItsPlace)
{
    SetOwnerWindow(nullptr);
    frmPlain& page = Instance<frmPlain>();
    page.Move(1500, 1200, 6000, 4500);
    EXPECT_EQ(page.parentWidget(), nullptr);
    SetOwnerWindow(frame.get());
    page.Show();
    EXPECT_EQ(page.parentWidget(), frame.get());
    // Left and Top set by the form stand: no centring over them.
    EXPECT_EQ(page.Left(), 1500);
    EXPECT_EQ(page.Top(), 1200);
}

TEST_F(OwnedWindows, AWindowNeverPlacedOpensCentredOnItsOwner)
{
    // A size alone does not place it.
    frmPlain& dialog = Instance<frmPlain>();
    dialog.SetWidth(6600);
    dialog.SetHeight(3300);
    dialog.Show();
    ASSERT_TRUE(WaitForWindowAtRest(dialog));
    EXPECT_LE((Middle(dialog) - Middle(*frame)).manhattanLength(), 2);
    // Moved by the user, hidden and shown again: it stays where it was put.
    dialog.Outer().move(130, 90);
    ASSERT_TRUE(WaitForWindowAtRest(dialog));
    dialog.Hide();
    dialog.Show();
    ASSERT_TRUE(WaitForWindowAtRest(dialog));
    EXPECT_EQ(dialog.Outer().pos(), QPoint(130, 90));
}

TEST_F(OwnedWindows, ACentredWindowKeepsItsTitleBarOnTheScreen)
{
    const QRect screen = frame->screen()->availableGeometry();
    frame->move(screen.left() - 300, screen.top() - 200);
    const QPoint place = CentredOn(*frame, QSize(900, 600));
    EXPECT_GE(place.x(), screen.left());
    EXPECT_GE(place.y(), screen.top());
}

TEST_F(OwnedWindows, ReleasedFormsOutliveTheOwner)
{
    frmTest& page = Instance<frmTest>();
    page.Show();
    QPointer<frmTest> watched(&page);
    ReleaseOwnedForms(*frame);
    EXPECT_EQ(page.parentWidget(), nullptr);
    frame.reset();
    ASSERT_TRUE(watched);
    EXPECT_TRUE(page.IsLoaded());
}

// A window opened from a page (the calendar, the colour composer) is shown with the page as its owner
// form: it stays above the page, not only above the frame, so a click on the page does not put it behind;
// modeless still. When the page goes, the window goes back to the frame, shown.
TEST_F(OwnedWindows, AFormShownWithAnOwnerFormStaysAboveThatFormAndOutlivesIt)
{
    frmTest& page = Instance<frmTest>();
    page.Show();
    frmPlain& calendar = Instance<frmPlain>();
    calendar.Show(vbModeless, page);
    EXPECT_EQ(calendar.parentWidget(), &page);
    EXPECT_TRUE(calendar.isWindow());
    ExpectAboveTheOwnerUnderX11(calendar);
    EXPECT_EQ(calendar.windowModality(), Qt::NonModal);
    ASSERT_NE(calendar.windowHandle(), nullptr);
    EXPECT_EQ(calendar.windowHandle()->transientParent(), page.windowHandle());
    EXPECT_TRUE(calendar.isVisible());

    // The page is clicked: the calendar stays shown and owned by it.
    QApplication::setActiveWindow(&page);
    EXPECT_EQ(calendar.parentWidget(), &page);
    EXPECT_TRUE(calendar.isVisible());

    // The page is unloaded (and destroyed): the calendar lives on as a window of the frame.
    QPointer<frmPlain> watched(&calendar);
    EXPECT_TRUE(Unload(page));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watched);
    EXPECT_EQ(calendar.parentWidget(), frame.get());
    ExpectAboveTheOwnerUnderX11(calendar);
    EXPECT_TRUE(calendar.isVisible());
    EXPECT_TRUE(calendar.IsLoaded());
}

// A window never placed keeps that when it goes back to the frame: shown again, it opens centred on the
// frame, not wherever it stood while its page was hidden.
TEST_F(OwnedWindows, AWindowNeverPlacedGoesBackToTheFrameStillUnplaced)
{
    frmTest& page = Instance<frmTest>();  // loaded, not shown: nothing to centre on
    frmPlain& calendar = Instance<frmPlain>();
    calendar.SetWidth(3000);
    calendar.SetHeight(2000);
    calendar.Show(vbModeless, page);
    ASSERT_EQ(calendar.parentWidget(), &page);
    ASSERT_TRUE(WaitForWindowAtRest(calendar));
    const QPoint where = calendar.pos();
    calendar.Hide();

    EXPECT_TRUE(Unload(page));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(calendar.parentWidget(), frame.get());
    EXPECT_EQ(calendar.pos(), where);
    calendar.Show();
    ASSERT_TRUE(WaitForWindowAtRest(calendar));
    EXPECT_LE((Middle(calendar) - Middle(*frame)).manhattanLength(), 2)
        << FrameSeen(calendar).x() << "," << FrameSeen(calendar).y();
}

// A control shown in a window of its own (the boring log) is owned as a form is, and its life stays with
// whoever holds it.
TEST_F(OwnedWindows, AWindowThatIsNoFormIsShownOwnedCentredAndOutlivesTheOwner)
{
    auto control = std::make_unique<QWidget>();
    control->resize(320, 400);
    ShowOwnedWindow(*control);
    ASSERT_TRUE(WaitForWindowAtRest(*control));
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(control->isWindow());
    EXPECT_EQ(control->parentWidget(), frame.get());
    EXPECT_EQ(control->windowModality(), Qt::NonModal);
    ExpectAboveTheOwnerUnderX11(*control);
    ASSERT_NE(control->windowHandle(), nullptr);
    EXPECT_EQ(control->windowHandle()->transientParent(), frame->windowHandle());
    EXPECT_LE((Middle(*control) - Middle(*frame)).manhattanLength(), 2);

    // The frame made active: the window stays shown above it.
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_TRUE(control->isVisible());

    // Put elsewhere by the user and shown again: it stays there.
    control->hide();
    control->move(150, 100);
    ASSERT_TRUE(WaitForWindowAtRest(*control));
    ShowOwnedWindow(*control);
    ASSERT_TRUE(WaitForWindowAtRest(*control));
    // Its frame where the window system reports it: QWidget::pos() counts the frame the widget last heard
    // of, which under a window manager can still be none when the window is framed again.
    EXPECT_EQ(FrameSeen(*control).topLeft(), QPoint(150, 100));

    QPointer<QWidget> watched(control.get());
    ReleaseOwnedForms(*frame);
    EXPECT_EQ(control->parentWidget(), nullptr);
    frame.reset();
    EXPECT_TRUE(watched);
    control.reset();
    EXPECT_FALSE(watched);
}

// The real box, looked at while it is open: centred on the window it belongs to, which is the active
// window, or the owner when no window of the program is active.
TEST_F(OwnedWindows, AMessageBoxOpensCentredOnTheWindowItBelongsTo)
{
    frmTest& page = Instance<frmTest>();
    page.Move(3000, 2250, 6000, 4500);
    struct Case {
        QWidget* active;
        QWidget* expected;
    };
    for (const Case k : {Case{&page, &page}, Case{frame.get(), frame.get()}, Case{nullptr, frame.get()}}) {
        SCOPED_TRACE(k.active ? k.active->objectName().toStdString() : std::string("no active window"));
        if (k.active) {
            ShowActive(page);
            ASSERT_TRUE(WaitForWindowAtRest(page));
            QApplication::setActiveWindow(k.active);
            ASSERT_TRUE(QTest::qWaitForWindowActive(k.active));
        } else {
            page.Hide();
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
        }
        const SeenBox seen =
            SeeBox([] { MsgBox(QStringLiteral("입력한 값을 확인하십시오.\r\n") + QString(30, u'가'), vbExclamation); });
        ASSERT_TRUE(seen.frame.isValid()) << "the box was not seen open";
        EXPECT_EQ(seen.parent, k.expected);
        EXPECT_LE((seen.frame.center() - Middle(*k.expected)).manhattanLength(), 2);
    }
}

// A window manager draws a frame around each window: a title bar above it and borders (the offscreen
// platform two pixels all round, a desktop's manager some twenty above and one or two at the sides). A
// window is placed by its frame: kept inside an area with its title bar, its own place below the title.
TEST(FramePlacement, AWindowKeptInsideAnAreaHasItsTitleBarInsideToo)
{
    const QRect area(100, 80, 700, 500);
    struct Case {
        const char* name;
        QMargins margins;
        QPoint frame;     // where the frame's top-left corner was
        QSize client;
        QPoint kept;      // where it is kept
    };
    const QMargins offscreen(2, 2, 2, 2), desktop(1, 20, 1, 1), none;
    const Case cases[] = {
        {"inside", offscreen, {200, 150}, {300, 200}, {200, 150}},
        {"inside, a desktop's frame", desktop, {200, 150}, {300, 200}, {200, 150}},
        {"its title bar above the area", desktop, {200, 60}, {300, 200}, {200, 80}},
        {"its window at the area's top, the title bar above it", desktop, {200, 60 + 1}, {300, 200}, {200, 80}},
        {"past the right and bottom", desktop, {600, 500}, {300, 200}, {100 + 700 - 302, 80 + 500 - 221}},
        {"above and left, no frame", none, {50, 50}, {300, 200}, {100, 80}},
        {"larger than the area: its title bar in sight", desktop, {20, 20}, {800, 600}, {100, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize outer = c.client + QSize(c.margins.left() + c.margins.right(), c.margins.top() + c.margins.bottom());
        const QPoint kept = KeptInside(QRect(c.frame, outer), area);
        EXPECT_EQ(kept, c.kept);
        const QRect client = ClientPlace(kept, c.client, c.margins);
        EXPECT_EQ(client.topLeft(), kept + QPoint(c.margins.left(), c.margins.top()));
        EXPECT_EQ(client.size(), c.client);
        if (outer.width() <= area.width() && outer.height() <= area.height())
            EXPECT_TRUE(area.contains(QRect(kept, outer)));
    }
    EXPECT_EQ(KeptInside(QRect(50, 50, 300, 200), QRect()), QPoint(50, 50));
}

// Until the window manager has framed a window, its owner's frame is counted; once framed, its own.
TEST_F(OwnedWindows, AWindowIsPlacedWithItsOwnersFrameUntilItHasItsOwn)
{
    const QMargins owners(frame->geometry().left() - frame->frameGeometry().left(),
                          frame->geometry().top() - frame->frameGeometry().top(),
                          frame->frameGeometry().right() - frame->geometry().right(),
                          frame->frameGeometry().bottom() - frame->geometry().bottom());
    frmPlain& dialog = Instance<frmPlain>();
    dialog.Move(1500, 1200, 6000, 4500);
    EXPECT_EQ(FrameMargins(dialog), owners);
    EXPECT_EQ(dialog.Left(), 1500);
    EXPECT_EQ(dialog.Top(), 1200);
    EXPECT_EQ(dialog.Outer().geometry().topLeft(), QPoint(100 + owners.left(), 80 + owners.top()));
    ShowActive(dialog);
    ASSERT_TRUE(WaitForWindowAtRest(dialog));
    EXPECT_EQ(FrameSeen(dialog).topLeft(), QPoint(100, 80));
    EXPECT_EQ(dialog.Left(), 1500);
    EXPECT_EQ(dialog.Top(), 1200);
}

// A box raised from a page near the edge of the frame's client area opens as near its centre as the
// area lets it, wholly inside the area (the real box, looked at while it is open).
TEST_F(OwnedWindows, AMessageBoxFromAPageStaysInsideTheWindowArea)
{
    const QRect area(frame->centralWidget() ? frame->centralWidget()->mapToGlobal(QPoint(0, 0)) : frame->geometry().topLeft(),
                     frame->centralWidget() ? frame->centralWidget()->size() : frame->size());
    SetWindowArea([area] { return area; });
    struct Restore {
        ~Restore() { SetWindowArea({}); }
    } restore;
    frmTest& page = Instance<frmTest>();
    struct Case {
        const char* name;
        bool atTopLeft;     // the page in the area's top-left corner, else in its middle
    };
    for (const Case k : {Case{"the page in the middle", false}, Case{"the page in the corner", true}}) {
        SCOPED_TRACE(k.name);
        page.Hide();
        page.Move(0, 0, 3000, 1500);
        if (!k.atTopLeft)
            page.Move(ToTwips(area.center().x() - 100), ToTwips(area.center().y() - 50));
        ShowActive(page);
        ASSERT_TRUE(WaitForWindowAtRest(page));
        const QRect seen =
            SeeBox([] { MsgBox(QStringLiteral("입력한 값을 확인하십시오.\r\n") + QString(30, u'가'), vbExclamation); }).frame;
        ASSERT_TRUE(seen.isValid()) << "the box was not seen open";
        EXPECT_TRUE(area.contains(seen)) << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
        if (!k.atTopLeft)
            EXPECT_LE((seen.center() - Middle(page)).manhattanLength(), 2);
    }
}

// A maximised frame has no borders and a title bar of its own; a page has borders all round. A page kept
// inside the frame's client area, at its top-left corner or past its bottom-right corner, lies inside it
// with its own frame as the user sees it, once the window manager has framed it.
TEST_F(OwnedWindows, APageOfAMaximisedFrameLiesInsideTheAreaWithItsOwnFrame)
{
    QRect area;
    ASSERT_NO_FATAL_FAILURE(area = MaximisedFrameArea());
    frmPlain& page = Instance<frmPlain>();
    for (const QPoint corner : {area.topLeft(), area.bottomRight()}) {
        SCOPED_TRACE(corner.y());
        page.Hide();
        page.Move(ToTwips(corner.x()), ToTwips(corner.y()), 6000, 4500);
        page.Show();
        ASSERT_TRUE(WaitForWindowAtRest(page));
        const QRect seen = FrameSeen(page);
        EXPECT_TRUE(area.contains(seen)) << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height()
                                         << " in " << area.x() << "," << area.y() << " " << area.width() << "x"
                                         << area.height();
    }
}

// A page of a maximised frame (no borders of its own: its frame is not the page's) opened again, hidden in
// between as the pages are, or unloaded and loaded again, opens where it was, with the frame the user saw,
// not a pixel to the right and down each time.
TEST_F(OwnedWindows, APageOfAMaximisedFrameOpensAgainWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE(MaximisedFrameArea());
    for (const bool unloaded : {false, true}) {
        SCOPED_TRACE(unloaded ? "unloaded in between" : "hidden in between");
        frmPlain* page = &Instance<frmPlain>();
        page->SetWidth(6600);
        page->SetHeight(4400);
        page->Show();
        ASSERT_TRUE(WaitForWindowAtRest(*page));
        const QRect first = FrameSeen(*page);
        for (int again = 1; again <= 3; ++again) {
            SCOPED_TRACE(again);
            if (unloaded) {
                // The page keeps its place for the next one, as the pages put theirs back.
                const int left = page->Left(), top = page->Top();
                Unload(*page);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                page = &Instance<frmPlain>();
                page->Move(left, top, 6600, 4400);
            } else {
                page->Hide();
                QApplication::processEvents();
            }
            page->Show();
            ASSERT_TRUE(WaitForWindowAtRest(*page));
            EXPECT_EQ(FrameSeen(*page), first);
        }
        Unload(*page);
    }
}

// A window that is no form (the boring log) taller than the window area opens as tall as the area holds,
// not below its least size, centred on its owner as far as the area lets it.
TEST_F(OwnedWindows, AWindowThatIsNoFormIsFittedIntoTheWindowArea)
{
    const QRect area(frame->geometry().left(), frame->geometry().top() + 30, frame->width(), frame->height() - 60);
    SetWindowArea([area] { return area; });
    struct Restore {
        ~Restore() { SetWindowArea({}); }
    } restore;
    auto control = std::make_unique<QWidget>();
    control->setMinimumSize(200, 300);
    control->resize(640, 800);
    ShowOwnedWindow(*control);
    ASSERT_TRUE(WaitForWindowAtRest(*control));
    EXPECT_TRUE(area.contains(FrameSeen(*control)))
        << FrameSeen(*control).x() << "," << FrameSeen(*control).y() << " " << FrameSeen(*control).width()
        << "x" << FrameSeen(*control).height();
    EXPECT_EQ(FrameSeen(*control).height(), area.height());
    EXPECT_EQ(control->width(), 640);
    EXPECT_LE(std::abs(FrameSeen(*control).center().x() - Middle(*frame).x()), 1);
    control->hide();
    ReleaseOwnedForms(*frame);
}

}  // namespace
