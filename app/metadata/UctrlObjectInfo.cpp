/*
 * Keeps the controls of the object information tab and the shared gMetaDoc in step.
 * XMLMetaObjectToMetaUI copies the document into the controls; after that the Change and Click
 * handlers wired in the constructor write edits back to their elements. The flags loading_ and
 * clearing_ tell those handlers that a change comes from the section itself and not from the user.
 * Wizard sets defaults through the same controls, so its values reach the document by the same
 * handlers. XMLMetaObjectToDBUpdate stores what the controls hold, not what the document holds, so
 * the controls must be loaded or filled before it runs.
 */
#include "app/metadata/UctrlObjectInfo.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/MetaDefaults.h"
#include "app/metadata/MetaElementNames.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/MetaTableWriters.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/modControlMeta.h"
#include "platform/vb/VbRuntime.h"

#include <QDate>
#include <QRegularExpression>

// Built during static initialization, so the factory for this tab is in place before the editor
// window makes its sections.
static const MetaSectionRegistration<UctrlObjectInfo> registration(kObjectInfoTab);

namespace {

// Element names shared by the loading code and the handlers that write. Both sides must use the
// same text, or a value written here would not be found on the next load.
const QString kContact = QStringLiteral("메타데이터연락정보");
const QString kCoordinate = QStringLiteral("좌표계정보");
const QString kOrigin = QStringLiteral("원점");
// The origin combo's Tag while it holds "tmbasicpt.code" or "utmbasicpt.code".
const QString kTmOrigins = QStringLiteral("6");
// The code below reaches this list as gCodeLists.utmBasicPt and not through ByNumber; the tag
// records which of the two origin lists the combo's index refers to.
const QString kUtmOrigins = QStringLiteral("7");

// A label and its field in one row of a frame.
void Row(forms::Label& label, forms::Control& field, const QString& caption, double left, double top, double width,
         double labelWidth = 2300)
{
    // The field starts 50 after the label and 30 above it. With left 120, top 300 and the default
    // label width, the field stands at 2470, 270; at width 2800 it ends at 5270, clear of the
    // second column at 5600.
    label.SetCaption(caption);
    label.Move(left, top, labelWidth, 255);
    field.Move(left + labelWidth + 50, top - 30, width, 315);
}

// The KEY of the code combo's selected entry of the list; empty without a selection.
QString SelectedKey(const forms::ComboBox& combo, const CodeList& list)
{
    // ListIndex counts from 0 and Item from 1, so index 0 reads Item(1). The combo must hold the
    // entries of this same list in the same order, otherwise the key belongs to another entry.
    const int index = combo.ListIndex();
    return index >= 0 && index < list.Count() ? list.Item(index + 1).KEY : QString();
}

// Selects the position of the code element's value in the list (none when absent).
void LoadCode(forms::ComboBox& combo, const xml::Element& element, short listNo)
{
    // A missing element leaves the combo as it is, which differs from a code missing in the list:
    // that one removes the selection.
    if (element.IsNull())
        return;
    combo.SetListIndex(GetCodeIndex(listNo, CodeOf(element)));
}

// Shows the element's text. When the element is missing the box keeps its text, so values of an
// earlier document stay visible unless ClearControls ran before the load.
void LoadText(forms::TextBox& box, const xml::Element& parent, const QString& name)
{
    const xml::Element element = FirstBelow(parent, name);
    if (!element.IsNull())
        box.SetText(element.Text());
}

// Appends the texts in document order, duplicates included. The list is not emptied first: loading
// twice without ClearControls in between would show the entries twice.
void LoadList(forms::ListBox& list, const xml::Element& parent, const QString& name)
{
    if (parent.IsNull())
        return;
    for (const xml::Element& element : parent.GetElementsByTagName(name))
        list.AddItem(element.Text());
}

// Sets a flag for the life of a scope.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    // Runs on early returns and exceptions too, so a failed load cannot leave the handlers muted.
    // It sets false and does not restore the former value; a second scope on the same flag inside
    // the first would end the protection early. Copying is deleted for the same reason.
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};

}  // namespace

// Lays out the frames first, then wires the handlers, then marks the list buttons as user input.
// The combos get no entries here; that is left to UserControl_Init.
UctrlObjectInfo::UctrlObjectInfo(forms::ControlHost& host, const QString& name, QWidget* container)
    : UserControl(host, name, container)
{
    // Positions count from the enclosing frame, which is why 120, 300 recurs. The three outer
    // frames are stacked: this one ends at 60 + 2000 = 2060 and the next starts at 2150, which
    // ends at 7450 before the last starts at 7550.
    famMetadataMaster.SetCaption(QStringLiteral("메타데이터 개체셋 정보 마스터"));
    famMetadataMaster.Move(120, 60, 11100, 2000);
    Row(lblFieldID, txtFieldID, QStringLiteral("메타데이터파일식별자(O)"), 120, 300, 2800);
    Row(lblLangCode, cmbLangCode, QStringLiteral("메타데이터언어(C)"), 5600, 300, 2800);
    Row(lblCharsetCode, cmbCharsetCode, QStringLiteral("메타데이터문자셋(C)"), 120, 700, 2800);
    Row(lblDateStamp, DTPicker, QStringLiteral("메타데이터생성일자(M)"), 5600, 700, 2800);
    Row(lblMtdtStdName, txtMtdtStdName, QStringLiteral("메타데이터표준명(O)"), 120, 1100, 2800);
    Row(lblMtdtStdVer, txtMtdtStdVer, QStringLiteral("메타데이터표준버전(O)"), 5600, 1100, 2800);
    Row(lblHrchyLevel, cmbHrchyLevel, QStringLiteral("메타데이터적용계층대상(C)"), 120, 1500, 2800);
    Row(lblHrchyLevelName, txtHrchyLevelName, QStringLiteral("메타데이터적용계층대상명(C)"), 5600, 1500, 2800);

    famMtdtContact.SetCaption(QStringLiteral("메타데이터 연락 정보(M)"));
    famMtdtContact.Move(120, 2150, 11100, 5300);
    Row(lblIdvdName, txtIdvdName, QStringLiteral("책임자개인명(C)"), 120, 300, 2600);
    Row(lblOrgName, txtOrgName, QStringLiteral("책임기관명(C)"), 120, 700, 2600);
    Row(lblPstName, txtPstName, QStringLiteral("책임자직위명(C)"), 120, 1100, 2600);
    Row(lblRoleCode, cmbRoleCode, QStringLiteral("책임담당자역할(M)"), 120, 1500, 2600);
    // Three frames inside the contact frame: telephone on the left, address and online resource on
    // the right. The address frame ends at 240 + 3900 = 4140, just above the online frame at 4200;
    // a taller one would cover it.
    famTel.SetCaption(QStringLiteral("전화(O)"));
    famTel.Move(120, 1950, 5200, 3200);
    famAddress.SetCaption(QStringLiteral("주소(O)"));
    famAddress.Move(5450, 240, 5500, 3900);
    famOnlineRes.SetCaption(QStringLiteral("온라인자원(O)"));
    famOnlineRes.Move(5450, 4200, 5500, 1000);
    // The narrower label leaves room for the two buttons. The box spans 1320 to 3320 and the
    // delete button ends at 4840, inside the 5200 wide frame; with the default label width it
    // would end at 5990.
    Row(lblVoice, txtVoice, QStringLiteral("음성(O)"), 120, 300, 2000, 1150);
    lbxVoice.Move(120, 650, 3800, 800);
    Row(lblFAX, txtFAX, QStringLiteral("팩스(O)"), 120, 1650, 2000, 1150);
    lbxFAX.Move(120, 2000, 3800, 800);
    Row(lblCountryCode, cmbCountryCode, QStringLiteral("국가(O)"), 120, 300, 2000);
    Row(lblPostalCode, txtPostalCode, QStringLiteral("우편번호(O)"), 120, 650, 2000);
    Row(lblAdminArea, txtAdminArea, QStringLiteral("행정구역(O)"), 120, 1000, 2000);
    Row(lblCity, txtCity, QStringLiteral("도시(O)"), 120, 1350, 2000);
    Row(lblEMail, txtEMail, QStringLiteral("전자우편주소(O)"), 120, 1700, 1400);
    lbxEMail.Move(120, 2050, 3900, 600);
    Row(lblDeliveryPt, txtDeliveryPt, QStringLiteral("세부주소(O)"), 120, 2800, 1400);
    lbxDeliveryPt.Move(120, 3150, 3900, 600);
    Row(lblLinkage, txtLinkage, QStringLiteral("연결위치(M)"), 120, 300, 3850, 1300);
    Row(lblFuncCode, cmbFuncCode, QStringLiteral("획득방법(O)"), 120, 650, 3850, 1300);
    // Holds references, so the loop places the section's own controls.
    struct ListButtons {
        forms::CommandButton& add;
        forms::CommandButton& remove;
        forms::TextBox& entry;
    };
    // spnVoiceDelete and txtEMailDelete are command buttons like the others, whatever their
    // prefixes suggest.
    for (const ListButtons& buttons : {ListButtons{cmdVoiceAdd, spnVoiceDelete, txtVoice}, ListButtons{cmdFAXAdd, cmdFAXDelete, txtFAX},
                                       ListButtons{cmdEMailAdd, txtEMailDelete, txtEMail},
                                       ListButtons{cmdDeliveryPtAdd, cmdDeliveryPtDelete, txtDeliveryPt}}) {
        buttons.add.SetCaption(QStringLiteral("추가"));
        buttons.remove.SetCaption(QStringLiteral("삭제"));
        // The buttons are placed from the entry box, so the Row calls above must come first. The
        // delete button's offset of 820 is a gap of 60, the add button's width of 700 and another
        // gap of 60.
        buttons.add.Move(buttons.entry.Left() + buttons.entry.Width() + 60, buttons.entry.Top(), 700, 315);
        buttons.remove.Move(buttons.entry.Left() + buttons.entry.Width() + 820, buttons.entry.Top(), 700, 315);
    }

    Frame3.SetCaption(QStringLiteral("메타데이터 좌표계 정보(C)"));
    Frame3.Move(120, 7550, 11100, 1200);
    Row(lblEllipCode, cmbEllipCode, QStringLiteral("타원체(M)"), 120, 300, 2800);
    Row(lblGSTCode, cmbGSTCode, QStringLiteral("좌표계(M)"), 5600, 300, 2800);
    Row(lblBasicPtCode, cmbBasicPtCode, QStringLiteral("원점(M)"), 120, 700, 2800);

    // What each control writes, and where.
    WireTextField(txtFieldID, {QStringLiteral("메타데이터파일식별자")});
    WireTextField(txtMtdtStdName, {QStringLiteral("메타데이터표준명")});
    WireTextField(txtMtdtStdVer, {QStringLiteral("메타데이터표준버전")});
    // A path runs from the outermost element to the one that takes the text. The contact's names
    // lie directly below kContact, while the address and online fields below pass through
    // kContactInfo as well.
    WireTextField(txtIdvdName, {kContact, QStringLiteral("책임자개인명")});
    WireTextField(txtOrgName, {kContact, QStringLiteral("책임기관명")});
    WireTextField(txtPstName, {kContact, QStringLiteral("책임자직위명")});
    WireTextField(txtPostalCode, {kContact, kContactInfo, kAddress, QStringLiteral("우편번호")});
    WireTextField(txtAdminArea, {kContact, kContactInfo, kAddress, QStringLiteral("행정구역")});
    WireTextField(txtCity, {kContact, kContactInfo, kAddress, QStringLiteral("도시")});
    WireTextField(txtLinkage, {kContact, kContactInfo, kOnline, QStringLiteral("연결위치")});
    // For a code the path ends at the parent element; the code element named next sits inside it
    // and carries the key in its value attribute.
    WireCodeCombo(cmbLangCode, {QStringLiteral("메타데이터언어")}, QStringLiteral("언어코드"), kLangCodes);
    WireCodeCombo(cmbCharsetCode, {QStringLiteral("메타데이터문자셋")}, QStringLiteral("문자셋코드"), kCharsetCodes);
    WireCodeCombo(cmbRoleCode, {kContact, QStringLiteral("책임담당자역할")}, QStringLiteral("역할코드"), kRoleCodes);
    WireCodeCombo(cmbCountryCode, {kContact, kContactInfo, kAddress, QStringLiteral("국가")}, QStringLiteral("국가코드"),
                  kCountryCodes);
    WireCodeCombo(cmbFuncCode, {kContact, kContactInfo, kOnline, QStringLiteral("획득방법")}, QStringLiteral("온라인기능코드"),
                  kFuncCodes);
    WireCodeCombo(cmbEllipCode, {kCoordinate, QStringLiteral("타원체")}, QStringLiteral("타원체코드"), kEllipCodes);
    // These controls need handlers of their own: the level name is trimmed and creates nothing
    // when emptied, and the coordinate system and the origin depend on each other.
    cmbHrchyLevel.Click = [this] { cmbHrchyLevel_Click(); };
    txtHrchyLevelName.Change = [this] { txtHrchyLevelName_Change(); };
    cmbGSTCode.Click = [this] { cmbGSTCode_Click(); };
    cmbBasicPtCode.Click = [this] { cmbBasicPtCode_Click(); };
    DTPicker.Change = [this] { DTPicker_Change(); };
    // The entry boxes beside the lists have no Change handler. Text typed there reaches the
    // document when its add button is pressed.
    cmdVoiceAdd.Click = [this] { cmdVoiceAdd_Click(); };
    spnVoiceDelete.Click = [this] { spnVoiceDelete_Click(); };
    cmdFAXAdd.Click = [this] { cmdFAXAdd_Click(); };
    cmdFAXDelete.Click = [this] { cmdFAXDelete_Click(); };
    cmdEMailAdd.Click = [this] { cmdEMailAdd_Click(); };
    txtEMailDelete.Click = [this] { txtEMailDelete_Click(); };
    cmdDeliveryPtAdd.Click = [this] { cmdDeliveryPtAdd_Click(); };
    cmdDeliveryPtDelete.Click = [this] { cmdDeliveryPtDelete_Click(); };
    // Wizard calls the add handlers directly, without the clicked signal, so its defaults are not
    // noted as user input.
    NoteInputOnClick({&cmdVoiceAdd, &spnVoiceDelete, &cmdFAXAdd, &cmdFAXDelete, &cmdEMailAdd, &txtEMailDelete,
                      &cmdDeliveryPtAdd, &cmdDeliveryPtDelete});
}

// --- Set-up ---

void UctrlObjectInfo::UserControl_Init()
{
    // The tags come first because FillCodeCombos receives the section alone, without list numbers.
    SetComboTags();
    InitMetaUIControls();
}

// Repeats the whole set-up, so SetComboTags has to cope with an origin combo that already carries
// a chosen list.
void UctrlObjectInfo::UserControl_Show() { UserControl_Init(); }

void UctrlObjectInfo::SetComboTags()
{
    // Each number must be the one the combo's handler, load and table writer use, since they turn
    // positions into keys with that list. The origin combo is not in the table because its list
    // depends on the coordinate system.
    const std::pair<forms::ComboBox*, short> tags[] = {
        {&cmbLangCode, kLangCodes},       {&cmbCharsetCode, kCharsetCodes}, {&cmbHrchyLevel, kScopeCodes},
        {&cmbRoleCode, kRoleCodes},       {&cmbCountryCode, kCountryCodes}, {&cmbFuncCode, kFuncCodes},
        {&cmbEllipCode, kEllipCodes},     {&cmbGSTCode, kGstCodes}};
    for (const auto& [combo, listNo] : tags)
        combo->Tag = QString::number(listNo);
    // The origin combo keeps the list a coordinate system chose for it.
    if (cmbBasicPtCode.Tag != kTmOrigins && cmbBasicPtCode.Tag != kUtmOrigins)
        cmbBasicPtCode.Tag = QString::number(kTmBasicPtCodes);
}

void UctrlObjectInfo::InitMetaUIControls() { FillCodeCombos(*this); }

void UctrlObjectInfo::ClearControls()
{
    // Emptying a text box raises its Change handler. With the flag set, the handler ignores the
    // empty text; without it, clearing the screen would also empty the elements of the open
    // document.
    const FlagScope clearing(clearing_);
    ClearSectionControls(*this);
}

// --- Load ---

void UctrlObjectInfo::XMLMetaObjectToMetaUI()
{
    // gMetaDoc must be set before this is called. A document with no root, or with an empty one,
    // leaves the controls untouched.
    const xml::Element root = gMetaDoc->DocumentElement();
    if (root.IsNull() || !root.HasChildNodes())
        return;
    // Set before the first control changes, so the text and code handlers do not write back what
    // was just read. It stays set through the early returns below.
    const FlagScope loading(loading_);
    LoadText(txtFieldID, root, QStringLiteral("메타데이터파일식별자"));
    LoadCode(cmbLangCode, FirstBelow(FirstBelow(root, QStringLiteral("메타데이터언어")), QStringLiteral("언어코드")), kLangCodes);
    LoadCode(cmbCharsetCode, FirstBelow(FirstBelow(root, QStringLiteral("메타데이터문자셋")), QStringLiteral("문자셋코드")),
             kCharsetCodes);
    const xml::Element date = FirstBelow(root, QStringLiteral("메타데이터생성일자"));
    if (!date.IsNull()) {
        // yyyymmdd or yyyy-mm-dd; a text that is no date leaves the picker as it is.
        const QString text = date.Text().trimmed();
        // Stays empty when neither pattern fits, and the picker is then skipped.
        QString dashed;
        if (QRegularExpression(QStringLiteral("^\\d{8}$")).match(text).hasMatch())
            dashed = FormatDate8(text);
        else if (QRegularExpression(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}$")).match(text).hasMatch())
            dashed = text;
        // The patterns check the shape alone: 2023-02-30 fits the second one and is turned away
        // here by isValid(). The single M and d take one or two digits, so 2023-2-3 and 2023-02-03
        // give the same day.
        if (!dashed.isEmpty() && QDate::fromString(dashed, QStringLiteral("yyyy-M-d")).isValid())
            DTPicker.SetValue(QDate::fromString(dashed, QStringLiteral("yyyy-M-d")));
    }
    LoadText(txtMtdtStdName, root, QStringLiteral("메타데이터표준명"));
    LoadText(txtMtdtStdVer, root, QStringLiteral("메타데이터표준버전"));
    // The combo can show one level. When the document has several, each usable one replaces the
    // selection before it, so the last one stays.
    for (const xml::Element& level : root.GetElementsByTagName(QStringLiteral("메타데이터적용계층대상"))) {
        const xml::Element scope = FirstBelow(level, QStringLiteral("범위코드"));
        // A scope code without an attribute is passed over, which keeps the selection made by an
        // earlier level.
        if (!scope.IsNull() && !scope.FirstAttribute().IsNull())
            LoadCode(cmbHrchyLevel, scope, kScopeCodes);
    }
    LoadText(txtHrchyLevelName, root, QStringLiteral("메타데이터적용계층대상명"));

    const xml::Element contact = FirstBelow(root, kContact);
    // A missing contact skips this block and does not return, because the coordinate system
    // further down must still be loaded.
    if (!contact.IsNull()) {
        LoadText(txtIdvdName, contact, QStringLiteral("책임자개인명"));
        LoadText(txtOrgName, contact, QStringLiteral("책임기관명"));
        LoadText(txtPstName, contact, QStringLiteral("책임자직위명"));
        LoadCode(cmbRoleCode, FirstBelow(FirstBelow(contact, QStringLiteral("책임담당자역할")), QStringLiteral("역할코드")), kRoleCodes);
        const xml::Element info = FirstBelow(contact, kContactInfo);
        if (!info.IsNull()) {
            // Needs no null check of its own: LoadList returns at once for a null parent.
            const xml::Element phone = FirstBelow(info, kPhone);
            LoadList(lbxVoice, phone, QStringLiteral("음성"));
            LoadList(lbxFAX, phone, QStringLiteral("팩스"));
            const xml::Element address = FirstBelow(info, kAddress);
            if (!address.IsNull()) {
                LoadCode(cmbCountryCode, FirstBelow(FirstBelow(address, QStringLiteral("국가")), QStringLiteral("국가코드")),
                         kCountryCodes);
                LoadText(txtPostalCode, address, QStringLiteral("우편번호"));
                LoadText(txtAdminArea, address, QStringLiteral("행정구역"));
                LoadText(txtCity, address, QStringLiteral("도시"));
                LoadList(lbxDeliveryPt, address, QStringLiteral("세부주소"));
                // The e-mail addresses are read from the address element, the same parent the
                // e-mail buttons write to, and not from the telephone element.
                LoadList(lbxEMail, address, QStringLiteral("전자우편주소"));
            }
            const xml::Element online = FirstBelow(info, kOnline);
            if (!online.IsNull()) {
                LoadText(txtLinkage, online, QStringLiteral("연결위치"));
                LoadCode(cmbFuncCode, FirstBelow(FirstBelow(online, QStringLiteral("획득방법")), QStringLiteral("온라인기능코드")),
                         kFuncCodes);
            }
        }
    }

    const xml::Element coordinate = FirstBelow(root, kCoordinate);
    if (coordinate.IsNull())
        return;
    LoadCode(cmbEllipCode, FirstBelow(FirstBelow(coordinate, QStringLiteral("타원체")), QStringLiteral("타원체코드")), kEllipCodes);
    // The coordinate system's click fills the origin list before the origin is chosen.
    LoadCode(cmbGSTCode, FirstBelow(FirstBelow(coordinate, QStringLiteral("좌표계")), QStringLiteral("좌표계코드")), kGstCodes);
    const xml::Element origin = FirstBelow(coordinate, kOrigin);
    // Without a selected coordinate system the origin list is empty, so there is no position to
    // choose.
    if (origin.IsNull() || cmbGSTCode.ListIndex() < 0)
        return;
    const QString system = CodeNametoValue(QStringLiteral("cmbGSTCode"), cmbGSTCode.Text());
    // Must pick the same list as ReflectGSTtoBasicPtUI, because the index found here is applied to
    // the entries that method added. A system other than "2" or "3" has no origin list and the
    // origin is left unselected.
    const CodeList* origins = system == QStringLiteral("2")   ? gCodeLists.ByNumber(kTmBasicPtCodes)
                              : system == QStringLiteral("3") ? &gCodeLists.utmBasicPt
                                                              : nullptr;
    // The origin is looked up by the element's own text, unlike the other codes, which go through
    // CodeOf; cmbBasicPtCode_Click stores it as text.
    if (origins)
        cmbBasicPtCode.SetListIndex(FindCodeIndex(*origins, origin.Text()));
}

// --- Coordinate system and origin ---

QString UctrlObjectInfo::CodeNametoValue(const QString& controlName, const QString& shownText) const
{
    // Goes from the shown VALUE to its KEY, the reverse of what the name suggests, and knows one
    // combo. Another control name or a text not in the list gives an empty string; of two entries
    // with the same text the first one counts.
    if (controlName != QStringLiteral("cmbGSTCode"))
        return QString();
    for (const clsCode& code : gCodeLists.ByNumber(kGstCodes)->Entries())
        if (code.VALUE == shownText)
            return code.KEY;
    return QString();
}

void UctrlObjectInfo::ReflectGSTtoBasicPtUI()
{
    // Emptied before anything else, so origins of the former system cannot remain when no system
    // is selected or the new one has no origin list.
    cmbBasicPtCode.Clear();
    if (cmbGSTCode.ListIndex() < 0)
        return;
    // Key "2" fills the combo with the TM origins and sets the tag to "6"; key "3" takes the UTM
    // origins and "7". For another key the tag keeps its value, but the list is empty, so no
    // origin can be selected and read through the wrong list.
    const QString system = CodeNametoValue(QStringLiteral("cmbGSTCode"), cmbGSTCode.Text());
    const CodeList* origins = nullptr;
    if (system == QStringLiteral("2")) {
        origins = gCodeLists.ByNumber(kTmBasicPtCodes);
        cmbBasicPtCode.Tag = kTmOrigins;
    } else if (system == QStringLiteral("3")) {
        origins = &gCodeLists.utmBasicPt;
        cmbBasicPtCode.Tag = kUtmOrigins;
    }
    if (origins)
        for (const clsCode& code : origins->Entries())
            cmbBasicPtCode.AddItem(code.VALUE);
}

void UctrlObjectInfo::cmbGSTCode_Click()
{
    // Comes before the loading_ check on purpose: the load selects the system and then relies on
    // this call to have filled the origin list.
    ReflectGSTtoBasicPtUI();
    if (loading_)
        return;
    const xml::Element system = ResolvePath({kCoordinate, QStringLiteral("좌표계")});
    // Stores the key, not the shown text; the load looks for it in this same attribute.
    if (cmbGSTCode.ListIndex() >= 0)
        GetValueAttribute(GetOrCreateElement(system, QStringLiteral("좌표계코드"), 0))
            .SetValue(SelectedKey(cmbGSTCode, *gCodeLists.ByNumber(kGstCodes)));
}

void UctrlObjectInfo::cmbBasicPtCode_Click()
{
    if (loading_)
        return;
    const xml::Element origin = ResolvePath({kCoordinate, kOrigin});
    // This child lasts while no origin is selected. Once one is, the SetText below replaces it
    // with the origin key.
    if (cmbGSTCode.ListIndex() >= 0)
        GetValueAttribute(GetOrCreateElement(origin, QStringLiteral("좌표계코드"), 0))
            .SetValue(SelectedKey(cmbGSTCode, *gCodeLists.ByNumber(kGstCodes)));
    if (cmbBasicPtCode.ListIndex() < 0)
        return;
    // Writing the origin's text replaces its children: the origin key stands alone.
    if (cmbBasicPtCode.Tag == kTmOrigins)
        origin.SetText(SelectedKey(cmbBasicPtCode, *gCodeLists.ByNumber(kTmBasicPtCodes)));
    else if (cmbBasicPtCode.Tag == kUtmOrigins)
        origin.SetText(SelectedKey(cmbBasicPtCode, gCodeLists.utmBasicPt));
}

// --- Fields ---

void UctrlObjectInfo::WireTextField(forms::TextBox& box, std::initializer_list<QString> path)
{
    // The braces in the constructor's call hold their strings just until that call ends, while the
    // handler runs much later, so the steps are copied into a vector. The box can be captured by
    // reference because the handler is stored in the box itself.
    const std::vector<QString> steps(path);
    box.Change = [this, &box, steps] {
        // A field the user empties empties its element; the section's own clearing writes nothing and
        // makes no element (the path walk makes the elements it misses).
        const QString text = box.Text();
        if (loading_ || (text.isEmpty() && clearing_))
            return;
        // gElmPath is shared with other code. Steps left in it would be walked ahead of these, so
        // it is emptied before use and again afterwards. For the city the walk is kContact,
        // kContactInfo, kAddress, then the city element, which takes the text.
        ClearPathCollection();
        for (const QString& step : steps)
            gElmPath.push_back(clsElmDesc{step, 0});
        const xml::Element element = GetElementByPath(gElmPath);
        ClearPathCollection();
        element.SetText(text);
    };
}

// Makes choosing an entry write its key below the path's last element. The combo must be filled
// from the list numbered listNo, because the key is found by position: selecting the second entry
// gives ListIndex 1 and stores Item(2).KEY.
void UctrlObjectInfo::WireCodeCombo(forms::ComboBox& combo, std::initializer_list<QString> path, const QString& codeName,
                                    short listNo)
{
    const std::vector<QString> steps(path);
    combo.Click = [this, &combo, steps, codeName, listNo] {
        // Nothing chosen (the section's clearing) writes nothing and makes no element.
        if (loading_ || combo.ListIndex() < 0)
            return;
        ClearPathCollection();
        for (const QString& step : steps)
            gElmPath.push_back(clsElmDesc{step, 0});
        const xml::Element parent = GetElementByPath(gElmPath);
        // The path is released before the code element is sought; that step works from the parent
        // already found.
        ClearPathCollection();
        GetValueAttribute(GetOrCreateElement(parent, codeName, 0)).SetValue(SelectedKey(combo, *gCodeLists.ByNumber(listNo)));
    };
}

void UctrlObjectInfo::cmbHrchyLevel_Click()
{
    // Deselecting the level writes nothing, so the scope code already in the document survives a
    // clearing of the combo.
    if (loading_ || cmbHrchyLevel.ListIndex() < 0)
        return;
    const xml::Element level = ResolvePath({QStringLiteral("메타데이터적용계층대상")});
    GetValueAttribute(GetOrCreateElement(level, QStringLiteral("범위코드"), 0))
        .SetValue(SelectedKey(cmbHrchyLevel, *gCodeLists.ByNumber(kScopeCodes)));
}

void UctrlObjectInfo::txtHrchyLevelName_Change()
{
    // The name just read from the document must not be written back, which would also trim the
    // stored text.
    if (loading_)
        return;
    // The document gets the trimmed name while the box keeps what was typed. A name of spaces
    // alone counts as empty.
    const QString name = txtHrchyLevelName.Text().trimmed();
    if (name.isEmpty()) {
        // Emptied by the user: an existing name is emptied too; nothing is created.
        const xml::Element existing = FirstBelow(gMetaDoc->DocumentElement(), QStringLiteral("메타데이터적용계층대상명"));
        // Looks up the element with FirstBelow, since ResolvePath would create it. During
        // ClearControls even an existing name is left alone.
        if (!clearing_ && !existing.IsNull())
            existing.SetText(QString());
        return;
    }
    ResolvePath({QStringLiteral("메타데이터적용계층대상명")}).SetText(name);
}

// Hands over the picker's shown text, the same text the table writer stores in datestamp.
void UctrlObjectInfo::DTPicker_Change() { SetMetadataDate(DTPicker.Text()); }

// --- Lists ---

void UctrlObjectInfo::ListAdd(forms::TextBox& entry, forms::ListBox& list, const QString& parentName, const QString& name)
{
    // parentName is kPhone or kAddress, which gives a path of three steps from the contact down to
    // the element that holds the entries.
    ContactListAdd(entry, list, {kContact, kContactInfo, parentName}, name);
}

// The container, then 연락정보, go when they are left empty.
void UctrlObjectInfo::ListDelete(forms::TextBox& entry, forms::ListBox& list, const QString& parentName, const QString& name)
{
    // The 2 covers the last two of the three steps, so the contact element itself stays even when
    // its last list entry is deleted.
    ContactListDelete(entry, list, {kContact, kContactInfo, parentName}, name, 2);
}

// An add and its delete must name the same list, parent and element, and these must match the
// LoadList calls of the load; otherwise an entry would be added in one place and sought in
// another.
void UctrlObjectInfo::cmdVoiceAdd_Click() { ListAdd(txtVoice, lbxVoice, kPhone, QStringLiteral("음성")); }
void UctrlObjectInfo::spnVoiceDelete_Click() { ListDelete(txtVoice, lbxVoice, kPhone, QStringLiteral("음성")); }
void UctrlObjectInfo::cmdFAXAdd_Click() { ListAdd(txtFAX, lbxFAX, kPhone, QStringLiteral("팩스")); }
void UctrlObjectInfo::cmdFAXDelete_Click() { ListDelete(txtFAX, lbxFAX, kPhone, QStringLiteral("팩스")); }
void UctrlObjectInfo::cmdEMailAdd_Click() { ListAdd(txtEMail, lbxEMail, kAddress, QStringLiteral("전자우편주소")); }
void UctrlObjectInfo::txtEMailDelete_Click() { ListDelete(txtEMail, lbxEMail, kAddress, QStringLiteral("전자우편주소")); }
void UctrlObjectInfo::cmdDeliveryPtAdd_Click() { ListAdd(txtDeliveryPt, lbxDeliveryPt, kAddress, QStringLiteral("세부주소")); }
void UctrlObjectInfo::cmdDeliveryPtDelete_Click()
{
    ListDelete(txtDeliveryPt, lbxDeliveryPt, kAddress, QStringLiteral("세부주소"));
}

// --- Wizard ---

void UctrlObjectInfo::Wizard()
{
    // Neither flag is set here, so selecting an entry or setting a text runs the wired handler and
    // writes the default into gMetaDoc. A code missing from its list selects nothing and writes
    // nothing.
    cmbLangCode.SetListIndex(GetCodeIndex(kLangCodes, QStringLiteral("kor")));
    cmbCharsetCode.SetListIndex(GetCodeIndex(kCharsetCodes, QStringLiteral("023")));
    DTPicker.SetValue(QDate::currentDate());
    // Called outright so that today's date reaches the document and not just the picker.
    DTPicker_Change();
    txtMtdtStdName.SetText(QStringLiteral("지반정보 유통용 자료이력서 표준"));
    txtMtdtStdVer.SetText(QStringLiteral("제1판"));
    cmbHrchyLevel.SetListIndex(GetCodeIndex(kScopeCodes, QStringLiteral("005")));
    cmbCountryCode.SetListIndex(GetCodeIndex(kCountryCodes, QStringLiteral("KR")));
    cmbEllipCode.SetListIndex(GetCodeIndex(kEllipCodes, QStringLiteral("1000")));
    // Must come before the origin: its click fills the combo with the TM origins that the next
    // step selects from.
    cmbGSTCode.SetListIndex(GetCodeIndex(kGstCodes, QStringLiteral("2")));
    // Index 1 is the second origin, so the list needs at least two entries; a shorter one leaves
    // the origin unselected.
    if (cmbBasicPtCode.ListCount() > 1)
        cmbBasicPtCode.SetListIndex(1);
    txtLinkage.SetText(MetaDefault(QStringLiteral("MetaContactWeb")));
    cmbFuncCode.SetListIndex(GetCodeIndex(kFuncCodes, QStringLiteral("001")));
    txtIdvdName.SetText(MetaDefault(QStringLiteral("MetaContactName")));
    txtOrgName.SetText(MetaDefault(QStringLiteral("MetaContactOrg")));
    txtPstName.SetText(MetaDefault(QStringLiteral("MetaContactPosition")));
    cmbRoleCode.SetListIndex(GetCodeIndex(kRoleCodes, QStringLiteral("002")));
    txtVoice.SetText(MetaDefault(QStringLiteral("MetaContactPhone")));
    // The handler takes its text from the entry box, so the box is set just before. The fax,
    // e-mail and street defaults follow the same pair of steps.
    cmdVoiceAdd_Click();
    txtFAX.SetText(MetaDefault(QStringLiteral("MetaContactFax")));
    cmdFAXAdd_Click();
    txtEMail.SetText(MetaDefault(QStringLiteral("MetaContactEMail")));
    cmdEMailAdd_Click();
    txtPostalCode.SetText(MetaDefault(QStringLiteral("MetaContactPostalCode")));
    txtAdminArea.SetText(MetaDefault(QStringLiteral("MetaContactAdminArea")));
    txtCity.SetText(MetaDefault(QStringLiteral("MetaContactCity")));
    txtDeliveryPt.SetText(MetaDefault(QStringLiteral("MetaContactStreet")));
    cmdDeliveryPtAdd_Click();

    // The project row of the editor's project code.
    const Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    // Without a loaded editor window the code is empty and the query is expected to find no
    // project.
    const QString projectCode = editor ? editor->ProjectCode : QString();
    gRs = ProjectConnection().Execute(
        QStringLiteral("select PROJECT_CODE, PROJECT_NAME FROM geo_PROJECT_INFO WHERE PROJECT_CODE = ?"), projectCode);
    // With no result or no row, the file identifier and the level name keep what they had.
    // Otherwise the project code becomes the identifier and the project name the level name, and
    // both reach the document through their Change handlers.
    if (gRs && gRs->RecordCount() > 0) {
        txtFieldID.SetText((*gRs)[QStringLiteral("PROJECT_CODE")].ToString());
        txtHrchyLevelName.SetText((*gRs)[QStringLiteral("PROJECT_NAME")].ToString());
    }
}

// --- Table writer ---

void UctrlObjectInfo::XMLMetaObjectToDBUpdate()
{
    // Throws before anything is written when the connection is not open or gMetadataID is not set.
    db::Connection& conn = MetaTablesConnection();
    // Spans the party and the three upserts. Commit is the last statement, so an exception in one
    // of them skips it.
    db::Transaction transaction(conn);
    // The tag decides which list the index belongs to: the same position stands for different
    // origins in the TM and UTM lists.
    const QString originKey = cmbBasicPtCode.Tag == kTmOrigins   ? SelectedKey(cmbBasicPtCode, *gCodeLists.ByNumber(kTmBasicPtCodes))
                              : cmbBasicPtCode.Tag == kUtmOrigins ? SelectedKey(cmbBasicPtCode, gCodeLists.utmBasicPt)
                                                                  : QString();
    db::Value partyId;
    // A party needs a person's name and a role; an organisation alone is not enough. Otherwise
    // partyId stays a default db::Value and goes into contactid as such.
    if (!txtIdvdName.Text().isEmpty() && cmbRoleCode.ListIndex() >= 0) {
        // The record is filled by position, and its first ten fields are all QString, so two
        // swapped entries would compile and land in the wrong columns. City, administrative area,
        // postal code and country must keep this order.
        partyId = static_cast<long long>(WriteMetaParty(
            conn, {txtIdvdName.Text(), txtOrgName.Text(), txtPstName.Text(),
                   SelectedKey(cmbRoleCode, *gCodeLists.ByNumber(kRoleCodes)), txtCity.Text(), txtAdminArea.Text(),
                   txtPostalCode.Text(), SelectedKey(cmbCountryCode, *gCodeLists.ByNumber(kCountryCodes)), txtLinkage.Text(),
                   SelectedKey(cmbFuncCode, *gCodeLists.ByNumber(kFuncCodes)), ListEntries(lbxVoice), ListEntries(lbxFAX),
                   ListEntries(lbxEMail), ListEntries(lbxDeliveryPt)}));
    }
    // Comes after the party, whose id goes into contactid. Code columns receive keys, and a combo
    // without a selection gives an empty string.
    UpsertMetaRow(conn, {QStringLiteral("mtdt_metadata"),
                         {{QStringLiteral("metadataid"), gMetadataID}},
                         {{QStringLiteral("metafileid"), txtFieldID.Text()},
                          {QStringLiteral("langcode"), SelectedKey(cmbLangCode, *gCodeLists.ByNumber(kLangCodes))},
                          {QStringLiteral("charsetcode"), SelectedKey(cmbCharsetCode, *gCodeLists.ByNumber(kCharsetCodes))},
                          {QStringLiteral("contactid"), partyId},
                          {QStringLiteral("datestamp"), DTPicker.Text()},
                          {QStringLiteral("mtdtstdname"), txtMtdtStdName.Text()},
                          {QStringLiteral("mtdtstdver"), txtMtdtStdVer.Text()},
                          {QStringLiteral("ellipcode"), SelectedKey(cmbEllipCode, *gCodeLists.ByNumber(kEllipCodes))},
                          {QStringLiteral("gstcode"), SelectedKey(cmbGSTCode, *gCodeLists.ByNumber(kGstCodes))},
                          {QStringLiteral("basicptcode"), originKey}}});
    // Keyed by gMetadataID alone, so saving again updates the stored level instead of adding
    // another. The level name below works the same way and is written even when empty.
    UpsertMetaRow(conn, {QStringLiteral("mtdt_hrchylevel"),
                         {{QStringLiteral("metadataid"), gMetadataID}},
                         {{QStringLiteral("scopecode"), SelectedKey(cmbHrchyLevel, *gCodeLists.ByNumber(kScopeCodes))}}});
    UpsertMetaRow(conn, {QStringLiteral("mtdt_hrchylevelname"),
                         {{QStringLiteral("metadataid"), gMetadataID}},
                         {{QStringLiteral("name"), txtHrchyLevelName.Text()}}});
    transaction.Commit();
}
