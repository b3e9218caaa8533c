// The metadata document on disk: the template saved in EUC-KR, and a document holding every element of
// the object-information and reference-system parts, built in any order, valid against the shipped DTD.

#include "MetaDocFixture.h"

#include "app/foundation/SystemPaths.h"
#include "tests/support/EucKr.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <iconv.h>
#include <random>

namespace {

// Checks the metadata document by writing it through element paths and then reading it back,
// saving it or validating it. A path is a list of steps below the root; walking it with
// GetElementByPath creates the elements that are missing, and the caller then sets a text, sets a
// code or appends a child. The document and the path are globals, gMetaDoc and gElmPath, so the
// path is cleared around a walk and the document is reloaded from the template before a new run.
// The large test feeds a table of writes through Apply in shuffled orders, then judges the result
// by the order table, by a validating parse and by xmllint.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failed open the test is marked failed and an empty array
    // comes back.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Every element name below the root, in document order.
QStringList AllNames(const xml::Element& root)
{
    QStringList names;
    for (const xml::Element& e : root.GetElementsByTagName(QStringLiteral("*")))
        names << e.TagName();
    return names;
}

using MetaDocumentFileTest = MetaDocFixture;

TEST_F(MetaDocumentFileTest, TemplateText)
{
    // Pins the template character for character, including the CR LF line ends and the empty
    // internal subset in brackets.
    EXPECT_EQ(MetaTemplateText(), QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
                                                 "<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\" [\r\n]>\r\n"
                                                 "<MD_메타데이터>\r\n</MD_메타데이터>"));
    // The template has a line break between the root's tags, so this also shows that such white
    // space does not become a child node.
    EXPECT_FALSE(Root().HasChildNodes());
}

TEST_F(MetaDocumentFileTest, TemplateSavedInEucKrAndReloaded)
{
    // Holds the characters that XML has to escape, so the save must escape them and the reload
    // must give back the plain text.
    Walk({{QStringLiteral("메타데이터표준명"), 0}}).SetText(QStringLiteral("A & B <C>"));
    // The first syllable is not among the 2,350 Hangul syllables of KS X 1001, so EUC-KR has no
    // ordinary two-byte code for it. The text must still survive the save and the reload
    // unchanged.
    Walk({{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("책임자개인명"), 0}})
        .SetText(QStringLiteral("똠방각하"));
    GetValueAttribute(Walk({{QStringLiteral("메타데이터언어"), 0}, {QStringLiteral("언어코드"), 0}}))
        .SetValue(QStringLiteral("kor"));
    // Taken before the save, so the reloaded document is compared with the tree in memory for both
    // the elements present and their order.
    const QStringList names = AllNames(Root());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Project.xml"));
    gMetaDoc->Save(path);
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"euc-kr\"?>")) << bytes.left(60).toStdString();
    // Compared as raw bytes, because the Korean literals elsewhere in this file are UTF-8 and
    // would not match the EUC-KR output.
    EXPECT_TRUE(bytes.contains("<!DOCTYPE MD_\xb8\xde\xc5\xb8\xb5\xa5\xc0\xcc\xc5\xcd SYSTEM \"Sample.dtd\""));
    EXPECT_TRUE(DecodeEucKr(bytes));

    // Reloaded with validation against the program folder's DTD.
    auto reloaded = NewMetaDocument();
    // ASSERT, since the checks below take element 0 of a search result and need a loaded document.
    // The temporary folder holds no DTD of its own, so the load cannot rely on finding one beside
    // the file.
    ASSERT_TRUE(reloaded->Load(path)) << reloaded->ParseErrorInfo().reason.toStdString();
    EXPECT_EQ(AllNames(reloaded->DocumentElement()), names);
    EXPECT_EQ(reloaded->DocumentElement().GetElementsByTagName(QStringLiteral("메타데이터표준명"))[0].Text(),
              QStringLiteral("A & B <C>"));
    EXPECT_EQ(reloaded->DocumentElement().GetElementsByTagName(QStringLiteral("책임자개인명"))[0].Text(),
              QStringLiteral("똠방각하"));
    EXPECT_EQ(reloaded->DocumentElement().GetElementsByTagName(QStringLiteral("언어코드"))[0].GetAttribute("value"),
              QStringLiteral("kor"));
}

// One write of a section: a path, then a text, a code or an appended list element.
struct Write {
    // Steps start below the root, whose own name is not part of the path.
    std::vector<clsElmDesc> path;
    // Text sets the text of the element the path ends at, Code sets that element's value
    // attribute, and Append adds a new child to it.
    enum Kind { Text, Code, Append } kind;
    QString name;  // element to append (Append)
    // The text, the code or the appended element's content. Empty for a Text write means the path
    // is walked and nothing is set.
    QString value;
};

std::vector<Write> EveryWrite()
{
    // Gives each step index 0, the first element of that name, so a path such as 배포정보, 배포포맷, 포맷명
    // reaches the 배포포맷 that an Append row has added before it.
    const auto P = [](std::initializer_list<const char*> names) {
        std::vector<clsElmDesc> path;
        for (const char* n : names)
            path.push_back({QString::fromUtf8(n), 0});
        return path;
    };
    // Rows may run in a shuffled order, so none may depend on another of its own group. 원점 gets
    // both a text and a child with a code, and the shuffle decides which comes first.
    return {
        {P({"메타데이터파일식별자"}), Write::Text, {}, "P0142"},
        {P({"메타데이터언어", "언어코드"}), Write::Code, {}, "kor"},
        {P({"메타데이터문자셋", "문자셋코드"}), Write::Code, {}, "023"},
        {P({"메타데이터생성일자"}), Write::Text, {}, "20261213"},
        {P({"메타데이터표준명"}), Write::Text, {}, "지반정보 유통용 자료이력서 표준"},
        {P({"메타데이터표준버전"}), Write::Text, {}, "제1판"},
        {P({"메타데이터적용계층대상", "범위코드"}), Write::Code, {}, "005"},
        {P({"메타데이터적용계층대상명"}), Write::Text, {}, "시험 사업"},
        {P({"메타데이터연락정보", "책임자개인명"}), Write::Text, {}, "홍길동"},
        {P({"메타데이터연락정보", "책임기관명"}), Write::Text, {}, "지반정보센터"},
        {P({"메타데이터연락정보", "책임자직위명"}), Write::Text, {}, "책임연구원"},
        {P({"메타데이터연락정보", "책임담당자역할", "역할코드"}), Write::Code, {}, "002"},
        {P({"메타데이터연락정보", "연락정보", "전화"}), Write::Append, "음성", "02-000-0000"},
        {P({"메타데이터연락정보", "연락정보", "전화"}), Write::Append, "팩스", "02-000-0001"},
        {P({"메타데이터연락정보", "연락정보", "주소"}), Write::Append, "세부주소", "중앙로 1"},
        {P({"메타데이터연락정보", "연락정보", "주소", "도시"}), Write::Text, {}, "대전"},
        {P({"메타데이터연락정보", "연락정보", "주소", "행정구역"}), Write::Text, {}, "대전광역시"},
        {P({"메타데이터연락정보", "연락정보", "주소", "우편번호"}), Write::Text, {}, "34000"},
        {P({"메타데이터연락정보", "연락정보", "주소", "국가", "국가코드"}), Write::Code, {}, "KR"},
        {P({"메타데이터연락정보", "연락정보", "주소"}), Write::Append, "전자우편주소", "geo@example.kr"},
        {P({"메타데이터연락정보", "연락정보", "온라인자원", "연결위치"}), Write::Text, {}, "http://example.kr"},
        {P({"메타데이터연락정보", "연락정보", "온라인자원", "획득방법", "온라인기능코드"}), Write::Code, {}, "001"},
        {P({"좌표계정보", "타원체", "타원체코드"}), Write::Code, {}, "1000"},
        {P({"좌표계정보", "좌표계", "좌표계코드"}), Write::Code, {}, "2"},
        {P({"좌표계정보", "원점", "좌표계코드"}), Write::Code, {}, "2"},
        {P({"좌표계정보", "원점"}), Write::Text, {}, "127"},
        {P({"기준계정보", "기준계식별자", "식별코드"}), Write::Text, {}, "세계기준계"},
        {P({"기준계정보", "기준계", "기준계명칭", "식별코드"}), Write::Text, {}, "GRS80"},
        {P({"배포정보"}), Write::Append, "배포포맷", ""},
        {P({"배포정보", "배포포맷", "포맷명"}), Write::Text, {}, "shp"},
        {P({"배포정보", "배포포맷", "포맷버전"}), Write::Text, {}, "."},
        {P({"배포정보", "전송옵션"}), Write::Append, "온라인", ""},
        {P({"배포정보", "전송옵션", "온라인", "연결위치"}), Write::Text, {}, "http://example.kr/data"},
        {P({"배포정보", "전송옵션", "온라인", "획득방법", "온라인기능코드"}), Write::Code, {}, "001"},
        {P({"식별정보"}), Write::Text, {}, ""},
        {P({"식별정보", "참고자료", "제목"}), Write::Text, {}, "지반조사"},
        {P({"식별정보", "참고자료", "참고일자", "일자"}), Write::Text, {}, "20260101"},
        {P({"식별정보", "참고자료", "참고일자", "참고일자유형", "일자유형코드"}), Write::Code, {}, "001"},
        {P({"식별정보", "참고자료", "참고자료책임담당자", "책임자개인명"}), Write::Text, {}, "김철수"},
        {P({"식별정보", "참고자료", "참고자료책임담당자", "연락정보", "주소", "도시"}), Write::Text, {}, "대전"},
        {P({"식별정보", "요약설명"}), Write::Text, {}, "요약"},
        {P({"식별정보", "자원문자셋", "문자셋코드"}), Write::Code, {}, "003"},
        {P({"식별정보", "공간정보연락처", "책임담당자역할", "역할코드"}), Write::Code, {}, "001"},
        {P({"식별정보", "공간정보연락처", "연락정보", "온라인자원", "연결위치"}), Write::Text, {}, "http://b.kr"},
        {P({"식별정보", "자원포맷", "포맷명"}), Write::Text, {}, "shp"},
        {P({"식별정보", "자원포맷", "포맷버전"}), Write::Text, {}, "1.0"},
        {P({"식별정보", "공간표현방식", "공간표현방식코드"}), Write::Code, {}, "001"},
        {P({"식별정보", "공간해상도", "상응스케일", "분모"}), Write::Text, {}, "5000"},
        {P({"식별정보", "자원언어", "언어코드"}), Write::Code, {}, "kor"},
        {P({"식별정보", "주제분류", "주제분류코드"}), Write::Code, {}, "003"},
        {P({"식별정보", "범위", "범위설명"}), Write::Text, {}, "범위"},
        {P({"식별정보", "범위", "지리범위요소", "서쪽경계경도"}), Write::Text, {}, "126"},
        {P({"식별정보", "범위", "지리범위요소", "TMY"}), Write::Text, {}, "2"},
        {P({"식별정보", "범위", "지리범위요소", "지리식별자", "식별코드"}), Write::Text, {}, "서울"},
        {P({"식별정보", "범위", "시간범위요소", "시간범위"}), Write::Text, {}, "2004"},
        {P({"식별정보", "범위", "수직범위요소", "수직기준점"}), Write::Text, {}, "EL"},
        {P({"식별정보", "범위", "수직범위요소", "최소값"}), Write::Text, {}, "0"},
        {P({"식별정보", "지리경계", "북쪽경계위도"}), Write::Text, {}, "38"},
        {P({"식별정보", "지리경계", "TMX"}), Write::Text, {}, "1"},
        {P({"식별정보", "지리설명", "지리식별자", "식별코드"}), Write::Text, {}, "대전"},
        {P({"식별정보", "자료구조형태", "파일경로"}), Write::Text, {}, ".zip"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "대분류코드"}), Write::Code, {}, "02"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "소분류코드"}), Write::Code, {}, "0202"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "프로젝트지역범위", "종료지역"}), Write::Text, {}, "110001세종로"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "프로젝트지역범위", "시작지역"}), Write::Text, {}, "110002태평로"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "조사기간", "조사종료일"}), Write::Text, {}, "2005-06-15"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "조사기간", "조사시작일"}), Write::Text, {}, "2004-03-02"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "시추공타입"}), Write::Text, {}, "Boring"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "시험타입", "현장시험", "현장수압"}), Write::Text, {}, "0"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "시험타입", "현장시험", "DSF"}), Write::Text, {}, "1"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "시험타입", "실내시험", "CBR"}), Write::Text, {}, "0"},
        {P({"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보", "시험타입", "실내시험", "입도분석"}), Write::Text, {}, "1"},
        {P({"데이터품질정보", "데이터품질적용대상", "적용대상", "범위코드"}), Write::Code, {}, "005"},
        {P({"데이터품질정보", "품질연혁", "서술문"}), Write::Text, {}, "지반조사보고서에서 입력"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "제목"}), Write::Text, {}, "평가 기준"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서"}), Write::Append, "참고일자", ""},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "참고일자", "일자"}), Write::Text, {},
         "20261214"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "참고일자", "참고일자유형",
            "일자유형코드"}),
         Write::Code, {}, "001"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "참고자료책임담당자", "책임자개인명"}),
         Write::Text, {}, "김검수"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "참고자료책임담당자", "책임담당자역할",
            "역할코드"}),
         Write::Code, {}, "003"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "평가기준문서", "참고자료책임담당자", "연락정보", "전화"}),
         Write::Append, "음성", "042-000-0000"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "결과설명"}), Write::Text, {}, "데이터 검수 실시"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과", "통과여부", "불린속성"}), Write::Code, {}, "1"},
        {P({"데이터품질정보", "품질보고", "데이터품질측정결과"}), Write::Append, "자료품질값", "0.95"},
    };
}

void Apply(const Write& write)
{
    // gElmPath is shared, so steps left by an earlier caller would otherwise come before this
    // write's steps and lead to a different element.
    ClearPathCollection();
    for (const clsElmDesc& step : write.path)
        gElmPath.push_back(step);
    const xml::Element element = GetElementByPath(gElmPath);
    ClearPathCollection();
    switch (write.kind) {
    case Write::Text:
        // The 식별정보 row has an empty value: the walk alone makes sure the element exists, and
        // children that earlier writes put there are left untouched.
        if (!write.value.isEmpty())
            element.SetText(write.value);
        break;
    case Write::Code:
        GetValueAttribute(element).SetValue(write.value);
        break;
    case Write::Append:
        AppendElement(element, write.name, write.value);
        break;
    }
}

// Every parent with an order line has its children in that order.
void ExpectInElementOrder(const xml::Element& root)
{
    // The search returns descendants without the root itself, so the root is added by hand to have
    // its own children checked.
    std::vector<xml::Element> parents = root.GetElementsByTagName(QStringLiteral("*"));
    parents.push_back(root);
    for (const xml::Element& parent : parents) {
        const auto order = gElmOrders.find(parent.TagName());
        if (order == gElmOrders.end()) {
            // An element without an order line has to be a leaf; a child below it would have no
            // defined position.
            EXPECT_TRUE(parent.ChildElements().empty()) << parent.TagName().toStdString() << " has no order line";
            continue;
        }
        // Starts below position 0, so a first child at position 0 passes.
        int last = -1;
        for (const xml::Element& child : parent.ChildElements()) {
            const auto position = order->second.find(child.TagName());
            // A child unknown to its parent's order line ends this function, because the iterator
            // is read next. The calling test still goes on with its other checks.
            ASSERT_NE(position, order->second.end()) << child.TagName().toStdString();
            // Equal positions pass because siblings of the same name share one. Positions 0, 2, 2
            // are accepted, while 0, 2, 1 fails at the third child, as 1 is less than 2.
            EXPECT_GE(position->second, last) << parent.TagName().toStdString() << " / " << child.TagName().toStdString();
            last = position->second;
        }
    }
}

TEST_F(MetaDocumentFileTest, EveryElementInAnyOrderValidatesAgainstTheShippedDtd)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing tool fails the test instead of skipping it, so the outside validation cannot drop
    // out unnoticed.
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QTemporaryDir dir;
    // The DOCTYPE names the DTD by a relative path, which xmllint resolves from the document's
    // folder. The copy is made once, before the loop, because QFile::copy refuses to overwrite an
    // existing file.
    ASSERT_TRUE(QFile::copy(ProgramFolder() + QStringLiteral("/Sample.dtd"), dir.filePath(QStringLiteral("Sample.dtd"))));
    // Fixed seeds make a failing order repeatable with the same standard library; another
    // library's std::shuffle may turn the same seed into a different order.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // Brings gMetaDoc back to an empty root. Without it, later seeds would find the elements
        // of the first run already in place and the order of insertion would no longer be tested.
        ASSERT_TRUE(gMetaDoc->LoadXML(MetaTemplateText()));
        std::vector<Write> writes = EveryWrite();
        // The elements a write appends below are walked after the append (row n stands for element n).
        std::vector<Write> appends, others;
        for (const Write& w : writes)
            (w.kind == Write::Append ? appends : others).push_back(w);
        std::mt19937 random(seed);
        std::shuffle(others.begin(), others.end(), random);
        // The appends can be shuffled among themselves because no append's path leads through an
        // element that another append creates.
        std::shuffle(appends.begin(), appends.end(), random);
        for (const Write& w : appends)
            Apply(w);
        // If these ran first, walking to 포맷명 would create a 배포포맷 and the later append would add a
        // second one.
        for (const Write& w : others)
            Apply(w);

        ExpectInElementOrder(Root());
        QStringList rootChildren;
        for (const xml::Element& child : Root().ChildElements())
            rootChildren << child.TagName();
        // Spelled out here because the check above relies on gElmOrders itself. The exact list
        // also shows that the fourteen sections are present once each.
        EXPECT_EQ(rootChildren,
                  QStringList({"메타데이터파일식별자", "메타데이터언어", "메타데이터문자셋", "메타데이터생성일자",
                               "메타데이터표준명", "메타데이터표준버전", "메타데이터적용계층대상", "메타데이터적용계층대상명",
                               "메타데이터연락정보", "좌표계정보", "기준계정보", "배포정보", "식별정보", "데이터품질정보"}));

        // libxml2: the serialised text, with its encoding put back, parsed into a validating document.
        gCheckDoc = NewMetaDocument();
        // The text comes without an encoding in its declaration. The replacement below matches
        // that declaration exactly and changes nothing if it is written differently.
        QString text = gMetaDoc->Xml();
        text.replace(QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>"));
        EXPECT_TRUE(gCheckDoc->LoadXML(text)) << gCheckDoc->ParseErrorInfo().reason.toStdString() << " line "
                                              << gCheckDoc->ParseErrorInfo().line;

        // xmllint, on the saved file beside a copy of the DTD.
        const QString path = dir.filePath(QStringLiteral("Project.xml"));
        gMetaDoc->Save(path);
        QProcess lint;
        // Validates against the DTD named in the DOCTYPE, prints no document and fetches nothing
        // over the network.
        lint.start(xmllint, {QStringLiteral("--valid"), QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
        // Also false when the process could not start or runs past 30 seconds, so the exit code is
        // read only from a finished run.
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

TEST_F(MetaDocumentFileTest, UndeclaredElementIsReportedWithItsLine)
{
    auto doc = NewMetaDocument();
    // The document is well formed, so it is the validation that has to reject it: 메타데이터별명 is not
    // declared in the DTD.
    EXPECT_FALSE(doc->LoadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
                                             "<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\" [\r\n]>\r\n"
                                             "<MD_메타데이터>\r\n  <메타데이터별명>x</메타데이터별명>\r\n</MD_메타데이터>")));
    const xml::ParseError& error = doc->ParseErrorInfo();
    EXPECT_NE(error.errorCode, 0);
    EXPECT_TRUE(error.reason.contains(QStringLiteral("메타데이터별명"))) << error.reason.toStdString();
    // Lines count from 1: the declaration is 1, the DOCTYPE takes 2 and 3 because of the break
    // inside its brackets, the root's start tag is 4 and the undeclared element is 5.
    EXPECT_EQ(error.line, 5);
    EXPECT_GT(error.linepos, 0);
    // The whole source line is reported, with its two leading spaces but without the CR LF.
    EXPECT_EQ(error.srcText, QStringLiteral("  <메타데이터별명>x</메타데이터별명>"));
}

}  // namespace
