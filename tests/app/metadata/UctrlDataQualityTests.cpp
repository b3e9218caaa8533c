// The data-quality section: the wizard's defaults, loading without writing, the report tab rule and the
// writers' prunes.

#include "SectionFixture.h"

#include "app/metadata/dataquality/UctrlDataQuality.h"

#include <QDate>

namespace {

using UctrlDataQualityTest = SectionFixture<UctrlDataQuality>;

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

const QString kValues = QStringLiteral(
    "<데이터품질정보><품질보고><데이터품질측정결과><평가기준문서><제목>기준</제목></평가기준문서><결과설명>설명</결과설명>"
    "<통과여부><불린속성 value=\"1\"/></통과여부><자료품질값>1</자료품질값><자료품질값>2</자료품질값><자료품질값>3</자료품질값>"
    "</데이터품질측정결과></품질보고></데이터품질정보>");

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
    section->ClearControls();
    section->Wizard();
    EXPECT_EQ(Code("범위코드"), "005");
    EXPECT_EQ(First("서술문").Text(), "지반조사보고서에서 입력");
    EXPECT_EQ(First("제목").Text(), "Borvane DB 평가기준문서");
    EXPECT_EQ(gMetaDoc->DocumentElement().GetElementsByTagName("참고일자").size(), 1u);
    EXPECT_EQ(First("일자").Text(), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(Code("일자유형코드"), "001");
    EXPECT_EQ(First("결과설명").Text(), "데이터 검수 실시");
    EXPECT_EQ(Code("불린속성"), "1");
    EXPECT_EQ(section->cmbPass.Text(), "성공");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UctrlDataQualityTest, WizardWithoutTheScopeEntryWritesNoScope)
{
    CodeList& scopes = *gCodeLists.ByNumber(kScopeCodes);
    const CodeList kept = scopes;
    CodeList without;
    for (const clsCode& code : kept.Entries())
        if (code.KEY.trimmed() != "005")
            without.Add(code);
    scopes = without;
    section->cmbScope.Clear();
    section->InitMetaUIControls();
    section->Wizard();
    scopes = kept;
    EXPECT_EQ(section->cmbScope.ListIndex(), -1);
    EXPECT_EQ(Code("범위코드"), "<none>");
}

TEST_F(UctrlDataQualityTest, LoadingFillsEveryControlAndWritesNothing)
{
    LoadBody(kFull);
    const QString before = gMetaDoc->Xml();
    section->ClearControls();
    section->XMLDataQualityToMetaUI();
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(section->txtLineage.Text(), "연혁");
    EXPECT_EQ(section->txtSpec_Title.Text(), "기준");
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 1);
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems(1).Text(), "20260102");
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
    EXPECT_EQ(section->cmbPass.Text(), "실패");
    // A second clear and load leave the document as it was.
    section->ClearControls();
    section->XMLDataQualityToMetaUI();
    EXPECT_EQ(gMetaDoc->Xml(), before);
}

TEST_F(UctrlDataQualityTest, APassFlagOtherThanZeroOrOneLoadsAsNoSelection)
{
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
    for (const int answer : {forms::vbOK, forms::vbCancel}) {
        SCOPED_TRACE(answer);
        LoadBody("<데이터품질정보><품질보고><데이터품질측정결과><자료품질값>1</자료품질값><자료품질값>2</자료품질값>"
                 "<자료품질값>3</자료품질값></데이터품질측정결과></품질보고></데이터품질정보>");
        section->ClearControls();
        section->XMLDataQualityToMetaUI();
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
        EXPECT_EQ(left, answer == forms::vbOK ? 0u : 3u);
        EXPECT_EQ(section->lbxQTTResult.ListCount(), answer == forms::vbOK ? 0 : 3);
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
    EXPECT_EQ(Body(), "<데이터품질정보><품질보고><데이터품질측정결과><자료품질값>1</자료품질값><자료품질값>2</자료품질값>"
                      "<자료품질값>3</자료품질값></데이터품질측정결과></품질보고></데이터품질정보>");
    EXPECT_TRUE(section->txtSpec_Title.Text().isEmpty());
    EXPECT_EQ(section->cmbPass.ListIndex(), -1);
}

TEST_F(UctrlDataQualityTest, ErasingTheCityPrunesAddressThenContact)
{
    const QString city = QStringLiteral("서울시");
    for (int n = 1; n <= city.size(); ++n)
        section->txtSpecRT_City.SetText(city.left(n));
    EXPECT_EQ(First("도시").Text(), city);
    for (int n = city.size() - 1; n >= 0; --n)
        section->txtSpecRT_City.SetText(city.left(n));
    EXPECT_TRUE(First("도시").IsNull());
    EXPECT_TRUE(First("주소").IsNull());
    EXPECT_TRUE(First("연락정보").IsNull());
    EXPECT_FALSE(First("참고자료책임담당자").IsNull());
}

TEST_F(UctrlDataQualityTest, VoiceIsTrimmedAndDeletingTheOnlyOnePrunesThePhone)
{
    section->txtSpecRT_Voice.SetText(" 123 ");
    section->cmdSpecRT_VoiceAdd.click();
    EXPECT_EQ(section->lbxSpecRT_Voice.List(0), "123");
    EXPECT_EQ(First("음성").Text(), "123");
    EXPECT_TRUE(section->txtSpecRT_Voice.Text().isEmpty());
    section->lbxSpecRT_Voice.SetListIndex(0);
    section->cmdSpecRT_VoiceDelete.click();
    EXPECT_TRUE(First("음성").IsNull());
    EXPECT_TRUE(First("전화").IsNull());
    EXPECT_TRUE(First("연락정보").IsNull());
    EXPECT_EQ(section->lbxSpecRT_Voice.ListCount(), 0);
}

TEST_F(UctrlDataQualityTest, DateAddWithoutATypeTellsSoAndChangesNothing)
{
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
    section->cmbSpec_DateTypeCode.SetListIndex(GetCodeIndex(kDateTypeCodes, "001"));
    section->cmdSpec_CTTDateAdd.click();
    EXPECT_EQ(section->cmbSpec_DateTypeCode.ListIndex(), -1);
    ASSERT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 1);
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems(1).Text(), "20260304");
    EXPECT_EQ(Body(), "<데이터품질정보><품질보고><데이터품질측정결과><평가기준문서><참고일자><일자>20260304</일자>"
                      "<참고일자유형><일자유형코드 value=\"001\"/></참고일자유형></참고일자></평가기준문서>"
                      "</데이터품질측정결과></품질보고></데이터품질정보>");
    section->lstvwSpec_CTTDate.SetSelectedItem(section->lstvwSpec_CTTDate.ListItems(1));
    section->cmdSpec_CTTDateDelete.click();
    EXPECT_EQ(section->lstvwSpec_CTTDate.ListItems.Count(), 0);
    EXPECT_TRUE(First("평가기준문서").IsNull());
    EXPECT_FALSE(First("데이터품질측정결과").IsNull());
}

}  // namespace
