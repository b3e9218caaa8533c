#pragma once

#include "platform/forms/Control.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>

namespace forms {

// The date picker. Value is a date; Text shows it as yyyy-MM-dd. Change runs when the user changes the
// date; setting Value from code runs no event (the pages call their change handler themselves).
class DTPicker : public QDateEdit, public Control {
public:
    DTPicker(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QDate Value() const { return date(); }
    void SetValue(const QDate& value);
    // Takes a date written year-month-day with "-" (2007-05-16, 2007-5-6); any other text is VB's
    // error 13 and leaves the value as it was.
    void SetValue(const QString& text);
    // The date as yyyy-MM-dd.
    QString Text() const;
    int Year() const { return date().year(); }
    int Month() const { return date().month(); }
    int Day() const { return date().day(); }

    Event<> Change{this, "Change"};

private:
    int guard_ = 0;
};

// The month calendar. DateClick and DateDblClick run when the user clicks or double-clicks a day;
// SelChange when the user moves the selection. Setting Value from code runs no event.
class MonthView : public QCalendarWidget, public Control {
public:
    MonthView(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QDate Value() const { return selectedDate(); }
    void SetValue(const QDate& value);
    int Year() const { return selectedDate().year(); }
    int Month() const { return selectedDate().month(); }
    int Day() const { return selectedDate().day(); }

    Event<const QDate&> DateClick{this, "DateClick"};
    Event<const QDate&> DateDblClick{this, "DateDblClick"};
    Event<> SelChange{this, "SelChange"};

private:
    int guard_ = 0;
};

}  // namespace forms
