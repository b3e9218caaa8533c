#pragma once

#include "platform/forms/Forms.h"

#include <QString>

// The program information window ("프로그램 정보"): the program's version and what the software is.
// Loaded on first use and only hidden by "확 인". The Help menu's "프로그램 정보" shows it:
//     forms::Instance<frmProgramInfo>().Show();
class frmProgramInfo : public forms::Form {
public:
    frmProgramInfo();

    forms::Image Image1{*this, QStringLiteral("Image1")};
    forms::Image Image2{*this, QStringLiteral("Image2")};
    forms::Image Image3{*this, QStringLiteral("Image3")};
    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::Label Label2{*this, QStringLiteral("Label2")};
    forms::Label Label3{*this, QStringLiteral("Label3")};
    forms::Label Label4{*this, QStringLiteral("Label4")};
    forms::Label Line1{*this, QStringLiteral("Line1")};
    forms::CommandButton OK{*this, QStringLiteral("OK")};

    // "ver 6.4.8": major, "." and minor, then "." and revision only when the revision is not 0; the minor
    // and revision numbers are written with the picture "#" (nothing for 0).
    static QString VersionLabel(int major, int minor, int revision);

protected:
    void Form_Load() override;

private:
    void OK_Click();
};
