// The data-quality section: the wizard's defaults, loading without writing, the report tab rule and the
// writers' prunes.

#include "MetaTablesDb.h"
#include "SectionFixture.h"

#include "app/metadata/dataquality/UctrlDataQuality.h"

#include <QDate>
#include <QTemporaryDir>

namespace {

using UctrlDataQualityTest = SectionFixture<UctrlDataQuality>;

// Has one entry for each control the loading test reads and for each list the table record stores;
// the pass flag is 0 and there are no 자료품질값 elements, so switching to the values tab has only a
// conformance result to remove.
const QString kFull = QStringLiteral(
    "<데이터품질정보><데이터품질적용대상><적용대상><범위코드 value=\"005\"/></적용대상></데이터품질적용대상>"
    "<품질연혁><서술문>연혁</서술문></품질연혁><품질보고><데이터품질측정결과><평가기준문서><제목>기준</제목>"
    "<참고일자><일자>20260102</일자><참고일자유형><일자유형코드 value=\"001\"/></참고일자유형></참고일자>"
    "<참고자료책임담당자><책임자개인명>김검수</책임자개인명><책임기관명>센터</책임기관명><책임자직위명>연구원</책임자직위명>"
    "<책임담당자역할><역할코드 value=\"001\"/></책임담당자역할><연락정보><전화><음성>042</음성><팩스>043</팩스></전화>"
    "<주소><세부주소>중앙로 1</세부주소><도시>대전</도시><행정구역>대전광역시</행정구역><우편번호>34000</우편번호>"
    "<국가><국가코드 value=\"KR\"/></국가><전자우편주소>a@b.kr</전자우편주소></주소><온라인자원><연결위치>http://x.kr</연결위치>"
    "<획득방법><온라인기능코드 value=\"001\"/></획득방법></온라인자원></연락정보></참고자료책임담당자></평가기준문서>"
    "<결과설명>설명</결과설명><통과여부><불린속성 value=\"0\"/></통과여부></데이터품질측정결과></품질보고></데이터품질정보>");

// Holds a conformance result (title, explanation, flag 1) and three values at once, the mix the
// report tabs do not allow, so that choosing a tab has something to remove while the other kind
// must survive.
const QString kValues = QStringLiteral(
    "<데이터품질정보><품질보고><데이터품질측정결과><평가기준문서><제목>기준</제목></평가기준문서><결과설명>설명</결과설명>"
    "<통과여부><불린속성 value=\"1\"/></통과여부><자료품질값>1</자료품질값><자료품질값>2</자료품질값><자료품질값>3</자료품질값>"
    "</데이터품질측정결과></품질보고></데이터품질정보>");

// Searches the whole document by exact tag name and takes the first hit, so asking for 일자 does not
// find 참고일자. A missing element comes back as a null element, which lets a test check for pruning
// with IsNull().
xml::Element First(const QString& name)
{
    const auto all = gMetaDoc->DocumentElement().GetElementsByTagName(name);
    return all.empty() ? xml::Element() : all.front();
}

QString Code(const QString& name)
{
    const xml::Element element = First(name);
    return element.IsNull() ? QStringLiteral("<none>") : element.GetAttribute(QStringLiteral("value"));
}

TEST_F(UctrlDataQualityTest, SetUpTwiceListsEveryEntryOnce)
{
    // The fixture's SetUp has already run this once. A set-up that added without clearing would
    // now show four pass entries instead of two.
    section->UserControl_Init();
    EXPECT_EQ(section->cmbPass.ListCount(), 2);
    EXPECT_EQ(section->cmbPass.List(0), "실패");
    EXPECT_EQ(section->cmbPass.List(1), "성공");
    EXPECT_EQ(section->cmbScope.ListCount(), gCodeLists.ByNumber(kScopeCodes)->Count());
    EXPECT_EQ(section->cmbSpec_DateTypeCode.Tag, "12");
    EXPECT_EQ(section->lstvwSpec_CTTDate.ColumnHeaders.Count(), 2);
    EXPECT_EQ(section->famSpecRT_OnlineRes.Caption(), "온라인자원(O)");
    EXPECT_EQ(section->SSTab.TabCaption(1), "평가기준문서 - 책임담당자(O)");
}

TEST_F(UctrlDataQualityTest, WizardWritesItsDefaults)
{
    // Starts from empty controls, so what is found below in the document and in the pass box was
    // put there by Wizard().
    section->ClearControls();
    section->Wizard();
    EXPECT_EQ(Code("범위코드"), "005");
    EXPECT_EQ(First("서술문").Text(), "지반조사보고서에서 입력");
    EXPECT_EQ(First("제목").Text(), "Borvane DB 평가기준문서");
    // Exactly one date element: the default date must not be written twice, for example by setting
    // the picker and again by adding the row.
    EXPECT_EQ(gMetaDoc->DocumentElement().GetElementsByTagName("참고일자").size(), 1u);
    EXPECT_EQ(First("일자").Text(), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(Code("일자유형코드"), "001");
    EXPECT_EQ(First("결과설명").Text(), "데이터 검수 실시");
    EXPECT_EQ(Code("불린속성"), "1");
    EXPECT_EQ(section->cmbPass.Text(), "성공");
    // An empty transcript means the defaults were filled in without a single question, although a
    // conformance result is written and that can raise one when the report tab changes.
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UctrlDataQualityTest, WizardWithoutTheScopeEntryWritesNoScope)
{
    // A reference into the global code lists: the assignment below changes what the section's own
    // lookups see, and the full copy in kept is what later tests get back.
    CodeList& scopes = *gCodeLists.ByNumber(kScopeCodes);
    const CodeList kept = scopes;
    CodeList without;
    for (const clsCode& code : kept.Entries())
        if (code.KEY.trimmed() != "005")
            without.Add(code);
    scopes = without;
    // The fixture filled the combo from the full list, so it has to be emptied and filled again
    // before the missing entry shows in it.
    section->cmbScope.Clear();
    section->InitMetaUIControls();
    section->Wizard();
    // Put back before the checks, because the list is global and outlives this test.
    scopes = kept;
    EXPECT_EQ(section->cmbScope.ListIndex(), -1);
    EXPECT_EQ(Code("범위코드"), "<none>");
}

TEST_F(UctrlDataQualityTest, LoadingFillsEveryControlAndWritesNothing)
{
    LoadBody(kFull);
    // Taken after loading, so both sides of the comparison are serialised by the same document.
    // Setting a box's text can write to the document, as the city test shows, so filling the
    // controls must not set off those writers.
    const QString before = gMetaDoc->Xml();
    section->ClearControls();
    section->XMLDataQualityToMetaUI();
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(section->txtLineage.Text(), "연혁");
    EXPECT_EQ(section->txtSpec_Title.Text(), "기준");
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 1);
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems(1).Text(), "20260102");
    // The row shows the text of the code, not the code: the element holds 001 and the second
    // column what the date type list gives for it.
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems(1).SubItems(1), GetCodeValue(kDateTypeCodes, "001"));
    EXPECT_EQ(section->txtSpecRT_IdvdName.Text(), "김검수");
    EXPECT_EQ(section->txtSpecRT_OrgName.Text(), "센터");
    EXPECT_EQ(section->txtSpecRT_PstName.Text(), "연구원");
    EXPECT_EQ(section->cmbSpecRT_RoleCode.ListIndex(), GetCodeIndex(kRoleCodes, "001"));
    EXPECT_EQ(section->lbxSpecRT_Voice.List(0), "042");
    EXPECT_EQ(section->lbxSpecRT_FAX.List(0), "043");
    EXPECT_EQ(section->lbxSpecRT_DeliveryPt.List(0), "중앙로 1");
    EXPECT_EQ(section->lbxSpecRT_EMail.List(0), "a@b.kr");
    EXPECT_EQ(section->txtSpecRT_City.Text(), "대전");
    EXPECT_EQ(section->txtSpecRT_AdminArea.Text(), "대전광역시");
    EXPECT_EQ(section->txtSpecRT_PostalCode.Text(), "34000");
    EXPECT_EQ(section->cmbSpecRT_CountryCode.ListIndex(), GetCodeIndex(kCountryCodes, "KR"));
    EXPECT_EQ(section->txtSpecRT_Linkage.Text(), "http://x.kr");
    EXPECT_EQ(section->cmbSpecRT_FuncCode.ListIndex(), GetCodeIndex(kFuncCodes, "001"));
    EXPECT_EQ(section->txtEpnt.Text(), "설명");
    // Flag 0 selects entry 0, 실패, the reverse of the wizard's default of 1, 성공.
    EXPECT_EQ(section->cmbPass.Text(), "실패");
    // A second clear and load leave the document as it was.
    section->ClearControls();
    // Clearing is the risky half: an emptied box normally prunes its element, so a clear that let
    // the writers run would strip the document here.
    section->XMLDataQualityToMetaUI();
    EXPECT_EQ(gMetaDoc->Xml(), before);
}

TEST_F(UctrlDataQualityTest, APassFlagOtherThanZeroOrOneLoadsAsNoSelection)
{
    // The combo has entries 0 and 1 only. Values on both sides of that range, a text and an empty
    // attribute must all give -1; reading the last two as 0 would show 실패 for a result nobody
    // gave.
    for (const char* value : {"2", "-1", "x", ""}) {
        SCOPED_TRACE(value);
        LoadBody(QStringLiteral("<데이터품질정보><품질보고><데이터품질측정결과><통과여부><불린속성 value=\"%1\"/></통과여부>"
                                "</데이터품질측정결과></품질보고></데이터품질정보>")
                     .arg(QString::fromUtf8(value)));
        section->ClearControls();
        section->XMLDataQualityToMetaUI();
        EXPECT_EQ(section->cmbPass.ListIndex(), -1);
    }
}

TEST_F(UctrlDataQualityTest, ConformanceTabAsksBeforeRemovingTheValues)
{
    // The same steps run with both answers, each from a newly loaded document, since OK removes
    // the values the second round needs.
    for (const int answer : {forms::vbOK, forms::vbCancel}) {
        SCOPED_TRACE(answer);
        LoadBody("<데이터품질정보><품질보고><데이터품질측정결과><자료품질값>1</자료품질값><자료품질값>2</자료품질값>"
                 "<자료품질값>3</자료품질값></데이터품질측정결과></품질보고></데이터품질정보>");
        section->ClearControls();
        section->XMLDataQualityToMetaUI();
        // Stops here if the values did not load, as the counts after the question would then prove
        // nothing.
        ASSERT_EQ(section->lbxQTTResult.ListCount(), 3);
        section->SSTabReport.SetTab(1);  // no conformance result: nothing is asked
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(answer);
        section->SSTabReport.SetTab(0);
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, "하나의 [품질보고]에 [적합성결과]와 [정량적결과]가\r\n동시에 존재할 수 없습니다.\r\n"
                                               "[정량적결과]를 삭제하시겠습니까?");
        EXPECT_EQ((*ui)->Transcript()[0].title, "확인");
        const size_t left = gMetaDoc->DocumentElement().GetElementsByTagName("자료품질값").size();
        // OK removes all three elements and Cancel keeps all three; the list box below must agree
        // with the document in both cases.
        EXPECT_EQ(left, answer == forms::vbOK ? 0u : 3u);
        EXPECT_EQ(section->lbxQTTResult.ListCount(), answer == forms::vbOK ? 0 : 3);
        // The answer decides about the values only: the conformance tab is shown after Cancel too.
        EXPECT_EQ(section->SSTabReport.Tab(), 0);
    }
}

TEST_F(UctrlDataQualityTest, ValuesTabRemovesTheConformanceResultForGood)
{
    LoadBody(kValues);
    section->ClearControls();
    section->XMLDataQualityToMetaUI();
    (*ui)->AnswerMsgBox(forms::vbOK);
    section->SSTabReport.SetTab(1);
    // The whole result goes, 평가기준문서 with its title as well as the explanation and the flag, while
    // the three values keep their order.
    EXPECT_EQ(Body(), "<데이터품질정보><품질보고><데이터품질측정결과><자료품질값>1</자료품질값><자료품질값>2</자료품질값>"
                      "<자료품질값>3</자료품질값></데이터품질측정결과></품질보고></데이터품질정보>");
    // The controls are emptied along with the elements, so the hidden tab does not go on showing a
    // result the document no longer has.
    EXPECT_TRUE(section->txtSpec_Title.Text().isEmpty());
    EXPECT_EQ(section->cmbPass.ListIndex(), -1);
}

TEST_F(UctrlDataQualityTest, ErasingTheCityPrunesAddressThenContact)
{
    const QString city = QStringLiteral("서울시");
    // Plays typing one character at a time, 서, 서울, 서울시, each step writing the document; the
    // element must be rewritten rather than added again.
    for (int n = 1; n <= city.size(); ++n)
        section->txtSpecRT_City.SetText(city.left(n));
    EXPECT_EQ(First("도시").Text(), city);
    // Erases backwards: 서울, 서, then the empty text, and only that last step removes the element.
    for (int n = city.size() - 1; n >= 0; --n)
        section->txtSpecRT_City.SetText(city.left(n));
    EXPECT_TRUE(First("도시").IsNull());
    EXPECT_TRUE(First("주소").IsNull());
    EXPECT_TRUE(First("연락정보").IsNull());
    // The pruning climbs from the city through the address and the contact, each left empty by the
    // one below, and stops at the party, which stays even without content.
    EXPECT_FALSE(First("참고자료책임담당자").IsNull());
}

TEST_F(UctrlDataQualityTest, VoiceIsTrimmedAndDeletingTheOnlyOnePrunesThePhone)
{
    section->txtSpecRT_Voice.SetText(" 123 ");
    section->cmdSpecRT_VoiceAdd.click();
    EXPECT_EQ(section->lbxSpecRT_Voice.List(0), "123");
    EXPECT_EQ(First("음성").Text(), "123");
    EXPECT_TRUE(section->txtSpecRT_Voice.Text().isEmpty());
    // The delete button works on the selected entry, so the row has to be selected first.
    section->lbxSpecRT_Voice.SetListIndex(0);
    section->cmdSpecRT_VoiceDelete.click();
    EXPECT_TRUE(First("음성").IsNull());
    EXPECT_TRUE(First("전화").IsNull());
    EXPECT_TRUE(First("연락정보").IsNull());
    EXPECT_EQ(section->lbxSpecRT_Voice.ListCount(), 0);
}

TEST_F(UctrlDataQualityTest, DateAddWithoutATypeTellsSoAndChangesNothing)
{
    // No date type has been chosen at this point, and that alone must be enough to refuse the row.
    const QString before = gMetaDoc->Xml();
    (*ui)->AnswerMsgBox(forms::vbOK);
    section->cmdSpec_CTTDateAdd.click();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "일자 혹은 참고일자유형이 누락되었습니다.");
    EXPECT_EQ((*ui)->Transcript()[0].buttons(), forms::vbOKOnly);
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 0);
}

TEST_F(UctrlDataQualityTest, DateAddAndDeleteKeepRowsAndElementsInStep)
{
    section->DTPicker.SetValue(QDate(2026, 3, 4));
    // Selects by code through the list's index, so the test does not depend on where 001 stands in
    // the list.
    section->cmbSpec_DateTypeCode.SetListIndex(GetCodeIndex(kDateTypeCodes, "001"));
    section->cmdSpec_CTTDateAdd.click();
    // Adding resets the type, so the next date needs a type of its own.
    EXPECT_EQ(section->cmbSpec_DateTypeCode.ListIndex(), -1);
    ASSERT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 1);
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems(1).Text(), "20260304");
    // The missing parents are created on the way down and nothing else: no empty title,
    // explanation or flag comes with the date.
    EXPECT_EQ(Body(), "<데이터품질정보><품질보고><데이터품질측정결과><평가기준문서><참고일자><일자>20260304</일자>"
                      "<참고일자유형><일자유형코드 value=\"001\"/></참고일자유형></참고일자></평가기준문서>"
                      "</데이터품질측정결과></품질보고></데이터품질정보>");
    // Rows of the list view count from 1, while the entries of the list boxes count from 0.
    section->lstvwSpec_CTTDate.SetSelectedItem(section->lstvwSpec_CTTDate.ListItems(1));
    section->cmdSpec_CTTDateDelete.click();
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 0);
    // The date was the only content of 평가기준문서, so that goes with it; the pruning ends below
    // 데이터품질측정결과, which stays empty.
    EXPECT_TRUE(First("평가기준문서").IsNull());
    EXPECT_FALSE(First("데이터품질측정결과").IsNull());
}

// --- The table record ---

class DataQualityTableTest : public UctrlDataQualityTest {
protected:
    void SetUp() override
    {
        // The base goes first, since it makes the document and the section; the tables and the
        // metadata id are what the table record needs besides.
        UctrlDataQualityTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("mtdt.mdb")));
        gMetadataID = "M1";
    }
    void TearDown() override
    {
        // The connection is closed here, before the temporary directory holding its file is
        // removed with the fixture. Both it and the id are global and would otherwise reach the
        // next test.
        gOraConn.reset();
        gMetadataID.clear();
        UctrlDataQualityTest::TearDown();
    }
    // Loads a data-quality body into the document and the controls.
    void Show(const QString& body)
    {
        LoadBody(body);
        section->ClearControls();
        section->XMLDataQualityToMetaUI();
    }
    // Every row of the section's tables, table by table.
    static QStringList AllRows()
    {
        // The statement goes in ahead of its rows, so a row that changed tables would show as a
        // difference; tables that can hold several rows are sorted to make two snapshots
        // comparable.
        QStringList all;
        for (const char* sql : {"select * from mtdt_dq", "select * from mtdt_cfmresult",
                                "select * from mtdt_cr_ctt_date order by cfmresultid, cr_ctt_dt_id",
                                "select * from mtdt_cr_ctt_rpsbpt", "select * from mtdt_qttresult order by dqid, qttresultid",
                                "select * from mtdt_rpsbparty order by rpsbpartyid",
                                "select * from mtdt_voice order by rpsbpartyid, voiceid",
                                "select * from mtdt_fax order by rpsbpartyid, faxid",
                                "select * from mtdt_email order by rpsbpartyid, emailid",
                                "select * from mtdt_deliverypt order by rpsbpartyid, deliveryptid"})
            all << QString::fromLatin1(sql) << MetaRows(QString::fromLatin1(sql));
        return all;
    }
    QTemporaryDir dir;
};

TEST_F(DataQualityTableTest, AConformanceResultIsWrittenOnceAndUpdatedInPlace)
{
    // A party of some other record, already numbered 5: the section's party must take the next
    // number, 6, and not reuse or overwrite this row.
    gOraConn->Execute("insert into mtdt_rpsbparty (rpsbpartyid, idvdname) values (5, 'other')");
    Show(kFull);
    section->XMLMetaDQDBUpdate();
    // The funcode column receives the lineage text, here 연혁, not a code.
    EXPECT_EQ(MetaRows("select dqid, metadataid, scopecode, funcode from mtdt_dq"), QStringList({"1|M1|005|연혁"}));
    EXPECT_EQ(MetaRows("select cfmresultid, dqid, title, epnt, pass from mtdt_cfmresult"), QStringList({"1|1|기준|설명|0"}));
    EXPECT_EQ(MetaRows("select cr_ctt_dt_id, cfmresultid, dt, datetypecode from mtdt_cr_ctt_date"),
              QStringList({"1|1|20260102|001"}));
    EXPECT_EQ(MetaRows("select rpsbpartyid, idvdname, orgname, pstname, rolecode, city, adminarea, postalcode, countrycode, "
                       "linkage, funccode from mtdt_rpsbparty where rpsbpartyid = 6"),
              QStringList({"6|김검수|센터|연구원|001|대전|대전광역시|34000|KR|http://x.kr|001"}));
    EXPECT_EQ(MetaRows("select cfmresultid, rpsbptid from mtdt_cr_ctt_rpsbpt"), QStringList({"1|6"}));
    EXPECT_EQ(MetaRows("select voiceid, rpsbpartyid, voicenum from mtdt_voice"), QStringList({"1|6|042"}));
    EXPECT_EQ(MetaRows("select email from mtdt_email"), QStringList({"a@b.kr"}));
    EXPECT_EQ(MetaRows("select deliverypt from mtdt_deliverypt"), QStringList({"중앙로 1"}));

    // A second update with nothing changed must find its rows again: the snapshot would differ on
    // any added or renumbered row.
    const QStringList first = AllRows();
    section->XMLMetaDQDBUpdate();
    EXPECT_EQ(AllRows(), first);

    // A second reference date is numbered 2 under its result and found again by that number.
    section->DTPicker.SetValue(QDate(2026, 3, 4));
    section->cmbSpec_DateTypeCode.SetListIndex(GetCodeIndex(kDateTypeCodes, "002"));
    section->cmdSpec_CTTDateAdd_Click();
    section->XMLMetaDQDBUpdate();
    section->XMLMetaDQDBUpdate();
    EXPECT_EQ(MetaRows("select cr_ctt_dt_id, dt, datetypecode from mtdt_cr_ctt_date order by cr_ctt_dt_id"),
              QStringList({"1|20260102|001", "2|20260304|002"}));
    // Rows beyond a list's length go.
    section->lstvwSpec_CTTDate.SetSelectedItem(section->lstvwSpec_CTTDate.ListItems(1));
    section->cmdSpec_CTTDateDelete_Click();
    section->lbxSpecRT_Voice.SetListIndex(0);
    section->cmdSpecRT_VoiceDelete.click();
    section->XMLMetaDQDBUpdate();
    // Numbers are positions in the list, not identities: with the first date deleted, 20260304
    // moves up from 2 to 1 and the surplus row 2 is removed.
    EXPECT_EQ(MetaRows("select cr_ctt_dt_id, dt from mtdt_cr_ctt_date"), QStringList({"1|20260304"}));
    EXPECT_TRUE(MetaRows("select * from mtdt_voice").isEmpty());
}

TEST_F(DataQualityTableTest, ARenamedPartyGetsANewRowAndTheLinkMovesToIt)
{
    Show(kFull);
    section->XMLMetaDQDBUpdate();
    section->txtSpecRT_IdvdName.SetText("박검수");
    section->XMLMetaDQDBUpdate();
    // The changed name no longer matches row 1, so a row 2 is added and the old party stays as it
    // was.
    EXPECT_EQ(MetaRows("select rpsbpartyid, idvdname from mtdt_rpsbparty order by rpsbpartyid"),
              QStringList({"1|김검수", "2|박검수"}));
    EXPECT_EQ(MetaRows("select cfmresultid, rpsbptid from mtdt_cr_ctt_rpsbpt"), QStringList({"1|2"}));
    // The old party keeps its number 042 and the new one gets its own copy, as phone rows belong
    // to a party row.
    EXPECT_EQ(MetaRows("select rpsbpartyid, voicenum from mtdt_voice order by rpsbpartyid"), QStringList({"1|042", "2|042"}));
}

TEST_F(DataQualityTableTest, SwitchingToValuesLeavesNoConformanceRows)
{
    Show(kFull);
    // Writes the conformance rows first, so the empty tables further down show a removal and not
    // rows that never existed.
    section->XMLMetaDQDBUpdate();
    (*ui)->AnswerMsgBox(forms::vbOK);
    section->SSTabReport.SetTab(1);
    for (const char* value : {"0.9", "0.8", "0.7"}) {
        section->txtQTTResult.SetText(QString::fromUtf8(value));
        section->cmdQTTResultAdd.click();
    }
    section->XMLMetaDQDBUpdate();
    for (const char* table : {"mtdt_cfmresult", "mtdt_cr_ctt_date", "mtdt_cr_ctt_rpsbpt"})
        EXPECT_TRUE(MetaRows(QStringLiteral("select * from ") + table).isEmpty()) << table;
    EXPECT_EQ(MetaRows("select qttresultid, dqid, record from mtdt_qttresult order by qttresultid"),
              QStringList({"1|1|0.9", "2|1|0.8", "3|1|0.7"}));
    // Removing 0.9 shifts the others: 0.8 is stored as 1, 0.7 as 2, and row 3 disappears.
    section->lbxQTTResult.SetListIndex(0);
    section->cmdQTTResultDelete.click();
    section->XMLMetaDQDBUpdate();
    EXPECT_EQ(MetaRows("select qttresultid, record from mtdt_qttresult order by qttresultid"),
              QStringList({"1|0.8", "2|0.7"}));

    // Back to a conformance result: the values go.
    (*ui)->AnswerMsgBox(forms::vbOK);
    section->SSTabReport.SetTab(0);
    // A conformance row is written only with a pass flag chosen, so one is picked here; entry 1 is
    // stored as pass 1.
    section->cmbPass.SetListIndex(1);
    section->XMLMetaDQDBUpdate();
    EXPECT_TRUE(MetaRows("select * from mtdt_qttresult").isEmpty());
    EXPECT_EQ(MetaRows("select cfmresultid, pass from mtdt_cfmresult"), QStringList({"1|1"}));
}

TEST_F(DataQualityTableTest, WithoutPassFlagRoleOrScopeOnlyWhatIsChosenIsWritten)
{
    Show(kFull);
    section->XMLMetaDQDBUpdate();
    // No role: the result and its dates are written, nothing of a party.
    section->cmbSpecRT_RoleCode.SetListIndex(-1);
    section->txtSpec_Title.SetText("새 기준");
    // The link left by the first update is taken out by hand, so that a link found afterwards
    // could only come from the update without a role.
    gOraConn->Execute("delete from mtdt_cr_ctt_rpsbpt");
    section->XMLMetaDQDBUpdate();
    EXPECT_EQ(MetaRows("select title from mtdt_cfmresult"), QStringList({"새 기준"}));
    EXPECT_TRUE(MetaRows("select * from mtdt_cr_ctt_rpsbpt").isEmpty());
    // No pass flag: no conformance result, none of its dates or its link.
    section->cmbSpecRT_RoleCode.SetListIndex(0);
    section->XMLMetaDQDBUpdate();
    // Makes sure the link is back before the flag is cleared; otherwise the empty table below
    // would say nothing about its removal.
    ASSERT_EQ(MetaRows("select count(*) from mtdt_cr_ctt_rpsbpt"), QStringList({"1"}));
    section->cmbPass.SetListIndex(-1);
    section->XMLMetaDQDBUpdate();
    for (const char* table : {"mtdt_cfmresult", "mtdt_cr_ctt_date", "mtdt_cr_ctt_rpsbpt"})
        EXPECT_TRUE(MetaRows(QStringLiteral("select * from ") + table).isEmpty()) << table;
    // No scope: an empty scope code.
    section->cmbScope.SetListIndex(-1);
    section->XMLMetaDQDBUpdate();
    // The row stays, still numbered 1, and only its scope code becomes empty.
    EXPECT_EQ(MetaRows("select dqid, scopecode from mtdt_dq"), QStringList({"1|"}));
}

TEST_F(DataQualityTableTest, WithoutConnectionOrIdOrWithAFailingStatementNothingIsWritten)
{
    Show(kFull);
    gMetadataID.clear();
    EXPECT_THROW(section->XMLMetaDQDBUpdate(), std::runtime_error);
    gMetadataID = "M1";
    // Makes one statement of the update fail while the other tables are still there to take rows.
    gOraConn->Execute("drop table mtdt_cr_ctt_rpsbpt");
    EXPECT_ANY_THROW(section->XMLMetaDQDBUpdate());
    // Rows left in any of these tables would mean that a failed update had been kept in part.
    for (const char* table : {"mtdt_dq", "mtdt_cfmresult", "mtdt_cr_ctt_date", "mtdt_rpsbparty", "mtdt_voice"})
        EXPECT_TRUE(MetaRows(QStringLiteral("select * from ") + table).isEmpty()) << table;
    // Moving the connection out leaves the global null, the state of having no connection; it is
    // put back for TearDown to close.
    std::unique_ptr<db::Connection> kept = std::move(gOraConn);
    EXPECT_THROW(section->XMLMetaDQDBUpdate(), std::runtime_error);
    gOraConn = std::move(kept);
}

}  // namespace
