// The rock triaxial page.
#include "app/labtests/rock/frmRockTriaxial.h"

namespace {

// Describes the rock triaxial page to RockTestForm, which runs it: the parameters go in through
// the constructor, and the two overrides hand over the fields and captions, matched by grid row
// number.
const DataPageRegistration<frmRockTriaxial> registration(QStringLiteral("frmRockTriaxial"));

// The row count 17 leaves out row 0 and has to equal the last row in Fields and Labels: 2 depths,
// 3 results and 3 groups of 4.
const RockPageParameters kPage{
    "frmRockTriaxial", "암석삼축압축시험", /*pageNumber*/ 7, "GEO_ROCK_TRIAXIAL", "RTRI_CODE", "T", "ROCK_TRIAXIAL",
    "RockTriaxial", "Triaxial", "cmdPic_Delete", /*pictures*/ 1, /*rows*/ 17, /*labelWidth*/ 17,
    /*focusOnlyAtOne*/ false, /*editAlways*/ true, /*fitRows*/ false, /*plainNoColumnBox*/ false,
    /*attachNeedsColumn*/ true, /*loadsItself*/ false};

}  // namespace

frmRockTriaxial::frmRockTriaxial() : RockTestForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("삼축압축시험결과 그래프를 입력하세요."));
}

const std::vector<RockTestForm::RowField>& frmRockTriaxial::Fields() const
{
    // The groups start at rows 6, 10 and 14 and repeat one order, so the confining pressure of the
    // 100 group sits at 10 + 2 = 12.
    static const std::vector<RowField> fields{
        {1, "RTRI_DEPTH_FROM"},       {2, "RTRI_DEPTH_TO"},        {3, "RTRI_PHI"},
        {4, "RTRI_C"},                {5, "RTRI_TENSILESTRENGTH"}, {6, "RTRI_50_DIA"},
        {7, "RTRI_50_LENGTH"},        {8, "RTRI_50_CONFPRES"},     {9, "RTRI_50_MAXSTRENGTH"},
        {10, "RTRI_100_DIA"},         {11, "RTRI_100_LENGTH"},     {12, "RTRI_100_CONFPRES"},
        {13, "RTRI_100_MAXSTRENGTH"}, {14, "RTRI_150_DIA"},        {15, "RTRI_150_LENGTH"},
        {16, "RTRI_150_CONFPRES"},    {17, "RTRI_150_MAXSTRENGTH"},
    };
    return fields;
}

const std::vector<RockTestForm::RowLabel>& frmRockTriaxial::Labels() const
{
    // The detail captions repeat from group to group, so only the group caption tells them apart.
    // The spans 1 + 2 + 2 + 1 + 4 + 4 + 4 make the 18 rows 0 to 17.
    static const std::vector<RowLabel> labels{
        {0, "시료번호", 1, "시료번호"},
        {1, "심도", 2, "심도 From(m)"},
        {2, nullptr, 0, "심도 To(m)"},
        {3, "시험결과", 2, "내부마찰각(Φ, ˚)"},
        {4, nullptr, 0, "점착력(c, Kgf/㎠)"},
        {5, "인장강도", 1, "인장강도(Kgf/㎠)"},
        {6, "구속압50", 4, "직경(D, cm)"},
        {7, nullptr, 0, "길이(H, cm)"},
        {8, nullptr, 0, "구속압(σ3, Kgf/㎠)"},
        {9, nullptr, 0, "최대강도(σ1, Kgf/㎠)"},
        {10, "구속압100", 4, "직경(D, cm)"},
        {11, nullptr, 0, "길이(H, cm)"},
        {12, nullptr, 0, "구속압(σ3, Kgf/㎠)"},
        {13, nullptr, 0, "최대강도(σ1, Kgf/㎠)"},
        {14, "구속압150", 4, "직경(D, cm)"},
        {15, nullptr, 0, "길이(H, cm)"},
        {16, nullptr, 0, "구속압(σ3, Kgf/㎠)"},
        {17, nullptr, 0, "최대강도(σ1, Kgf/㎠)"},
    };
    return labels;
}
