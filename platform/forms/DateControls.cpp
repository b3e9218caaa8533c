#include "platform/forms/DateControls.h"
#include "platform/forms/TypedInput.h"

#include "platform/vb/VbRuntime.h"

namespace forms {
namespace {

// VB's month view takes no typed dates. Qt's calendar opens a small date-text popup on the first key and
// keeps its parser until the typed date is taken 1.5 s later; a calendar destroyed before then (a
// picked date closes the calendar window) never frees that parser.
void NoTypedDatePopup(QCalendarWidget& calendar) { calendar.setDateEditEnabled(false); }

}  // namespace

DTPicker::DTPicker(ControlHost& host, const QString& name, QWidget* container)
    : QDateEdit(nullptr), Control(*this, host, name, container)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    NoTypedDatePopup(*calendarWidget());
    setDate(QDate::currentDate());
    QObject::connect(this, &QDateEdit::dateChanged, this, [this] {
        if (guard_ != 0)
            return;
        NoteTypedInput(*this);
        Change.Raise();
    });
}

void DTPicker::SetValue(const QDate& value)
{
    if (!value.isValid())
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    ++guard_;
    setDate(value);
    --guard_;
}

void DTPicker::SetValue(const QString& text)
{
    QDate value = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    if (!value.isValid())
        throw vb::VbError(13, QStringLiteral("Type mismatch"));
    SetValue(value);
}

QString DTPicker::Text() const { return date().toString(QStringLiteral("yyyy-MM-dd")); }

MonthView::MonthView(ControlHost& host, const QString& name, QWidget* container)
    : QCalendarWidget(nullptr), Control(*this, host, name, container)
{
    setGridVisible(true);
    NoTypedDatePopup(*this);
    QObject::connect(this, &QCalendarWidget::clicked, this, [this](QDate d) { DateClick.Raise(d); });
    QObject::connect(this, &QCalendarWidget::activated, this, [this](QDate d) { DateDblClick.Raise(d); });
    QObject::connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (guard_ == 0)
            SelChange.Raise();
    });
}

void MonthView::SetValue(const QDate& value)
{
    if (!value.isValid())
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    ++guard_;
    setSelectedDate(value);
    --guard_;
}

}  // namespace forms
