// The point load page.
#include "app/labtests/rock/frmLoadPoint.h"

namespace {

// Supplies the point load page as data alone, a parameter block plus tables of fields and captions
// keyed by the same grid row number, and leaves loading, checking and saving to RockTestForm.
const DataPageRegistration<frmLoadPoint> registration(QStringLiteral("frmLoadPoint"));

const RockPageParameters kPage{
    "frmLoadPoint", "점하중", /*pageNumber*/ 8, "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "O", "ROCK_POINTLOAD",
    "RockLoadPoint", "LoadPoint", "cmbPic_Delete", /*pictures*/ 1, /*rows*/ 7, /*labelWidth*/ 15,
    /*focusOnlyAtOne*/ false, /*editAlways*/ true, /*fitRows*/ false, /*plainNoColumnBox*/ true,
    /*attachNeedsColumn*/ false, /*loadsItself*/ false};

}  // namespace

frmLoadPoint::frmLoadPoint() : RockTestForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("점하중시험결과 그래프를 입력하세요."));
}

const std::vector<RockTestForm::RowField>& frmLoadPoint::Fields() const
{
    // Row 0 has no entry here: it holds the test number, which has a caption in Labels but is no
    // value field.
    static const std::vector<RowField> fields{
        {1, "DEPTH_FROM"},     {2, "DEPTH_TO"},      {3, "DIA"},      {4, "LENGTH"},
        {5, "TESILESTRENGTH"}, {6, "POINTSTRENGTH"}, {7, "UNIAXIAL"},
    };
    return fields;
}

const std::vector<RockTestForm::RowLabel>& frmLoadPoint::Labels() const
{
    // The number after a group caption is the count of rows it spans: 7 at row 1 covers rows 1 to
    // 7, so the rows below it carry nullptr and 0.
    static const std::vector<RowLabel> labels{
        {0, "시험번호", 1, "시험번호"},
        {1, "시험결과", 7, "심도 From(m)"},
        {2, nullptr, 0, "심도 To(m)"},
        {3, nullptr, 0, "직경(D, cm)"},
        {4, nullptr, 0, "길이(H, cm)"},
        {5, nullptr, 0, "인장강도(kgf/㎠)"},
        {6, nullptr, 0, "점하중강도(kgf/㎠)"},
        {7, nullptr, 0, "일축압축강도(kgf/㎠)"},
    };
    return labels;
}
