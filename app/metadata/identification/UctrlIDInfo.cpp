#include "app/metadata/identification/UctrlIDInfo.h"

#include "app/metadata/MetaLayout.h"
#include "app/metadata/MetaElementNames.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/filesearch/UctrlSearch.h"
#include "app/metadata/modControlMeta.h"
#include "outside/meridexex/MeridexExBinding.h"

#include <QVBoxLayout>
#include <algorithm>
#include <map>

static const MetaSectionRegistration<UctrlIDInfo> registration(kIDInfoTab);

namespace {

const QString kRecord = QStringLiteral("식별정보");
const QString kAdd = QStringLiteral("추가");
const QString kDelete = QStringLiteral("삭제");
constexpr short kMaxRecords = 32767;

bool HasAttribute(const xml::Element& code) { return !code.IsNull() && !code.FirstAttribute().IsNull(); }

// The first element of each name in turn, each below the one before; null when one is missing.
xml::Element FirstPath(xml::Element from, std::initializer_list<QString> names)
{
    for (const QString& name : names)
        from = FirstBelow(from, name);
    return from;
}

void SelectCode(forms::ComboBox& combo, const xml::Element& code, short listNo)
{
    if (HasAttribute(code))
        combo.SetListIndex(GetCodeIndex(listNo, CodeOf(code)));
}

void SetTextOf(forms::TextBox& box, const xml::Element& above, const QString& name)
{
    const xml::Element element = FirstBelow(above, name);
    if (!element.IsNull())
        box.SetText(element.Text());
}

// The layout's view of a party's controls.
meta_layout::Party PartyControls(UctrlIDInfo::Party& p)
{
    return {p.fam,          p.lblIdvdName,     p.txtIdvdName,      p.lblOrgName,          p.txtOrgName,     p.lblPstName,
            p.txtPstName,   p.lblRoleCode,     p.cmbRoleCode,      p.famTel,              p.lblVoice,       p.txtVoice,
            p.cmdVoiceAdd,  p.cmdVoiceDelete,  p.lbxVoice,         p.lblFAX,              p.txtFAX,         p.cmdFAXAdd,
            p.cmdFAXDelete, p.lbxFAX,          p.famAddress,       p.lblCountryCode,      p.cmbCountryCode, p.lblPostalCode,
            p.txtPostalCode, p.lblAdminArea,   p.txtAdminArea,     p.lblCity,             p.txtCity,        p.lblDeliveryPt,
            p.txtDeliveryPt, p.cmdDeliveryPtAdd, p.cmdDeliveryPtDelete, p.lbxDeliveryPt,   p.lblEMail,       p.txtEMail,
            p.cmdEMailAdd,  p.cmdEMailDelete,  p.lbxEMail,         p.famOnlineRes,        p.lblLinkage,     p.txtLinkage,
            p.lblFuncCode,  p.cmbFuncCode};
}

// A bounding box typed as TM coordinates: four rows of label and box, the origin, and the button that
// converts them. Places the frame at (left, top), `width` wide; returns its height.
struct TMEntry {
    forms::Frame& frame;
    forms::Label& lblWest;
    forms::TextBox& txtWest;
    forms::Label& lblEast;
    forms::TextBox& txtEast;
    forms::Label& lblSouth;
    forms::TextBox& txtSouth;
    forms::Label& lblNorth;
    forms::TextBox& txtNorth;
    forms::Label& lblBasicPt;
    forms::ComboBox& cmbBasicPt;
    forms::CommandButton& cmdMove;
};
int PlaceTMEntry(const TMEntry& tm, int left, int top, int width)
{
    using namespace meta_layout;
    constexpr int labelWidth = 950;
    const int fieldWidth = width - 2 * kMargin - labelWidth - 50;
    const int row = Rows({{tm.lblWest, tm.txtWest}, {tm.lblEast, tm.txtEast}, {tm.lblSouth, tm.txtSouth}, {tm.lblNorth, tm.txtNorth},
                          {tm.lblBasicPt, tm.cmbBasicPt}},
                         kMargin, kFirstRow, labelWidth, fieldWidth);
    tm.cmdMove.Move(kMargin + labelWidth + 50, row - 30, kButtonWidth, kFieldHeight);
    const int height = row - 30 + kFieldHeight + kMargin;
    tm.frame.Move(left, top, width, height);
    return height;
}

}  // namespace

UctrlIDInfo::Party::Party(UctrlIDInfo& section, const QString& tag, QWidget* page)
    : fam(section, QStringLiteral("fam") + tag, page),
      lblIdvdName(section, QStringLiteral("lbl") + tag + QStringLiteral("_IdvdName"), &fam),
      txtIdvdName(section, QStringLiteral("txt") + tag + QStringLiteral("_IdvdName"), &fam),
      lblOrgName(section, QStringLiteral("lbl") + tag + QStringLiteral("_OrgName"), &fam),
      txtOrgName(section, QStringLiteral("txt") + tag + QStringLiteral("_OrgName"), &fam),
      lblPstName(section, QStringLiteral("lbl") + tag + QStringLiteral("_PstName"), &fam),
      txtPstName(section, QStringLiteral("txt") + tag + QStringLiteral("_PstName"), &fam),
      lblRoleCode(section, QStringLiteral("lbl") + tag + QStringLiteral("_RoleCode"), &fam),
      cmbRoleCode(section, QStringLiteral("cmb") + tag + QStringLiteral("_RoleCode"), &fam),
      famTel(section, QStringLiteral("fam") + tag + QStringLiteral("_Tel"), &fam),
      lblVoice(section, QStringLiteral("lbl") + tag + QStringLiteral("_Voice"), &famTel),
      txtVoice(section, QStringLiteral("txt") + tag + QStringLiteral("_Voice"), &famTel),
      cmdVoiceAdd(section, QStringLiteral("cmd") + tag + QStringLiteral("_VoiceAdd"), &famTel),
      cmdVoiceDelete(section, QStringLiteral("cmd") + tag + QStringLiteral("_VoiceDelete"), &famTel),
      lbxVoice(section, QStringLiteral("lbx") + tag + QStringLiteral("_Voice"), &famTel),
      lblFAX(section, QStringLiteral("lbl") + tag + QStringLiteral("_FAX"), &famTel),
      txtFAX(section, QStringLiteral("txt") + tag + QStringLiteral("_FAX"), &famTel),
      cmdFAXAdd(section, QStringLiteral("cmd") + tag + QStringLiteral("_FAXAdd"), &famTel),
      cmdFAXDelete(section, QStringLiteral("cmd") + tag + QStringLiteral("_FAXDelete"), &famTel),
      lbxFAX(section, QStringLiteral("lbx") + tag + QStringLiteral("_FAX"), &famTel),
      famAddress(section, QStringLiteral("fam") + tag + QStringLiteral("_Address"), &fam),
      lblCountryCode(section, QStringLiteral("lbl") + tag + QStringLiteral("_CountryCode"), &famAddress),
      cmbCountryCode(section, QStringLiteral("cmb") + tag + QStringLiteral("_CountryCode"), &famAddress),
      lblPostalCode(section, QStringLiteral("lbl") + tag + QStringLiteral("_PostalCode"), &famAddress),
      txtPostalCode(section, QStringLiteral("txt") + tag + QStringLiteral("_PostalCode"), &famAddress),
      lblAdminArea(section, QStringLiteral("lbl") + tag + QStringLiteral("_AdminArea"), &famAddress),
      txtAdminArea(section, QStringLiteral("txt") + tag + QStringLiteral("_AdminArea"), &famAddress),
      lblCity(section, QStringLiteral("lbl") + tag + QStringLiteral("_City"), &famAddress),
      txtCity(section, QStringLiteral("txt") + tag + QStringLiteral("_City"), &famAddress),
      lblDeliveryPt(section, QStringLiteral("lbl") + tag + QStringLiteral("_DeliveryPt"), &famAddress),
      txtDeliveryPt(section, QStringLiteral("txt") + tag + QStringLiteral("_DeliveryPt"), &famAddress),
      cmdDeliveryPtAdd(section, QStringLiteral("cmd") + tag + QStringLiteral("_DeliveryPtAdd"), &famAddress),
      cmdDeliveryPtDelete(section, QStringLiteral("cmd") + tag + QStringLiteral("_DeliveryPtDelete"), &famAddress),
      lbxDeliveryPt(section, QStringLiteral("lbx") + tag + QStringLiteral("_DeliveryPt"), &famAddress),
      lblEMail(section, QStringLiteral("lbl") + tag + QStringLiteral("_EMail"), &famAddress),
      txtEMail(section, QStringLiteral("txt") + tag + QStringLiteral("_EMail"), &famAddress),
      cmdEMailAdd(section, QStringLiteral("cmd") + tag + QStringLiteral("_EMailAdd"), &famAddress),
      cmdEMailDelete(section, QStringLiteral("cmd") + tag + QStringLiteral("_EMailDelete"), &famAddress),
      lbxEMail(section, QStringLiteral("lbx") + tag + QStringLiteral("_EMail"), &famAddress),
      famOnlineRes(section, QStringLiteral("fam") + tag + QStringLiteral("_OnlineRes"), &fam),
      lblLinkage(section, QStringLiteral("lbl") + tag + QStringLiteral("_Linkage"), &famOnlineRes),
      txtLinkage(section, QStringLiteral("txt") + tag + QStringLiteral("_Linkage"), &famOnlineRes),
      lblFuncCode(section, QStringLiteral("lbl") + tag + QStringLiteral("_FuncCode"), &famOnlineRes),
      cmbFuncCode(section, QStringLiteral("cmb") + tag + QStringLiteral("_FuncCode"), &famOnlineRes),
      path(tag == QStringLiteral("CTTRT")
               ? std::vector<QString>{QStringLiteral("참고자료"), QStringLiteral("참고자료책임담당자")}
               : std::vector<QString>{QStringLiteral("공간정보연락처")})
{
}

UctrlIDInfo::UctrlIDInfo(forms::ControlHost& host, const QString& name, QWidget* container)
    : forms::UserControl(host, name, container)
{
    search_ = std::make_unique<UctrlSearch>(*this, QStringLiteral("UctrlSearch"), SSTabIdInfo.Page(5));
    searchDispatch_ = dispatch::Dispatch(search_.get());
    Captions();
    Layout();
    WireWriters();
    WireEntryHandlers();
    SSTabIdInfo.Click = [this](int) { SSTabIdInfo_Click(); };
    cmdAdd.Click = [this] { cmdAdd_Click(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    NoteInputOnClick({&cmdAdd, &cmdDelete});
    cmdMoveFirst.Click = [this] { cmdMoveFirst_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdLast.Click = [this] { cmdLast_Click(); };
    // Select-all on focus.
    for (forms::TextBox* box : {&txtTitle, &txtAbstract, &CTTRT.txtIdvdName, &CTTRT.txtOrgName, &CTTRT.txtPstName,
                                &CTTRT.txtVoice, &CTTRT.txtFAX, &CTTRT.txtPostalCode, &CTTRT.txtAdminArea, &CTTRT.txtCity})
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(static_cast<int>(box->Text().size()));
        };
}

UctrlIDInfo::~UctrlIDInfo() = default;

void UctrlIDInfo::Captions()
{
    famIdInfo.SetCaption(QString());
    for (forms::CommandButton* entry : {&cmdCTTRT_Entry, &cmdIIRT_Entry})
        entry->SetCaption(QStringLiteral("일괄등록"));
    lblIIRT_Entry.SetCaption(QStringLiteral("   공간정보연락처  공간정보책임담당자"));
    lblCTTRT_Entry.SetCaption(QStringLiteral("   식별정보마스터  참고자료책임담당자"));
    cmdMoveFirst.SetCaption(QStringLiteral("┃◀"));
    cmdPrev.SetCaption(QStringLiteral("◀"));
    cmdNext.SetCaption(QStringLiteral("▶"));
    cmdLast.SetCaption(QStringLiteral("▶┃"));
    cmdAdd.SetCaption(QStringLiteral("╋"));
    cmdDelete.SetCaption(QStringLiteral("━"));
    const char* tabs[] = {"식별 정보 마스터", "공간정보연락처(O)", "지리경계(C) / 지리설명(C)", "범위(C)", "자원 기타 정보",
                          "자료구조형태(M)"};
    for (int tab = 0; tab < 6; ++tab)
        SSTabIdInfo.SetTabCaption(tab, QString::fromUtf8(tabs[tab]));

    famCitation.SetCaption(QStringLiteral("참고자료(M)"));
    lblTitle.SetCaption(QStringLiteral("제목(M)"));
    famCTTDate.SetCaption(QStringLiteral("참고일자(M)"));
    lblCTTDate.SetCaption(QStringLiteral("일자(M)"));
    lblDateTypeCode.SetCaption(QStringLiteral("참고일자유형(M)"));
    famETC.SetCaption(QStringLiteral("식별 정보 마스터 기타 정보"));
    lblAbstract.SetCaption(QStringLiteral("요약설명(M)"));
    lblIdInfo_CharsetCode.SetCaption(QStringLiteral("자원문자셋(C)"));
    PartyCaptions(CTTRT, false);
    PartyCaptions(IIRT, true);

    famGeoBox.SetCaption(QStringLiteral("지리경계(C)"));
    lblWest.SetCaption(QStringLiteral("서쪽경계(M)"));
    lblEast.SetCaption(QStringLiteral("동쪽경계(M)"));
    lblSouth.SetCaption(QStringLiteral("남쪽경계(M)"));
    lblNorth.SetCaption(QStringLiteral("북쪽경계(M)"));
    for (forms::Frame* tm : {&famTM, &famGETTM})
        tm->SetCaption(QStringLiteral("TM 좌표로 입력"));
    for (forms::Label* west : {&lblTMWest, &lblGET_TMWest})
        west->SetCaption(QStringLiteral("서쪽좌표"));
    for (forms::Label* east : {&lblTMEast, &lblGET_TMEast})
        east->SetCaption(QStringLiteral("동쪽좌표"));
    for (forms::Label* south : {&lblTMSouth, &lblGET_TMSouth})
        south->SetCaption(QStringLiteral("남쪽좌표"));
    for (forms::Label* north : {&lblTMNorth, &lblGET_TMNorth})
        north->SetCaption(QStringLiteral("북쪽좌표"));
    for (forms::Label* origin : {&lblTMBasicPt, &lblGET_TMBasicPt})
        origin->SetCaption(QStringLiteral("원점"));
    cmdTMMove.SetCaption(QStringLiteral("<-"));
    famGeoDesc.SetCaption(QStringLiteral("지리설명(C)"));
    lblGeoID.SetCaption(QStringLiteral("지리식별자(M)"));

    famET.SetCaption(QString());
    lblET_Desc.SetCaption(QStringLiteral("범위설명(C)"));
    SSTabET.SetTabCaption(0, QStringLiteral("지리범위요소(C)"));
    SSTabET.SetTabCaption(1, QStringLiteral("시간범위요소(C)/수직범위요소(C)"));
    famGET_Type.SetCaption(QString());
    optGeoArea.SetCaption(QStringLiteral("지리영역"));
    optGeoDesc.SetCaption(QStringLiteral("지리설명"));
    famGET_GeoArea.SetCaption(QStringLiteral("지리경계(C)"));
    lblGET_West.SetCaption(QStringLiteral("서쪽경도(M)"));
    lblGET_East.SetCaption(QStringLiteral("동쪽경도(M)"));
    lblGET_South.SetCaption(QStringLiteral("남쪽위도(M)"));
    lblGET_North.SetCaption(QStringLiteral("북쪽위도(M)"));
    cmdGETTMMove.SetCaption(QStringLiteral("▼"));
    famGET_GeoDesc.SetCaption(QStringLiteral("지리설명(C)"));
    lblGETDesc_GeoID.SetCaption(QStringLiteral("지리식별자(M)"));
    famTET.SetCaption(QStringLiteral("시간범위요소(C)"));
    lblTET.SetCaption(QStringLiteral("시간범위(M)"));
    famVET.SetCaption(QStringLiteral("수직범위요소(C)"));
    lblMinValue.SetCaption(QStringLiteral("최소값(M)"));
    lblMaxValue.SetCaption(QStringLiteral("최대값(M)"));
    lblUnitOfM.SetCaption(QStringLiteral("측정단위(M)"));
    lblVertDatum.SetCaption(QStringLiteral("수직기준점(M)"));

    famII_Format.SetCaption(QStringLiteral("자원 포맷(O)"));
    lblII_Format_Name.SetCaption(QStringLiteral("포맷명(M)"));
    lblII_Format_Ver.SetCaption(QStringLiteral("포맷버전(M)"));
    famII_LangCode.SetCaption(QStringLiteral("자원언어(M)"));
    famResol.SetCaption(QStringLiteral("공간해상도(O)"));
    famSIIRTCode.SetCaption(QStringLiteral("공간표현방식(O)"));
    famTopicCatCode.SetCaption(QStringLiteral("주제분류(M)"));

    // Every add button "추가", every delete button "삭제".
    for (forms::Control* control : Controls()) {
        auto* button = dynamic_cast<forms::CommandButton*>(control);
        if (button == nullptr)
            continue;
        if (button->Name().endsWith(QStringLiteral("Add")) && button != &cmdAdd)
            button->SetCaption(kAdd);
        else if (button->Name().endsWith(QStringLiteral("Delete")) && button != &cmdDelete)
            button->SetCaption(kDelete);
    }
}

void UctrlIDInfo::PartyCaptions(Party& party, bool pointOfContact)
{
    party.fam.SetCaption(pointOfContact ? QStringLiteral("공간정보책임담당자(O)") : QStringLiteral("참고자료책임담당자(O)"));
    party.lblIdvdName.SetCaption(QStringLiteral("책임자개인명(C)"));
    party.lblOrgName.SetCaption(QStringLiteral("책임기관명(C)"));
    party.lblPstName.SetCaption(QStringLiteral("책임자직위명(C)"));
    party.lblRoleCode.SetCaption(QStringLiteral("책임담당자역할(M)"));
    party.famTel.SetCaption(QStringLiteral("전화(O)"));
    party.lblVoice.SetCaption(pointOfContact ? QStringLiteral("음성전화정보(O)") : QStringLiteral("음성(O)"));
    party.lblFAX.SetCaption(pointOfContact ? QStringLiteral("FAX정보(O)") : QStringLiteral("팩스(O)"));
    party.famAddress.SetCaption(QStringLiteral("주소(O)"));
    party.lblCountryCode.SetCaption(QStringLiteral("국가(O)"));
    party.lblPostalCode.SetCaption(QStringLiteral("우편번호(O)"));
    party.lblAdminArea.SetCaption(QStringLiteral("행정구역(O)"));
    party.lblCity.SetCaption(QStringLiteral("도시(O)"));
    party.lblDeliveryPt.SetCaption(QStringLiteral("세부주소(O)"));
    party.lblEMail.SetCaption(QStringLiteral("전자우편주소(O)"));
    party.famOnlineRes.SetCaption(QStringLiteral("온라인자원(O)"));
    party.lblLinkage.SetCaption(QStringLiteral("연결위치(M)"));
    party.lblFuncCode.SetCaption(QStringLiteral("획득방법(O)"));
}

// The section fills its tab: the record bar above the tab control, the frames of each tab in it.
void UctrlIDInfo::Layout()
{
    using namespace meta_layout;
    famIdInfo.Move(30, 0, 11280, 9150);
    lblCTTRT_Entry.Move(kMargin, 240, 3300, kLabelHeight);
    cmdCTTRT_Entry.Move(3500, 180, 1100, 360);
    lblIIRT_Entry.Move(kMargin, 240, 3300, kLabelHeight);
    cmdIIRT_Entry.Move(3500, 180, 1100, 360);
    int left = 5200;
    for (forms::Control* button : std::initializer_list<forms::Control*>{&cmdMoveFirst, &cmdPrev})
        button->Move(std::exchange(left, left + 520), 180, 500, 360);
    txtPos.Move(std::exchange(left, left + 720), 180, 700, 360);
    for (forms::Control* button : std::initializer_list<forms::Control*>{&cmdNext, &cmdLast, &cmdAdd, &cmdDelete})
        button->Move(std::exchange(left, left + 520), 180, 500, 360);
    SSTabIdInfo.Move(90, 600, 11100, 8460);
    // The pages are 11000 wide; every frame leaves a margin of 60 to its page.
    constexpr int page = 10800;

    // Tab 0: the citation with its dates and the other information side by side, the party below.
    constexpr int citationWidth = 6780;
    Row(lblTitle, txtTitle, kMargin, kFirstRow, 800, citationWidth - 2 * kMargin - 850);
    const int dates = PlaceDateList({famCTTDate, lblCTTDate, DTPicker, lblDateTypeCode, cmbDateTypeCode, cmdCTTDateAdd,
                                     cmdCTTDateDelete, lstvwCTTDate},
                                    kMargin, kFirstRow + kRowStep, citationWidth - 2 * kMargin);
    const int citationHeight = kFirstRow + kRowStep + dates + kMargin;
    famCitation.Move(60, 60, citationWidth, citationHeight);
    constexpr int etcWidth = page - citationWidth - kMargin;
    Rows({{lblAbstract, txtAbstract}, {lblIdInfo_CharsetCode, cmbIdInfo_CharsetCode}}, kMargin, kFirstRow, 1300,
         etcWidth - 2 * kMargin - 1350);
    famETC.Move(60 + citationWidth + kMargin, 60, etcWidth, kFirstRow + kRowStep + kFieldHeight + kMargin);
    PlaceParty(PartyControls(CTTRT), 60, 60 + citationHeight + kMargin, page);

    // Tab 1: the point of contact.
    PlaceParty(PartyControls(IIRT), 60, 60, page);

    // Tab 2: the bounding box with its TM entry at the right, the geographic identifiers below.
    constexpr int boxField = 1400, tmWidth = 3240;
    int bottom = Columns({{lblWest, txtWest}, {lblEast, txtEast}, {lblSouth, txtSouth}, {lblNorth, txtNorth}}, cmdGeoBoxAdd,
                         cmdGeoBoxDelete, lstvwGeoBox, kMargin, kFirstRow, boxField, 1500);
    int tmHeight = PlaceTMEntry({famTM, lblTMWest, txtTMWest, lblTMEast, txtTMEast, lblTMSouth, txtTMSouth, lblTMNorth, txtTMNorth,
                                 lblTMBasicPt, cmbTMBasicPt, cmdTMMove},
                                page - kMargin - tmWidth, 240, tmWidth);
    int frameHeight = std::max(bottom, 240 + tmHeight) + kMargin;
    famGeoBox.Move(60, 60, page, frameHeight);
    bottom = EntryList(&lblGeoID, txtGeoID, cmdGeoIDAdd, cmdGeoIDDelete, lbxGeoID, kMargin, kFirstRow, 6000, 1300, 1000);
    famGeoDesc.Move(60, 60 + frameHeight + kMargin, page, bottom + kMargin);

    // Tab 3: the extent's description above its two tabs.
    Row(lblET_Desc, txtET_Desc, kMargin, kFirstRow, 1300, page - 2 * kMargin - 1350);
    SSTabET.Move(kMargin, kFirstRow + kRowStep + 20, page - 2 * kMargin, 6980);
    famET.Move(60, 60, page, kFirstRow + kRowStep + 20 + 6980 + kMargin);
    constexpr int extentPage = page - 2 * kMargin - 180;
    optGeoArea.Move(kMargin, 120, 1400, 300);
    optGeoDesc.Move(1700, 120, 1400, 300);
    famGET_Type.Move(60, 60, 3400, 540);
    bottom = Columns({{lblGET_West, txtGET_West}, {lblGET_East, txtGET_East}, {lblGET_South, txtGET_South}, {lblGET_North, txtGET_North}},
                     cmdGETAdd, cmdGETDelete, lstvwGETBox, kMargin, kFirstRow, boxField, 1500);
    constexpr int getTmWidth = 2800;
    tmHeight = PlaceTMEntry({famGETTM, lblGET_TMWest, txtGET_TMWest, lblGET_TMEast, txtGET_TMEast, lblGET_TMSouth, txtGET_TMSouth,
                             lblGET_TMNorth, txtGET_TMNorth, lblGET_TMBasicPt, cmbGET_TMBasicPt, cmdGETTMMove},
                            extentPage - kMargin - getTmWidth, 240, getTmWidth);
    frameHeight = std::max(bottom, 240 + tmHeight) + kMargin;
    famGET_GeoArea.Move(60, 660, extentPage, frameHeight);
    bottom = EntryList(&lblGETDesc_GeoID, txtGETDesc_GeoID, cmdGETDesc_GeoIDAdd, cmdGETDesc_GeoIDDelete, lbxGETDesc_GeoID,
                       kMargin, kFirstRow, 6000, 1300, 1000);
    famGET_GeoDesc.Move(60, 660 + frameHeight + kMargin, extentPage, bottom + kMargin);
    bottom = EntryList(&lblTET, txtTET, cmdTETAdd, cmdTETDelete, lbxTET, kMargin, kFirstRow, 6000, 1300, 1000);
    famTET.Move(60, 60, extentPage, bottom + kMargin);
    const int vetTop = 60 + bottom + kMargin + kMargin;
    bottom = Columns({{lblMinValue, txtMinValue}, {lblMaxValue, txtMaxValue}, {lblUnitOfM, txtUnitOfM}, {lblVertDatum, txtVertDatum}},
                     cmdVETAdd, cmdVETDelete, lstvwVET, kMargin, kFirstRow, boxField, 1500);
    famVET.Move(60, vetTop, extentPage, bottom + kMargin);

    // Tab 4: the formats across the top, the four lists of codes and resolutions in two rows below.
    bottom = Columns({{lblII_Format_Name, txtII_Format_Name}, {lblII_Format_Ver, txtII_Format_Ver}}, cmdII_FormatAdd,
                     cmdII_FormatDelete, lstvwII_Format, kMargin, kFirstRow, 3000, 1000);
    famII_Format.Move(60, 60, page, bottom + kMargin);
    const int gridTop = 60 + bottom + kMargin + kMargin;
    constexpr int half = (page - kMargin) / 2;
    struct CodeFrame {
        forms::Frame& frame;
        forms::Control& entry;
        forms::CommandButton& add;
        forms::CommandButton& remove;
        forms::Control& list;
    };
    const CodeFrame grid[] = {{famII_LangCode, cmbII_LangCode, cmdII_LangCodeAdd, cmdII_LangCodeDelete, lbxII_LangCode},
                              {famResol, txtResol, cmdResolAdd, cmdResolDelete, lbxResol},
                              {famSIIRTCode, cmbSIIRTCode, cmdSIIRTCodeAdd, cmdSIIRTCodeDelete, lbxSIIRTCode},
                              {famTopicCatCode, cmbTopicCatCode, cmdTopicCatCodeAdd, cmdTopicCatCodeDelete, lbxTopicCatCode}};
    for (size_t i = 0; i < std::size(grid); ++i) {
        const CodeFrame& f = grid[i];
        const int height = EntryList(nullptr, f.entry, f.add, f.remove, f.list, kMargin, kFirstRow, half - 2 * kMargin, 0, 1200) + kMargin;
        f.frame.Move(60 + static_cast<int>(i % 2) * (half + kMargin), gridTop + static_cast<int>(i / 2) * (height + kMargin), half,
                     height);
    }

    // Tab 5: the file-search panel fills its page.
    auto* fill = new QVBoxLayout(SSTabIdInfo.Page(5));
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(search_.get());
}

// --- Writers ---

void UctrlIDInfo::WireWriters()
{
    WireText(txtTitle, {QStringLiteral("참고자료"), QStringLiteral("제목")}, QString());
    WireText(txtAbstract, {QStringLiteral("요약설명")}, QString());
    WireText(txtET_Desc, {QStringLiteral("범위"), QStringLiteral("범위설명")}, QString());
    WireCode(cmbIdInfo_CharsetCode, {QStringLiteral("자원문자셋")}, {}, QStringLiteral("문자셋코드"), kCharsetCodes);
    for (Party* party : {&CTTRT, &IIRT}) {
        const std::vector<QString>& p = party->path;
        auto below = [&p](std::initializer_list<QString> steps) {
            std::vector<QString> path = p;
            path.insert(path.end(), steps);
            return path;
        };
        WireText(party->txtIdvdName, below({QStringLiteral("책임자개인명")}), QString());
        WireText(party->txtOrgName, below({QStringLiteral("책임기관명")}), QString());
        WireText(party->txtPstName, below({QStringLiteral("책임자직위명")}), QString());
        WireText(party->txtPostalCode, below({kContactInfo, QStringLiteral("우편번호")}), kAddress);
        WireText(party->txtAdminArea, below({kContactInfo, QStringLiteral("행정구역")}), kAddress);
        WireText(party->txtCity, below({kContactInfo, QStringLiteral("도시")}), kAddress);
        WireText(party->txtLinkage, below({kContactInfo, QStringLiteral("연결위치")}), kOnline);
        WireCode(party->cmbRoleCode, below({QStringLiteral("책임담당자역할")}), {}, QStringLiteral("역할코드"), kRoleCodes);
        WireCode(party->cmbCountryCode, below({kContactInfo}), {kAddress, QStringLiteral("국가")}, QStringLiteral("국가코드"),
                 kCountryCodes);
        WireCode(party->cmbFuncCode, below({kContactInfo}), {kOnline, QStringLiteral("획득방법")},
                 QStringLiteral("온라인기능코드"), kFuncCodes);
    }
}

// A plain field walks down to its leaf; a grouped one (group 주소 or 온라인자원) walks to 연락정보, the
// last step of its path being the leaf below the group. An empty text removes the leaf, and a grouped
// field then prunes its group and 연락정보 when they are left empty.
//
// Leaving a box writes it only when its text changed since the box showed the document (a box the focus
// merely passes through writes nothing); an error is told to the user and leaves the box marked as
// changed, so that leaving it again tries again.
void UctrlIDInfo::WireText(forms::TextBox& box, std::vector<QString> path, const QString& group)
{
    box.LostFocus = [this, &box] {
        if (quiet_ || gIDInfoIdx < 1 || !box.DataChanged())
            return;
        RunMetaCommand([this, &box] { WriteTextField(box); });
    };
    textWriters_[&box] = [this, &box, path, group] {
        if (quiet_ || gIDInfoIdx < 1)
            return;
        const QString text = box.Text();
        if (group.isEmpty()) {
            const xml::Element leaf = ResolveRecordPath(path);
            if (text.isEmpty())
                RemoveNode(leaf);
            else
                leaf.SetText(text);
            return;
        }
        const xml::Element info = ResolveRecordPath(std::vector<QString>(path.begin(), path.end() - 1));
        const xml::Element holder = GetOrCreateElement(info, group, 0);
        const xml::Element leaf = GetOrCreateElement(holder, path.back(), 0);
        if (!text.isEmpty()) {
            leaf.SetText(text);
            return;
        }
        RemoveNode(leaf);
        RemoveIfEmpty(holder);
        RemoveIfEmpty(info);
    };
}

void UctrlIDInfo::WriteTextField(forms::TextBox& box)
{
    textWriters_.at(&box)();
    box.SetDataChanged(false);
}

void UctrlIDInfo::WireCode(forms::ComboBox& combo, std::vector<QString> path, std::vector<QString> groups,
                           const QString& codeName, short listNo)
{
    combo.Click = [this, &combo, path, groups, codeName, listNo] {
        if (quiet_ || gIDInfoIdx < 1)
            return;
        xml::Element parent = ResolveRecordPath(path);
        for (const QString& group : groups)
            parent = GetOrCreateElement(parent, group, 0);
        const CodeList* list = gCodeLists.ByNumber(listNo);
        const int index = combo.ListIndex();
        if (index < 0 || list == nullptr || index >= list->Count())
            return;
        GetValueAttribute(GetOrCreateElement(parent, codeName, 0)).SetValue(list->Item(index + 1).KEY);
    };
}

// --- Set-up ---

void UctrlIDInfo::UserControl_Init()
{
    InitIDInfoControls();
    searchDispatch_.Invoke(QStringLiteral("UserControl_Init"));
    SSTabIdInfo_Click();
    EnableRecordControls();
}

void UctrlIDInfo::UserControl_Show()
{
    InitIDInfoControls();
    SSTabIdInfo_Click();
    EnableRecordControls();
}

// Every writer of the record does nothing while there is no current record, so its controls take no
// input then: text typed there would be shown but never reach the document.
void UctrlIDInfo::EnableRecordControls() { SSTabIdInfo.SetEnabled(gIDInfoIdx >= 1); }

// Once: a second set-up would list every code and column again.
void UctrlIDInfo::InitIDInfoControls()
{
    if (setUp_)
        return;
    setUp_ = true;
    SetComboCodeTags();
    SetListViewHeaders();
    InitMetaUIControls();
}

void UctrlIDInfo::SetComboCodeTags()
{
    const std::pair<forms::ComboBox*, short> tags[] = {
        {&cmbII_LangCode, kLangCodes},          {&cmbIdInfo_CharsetCode, kCharsetCodes},
        {&CTTRT.cmbRoleCode, kRoleCodes},       {&IIRT.cmbRoleCode, kRoleCodes},
        {&CTTRT.cmbCountryCode, kCountryCodes}, {&IIRT.cmbCountryCode, kCountryCodes},
        {&CTTRT.cmbFuncCode, kFuncCodes},       {&IIRT.cmbFuncCode, kFuncCodes},
        {&cmbTMBasicPt, kTmBasicPtCodes},       {&cmbGET_TMBasicPt, kTmBasicPtCodes},
        {&cmbTopicCatCode, kTopicCatCodes},     {&cmbSIIRTCode, kRtCodes},
        {&cmbDateTypeCode, kDateTypeCodes},
    };
    for (const auto& [combo, listNo] : tags)
        combo->Tag = QString::number(listNo);
}

void UctrlIDInfo::SetListViewHeaders()
{
    auto widths = [](std::initializer_list<const forms::Control*> controls) {
        std::vector<short> result;
        for (const forms::Control* control : controls)
            result.push_back(static_cast<short>(control->Width()));
        result.push_back(0);  // the last element gives no column
        return result;
    };
    InitListViewColumns(lstvwGeoBox, widths({&txtWest, &txtEast, &txtSouth, &txtNorth}));
    InitListViewColumns(lstvwGETBox, widths({&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North}));
    InitListViewColumns(lstvwVET, widths({&txtMinValue, &txtMaxValue, &txtUnitOfM, &txtVertDatum}));
    InitListViewColumns(lstvwII_Format, widths({&txtII_Format_Name, &txtII_Format_Ver}));
    InitListViewColumns(lstvwCTTDate, widths({&DTPicker, &cmbDateTypeCode}));
}

void UctrlIDInfo::InitMetaUIControls() { FillCodeCombos(*this); }

void UctrlIDInfo::SSTabIdInfo_Click()
{
    const int tab = SSTabIdInfo.Tab();
    lblCTTRT_Entry.SetVisible(tab == 0);
    cmdCTTRT_Entry.SetVisible(tab == 0);
    lblIIRT_Entry.SetVisible(tab == 1);
    cmdIIRT_Entry.SetVisible(tab == 1);
}

void UctrlIDInfo::Uctrl_SStab(short tab) { SSTabIdInfo.SetTab(tab); }

void UctrlIDInfo::init_focus(short which)
{
    if (which == 0)
        CTTRT.txtIdvdName.SetFocus();
    else if (which == 1)
        IIRT.txtIdvdName.SetFocus();
}

void UctrlIDInfo::SStabEnable()
{
    for (int tab = 0; tab < 6; ++tab)
        SSTabIdInfo.SetTabEnabled(tab, tab < 2);
}

void UctrlIDInfo::ClearControls()
{
    const QuietScope quiet(quiet_);
    ClearSectionControls(*this);
}

void UctrlIDInfo::ClearSearchPanel() { searchDispatch_.Invoke(QStringLiteral("ClearControls")); }

// --- Records ---

void UctrlIDInfo::XMLIDToMetaUI(bool reset)
{
    const xml::Element root = gMetaDoc->DocumentElement();
    const std::vector<xml::Element> records = root.GetElementsByTagName(kRecord);
    const auto count = static_cast<short>(std::min<size_t>(records.size(), kMaxRecords));
    if (reset) {
        gIDInfoIdx = std::min<short>(1, count);
        gIDInfoCnt = count;
    }
    EnableRecordControls();
    if (gIDInfoIdx >= 1 && gIDInfoIdx <= count) {
        IDInfoToMetaUI(records[static_cast<size_t>(gIDInfoIdx - 1)]);
        return;
    }
    // No current record, or one not written yet: nothing to show.
    ClearControls();
    ClearSearchPanel();
    if (gIDInfoIdx >= 1)
        txtPos.SetText(QString::number(gIDInfoIdx));
}

void UctrlIDInfo::cmdAdd_Click()
{
    if (gIDInfoCnt >= kMaxRecords)
        return;
    gIDInfoCnt = static_cast<short>(std::max<short>(gIDInfoCnt, 0) + 1);
    gIDInfoIdx = gIDInfoCnt;
    EnableRecordControls();
    ClearControls();
    ClearSearchPanel();
    txtPos.SetText(QString::number(gIDInfoIdx));
}

void UctrlIDInfo::cmdDelete_Click()
{
    if (gIDInfoIdx < 1)
        return;
    const xml::Element root = gMetaDoc->DocumentElement();
    const size_t position = static_cast<size_t>(gIDInfoIdx - 1);
    const std::vector<xml::Element> records = root.GetElementsByTagName(kRecord);
    // A record added but not written yet is only dropped.
    if (position < records.size())
        RemoveElementsByTag(static_cast<short>(position), root, kRecord, false);
    gIDInfoCnt = static_cast<short>(std::max(0, gIDInfoCnt - 1));
    if (gIDInfoIdx > 1)
        --gIDInfoIdx;
    if (gIDInfoCnt == 0)
        gIDInfoIdx = 0;
    XMLIDToMetaUI(false);
}

void UctrlIDInfo::cmdMoveFirst_Click()
{
    if (gIDInfoCnt < 1)
        return;
    gIDInfoIdx = 1;
    XMLIDToMetaUI(false);
}

void UctrlIDInfo::cmdPrev_Click()
{
    if (gIDInfoIdx <= 1)
        return;
    --gIDInfoIdx;
    XMLIDToMetaUI(false);
}

void UctrlIDInfo::cmdNext_Click()
{
    if (gIDInfoCnt <= gIDInfoIdx)
        return;
    ++gIDInfoIdx;
    XMLIDToMetaUI(false);
}

void UctrlIDInfo::cmdLast_Click()
{
    if (gIDInfoCnt < 1)
        return;
    gIDInfoIdx = gIDInfoCnt;
    XMLIDToMetaUI(false);
}

// --- Showing a record ---

void UctrlIDInfo::IDInfoToMetaUI(const xml::Element& record)
{
    const QuietScope quiet(quiet_);
    ClearControls();
    txtPos.SetText(QString::number(gIDInfoIdx));

    const xml::Element citation = FirstBelow(record, QStringLiteral("참고자료"));
    if (!citation.IsNull()) {
        SetTextOf(txtTitle, citation, QStringLiteral("제목"));
        for (const xml::Element& date : citation.GetElementsByTagName(QStringLiteral("참고일자"))) {
            const xml::Element code = FirstPath(date, {QStringLiteral("참고일자유형"), QStringLiteral("일자유형코드")});
            AddListViewRow(lstvwCTTDate, {FirstTextBelow(date, QStringLiteral("일자")),
                                          HasAttribute(code) ? GetCodeValue(kDateTypeCodes, CodeOf(code)) : QString(), QString()});
        }
        const xml::Element party = FirstBelow(citation, QStringLiteral("참고자료책임담당자"));
        if (!party.IsNull())
            CTTRTToMetaUI(party);
    }
    SetTextOf(txtAbstract, record, QStringLiteral("요약설명"));
    SelectCode(cmbIdInfo_CharsetCode, FirstPath(record, {QStringLiteral("자원문자셋"), QStringLiteral("문자셋코드")}),
               kCharsetCodes);
    const xml::Element contact = FirstBelow(record, QStringLiteral("공간정보연락처"));
    if (!contact.IsNull())
        IIRTToMetaUI(contact);
    for (const xml::Element& format : record.GetElementsByTagName(QStringLiteral("자원포맷")))
        AddListViewRow(lstvwII_Format, {FirstTextBelow(format, QStringLiteral("포맷명")),
                                        FirstTextBelow(format, QStringLiteral("포맷버전")), QString()});
    // One line per group whose code element has a code: the code's shown text.
    auto codeLines = [&record](const QString& group, const QString& codeName, short listNo, forms::ListBox& list) {
        for (const xml::Element& element : record.GetElementsByTagName(group)) {
            const xml::Element code = FirstBelow(element, codeName);
            if (HasAttribute(code))
                list.AddItem(GetCodeValue(listNo, CodeOf(code)));
        }
    };
    codeLines(QStringLiteral("공간표현방식"), QStringLiteral("공간표현방식코드"), kRtCodes, lbxSIIRTCode);
    for (const xml::Element& resolution : record.GetElementsByTagName(QStringLiteral("공간해상도"))) {
        const xml::Element denominator = FirstPath(resolution, {QStringLiteral("상응스케일"), QStringLiteral("분모")});
        if (!denominator.IsNull())
            lbxResol.AddItem(denominator.Text());
    }
    codeLines(QStringLiteral("자원언어"), QStringLiteral("언어코드"), kLangCodes, lbxII_LangCode);
    codeLines(QStringLiteral("주제분류"), QStringLiteral("주제분류코드"), kTopicCatCodes, lbxTopicCatCode);
    const xml::Element extent = FirstBelow(record, QStringLiteral("범위"));
    if (!extent.IsNull())
        ExtentToMetaUI(extent);
    for (const xml::Element& box : record.GetElementsByTagName(QStringLiteral("지리경계")))
        AddListViewRow(lstvwGeoBox, {FirstTextBelow(box, QStringLiteral("서쪽경계경도")),
                                     FirstTextBelow(box, QStringLiteral("동쪽경계경도")),
                                     FirstTextBelow(box, QStringLiteral("남쪽경계위도")),
                                     FirstTextBelow(box, QStringLiteral("북쪽경계위도")), QString()});
    for (const xml::Element& description : record.GetElementsByTagName(QStringLiteral("지리설명"))) {
        const xml::Element id = FirstPath(description, {QStringLiteral("지리식별자"), QStringLiteral("식별코드")});
        if (!id.IsNull())
            lbxGeoID.AddItem(id.Text());
    }
    const xml::Element dataStruct = FirstBelow(record, QStringLiteral("자료구조형태"));
    if (dataStruct.IsNull())
        ClearSearchPanel();
    else
        searchDispatch_.Invoke(QStringLiteral("DataStructToMetaUI"), {QVariant::fromValue(dataStruct)});
    MarkTextBoxesShown(*this);
}

void UctrlIDInfo::PartyToMetaUI(Party& party, const xml::Element& element)
{
    SetTextOf(party.txtIdvdName, element, QStringLiteral("책임자개인명"));
    SetTextOf(party.txtOrgName, element, QStringLiteral("책임기관명"));
    SetTextOf(party.txtPstName, element, QStringLiteral("책임자직위명"));
    SelectCode(party.cmbRoleCode, FirstPath(element, {QStringLiteral("책임담당자역할"), QStringLiteral("역할코드")}), kRoleCodes);
    const xml::Element info = FirstBelow(element, kContactInfo);
    if (info.IsNull())
        return;
    const xml::Element phone = FirstBelow(info, kPhone);
    if (!phone.IsNull()) {
        for (const xml::Element& voice : phone.GetElementsByTagName(QStringLiteral("음성")))
            party.lbxVoice.AddItem(voice.Text());
        for (const xml::Element& fax : phone.GetElementsByTagName(QStringLiteral("팩스")))
            party.lbxFAX.AddItem(fax.Text());
    }
    const xml::Element address = FirstBelow(info, kAddress);
    if (!address.IsNull()) {
        SelectCode(party.cmbCountryCode, FirstPath(address, {QStringLiteral("국가"), QStringLiteral("국가코드")}), kCountryCodes);
        SetTextOf(party.txtPostalCode, address, QStringLiteral("우편번호"));
        SetTextOf(party.txtAdminArea, address, QStringLiteral("행정구역"));
        SetTextOf(party.txtCity, address, QStringLiteral("도시"));
        for (const xml::Element& point : address.GetElementsByTagName(QStringLiteral("세부주소")))
            party.lbxDeliveryPt.AddItem(point.Text());
        for (const xml::Element& mail : address.GetElementsByTagName(QStringLiteral("전자우편주소")))
            party.lbxEMail.AddItem(mail.Text());
    }
    const xml::Element online = FirstBelow(info, kOnline);
    if (!online.IsNull()) {
        SetTextOf(party.txtLinkage, online, QStringLiteral("연결위치"));
        SelectCode(party.cmbFuncCode, FirstPath(online, {QStringLiteral("획득방법"), QStringLiteral("온라인기능코드")}),
                   kFuncCodes);
    }
}

void UctrlIDInfo::ExtentToMetaUI(const xml::Element& extent)
{
    SetTextOf(txtET_Desc, extent, QStringLiteral("범위설명"));
    const QStringList corners{QStringLiteral("서쪽경계경도"), QStringLiteral("동쪽경계경도"), QStringLiteral("남쪽경계위도"),
                              QStringLiteral("북쪽경계위도")};
    int lastKind = 0;  // 1 box, 2 identifier
    for (const xml::Element& element : extent.GetElementsByTagName(QStringLiteral("지리범위요소"))) {
        const bool box = std::any_of(corners.begin(), corners.end(),
                                     [&element](const QString& name) { return !FirstBelow(element, name).IsNull(); });
        if (box) {
            QStringList row;
            for (const QString& name : corners)
                row << FirstTextBelow(element, name);
            row << QString();
            AddListViewRow(lstvwGETBox, row);
            lastKind = 1;
        }
        const xml::Element identifier = FirstBelow(element, QStringLiteral("지리식별자"));
        if (!identifier.IsNull()) {
            const xml::Element code = FirstBelow(identifier, QStringLiteral("식별코드"));
            if (!code.IsNull())
                lbxGETDesc_GeoID.AddItem(code.Text());
            lastKind = 2;
        }
    }
    // The option of the last geographic element's kind, without asking anything.
    if (lastKind != 0) {
        (lastKind == 1 ? optGeoArea : optGeoDesc).SetValue(true);
        SwitchGeoKind(lastKind == 1);
    }
    for (const xml::Element& temporal : extent.GetElementsByTagName(QStringLiteral("시간범위요소"))) {
        const xml::Element range = FirstBelow(temporal, QStringLiteral("시간범위"));
        if (!range.IsNull())
            lbxTET.AddItem(range.Text());
    }
    for (const xml::Element& vertical : extent.GetElementsByTagName(QStringLiteral("수직범위요소")))
        AddListViewRow(lstvwVET, {FirstTextBelow(vertical, QStringLiteral("최소값")), FirstTextBelow(vertical, QStringLiteral("최대값")),
                                  FirstTextBelow(vertical, QStringLiteral("측정단위")),
                                  FirstTextBelow(vertical, QStringLiteral("수직기준점")), QString()});
}

void UctrlIDInfo::SwitchGeoKind(bool area)
{
    for (forms::Control* control : std::initializer_list<forms::Control*>{&txtGETDesc_GeoID, &lbxGETDesc_GeoID,
                                                                           &cmdGETDesc_GeoIDAdd, &cmdGETDesc_GeoIDDelete})
        control->SetEnabled(!area);
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North, &lstvwGETBox,
                                                &cmdGETAdd, &cmdGETDelete, &cmdGETTMMove})
        control->SetEnabled(area);
}
