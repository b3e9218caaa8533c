#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"

// The topography and geology page "지형지질정보": three free texts about the whole site (topography,
// geology, a remark), kept in the project's one GEO_TOPO_GEOLOGY row. Second page of the page order:
// the project page leads here, Next leads to the borehole page and Previous back to the project page.
//
// The save replaces the project's own row in one transaction, so a failed write keeps the old texts;
// the texts are stored exactly as typed (quotes included, not trimmed, an empty remark as "").
class frmTopo : public forms::Form, public DataPage {
public:
    frmTopo();

    forms::Frame Frame2{*this, QStringLiteral("Frame2")};
    forms::MultiLineTextBox txtTopography{*this, QStringLiteral("txtTopography"), Frame2};
    forms::Frame Frame3{*this, QStringLiteral("Frame3")};
    forms::MultiLineTextBox txtGeology{*this, QStringLiteral("txtGeology"), Frame3};
    forms::Frame Frame4{*this, QStringLiteral("Frame4")};
    forms::MultiLineTextBox txtRemark{*this, QStringLiteral("txtRemark"), Frame4};
    forms::Label Label4{*this, QStringLiteral("Label4"), Frame4};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};

    // Loads the row into the boxes; when there is one, the project's first hole becomes current
    // (CreateHoleNum). Without a row the boxes keep what they show. Failures go to the caller.
    void SettingTopo();
    // Topography, then geology, must hold more than blanks; the first that does not is told and takes
    // the focus.
    bool CheckTopoGeography();
    // Replaces the project's row with the three texts in one transaction. A failure is told to the
    // user, logged, leaves the old row and gives false.
    bool SaveTopoGeography();

    // DataPage
    void Setting() override { SettingTopo(); }
    bool Check() override { return CheckTopoGeography(); }
    bool Save() override { return SaveTopoGeography(); }

protected:
    void Form_Load() override;

private:
    void cmdNext_Click();
    void cmdPrev_Click();
    // Hides the page and opens the project page with the focus in its name box.
    void BackToProject();
};
