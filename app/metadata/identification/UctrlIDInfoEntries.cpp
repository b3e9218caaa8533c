// The identification section's list editors: the parties' contact lists and their batch entry, the
// repeated entries of a record, its bounding box and geographic identifiers, the extent's elements and
// the boxes typed as TM coordinates. Every Add and Delete changes the document first and the list on
// screen only once that has succeeded.

#include "app/metadata/identification/UctrlIDInfo.h"

#include "app/foundation/UserMessages.h"
#include "app/metadata/MetaElementNames.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/modControlMeta.h"
#include "outside/meridexex/MeridexExBinding.h"
#include "platform/vb/VbRuntime.h"

#include <cmath>

namespace {

const QString kExtent = QStringLiteral("범위");
const QString kGeoElement = QStringLiteral("지리범위요소");
const QString kGeoId = QStringLiteral("지리식별자");
const QString kCrLf = QStringLiteral("\r\n");
// The messages for missing bounds, a second box and a bad conversion are shared by the record's
// bounding box and the extent's box, so a change of wording reaches both editors.
const QString kAllBounds = QStringLiteral("모든 경도와 위도를 입력하십시오.");
const QString kOneBox = QStringLiteral("경계는 하나만 가능합니다. 모두 삭제하고 입력하세요");
const QString kCheckTM = QStringLiteral("TM 좌표와 원점을 확인하십시오.");
// The order west, east, south, north is a contract: both box editors read their text boxes in the
// same order and pair names with texts by position, so reordering this list alone would store a
// latitude under a longitude's name.
const QStringList kBounds{QStringLiteral("서쪽경계경도"), QStringLiteral("동쪽경계경도"), QStringLiteral("남쪽경계위도"),
                          QStringLiteral("북쪽경계위도")};

// Works on a copy, so a party's own path stays as it is however often steps are added to it. A
// path {A, B} with the steps {C, D} gives {A, B, C, D}.
std::vector<QString> Below(const std::vector<QString>& path, std::initializer_list<QString> steps)
{
    std::vector<QString> result = path;
    result.insert(result.end(), steps);
    return result;
}

// The KEY of the combo's chosen entry in its list; empty without a choice.
QString ChosenKey(const forms::ComboBox& combo, short listNo)
{
    // The combo counts from 0 and the code list from 1, so choice 0 reads Item(1). This holds only
    // while the combo shows the list's entries in the list's own order. An unknown list number or
    // an index past the end also gives an empty key.
    const CodeList* list = gCodeLists.ByNumber(listNo);
    const int index = combo.ListIndex();
    if (list == nullptr || index < 0 || index >= list->Count())
        return QString();
    return list->Item(index + 1).KEY;
}

// Texts of the boxes without their outer blanks; the position of the first empty one, or -1.
int FirstEmpty(const std::vector<const forms::TextBox*>& boxes, QStringList& texts)
{
    // Every text is collected before the search, so the result has one entry for each box even
    // when an empty one is found. Boxes holding only blanks count as empty.
    texts.clear();
    for (const forms::TextBox* box : boxes)
        texts << box->Text().trimmed();
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].isEmpty())
            return static_cast<int>(i);
    return -1;
}

// The selected row of a list view as a 0-based position, -1 without one.
int SelectedRow(const forms::ListView& view)
{
    // The list view numbers its items from 1, while the document's elements are addressed from 0;
    // the first row gives 0 here. RemoveRow makes the opposite step.
    const forms::ListItem selected = view.SelectedItem();
    return selected.IsNothing() ? -1 : selected.Index() - 1;
}

void RemoveRow(forms::ListView& view, int position) { view.ListItems.Remove(position + 1); }

// Appends an element with the children of that name, each given its text, in order.
xml::Element AppendWithChildren(const xml::Element& parent, const QString& name, const QStringList& children,
                                const QStringList& texts)
{
    // Names and texts are paired by index, so texts must be at least as long as children. An empty
    // text still yields its child element, which is how a box without TM values keeps its TMX and
    // TMY.
    const xml::Element added = AppendElement(parent, name, QString());
    for (qsizetype i = 0; i < children.size(); ++i)
        GetOrCreateElement(added, children[i], 0).SetText(texts[i]);
    return added;
}

void Empty(std::initializer_list<forms::TextBox*> boxes)
{
    for (forms::TextBox* box : boxes)
        box->SetText(QString());
}

}  // namespace

// Connects each button with its handler through one table. Handlers run inside RunMetaCommand, so
// an error thrown by one, such as a row that the document doesn't hold, leaves through that call
// and not through the button's event.
void UctrlIDInfo::WireEntryHandlers()
{
    using Handler = void (UctrlIDInfo::*)();
    // A new button needs only a row here. Click is assigned and not added to, so a button listed
    // twice would keep just the later handler.
    const std::pair<forms::CommandButton*, Handler> buttons[] = {
        {&CTTRT.cmdVoiceAdd, &UctrlIDInfo::cmdCTTRT_VoiceAdd_Click},
        {&CTTRT.cmdVoiceDelete, &UctrlIDInfo::cmdCTTRT_VoiceDelete_Click},
        {&CTTRT.cmdFAXAdd, &UctrlIDInfo::cmdCTTRT_FAXAdd_Click},
        {&CTTRT.cmdFAXDelete, &UctrlIDInfo::cmdCTTRT_FAXDelete_Click},
        {&CTTRT.cmdEMailAdd, &UctrlIDInfo::cmdCTTRT_EMailAdd_Click},
        {&CTTRT.cmdEMailDelete, &UctrlIDInfo::cmdCTTRT_EMailDelete_Click},
        {&CTTRT.cmdDeliveryPtAdd, &UctrlIDInfo::cmdCTTRT_DeliveryPtAdd_Click},
        {&CTTRT.cmdDeliveryPtDelete, &UctrlIDInfo::cmdCTTRT_DeliveryPtDelete_Click},
        {&IIRT.cmdVoiceAdd, &UctrlIDInfo::cmdIIRT_VoiceAdd_Click},
        {&IIRT.cmdVoiceDelete, &UctrlIDInfo::cmdIIRT_VoiceDelete_Click},
        {&IIRT.cmdFAXAdd, &UctrlIDInfo::cmdIIRT_FAXAdd_Click},
        {&IIRT.cmdFAXDelete, &UctrlIDInfo::cmdIIRT_FAXDelete_Click},
        {&IIRT.cmdEMailAdd, &UctrlIDInfo::cmdIIRT_EMailAdd_Click},
        {&IIRT.cmdEMailDelete, &UctrlIDInfo::cmdIIRT_EMailDelete_Click},
        {&IIRT.cmdDeliveryPtAdd, &UctrlIDInfo::cmdIIRT_DeliveryPtAdd_Click},
        {&IIRT.cmdDeliveryPtDelete, &UctrlIDInfo::cmdIIRT_DeliveryPtDelete_Click},
        {&cmdCTTRT_Entry, &UctrlIDInfo::cmdCTTRT_Entry_Click},
        {&cmdIIRT_Entry, &UctrlIDInfo::cmdIIRT_Entry_Click},
        {&cmdCTTDateAdd, &UctrlIDInfo::cmdCTTDateAdd_Click},
        {&cmdCTTDateDelete, &UctrlIDInfo::cmdCTTDateDelete_Click},
        {&cmdII_FormatAdd, &UctrlIDInfo::cmdII_FormatAdd_Click},
        {&cmdII_FormatDelete, &UctrlIDInfo::cmdII_FormatDelete_Click},
        {&cmdII_LangCodeAdd, &UctrlIDInfo::cmdII_LangCodeAdd_Click},
        {&cmdII_LangCodeDelete, &UctrlIDInfo::cmdII_LangCodeDelete_Click},
        {&cmdResolAdd, &UctrlIDInfo::cmdResolAdd_Click},
        {&cmdResolDelete, &UctrlIDInfo::cmdResolDelete_Click},
        {&cmdSIIRTCodeAdd, &UctrlIDInfo::cmdSIIRTCodeAdd_Click},
        {&cmdSIIRTCodeDelete, &UctrlIDInfo::cmdSIIRTCodeDelete_Click},
        {&cmdTopicCatCodeAdd, &UctrlIDInfo::cmdTopicCatCodeAdd_Click},
        {&cmdTopicCatCodeDelete, &UctrlIDInfo::cmdTopicCatCodeDelete_Click},
        {&cmdGeoBoxAdd, &UctrlIDInfo::cmdGeoBoxAdd_Click},
        {&cmdGeoBoxDelete, &UctrlIDInfo::cmdGeoBoxDelete_Click},
        {&cmdGeoIDAdd, &UctrlIDInfo::cmdGeoIDAdd_Click},
        {&cmdGeoIDDelete, &UctrlIDInfo::cmdGeoIDDelete_Click},
        {&cmdGETAdd, &UctrlIDInfo::cmdGETAdd_Click},
        {&cmdGETDelete, &UctrlIDInfo::cmdGETDelete_Click},
        {&cmdGETDesc_GeoIDAdd, &UctrlIDInfo::cmdGETDesc_GeoIDAdd_Click},
        {&cmdGETDesc_GeoIDDelete, &UctrlIDInfo::cmdGETDesc_GeoIDDelete_Click},
        {&cmdTETAdd, &UctrlIDInfo::cmdTETAdd_Click},
        {&cmdTETDelete, &UctrlIDInfo::cmdTETDelete_Click},
        {&cmdVETAdd, &UctrlIDInfo::cmdVETAdd_Click},
        {&cmdVETDelete, &UctrlIDInfo::cmdVETDelete_Click},
        {&cmdTMMove, &UctrlIDInfo::cmdTMMove_Click},
        {&cmdGETTMMove, &UctrlIDInfo::cmdGETTMMove_Click},
    };
    for (const auto& [button, handler] : buttons) {
        // The handler is captured by an initializer because a structured binding can't portably be
        // captured by name. The table is gone once this method returns, so the lambda has to own
        // its copy of the member pointer.
        button->Click = [this, handler = handler] { RunMetaCommand([this, handler] { (this->*handler)(); }); };
        NoteInputOnClick({button});
    }
    // The option buttons stand outside the table because they aren't passed to NoteInputOnClick as
    // the others are.
    optGeoArea.Click = [this] { RunMetaCommand([this] { optGeoArea_Click(); }); };
    optGeoDesc.Click = [this] { RunMetaCommand([this] { optGeoDesc_Click(); }); };
}

// --- Contact lists ---

UctrlIDInfo::Contact UctrlIDInfo::ContactOf(Party& party, ContactKind kind)
{
    // Voice and fax share the phone container, e-mail and delivery point the address container;
    // within it only the element name tells the two kinds apart. The delivery point leaves the
    // switch and is returned below, so every path returns a value.
    switch (kind) {
    case kVoice:
        return {party.txtVoice, party.lbxVoice, kPhone, QStringLiteral("음성")};
    case kFax:
        return {party.txtFAX, party.lbxFAX, kPhone, QStringLiteral("팩스")};
    case kEMail:
        return {party.txtEMail, party.lbxEMail, kAddress, QStringLiteral("전자우편주소")};
    case kDeliveryPt:
        break;
    }
    return {party.txtDeliveryPt, party.lbxDeliveryPt, kAddress, QStringLiteral("세부주소")};
}

void UctrlIDInfo::ContactAdd(Party& party, ContactKind kind)
{
    // Records are counted from 1, so an index below 1 means that no record is current and there is
    // nothing to edit. The other handlers keep the same guard.
    if (gIDInfoIdx < 1)
        return;
    const Contact contact = ContactOf(party, kind);
    // The full path is the current record, the party's own steps, the contact info and then the
    // container. ContactDelete builds the same one, so both work on the same elements.
    ContactListAdd(contact.entry, contact.list, RecordSteps(gIDInfoIdx, Below(party.path, {kContactInfo, contact.container})),
                   contact.name);
}

void UctrlIDInfo::ContactDelete(Party& party, ContactKind kind)
{
    if (gIDInfoIdx < 1)
        return;
    const Contact contact = ContactOf(party, kind);
    ContactListDelete(contact.entry, contact.list,
                      RecordSteps(gIDInfoIdx, Below(party.path, {kContactInfo, contact.container})), contact.name, 2);
}

// Takes all entries of one kind out of one record, whichever record is current. PartyEntryStep
// calls it before writing the new entries.
void UctrlIDInfo::RemovePartyListXML(Party& party, ContactKind kind, short record)
{
    const Contact contact = ContactOf(party, kind);
    const xml::Element info = ResolveSteps(RecordSteps(record, Below(party.path, {kContactInfo})));
    // This may create a container merely to find nothing in it; the clean-up below takes it out
    // again.
    const xml::Element container = GetOrCreateElement(info, contact.container, 0);
    // The position -1 stands for all elements of that name, where the Delete handlers pass the
    // position of a single one.
    RemoveElementsByTag(-1, container, contact.name, true);
    // Inner element first: the contact info can become empty only after its container has gone. If
    // voices are removed while a fax number remains, the phone container isn't empty and both
    // levels stay.
    RemoveIfEmpty(container);
    RemoveIfEmpty(info);
}

// --- A whole party at once ---

void UctrlIDInfo::cmdCTTRT_Entry_Click()
{
    // The vector gives the order of the steps. Here voices and faxes come before the address
    // fields; for the other party they follow the city.
    PartyEntry(CTTRT, {kIdvdName, kPstName, kOrgName, kRole, kVoices, kFaxes, kCountry, kPostalCode, kAdminArea, kCity,
                       kEMails, kDeliveryPts, kLinkage, kFunc});
}

void UctrlIDInfo::cmdIIRT_Entry_Click()
{
    PartyEntry(IIRT, {kIdvdName, kPstName, kOrgName, kRole, kCountry, kPostalCode, kAdminArea, kCity, kVoices, kFaxes,
                      kEMails, kDeliveryPts, kLinkage, kFunc});
}

// Each step is done for every record before the next one starts; the lists on screen are shown again
// from the document afterwards.
void UctrlIDInfo::PartyEntry(Party& party, const std::vector<PartyField>& order)
{
    for (const PartyField field : order)
        PartyEntryStep(party, field);
    // Runs once after the last step, since the steps write to the document alone and leave the
    // screen as it was.
    XMLIDToMetaUI(false);
}

// Writes one field of the party into all records, not just the current one. The three lambdas
// cover the three shapes a field can have, and the switch at the end only picks one and supplies
// its names.
void UctrlIDInfo::PartyEntryStep(Party& party, PartyField field)
{
    // With no records the count is 0 and the loops below do nothing.
    const short count = gIDInfoCnt;
    auto resolve = [&party](short record, std::initializer_list<QString> below) {
        return ResolveSteps(RecordSteps(record, Below(party.path, below)));
    };
    // A list: the party's entries of that kind are replaced by the list's entries; blank ones are left out.
    auto list = [&](ContactKind kind) {
        const Contact contact = ContactOf(party, kind);
        // The entries are read once, before any record is changed. An empty list on screen still
        // runs the removal, so it clears that kind of contact from every record.
        const QStringList entries = ListEntries(contact.list);
        for (short record = 1; record <= count; ++record) {
            RemovePartyListXML(party, kind, record);
            for (const QString& entry : entries) {
                const QString text = entry.trimmed();
                // The path is resolved again for each entry, because the removal above may have
                // taken the container and the contact info out of the document; an element held
                // from before could be detached.
                if (!text.isEmpty())
                    AppendElement(resolve(record, {kContactInfo, contact.container}), contact.name, text);
            }
        }
    };
    // A text: written into every record unless it is empty.
    auto text = [&](const forms::TextBox& box, const QString& group, const QString& name) {
        // The value is neither trimmed here nor compared with what a record holds: a filled box
        // overwrites the existing text, and an empty box leaves it alone.
        const QString value = box.Text();
        if (value.isEmpty())
            return;
        for (short record = 1; record <= count; ++record) {
            // Without a group the element lies directly below the party's path. With one it lies
            // below the contact info, as in contact info, address, postal code.
            if (group.isEmpty())
                resolve(record, {name}).SetText(value);
            else
                GetOrCreateElement(GetOrCreateElement(resolve(record, {kContactInfo}), group, 0), name, 0).SetText(value);
        }
    };
    // A code: nothing unless the combo holds a text; the code only with a chosen entry.
    auto code = [&](const forms::ComboBox& combo, short listNo, const QString& group, const QString& holderName,
                    const QString& codeName) {
        if (combo.Text().isEmpty())
            return;
        // A text typed into the combo without choosing an entry passes the check above but has no
        // key, which is the case handled separately below.
        const QString key = ChosenKey(combo, listNo);
        for (short record = 1; record <= count; ++record) {
            // Kept for the clean-up of the online group, which may have to remove the contact info
            // too. Fields without a group have no contact info and leave it null.
            const xml::Element info = group.isEmpty() ? xml::Element() : resolve(record, {kContactInfo});
            const xml::Element holder = group.isEmpty() ? resolve(record, {holderName})
                                                        : GetOrCreateElement(GetOrCreateElement(info, group, 0), holderName, 0);
            if (!key.isEmpty()) {
                // The code is stored in the code element's value attribute and not as its text.
                GetValueAttribute(GetOrCreateElement(holder, codeName, 0)).SetValue(key);
            } else if (group == kOnline) {
                // The parent must be read before the holder is removed, since a removed node no
                // longer leads to it. Then the levels are cleared from the inside out: holder,
                // online group, contact info, the last two only if nothing else is in them.
                const xml::Element online = holder.ParentNode().AsElement();
                RemoveNode(holder);
                RemoveIfEmpty(online);
                RemoveIfEmpty(info);
            }
        }
    };
    switch (field) {
    case kIdvdName:
        return text(party.txtIdvdName, QString(), QStringLiteral("책임자개인명"));
    case kPstName:
        return text(party.txtPstName, QString(), QStringLiteral("책임자직위명"));
    case kOrgName:
        return text(party.txtOrgName, QString(), QStringLiteral("책임기관명"));
    case kRole:
        return code(party.cmbRoleCode, kRoleCodes, QString(), QStringLiteral("책임담당자역할"), QStringLiteral("역할코드"));
    case kVoices:
        return list(kVoice);
    case kFaxes:
        return list(kFax);
    case kCountry:
        return code(party.cmbCountryCode, kCountryCodes, kAddress, QStringLiteral("국가"), QStringLiteral("국가코드"));
    case kPostalCode:
        return text(party.txtPostalCode, kAddress, QStringLiteral("우편번호"));
    case kAdminArea:
        return text(party.txtAdminArea, kAddress, QStringLiteral("행정구역"));
    case kCity:
        return text(party.txtCity, kAddress, QStringLiteral("도시"));
    case kEMails:
        return list(kEMail);
    case kDeliveryPts:
        return list(kDeliveryPt);
    case kLinkage:
        return text(party.txtLinkage, kOnline, QStringLiteral("연결위치"));
    case kFunc:
        return code(party.cmbFuncCode, kFuncCodes, kOnline, QStringLiteral("획득방법"), QStringLiteral("온라인기능코드"));
    }
}

// --- Repeated entries of the record ---

void UctrlIDInfo::cmdCTTDateAdd_Click()
{
    if (gIDInfoIdx < 1)
        return;
    // The document holds the date without its dashes, so 2024-03-05 becomes 20240305. The list on
    // screen gets the same form.
    const QString date = DTPicker.Text().remove(QLatin1Char('-'));
    const QString type = cmbDateTypeCode.Text().trimmed();
    // A typed type isn't enough: the code comes from the chosen entry, so without a list index
    // there would be no key to store.
    if (date.isEmpty() || type.isEmpty() || cmbDateTypeCode.ListIndex() < 0) {
        forms::MsgBox(QStringLiteral("일자 혹은 참고일자유형이 누락되었습니다."), forms::vbOKOnly);
        return;
    }
    const xml::Element added =
        AppendWithChildren(ResolveRecordPath({QStringLiteral("참고자료")}), QStringLiteral("참고일자"), {QStringLiteral("일자")}, {date});
    const xml::Element typeCode =
        GetOrCreateElement(GetOrCreateElement(added, QStringLiteral("참고일자유형"), 0), QStringLiteral("일자유형코드"), 0);
    // Set before the combo is reset at the end, because the key is looked up from the current
    // choice.
    GetValueAttribute(typeCode).SetValue(ChosenKey(cmbDateTypeCode, kDateTypeCodes));
    AddListViewRow(lstvwCTTDate, {date, type, QString()});
    cmbDateTypeCode.SetListIndex(-1);
}

void UctrlIDInfo::cmdCTTDateDelete_Click()
{
    const int row = SelectedRow(lstvwCTTDate);
    if (gIDInfoIdx < 1 || row < 0)
        return;
    // The row number serves as the position of the element among those of that name. This is right
    // only while rows and elements keep the same order, which Add ensures by appending to both.
    RemoveElementsByTag(static_cast<short>(row), ResolveRecordPath({QStringLiteral("참고자료")}), QStringLiteral("참고일자"), false);
    RemoveRow(lstvwCTTDate, row);
    cmbDateTypeCode.SetListIndex(-1);
}

void UctrlIDInfo::cmdII_FormatAdd_Click()
{
    if (gIDInfoIdx < 1)
        return;
    QStringList texts;
    // Both values are required, and the message is the same whichever is missing, so the position
    // found is only compared with 0.
    if (FirstEmpty({&txtII_Format_Name, &txtII_Format_Ver}, texts) >= 0) {
        forms::MsgBox(QStringLiteral("포맷명과 포맷버전을 모두 입력하십시오."), forms::vbOKOnly);
        return;
    }
    AppendWithChildren(ResolveRecordPath({}), QStringLiteral("자원포맷"), {QStringLiteral("포맷명"), QStringLiteral("포맷버전")},
                       texts);
    AddListViewRow(lstvwII_Format, {texts[0], texts[1], QString()});
    Empty({&txtII_Format_Name, &txtII_Format_Ver});
}

void UctrlIDInfo::cmdII_FormatDelete_Click()
{
    const int row = SelectedRow(lstvwII_Format);
    if (gIDInfoIdx < 1 || row < 0)
        return;
    RemoveElementsByTag(static_cast<short>(row), ResolveRecordPath({}), QStringLiteral("자원포맷"), false);
    RemoveRow(lstvwII_Format, row);
    Empty({&txtII_Format_Name, &txtII_Format_Ver});
}

namespace {

// What the three code lists of a record differ in: the repeated element, the code element below it
// and the list that supplies the keys. The names are UTF-8 literals and must be converted with
// fromUtf8.
struct CodeEntryKind {
    const char* group;
    const char* code;
    short listNo;
};

// The entry is used directly as an index without a range check, so the rows must follow the values
// of CodeEntry, and a new value there needs a row here.
CodeEntryKind KindOf(int entry)
{
    static const CodeEntryKind kinds[] = {
        {"자원언어", "언어코드", kLangCodes},
        {"공간표현방식", "공간표현방식코드", kRtCodes},
        {"주제분류", "주제분류코드", kTopicCatCodes},
    };
    return kinds[entry];
}

}  // namespace

// Shared by the languages, the spatial representation types and the topic categories. The document
// receives the entry's key, the list on screen its shown text.
void UctrlIDInfo::CodeEntryAdd(forms::ComboBox& combo, forms::ListBox& list, CodeEntry entry)
{
    if (gIDInfoIdx < 1 || combo.ListIndex() < 0)
        return;
    const CodeEntryKind kind = KindOf(entry);
    // The text is taken from the chosen list entry, not from the combo's edit field, so text and
    // key come from the same index.
    const QString shown = combo.List(combo.ListIndex());
    const xml::Element added = AppendElement(ResolveRecordPath({}), QString::fromUtf8(kind.group), QString());
    GetValueAttribute(GetOrCreateElement(added, QString::fromUtf8(kind.code), 0)).SetValue(ChosenKey(combo, kind.listNo));
    list.AddItem(shown);
    combo.SetListIndex(-1);
}

void UctrlIDInfo::CodeEntryDelete(forms::ComboBox& combo, forms::ListBox& list, CodeEntry entry)
{
    const int position = list.ListIndex();
    if (gIDInfoIdx < 1 || position < 0)
        return;
    // Removing the outer group element takes its code element along, so nothing has to be cleaned
    // up below it.
    RemoveElementsByTag(static_cast<short>(position), ResolveRecordPath({}), QString::fromUtf8(KindOf(entry).group), false);
    list.RemoveItem(position);
    combo.SetListIndex(-1);
}

void UctrlIDInfo::cmdResolAdd_Click()
{
    const QString text = txtResol.Text().trimmed();
    if (gIDInfoIdx < 1 || text.isEmpty())
        return;
    // Each resolution gets an outer element of its own with the scale and the denominator nested
    // inside. That gives one outer element for each line of the list, which lets Delete address it
    // by position.
    const xml::Element added = AppendElement(ResolveRecordPath({}), QStringLiteral("공간해상도"), QString());
    GetOrCreateElement(GetOrCreateElement(added, QStringLiteral("상응스케일"), 0), QStringLiteral("분모"), 0).SetText(text);
    lbxResol.AddItem(text);
    txtResol.SetText(QString());
}

void UctrlIDInfo::cmdResolDelete_Click()
{
    const int position = lbxResol.ListIndex();
    if (gIDInfoIdx < 1 || position < 0)
        return;
    RemoveElementsByTag(static_cast<short>(position), ResolveRecordPath({}), QStringLiteral("공간해상도"), false);
    lbxResol.RemoveItem(position);
    txtResol.SetText(QString());
}

// --- The record's bounding box and identifiers ---

void UctrlIDInfo::cmdGeoBoxAdd_Click()
{
    if (gIDInfoIdx < 1)
        return;
    QStringList bounds;
    if (FirstEmpty({&txtWest, &txtEast, &txtSouth, &txtNorth}, bounds) >= 0) {
        forms::MsgBox(kAllBounds, forms::vbOKOnly);
        return;
    }
    // A record takes one box only. The test looks at the list on screen, and it comes after the
    // bounds, so incomplete input is reported first.
    if (lstvwGeoBox.ListItems.Count() > 0) {
        forms::MsgBox(kOneBox, forms::vbOKOnly);
        return;
    }
    // Six names meet six texts in the same order: the four bounds, then TMX from the west box and
    // TMY from the south box. The TM texts aren't checked and may be empty; the TM east and north
    // values aren't stored.
    AppendWithChildren(ResolveRecordPath({}), QStringLiteral("지리경계"), kBounds + QStringList{"TMX", "TMY"},
                       bounds + QStringList{txtTMWest.Text(), txtTMSouth.Text()});
    AddListViewRow(lstvwGeoBox, bounds + QStringList{QString()});
    Empty({&txtWest, &txtEast, &txtSouth, &txtNorth, &txtTMWest, &txtTMEast, &txtTMSouth, &txtTMNorth});
}

void UctrlIDInfo::cmdGeoBoxDelete_Click()
{
    const int row = SelectedRow(lstvwGeoBox);
    if (gIDInfoIdx < 1 || row < 0)
        return;
    RemoveElementsByTag(static_cast<short>(row), ResolveRecordPath({}), QStringLiteral("지리경계"), false);
    RemoveRow(lstvwGeoBox, row);
    Empty({&txtWest, &txtEast, &txtSouth, &txtNorth});
}

void UctrlIDInfo::cmdGeoIDAdd_Click()
{
    const QString text = txtGeoID.Text().trimmed();
    if (gIDInfoIdx < 1 || text.isEmpty())
        return;
    // As with the resolutions, each identifier has its own outer element, so the line number in
    // the list is also the element's position.
    const xml::Element added = AppendElement(ResolveRecordPath({}), QStringLiteral("지리설명"), QString());
    GetOrCreateElement(GetOrCreateElement(added, kGeoId, 0), QStringLiteral("식별코드"), 0).SetText(text);
    lbxGeoID.AddItem(text);
    txtGeoID.SetText(QString());
}

void UctrlIDInfo::cmdGeoIDDelete_Click()
{
    const int position = lbxGeoID.ListIndex();
    if (gIDInfoIdx < 1 || position < 0)
        return;
    RemoveElementsByTag(static_cast<short>(position), ResolveRecordPath({}), QStringLiteral("지리설명"), false);
    lbxGeoID.RemoveItem(position);
    lbxGeoID.SetListIndex(-1);
}

// --- The extent ---

std::vector<xml::Element> UctrlIDInfo::GeoElements(const xml::Element& extent, bool boxes)
{
    // Boxes and identifiers of an extent share one element name, so a row number can't be used as
    // a position among all of them. If the extent holds an identifier and then a box, the box is
    // at position 1 there but at 0 in this result, matching row 0 of its list.
    std::vector<xml::Element> found;
    for (const xml::Element& element : extent.GetElementsByTagName(kGeoElement)) {
        // One bound of the four is enough to count as a box. An element holding both a bound and
        // an identifier appears in either result.
        const bool isBox = std::any_of(kBounds.begin(), kBounds.end(),
                                       [&element](const QString& name) { return !FirstBelow(element, name).IsNull(); });
        const bool isId = !FirstBelow(element, kGeoId).IsNull();
        if (boxes ? isBox : isId)
            found.push_back(element);
    }
    return found;
}

void UctrlIDInfo::cmdGETAdd_Click()
{
    if (gIDInfoIdx < 1)
        return;
    QStringList bounds;
    if (FirstEmpty({&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North}, bounds) >= 0) {
        forms::MsgBox(kAllBounds, forms::vbOKOnly);
        return;
    }
    if (lstvwGETBox.ListItems.Count() > 0) {
        Inform(kOneBox);
        return;
    }
    AppendWithChildren(ResolveRecordPath({kExtent}), kGeoElement, kBounds + QStringList{"TMX", "TMY"},
                       bounds + QStringList{txtGET_TMWest.Text(), txtGET_TMSouth.Text()});
    AddListViewRow(lstvwGETBox, bounds + QStringList{QString()});
    Empty({&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North, &txtGET_TMWest, &txtGET_TMEast, &txtGET_TMSouth,
           &txtGET_TMNorth});
}

void UctrlIDInfo::cmdGETDelete_Click()
{
    const int row = SelectedRow(lstvwGETBox);
    if (gIDInfoIdx < 1 || row < 0)
        return;
    const std::vector<xml::Element> boxes = GeoElements(ResolveRecordPath({kExtent}), true);
    // Document and list disagree here. Error 9, Visual Basic's subscript out of range, is thrown
    // before either is touched, so the row stays on screen.
    if (static_cast<size_t>(row) >= boxes.size())
        throw vb::VbError(9, QStringLiteral("The extent holds no box at row %1.").arg(row + 1));
    RemoveNode(boxes[static_cast<size_t>(row)]);
    RemoveRow(lstvwGETBox, row);
    Empty({&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North});
}

void UctrlIDInfo::cmdGETDesc_GeoIDAdd_Click()
{
    const QString text = txtGETDesc_GeoID.Text().trimmed();
    if (gIDInfoIdx < 1 || text.isEmpty())
        return;
    // Has the same element name as the extent's box; only the identifier child below marks its
    // kind for GeoElements.
    const xml::Element added = AppendElement(ResolveRecordPath({kExtent}), kGeoElement, QString());
    GetOrCreateElement(GetOrCreateElement(added, kGeoId, 0), QStringLiteral("식별코드"), 0).SetText(text);
    lbxGETDesc_GeoID.AddItem(text);
    txtGETDesc_GeoID.SetText(QString());
}

void UctrlIDInfo::cmdGETDesc_GeoIDDelete_Click()
{
    const int position = lbxGETDesc_GeoID.ListIndex();
    if (gIDInfoIdx < 1 || position < 0)
        return;
    const std::vector<xml::Element> identifiers = GeoElements(ResolveRecordPath({kExtent}), false);
    // The same guard as for boxes, counted among the identifier elements only.
    if (static_cast<size_t>(position) >= identifiers.size())
        throw vb::VbError(9, QStringLiteral("The extent holds no identifier at line %1.").arg(position + 1));
    RemoveNode(identifiers[static_cast<size_t>(position)]);
    lbxGETDesc_GeoID.RemoveItem(position);
    lbxGETDesc_GeoID.SetListIndex(-1);
    txtGETDesc_GeoID.SetText(QString());
}

void UctrlIDInfo::cmdTETAdd_Click()
{
    const QString text = txtTET.Text().trimmed();
    if (gIDInfoIdx < 1 || text.isEmpty())
        return;
    AppendWithChildren(ResolveRecordPath({kExtent}), QStringLiteral("시간범위요소"), {QStringLiteral("시간범위")}, {text});
    lbxTET.AddItem(text);
    txtTET.SetText(QString());
}

void UctrlIDInfo::cmdTETDelete_Click()
{
    const int position = lbxTET.ListIndex();
    if (gIDInfoIdx < 1 || position < 0)
        return;
    // Time elements have a name of their own, so the list position can be used directly, without
    // the filtering that the geographic elements need.
    RemoveElementsByTag(static_cast<short>(position), ResolveRecordPath({kExtent}), QStringLiteral("시간범위요소"), false);
    lbxTET.RemoveItem(position);
    txtTET.SetText(QString());
}

void UctrlIDInfo::cmdVETAdd_Click()
{
    if (gIDInfoIdx < 1)
        return;
    QStringList values;
    // The order minimum, maximum, unit, datum has to match the names passed below, although the
    // message mentions the maximum first.
    if (FirstEmpty({&txtMinValue, &txtMaxValue, &txtUnitOfM, &txtVertDatum}, values) >= 0) {
        forms::MsgBox(QStringLiteral("최대값, 최소값, 측정단위, 수직기준점을 모두 입력하십시오."), forms::vbOKOnly);
        return;
    }
    AppendWithChildren(ResolveRecordPath({kExtent}), QStringLiteral("수직범위요소"),
                       {QStringLiteral("최소값"), QStringLiteral("최대값"), QStringLiteral("측정단위"), QStringLiteral("수직기준점")},
                       values);
    AddListViewRow(lstvwVET, values + QStringList{QString()});
    Empty({&txtMinValue, &txtMaxValue, &txtUnitOfM, &txtVertDatum});
}

void UctrlIDInfo::cmdVETDelete_Click()
{
    const int row = SelectedRow(lstvwVET);
    if (gIDInfoIdx < 1 || row < 0)
        return;
    RemoveElementsByTag(static_cast<short>(row), ResolveRecordPath({kExtent}), QStringLiteral("수직범위요소"), false);
    RemoveRow(lstvwVET, row);
    Empty({&txtMinValue, &txtMaxValue, &txtUnitOfM, &txtVertDatum});
}

// Showing a record selects the option of what it holds and switches the controls itself, asking nothing.
void UctrlIDInfo::ChooseGeoKind(bool area)
{
    // While quiet_ is set, the option was changed by the program and not by the user, so no
    // question may appear.
    if (quiet_ || gIDInfoIdx < 1)
        return;
    const xml::Element extent = ResolveRecordPath({kExtent});
    // Counts what belongs to the kind not chosen. For bounds these are child elements, so one
    // complete box counts as 4; only whether the sum is above 0 matters.
    size_t others = 0;
    if (area) {
        others = extent.GetElementsByTagName(kGeoId).size();
    } else {
        for (const QString& name : kBounds)
            others += extent.GetElementsByTagName(name).size();
    }
    if (others > 0) {
        const QString question = QStringLiteral("하나의 [지리범위요소]에 [지리영역]과 [지리설명]이") + kCrLf +
                                 QStringLiteral("동시에 존재할 수 없습니다.") + kCrLf +
                                 (area ? QStringLiteral("[지리설명]을 삭제하시겠습니까?") : QStringLiteral("[지리영역]을 삭제하시겠습니까?"));
        if (forms::MsgBox(question, forms::vbOKCancel, QStringLiteral("확인")) == forms::vbOK) {
            // GeoElements returns a separate vector, so removing nodes doesn't disturb the loop.
            // The negated flag selects the kind that is being given up.
            for (const xml::Element& element : GeoElements(extent, !area))
                RemoveNode(element);
            ClearPathCollection();
            // Keeps quiet_ set while the controls of the deleted kind are cleared, and ends with
            // this block, before the controls are switched.
            const QuietScope quiet(quiet_);
            if (area) {
                txtGETDesc_GeoID.SetText(QString());
                lbxGETDesc_GeoID.Clear();
            } else {
                Empty({&txtGET_West, &txtGET_East, &txtGET_South, &txtGET_North});
                lstvwGETBox.ListItems.Clear();
            }
        }
    }
    // Reached with nothing to delete, after OK and after Cancel alike; the answer decides only
    // about the deletion.
    SwitchGeoKind(area);
}

// --- Boxes typed as TM coordinates ---

void UctrlIDInfo::UseMeridexEx(const QString& libraryName)
{
    meridexExLibrary_ = libraryName;
    // Dropping the binding makes the next conversion create one with the new name. Function
    // pointers aren't stored in the object but resolved for each conversion, so none from the
    // former binding is used again.
    meridexEx_.reset();
}

QFunctionPointer UctrlIDInfo::MeridexExFunction(const char* name)
{
    // The binding is created on first use, so the library isn't needed until someone converts
    // coordinates. An empty name selects the binding's default.
    if (!meridexEx_)
        meridexEx_ = meridexExLibrary_.isEmpty() ? std::make_unique<MeridexExBinding>()
                                                 : std::make_unique<MeridexExBinding>(meridexExLibrary_);
    QString error;
    const QFunctionPointer function = meridexEx_->Resolve(name, &error);
    // Error 53 means the library itself couldn't be loaded, 453 that it was loaded but lacks the
    // function; both are Visual Basic's own numbers. Callers therefore never receive a null
    // pointer.
    if (!function)
        throw vb::VbError(meridexEx_->IsLoaded() ? 453 : 53, error);
    return function;
}

bool UctrlIDInfo::ReadTM(const std::vector<const forms::TextBox*>& fields, const forms::ComboBox& origin,
                         std::vector<double>& values, int& originCode)
{
    values.clear();
    // The combo's entries 0 to 2 become the origin codes 1 to 3. Without a choice the code is 0
    // and the method returns false, so callers must not use it then.
    bool ok = origin.ListIndex() >= 0 && origin.ListIndex() <= 2;
    originCode = origin.ListIndex() + 1;
    for (const forms::TextBox* field : fields) {
        const QString text = field->Text();
        // Visual Basic accepts &H10 as the number 16, so a text with an ampersand is refused
        // first. IsNumeric must precede CDbl, which raises an error on other text.
        const bool number = !text.contains(QLatin1Char('&')) && vb::IsNumeric(text);
        ok = ok && number;
        // A bad field is entered as 0.0, which keeps values aligned with fields. All fields are
        // read before the single message appears.
        values.push_back(number ? vb::CDbl(text) : 0.0);
    }
    if (!ok)
        forms::MsgBox(kCheckTM, forms::vbOKOnly);
    return ok;
}

namespace {

// False as soon as one value is NaN or infinite, so a failed conversion isn't shown as a
// coordinate.
bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v) && std::fabs(v) < HUGE_VAL; });
}

}  // namespace

void UctrlIDInfo::cmdTMMove_Click()
{
    std::vector<double> tm;
    int origin = 0;
    if (!ReadTM({&txtTMWest, &txtTMEast, &txtTMSouth, &txtTMNorth}, cmbTMBasicPt, tm, origin))
        return;
    // Two corners are converted, southwest in slot 0 and northeast in slot 1, each moved outwards
    // by 3. West 200000 and east 201000 go in as 199997 and 201003. The third slot stays 0.
    double x[3] = {tm[0] - 3, tm[1] + 3, 0}, y[3] = {tm[2] - 3, tm[3] + 3, 0}, z[3] = {0, 0, 0};
    double xo[3] = {0, 0, 0}, yo[3] = {0, 0, 0}, zo[3] = {0, 0, 0};
    QFunctionPointer function = nullptr;
    try {
        function = MeridexExFunction(MeridexExNames::BesselTM_to_GRS80UTMK);
    } catch (const vb::VbError&) {
        // A missing library or function gives the same message as wrong input, and the error goes
        // no further.
        forms::MsgBox(kCheckTM, forms::vbOKOnly);
        return;
    }
    // The resolved pointer has a generic type, so the cast must name the function's exact
    // signature; a mismatch would be undefined behaviour. The last argument is 2 for the two
    // corners, and 1 where a single point is converted.
    reinterpret_cast<MeridexExZoneCodeFn>(function)(origin, 2, x, y, z, xo, yo, zo, 2);
    // Tested before any box is written, so a failed conversion leaves the former bounds on screen.
    if (!Finite({xo[0], xo[1], yo[0], yo[1]})) {
        forms::MsgBox(kCheckTM, forms::vbOKOnly);
        return;
    }
    // Three decimals are always shown and thousands are grouped: 953901.5 becomes 953,901.500.
    const QString picture = QStringLiteral("###,###,###.000");
    txtWest.SetText(vb::Format(xo[0], picture));
    txtEast.SetText(vb::Format(xo[1], picture));
    txtSouth.SetText(vb::Format(yo[0], picture));
    txtNorth.SetText(vb::Format(yo[1], picture));
}

void UctrlIDInfo::cmdGETTMMove_Click()
{
    std::vector<double> tm;
    int origin = 0;
    // Only the west and south boxes are read, so this converts a single point and ignores what
    // stands in east and north.
    if (!ReadTM({&txtGET_TMWest, &txtGET_TMSouth}, cmbGET_TMBasicPt, tm, origin))
        return;
    double xo = 0, yo = 0;
    bool converted = false;
    try {
        // Two kinds of failure meet in one flag: a result that isn't finite returns false, a
        // missing library or function throws. Both end in the same message with the boxes
        // unchanged.
        converted = BesselTMToGRS80TM(origin, tm[0], tm[1], xo, yo);
    } catch (const vb::VbError&) {
        converted = false;
    }
    if (!converted) {
        forms::MsgBox(kCheckTM, forms::vbOKOnly);
        return;
    }
    // Unlike the picture used for the record's box, this one drops trailing zeros: 953901.5
    // becomes 953,901.5.
    const QString picture = QStringLiteral("###,###,###.###");
    // The one converted point fills both sides, so west equals east and south equals north. The
    // results replace the TM texts they were computed from.
    txtGET_TMWest.SetText(vb::Format(xo, picture));
    txtGET_TMEast.SetText(vb::Format(xo, picture));
    txtGET_TMSouth.SetText(vb::Format(yo, picture));
    txtGET_TMNorth.SetText(vb::Format(yo, picture));
}

// Converts one point with the same origin code for source and target. It may throw from the
// function lookup; on false, xo and yo have already been overwritten and must not be used.
bool UctrlIDInfo::BesselTMToGRS80TM(int origin, double x, double y, double& xo, double& yo)
{
    const QFunctionPointer function = MeridexExFunction(MeridexExNames::BesselTM_to_GRS80TM);
    // The library works on arrays, so the point goes into slot 0 and its result is read from
    // there.
    double xs[3] = {x, 0, 0}, ys[3] = {y, 0, 0}, z[3] = {0, 0, 0};
    double xos[3] = {0, 0, 0}, yos[3] = {0, 0, 0}, zo[3] = {0, 0, 0};
    reinterpret_cast<MeridexExTwoZoneCodeFn>(function)(origin, origin, 2, xs, ys, z, xos, yos, zo, 1);
    xo = xos[0];
    yo = yos[0];
    return Finite({xo, yo});
}
