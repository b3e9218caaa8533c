// The joint shear page.
#include "app/labtests/rock/frmJointShear.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

namespace {

const DataPageRegistration<frmJointShear> registration(QStringLiteral("frmJointShear"));

const RockPageParameters kPage{
    "frmJointShear", "절리면전단시험", /*pageNumber*/ 9, "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "J", "ROCK_JOINTSHEAR",
    "RockJointShear", "JointShear", "cmbPic_Delete", /*pictures*/ 1, /*rows*/ 7, /*labelWidth*/ 17,
    /*focusOnlyAtOne*/ true, /*editAlways*/ false, /*fitRows*/ true, /*plainNoColumnBox*/ false,
    /*attachNeedsColumn*/ false, /*loadsItself*/ true};

}  // namespace

frmJointShear::frmJointShear() : RockTestForm(kPage)
{
    cmdNext.SetCaption(QStringLiteral("마침"));
    Label_Img(0).SetCaption(QStringLiteral("절리면전단시험결과 그래프를 입력하세요.."));
}

const std::vector<RockTestForm::RowField>& frmJointShear::Fields() const
{
    static const std::vector<RowField> fields{
        {1, "RJOINT_DEPTH_FROM"},    {2, "RJOINT_DEPTH_TO"},      {3, "RJOINT_PHI"}, {4, "RJOINT_C"},
        {5, "RJOINT_NORAML_STRESS"}, {6, "RJOINT_SHEAR_STRESS"}, {7, "RJOINT_JCS"},
    };
    return fields;
}

const std::vector<RockTestForm::RowLabel>& frmJointShear::Labels() const
{
    static const std::vector<RowLabel> labels{
        {0, "시험회차", 1, "시험회차"},
        {1, "심도", 2, "심도 From(m)"},
        {2, nullptr, 0, "심도 To(m)"},
        {3, "최종결과", 5, "내부마찰각(Φ, ˚)"},
        {4, nullptr, 0, "점착력(c, Kgf/㎠)"},
        {5, nullptr, 0, "수직응력(σ, Kgf/㎠)"},
        {6, nullptr, 0, "전단응력(τ, Kgf/㎠)"},
        {7, nullptr, 0, "절리면압축강도(JCS, Kgf/㎠)"},
    };
    return labels;
}

// "마침": the borehole's tests are entered; the page order's end offers the next borehole.
void frmJointShear::cmdNext_Click()
{
    RunPageCommand(*this, LogTag(QStringLiteral("cmdNext_Click")), kFinishFailed, [this] {
        if (!CheckJointShear() || !SaveJointShear())
            return;
        // The tree's marks are a view: a failure there is logged and the borehole still ends.
        HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdNext_Click")), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        Hide();
        // 취소 at the borehole page's question leaves this page on show.
        if (!OfferNextBorehole(PageHole()))
            Show();
    });
}
