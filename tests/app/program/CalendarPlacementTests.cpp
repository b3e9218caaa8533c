// The calendar opens next to the "..." button that asked for it, on every page that has one, whatever
// the size of the screen: below the button (above it when there is no room below) and wholly inside the
// screen and the frame's area.
#include "tests/app/program/ProgramFixture.h"

#include "app/entry/frmHole.h"
#include "app/entry/frmProject.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/pagekit/Calendar.h"
#include "app/pagekit/PageOrder.h"
#include "tests/support/WindowAtRest.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

class CalendarPlacement : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    }

    void PlaceFrame(const QSize& outer)
    {
        frame->setWindowState(Qt::WindowNoState);
        const QSize margins = frame->frameGeometry().size() - frame->size();
        frame->move(0, 0);
        frame->resize(outer - margins);
        QApplication::processEvents();
    }
};

struct DateButton {
    const char* page;
    const char* button;
};

TEST_F(CalendarPlacement, TheCalendarOpensNextToItsButtonInsideTheScreen)
{
    const DateButton buttons[] = {
        {"frmProject", "cmdStartDate"}, {"frmProject", "cmdEndDate"}, {"frmHole", "cmdSdate"}, {"frmHole", "cmdEdate"}};
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        PlaceFrame(size);
        for (const DateButton& b : buttons) {
            SCOPED_TRACE(QStringLiteral("%1.%2 at %3x%4").arg(b.page, b.button).arg(size.width()).arg(size.height()).toStdString());
            ShowDataPage(QString::fromLatin1(b.page), QString());
            QApplication::processEvents();
            forms::Form* page = LoadedDataPage(QString::fromLatin1(b.page));
            ASSERT_NE(page, nullptr);
            // Under a window manager the page's window takes its place a moment after it is shown; the
            // user's click comes later still.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(page->Outer().window()));
            ASSERT_TRUE(WaitForWindowAtRest(*page->Outer().window()));
            auto* button = dynamic_cast<forms::CommandButton*>(page->FindControl(QString::fromLatin1(b.button)));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible());
            button->SetValue(true);
            QApplication::processEvents();
            Calendar* calendar = forms::IfLoaded<Calendar>();
            ASSERT_NE(calendar, nullptr);
            ASSERT_TRUE(calendar->isVisible());
            // looked at as the user sees it: framed by the window manager and at rest
            ASSERT_TRUE(WaitForWindowAtRest(*calendar));

            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QRect placed = FrameSeen(*calendar);
            // touching the button's bottom or top edge, and beside it sideways
            const bool below = std::abs(placed.top() - (at.bottom() + 1)) <= 2;
            const bool above = std::abs(placed.bottom() + 1 - at.top()) <= 2;
            EXPECT_TRUE(below || above) << "button " << at.top() << "-" << at.bottom() << ", calendar " << placed.top()
                                        << "-" << placed.bottom();
            EXPECT_LT(placed.left(), at.right());
            EXPECT_GT(placed.right(), at.left());
            EXPECT_TRUE(button->screen()->availableGeometry().contains(placed));
            EXPECT_TRUE(frame->PageArea().contains(placed));
            forms::Unload(*calendar);
            HideDataForms();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
