// A data page fits the frame's client area whatever the frame's size and whichever tab it shows: as large
// as it asks to be where the area has the room, else as large as the area with its controls scrolling
// inside, its 이전 and 다음 in sight or scrolled to, and at the place it was put, moved in only as far as
// the area needs. Run headless and under a window manager (scripts/test), which frames and sizes the
// windows a moment after the program asks.
#include "tests/app/program/ProgramFixture.h"
#include "tests/support/WindowAtRest.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "platform/forms/OwnerWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class PageFit : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    }

    // The frame as the user leaves it: maximised, or of its own size (outer, with the window manager's
    // frame) at the screen's top-left corner; at rest once the window manager has done with it and the
    // program has followed.
    enum class FrameSize { Small, Screen1024x768, Maximised };
    void PutFrame(FrameSize size)
    {
        if (size == FrameSize::Maximised) {
            frame->setWindowState(Qt::WindowMaximized);
        } else {
            frame->setWindowState(Qt::WindowNoState);
            QApplication::processEvents();
            ASSERT_TRUE(WaitForWindowAtRest(*frame));
            const QSize outer = size == FrameSize::Small ? QSize(720, 480) : QSize(1024, 768);
            const QRect framed = FrameSeen(*frame);
            const QMargins margins(frame->geometry().left() - framed.left(), frame->geometry().top() - framed.top(),
                                   framed.right() - frame->geometry().right(), framed.bottom() - frame->geometry().bottom());
            frame->setGeometry(forms::ClientPlace(QPoint(0, 0), outer.shrunkBy(margins), margins));
        }
        Settle();
    }

    void Settle()
    {
        QApplication::processEvents();
        ASSERT_TRUE(WaitForWindowAtRest(*frame));
        QApplication::processEvents();
        if (watched) {
            ASSERT_TRUE(WaitForWindowAtRest(*watched));
        }
    }

    void OpenFieldTestPage()
    {
        Main().TreeView.SetSelectedItem(Main().TreeView.Nodes(QStringLiteral("CB001Lab")));
        Main().TreeView.DblClick.Raise();
        page = dynamic_cast<frmLabInfo*>(LoadedDataPage(QStringLiteral("frmLabInfo")));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Visible());
        watched = &page->Outer();
        Settle();
    }

    // The page as the user sees it: inside the frame's area, as large as it asks to be where the area
    // has the room (else as the area), at `asked` moved in only as far as the area needs, and 이전 and
    // 다음 in sight or scrolled to, on the screen.
    void ExpectFitted(QPoint asked)
    {
        const QWidget& outer = page->Outer();
        const QRect area = frame->PageArea();
        const QRect seen = FrameSeen(outer);
        EXPECT_TRUE(area.contains(seen)) << "page " << Text(seen) << " in the area " << Text(area);
        const int wanted = forms::ToPixels(page->Height());
        EXPECT_EQ(seen.height(), std::min(wanted, area.height()))
            << "page " << Text(seen) << ", asks for " << wanted << " in the area " << Text(area);
        EXPECT_EQ(seen.topLeft(), forms::KeptInside(QRect(asked, seen.size()), area))
            << "page " << Text(seen) << ", put at " << asked.x() << "," << asked.y() << ", area " << Text(area);
        for (const forms::CommandButton* button : {&page->cmdPrev, &page->cmdNext}) {
            SCOPED_TRACE(button->Name().toStdString());
            ASSERT_TRUE(button->Widget().isVisibleTo(&outer));
            ExpectReachable(outer, button->Widget());
        }
    }

    // A button of the page in sight, or scrolled to as the user scrolls the page: inside the page's
    // client area, the frame's area and the screen.
    void ExpectReachable(const QWidget& outer, const QWidget& button)
    {
        auto* scroll = outer.findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
        ASSERT_NE(scroll, nullptr);
        scroll->ensureWidgetVisible(const_cast<QWidget*>(&button), 0, 0);
        QApplication::processEvents();
        const QRect area = frame->PageArea();
        const QRect screen = frame->screen()->availableGeometry();
        const QRect at(button.mapToGlobal(QPoint(0, 0)), button.size());
        const QRect client(outer.mapToGlobal(QPoint(0, 0)), outer.size());
        EXPECT_TRUE(client.contains(at)) << "button " << Text(at) << " in the page " << Text(client);
        EXPECT_TRUE(area.contains(at)) << "button " << Text(at) << " in the area " << Text(area);
        // (a frame larger than the screen, as the headless screen is, has its area partly off it)
        if (screen.contains(area)) {
            EXPECT_TRUE(screen.contains(at)) << "button " << Text(at) << " on the screen " << Text(screen);
        }
        scroll->verticalScrollBar()->setValue(0);
        scroll->horizontalScrollBar()->setValue(0);
    }

    // A page the user maximised (its title bar's maximise button) is the window manager's to size: every
    // fit of the program leaves it as it is, a tab change, the frame sized or maximised, until the user
    // puts it back; then it fits the frame again at the size it asks for.
    // Maximised as the window manager maximises it; where it then lies on the screen.
    QRect Maximise(forms::Form& form)
    {
        QWidget& outer = form.Outer();
        outer.setWindowState(outer.windowState() | Qt::WindowMaximized);
        Settle();
        EXPECT_TRUE(outer.isMaximized());
        return FrameSeen(outer);
    }

    void ExpectStillMaximised(const forms::Form& form, const QRect& full)
    {
        const QWidget& outer = form.Outer();
        EXPECT_TRUE(outer.isMaximized()) << "no longer maximised: " << Text(FrameSeen(outer));
        EXPECT_EQ(Text(FrameSeen(outer)), Text(full));
        EXPECT_EQ(form.WindowState(), forms::vbMaximized);
    }

    // The tab clicked on its tab bar as the user clicks it.
    void ClickTab(QTabWidget& tabs, int index)
    {
        QTabBar* bar = tabs.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        Settle();
        ASSERT_EQ(tabs.currentIndex(), index);
    }

    void Restore(forms::Form& form)
    {
        QWidget& outer = form.Outer();
        outer.setWindowState(outer.windowState() & ~Qt::WindowMaximized);
        Settle();
        ASSERT_FALSE(outer.isMaximized());
    }

    frmLabInfo* page = nullptr;
    const QWidget* watched = nullptr;   // the page looked at, waited for at rest
};

// The field test page on every tab, at 1024 x 768, smaller and maximised: the three tabs with a graph
// (현장수압, 현장투수, 공내재하) ask for more room than a 1024 x 768 frame gives. It grew below the frame's
// edge, kept its size when the frame was maximised until the next tab change, and stayed moved up after
// a tall tab was left.
TEST_F(PageFit, TheFieldTestPageFitsTheFrameOnEveryTabAndEverySize)
{
    ASSERT_NO_FATAL_FAILURE(PutFrame(FrameSize::Screen1024x768));
    ASSERT_NO_FATAL_FAILURE(OpenFieldTestPage());
    ASSERT_EQ(page->SSTab.Tab(), 0);
    // Where the page was put as it opened: it fits there on its first tab.
    const QPoint asked = FrameSeen(page->Outer()).topLeft();
    ASSERT_TRUE(frame->PageArea().contains(FrameSeen(page->Outer())));

    struct Step {
        const char* name;
        FrameSize frame;
        int tab;
    };
    const Step steps[] = {
        {"1024x768 SPT", FrameSize::Screen1024x768, 0},
        {"1024x768 TCR/RQD", FrameSize::Screen1024x768, 1},
        {"1024x768 DSF", FrameSize::Screen1024x768, 2},
        {"1024x768 절리간격", FrameSize::Screen1024x768, 3},
        {"1024x768 현장수압", FrameSize::Screen1024x768, 4},
        {"1024x768 현장수압 to SPT", FrameSize::Screen1024x768, 0},
        {"1024x768 현장투수", FrameSize::Screen1024x768, 5},
        {"1024x768 현장투수 to Q", FrameSize::Screen1024x768, 7},
        {"1024x768 공내재하", FrameSize::Screen1024x768, 6},
        {"1024x768 공내재하 to RMR", FrameSize::Screen1024x768, 8},
        {"1024x768 현장수압 again", FrameSize::Screen1024x768, 4},
        {"maximised 현장수압", FrameSize::Maximised, 4},
        {"maximised 현장수압 to DSF", FrameSize::Maximised, 2},
        {"small DSF", FrameSize::Small, 2},
        {"small 현장투수", FrameSize::Small, 5},
        {"maximised 현장투수", FrameSize::Maximised, 5},
        {"small 현장투수 again", FrameSize::Small, 5},
        {"1024x768 현장투수", FrameSize::Screen1024x768, 5},
        {"small 공내재하", FrameSize::Small, 6},
        {"maximised 공내재하", FrameSize::Maximised, 6},
        {"maximised 공내재하 to SPT", FrameSize::Maximised, 0},
        {"1024x768 SPT", FrameSize::Screen1024x768, 0},
    };
    FrameSize now = FrameSize::Screen1024x768;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.frame != now) {
            ASSERT_NO_FATAL_FAILURE(PutFrame(step.frame));
            now = step.frame;
        }
        if (step.tab != page->SSTab.Tab()) {
            page->SSTab.SetTab(step.tab);
            ASSERT_NO_FATAL_FAILURE(Settle());
        }
        ASSERT_EQ(page->SSTab.Tab(), step.tab);
        if (step.frame == FrameSize::Small && (step.tab == 4 || step.tab == 5 || step.tab == 6)) {
            ASSERT_LT(frame->PageArea().height(), forms::ToPixels(page->Height())) << "the small frame holds the tall tab whole";
        }
        ExpectFitted(asked);
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace

namespace {

// Every data page open while the frame is made small, maximised and put back at 1024 x 768: each time
// inside the frame's area, as large as it asks or as the area (not left at the size an earlier area
// gave it), and every button it shows in sight or scrolled to.
TEST_F(PageFit, EveryDataPageFollowsTheFrameAsItIsSizedAndMaximised)
{
    ASSERT_NO_FATAL_FAILURE(PutFrame(FrameSize::Screen1024x768));
    for (const ProgramWindow& entry : DataPageWindows()) {
        SCOPED_TRACE(entry.name.toStdString());
        (*ui)->Clear();
        QWidget* window = entry.open();
        ASSERT_NE(window, nullptr);
        auto* form = dynamic_cast<forms::Form*>(window);
        ASSERT_NE(form, nullptr) << "not a page";
        ASSERT_TRUE(form->Visible());
        watched = &form->Outer();
        ASSERT_NO_FATAL_FAILURE(Settle());
        for (const FrameSize size : {FrameSize::Small, FrameSize::Maximised, FrameSize::Screen1024x768}) {
            SCOPED_TRACE(size == FrameSize::Small ? "small" : size == FrameSize::Maximised ? "maximised" : "1024x768");
            ASSERT_NO_FATAL_FAILURE(PutFrame(size));
            const QRect area = frame->PageArea();
            const QRect seen = FrameSeen(form->Outer());
            EXPECT_TRUE(area.contains(seen)) << "page " << Text(seen) << " in the area " << Text(area);
            const QSize wanted(forms::ToPixels(form->Width()), forms::ToPixels(form->Height()));
            EXPECT_GE(seen.height(), std::min(wanted.height(), area.height()))
                << "page " << Text(seen) << ", asks for " << wanted.height() << " in the area " << Text(area);
            EXPECT_GE(seen.width(), std::min(wanted.width(), area.width()))
                << "page " << Text(seen) << ", asks for " << wanted.width() << " in the area " << Text(area);
            for (const QPushButton* button : form->Outer().findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(&form->Outer()))
                    continue;
                SCOPED_TRACE(button->objectName().toStdString());
                ExpectReachable(form->Outer(), *button);
            }
        }
        if (entry.close)
            entry.close();
        watched = nullptr;
        QApplication::processEvents();
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace

namespace {


// 기본현장시험정보 maximised, then 표준관입시험 and every other tab clicked, the frame made small, maximised
// and put back: the page stayed maximised only until the first tab change, which made it a strip as high
// as that tab asks, at the screen's top.
TEST_F(PageFit, TheFieldTestPageStaysMaximisedAcrossItsTabsAndTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(PutFrame(FrameSize::Screen1024x768));
    ASSERT_NO_FATAL_FAILURE(OpenFieldTestPage());
    const QPoint asked = FrameSeen(page->Outer()).topLeft();
    ASSERT_NO_FATAL_FAILURE(ClickTab(page->SSTab, 4));
    const QRect full = Maximise(*page);

    struct Step {
        const char* name;
        FrameSize frame;
        int tab;
    };
    const Step steps[] = {
        {"SPT", FrameSize::Screen1024x768, 0},
        {"TCR/RQD", FrameSize::Screen1024x768, 1},
        {"현장수압", FrameSize::Screen1024x768, 4},
        {"small frame 현장투수", FrameSize::Small, 5},
        {"small frame DSF", FrameSize::Small, 2},
        {"maximised frame 공내재하", FrameSize::Maximised, 6},
        {"maximised frame SPT", FrameSize::Maximised, 0},
        {"1024x768 frame RMR", FrameSize::Screen1024x768, 8},
        {"1024x768 frame 절리간격", FrameSize::Screen1024x768, 3},
    };
    FrameSize now = FrameSize::Screen1024x768;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.frame != now) {
            ASSERT_NO_FATAL_FAILURE(PutFrame(step.frame));
            now = step.frame;
            ExpectStillMaximised(*page, full);
        }
        ASSERT_NO_FATAL_FAILURE(ClickTab(page->SSTab, step.tab));
        ExpectStillMaximised(*page, full);
    }
    // Put back on a tall tab and on a short one: as large as that tab asks where the area has the room.
    for (const int tab : {5, 0}) {
        SCOPED_TRACE("put back on tab " + std::to_string(tab));
        ASSERT_NO_FATAL_FAILURE(ClickTab(page->SSTab, tab));
        ASSERT_NO_FATAL_FAILURE(Restore(*page));
        ExpectFitted(asked);
        ASSERT_NO_FATAL_FAILURE(ClickTab(page->SSTab, tab == 5 ? 4 : 2));
        ExpectFitted(asked);
        if (tab == 5)
            Maximise(*page);
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// Every data page maximised, every tab of it shown, the frame sized and maximised: each stays maximised;
// put back, it lies inside the frame's area as large as it asks to be or as the area. Put back, a page
// kept the size it had maximised, larger than the frame's area.
TEST_F(PageFit, EveryDataPageStaysMaximisedUntilPutBack)
{
    ASSERT_NO_FATAL_FAILURE(PutFrame(FrameSize::Screen1024x768));
    for (const ProgramWindow& entry : DataPageWindows()) {
        SCOPED_TRACE(entry.name.toStdString());
        (*ui)->Clear();
        QWidget* window = entry.open();
        ASSERT_NE(window, nullptr);
        auto* form = dynamic_cast<forms::Form*>(window);
        ASSERT_NE(form, nullptr) << "not a page";
        watched = &form->Outer();
        ASSERT_NO_FATAL_FAILURE(Settle());
        const QSize asked(form->Width(), form->Height());
        const QRect full = Maximise(*form);
        for (QTabWidget* tabs : form->Outer().findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            SCOPED_TRACE(tabs->objectName().toStdString());
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                SCOPED_TRACE("tab " + std::to_string(i));
                ASSERT_NO_FATAL_FAILURE(ClickTab(*tabs, i));
                (*ui)->Clear();
                ExpectStillMaximised(*form, full);
            }
            ASSERT_NO_FATAL_FAILURE(ClickTab(*tabs, first));
            (*ui)->Clear();
        }
        for (const FrameSize size : {FrameSize::Small, FrameSize::Maximised, FrameSize::Screen1024x768}) {
            SCOPED_TRACE(size == FrameSize::Small ? "small" : size == FrameSize::Maximised ? "maximised" : "1024x768");
            ASSERT_NO_FATAL_FAILURE(PutFrame(size));
            ExpectStillMaximised(*form, full);
        }
        ASSERT_NO_FATAL_FAILURE(PutFrame(FrameSize::Small));
        ASSERT_NO_FATAL_FAILURE(Restore(*form));
        const QRect area = frame->PageArea();
        const QRect seen = FrameSeen(form->Outer());
        EXPECT_TRUE(area.contains(seen)) << "page " << Text(seen) << " in the area " << Text(area);
        const QSize wanted(forms::ToPixels(form->Width()), forms::ToPixels(form->Height()));
        // back on the tabs it opened with, it asks for the size it asked for before
        EXPECT_EQ(form->Width(), asked.width());
        EXPECT_EQ(form->Height(), asked.height());
        EXPECT_EQ(seen.height(), std::min(wanted.height(), area.height()))
            << "page " << Text(seen) << ", asks for " << wanted.height() << " in the area " << Text(area);
        EXPECT_GE(seen.width(), std::min(wanted.width(), area.width()))
            << "page " << Text(seen) << ", asks for " << wanted.width() << " in the area " << Text(area);
        if (entry.close)
            entry.close();
        watched = nullptr;
        QApplication::processEvents();
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
