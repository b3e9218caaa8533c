#pragma once

#include "platform/forms/Forms.h"

#include <QString>
#include <initializer_list>

namespace xml {
class Element;
}

// The object-information section on tab 0 of the metadata editor ("메타데이터 개체셋 정보"): the
// root-level fields of the metadata document, the metadata contact with its phone, fax, e-mail and
// delivery-point lists, and the coordinate system with its origin list. The document is the only model:
// each control writes its value into the document when it changes. Errors of the document operations
// reach the caller; the section shows no message of its own.
class UctrlObjectInfo : public forms::UserControl {
    Q_OBJECT
public:
    UctrlObjectInfo(forms::ControlHost& host, const QString& name, QWidget* container);

    forms::Frame famMetadataMaster{*this, QStringLiteral("famMetadataMaster")};
    forms::Label lblFieldID{*this, QStringLiteral("lblFieldID"), &famMetadataMaster};
    forms::TextBox txtFieldID{*this, QStringLiteral("txtFieldID"), &famMetadataMaster};
    forms::Label lblLangCode{*this, QStringLiteral("lblLangCode"), &famMetadataMaster};
    forms::ComboBox cmbLangCode{*this, QStringLiteral("cmbLangCode"), &famMetadataMaster, forms::vbComboDropdownList};
    forms::Label lblCharsetCode{*this, QStringLiteral("lblCharsetCode"), &famMetadataMaster};
    forms::ComboBox cmbCharsetCode{*this, QStringLiteral("cmbCharsetCode"), &famMetadataMaster, forms::vbComboDropdownList};
    forms::Label lblDateStamp{*this, QStringLiteral("lblDateStamp"), &famMetadataMaster};
    forms::DTPicker DTPicker{*this, QStringLiteral("DTPicker"), &famMetadataMaster};
    forms::Label lblMtdtStdName{*this, QStringLiteral("lblMtdtStdName"), &famMetadataMaster};
    forms::TextBox txtMtdtStdName{*this, QStringLiteral("txtMtdtStdName"), &famMetadataMaster};
    forms::Label lblMtdtStdVer{*this, QStringLiteral("lblMtdtStdVer"), &famMetadataMaster};
    forms::TextBox txtMtdtStdVer{*this, QStringLiteral("txtMtdtStdVer"), &famMetadataMaster};
    forms::Label lblHrchyLevel{*this, QStringLiteral("lblHrchyLevel"), &famMetadataMaster};
    forms::ComboBox cmbHrchyLevel{*this, QStringLiteral("cmbHrchyLevel"), &famMetadataMaster, forms::vbComboDropdownList};
    forms::Label lblHrchyLevelName{*this, QStringLiteral("lblHrchyLevelName"), &famMetadataMaster};
    forms::TextBox txtHrchyLevelName{*this, QStringLiteral("txtHrchyLevelName"), &famMetadataMaster};

    forms::Frame famMtdtContact{*this, QStringLiteral("famMtdtContact")};
    forms::Label lblIdvdName{*this, QStringLiteral("lblIdvdName"), &famMtdtContact};
    forms::TextBox txtIdvdName{*this, QStringLiteral("txtIdvdName"), &famMtdtContact};
    forms::Label lblOrgName{*this, QStringLiteral("lblOrgName"), &famMtdtContact};
    forms::TextBox txtOrgName{*this, QStringLiteral("txtOrgName"), &famMtdtContact};
    forms::Label lblPstName{*this, QStringLiteral("lblPstName"), &famMtdtContact};
    forms::TextBox txtPstName{*this, QStringLiteral("txtPstName"), &famMtdtContact};
    forms::Label lblRoleCode{*this, QStringLiteral("lblRoleCode"), &famMtdtContact};
    forms::ComboBox cmbRoleCode{*this, QStringLiteral("cmbRoleCode"), &famMtdtContact, forms::vbComboDropdownList};

    forms::Frame famTel{*this, QStringLiteral("famTel"), &famMtdtContact};
    forms::Label lblVoice{*this, QStringLiteral("lblVoice"), &famTel};
    forms::TextBox txtVoice{*this, QStringLiteral("txtVoice"), &famTel};
    forms::ListBox lbxVoice{*this, QStringLiteral("lbxVoice"), &famTel};
    forms::CommandButton cmdVoiceAdd{*this, QStringLiteral("cmdVoiceAdd"), &famTel};
    forms::CommandButton spnVoiceDelete{*this, QStringLiteral("spnVoiceDelete"), &famTel};
    forms::Label lblFAX{*this, QStringLiteral("lblFAX"), &famTel};
    forms::TextBox txtFAX{*this, QStringLiteral("txtFAX"), &famTel};
    forms::ListBox lbxFAX{*this, QStringLiteral("lbxFAX"), &famTel};
    forms::CommandButton cmdFAXAdd{*this, QStringLiteral("cmdFAXAdd"), &famTel};
    forms::CommandButton cmdFAXDelete{*this, QStringLiteral("cmdFAXDelete"), &famTel};

    forms::Frame famAddress{*this, QStringLiteral("famAddress"), &famMtdtContact};
    forms::Label lblCountryCode{*this, QStringLiteral("lblCountryCode"), &famAddress};
    forms::ComboBox cmbCountryCode{*this, QStringLiteral("cmbCountryCode"), &famAddress, forms::vbComboDropdownList};
    forms::Label lblPostalCode{*this, QStringLiteral("lblPostalCode"), &famAddress};
    forms::TextBox txtPostalCode{*this, QStringLiteral("txtPostalCode"), &famAddress};
    forms::Label lblAdminArea{*this, QStringLiteral("lblAdminArea"), &famAddress};
    forms::TextBox txtAdminArea{*this, QStringLiteral("txtAdminArea"), &famAddress};
    forms::Label lblCity{*this, QStringLiteral("lblCity"), &famAddress};
    forms::TextBox txtCity{*this, QStringLiteral("txtCity"), &famAddress};
    forms::Label lblEMail{*this, QStringLiteral("lblEMail"), &famAddress};
    forms::TextBox txtEMail{*this, QStringLiteral("txtEMail"), &famAddress};
    forms::ListBox lbxEMail{*this, QStringLiteral("lbxEMail"), &famAddress};
    forms::CommandButton cmdEMailAdd{*this, QStringLiteral("cmdEMailAdd"), &famAddress};
    forms::CommandButton txtEMailDelete{*this, QStringLiteral("txtEMailDelete"), &famAddress};
    forms::Label lblDeliveryPt{*this, QStringLiteral("lblDeliveryPt"), &famAddress};
    forms::TextBox txtDeliveryPt{*this, QStringLiteral("txtDeliveryPt"), &famAddress};
    forms::ListBox lbxDeliveryPt{*this, QStringLiteral("lbxDeliveryPt"), &famAddress};
    forms::CommandButton cmdDeliveryPtAdd{*this, QStringLiteral("cmdDeliveryPtAdd"), &famAddress};
    forms::CommandButton cmdDeliveryPtDelete{*this, QStringLiteral("cmdDeliveryPtDelete"), &famAddress};

    forms::Frame famOnlineRes{*this, QStringLiteral("famOnlineRes"), &famMtdtContact};
    forms::Label lblLinkage{*this, QStringLiteral("lblLinkage"), &famOnlineRes};
    forms::TextBox txtLinkage{*this, QStringLiteral("txtLinkage"), &famOnlineRes};
    forms::Label lblFuncCode{*this, QStringLiteral("lblFuncCode"), &famOnlineRes};
    forms::ComboBox cmbFuncCode{*this, QStringLiteral("cmbFuncCode"), &famOnlineRes, forms::vbComboDropdownList};

    forms::Frame Frame3{*this, QStringLiteral("Frame3")};
    forms::Label lblEllipCode{*this, QStringLiteral("lblEllipCode"), &Frame3};
    forms::ComboBox cmbEllipCode{*this, QStringLiteral("cmbEllipCode"), &Frame3, forms::vbComboDropdownList};
    forms::Label lblGSTCode{*this, QStringLiteral("lblGSTCode"), &Frame3};
    forms::ComboBox cmbGSTCode{*this, QStringLiteral("cmbGSTCode"), &Frame3, forms::vbComboDropdownList};
    forms::Label lblBasicPtCode{*this, QStringLiteral("lblBasicPtCode"), &Frame3};
    forms::ComboBox cmbBasicPtCode{*this, QStringLiteral("cmbBasicPtCode"), &Frame3, forms::vbComboDropdownList};

    // --- Public operations ---
    Q_INVOKABLE void Wizard();
    // Writes the controls into the metadata tables (the contact party, mtdt_metadata under gMetadataID,
    // the hierarchy level and its name, the four lists of the party) in one transaction on gOraConn.
    // Nothing calls it. An error (no connection, no metadata id, a failed statement) writes nothing.
    Q_INVOKABLE void XMLMetaObjectToDBUpdate();
    Q_INVOKABLE void XMLMetaObjectToMetaUI();
    Q_INVOKABLE void ClearControls();
    Q_INVOKABLE void InitMetaUIControls();
    Q_INVOKABLE void UserControl_Init();
    // The KEY of a shown text of "gst.code" for the control name "cmbGSTCode"; empty otherwise.
    QString CodeNametoValue(const QString& controlName, const QString& shownText) const;
    void ReflectGSTtoBasicPtUI();

    // --- Handlers ---
    void DTPicker_Change();
    void cmdVoiceAdd_Click();
    void spnVoiceDelete_Click();
    void cmdFAXAdd_Click();
    void cmdFAXDelete_Click();
    void cmdEMailAdd_Click();
    void txtEMailDelete_Click();
    void cmdDeliveryPtAdd_Click();
    void cmdDeliveryPtDelete_Click();

protected:
    void UserControl_Show() override;

private:
    void SetComboTags();
    void WireTextField(forms::TextBox& box, std::initializer_list<QString> path);
    void WireCodeCombo(forms::ComboBox& combo, std::initializer_list<QString> path, const QString& codeName, short listNo);
    void cmbHrchyLevel_Click();
    void txtHrchyLevelName_Change();
    void cmbGSTCode_Click();
    void cmbBasicPtCode_Click();
    void ListAdd(forms::TextBox& entry, forms::ListBox& list, const QString& parentName, const QString& name);
    void ListDelete(forms::TextBox& entry, forms::ListBox& list, const QString& parentName, const QString& name);

    // Set while ClearControls empties the controls: an emptied field then writes nothing.
    bool clearing_ = false;
    // Set while the load puts the document's values into the controls: the document already holds
    // them, so nothing is written back (two hierarchy levels stay two different levels).
    bool loading_ = false;
};
