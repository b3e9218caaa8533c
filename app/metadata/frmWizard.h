#pragma once

#include "platform/forms/Forms.h"

#include <QString>

class Mainmeta;

// The wizard start dialog ("마법사 시작"): makes or reopens the metadata file of the open project. The
// main window's "마법사" menu and toolbar button 11 show it modeless; it is only hidden afterwards.
// 실 행 asks about input typed into the editor's document first (Mainmeta::AskSaveDocument), then
// whether to replace a metadata file the project has.
class frmWizard : public forms::Form {
public:
    frmWizard();

    // Read from top to bottom: items 1, 0, 2, 3.
    forms::ControlArray<forms::Label> Label2{QStringLiteral("Label2")};
    forms::Image Image1{*this, QStringLiteral("Image1")};
    forms::CommandButton Command1{*this, QStringLiteral("Command1")};
    forms::CommandButton Command2{*this, QStringLiteral("Command2")};

    // Opens the XML file, validated, in the editor; a file that does not load gives the open message.
    void XmlFileOpen(const QString& path);

    void Command1_Click();
    void Command2_Click();

private:
    // Hides the dialog and the main window and shows the editor, for the project's document.
    Mainmeta& ShowEditor();
};
