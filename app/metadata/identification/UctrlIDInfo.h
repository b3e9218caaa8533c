#pragma once

#include "platform/dispatch/Dispatch.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace xml {
class Element;
}
class MeridexExBinding;
namespace db {
class Connection;
class Recordset;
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
    // One record per borehole of the project (in the order they were entered), filled through the
    // section's own controls and handlers; the first record is shown afterwards, also when an error
    // stops the wizard part-way (the error then reaches the caller).
    Q_INVOKABLE void Wizard();
    // Every record into the metadata tables on gOraConn, in one transaction: a failure leaves the
    // tables as they were and reaches the caller (so do a closed connection and an empty gMetadataID).
    Q_INVOKABLE void XMLMetaIDInfoDBUpdate();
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
    // Text writers that other procedures run directly: they write the box's text whether or not it
    // changed (leaving a box writes it only when it changed).
    void txtTitle_LostFocus() { WriteTextField(txtTitle); }
    void txtAbstract_LostFocus() { WriteTextField(txtAbstract); }
    void txtCTTRT_OrgName_LostFocus() { WriteTextField(CTTRT.txtOrgName); }
    void txtIIRT_IdvdName_LostFocus() { WriteTextField(IIRT.txtIdvdName); }
    void txtIIRT_OrgName_LostFocus() { WriteTextField(IIRT.txtOrgName); }
    void txtIIRT_Linkage_LostFocus() { WriteTextField(IIRT.txtLinkage); }

    // The contact lists of the two parties: Add writes the trimmed entry as a new last element of its
    // container and then lists it; Delete removes the element at the selected row and then the row,
    // pruning the emptied container and 연락정보.
    enum ContactKind { kVoice, kFax, kEMail, kDeliveryPt };
    void cmdCTTRT_VoiceAdd_Click() { ContactAdd(CTTRT, kVoice); }
    void cmdCTTRT_VoiceDelete_Click() { ContactDelete(CTTRT, kVoice); }
    void cmdCTTRT_FAXAdd_Click() { ContactAdd(CTTRT, kFax); }
    void cmdCTTRT_FAXDelete_Click() { ContactDelete(CTTRT, kFax); }
    void cmdCTTRT_EMailAdd_Click() { ContactAdd(CTTRT, kEMail); }
    void cmdCTTRT_EMailDelete_Click() { ContactDelete(CTTRT, kEMail); }
    void cmdCTTRT_DeliveryPtAdd_Click() { ContactAdd(CTTRT, kDeliveryPt); }
    void cmdCTTRT_DeliveryPtDelete_Click() { ContactDelete(CTTRT, kDeliveryPt); }
    void cmdIIRT_VoiceAdd_Click() { ContactAdd(IIRT, kVoice); }
    void cmdIIRT_VoiceDelete_Click() { ContactDelete(IIRT, kVoice); }
    void cmdIIRT_FAXAdd_Click() { ContactAdd(IIRT, kFax); }
    void cmdIIRT_FAXDelete_Click() { ContactDelete(IIRT, kFax); }
    void cmdIIRT_EMailAdd_Click() { ContactAdd(IIRT, kEMail); }
    void cmdIIRT_EMailDelete_Click() { ContactDelete(IIRT, kEMail); }
    void cmdIIRT_DeliveryPtAdd_Click() { ContactAdd(IIRT, kDeliveryPt); }
    void cmdIIRT_DeliveryPtDelete_Click() { ContactDelete(IIRT, kDeliveryPt); }
    // Copies the party panel into that party of every record 1 to gIDInfoCnt, then shows the current
    // record again.
    void cmdCTTRT_Entry_Click();
    void cmdIIRT_Entry_Click();
    // Repeated entries of the record.
    void cmdCTTDateAdd_Click();
    void cmdCTTDateDelete_Click();
    void cmdII_FormatAdd_Click();
    void cmdII_FormatDelete_Click();
    void cmdII_LangCodeAdd_Click() { CodeEntryAdd(cmbII_LangCode, lbxII_LangCode, kLangEntry); }
    void cmdII_LangCodeDelete_Click() { CodeEntryDelete(cmbII_LangCode, lbxII_LangCode, kLangEntry); }
    void cmdResolAdd_Click();
    void cmdResolDelete_Click();
    void cmdSIIRTCodeAdd_Click() { CodeEntryAdd(cmbSIIRTCode, lbxSIIRTCode, kRtEntry); }
    void cmdSIIRTCodeDelete_Click() { CodeEntryDelete(cmbSIIRTCode, lbxSIIRTCode, kRtEntry); }
    void cmdTopicCatCodeAdd_Click() { CodeEntryAdd(cmbTopicCatCode, lbxTopicCatCode, kTopicEntry); }
    void cmdTopicCatCodeDelete_Click() { CodeEntryDelete(cmbTopicCatCode, lbxTopicCatCode, kTopicEntry); }
    // The record's bounding box (one at most) and geographic identifiers.
    void cmdGeoBoxAdd_Click();
    void cmdGeoBoxDelete_Click();
    void cmdGeoIDAdd_Click();
    void cmdGeoIDDelete_Click();
    // The extent's elements.
    void cmdGETAdd_Click();
    void cmdGETDelete_Click();
    void cmdGETDesc_GeoIDAdd_Click();
    void cmdGETDesc_GeoIDDelete_Click();
    void cmdTETAdd_Click();
    void cmdTETDelete_Click();
    void cmdVETAdd_Click();
    void cmdVETDelete_Click();
    void optGeoArea_Click() { ChooseGeoKind(true); }
    void optGeoDesc_Click() { ChooseGeoKind(false); }
    // Boxes typed as Bessel TM coordinates, converted through MeridexEx.
    void cmdTMMove_Click();
    void cmdGETTMMove_Click();
    // The MeridexEx library the TM conversions bind (the program's own unless a test names another).
    void UseMeridexEx(const QString& libraryName);

protected:
    void UserControl_Show() override;

private:
    void Captions();
    void Layout();
    void PartyCaptions(Party& party, bool pointOfContact);
    void WireWriters();
    void WireText(forms::TextBox& box, std::vector<QString> path, const QString& group);
    // Runs the box's writer (an error reaches the caller) and clears the box's DataChanged.
    void WriteTextField(forms::TextBox& box);
    void WireCode(forms::ComboBox& combo, std::vector<QString> path, std::vector<QString> groups, const QString& codeName,
                  short listNo);
    void InitIDInfoControls();
    // The record's tabs take input only while there is a current record (gIDInfoIdx of 1 or more).
    void EnableRecordControls();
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

    void WireEntryHandlers();
    struct Contact {
        forms::TextBox& entry;
        forms::ListBox& list;
        QString container;
        QString name;
    };
    static Contact ContactOf(Party& party, ContactKind kind);
    void ContactAdd(Party& party, ContactKind kind);
    void ContactDelete(Party& party, ContactKind kind);
    // Removes every entry of that kind of the party of record n, then the emptied container and
    // 연락정보.
    void RemovePartyListXML(Party& party, ContactKind kind, short record);
    void RemoveCTTRTVoiceXML(short record) { RemovePartyListXML(CTTRT, kVoice, record); }
    void RemoveCTTRTFAXXML(short record) { RemovePartyListXML(CTTRT, kFax, record); }
    void RemoveCTTRTEMailXML(short record) { RemovePartyListXML(CTTRT, kEMail, record); }
    void RemoveCTTRTDeliveryPtXML(short record) { RemovePartyListXML(CTTRT, kDeliveryPt, record); }
    void RemoveIIRTVoiceXML(short record) { RemovePartyListXML(IIRT, kVoice, record); }
    void RemoveIIRTFAXXML(short record) { RemovePartyListXML(IIRT, kFax, record); }
    void RemoveIIRTEMailXML(short record) { RemovePartyListXML(IIRT, kEMail, record); }
    void RemoveIIRTDeliveryPtXML(short record) { RemovePartyListXML(IIRT, kDeliveryPt, record); }
    enum PartyField {
        kIdvdName, kPstName, kOrgName, kRole, kVoices, kFaxes, kCountry, kPostalCode, kAdminArea, kCity, kEMails,
        kDeliveryPts, kLinkage, kFunc
    };
    void PartyEntry(Party& party, const std::vector<PartyField>& order);
    void PartyEntryStep(Party& party, PartyField field);
    enum CodeEntry { kLangEntry, kRtEntry, kTopicEntry };
    void CodeEntryAdd(forms::ComboBox& combo, forms::ListBox& list, CodeEntry entry);
    void CodeEntryDelete(forms::ComboBox& combo, forms::ListBox& list, CodeEntry entry);
    // The extent's geographic elements of one kind: boxes or identifiers.
    static std::vector<xml::Element> GeoElements(const xml::Element& extent, bool boxes);
    void ChooseGeoKind(bool area);
    // Reads the TM fields as numbers and the origin code (1 to 3) of the combo; false, with the message
    // shown, when one is missing.
    void WizardRecords();
    void WizardBox(const db::Recordset& hole);
    // Table record of one record: its row (found by title, records of one title taking the stored rows
    // in id order), its numbered rows, its parties, extent and file-search information.
    void IDInfoDBUpdate(db::Connection& conn, const xml::Element& record, std::map<QString, int>& titlesSeen);
    void CTTRTDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party);
    void IIRTDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party);
    void PartyDBUpdate(db::Connection& conn, const QString& id, const xml::Element& party, const QString& linkTable);
    void ExtentDBUpdate(db::Connection& conn, const QString& id, const xml::Element& extent);
    bool ReadTM(const std::vector<const forms::TextBox*>& fields, const forms::ComboBox& origin, std::vector<double>& values,
                int& originCode);

    std::unique_ptr<QWidget> search_;
    dispatch::Dispatch searchDispatch_;
    // Set while clearing or showing a record: the writers write nothing.
    bool quiet_ = false;
    // The writer of each text field of the record, which WireText makes.
    std::map<forms::TextBox*, std::function<void()>> textWriters_;
    bool setUp_ = false;
    QString meridexExLibrary_;
    std::unique_ptr<MeridexExBinding> meridexEx_;
    // The MeridexEx function of that name; VbError 53 (no library) or 453 (no such function).
    QFunctionPointer MeridexExFunction(const char* name);
    // One point from Bessel TM to GRS80 TM of the same origin (code 1 to 3); false when the library
    // could not convert it. A missing library is VbError 53.
    bool BesselTMToGRS80TM(int origin, double x, double y, double& xo, double& yo);
};
