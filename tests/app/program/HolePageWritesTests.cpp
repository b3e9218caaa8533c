// The borehole page writes its row at its save only: a new borehole's page filled as a user fills it
// (boxes typed, the dates picked in the calendar, the district chosen by the keys, a click into the
// location box) leaves GEO_HEADER as it was until 다음.
#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "app/pagekit/Calendar.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

namespace {

class HolePageWrites : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ExecOnSite("DELETE FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB002'");
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    }

    QString HeaderRows() const { return SiteValue("SELECT count(*) FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB002'"); }

    static void ClickAndType(forms::TextBox& box, const QString& text)
    {
        QTest::mouseClick(&box, Qt::LeftButton);
        QApplication::processEvents();
        TypeKeys(box, text);
        QApplication::processEvents();
    }

    // A date picked as a user picks it: the "..." button, then a double click on a day of the calendar.
    static void PickDate(forms::CommandButton& button, bool end)
    {
        QTest::mouseClick(&button, Qt::LeftButton);
        QApplication::processEvents();
        Calendar* calendar = forms::IfLoaded<Calendar>();
        ASSERT_NE(calendar, nullptr);
        auto* view = calendar->MonthView1.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        const int columns = view->model()->columnCount();
        const QRect rect = view->visualRect(view->model()->index(end ? 4 : 2, end ? columns - 1 : columns - 7));
        // The first click chooses the day, the second, as Qt hands a double click to the widget, takes it.
        QWidget* days = view->viewport();
        QTest::mouseClick(days, Qt::LeftButton, {}, rect.center());
        const QPointF global = days->mapToGlobal(QPointF(rect.center()));
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(rect.center()), global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(days, &twice);
        QApplication::processEvents();
    }
};

TEST_F(HolePageWrites, ANewBoreholeFilledByTheUserIsWrittenOnlyByItsSave)
{
    forms::Form* shown = OpenPageFromTree("CB002Hole");
    ASSERT_NE(shown, nullptr);
    auto* page = dynamic_cast<frmHole*>(shown);
    ASSERT_NE(page, nullptr);
    RealMessageBoxes boxes;
    QTest::mouseClick(&page->cmdNext, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList{"시추 위치를 입력하세요!"});
    ASSERT_EQ(HeaderRows(), "0");

    ClickAndType(page->txtHoleNum, "BH-2");
    ClickAndType(page->txtBoringBy, "kim");
    ClickAndType(page->txtInspectedBy, "lee");
    ASSERT_NO_FATAL_FAILURE(PickDate(page->cmdSdate, false));
    ASSERT_NO_FATAL_FAILURE(PickDate(page->cmdEdate, true));
    EXPECT_FALSE(page->txtSdate.Text().isEmpty());
    EXPECT_FALSE(page->txtEdate.Text().isEmpty());
    EXPECT_EQ(HeaderRows(), "0") << "after the dates";
    page->cbLdistrict.SetFocus();
    QApplication::processEvents();
    PressKey(page->cbLdistrict, Qt::Key_Down);
    EXPECT_EQ(HeaderRows(), "0") << "after Down";
    QTest::mouseClick(&page->txtSpos, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(HeaderRows(), "0") << "after the click";
    EXPECT_EQ(boxes.Texts(), QStringList{"시추 위치를 입력하세요!"});
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
