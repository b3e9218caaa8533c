// The outline tree of the metadata editor: a fixed outline of the metadata structure, display only.

#include "app/metadata/Mainmeta.h"

#include <iterator>

namespace {

// Holds the metadata outline as a flat constant table and turns it into the nodes of the window's
// tree control. A row names its parent by key instead of by position, so the nesting lives in the
// data and one pass from top to bottom builds the tree without recursion. That works only while a
// parent's row stands above the rows of its children. The table is fixed at compile time, its row
// count is tied to the constant in the class, and building it reads nothing from the metadata
// document.
struct OutlineNode {
    // Must equal the key of an earlier row, character for character; the compiler does not check
    // it. Row 7 (MTDTFILEID) names MTDTMASTER, which is row 6, which in turn names MTDTOBJECTSET,
    // row 1, a child of the root in row 0.
    const char* parent;  // nullptr for the root
    // Unique in the whole table, not just among siblings, because children find their parent by
    // it. This is why the repeated contact blocks carry prefixes: CHARGENAME, IDREFCHARGENAME,
    // SPATIALCHARGENAME and DQCHARGENAME are four nodes with the same text.
    const char* key;
    // The caption shown to the user. It may repeat, even between a parent and its child, as with
    // MTDTMASTER and MTDTFILEID, so it cannot identify a node.
    const char* text;
};

// In the order the nodes are added: the root, its five parts, then the subtrees of the parts in turn
// (the seven direct children of the identification part before their subtrees). A parent always comes
// before its children, and siblings in their order.
constexpr OutlineNode kOutline[] = {
    {nullptr, "MTDT", "메타데이터"},
    {"MTDT", "MTDTOBJECTSET", "메타데이터개체셋정보"},
    {"MTDT", "REFSYSTEM", "기준계정보"},
    {"MTDT", "DISTRIBUTE", "배포정보"},
    {"MTDT", "ID", "식별정보"},
    {"MTDT", "DATAQUALITY", "데이터품질정보"},

    {"MTDTOBJECTSET", "MTDTMASTER", "메타데이터파일식별자"},
    {"MTDTMASTER", "MTDTFILEID", "메타데이터파일식별자"},
    {"MTDTMASTER", "MTDTLANG", "메타데이터언어"},
    {"MTDTMASTER", "MTDTCHARSET", "메타데이터문자셋"},
    {"MTDTMASTER", "MTDTDATE", "메타데이터생성일자"},
    {"MTDTMASTER", "MTDTSTDNAME", "메타데이터표준명"},
    {"MTDTMASTER", "MTDTSTDVER", "메타데이터표준버전"},
    {"MTDTMASTER", "MTDTLEVEL", "메타데이터적용계층대상"},
    {"MTDTMASTER", "MTDTLEVELNAME", "메타데이터적용계층대상명"},
    {"MTDTOBJECTSET", "MTDTCONN", "메타데이터연락정보"},
    {"MTDTCONN", "CHARGENAME", "책임자개인명"},
    {"MTDTCONN", "CHARGEPOSITION", "책임자직위명"},
    {"MTDTCONN", "CHARGEOGR", "책임기관명"},
    {"MTDTCONN", "CHARGEROLE", "책임담당자역할"},
    {"MTDTCONN", "CHARGETEL", "전화"},
    {"CHARGETEL", "PHONE", "음성"},
    {"CHARGETEL", "FAX", "팩스"},
    {"MTDTCONN", "CHARGEADDR", "주소"},
    {"CHARGEADDR", "COUNTRY", "국가"},
    {"CHARGEADDR", "POSTNUM", "우편번호"},
    {"CHARGEADDR", "DISTRICT", "행정구역"},
    {"CHARGEADDR", "CITY", "도시"},
    {"CHARGEADDR", "DETAILADDR", "세부주소"},
    {"CHARGEADDR", "EMAIL", "전자우편주소"},
    {"MTDTCONN", "CHARGEONLINE", "온라인지원"},
    {"CHARGEONLINE", "CONNPOS", "연결위치"},
    {"CHARGEONLINE", "FUNCTION", "획득방법"},
    {"MTDTOBJECTSET", "MTDTCOOR", "메타데이터좌표계정보"},
    {"MTDTCOOR", "ELLIP", "타원체"},
    {"MTDTCOOR", "COORDINATE", "좌표계"},
    {"MTDTCOOR", "ORIGIN", "원점"},

    {"REFSYSTEM", "REFID", "기준계식별자"},
    {"REFSYSTEM", "REFNAME", "기준계명칭"},

    {"DISTRIBUTE", "FORMAT", "배포포맷"},
    {"FORMAT", "FORMATNAME", "배포명"},
    {"FORMAT", "FORMATVER", "배포버전"},
    {"DISTRIBUTE", "TRANSOPTION", "전송옵션"},
    {"TRANSOPTION", "ONLINE_CONNPOS", "연결위치"},
    {"TRANSOPTION", "ONLINE_FUNC", "획득방법"},

    {"ID", "IDMASTER", "식별정보마스터"},
    {"ID", "SPATIALCONN", "공간정보연락처"},
    {"ID", "GEOBOUND", "지리경계"},
    {"ID", "GEODESC", "지리설명"},
    {"ID", "EXTENT", "범위"},
    {"ID", "ETC", "자원기타정보"},
    {"ID", "DATASTRUCT", "자료구조형태"},
    {"IDMASTER", "IDTITLE", "제목"},
    {"IDMASTER", "IDREFCHARGE", "참고자료책임담당자"},
    {"IDREFCHARGE", "IDREFCHARGENAME", "책임자개인명"},
    {"IDREFCHARGE", "IDREFCHARGEPOSITION", "책임자직위명"},
    {"IDREFCHARGE", "IDREFCHARGEOGR", "책임기관명"},
    {"IDREFCHARGE", "IDREFCHARGEROLE", "책임담당자역할"},
    {"IDREFCHARGE", "IDREFCHARGETEL", "전화"},
    {"IDREFCHARGETEL", "IDREFPHONE", "음성"},
    {"IDREFCHARGETEL", "IDREFFAX", "팩스"},
    {"IDREFCHARGE", "IDREFCHARGEADDR", "주소"},
    {"IDREFCHARGEADDR", "IDREFCOUNTRY", "국가"},
    {"IDREFCHARGEADDR", "IDREFPOSTNUM", "우편번호"},
    {"IDREFCHARGEADDR", "IDREFDISTRICT", "행정구역"},
    {"IDREFCHARGEADDR", "IDREFCITY", "도시"},
    {"IDREFCHARGEADDR", "IDREFDETAILADDR", "세부주소"},
    {"IDREFCHARGEADDR", "IDREFEMAIL", "전자우편주소"},
    {"IDREFCHARGE", "IDREFCHARGEONLINE", "온라인지원"},
    {"IDREFCHARGEONLINE", "IDREFCONNPOS", "연결위치"},
    {"IDREFCHARGEONLINE", "IDREFFUNCTION", "획득방법"},
    {"IDMASTER", "IDREFDATE", "참고일자"},
    {"IDREFDATE", "IDDATE", "일자"},
    {"IDREFDATE", "IDDATETYPE", "참고일자유형"},
    {"IDMASTER", "IDMASTERETC", "식별정보마스터기타정보"},
    {"IDMASTERETC", "IDDESC", "요약설명"},
    {"IDMASTERETC", "IDCHARSET", "자원문자셋"},
    {"SPATIALCONN", "SPATIALCHARGENAME", "책임자개인명"},
    {"SPATIALCONN", "SPATIALCHARGEPOSITION", "책임자직위명"},
    {"SPATIALCONN", "SPATIALCHARGEOGR", "책임기관명"},
    {"SPATIALCONN", "SPATIALCHARGEROLE", "책임담당자역할"},
    {"SPATIALCONN", "SPATIALCHARGETEL", "전화"},
    {"SPATIALCHARGETEL", "SPATIALPHONE", "음성"},
    {"SPATIALCHARGETEL", "SPATIALFAX", "팩스"},
    {"SPATIALCONN", "SPATIALCHARGEADDR", "주소"},
    {"SPATIALCHARGEADDR", "SPATIALCOUNTRY", "국가"},
    {"SPATIALCHARGEADDR", "SPATIALPOSTNUM", "우편번호"},
    {"SPATIALCHARGEADDR", "SPATIALDISTRICT", "행정구역"},
    {"SPATIALCHARGEADDR", "SPATIALCITY", "도시"},
    {"SPATIALCHARGEADDR", "SPATIALDETAILADDR", "세부주소"},
    {"SPATIALCHARGEADDR", "SPATIALEMAIL", "전자우편주소"},
    {"SPATIALCONN", "SPATIALONLINE", "온라인지원"},
    {"SPATIALONLINE", "SPATIALCONNPOS", "연결위치"},
    {"SPATIALONLINE", "SPATIALFUNCTION", "획득방법"},
    {"GEOBOUND", "WEST", "서쪽경계경도"},
    {"GEOBOUND", "EAST", "동쪽경계경도"},
    {"GEOBOUND", "SOUTH", "남쪽경계위도"},
    {"GEOBOUND", "NORTH", "북쪽경계위도"},
    {"GEODESC", "GEOID", "지리식별자"},
    {"EXTENT", "EXTENTDESC", "범위설명"},
    {"EXTENT", "GEOEXTENT", "지리범위요소"},
    {"GEOEXTENT", "GEOAREA", "지리영역"},
    {"GEOAREA", "GEOAREAWEST", "서쪽경계경도"},
    {"GEOAREA", "GEOAREAEAST", "동쪽경계경도"},
    {"GEOAREA", "GEOAREASOUTH", "남쪽경계위도"},
    {"GEOAREA", "GEOAREANORTH", "북쪽경계위도"},
    {"GEOEXTENT", "GEOEXTENTDESC", "지리설명"},
    {"GEOEXTENTDESC", "GEOEXTENTID", "지리식별자"},
    {"EXTENT", "TIMEEXTENT", "시간범위요소"},
    {"TIMEEXTENT", "TIME", "시간범위"},
    {"EXTENT", "HORIZENEXTENT", "수직범위요소"},
    {"HORIZENEXTENT", "MIN", "최소값"},
    {"HORIZENEXTENT", "MAX", "최대값"},
    {"HORIZENEXTENT", "MEASURE", "측정단위"},
    {"HORIZENEXTENT", "HORIZENSTD", "수직기준점"},
    {"ETC", "ETCTOPIC", "주제분류"},
    {"ETC", "ETCSPATIALEXPRE", "공간표현방식"},
    {"ETC", "ETCSPATIALRESL", "공간해상도"},
    {"ETC", "ETCCHARSET", "자원언어"},
    {"ETC", "ETCFORMAT", "자원포맷"},
    {"ETCFORMAT", "ETCFORMATNAME", "포맷명"},
    {"ETCFORMAT", "ETCFORMATVER", "포맷버전"},

    {"DATAQUALITY", "DQTARGET", "데이터품질적용대상"},
    {"DATAQUALITY", "DQHISTORY", "품질연혁"},
    {"DATAQUALITY", "DQREPORT", "품질보고"},
    {"DQREPORT", "DQCOMP", "적합성결과"},
    {"DQCOMP", "DQCOMPRESULT", "적합성결과내용"},
    {"DQCOMPRESULT", "DQCOMPDOCUM", "평가기준문서"},
    {"DQCOMPDOCUM", "DQCOMPDOCUMTITLE", "제목"},
    {"DQCOMPDOCUM", "DQCOMPDOCUMREFDATE", "참고일자"},
    {"DQCOMPDOCUM", "DQCOMPDOCUMDATE", "일자"},
    {"DQCOMPDOCUM", "DQCOMPDOCUMDATETYPE", "참고일자유형"},
    {"DQCOMPRESULT", "DQCOMPRESULTDESC", "결과설명"},
    {"DQCOMPRESULT", "DQCOMPRESULTPASS", "통과여부"},
    {"DQCOMP", "DQCOMPDOCUMCHARGE", "평가기준문서-책임담당자"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGENAME", "책임자개인명"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGEPOSITION", "책임자직위명"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGEOGR", "책임기관명"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGEROLE", "책임담당자역할"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGETEL", "전화"},
    {"DQCHARGETEL", "DQCHARGEPHONE", "음성"},
    {"DQCHARGETEL", "DQCHARGEFAX", "팩스"},
    {"DQCOMPDOCUMCHARGE", "DQCHARGEADDR", "주소"},
    {"DQCHARGEADDR", "DQCOUNTRY", "국가"},
    {"DQCHARGEADDR", "DQPOSTNUM", "우편번호"},
    {"DQCHARGEADDR", "DQDISTRICT", "행정구역"},
    {"DQCHARGEADDR", "DQCITY", "도시"},
    {"DQCHARGEADDR", "DQDETAILADDR", "세부주소"},
    {"DQCHARGEADDR", "DQEMAIL", "전자우편주소"},
    {"DQCOMPDOCUMCHARGE", "DQONLINE", "온라인지원"},
    {"DQONLINE", "DQCONNPOS", "연결위치"},
    {"DQONLINE", "DQFUNCTION", "획득방법"},
    {"DQREPORT", "DQQUANT", "정량적결과"},
    {"DQQUANT", "DQVALUE", "자료품질값"},
};

// A row added or removed without changing kMetaTreeNodes in the class stops the compilation. Only
// the count is checked: a wrong parent key, a duplicate key or a child placed above its parent
// still compiles.
static_assert(std::size(kOutline) == Mainmeta::kMetaTreeNodes, "the outline has 154 nodes");
// The root and its five parts come first.
constexpr size_t kSectionNodes = 5;

}  // namespace

// Clears the tree, then adds the table's rows in order, so calling it again gives the same outline
// instead of a second copy. It returns nothing and lets no std::exception out; a caller that has
// to know whether the build was complete can compare the number of nodes with kMetaTreeNodes.
void Mainmeta::BuildMetaTree()
{
    // An error (a key that is taken) ends the building at once; the nodes added so far stay.
    try {
        // Has to come before the loop: with the old nodes still there, the first row's key MTDT
        // would already be taken and the build would end at once.
        tvMetaData.Nodes.Clear();
        // The order matters twice: it puts parents in before their children, and it sets the order
        // of siblings, since each new child goes in through the same kind of call.
        for (size_t i = 0; i < std::size(kOutline); ++i) {
            const OutlineNode& node = kOutline[i];
            // The root passes an empty relative with tvwLast, as there is no node yet to refer to;
            // the other rows pass their parent's key with tvwChild. Keys are plain ASCII, so
            // Latin-1 converts them unchanged, while the Korean captions need the UTF-8
            // conversion.
            tvMetaData.Nodes.Add(node.parent ? QString::fromLatin1(node.parent) : QString(),
                                 node.parent ? forms::tvwChild : forms::tvwLast, QString::fromLatin1(node.key),
                                 QString::fromUtf8(node.text));
            // With the root at index 0, the count of parts is also the index of the last one: i is
            // 5 right after DATAQUALITY is added, so the root has its five children when it is
            // expanded. A sixth part placed with the others would need kSectionNodes raised to 6
            // to keep this so.
            if (i == kSectionNodes)  // the root and its five parts: the root opens, everything else stays closed
                tvMetaData.Nodes(QString::fromLatin1(kOutline[0].key)).SetExpanded(true);
        }
    } catch (const std::exception&) {
    }
}
