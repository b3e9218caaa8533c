#pragma once

#include "app/labtests/soil/TestEntryForm.h"

#include <memory>
#include <vector>

// A soil test page that shows one sample of the current borehole at a time, chosen in cmbSampleNum,
// with one grid per tab of SSTab (the consolidation and triaxial pages). It keeps the template's
// picture slots, Next and Previous; the template's own sample-column grid is hidden.
class SampleTabsForm : public TestEntryForm {
public:
    SampleTabsForm(const SoilPageParameters& page, int tabs);

    forms::Label Label3{*this, QStringLiteral("Label3")};
    forms::ComboBox cmbSampleNum{*this, QStringLiteral("cmbSampleNum"), nullptr, forms::vbComboDropdownList};
    forms::SSTab SSTab;

    // The grid of tab Index.
    grid::SpreadGrid& fpSpread(int Index) const;

    // The full SAMPLE_CODE of the sample whose data the grids hold; empty until the first switch.
    const QString& SampleCode() const { return mSampleCode; }

protected:
    // The project's name, often a long one, wraps on two lines in the header: the rows below it and
    // what lies below the header move down by the second line's room (twips).
    static constexpr int kNameLineRoom = 315;

    // The samples of the page's hole selected for the page's test, without the project code, in the order of
    // their numbers ("CR" samples left out); empty when the test is not selected or there are none.
    QStringList HoleSamples();
    // The sample the list shows: "P0142" & its text.
    QString ListedSample() const;
    // Whether the list must be made anew at a load: empty, of another borehole, or no longer the hole's
    // samples as stored (the sample page's save deleted or renumbered some since the list was made).
    bool SampleListStale();
    // A borehole without a sample of the page's kind has nothing to hold what would be typed: its tabs
    // (grids, test types, counts) and picture buttons take no input until a sample is listed again.
    void TakeSampleInput(bool on);
    // Lists the hole's samples (HoleSamples) and chooses the first: the switch this raises finds the grids
    // holding nothing of a sample yet, so it neither checks nor saves (Initialising() is true meanwhile).
    // A hole without such samples is shown empty (ShowNoSample) and takes no input.
    void ListHoleSamples();
    bool Initialising() const { return initialising_; }
    // Empties the list, the grids, the counts and the pictures: a hole without samples of the page's kind.
    virtual void ShowNoSample() = 0;
    // Puts the list back on the sample the grids hold, without a second switch (Restoring() is true
    // meanwhile, and the page's switch handler does nothing then).
    void RestoreSample();
    bool Restoring() const { return restoring_; }
    // A column picked with the mouse and then left with the arrow keys (which raise no click): the pick
    // moves to the grid's active column, the one the user sees picked. Nothing picked stays so.
    void FollowActiveColumn(const grid::SpreadGrid& grid);

    QString mSampleCode;

private:
    std::vector<std::unique_ptr<grid::SpreadGrid>> grids_;
    bool restoring_ = false;
    bool initialising_ = false;
};

// Runs `body` with `flag` set, clearing it again however the body ends.
template <class F>
void WithFlag(bool& flag, F&& body)
{
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{flag};
    flag = true;
    body();
}
