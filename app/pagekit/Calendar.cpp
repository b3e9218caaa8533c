/*
 * A small pop-up calendar that writes a date into a start or end box of the project or borehole
 * page. The opener names the page and box through AKindDate and then calls ShowBeside; the names
 * are looked up only when the user acts. A double-click writes the date and checks the order of
 * the two dates, the cancel button empties the box, and both close the window.
 */
#include "app/pagekit/Calendar.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/UserMessages.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/forms/TypedInput.h"

#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

// Static, so all calendars share one target: a later AKindDate call redirects a window that is
// already open.
QString Calendar::sForm;
QString Calendar::sDate;

namespace {

// A control that is not a text box gives null, so callers test the result before using it.
forms::TextBox* BoxOf(forms::Form& page, const QString& name)
{
    return dynamic_cast<forms::TextBox*>(page.FindControl(name));
}

}  // namespace

Calendar::Calendar() : Form(QStringLiteral("Calendar"))
{
    SetCaption(QString());
    // The narrow window of the month calendar: no week numbers, one-letter day names, a small font.
    MonthView1.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1.setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QFont small = MonthView1.font();
    small.setPixelSize(10);
    MonthView1.setFont(small);
    // Client area 2295 x 2520 twips, the calendar above and the cancel button along the bottom, grown
    // where the calendar needs more to show all seven day columns whole.
    const QSize need = MonthView1.minimumSizeHint();
    // The size hint was read after the headers and font were set, since both affect it. It is in
    // pixels, so the twips are converted before comparing.
    const int width = std::max(forms::ToPixels(2295), need.width());
    const int height = std::max(forms::ToPixels(2250), need.height());
    const int button = forms::ToPixels(330);
    MonthView1.setGeometry(0, 0, width, height);
    DateClose.setGeometry(forms::ToPixels(60), height + 2, width - 2 * forms::ToPixels(60), button);
    // The extra 4 pixels are the gap of 2 above the button and 2 below it.
    resize(width, height + button + 4);
    DateClose.SetCaption(QStringLiteral("취소"));
    // The date passed with the signal is ignored; the handler reads the day from the control.
    MonthView1.DateDblClick = [this](const QDate&) { MonthView1_DateDblClick(); };
    DateClose.Click = [this] { DateClose_Click(); };
}

void Calendar::AKindDate(const QString& form, const QString& date)
{
    sForm = form;
    sDate = date;
}

void Calendar::ShowBeside(const QWidget& button, forms::Form& page)
{
    // Global coordinates, because the window is placed on the screen and not inside the page.
    const QRect anchor(button.mapToGlobal(QPoint(0, 0)), button.size());
    const QScreen* screen = button.screen() ? button.screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    // Inside the frame's area too, where the windows of the program are kept.
    if (const QRect kept = area.intersected(forms::WindowArea()); !kept.isEmpty())
        area = kept;
    forms::PlaceWindow(*this, {.anchor = forms::WindowPlace::Anchor::Beside, .beside = anchor, .area = area, .placed = true});
    // Modeless, so the page stays usable and may even be closed meanwhile; the handlers therefore
    // look it up anew.
    Show(forms::vbModeless, page);
}

QString Calendar::DateText(int year, int month, int day)
{
    // Month and day are padded to two digits, as in "2005-03-07", so that comparing
    // four-digit-year dates as text gives their order in time.
    return QString::number(year) + QLatin1Char('-') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
           + QLatin1Char('-') + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
}

void Calendar::Form_Load()
{
    // Opens on today, whatever date the box holds.
    MonthView1.SetValue(QDate::currentDate());
}

forms::TextBox* Calendar::SelectedBox(forms::Form** page) const
{
    // Other names give null, and the handlers then only close the window.
    const bool knownForm = sForm == QLatin1String("frmProject") || sForm == QLatin1String("frmHole");
    const bool knownBox = sDate == QLatin1String("txtSdate") || sDate == QLatin1String("txtEdate");
    if (!knownForm || !knownBox)
        return nullptr;
    for (forms::Form* form : forms::Forms()) {
        if (form->Name() != sForm)
            continue;
        // Set before the box is looked up, so a null result does not mean that the page is unset;
        // callers go by the box.
        if (page)
            *page = form;
        return BoxOf(*form, sDate);
    }
    return nullptr;
}

bool Calendar::CheckDateOrder(const forms::TextBox& start, const forms::TextBox& end)
{
    // A period with one end still open is accepted, as are equal dates. "2005-03-10" against
    // "2005-03-09" is refused.
    if (start.Text().isEmpty() || end.Text().isEmpty())
        return true;
    // Plain text comparison by character code, as the dates are stored.
    if (QString::compare(start.Text(), end.Text(), Qt::CaseSensitive) > 0) {
        Inform(QStringLiteral("시작기간 보다 종료기간의 날짜가 더 이전입니다. 다시 선택하세요."));
        return false;
    }
    return true;
}

void Calendar::MonthView1_DateDblClick()
{
    const QString text = DateText(MonthView1.Year(), MonthView1.Month(), MonthView1.Day());
    forms::Form* page = nullptr;
    // The box is tested first because page is set whenever a box is found. A false from the page
    // call leaves the box untouched.
    if (forms::TextBox* box = SelectedBox(&page); box && LoadLetGoPageBeforeWrite(*page)) {
        box->SetText(text);
        forms::NoteTypedInput(*box);  // the user's date, as if typed
        forms::TextBox* start = BoxOf(*page, QStringLiteral("txtSdate"));
        forms::TextBox* end = BoxOf(*page, QStringLiteral("txtEdate"));
        // Only the box just filled is emptied; the other date stays. The calendar closes all the
        // same, so choosing again means reopening it.
        if (start && end && !CheckDateOrder(*start, *end))
            box->SetText(QString());
    }
    forms::Unload(*this);
}

void Calendar::DateClose_Click()
{
    forms::Form* page = nullptr;
    // Cancelling removes the date already in the box. An empty box is skipped, so no typed input
    // is noted when nothing changes.
    if (forms::TextBox* box = SelectedBox(&page); box && LoadLetGoPageBeforeWrite(*page) && !box->Text().isEmpty()) {
        box->SetText(QString());
        forms::NoteTypedInput(*box);  // the date the user took away
    }
    forms::Unload(*this);
}
