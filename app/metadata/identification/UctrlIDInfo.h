#pragma once

#include "platform/dispatch/Dispatch.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <memory>
#include <vector>

namespace xml {
class Element;
}

// The identification section on tab 2 of the metadata editor: the repeated element 식별정보 of the
// document, one record at a time (gIDInfoIdx of gIDInfoCnt). Its controls show the current record and
// every edit goes straight into the document: the text fields when they lose the focus, the code
// combos when an entry is chosen. Clearing and showing a record never change the document and ask
// nothing. The file-search panel UctrlSearch on tab 5 is driven through its dispatch interface.
class UctrlIDInfo : public forms::UserControl {
    Q_OBJECT
public:
    UctrlIDInfo(forms::ControlHost& host, const QString& name, QWidget* container);
    ~UctrlIDInfo() override;

    forms::Frame famIdInfo{*this, QStringLiteral("famIdInfo")};
    forms::Label lblCTTRT_Entry{*this, QStringLiteral("lblCTTRT_Entry"), &famIdInfo};
    forms::CommandButton cmdCTTRT_Entry{*this, QStringLiteral("cmdCTTRT_Entry"), &famIdInfo};
    forms::Label lblIIRT_Entry{*this, QStringLiteral("lblIIRT_Entry"), &famIdInfo};
    forms::CommandButton cmdIIRT_Entry{*this, QStringLiteral("cmdIIRT_Entry"), &famIdInfo};
    forms::CommandButton cmdMoveFirst{*this, QStringLiteral("cmdMoveFirst"), &famIdInfo};
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev"), &famIdInfo};
    forms::TextBox txtPos{*this, QStringLiteral("txtPos"), &famIdInfo};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext"), &famIdInfo};
    forms::CommandButton cmdLast{*this, QStringLiteral("cmdLast"), &famIdInfo};
    forms::CommandButton cmdAdd{*this, QStringLiteral("cmdAdd"), &famIdInfo};
    forms::CommandButton cmdDelete{*this, QStringLiteral("cmdDelete"), &famIdInfo};
    forms::SSTab SSTabIdInfo{*this, QStringLiteral("SSTabIdInfo"), &famIdInfo, 6};

    // --- Tab 0: the citation, the abstract and the citation responsible party ---
    forms::Frame famCitation{*this, QStringLiteral("famCitation"), SSTabIdInfo.Page(0)};
    forms::Label lblTitle{*this, QStringLiteral("lblTitle"), &famCitation};
    forms::TextBox txtTitle{*this, QStringLiteral("txtTitle"), &famCitation};
    forms::Frame famCTTDate{*this, QStringLiteral("famCTTDate"), &famCitation};
    forms::Label lblCTTDate{*this, QStringLiteral("lblCTTDate"), &famCTTDate};
    forms::DTPicker DTPicker{*this, QStringLiteral("DTPicker"), &famCTTDate};
    forms::Label lblDateTypeCode{*this, QStringLiteral("lblDateTypeCode"), &famCTTDate};
    forms::ComboBox cmbDateTypeCode{*this, QStringLiteral("cmbDateTypeCode"), &famCTTDate};
    forms::CommandButton cmdCTTDateAdd{*this, QStringLiteral("cmdCTTDateAdd"), &famCTTDate};
    forms::CommandButton cmdCTTDateDelete{*this, QStringLiteral("cmdCTTDateDelete"), &famCTTDate};
    forms::ListView lstvwCTTDate{*this, QStringLiteral("lstvwCTTDate"), &famCTTDate};
    forms::Frame famETC{*this, QStringLiteral("famETC"), SSTabIdInfo.Page(0)};
    forms::Label lblAbstract{*this, QStringLiteral("lblAbstract"), &famETC};
    forms::TextBox txtAbstract{*this, QStringLiteral("txtAbstract"), &famETC};
    forms::Label lblIdInfo_CharsetCode{*this, QStringLiteral("lblIdInfo_CharsetCode"), &famETC};
    forms::ComboBox cmbIdInfo_CharsetCode{*this, QStringLiteral("cmbIdInfo_CharsetCode"), &famETC};

    // A responsible party's controls: the citation party (CTTRT) and the point of contact (IIRT) have
    // the same block.
    struct Party {
        Party(UctrlIDInfo& section, const QString& tag, QWidget* page);
        forms::Frame fam;
        forms::Label lblIdvdName;
        forms::TextBox txtIdvdName;
        forms::Label lblOrgName;
        forms::TextBox txtOrgName;
        forms::Label lblPstName;
        forms::TextBox txtPstName;
        forms::Label lblRoleCode;
        forms::ComboBox cmbRoleCode;
        forms::Frame famTel;
        forms::Label lblVoice;
        forms::TextBox txtVoice;
        forms::CommandButton cmdVoiceAdd;
        forms::CommandButton cmdVoiceDelete;
        forms::ListBox lbxVoice;
        forms::Label lblFAX;
        forms::TextBox txtFAX;
        forms::CommandButton cmdFAXAdd;
        forms::CommandButton cmdFAXDelete;
        forms::ListBox lbxFAX;
        forms::Frame famAddress;
        forms::Label lblCountryCode;
        forms::ComboBox cmbCountryCode;
        forms::Label lblPostalCode;
        forms::TextBox txtPostalCode;
        forms::Label lblAdminArea;
        forms::TextBox txtAdminArea;
        forms::Label lblCity;
        forms::TextBox txtCity;
        forms::Label lblDeliveryPt;
        forms::TextBox txtDeliveryPt;
        forms::CommandButton cmdDeliveryPtAdd;
        forms::CommandButton cmdDeliveryPtDelete;
        forms::ListBox lbxDeliveryPt;
        forms::Label lblEMail;
        forms::TextBox txtEMail;
        forms::CommandButton cmdEMailAdd;
        forms::CommandButton cmdEMailDelete;
        forms::ListBox lbxEMail;
        forms::Frame famOnlineRes;
        forms::Label lblLinkage;
        forms::TextBox txtLinkage;
        forms::Label lblFuncCode;
        forms::ComboBox cmbFuncCode;
        // The path from the record down to the party element.
        std::vector<QString> path;
    };
    Party CTTRT{*this, QStringLiteral("CTTRT"), SSTabIdInfo.Page(0)};
    Party IIRT{*this, QStringLiteral("IIRT"), SSTabIdInfo.Page(1)};

    // --- Tab 2: the record's bounding box and geographic identifiers ---
    forms::Frame famGeoBox{*this, QStringLiteral("famGeoBox"), SSTabIdInfo.Page(2)};
    forms::Label lblWest{*this, QStringLiteral("lblWest"), &famGeoBox};
    forms::TextBox txtWest{*this, QStringLiteral("txtWest"), &famGeoBox};
    forms::Label lblEast{*this, QStringLiteral("lblEast"), &famGeoBox};
    forms::TextBox txtEast{*this, QStringLiteral("txtEast"), &famGeoBox};
    forms::Label lblSouth{*this, QStringLiteral("lblSouth"), &famGeoBox};
    forms::TextBox txtSouth{*this, QStringLiteral("txtSouth"), &famGeoBox};
    forms::Label lblNorth{*this, QStringLiteral("lblNorth"), &famGeoBox};
    forms::TextBox txtNorth{*this, QStringLiteral("txtNorth"), &famGeoBox};
    forms::CommandButton cmdGeoBoxAdd{*this, QStringLiteral("cmdGeoBoxAdd"), &famGeoBox};
    forms::CommandButton cmdGeoBoxDelete{*this, QStringLiteral("cmdGeoBoxDelete"), &famGeoBox};
    forms::ListView lstvwGeoBox{*this, QStringLiteral("lstvwGeoBox"), &famGeoBox};
    forms::Frame famTM{*this, QStringLiteral("famTM"), &famGeoBox};
    forms::Label lblTMWest{*this, QStringLiteral("lblTMWest"), &famTM};
    forms::TextBox txtTMWest{*this, QStringLiteral("txtTMWest"), &famTM};
    forms::Label lblTMEast{*this, QStringLiteral("lblTMEast"), &famTM};
    forms::TextBox txtTMEast{*this, QStringLiteral("txtTMEast"), &famTM};
    forms::Label lblTMSouth{*this, QStringLiteral("lblTMSouth"), &famTM};
    forms::TextBox txtTMSouth{*this, QStringLiteral("txtTMSouth"), &famTM};
    forms::Label lblTMNorth{*this, QStringLiteral("lblTMNorth"), &famTM};
    forms::TextBox txtTMNorth{*this, QStringLiteral("txtTMNorth"), &famTM};
    forms::Label lblTMBasicPt{*this, QStringLiteral("lblTMBasicPt"), &famTM};
    forms::ComboBox cmbTMBasicPt{*this, QStringLiteral("cmbTMBasicPt"), &famTM};
    forms::CommandButton cmdTMMove{*this, QStringLiteral("cmdTMMove"), &famTM};
    forms::Frame famGeoDesc{*this, QStringLiteral("famGeoDesc"), SSTabIdInfo.Page(2)};
    forms::Label lblGeoID{*this, QStringLiteral("lblGeoID"), &famGeoDesc};
    forms::TextBox txtGeoID{*this, QStringLiteral("txtGeoID"), &famGeoDesc};
    forms::CommandButton cmdGeoIDAdd{*this, QStringLiteral("cmdGeoIDAdd"), &famGeoDesc};
    forms::CommandButton cmdGeoIDDelete{*this, QStringLiteral("cmdGeoIDDelete"), &famGeoDesc};
    forms::ListBox lbxGeoID{*this, QStringLiteral("lbxGeoID"), &famGeoDesc};

    // --- Tab 3: the extent ---
    forms::Frame famET{*this, QStringLiteral("famET"), SSTabIdInfo.Page(3)};
    forms::Label lblET_Desc{*this, QStringLiteral("lblET_Desc"), &famET};
    forms::TextBox txtET_Desc{*this, QStringLiteral("txtET_Desc"), &famET};
    forms::SSTab SSTabET{*this, QStringLiteral("SSTabET"), &famET, 2};
    forms::Frame famGET_Type{*this, QStringLiteral("famGET_Type"), SSTabET.Page(0)};
    forms::OptionButton optGeoArea{*this, QStringLiteral("optGeoArea"), &famGET_Type};
    forms::OptionButton optGeoDesc{*this, QStringLiteral("optGeoDesc"), &famGET_Type};
    forms::Frame famGET_GeoArea{*this, QStringLiteral("famGET_GeoArea"), SSTabET.Page(0)};
    forms::Label lblGET_West{*this, QStringLiteral("lblGET_West"), &famGET_GeoArea};
    forms::TextBox txtGET_West{*this, QStringLiteral("txtGET_West"), &famGET_GeoArea};
    forms::Label lblGET_East{*this, QStringLiteral("lblGET_East"), &famGET_GeoArea};
    forms::TextBox txtGET_East{*this, QStringLiteral("txtGET_East"), &famGET_GeoArea};
    forms::Label lblGET_South{*this, QStringLiteral("lblGET_South"), &famGET_GeoArea};
    forms::TextBox txtGET_South{*this, QStringLiteral("txtGET_South"), &famGET_GeoArea};
    forms::Label lblGET_North{*this, QStringLiteral("lblGET_North"), &famGET_GeoArea};
    forms::TextBox txtGET_North{*this, QStringLiteral("txtGET_North"), &famGET_GeoArea};
    forms::CommandButton cmdGETAdd{*this, QStringLiteral("cmdGETAdd"), &famGET_GeoArea};
    forms::CommandButton cmdGETDelete{*this, QStringLiteral("cmdGETDelete"), &famGET_GeoArea};
    forms::ListView lstvwGETBox{*this, QStringLiteral("lstvwGETBox"), &famGET_GeoArea};
    forms::Frame famGETTM{*this, QStringLiteral("famGETTM"), &famGET_GeoArea};
    forms::Label lblGET_TMWest{*this, QStringLiteral("lblGET_TMWest"), &famGETTM};
    forms::TextBox txtGET_TMWest{*this, QStringLiteral("txtGET_TMWest"), &famGETTM};
    forms::Label lblGET_TMEast{*this, QStringLiteral("lblGET_TMEast"), &famGETTM};
    forms::TextBox txtGET_TMEast{*this, QStringLiteral("txtGET_TMEast"), &famGETTM};
    forms::Label lblGET_TMSouth{*this, QStringLiteral("lblGET_TMSouth"), &famGETTM};
    forms::TextBox txtGET_TMSouth{*this, QStringLiteral("txtGET_TMSouth"), &famGETTM};
    forms::Label lblGET_TMNorth{*this, QStringLiteral("lblGET_TMNorth"), &famGETTM};
    forms::TextBox txtGET_TMNorth{*this, QStringLiteral("txtGET_TMNorth"), &famGETTM};
    forms::Label lblGET_TMBasicPt{*this, QStringLiteral("lblGET_TMBasicPt"), &famGETTM};
    forms::ComboBox cmbGET_TMBasicPt{*this, QStringLiteral("cmbGET_TMBasicPt"), &famGETTM};
    forms::CommandButton cmdGETTMMove{*this, QStringLiteral("cmdGETTMMove"), &famGETTM};
    forms::Frame famGET_GeoDesc{*this, QStringLiteral("famGET_GeoDesc"), SSTabET.Page(0)};
    forms::Label lblGETDesc_GeoID{*this, QStringLiteral("lblGETDesc_GeoID"), &famGET_GeoDesc};
    forms::TextBox txtGETDesc_GeoID{*this, QStringLiteral("txtGETDesc_GeoID"), &famGET_GeoDesc};
    forms::CommandButton cmdGETDesc_GeoIDAdd{*this, QStringLiteral("cmdGETDesc_GeoIDAdd"), &famGET_GeoDesc};
    forms::CommandButton cmdGETDesc_GeoIDDelete{*this, QStringLiteral("cmdGETDesc_GeoIDDelete"), &famGET_GeoDesc};
    forms::ListBox lbxGETDesc_GeoID{*this, QStringLiteral("lbxGETDesc_GeoID"), &famGET_GeoDesc};
    forms::Frame famTET{*this, QStringLiteral("famTET"), SSTabET.Page(1)};
    forms::Label lblTET{*this, QStringLiteral("lblTET"), &famTET};
    forms::TextBox txtTET{*this, QStringLiteral("txtTET"), &famTET};
    forms::CommandButton cmdTETAdd{*this, QStringLiteral("cmdTETAdd"), &famTET};
    forms::CommandButton cmdTETDelete{*this, QStringLiteral("cmdTETDelete"), &famTET};
    forms::ListBox lbxTET{*this, QStringLiteral("lbxTET"), &famTET};
    forms::Frame famVET{*this, QStringLiteral("famVET"), SSTabET.Page(1)};
    forms::Label lblMinValue{*this, QStringLiteral("lblMinValue"), &famVET};
    forms::TextBox txtMinValue{*this, QStringLiteral("txtMinValue"), &famVET};
    forms::Label lblMaxValue{*this, QStringLiteral("lblMaxValue"), &famVET};
    forms::TextBox txtMaxValue{*this, QStringLiteral("txtMaxValue"), &famVET};
    forms::Label lblUnitOfM{*this, QStringLiteral("lblUnitOfM"), &famVET};
    forms::TextBox txtUnitOfM{*this, QStringLiteral("txtUnitOfM"), &famVET};
    forms::Label lblVertDatum{*this, QStringLiteral("lblVertDatum"), &famVET};
    forms::TextBox txtVertDatum{*this, QStringLiteral("txtVertDatum"), &famVET};
    forms::CommandButton cmdVETAdd{*this, QStringLiteral("cmdVETAdd"), &famVET};
    forms::CommandButton cmdVETDelete{*this, QStringLiteral("cmdVETDelete"), &famVET};
    forms::ListView lstvwVET{*this, QStringLiteral("lstvwVET"), &famVET};

    // --- Tab 4: the resource's other information ---
    forms::Frame famII_Format{*this, QStringLiteral("famII_Format"), SSTabIdInfo.Page(4)};
    forms::Label lblII_Format_Name{*this, QStringLiteral("lblII_Format_Name"), &famII_Format};
    forms::TextBox txtII_Format_Name{*this, QStringLiteral("txtII_Format_Name"), &famII_Format};
    forms::Label lblII_Format_Ver{*this, QStringLiteral("lblII_Format_Ver"), &famII_Format};
    forms::TextBox txtII_Format_Ver{*this, QStringLiteral("txtII_Format_Ver"), &famII_Format};
    forms::CommandButton cmdII_FormatAdd{*this, QStringLiteral("cmdII_FormatAdd"), &famII_Format};
    forms::CommandButton cmdII_FormatDelete{*this, QStringLiteral("cmdII_FormatDelete"), &famII_Format};
    forms::ListView lstvwII_Format{*this, QStringLiteral("lstvwII_Format"), &famII_Format};
    forms::Frame famII_LangCode{*this, QStringLiteral("famII_LangCode"), SSTabIdInfo.Page(4)};
    forms::ComboBox cmbII_LangCode{*this, QStringLiteral("cmbII_LangCode"), &famII_LangCode};
    forms::CommandButton cmdII_LangCodeAdd{*this, QStringLiteral("cmdII_LangCodeAdd"), &famII_LangCode};
    forms::CommandButton cmdII_LangCodeDelete{*this, QStringLiteral("cmdII_LangCodeDelete"), &famII_LangCode};
    forms::ListBox lbxII_LangCode{*this, QStringLiteral("lbxII_LangCode"), &famII_LangCode};
    forms::Frame famResol{*this, QStringLiteral("famResol"), SSTabIdInfo.Page(4)};
    forms::TextBox txtResol{*this, QStringLiteral("txtResol"), &famResol};
    forms::CommandButton cmdResolAdd{*this, QStringLiteral("cmdResolAdd"), &famResol};
    forms::CommandButton cmdResolDelete{*this, QStringLiteral("cmdResolDelete"), &famResol};
    forms::ListBox lbxResol{*this, QStringLiteral("lbxResol"), &famResol};
    forms::Frame famSIIRTCode{*this, QStringLiteral("famSIIRTCode"), SSTabIdInfo.Page(4)};
    forms::ComboBox cmbSIIRTCode{*this, QStringLiteral("cmbSIIRTCode"), &famSIIRTCode};
    forms::CommandButton cmdSIIRTCodeAdd{*this, QStringLiteral("cmdSIIRTCodeAdd"), &famSIIRTCode};
    forms::CommandButton cmdSIIRTCodeDelete{*this, QStringLiteral("cmdSIIRTCodeDelete"), &famSIIRTCode};
    forms::ListBox lbxSIIRTCode{*this, QStringLiteral("lbxSIIRTCode"), &famSIIRTCode};
    forms::Frame famTopicCatCode{*this, QStringLiteral("famTopicCatCode"), SSTabIdInfo.Page(4)};
    forms::ComboBox cmbTopicCatCode{*this, QStringLiteral("cmbTopicCatCode"), &famTopicCatCode};
    forms::CommandButton cmdTopicCatCodeAdd{*this, QStringLiteral("cmdTopicCatCodeAdd"), &famTopicCatCode};
    forms::CommandButton cmdTopicCatCodeDelete{*this, QStringLiteral("cmdTopicCatCodeDelete"), &famTopicCatCode};
    forms::ListBox lbxTopicCatCode{*this, QStringLiteral("lbxTopicCatCode"), &famTopicCatCode};

    // --- Public operations, in the order of the dispatch interface ---
    Q_INVOKABLE void Uctrl_SStab(short tab);
    // The section's part of the editor's wizard: nothing is filled from the project here.
    Q_INVOKABLE void Wizard() {}
    // Counts the records (with reset: current 1 of n, or 0 of 0 without records) and shows the current
    // one.
    Q_INVOKABLE void XMLIDToMetaUI(bool reset = true);
    Q_INVOKABLE void UserControl_Init();
    // 0: the focus to the citation party's individual name; 1: to the point of contact's; else nothing.
    Q_INVOKABLE void init_focus(short which);
    // Tabs 0 and 1 enabled, 2 to 5 disabled.
    Q_INVOKABLE void SStabEnable();
    // Every combo without selection, every text box, list box and list view empty; writes nothing.
    Q_INVOKABLE void ClearControls();

    // The file-search panel on tab 5.
    QWidget* SearchPanel() const { return search_.get(); }

    // --- Handlers ---
    void SSTabIdInfo_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdMoveFirst_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    // Text writers that other procedures run directly, as leaving the box does.
    void txtTitle_LostFocus() { txtTitle.LostFocus.Raise(); }
    void txtAbstract_LostFocus() { txtAbstract.LostFocus.Raise(); }
    void txtCTTRT_OrgName_LostFocus() { CTTRT.txtOrgName.LostFocus.Raise(); }
    void txtIIRT_IdvdName_LostFocus() { IIRT.txtIdvdName.LostFocus.Raise(); }
    void txtIIRT_OrgName_LostFocus() { IIRT.txtOrgName.LostFocus.Raise(); }
    void txtIIRT_Linkage_LostFocus() { IIRT.txtLinkage.LostFocus.Raise(); }

protected:
    void UserControl_Show() override;

private:
    void Captions();
    void Layout();
    void PartyCaptions(Party& party, bool pointOfContact);
    void WireWriters();
    void WireText(forms::TextBox& box, std::vector<QString> path, const QString& group);
    void WireCode(forms::ComboBox& combo, std::vector<QString> path, std::vector<QString> groups, const QString& codeName,
                  short listNo);
    void InitIDInfoControls();
    void SetComboCodeTags();
    void SetListViewHeaders();
    void InitMetaUIControls();
    void IDInfoToMetaUI(const xml::Element& record);
    void CTTRTToMetaUI(const xml::Element& party) { PartyToMetaUI(CTTRT, party); }
    void IIRTToMetaUI(const xml::Element& party) { PartyToMetaUI(IIRT, party); }
    void PartyToMetaUI(Party& party, const xml::Element& element);
    void ExtentToMetaUI(const xml::Element& extent);
    // Enables the controls of one kind of geographic extent element and disables the other's.
    void SwitchGeoKind(bool area);
    void ClearSearchPanel();

    std::unique_ptr<QWidget> search_;
    dispatch::Dispatch searchDispatch_;
    // Set while clearing or showing a record: the writers write nothing.
    bool quiet_ = false;
    bool setUp_ = false;
};
