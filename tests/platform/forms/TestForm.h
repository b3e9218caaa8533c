#pragma once

#include "platform/forms/Forms.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// A small page with one control of each kind; its handlers write what they see into `log`.
class frmTest : public forms::Form {
public:
    frmTest();

    QStringList log;

    forms::Menu menuFile{*this, "menuFile", QStringLiteral("파일")};
    forms::Menu FileOpen{menuFile, "FileOpen", QStringLiteral("열기")};
    forms::ControlArray<forms::Menu> child{"child"};
    forms::Toolbar Toolbar{*this, "Toolbar"};
    forms::StatusBar StatusBar{*this, "StatusBar"};
    forms::Label lblSdate{*this, "lblSdate"};
    forms::TextBox txtSdate{*this, "txtSdate"};
    forms::TextBox txtEdate{*this, "txtEdate"};
    forms::ComboBox cmbType{*this, "cmbType", nullptr, forms::vbComboDropdownList};
    forms::ComboBox cmbCode{*this, "cmbCode"};
    forms::ListBox lbxCodes{*this, "lbxCodes"};
    forms::CheckBox chkLab{*this, "chkLab"};
    forms::Frame famCoord{*this, "famCoord"};
    forms::OptionButton optTM{*this, "optTM", famCoord};
    forms::OptionButton optUTM{*this, "optUTM", famCoord};
    forms::CommandButton cmdStartDate{*this, "cmdStartDate"};
    forms::SSTab SSTab{*this, "SSTab", nullptr, 3};
    forms::ControlArray<forms::TextBox> txtNum{"txtNum"};
    forms::DTPicker DTPicker{*this, "DTPicker"};

    static int loads;
    static int unloads;
    int cancelUnload = 0;
    bool logResize = false;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override
    {
        if (logResize)
            log << QStringLiteral("Form_Resize");
    }

private:
    void txtSdate_Change();
    void txtEdate_Change();
    void cmbType_Click();
    void chkLab_Click();
    void optTM_Click();
    void optUTM_Click();
    void cmdStartDate_Click();
    void SSTab_Click(int PreviousTab);
    void txtNum_Change(int Index);
};

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The number of the VB error the call raises; 0 when it raises none.
int VbErrorNumber(const std::function<void()>& call);

// Clicks a check or option button on its box (left of the caption).
void ClickBox(QWidget& button);

// Shows a form and makes its window the active one, so that focus moves as for a user.
void ShowActive(forms::Form& form);

// Every test of the forms ends with no form loaded.
class FormsTest : public ::testing::Test {
protected:
    void TearDown() override;
};
