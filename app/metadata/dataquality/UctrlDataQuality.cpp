/*
 * Ties the data-quality controls to the 데이터품질정보 branch of the metadata document. The constructor
 * gives most controls a fixed element path, and their handlers walk that path at each change to
 * write, or to remove what was emptied. Loading and clearing run the other way with quiet_ set, so
 * the handlers stay silent. A report is meant to hold either a conformance result or quantitative
 * values, which the report tab's click handler and the table writer each enforce. The table writer
 * takes its values from the controls, not from the document.
 */
#include "app/metadata/dataquality/UctrlDataQuality.h"

#include "app/foundation/modGlobal.h"
#include "app/metadata/MetaLayout.h"
#include "app/metadata/MetaElementNames.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/MetaTableWriters.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/modControlMeta.h"

#include <QDate>
#include <vector>

// Built during static initialization, before main runs; it links the class to its tab number.
static const MetaSectionRegistration<UctrlDataQuality> registration(kDataQualityTab);

namespace {

const QString kQuality = QStringLiteral("데이터품질정보");
const QString kReport = QStringLiteral("품질보고");
const QString kResult = QStringLiteral("데이터품질측정결과");
const QString kSpec = QStringLiteral("평가기준문서");
const QString kParty = QStringLiteral("참고자료책임담당자");
const QString kValue = QStringLiteral("자료품질값");

// What an emptied field removes above its element, innermost first.
enum Prune { kNoPrune, kPruneAddress, kPruneOnline, kPrunePhone, kPruneSpec };

// Puts the three fixed steps down to the measurement result in front of the given ones.
// ResultPath({kSpec}) gives four steps ending in 평가기준문서, and ResultPath({}) gives the result
// element's own path.
std::vector<QString> ResultPath(std::initializer_list<QString> below)
{
    std::vector<QString> path{kQuality, kReport, kResult};
    path.insert(path.end(), below);
    return path;
}

// gElmPath is shared with other code, so it is cleared before use, lest old steps end up in front
// of these, and again afterwards, so that none are left behind. Each step asks for the element at
// position 0. Callers write to the returned element without a null check, so it has to be a usable
// one.
xml::Element Walk(const std::vector<QString>& steps)
{
    ClearPathCollection();
    for (const QString& step : steps)
        gElmPath.push_back(clsElmDesc{step, 0});
    const xml::Element element = GetElementByPath(gElmPath);
    ClearPathCollection();
    return element;
}

// Prune A, O or T: the container (주소, 온라인자원 or 전화) of the party when it holds nothing, then
// 연락정보 when it holds nothing; prune of the title: 평가기준문서 when it holds nothing.
void RunPrune(int prune)
{
    if (prune == kNoPrune)
        return;
    // The title sits directly in 평가기준문서, so there is only this one level to look at. Dates or a
    // party still in it keep it alive.
    if (prune == kPruneSpec) {
        RemoveIfEmpty(Walk(ResultPath({kSpec})));
        return;
    }
    const xml::Element info = Walk(ResultPath({kSpec, kParty, kContactInfo}));
    const QString container = prune == kPruneAddress ? kAddress : prune == kPruneOnline ? kOnline : kPhone;
    const xml::Element first = FirstBelow(info, container);
    // The inner container has to be tried first, because 연락정보 cannot become empty while it still
    // holds that container. If the last field of 주소 was removed, 주소 goes, and 연락정보 follows only
    // when it has no phone or online part either.
    RemoveIfEmpty(first);
    RemoveIfEmpty(info);
}

QString SelectedKey(const forms::ComboBox& combo, short listNo)
{
    // The combo counts from zero and the code list from one, so selection 2 reads Item(3). A
    // missing list, no selection or a position past the end of the list gives an empty key.
    const CodeList* list = gCodeLists.ByNumber(listNo);
    const int index = combo.ListIndex();
    return list != nullptr && index >= 0 && index < list->Count() ? list->Item(index + 1).KEY : QString();
}

// A missing element leaves the box as it was instead of emptying it, so old text has to be cleared
// before another document is loaded.
void LoadText(forms::TextBox& box, const xml::Element& above, const QString& name)
{
    const xml::Element element = FirstBelow(above, name);
    if (!element.IsNull())
        box.SetText(element.Text());
}

void LoadCode(forms::ComboBox& combo, const xml::Element& code, short listNo)
{
    // A missing code element leaves the selection alone, whereas an element without attributes is
    // looked up with an empty key. The key is the first attribute, whatever its name.
    if (code.IsNull())
        return;
    const xml::Attribute first = code.FirstAttribute();
    combo.SetListIndex(GetCodeIndex(listNo, first.IsNull() ? QString() : first.Value()));
}

// Deletes the conformance result of the quality row with its reference dates and its party link.
void DeleteConformance(db::Connection& conn, long long dqId)
{
    // The dependent rows must go first. Their statements find the result ids through
    // mtdt_cfmresult, so once that table's rows were deleted, the subqueries would match nothing
    // and the dates and party links would remain.
    conn.Execute(QStringLiteral("delete from mtdt_cr_ctt_date where cfmresultid in "
                                "(select cfmresultid from mtdt_cfmresult where dqid = ?)"),
                 dqId);
    conn.Execute(QStringLiteral("delete from mtdt_cr_ctt_rpsbpt where cfmresultid in "
                                "(select cfmresultid from mtdt_cfmresult where dqid = ?)"),
                 dqId);
    conn.Execute(QStringLiteral("delete from mtdt_cfmresult where dqid = ?"), dqId);
}

void LoadList(forms::ListBox& list, const xml::Element& parent, const QString& name)
{
    // Callers may pass a null parent, as SpecRTToMetaUI does when a contact has no phone element.
    // Entries are appended to those already in the list.
    if (parent.IsNull())
        return;
    for (const xml::Element& element : parent.GetElementsByTagName(name))
        list.AddItem(element.Text());
}

}  // namespace

// All wiring is done once, here. The handlers hold references to member controls and the this
// pointer, which stay valid as long as the section itself.
UctrlDataQuality::UctrlDataQuality(forms::ControlHost& host, const QString& name, QWidget* container)
    : forms::UserControl(host, name, container)
{
    famDQ.SetCaption(QString());
    lblScope.SetCaption(QStringLiteral("데이터품질적용대상(M)"));
    lblLineage.SetCaption(QStringLiteral("품질연혁(C)"));
    famReport.SetCaption(QStringLiteral("품질보고(O)"));
    SSTabReport.SetTabCaption(0, QStringLiteral("적합성결과"));
    SSTabReport.SetTabCaption(1, QStringLiteral("정량적결과"));
    famQTTResult.SetCaption(QStringLiteral("자료품질값(M)"));
    SSTab.SetTabCaption(0, QStringLiteral("적합성결과내용"));
    SSTab.SetTabCaption(1, QStringLiteral("평가기준문서 - 책임담당자(O)"));
    famSpec.SetCaption(QStringLiteral("평가기준문서(M)"));
    lblSpec_Title.SetCaption(QStringLiteral("제목(M)"));
    Spec_CTTDate.SetCaption(QStringLiteral("참고일자(M)"));
    lblSpec_Dt.SetCaption(QStringLiteral("일자(M)"));
    lblSpec_DateTypeCode.SetCaption(QStringLiteral("참고일자유형(M)"));
    famEpnt.SetCaption(QStringLiteral("결과설명(M)"));
    famPass.SetCaption(QStringLiteral("통과여부(M)"));
    famSpecRT.SetCaption(QString());
    lblSpecRT_IdvdName.SetCaption(QStringLiteral("책임자개인명(C)"));
    lblSpecRT_OrgName.SetCaption(QStringLiteral("책임기관명(C)"));
    lblSpecRT_PstName.SetCaption(QStringLiteral("책임자직위명(C)"));
    lblSpecRT_RoleCode.SetCaption(QStringLiteral("책임담당자역할(M)"));
    famSpecRT_Tel.SetCaption(QStringLiteral("전화(O)"));
    lblSpecRT_Voice.SetCaption(QStringLiteral("음성(O)"));
    lblSpecRT_FAX.SetCaption(QStringLiteral("팩스(O)"));
    famSpecRT_Address.SetCaption(QStringLiteral("주소(O)"));
    lblSpecRT_CountryCode.SetCaption(QStringLiteral("국가(O)"));
    lblSpecRT_PostalCode.SetCaption(QStringLiteral("우편번호(O)"));
    lblSpecRT_AdminArea.SetCaption(QStringLiteral("행정구역(O)"));
    lblSpecRT_City.SetCaption(QStringLiteral("도시(O)"));
    lblSpecRT_DeliveryPt.SetCaption(QStringLiteral("세부주소(O)"));
    lblSpecRT_EMail.SetCaption(QStringLiteral("전자우편주소(O)"));
    famSpecRT_OnlineRes.SetCaption(QStringLiteral("온라인자원(O)"));
    lblSpecRT_Linkage.SetCaption(QStringLiteral("연결위치(M)"));
    lblSpecRT_FuncCode.SetCaption(QStringLiteral("획득방법(O)"));
    for (forms::CommandButton* add : {&cmdQTTResultAdd, &cmdSpec_CTTDateAdd, &cmdSpecRT_VoiceAdd, &cmdSpecRT_FAXAdd,
                                      &cmdSpecRT_DeliveryPtAdd, &cmdSpecRT_EMailAdd})
        add->SetCaption(QStringLiteral("추가"));
    for (forms::CommandButton* remove : {&cmdQTTResultDelete, &cmdSpec_CTTDateDelete, &cmdSpecRT_VoiceDelete,
                                         &cmdSpecRT_FAXDelete, &cmdSpecRT_DeliveryPtDelete, &cmdSpecRT_EMailDelete})
        remove->SetCaption(QStringLiteral("삭제"));
    Layout();

    // What each control writes, and where.
    WireCodeCombo(cmbScope, {kQuality, QStringLiteral("데이터품질적용대상")}, QStringLiteral("범위코드"), kScopeCodes,
                  kNoPrune);
    // For a text field, kNoPrune still removes the field's own element when it is emptied; only
    // the containers above it stay.
    WireTextField(txtLineage, {kQuality, QStringLiteral("품질연혁"), QStringLiteral("서술문")}, kNoPrune);
    WireTextField(txtEpnt, {kQuality, kReport, kResult, QStringLiteral("결과설명")}, kNoPrune);
    // An emptied title takes 평가기준문서 with it, provided that no date and no party is left inside.
    WireTextField(txtSpec_Title, {kQuality, kReport, kResult, kSpec, QStringLiteral("제목")}, kPruneSpec);
    WireTextField(txtSpecRT_IdvdName, {kQuality, kReport, kResult, kSpec, kParty, QStringLiteral("책임자개인명")}, kNoPrune);
    WireTextField(txtSpecRT_OrgName, {kQuality, kReport, kResult, kSpec, kParty, QStringLiteral("책임기관명")}, kNoPrune);
    WireTextField(txtSpecRT_PstName, {kQuality, kReport, kResult, kSpec, kParty, QStringLiteral("책임자직위명")}, kNoPrune);
    WireTextField(txtSpecRT_PostalCode,
                  {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress, QStringLiteral("우편번호")},
                  kPruneAddress);
    WireTextField(txtSpecRT_AdminArea,
                  {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress, QStringLiteral("행정구역")},
                  kPruneAddress);
    WireTextField(txtSpecRT_City, {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress, QStringLiteral("도시")},
                  kPruneAddress);
    WireTextField(txtSpecRT_Linkage,
                  {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kOnline, QStringLiteral("연결위치")},
                  kPruneOnline);
    WireCodeCombo(cmbSpecRT_RoleCode, {kQuality, kReport, kResult, kSpec, kParty, QStringLiteral("책임담당자역할")},
                  QStringLiteral("역할코드"), kRoleCodes, kNoPrune);
    WireCodeCombo(cmbSpecRT_CountryCode,
                  {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress, QStringLiteral("국가")},
                  QStringLiteral("국가코드"), kCountryCodes, kPruneAddress);
    WireCodeCombo(cmbSpecRT_FuncCode,
                  {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kOnline, QStringLiteral("획득방법")},
                  QStringLiteral("온라인기능코드"), kFuncCodes, kPruneOnline);
    // The pass flag has its own handler because its value is the position in the combo and not a
    // key from a code list.
    cmbPass.Click = [this] {
        if (quiet_)
            return;
        const xml::Element pass = Walk(ResultPath({QStringLiteral("통과여부")}));
        if (cmbPass.ListIndex() < 0)
            return;
        // 실패 is entry 0 and 성공 entry 1, and that number is what gets stored. ReportToMetaUI reads
        // the same two values back.
        GetValueAttribute(GetOrCreateElement(pass, QStringLiteral("불린속성"), 0))
            .SetValue(QString::number(cmbPass.ListIndex()));
    };
    // The quantitative values hang directly on the result element, which stays in place when the
    // last value is deleted.
    WireList(txtQTTResult, lbxQTTResult, cmdQTTResultAdd, cmdQTTResultDelete, {kQuality, kReport, kResult}, kValue,
             kNoPrune);
    WireList(txtSpecRT_Voice, lbxSpecRT_Voice, cmdSpecRT_VoiceAdd, cmdSpecRT_VoiceDelete,
             {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kPhone}, QStringLiteral("음성"), kPrunePhone);
    WireList(txtSpecRT_FAX, lbxSpecRT_FAX, cmdSpecRT_FAXAdd, cmdSpecRT_FAXDelete,
             {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kPhone}, QStringLiteral("팩스"), kPrunePhone);
    WireList(txtSpecRT_DeliveryPt, lbxSpecRT_DeliveryPt, cmdSpecRT_DeliveryPtAdd, cmdSpecRT_DeliveryPtDelete,
             {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress}, QStringLiteral("세부주소"), kPruneAddress);
    WireList(txtSpecRT_EMail, lbxSpecRT_EMail, cmdSpecRT_EMailAdd, cmdSpecRT_EMailDelete,
             {kQuality, kReport, kResult, kSpec, kParty, kContactInfo, kAddress}, QStringLiteral("전자우편주소"),
             kPruneAddress);
    // A reference date consists of a date and a type, so it cannot use WireList, which handles
    // lists of single texts.
    cmdSpec_CTTDateAdd.Click = [this] { cmdSpec_CTTDateAdd_Click(); };
    cmdSpec_CTTDateDelete.Click = [this] { cmdSpec_CTTDateDelete_Click(); };
    NoteInputOnClick({&cmdSpec_CTTDateAdd, &cmdSpec_CTTDateDelete});
    // The handler does not use the tab number it is passed; it asks the control which tab is in
    // front.
    SSTabReport.Click = [this](int) { SSTabReport_Click(); };
}

// The section fills its tab: the scope and the lineage above the report, whose conformance result
// shows its evaluation document and its party on two inner tabs.
void UctrlDataQuality::Layout()
{
    using namespace meta_layout;
    famDQ.Move(30, 0, 11280, 9150);
    Row(lblScope, cmbScope, kMargin, kFirstRow, 1950, 3000);
    Row(lblLineage, txtLineage, kMargin, kFirstRow + kRowStep, 1950, 8980);
    famReport.Move(90, 1080, 11100, 7980);
    SSTabReport.Move(kMargin, kFirstRow, 10860, 7560);
    // The report's pages are 10800 wide, the inner tabs' pages 10620; frames keep 60 from their page.
    SSTab.Move(60, 60, 10680, 6900);
    // The inner page is 10620 wide; taking 60 off on both sides leaves 10500.
    constexpr int inner = 10500;

    // The evaluation document with its dates, the explanation and the pass flag.
    Row(lblSpec_Title, txtSpec_Title, kMargin, kFirstRow, 800, inner - 2 * kMargin - 850);
    const int dates = PlaceDateList({Spec_CTTDate, lblSpec_Dt, DTPicker, lblSpec_DateTypeCode, cmbSpec_DateTypeCode,
                                     cmdSpec_CTTDateAdd, cmdSpec_CTTDateDelete, lstvwSpec_CTTDate},
                                    kMargin, kFirstRow + kRowStep, inner - 2 * kMargin);
    // The frame's height follows from the height PlaceDateList returns. The explanation and the
    // pass flag are placed from it as well, so a taller date block pushes them down without
    // further changes.
    const int specHeight = kFirstRow + kRowStep + dates + kMargin;
    famSpec.Move(60, 60, inner, specHeight);
    const int single = kFirstRow - 30 + kFieldHeight + kMargin;  // a frame of one field
    txtEpnt.Move(kMargin, kFirstRow - 30, inner - 2 * kMargin, kFieldHeight);
    famEpnt.Move(60, 60 + specHeight + kMargin, inner, single);
    cmbPass.Move(kMargin, kFirstRow - 30, 2000, kFieldHeight);
    famPass.Move(60, 60 + specHeight + kMargin + single + kMargin, 3000, single);

    // The evaluation document's party.
    PlaceParty({famSpecRT,
                lblSpecRT_IdvdName, txtSpecRT_IdvdName, lblSpecRT_OrgName, txtSpecRT_OrgName, lblSpecRT_PstName,
                txtSpecRT_PstName, lblSpecRT_RoleCode, cmbSpecRT_RoleCode,
                famSpecRT_Tel, lblSpecRT_Voice, txtSpecRT_Voice, cmdSpecRT_VoiceAdd, cmdSpecRT_VoiceDelete, lbxSpecRT_Voice,
                lblSpecRT_FAX, txtSpecRT_FAX, cmdSpecRT_FAXAdd, cmdSpecRT_FAXDelete, lbxSpecRT_FAX,
                famSpecRT_Address, lblSpecRT_CountryCode, cmbSpecRT_CountryCode, lblSpecRT_PostalCode, txtSpecRT_PostalCode,
                lblSpecRT_AdminArea, txtSpecRT_AdminArea, lblSpecRT_City, txtSpecRT_City,
                lblSpecRT_DeliveryPt, txtSpecRT_DeliveryPt, cmdSpecRT_DeliveryPtAdd, cmdSpecRT_DeliveryPtDelete,
                lbxSpecRT_DeliveryPt, lblSpecRT_EMail, txtSpecRT_EMail, cmdSpecRT_EMailAdd, cmdSpecRT_EMailDelete,
                lbxSpecRT_EMail,
                famSpecRT_OnlineRes, lblSpecRT_Linkage, txtSpecRT_Linkage, lblSpecRT_FuncCode, cmbSpecRT_FuncCode},
               60, 60, inner);

    // The quantitative values.
    const int bottom = EntryList(nullptr, txtQTTResult, cmdQTTResultAdd, cmdQTTResultDelete, lbxQTTResult, kMargin, kFirstRow,
                                 5760, 0, 2000);
    // EntryList returns a bottom edge that already includes the first row's offset, so only the
    // margin is added, unlike the height of the date block above.
    famQTTResult.Move(60, 60, 6000, bottom + kMargin);
}

// --- Set-up ---

void UctrlDataQuality::UserControl_Init()
{
    // The tags come before the combos are filled: FillCodeCombos receives only the section, and
    // the list numbers are kept in the tags.
    SetComboTags();
    InitMetaUIControls();
    InitReportControls();
}

void UctrlDataQuality::UserControl_Show() { UserControl_Init(); }

void UctrlDataQuality::SetComboTags()
{
    cmbScope.Tag = QString::number(kScopeCodes);
    cmbSpec_DateTypeCode.Tag = QString::number(kDateTypeCodes);
    // The pass combo gets its two entries from InitReportControls, not from a numbered code list.
    cmbPass.Tag = QStringLiteral("0");
    cmbSpecRT_RoleCode.Tag = QString::number(kRoleCodes);
    cmbSpecRT_CountryCode.Tag = QString::number(kCountryCodes);
    cmbSpecRT_FuncCode.Tag = QString::number(kFuncCodes);
}

void UctrlDataQuality::InitMetaUIControls() { FillCodeCombos(*this); }

// The date list's columns and the two pass entries, once: a second set-up adds nothing.
void UctrlDataQuality::InitReportControls()
{
    if (setUp_)
        return;
    setUp_ = true;
    // The column widths are copied from the two input controls, so this relies on Layout having
    // run in the constructor.
    InitListViewColumns(lstvwSpec_CTTDate,
                        {static_cast<short>(DTPicker.Width()), static_cast<short>(cmbSpec_DateTypeCode.Width()), 0});
    // The order of these two entries is part of the stored format: their positions 0 and 1 are
    // written to the document and to the table as the flag.
    cmbPass.AddItem(QStringLiteral("실패"));
    cmbPass.AddItem(QStringLiteral("성공"));
}

// An innerTab of 2 or more leaves the inner tabs as they are. Uctrl_SStab(1, 2), for example,
// brings up the quantitative page and nothing else.
void UctrlDataQuality::Uctrl_SStab(int reportTab, int innerTab)
{
    SSTabReport.SetTab(reportTab);
    if (innerTab < 2)
        SSTab.SetTab(innerTab);
}

void UctrlDataQuality::ClearControls()
{
    // Without the quiet flag, each emptied field would run its handler and remove its element from
    // the document.
    const QuietScope quiet(quiet_);
    ClearSectionControls(*this);
}

// --- Load ---

void UctrlDataQuality::XMLDataQualityToMetaUI()
{
    const xml::Element root = gMetaDoc->DocumentElement();
    if (root.IsNull() || !root.HasChildNodes())
        return;
    const xml::Element quality = FirstBelow(root, kQuality);
    if (quality.IsNull())
        return;
    // Setting a control's value can run its handler, which would write to the very elements being
    // read. The load methods below set no flag of their own and rely on this one.
    const QuietScope quiet(quiet_);
    DQToMetaUI(quality);
}

void UctrlDataQuality::DQToMetaUI(const xml::Element& quality)
{
    // The code lies one level deeper than for the other combos, inside 적용대상, just as the scope's
    // handler writes it.
    LoadCode(cmbScope,
             FirstBelow(FirstBelow(FirstBelow(quality, QStringLiteral("데이터품질적용대상")), QStringLiteral("적용대상")),
                        QStringLiteral("범위코드")),
             kScopeCodes);
    LoadText(txtLineage, FirstBelow(quality, QStringLiteral("품질연혁")), QStringLiteral("서술문"));
    const xml::Element report = FirstBelow(quality, kReport);
    if (!report.IsNull())
        ReportToMetaUI(report);
}

void UctrlDataQuality::ReportToMetaUI(const xml::Element& report)
{
    // Both result kinds are read, whichever the document holds; nothing is removed or chosen
    // between them at load.
    const xml::Element result = FirstBelow(report, kResult);
    if (result.IsNull())
        return;
    const xml::Element criteria = FirstBelow(result, kSpec);
    if (!criteria.IsNull()) {
        LoadText(txtSpec_Title, criteria, QStringLiteral("제목"));
        // Each date element gets a row even when its date or type is missing, because deletion
        // finds the element by its row number.
        for (const xml::Element& date : criteria.GetElementsByTagName(QStringLiteral("참고일자"))) {
            const xml::Element code = FirstBelow(FirstBelow(date, QStringLiteral("참고일자유형")), QStringLiteral("일자유형코드"));
            const xml::Attribute key = code.IsNull() ? xml::Attribute() : code.FirstAttribute();
            AddListViewRow(lstvwSpec_CTTDate, {FirstTextBelow(date, QStringLiteral("일자")),
                                               GetCodeValue(kDateTypeCodes, key.IsNull() ? QString() : key.Value()), QString()});
        }
        const xml::Element party = FirstBelow(criteria, kParty);
        if (!party.IsNull())
            SpecRTToMetaUI(party);
    }
    LoadText(txtEpnt, result, QStringLiteral("결과설명"));
    const xml::Element flag = FirstBelow(FirstBelow(result, QStringLiteral("통과여부")), QStringLiteral("불린속성"));
    if (!flag.IsNull()) {
        // Only "0" (실패) and "1" (성공) name an entry; anything else shows no selection.
        const xml::Attribute value = flag.FirstAttribute();
        const QString text = value.IsNull() ? QString() : value.Value();
        cmbPass.SetListIndex(text == QStringLiteral("0") ? 0 : text == QStringLiteral("1") ? 1 : -1);
    }
    LoadList(lbxQTTResult, result, kValue);
}

void UctrlDataQuality::SpecRTToMetaUI(const xml::Element& party)
{
    LoadText(txtSpecRT_IdvdName, party, QStringLiteral("책임자개인명"));
    LoadText(txtSpecRT_OrgName, party, QStringLiteral("책임기관명"));
    LoadText(txtSpecRT_PstName, party, QStringLiteral("책임자직위명"));
    // The combo's text is never stored in the document: the role, country and function elements
    // each hold a code element whose attribute carries the key.
    LoadCode(cmbSpecRT_RoleCode, FirstBelow(FirstBelow(party, QStringLiteral("책임담당자역할")), QStringLiteral("역할코드")),
             kRoleCodes);
    const xml::Element info = FirstBelow(party, kContactInfo);
    if (info.IsNull())
        return;
    const xml::Element phone = FirstBelow(info, kPhone);
    // The phone element may be missing here; LoadList then adds nothing.
    LoadList(lbxSpecRT_Voice, phone, QStringLiteral("음성"));
    LoadList(lbxSpecRT_FAX, phone, QStringLiteral("팩스"));
    const xml::Element address = FirstBelow(info, kAddress);
    if (!address.IsNull()) {
        LoadCode(cmbSpecRT_CountryCode, FirstBelow(FirstBelow(address, QStringLiteral("국가")), QStringLiteral("국가코드")),
                 kCountryCodes);
        LoadText(txtSpecRT_PostalCode, address, QStringLiteral("우편번호"));
        LoadText(txtSpecRT_AdminArea, address, QStringLiteral("행정구역"));
        LoadText(txtSpecRT_City, address, QStringLiteral("도시"));
        LoadList(lbxSpecRT_DeliveryPt, address, QStringLiteral("세부주소"));
        LoadList(lbxSpecRT_EMail, address, QStringLiteral("전자우편주소"));
    }
    const xml::Element online = FirstBelow(info, kOnline);
    if (!online.IsNull()) {
        LoadText(txtSpecRT_Linkage, online, QStringLiteral("연결위치"));
        LoadCode(cmbSpecRT_FuncCode, FirstBelow(FirstBelow(online, QStringLiteral("획득방법")), QStringLiteral("온라인기능코드")),
                 kFuncCodes);
    }
}

// --- Table record ---

void UctrlDataQuality::XMLMetaDQDBUpdate()
{
    db::Connection& conn = MetaTablesConnection();
    db::Transaction transaction(conn);
    // A metadata record keeps its quality id once it has one, and a new id is drawn only when no
    // row is found. Results hang on this id, so drawing a new one each time would cut them off.
    const db::Recordset quality = conn.Execute(QStringLiteral("select dqid from mtdt_dq where metadataid = ?"), gMetadataID);
    const long long dqId = quality.RecordCount() > 0 ? quality[0].ToInt64()
                                                      : NextMetaId(conn, QStringLiteral("mtdt_dq"), QStringLiteral("dqid"));
    UpsertMetaRow(conn, {QStringLiteral("mtdt_dq"),
                         {{QStringLiteral("dqid"), dqId}},
                         {{QStringLiteral("metadataid"), gMetadataID},
                          {QStringLiteral("scopecode"), SelectedKey(cmbScope, kScopeCodes)},
                          {QStringLiteral("funcode"), txtLineage.Text()}}});
    // The report tab in front decides which kind of result is written. Either method first deletes
    // the rows of the other kind, so the tables end up with one kind only.
    if (SSTabReport.Tab() == 0)
        ConformanceToDB(conn, dqId);
    else if (SSTabReport.Tab() == 1)
        QuantitativeToDB(conn, dqId);
    transaction.Commit();
}

void UctrlDataQuality::ConformanceToDB(db::Connection& conn, long long dqId)
{
    // The quantitative rows go even when no pass flag is chosen; in that case neither kind of
    // result remains for this quality row.
    conn.Execute(QStringLiteral("delete from mtdt_qttresult where dqid = ?"), dqId);
    if (cmbPass.ListIndex() < 0) {
        // Without a pass flag there is no conformance result.
        DeleteConformance(conn, dqId);
        return;
    }
    // An existing result id is used again, because the dates and the party link are stored under
    // it.
    const db::Recordset found = conn.Execute(QStringLiteral("select cfmresultid from mtdt_cfmresult where dqid = ?"), dqId);
    const long long resultId = found.RecordCount() > 0
                                   ? found[0].ToInt64()
                                   : NextMetaId(conn, QStringLiteral("mtdt_cfmresult"), QStringLiteral("cfmresultid"));
    UpsertMetaRow(conn, {QStringLiteral("mtdt_cfmresult"),
                         {{QStringLiteral("cfmresultid"), resultId}},
                         {{QStringLiteral("dqid"), dqId},
                          {QStringLiteral("title"), txtSpec_Title.Text()},
                          {QStringLiteral("epnt"), txtEpnt.Text()},
                          {QStringLiteral("pass"), QString::number(cmbPass.ListIndex())}}});

    // A reference date is numbered by its place among the written dates of its result.
    int dates = 0;
    for (int n = 1; n <= lstvwSpec_CTTDate.ListItems.Count(); ++n) {
        const forms::ListItem row = lstvwSpec_CTTDate.ListItems(n);
        // The row shows the type as text while the table takes the key. A text that yields no key
        // makes the row count as incomplete.
        const QString key = GetCodeKeyByValue(*gCodeLists.ByNumber(kDateTypeCodes), row.SubItems(1));
        if (row.Text().isEmpty() || key.isEmpty())
            continue;
        // Only complete rows are counted, so the ids have no gaps. With three rows of which the
        // second has no date, ids 1 and 2 are written and stored rows from 3 on are deleted below.
        ++dates;
        UpsertMetaRow(conn, {QStringLiteral("mtdt_cr_ctt_date"),
                             {{QStringLiteral("cfmresultid"), resultId}, {QStringLiteral("cr_ctt_dt_id"), dates}},
                             {{QStringLiteral("dt"), row.Text()}, {QStringLiteral("datetypecode"), key}}});
    }
    DeleteMetaRowsAbove(conn, QStringLiteral("mtdt_cr_ctt_date"), QStringLiteral("cfmresultid"), resultId,
                        QStringLiteral("cr_ctt_dt_id"), dates);

    // A party is written only with both a role and a person's name. An organization or address
    // alone is not enough.
    if (cmbSpecRT_RoleCode.ListIndex() < 0 || txtSpecRT_IdvdName.Text().isEmpty())
        return;
    // The values are passed by position, and many are plain texts next to each other, so their
    // order must follow the fields of the party structure.
    const std::int64_t partyId = WriteMetaParty(
        conn, {txtSpecRT_IdvdName.Text(), txtSpecRT_OrgName.Text(), txtSpecRT_PstName.Text(),
               SelectedKey(cmbSpecRT_RoleCode, kRoleCodes), txtSpecRT_City.Text(), txtSpecRT_AdminArea.Text(),
               txtSpecRT_PostalCode.Text(), SelectedKey(cmbSpecRT_CountryCode, kCountryCodes), txtSpecRT_Linkage.Text(),
               SelectedKey(cmbSpecRT_FuncCode, kFuncCodes), ListEntries(lbxSpecRT_Voice), ListEntries(lbxSpecRT_FAX),
               ListEntries(lbxSpecRT_EMail), ListEntries(lbxSpecRT_DeliveryPt)});
    // The link's only key is the result id, so a result has at most one party; writing again
    // replaces the party id.
    UpsertMetaRow(conn, {QStringLiteral("mtdt_cr_ctt_rpsbpt"),
                         {{QStringLiteral("cfmresultid"), resultId}},
                         {{QStringLiteral("rpsbptid"), static_cast<long long>(partyId)}}});
}

void UctrlDataQuality::QuantitativeToDB(db::Connection& conn, long long dqId)
{
    // The conformance result and its dependent rows go first, so that the quality row never
    // commits with both kinds.
    DeleteConformance(conn, dqId);
    int values = 0;
    for (const QString& value : ListEntries(lbxQTTResult)) {
        if (value.isEmpty())
            continue;
        // Empty entries take no number: the list "a", "", "b" is stored as 1 and 2. With no values
        // at all, the count stays 0 and every stored row is deleted afterwards.
        ++values;
        UpsertMetaRow(conn, {QStringLiteral("mtdt_qttresult"),
                             {{QStringLiteral("dqid"), dqId}, {QStringLiteral("qttresultid"), values}},
                             {{QStringLiteral("record"), value}}});
    }
    DeleteMetaRowsAbove(conn, QStringLiteral("mtdt_qttresult"), QStringLiteral("dqid"), dqId, QStringLiteral("qttresultid"),
                        values);
}

// --- Wizard ---

void UctrlDataQuality::Wizard()
{
    // quiet_ is not set here, so the handlers that these calls set off write the values to the
    // document as if a user had entered them.
    cmbScope.SetListIndex(GetCodeIndex(kScopeCodes, QStringLiteral("005")));
    txtLineage.SetText(QStringLiteral("지반조사보고서에서 입력"));
    txtSpec_Title.SetText(QStringLiteral("Borvane DB 평가기준문서"));
    DTPicker.SetValue(QDate::currentDate());
    cmbSpec_DateTypeCode.SetListIndex(GetCodeIndex(kDateTypeCodes, QStringLiteral("001")));
    // The date and its type have to be set before this call, since the handler takes both from the
    // controls and refuses an entry without a type. Each run of the wizard adds one more date.
    cmdSpec_CTTDateAdd_Click();
    txtEpnt.SetText(QStringLiteral("데이터 검수 실시"));
    cmbPass.SetListIndex(1);
}

// --- Report tabs: one result kind at a time ---

void UctrlDataQuality::SSTabReport_Click()
{
    // The click is handled after the switch, so Tab() is the page now in front, and the check
    // looks for data of the other kind. On page 0 it searches for 자료품질값, on the other page for the
    // parts of a conformance result.
    const xml::Element result = Walk(ResultPath({}));
    const QString head = QStringLiteral("하나의 [품질보고]에 [적합성결과]와 [정량적결과]가\r\n동시에 존재할 수 없습니다.\r\n");
    if (SSTabReport.Tab() == 0) {
        if (result.GetElementsByTagName(kValue).empty())
            return;
        // Any answer but OK leaves the document and the controls of the other kind untouched.
        if (forms::MsgBox(head + QStringLiteral("[정량적결과]를 삭제하시겠습니까?"), forms::vbOKCancel,
                          QStringLiteral("확인")) != forms::vbOK)
            return;
        // Position -1 together with true asks for all elements of the name, whereas the date
        // deletion passes one position and false. The list is emptied completely right after, so
        // both sides have to end up with nothing.
        RemoveElementsByTag(-1, result, kValue, true);
        ClearQuantitativeControls();
        return;
    }
    const QStringList conformance{kSpec, QStringLiteral("결과설명"), QStringLiteral("통과여부")};
    // A single one of the three parts is enough to count as a conformance result and to bring up
    // the question.
    size_t count = 0;
    for (const QString& name : conformance)
        count += result.GetElementsByTagName(name).size();
    if (count == 0)
        return;
    if (forms::MsgBox(head + QStringLiteral("[적합성결과]를 삭제하시겠습니까?"), forms::vbOKCancel,
                      QStringLiteral("확인")) != forms::vbOK)
        return;
    // Removing 평가기준문서 takes its title, dates and party along, so these need no steps of their own.
    for (const QString& name : conformance) {
        const xml::Element first = FirstBelow(result, name);
        if (!first.IsNull())
            RemoveNode(first);
    }
    ClearConformanceControls();
}

// The removed kind's controls are emptied without writing: nothing of it comes back.
void UctrlDataQuality::ClearConformanceControls()
{
    const QuietScope quiet(quiet_);
    // These lists have to name every control of the conformance result. One left out would go on
    // showing a value that the document no longer has. The date picker keeps its date, which is
    // only input for the next entry.
    for (forms::TextBox* box : {&txtSpec_Title, &txtEpnt, &txtSpecRT_IdvdName, &txtSpecRT_OrgName, &txtSpecRT_PstName,
                                &txtSpecRT_Voice, &txtSpecRT_FAX, &txtSpecRT_PostalCode, &txtSpecRT_AdminArea,
                                &txtSpecRT_City, &txtSpecRT_EMail, &txtSpecRT_DeliveryPt, &txtSpecRT_Linkage})
        box->SetText(QString());
    for (forms::ComboBox* combo :
         {&cmbSpec_DateTypeCode, &cmbPass, &cmbSpecRT_RoleCode, &cmbSpecRT_CountryCode, &cmbSpecRT_FuncCode})
        combo->SetListIndex(-1);
    lstvwSpec_CTTDate.ListItems.Clear();
    for (forms::ListBox* list : {&lbxSpecRT_Voice, &lbxSpecRT_FAX, &lbxSpecRT_EMail, &lbxSpecRT_DeliveryPt})
        list->Clear();
}

void UctrlDataQuality::ClearQuantitativeControls()
{
    // The removal from the document has already been done by the caller; this empties only the
    // entry field and the list.
    const QuietScope quiet(quiet_);
    txtQTTResult.SetText(QString());
    lbxQTTResult.Clear();
}

// --- Reference dates ---

void UctrlDataQuality::cmdSpec_CTTDateAdd_Click()
{
    // Hyphens are dropped, so a date written as year-month-day is shown and stored as digits
    // without separators.
    const QString date = DTPicker.Text().remove(QLatin1Char('-'));
    const QString type = cmbSpec_DateTypeCode.Text().trimmed();
    if (date.isEmpty() || type.isEmpty()) {
        forms::MsgBox(QStringLiteral("일자 혹은 참고일자유형이 누락되었습니다."), forms::vbOKOnly);
        return;
    }
    // The row and the element are both added at the end, so that row n goes on standing for the
    // n-th 참고일자.
    AddListViewRow(lstvwSpec_CTTDate, {date, type, QString()});
    const xml::Element added = AppendElement(Walk(ResultPath({kSpec})), QStringLiteral("참고일자"), QString());
    GetOrCreateElement(added, QStringLiteral("일자"), 0).SetText(date);
    const xml::Element code = GetOrCreateElement(GetOrCreateElement(added, QStringLiteral("참고일자유형"), 0),
                                                 QStringLiteral("일자유형코드"), 0);
    // The key has to be read before the selection is reset in the next step, since SelectedKey
    // gives an empty text without a selection.
    GetValueAttribute(code).SetValue(SelectedKey(cmbSpec_DateTypeCode, kDateTypeCodes));
    // This combo has no writing handler, so resetting it changes nothing in the document.
    cmbSpec_DateTypeCode.SetListIndex(-1);
}

void UctrlDataQuality::cmdSpec_CTTDateDelete_Click()
{
    const forms::ListItem selected = lstvwSpec_CTTDate.SelectedItem();
    if (selected.IsNothing())
        return;
    // Rows count from one, elements from zero: row 2 removes the date at position 1. The number
    // must be taken while the row still exists.
    const int position = selected.Index() - 1;
    const xml::Element criteria = Walk(ResultPath({kSpec}));
    RemoveElementsByTag(static_cast<short>(position), criteria, QStringLiteral("참고일자"), false);
    lstvwSpec_CTTDate.ListItems.Remove(selected.Index());
    // 평가기준문서 may have held only this date. The test comes after the removal and keeps the element
    // as long as a title, a party or another date is in it.
    RemoveIfEmpty(criteria);
    cmbSpec_DateTypeCode.SetListIndex(-1);
}

// --- Writers ---

void UctrlDataQuality::WireTextField(forms::TextBox& box, std::initializer_list<QString> path, int prune)
{
    // The path is copied because the array behind an initializer list ends with the call that
    // passed it, while the handler runs much later. Capturing the list itself would leave the
    // handler with dangling steps.
    const std::vector<QString> steps(path);
    box.Change = [this, &box, steps, prune] {
        if (quiet_)
            return;
        // The path is walked anew at each change. An element kept from an earlier change could
        // meanwhile have been removed, by pruning or by a switch of the report tab.
        const xml::Element element = Walk(steps);
        const QString text = box.Text();
        if (!text.isEmpty()) {
            element.SetText(text);
            return;
        }
        // The element goes first, because the containers can only be found empty once it is gone.
        // If 도시 was the last entry of 주소, this step removes 도시 and RunPrune then removes 주소.
        RemoveNode(element);
        RunPrune(prune);
    };
}

void UctrlDataQuality::WireCodeCombo(forms::ComboBox& combo, std::initializer_list<QString> path, const QString& codeName,
                                     short listNo, int prune)
{
    // As with the text fields, the handler outlives the initializer list and needs its own copy of
    // the steps.
    const std::vector<QString> steps(path);
    combo.Click = [this, &combo, steps, codeName, listNo, prune] {
        if (quiet_)
            return;
        // The scope writer makes 적용대상 only together with its code.
        const bool scope = codeName == QStringLiteral("범위코드");
        const xml::Element parent = Walk(steps);
        if (combo.ListIndex() >= 0) {
            // For the scope, the code goes into 적용대상, which is made if needed; for the others it
            // goes straight into the element at the end of the path.
            const xml::Element holder = scope ? GetOrCreateElement(parent, QStringLiteral("적용대상"), 0) : parent;
            GetValueAttribute(GetOrCreateElement(holder, codeName, 0)).SetValue(SelectedKey(combo, listNo));
            return;
        }
        // Here kNoPrune means more than for text fields: losing the selection leaves the stored
        // code in the document, so the scope and the role are never removed this way.
        if (prune == kNoPrune)
            return;
        // The whole element, such as 국가 with its 국가코드, is removed, and only then are the
        // containers above it tested.
        RemoveNode(parent);
        RunPrune(prune);
    };
}

// Connects one entry field, its list and its two buttons to the elements called name under the
// parent path. Adding and deleting both use the same path and name, so list and document are
// always addressed alike.
void UctrlDataQuality::WireList(forms::TextBox& entry, forms::ListBox& list, forms::CommandButton& add,
                                forms::CommandButton& remove, std::initializer_list<QString> parentPath,
                                const QString& name, int prune)
{
    // Both handlers keep their own copy of the path, since the initializer list does not last
    // beyond this call. The entry field and the list are members and can be held by reference.
    const std::vector<QString> steps(parentPath);
    add.Click = [&entry, &list, steps, name] { ContactListAdd(entry, list, steps, name); };
    // A party list's container (주소 or 전화), then 연락정보, go when they are left empty.
    const int levels = prune == kNoPrune ? 0 : 2;
    // Of the prune value, only whether it is kNoPrune matters here. The quantitative values pass 0
    // levels and the party lists 2, which covers the container and 연락정보.
    remove.Click = [&entry, &list, steps, name, levels] { ContactListDelete(entry, list, steps, name, levels); };
    NoteInputOnClick({&add, &remove});
}
