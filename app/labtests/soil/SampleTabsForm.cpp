// The soil test pages of one sample at a time.
#include "app/labtests/soil/SampleTabsForm.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbRuntime.h"

// Replaces the single grid of TestEntryForm with one grid per tab and ties the page to one sample
// picked in a combo box. The list is read from the database for the current borehole, checked for
// staleness against a fresh read, and refilled with its first sample selected. The box shows codes
// without their first five characters, while mSampleCode holds the full code, so the methods
// convert between the two forms.
SampleTabsForm::SampleTabsForm(const SoilPageParameters& page, int tabs)
    : TestEntryForm(page), SSTab(*this, QStringLiteral("SSTab"), nullptr, tabs)
{
    TestEntryForm::fpSpread.hide();
    Frame1.Move(60, 0, 7935, 1320 + kNameLineRoom);   // wholly inside the window
    Label1.Move(240, 180, 1320, 255);
    txtPName.Move(1620, 135, 6120, 315 + kNameLineRoom);
    Label9.Move(240, 555 + kNameLineRoom, 1320, 255);
    txtHoleNum.Move(1620, 510 + kNameLineRoom, 6120, 315);
    Label3.SetCaption(QStringLiteral("시료번호     :"));
    Label3.Move(240, 930 + kNameLineRoom, 1320, 255);
    cmbSampleNum.Move(1620, 885 + kNameLineRoom, 2400, 315);
    cmbSampleNum.SetChoosesPage(true);
    for (int i = 0; i < tabs; ++i) {
        auto grid = std::make_unique<grid::SpreadGrid>(SSTab.Page(i));
        grid->setObjectName(QStringLiteral("fpSpread"));
        grids_.push_back(std::move(grid));
    }
}

grid::SpreadGrid& SampleTabsForm::fpSpread(int Index) const
{
    // Raises the Visual Basic error for a missing control array element, so a bad index never
    // reaches the vector.
    if (Index < 0 || Index >= static_cast<int>(grids_.size()))
        throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(Index));
    return *grids_[static_cast<std::size_t>(Index)];
}

QStringList SampleTabsForm::HoleSamples()
{
    db::Connection& conn = ProjectConnection();
    QStringList samples;
    // A borehole without this page's flag set gives an empty list, even when it has samples.
    if (CountRows(conn, QStringLiteral("GEO_SELECTCLASS_INFO where HOLE_CODE = ? and ") +
                            QString::fromLatin1(Parameters().flag) + QStringLiteral(" = 1"),
                  {PageHole()}) <= 0)
        return samples;
    // Characters 11 and 12 of a code are its kind, and CR samples are left out. The sort starts at
    // character 13, so the kind does not affect the order.
    for (db::Recordset rs = conn.Execute(QStringLiteral("select sample_code from GEO_SAMPLE_INFO where HOLE_CODE = ? "
                                                        "and substr(sample_code, 11, 2) <> 'CR' order by substr(sample_code, 13)"),
                                         PageHole());
         !rs.EOF_(); rs.MoveNext()) {
        samples << vb::Mid(vb::Trim(TextOf(rs, "sample_code")), 6);
    }
    return samples;
}

QString SampleTabsForm::ListedSample() const { return kProjectCode + cmbSampleNum.Text(); }

bool SampleTabsForm::SampleListStale()
{
    // An empty box or another borehole's sample settles the answer before the database is asked.
    if (cmbSampleNum.Text().isEmpty() || vb::Left(ListedSample(), 10) != PageHole())
        return true;
    QStringList listed;
    for (int i = 0; i < cmbSampleNum.ListCount(); ++i)
        listed << cmbSampleNum.List(i);
    // The order counts too: the same samples listed differently are stale.
    return listed != HoleSamples();
}

void SampleTabsForm::ListHoleSamples()
{
    const QStringList samples = HoleSamples();
    if (samples.isEmpty())
        return ShowNoSample();
    TakeSampleInput(true);
    // Clearing first keeps the former borehole's samples from staying in front of the new ones.
    cmbSampleNum.Clear();
    for (const QString& sample : samples)
        cmbSampleNum.AddItem(sample);
    WithFlag(initialising_, [this] { cmbSampleNum.SetListIndex(0); });
}

void SampleTabsForm::RestoreSample()
{
    // A held sample no longer in the list gives -1, which leaves nothing selected.
    const int held = cmbSampleNum.findText(vb::Mid(mSampleCode, 6));
    WithFlag(restoring_, [&] { cmbSampleNum.SetListIndex(held); });
}

void SampleTabsForm::FollowActiveColumn(const grid::SpreadGrid& grid)
{
    const long active = grid.ActiveCol();
    // With no column picked yet, SelectedCol stays below 1 and the grid's active column is not
    // taken for a choice.
    if (SelectedCol >= 1 && active >= 1 && active <= grid.MaxCols())
        SelectedCol = active;
}

void SampleTabsForm::TakeSampleInput(bool on)
{
    SSTab.SetEnabled(on);
    // Button arrays may have gaps in their numbering, so each index is tested before use.
    for (int i = cmdPicture.LBound(); i <= cmdPicture.UBound(); ++i)
        if (cmdPicture.Exists(i))
            cmdPicture(i).SetEnabled(on);
    for (int i = cmdPic_Delete.LBound(); i <= cmdPic_Delete.UBound(); ++i)
        if (cmdPic_Delete.Exists(i))
            cmdPic_Delete(i).SetEnabled(on);
}
