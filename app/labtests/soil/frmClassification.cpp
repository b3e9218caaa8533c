// The grain-size classification page.
#include "app/labtests/soil/frmClassification.h"

#include "app/foundation/GridProcedures.h"

namespace {

const DataPageRegistration<frmClassification> registration(QStringLiteral("frmClassification"));

const SoilPageParameters kPage{
    "frmClassification", "입도시험", "Classification", "Classification", "SAND_CLASSIFICATION",
    "GEO_CLASSIFICATION", "/SOIL_CLASSIFICATION",
    /*pictures*/ 1, /*imageKind*/ 1, /*pageNumber*/ 1, /*previousNumber*/ 999,
    /*rows*/ 28, /*depthRow*/ 1, /*firstRow*/ 3, "시추공 명 :"};

constexpr long kNatureRow = 2;
constexpr long kBandRow = 12;
// RGB(181, 228, 170) as the grid takes colours (&H00BBGGRR).
constexpr long kBandBackColor = 0xAAE4B5;

}  // namespace

frmClassification::frmClassification() : TestEntryForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("입도분포시험결과 그래프를 입력하세요."));
    fpSpread.Click = [this](long Col, long Row) {
        fpSpread_Click(Col, Row);
        fpSpread.SetEditMode(true);
    };
    fpSpread.Change = [this](long, long) { fpSpread.SetEditMode(true); };
}

const std::vector<TestEntryForm::RowField>& frmClassification::Fields() const
{
    static const std::vector<RowField> fields{
        {2, "CLASSI_NATURE"}, {3, "CLASSI_GRAVEL"}, {4, "CLASSI_SAND"},   {5, "CLASSI_SILT"},   {6, "CLASSI_CLAY"},
        {7, "CLASSI_D10"},    {8, "CLASSI_D30"},    {9, "CLASSI_D60"},    {10, "CLASSI_CU"},    {11, "CLASSI_CG"},
        {13, "CLASSI_NO4"},   {14, "CLASSI_NO6"},   {15, "CLASSI_NO8"},   {16, "CLASSI_NO10"},  {17, "CLASSI_NO12"},
        {18, "CLASSI_NO16"},  {19, "CLASSI_NO20"},  {20, "CLASSI_NO30"},  {21, "CLASSI_NO40"},  {22, "CLASSI_NO50"},
        {23, "CLASSI_NO60"},  {24, "CLASSI_NO70"},  {25, "CLASSI_NO100"}, {26, "CLASSI_NO140"}, {27, "CLASSI_NO200"},
        {28, "CLASSI_NO005"},
    };
    return fields;
}

const std::vector<TestEntryForm::RowLabel>& frmClassification::Labels() const
{
    static const std::vector<RowLabel> labels{
        {1, "심도", 1, "심도(m)"},        {2, "NATURE", 1, "NATURE"},       {3, "GRAVEL", 1, " > #10(%)"},
        {4, "SAND", 1, "#10-#200(%)"},    {5, "SILT", 1, "#200-0.005(%)"}, {6, "CLAY", 1, " < 0.005(%)"},
        {7, "D10", 1, "D10(㎜)"},         {8, "D30", 1, "D30(㎜)"},        {9, "D60", 1, "D60(㎜)"},
        {10, "cu", 1, "균등지수"},        {11, "cg", 1, "곡률계수"},        {12, "", 1, ""},
        {13, "#4", 1, "#4(%)"},           {14, "#6", 1, "#6(%)"},           {15, "#8", 1, "#8(%)"},
        {16, "#10", 1, "#10(%)"},         {17, "#12", 1, "#12(%)"},         {18, "#16", 1, "#16(%)"},
        {19, "#20", 1, "#20(%)"},         {20, "#30", 1, "#30(%)"},         {21, "#40", 1, "#40(%)"},
        {22, "#50", 1, "#50(%)"},         {23, "#60", 1, "#60(%)"},         {24, "#70", 1, "#70(%)"},
        {25, "#100", 1, "#100(%)"},       {26, "#140", 1, "#140(%)"},       {27, "#200", 1, "#200(%)"},
        {28, "#0.05이하", 1, "#0.05(%)"},
    };
    return labels;
}

void frmClassification::FinishLayout()
{
    // A thin display-only band between the fractions and the sieves; the rows keep their heights.
    fpSpread.SetCol(-1);
    fpSpread.SetRow(kBandRow);
    fpSpread.SetCellType(grid::CellTypeStaticText);
    fpSpread.SetBackColor(kBandBackColor);
    // Its height is 4 of the original grid's row units (points, 12.75 of them to a default row); this
    // grid counts text lines, so the band takes that share of a default row.
    fpSpread.SetRowHeight(kBandRow, fpSpread.RowHeight(kBandRow + 1) * 4.0 / 12.75);
    ShowSpreadRow(fpSpread, kNatureRow, false);
}
