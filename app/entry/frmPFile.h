#pragma once

#include "platform/forms/Forms.h"

// "파일명을 입력하세요": creates a project from a typed path. "저장" copies the template database to
// the path (CreateProject asks before it overwrites a file), closes the open project, opens the new
// one and shows the project page; when the project cannot be made, the dialog stays.
class frmPFile : public forms::Form {
public:
    frmPFile();

    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::TextBox txtPfile{*this, QStringLiteral("txtPfile")};
    forms::CommandButton cmdSave{*this, QStringLiteral("cmdSave")};

private:
    void cmdSave_Click();
};
