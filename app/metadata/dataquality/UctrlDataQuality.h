#pragma once

#include "platform/forms/Forms.h"

#include <QString>
#include <initializer_list>

namespace db {
class Connection;
}
namespace xml {
class Element;
}

// The data-quality section on tab 3 of the metadata editor: the scope and lineage of the first
// 데이터품질정보 and its one quality report, whose result is either a conformance result (evaluation
// document with title, reference dates and party, explanation, pass flag) or a quantitative result (a
// list of values). The document is the only model: each control writes its value when it changes.
// Clearing and loading write nothing.
class UctrlDataQuality : public forms::UserControl {
    Q_OBJECT
public:
    UctrlDataQuality(forms::ControlHost& host, const QString& name, QWidget* container);

    forms::Frame famDQ{*this, QStringLiteral("famDQ")};
    forms::Label lblScope{*this, QStringLiteral("lblScope"), &famDQ};
    forms::ComboBox cmbScope{*this, QStringLiteral("cmbScope"), &famDQ, forms::vbComboDropdownList};
    forms::Label lblLineage{*this, QStringLiteral("lblLineage"), &famDQ};
    forms::TextBox txtLineage{*this, QStringLiteral("txtLineage"), &famDQ};
    forms::Frame famReport{*this, QStringLiteral("famReport"), &famDQ};
    forms::SSTab SSTabReport{*this, QStringLiteral("SSTabReport"), &famReport, 2};

    // Report tab 1: the quantitative result.
    forms::Frame famQTTResult{*this, QStringLiteral("famQTTResult"), SSTabReport.Page(1)};
    forms::TextBox txtQTTResult{*this, QStringLiteral("txtQTTResult"), &famQTTResult};
    forms::CommandButton cmdQTTResultAdd{*this, QStringLiteral("cmdQTTResultAdd"), &famQTTResult};
    forms::CommandButton cmdQTTResultDelete{*this, QStringLiteral("cmdQTTResultDelete"), &famQTTResult};
    forms::ListBox lbxQTTResult{*this, QStringLiteral("lbxQTTResult"), &famQTTResult};

    // Report tab 0: the conformance result, on two inner tabs.
    forms::SSTab SSTab{*this, QStringLiteral("SSTab"), SSTabReport.Page(0), 2};
    forms::Frame famSpec{*this, QStringLiteral("famSpec"), SSTab.Page(0)};
    forms::Label lblSpec_Title{*this, QStringLiteral("lblSpec_Title"), &famSpec};
    forms::TextBox txtSpec_Title{*this, QStringLiteral("txtSpec_Title"), &famSpec};
    forms::Frame Spec_CTTDate{*this, QStringLiteral("Spec_CTTDate"), &famSpec};
    forms::Label lblSpec_Dt{*this, QStringLiteral("lblSpec_Dt"), &Spec_CTTDate};
    forms::DTPicker DTPicker{*this, QStringLiteral("DTPicker"), &Spec_CTTDate};
    forms::Label lblSpec_DateTypeCode{*this, QStringLiteral("lblSpec_DateTypeCode"), &Spec_CTTDate};
    forms::ComboBox cmbSpec_DateTypeCode{*this, QStringLiteral("cmbSpec_DateTypeCode"), &Spec_CTTDate,
                                         forms::vbComboDropdownList};
    forms::CommandButton cmdSpec_CTTDateAdd{*this, QStringLiteral("cmdSpec_CTTDateAdd"), &Spec_CTTDate};
    forms::CommandButton cmdSpec_CTTDateDelete{*this, QStringLiteral("cmdSpec_CTTDateDelete"), &Spec_CTTDate};
    forms::ListView lstvwSpec_CTTDate{*this, QStringLiteral("lstvwSpec_CTTDate"), &Spec_CTTDate};
    forms::Frame famEpnt{*this, QStringLiteral("famEpnt"), SSTab.Page(0)};
    forms::TextBox txtEpnt{*this, QStringLiteral("txtEpnt"), &famEpnt};
    forms::Frame famPass{*this, QStringLiteral("famPass"), SSTab.Page(0)};
    forms::ComboBox cmbPass{*this, QStringLiteral("cmbPass"), &famPass, forms::vbComboDropdownList};

    forms::Frame famSpecRT{*this, QStringLiteral("famSpecRT"), SSTab.Page(1)};
    forms::Label lblSpecRT_IdvdName{*this, QStringLiteral("lblSpecRT_IdvdName"), &famSpecRT};
    forms::TextBox txtSpecRT_IdvdName{*this, QStringLiteral("txtSpecRT_IdvdName"), &famSpecRT};
    forms::Label lblSpecRT_OrgName{*this, QStringLiteral("lblSpecRT_OrgName"), &famSpecRT};
    forms::TextBox txtSpecRT_OrgName{*this, QStringLiteral("txtSpecRT_OrgName"), &famSpecRT};
    forms::Label lblSpecRT_PstName{*this, QStringLiteral("lblSpecRT_PstName"), &famSpecRT};
    forms::TextBox txtSpecRT_PstName{*this, QStringLiteral("txtSpecRT_PstName"), &famSpecRT};
    forms::Label lblSpecRT_RoleCode{*this, QStringLiteral("lblSpecRT_RoleCode"), &famSpecRT};
    forms::ComboBox cmbSpecRT_RoleCode{*this, QStringLiteral("cmbSpecRT_RoleCode"), &famSpecRT, forms::vbComboDropdownList};

    forms::Frame famSpecRT_Tel{*this, QStringLiteral("famSpecRT_Tel"), &famSpecRT};
    forms::Label lblSpecRT_Voice{*this, QStringLiteral("lblSpecRT_Voice"), &famSpecRT_Tel};
    forms::TextBox txtSpecRT_Voice{*this, QStringLiteral("txtSpecRT_Voice"), &famSpecRT_Tel};
    forms::CommandButton cmdSpecRT_VoiceAdd{*this, QStringLiteral("cmdSpecRT_VoiceAdd"), &famSpecRT_Tel};
    forms::CommandButton cmdSpecRT_VoiceDelete{*this, QStringLiteral("cmdSpecRT_VoiceDelete"), &famSpecRT_Tel};
    forms::ListBox lbxSpecRT_Voice{*this, QStringLiteral("lbxSpecRT_Voice"), &famSpecRT_Tel};
    forms::Label lblSpecRT_FAX{*this, QStringLiteral("lblSpecRT_FAX"), &famSpecRT_Tel};
    forms::TextBox txtSpecRT_FAX{*this, QStringLiteral("txtSpecRT_FAX"), &famSpecRT_Tel};
    forms::CommandButton cmdSpecRT_FAXAdd{*this, QStringLiteral("cmdSpecRT_FAXAdd"), &famSpecRT_Tel};
    forms::CommandButton cmdSpecRT_FAXDelete{*this, QStringLiteral("cmdSpecRT_FAXDelete"), &famSpecRT_Tel};
    forms::ListBox lbxSpecRT_FAX{*this, QStringLiteral("lbxSpecRT_FAX"), &famSpecRT_Tel};

    forms::Frame famSpecRT_Address{*this, QStringLiteral("famSpecRT_Address"), &famSpecRT};
    forms::Label lblSpecRT_CountryCode{*this, QStringLiteral("lblSpecRT_CountryCode"), &famSpecRT_Address};
    forms::ComboBox cmbSpecRT_CountryCode{*this, QStringLiteral("cmbSpecRT_CountryCode"), &famSpecRT_Address,
                                          forms::vbComboDropdownList};
    forms::Label lblSpecRT_PostalCode{*this, QStringLiteral("lblSpecRT_PostalCode"), &famSpecRT_Address};
    forms::TextBox txtSpecRT_PostalCode{*this, QStringLiteral("txtSpecRT_PostalCode"), &famSpecRT_Address};
    forms::Label lblSpecRT_AdminArea{*this, QStringLiteral("lblSpecRT_AdminArea"), &famSpecRT_Address};
    forms::TextBox txtSpecRT_AdminArea{*this, QStringLiteral("txtSpecRT_AdminArea"), &famSpecRT_Address};
    forms::Label lblSpecRT_City{*this, QStringLiteral("lblSpecRT_City"), &famSpecRT_Address};
    forms::TextBox txtSpecRT_City{*this, QStringLiteral("txtSpecRT_City"), &famSpecRT_Address};
    forms::Label lblSpecRT_DeliveryPt{*this, QStringLiteral("lblSpecRT_DeliveryPt"), &famSpecRT_Address};
    forms::TextBox txtSpecRT_DeliveryPt{*this, QStringLiteral("txtSpecRT_DeliveryPt"), &famSpecRT_Address};
    forms::CommandButton cmdSpecRT_DeliveryPtAdd{*this, QStringLiteral("cmdSpecRT_DeliveryPtAdd"), &famSpecRT_Address};
    forms::CommandButton cmdSpecRT_DeliveryPtDelete{*this, QStringLiteral("cmdSpecRT_DeliveryPtDelete"), &famSpecRT_Address};
    forms::ListBox lbxSpecRT_DeliveryPt{*this, QStringLiteral("lbxSpecRT_DeliveryPt"), &famSpecRT_Address};
    forms::Label lblSpecRT_EMail{*this, QStringLiteral("lblSpecRT_EMail"), &famSpecRT_Address};
    forms::TextBox txtSpecRT_EMail{*this, QStringLiteral("txtSpecRT_EMail"), &famSpecRT_Address};
    forms::CommandButton cmdSpecRT_EMailAdd{*this, QStringLiteral("cmdSpecRT_EMailAdd"), &famSpecRT_Address};
    forms::CommandButton cmdSpecRT_EMailDelete{*this, QStringLiteral("cmdSpecRT_EMailDelete"), &famSpecRT_Address};
    forms::ListBox lbxSpecRT_EMail{*this, QStringLiteral("lbxSpecRT_EMail"), &famSpecRT_Address};

    forms::Frame famSpecRT_OnlineRes{*this, QStringLiteral("famSpecRT_OnlineRes"), &famSpecRT};
    forms::Label lblSpecRT_Linkage{*this, QStringLiteral("lblSpecRT_Linkage"), &famSpecRT_OnlineRes};
    forms::TextBox txtSpecRT_Linkage{*this, QStringLiteral("txtSpecRT_Linkage"), &famSpecRT_OnlineRes};
    forms::Label lblSpecRT_FuncCode{*this, QStringLiteral("lblSpecRT_FuncCode"), &famSpecRT_OnlineRes};
    forms::ComboBox cmbSpecRT_FuncCode{*this, QStringLiteral("cmbSpecRT_FuncCode"), &famSpecRT_OnlineRes,
                                       forms::vbComboDropdownList};

    // --- The section contract, in the order of its dispatch interface ---
    Q_INVOKABLE void Uctrl_SStab(int reportTab, int innerTab);
    Q_INVOKABLE void Wizard();
    Q_INVOKABLE void ClearControls();
    // Writes what the controls show into the metadata tables under gMetadataID, in one transaction on
    // gOraConn: the quality row, then the kind of result of the selected report tab (the other kind's
    // rows are deleted): the conformance result with its reference dates, its party, the link to it and
    // the party's contact lists, or the quantitative values. Nothing calls it. No connection, no
    // metadata id or a failed statement: an error, and nothing is written.
    Q_INVOKABLE void XMLMetaDQDBUpdate();
    Q_INVOKABLE void XMLDataQualityToMetaUI();
    Q_INVOKABLE void InitMetaUIControls();
    Q_INVOKABLE void UserControl_Init();

    // --- Handlers ---
    void SSTabReport_Click();
    void cmdSpec_CTTDateAdd_Click();
    void cmdSpec_CTTDateDelete_Click();

protected:
    void UserControl_Show() override;

private:
    void Layout();
    void SetComboTags();
    void InitReportControls();
    void DQToMetaUI(const xml::Element& quality);
    void ReportToMetaUI(const xml::Element& report);
    void SpecRTToMetaUI(const xml::Element& party);
    void ConformanceToDB(db::Connection& conn, long long dqId);
    void QuantitativeToDB(db::Connection& conn, long long dqId);
    void ClearConformanceControls();
    void ClearQuantitativeControls();
    void WireTextField(forms::TextBox& box, std::initializer_list<QString> path, int prune);
    void WireCodeCombo(forms::ComboBox& combo, std::initializer_list<QString> path, const QString& codeName, short listNo,
                       int prune);
    void WireList(forms::TextBox& entry, forms::ListBox& list, forms::CommandButton& add, forms::CommandButton& remove,
                  std::initializer_list<QString> parentPath, const QString& name, int prune);

    // Set while the section's own clearing or loading sets its controls: the document is not written.
    bool quiet_ = false;
    bool setUp_ = false;
};
