// The CBR and compaction page.
#include "app/labtests/soil/frmCBR.h"

namespace {

// Describes the page as data: kPage, a table from grid row to database column and a table of row
// labels. The base form takes kPage in its constructor and the tables through two overrides;
// setting, checking and saving are its own, so the row numbers alone tie the three together.
const DataPageRegistration<frmCBR> registration(QStringLiteral("frmCBR"));

// The 19 rows match the last row in both tables below.
const SoilPageParameters kPage{
    "frmCBR", "다짐시험", "CBR", "CBR", "SAND_CBR", "GEO_CBR_COMPAC", "/SOIL_CBR",
    /*pictures*/ 2, /*imageKind*/ 4, /*pageNumber*/ 2, /*previousNumber*/ 1,
    /*rows*/ 19, /*depthRow*/ 1, /*firstRow*/ 2, "시추공 명 :"};

}  // namespace

frmCBR::frmCBR() : TestEntryForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("입도시험결과 그래프를 입력하세요."));
    Label_Img(1).SetCaption(QStringLiteral("CBR시험결과 그래프를 입력하세요."));
}

const std::vector<TestEntryForm::RowField>& frmCBR::Fields() const
{
    // Row 1, the depth, has a label but no column here, so the fields start at row 2, as firstRow
    // does.
    static const std::vector<RowField> fields{
        {2, "CBR_MOD_CBR"},      {3, "CBR_D_RD"},         {4, "CBR_D_GS"},         {5, "CBR_D_COMPACTION"},
        {6, "CBR_D_CMC"},        {7, "CBR_A_RD"},         {8, "CBR_A_GS"},         {9, "CBR_A_COMPACTION"},
        {10, "CBR_A_CMC"},       {11, "CBR_55_SWELLING"}, {12, "CBR_55_SOAKING"},  {13, "CBR_55_MOULDING"},
        {14, "CBR_25_SWELLING"}, {15, "CBR_25_SOAKING"},  {16, "CBR_25_MOULDING"}, {17, "CBR_10_SWELLING"},
        {18, "CBR_10_SOAKING"},  {19, "CBR_10_MOULDING"},
    };
    return fields;
}

const std::vector<TestEntryForm::RowLabel>& frmCBR::Labels() const
{
    // The third value is the number of rows a group heading covers: "D다짐" at row 3 with 4 covers
    // rows 3 to 6, whose later rows carry nullptr and 0, and the next group starts at 7.
    static const std::vector<RowLabel> labels{
        {1, "심도(m)", 1, "심도(m)"},
        {2, "CBR", 1, "수정CBR"},
        {3, "D다짐", 4, "최대건조밀도(γdmax, kg/㎤)"},
        {4, nullptr, 0, "비중(Gs)"},
        {5, nullptr, 0, "다짐계수"},
        {6, nullptr, 0, "최적함수율(OMC,%)"},
        {7, "A다짐", 4, "최대건조밀도(γdmax, kg/㎤)"},
        {8, nullptr, 0, "비중(Gs)"},
        {9, nullptr, 0, "다짐계수"},
        {10, nullptr, 0, "최적함수율(OMC, %)"},
        {11, "55회", 3, "swelling(%)"},
        {12, nullptr, 0, "soaking(%)"},
        {13, nullptr, 0, "moulding(%)"},
        {14, "25회", 3, "swelling(%)"},
        {15, nullptr, 0, "soaking(%)"},
        {16, nullptr, 0, "moulding(%)"},
        {17, "10회", 3, "swelling(%)"},
        {18, nullptr, 0, "soaking(%)"},
        {19, nullptr, 0, "moulding(%)"},
    };
    return labels;
}
