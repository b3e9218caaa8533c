/*
 * Shows the reference systems, distribution formats and online transfer entries of gMetaDoc as
 * three list views and edits both sides together. Rows and elements are paired by position alone,
 * so an add appends to both and a delete takes the same place from both. Loading fills the rows
 * from the document, while the table writer reads only the rows. UserControl_Init has to give the
 * lists their columns and the combo its codes before rows are loaded or added.
 */
#include "app/metadata/UctrlRefSystem.h"

#include "app/foundation/UserMessages.h"
#include "app/metadata/MetaDefaults.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/MetaTableWriters.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/modControlMeta.h"
#include "app/foundation/modGlobal.h"

// The object is built during static initialization, before main runs, and ties this class to its
// tab number. No code here calls it by name.
static const MetaSectionRegistration<UctrlRefSystem> registration(kRefSystemTab);

namespace {

// The designed widths of the inputs that feed the list-view columns, in twips.
constexpr short kRSIDWidth = 3165, kRSNameWidth = 3210, kFormatNameWidth = 3165, kFormatVerWidth = 3210,
                kLinkageWidth = 3390, kFuncCodeWidth = 2985;

void Place(forms::Control& control, double left, double top, double width, double height)
{
    control.Move(left, top, width, height);
}

}  // namespace

// Construction sets captions, places the controls and connects the buttons. Columns and combo
// entries are left to UserControl_Init, so a section that has only been constructed is not ready
// for rows.
UctrlRefSystem::UctrlRefSystem(forms::ControlHost& host, const QString& name, QWidget* container)
    : UserControl(host, name, container)
{
    famRefSystem.SetCaption(QStringLiteral("기준계 정보(O)"));
    lblRSID.SetCaption(QStringLiteral("기준계식별자(M)"));
    lblRSName.SetCaption(QStringLiteral("기준계명칭(M)"));
    famDTB.SetCaption(QStringLiteral("배포 정보(O)"));
    famFormat.SetCaption(QStringLiteral("배포포맷(M)"));
    lblFormat_Name.SetCaption(QStringLiteral("포맷명(M)"));
    lblFormat_Ver.SetCaption(QStringLiteral("포맷버전(M)"));
    famDGTTFOTS.SetCaption(QStringLiteral("전송옵션(O)"));
    famDTO_ONLINERES.SetCaption(QStringLiteral("온라인(O)"));
    lblDO_Linkage.SetCaption(QStringLiteral("연결위치(M)"));
    lblDO_FuncCode.SetCaption(QStringLiteral("획득방법(M)"));
    for (forms::CommandButton* add : {&cmdRefSystemAdd, &cmdFormatAdd, &cmdDOAdd})
        add->SetCaption(QStringLiteral("추가"));
    for (forms::CommandButton* remove : {&cmdRefSystemDelete, &cmdFormatDelete, &cmdDODelete})
        remove->SetCaption(QStringLiteral("삭제"));

    // A child's place counts from its own frame, and the numbers depend on each other. The second
    // frame starts at 3120, which is 100 below the end of the first (120 + 2900 = 3020). The first
    // list is 6510 wide because the name field above it ends at 3450 + 3210 = 6660 and the list
    // starts at 150.
    Place(famRefSystem, 120, 120, 11000, 2900);
    Place(lblRSID, 150, 300, kRSIDWidth, 255);
    Place(txtRSID, 150, 560, kRSIDWidth, 315);
    Place(lblRSName, 3450, 300, kRSNameWidth, 255);
    Place(txtRSName, 3450, 560, kRSNameWidth, 315);
    Place(cmdRefSystemAdd, 6800, 560, 900, 315);
    Place(cmdRefSystemDelete, 7800, 560, 900, 315);
    Place(lstvwRefSystem, 150, 960, 6510, 1800);
    Place(famDTB, 120, 3120, 11000, 6000);
    Place(famFormat, 120, 300, 10700, 2600);
    Place(lblFormat_Name, 150, 300, kFormatNameWidth, 255);
    Place(txtFormat_Name, 150, 560, kFormatNameWidth, 315);
    Place(lblFormat_Ver, 3450, 300, kFormatVerWidth, 255);
    Place(txtFormat_Ver, 3450, 560, kFormatVerWidth, 315);
    Place(cmdFormatAdd, 6800, 560, 900, 315);
    Place(cmdFormatDelete, 7800, 560, 900, 315);
    Place(lstvwFormat, 150, 960, 6510, 1500);
    Place(famDGTTFOTS, 120, 3000, 10700, 2850);
    Place(famDTO_ONLINERES, 120, 300, 10400, 2450);
    Place(lblDO_Linkage, 150, 300, kLinkageWidth, 255);
    Place(txtDO_Linkage, 150, 560, kLinkageWidth, 315);
    Place(lblDO_FuncCode, 3650, 300, kFuncCodeWidth, 255);
    Place(cmbFuncCode, 3650, 560, kFuncCodeWidth, 315);
    Place(cmdDOAdd, 6800, 560, 900, 315);
    Place(cmdDODelete, 7800, 560, 900, 315);
    Place(lstvwDO, 150, 960, 6480, 1400);

    cmdRefSystemAdd.Click = [this] { cmdRefSystemAdd_Click(); };
    cmdRefSystemDelete.Click = [this] { cmdRefSystemDelete_Click(); };
    cmdFormatAdd.Click = [this] { cmdFormatAdd_Click(); };
    cmdFormatDelete.Click = [this] { cmdFormatDelete_Click(); };
    cmdDOAdd.Click = [this] { cmdDOAdd_Click(); };
    cmdDODelete.Click = [this] { cmdDODelete_Click(); };
    NoteInputOnClick({&cmdRefSystemAdd, &cmdRefSystemDelete, &cmdFormatAdd, &cmdFormatDelete, &cmdDOAdd, &cmdDODelete});
}

// --- Set-up ---

void UctrlRefSystem::UserControl_Init()
{
    // The order matters to the combo: FillCodeCombos is handed only the section and no list
    // number, so the number is put into the combo's Tag beforehand.
    SetComboTags();
    SetListViewHeaders();
    InitMetaUIControls();
}

// Set-up runs again at each show, so every step of it has to bear repetition.
void UctrlRefSystem::UserControl_Show() { UserControl_Init(); }

void UctrlRefSystem::SetComboTags() { cmbFuncCode.Tag = QString::number(kFuncCodes); }

// Each list gets three columns, the last of them zero wide. The rows added in this class carry an
// empty third text to match.
void UctrlRefSystem::SetListViewHeaders()
{
    // A list view that has its columns keeps them, and its rows.
    if (lstvwRefSystem.ColumnHeaders.Count() == 0)
        InitListViewColumns(lstvwRefSystem, {kRSIDWidth, kRSNameWidth, 0});
    if (lstvwFormat.ColumnHeaders.Count() == 0)
        InitListViewColumns(lstvwFormat, {kFormatNameWidth, kFormatVerWidth, 0});
    if (lstvwDO.ColumnHeaders.Count() == 0)
        InitListViewColumns(lstvwDO, {kLinkageWidth, kFuncCodeWidth, 0});
}

void UctrlRefSystem::InitMetaUIControls() { FillCodeCombos(*this); }

// No control of this section has a change handler that writes, so emptying them leaves the
// document as it is and needs no quiet flag.
void UctrlRefSystem::ClearControls() { ClearSectionControls(*this); }

// --- Load ---

void UctrlRefSystem::XMLRefSystemToMetaUI()
{
    // Rows are added to whatever the lists already hold. The lists must therefore be empty before
    // a load, or row numbers and element numbers drift apart and a later delete hits the wrong
    // element.
    const xml::Element root = gMetaDoc->DocumentElement();
    if (root.IsNull() || !root.HasChildNodes())
        return;
    // An element gets its row even when its identifier or name is missing. Skipping it would shift
    // the numbers of all rows after it.
    for (const xml::Element& refSystem : root.GetElementsByTagName(QStringLiteral("기준계정보"))) {
        // 식별코드 occurs under the identifier and under the name alike, so the search is first
        // narrowed to the right parent.
        const QString id = FirstTextBelow(FirstBelow(refSystem, QStringLiteral("기준계식별자")), QStringLiteral("식별코드"));
        const xml::Element system = FirstBelow(refSystem, QStringLiteral("기준계"));
        const QString name = FirstTextBelow(FirstBelow(system, QStringLiteral("기준계명칭")), QStringLiteral("식별코드"));
        AddListViewRow(lstvwRefSystem, {id, name, QString()});
    }
    const xml::Element distribution = FirstBelow(root, QStringLiteral("배포정보"));
    // The transfer options are looked up inside 배포정보 too, so without it there is nothing left to
    // load.
    if (distribution.IsNull())
        return;
    for (const xml::Element& format : distribution.GetElementsByTagName(QStringLiteral("배포포맷")))
        AddListViewRow(lstvwFormat, {FirstTextBelow(format, QStringLiteral("포맷명")),
                                     FirstTextBelow(format, QStringLiteral("포맷버전")), QString()});
    const xml::Element transfer = FirstBelow(distribution, QStringLiteral("전송옵션"));
    if (!transfer.IsNull())
        DGTTFOTSToMetaUI(transfer);
}

void UctrlRefSystem::DGTTFOTSToMetaUI(const xml::Element& transferOption)
{
    for (const xml::Element& online : transferOption.GetElementsByTagName(QStringLiteral("온라인"))) {
        const xml::Element function = FirstBelow(FirstBelow(online, QStringLiteral("획득방법")), QStringLiteral("온라인기능코드"));
        // The code is taken from the first attribute, whatever its name. When the element or the
        // attribute is missing, an empty key goes into the lookup and the row is still added.
        const xml::Attribute code = function.IsNull() ? xml::Attribute() : function.FirstAttribute();
        AddListViewRow(lstvwDO, {FirstTextBelow(online, QStringLiteral("연결위치")),
                                 GetCodeValue(kFuncCodes, code.IsNull() ? QString() : code.Value()), QString()});
    }
}

// --- Add and delete ---

void UctrlRefSystem::cmdRefSystemAdd_Click()
{
    const QString id = txtRSID.Text().trimmed();
    const QString name = txtRSName.Text().trimmed();
    // Both texts are trimmed first, so input of blanks alone counts as missing. The check comes
    // before any change to the list or the document.
    if (id.isEmpty() || name.isEmpty()) {
        forms::MsgBox(QStringLiteral("기준계식별자와 기준계명칭을 모두 입력하십시오."), forms::vbOKOnly);
        return;
    }
    // Row and element both go to the end, which keeps the pairing: with two entries present, the
    // new one becomes row 3 and the third element.
    AddListViewRow(lstvwRefSystem, {id, name, QString()});
    const xml::Element added = AppendElement(gMetaDoc->DocumentElement(), QStringLiteral("기준계정보"), QString());
    // The nesting built here must match what XMLRefSystemToMetaUI reads: 기준계식별자 and 식별코드 for the
    // identifier, then 기준계, 기준계명칭 and 식별코드 for the name.
    GetOrCreateElement(GetOrCreateElement(added, QStringLiteral("기준계식별자"), 0), QStringLiteral("식별코드"), 0).SetText(id);
    const xml::Element system = GetOrCreateElement(added, QStringLiteral("기준계"), 0);
    GetOrCreateElement(GetOrCreateElement(system, QStringLiteral("기준계명칭"), 0), QStringLiteral("식별코드"), 0).SetText(name);
    txtRSID.SetText(QString());
    txtRSName.SetText(QString());
}

void UctrlRefSystem::cmdRefSystemDelete_Click()
{
    const forms::ListItem selected = lstvwRefSystem.SelectedItem();
    if (selected.IsNothing() || selected.Text().isEmpty())
        return;
    // List rows count from one and element positions from zero, so row 3 removes the element at
    // position 2. The index is kept in a variable because both removals need it.
    const int p = selected.Index();
    RemoveElementsByTag(static_cast<short>(p - 1), gMetaDoc->DocumentElement(), QStringLiteral("기준계정보"), false);
    lstvwRefSystem.ListItems.Remove(p);
    txtRSID.SetText(QString());
    txtRSName.SetText(QString());
}

void UctrlRefSystem::cmdFormatAdd_Click()
{
    const QString name = txtFormat_Name.Text().trimmed();
    const QString version = txtFormat_Ver.Text().trimmed();
    if (name.isEmpty() || version.isEmpty()) {
        forms::MsgBox(QStringLiteral("포맷명과 포맷버전을 모두 입력하십시오."), forms::vbOKOnly);
        return;
    }
    AddListViewRow(lstvwFormat, {name, version, QString()});
    const xml::Element parent = ResolvePath({QStringLiteral("배포정보")});
    const xml::Element added = AppendElement(parent, QStringLiteral("배포포맷"), QString());
    GetOrCreateElement(added, QStringLiteral("포맷명"), 0).SetText(name);
    GetOrCreateElement(added, QStringLiteral("포맷버전"), 0).SetText(version);
    txtFormat_Name.SetText(QString());
    txtFormat_Ver.SetText(QString());
}

void UctrlRefSystem::cmdFormatDelete_Click()
{
    const forms::ListItem selected = lstvwFormat.SelectedItem();
    if (selected.IsNothing() || selected.Text().isEmpty())
        return;
    const int p = selected.Index();
    const xml::Element parent = ResolvePath({QStringLiteral("배포정보")});
    RemoveElementsByTag(static_cast<short>(p - 1), parent, QStringLiteral("배포포맷"), false);
    lstvwFormat.ListItems.Remove(p);
    // 배포정보 also holds the transfer options, so it goes only when nothing at all is left in it. The
    // test has to follow the removal of the format.
    if (!parent.HasChildNodes())
        RemoveNode(parent);
    txtFormat_Name.SetText(QString());
    txtFormat_Ver.SetText(QString());
}

void UctrlRefSystem::cmdDOAdd_Click()
{
    const QString linkage = txtDO_Linkage.Text().trimmed();
    const QString function = cmbFuncCode.Text();
    if (linkage.isEmpty() || function.isEmpty()) {
        Inform(QStringLiteral("연결위치와 획득방법을 모두 입력하십시오"));
        return;
    }
    // The position must be read before the selection is reset below. Text in a dropdown-list combo
    // comes from a chosen entry, so after the check above the position is zero or more.
    const int position = cmbFuncCode.ListIndex();
    AddListViewRow(lstvwDO, {linkage, function, QString()});
    const xml::Element parent = ResolvePath({QStringLiteral("배포정보"), QStringLiteral("전송옵션")});
    const xml::Element added = AppendElement(parent, QStringLiteral("온라인"), QString());
    GetOrCreateElement(added, QStringLiteral("연결위치"), 0).SetText(linkage);
    const xml::Element code =
        GetOrCreateElement(GetOrCreateElement(added, QStringLiteral("획득방법"), 0), QStringLiteral("온라인기능코드"), 0);
    // The combo counts from zero and the code list from one: the first entry, position 0, takes
    // its key from Item(1). This holds only while the combo shows the codes in list order. The
    // document stores the key, the row shows the text.
    GetValueAttribute(code).SetValue(gCodeLists.ByNumber(kFuncCodes)->Item(position + 1).KEY);
    txtDO_Linkage.SetText(QString());
    cmbFuncCode.SetListIndex(-1);
}

void UctrlRefSystem::cmdDODelete_Click()
{
    const forms::ListItem selected = lstvwDO.SelectedItem();
    // Only the selection is checked here, so a row without a linkage can be deleted as well.
    if (selected.IsNothing())
        return;
    const int p = selected.Index();
    const xml::Element parent = ResolvePath({QStringLiteral("배포정보"), QStringLiteral("전송옵션")});
    RemoveElementsByTag(static_cast<short>(p - 1), parent, QStringLiteral("온라인"), false);
    lstvwDO.ListItems.Remove(p);
    txtDO_Linkage.SetText(QString());
    cmbFuncCode.SetListIndex(-1);
}

// --- Wizard ---

void UctrlRefSystem::Wizard()
{
    // The wizard fills the input fields and runs the Add handlers, so its entries pass the same
    // checks and reach both list and document. Each run adds another set of entries.
    txtRSID.SetText(QStringLiteral("세계기준계"));
    txtRSName.SetText(QStringLiteral("GRS80"));
    cmdRefSystemAdd_Click();
    txtFormat_Name.SetText(QStringLiteral("shp"));
    // The format handler refuses an empty version, so some text has to stand here for the format
    // to be added.
    txtFormat_Ver.SetText(QStringLiteral("."));
    cmdFormatAdd_Click();
    txtDO_Linkage.SetText(MetaDefault(QStringLiteral("MetaDistributionWeb")));
    // The linkage and the function must both be set before the handler runs, because it refuses
    // the entry if either is empty.
    cmbFuncCode.SetListIndex(GetCodeIndex(kFuncCodes, QStringLiteral("001")));
    cmdDOAdd_Click();
}

// --- Table writer ---

void UctrlRefSystem::XMLMetaRefSystemDBUpdate()
{
    db::Connection& conn = MetaTablesConnection();
    // One transaction spans all three tables, so an exception in a later list also drops what was
    // written for the earlier ones.
    db::Transaction transaction(conn);
    // The three tables have the same shape, an id and two text columns, so one loop serves them
    // all. The view is held by reference, and its address later tells which list is being written.
    struct Target {
        const forms::ListView& view;
        const char* table;
        const char* id;
        const char* first;
        const char* second;
    };
    for (const Target& target : {Target{lstvwRefSystem, "mtdt_refsystem", "refsystemid", "rsid", "name"},
                                 Target{lstvwFormat, "mtdt_format", "mtdtfmid", "name", "ver"},
                                 Target{lstvwDO, "mtdt_dgttfots", "dgttfotsid", "linkage", "funcode"}}) {
        const QString table = QString::fromLatin1(target.table);
        const int count = target.view.ListItems.Count();
        for (int n = 1; n <= count; ++n) {
            const forms::ListItem row = target.view.ListItems(n);
            // The online list shows the text of its function code, but the table takes the key, so
            // the text is looked up backwards. The other two lists store their second column as
            // shown.
            const QString second = &target.view == &lstvwDO
                                       ? GetCodeKeyByValue(*gCodeLists.ByNumber(kFuncCodes), row.SubItems(1))
                                       : row.SubItems(1);
            UpsertMetaRow(conn, {table,
                                 {{QString::fromLatin1(target.id), n}, {QStringLiteral("metadataid"), gMetadataID}},
                                 {{QString::fromLatin1(target.first), row.Text()}, {QString::fromLatin1(target.second), second}}});
        }
        // Ids run from 1 to count without gaps. If five rows were stored and three remain, ids 4
        // and 5 are deleted; an empty list gives count 0 and removes them all.
        DeleteMetaRowsAbove(conn, table, QStringLiteral("metadataid"), gMetadataID, QString::fromLatin1(target.id), count);
    }
    transaction.Commit();
}
