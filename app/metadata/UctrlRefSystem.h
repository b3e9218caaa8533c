#pragma once

#include "platform/forms/Forms.h"

#include <QString>

namespace xml {
class Element;
}

// The reference-system and distribution section on tab 1 of the metadata editor: the reference
// systems (기준계정보 under the root), the distribution formats (배포포맷 in the first 배포정보) and the
// online transfer options (온라인 in its first 전송옵션). Row n of a list view stands for the n-th element
// of its name; only the six Add and Delete buttons (and Wizard, which runs them) change the document.
// Errors of the document operations reach the caller; the section's only messages are its three.
class UctrlRefSystem : public forms::UserControl {
    Q_OBJECT
public:
    UctrlRefSystem(forms::ControlHost& host, const QString& name, QWidget* container);

    forms::Frame famRefSystem{*this, QStringLiteral("famRefSystem")};
    forms::Label lblRSID{*this, QStringLiteral("lblRSID"), &famRefSystem};
    forms::TextBox txtRSID{*this, QStringLiteral("txtRSID"), &famRefSystem};
    forms::Label lblRSName{*this, QStringLiteral("lblRSName"), &famRefSystem};
    forms::TextBox txtRSName{*this, QStringLiteral("txtRSName"), &famRefSystem};
    forms::CommandButton cmdRefSystemAdd{*this, QStringLiteral("cmdRefSystemAdd"), &famRefSystem};
    forms::CommandButton cmdRefSystemDelete{*this, QStringLiteral("cmdRefSystemDelete"), &famRefSystem};
    forms::ListView lstvwRefSystem{*this, QStringLiteral("lstvwRefSystem"), &famRefSystem};

    forms::Frame famDTB{*this, QStringLiteral("famDTB")};
    forms::Frame famFormat{*this, QStringLiteral("famFormat"), &famDTB};
    forms::Label lblFormat_Name{*this, QStringLiteral("lblFormat_Name"), &famFormat};
    forms::TextBox txtFormat_Name{*this, QStringLiteral("txtFormat_Name"), &famFormat};
    forms::Label lblFormat_Ver{*this, QStringLiteral("lblFormat_Ver"), &famFormat};
    forms::TextBox txtFormat_Ver{*this, QStringLiteral("txtFormat_Ver"), &famFormat};
    forms::CommandButton cmdFormatAdd{*this, QStringLiteral("cmdFormatAdd"), &famFormat};
    forms::CommandButton cmdFormatDelete{*this, QStringLiteral("cmdFormatDelete"), &famFormat};
    forms::ListView lstvwFormat{*this, QStringLiteral("lstvwFormat"), &famFormat};

    forms::Frame famDGTTFOTS{*this, QStringLiteral("famDGTTFOTS"), &famDTB};
    forms::Frame famDTO_ONLINERES{*this, QStringLiteral("famDTO_ONLINERES"), &famDGTTFOTS};
    forms::Label lblDO_Linkage{*this, QStringLiteral("lblDO_Linkage"), &famDTO_ONLINERES};
    forms::TextBox txtDO_Linkage{*this, QStringLiteral("txtDO_Linkage"), &famDTO_ONLINERES};
    forms::Label lblDO_FuncCode{*this, QStringLiteral("lblDO_FuncCode"), &famDTO_ONLINERES};
    forms::ComboBox cmbFuncCode{*this, QStringLiteral("cmbFuncCode"), &famDTO_ONLINERES, forms::vbComboDropdownList};
    forms::CommandButton cmdDOAdd{*this, QStringLiteral("cmdDOAdd"), &famDTO_ONLINERES};
    forms::CommandButton cmdDODelete{*this, QStringLiteral("cmdDODelete"), &famDTO_ONLINERES};
    forms::ListView lstvwDO{*this, QStringLiteral("lstvwDO"), &famDTO_ONLINERES};

    // --- The section contract ---
    Q_INVOKABLE void Wizard();
    Q_INVOKABLE void ClearControls();
    // Writes the three lists into mtdt_refsystem, mtdt_format and mtdt_dgttfots under gMetadataID, row
    // n as id n, in one transaction on gOraConn; rows above a list's count go. Nothing calls it. An
    // error (no connection, no metadata id, a failed statement) writes nothing.
    Q_INVOKABLE void XMLMetaRefSystemDBUpdate();
    Q_INVOKABLE void XMLRefSystemToMetaUI();
    Q_INVOKABLE void InitMetaUIControls();
    Q_INVOKABLE void UserControl_Init();
    void DGTTFOTSToMetaUI(const xml::Element& transferOption);

    // --- Handlers ---
    void cmdRefSystemAdd_Click();
    void cmdRefSystemDelete_Click();
    void cmdFormatAdd_Click();
    void cmdFormatDelete_Click();
    void cmdDOAdd_Click();
    void cmdDODelete_Click();

protected:
    void UserControl_Show() override;

private:
    void SetComboTags();
    void SetListViewHeaders();
};
