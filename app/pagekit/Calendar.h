#pragma once

#include "platform/forms/Forms.h"

#include <QString>

// The date picker of the project and borehole pages: a month calendar whose double-clicked day is
// written as year-month-day (2007-05-16) into the page's start-date or end-date box; "취소" empties
// the box. A date that puts the end before the start is refused with a message and removed again.
// Every pick or cancel unloads the window.
//
// The calling page names itself and its box with AKindDate and shows the window beside the button
// that opened it:
//     Calendar& c = forms::Instance<Calendar>();
//     c.AKindDate("frmHole", "txtSdate");
//     c.ShowBeside(cmdSdate, *this);
// The box is found at the moment of the pick among the loaded forms: the form named sForm
// ("frmProject" or "frmHole") and its TextBox named sDate ("txtSdate" or "txtEdate"); any other pair,
// or a page that is not loaded, selects no box.
class Calendar : public forms::Form {
public:
    Calendar();

    // Stores the page and box names; they outlive the window and hold until the next call.
    void AKindDate(const QString& sForm, const QString& sDate);
    // Shows the window modeless, owned by `page`, next to `button`: below it, or above it when the
    // screen has no room below, and wholly inside the screen's available area.
    void ShowBeside(const QWidget& button, forms::Form& page);

    forms::MonthView MonthView1{*this, QStringLiteral("MonthView1")};
    forms::CommandButton DateClose{*this, QStringLiteral("DateClose")};

    // The text of a date as the pages store it: 2007-05-16.
    static QString DateText(int year, int month, int day);

protected:
    void Form_Load() override;

private:
    void MonthView1_DateDblClick();
    void DateClose_Click();
    // False (after the message) when the start text sorts after the end text; True when either is empty.
    bool CheckDateOrder(const forms::TextBox& start, const forms::TextBox& end);
    // The box the stored names select, or nullptr; `page` receives its form.
    forms::TextBox* SelectedBox(forms::Form** page = nullptr) const;

    static QString sForm;
    static QString sDate;
};
