#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QPointer>
#include <QString>

#include <memory>

// The layer page "지층 정보": the soil and rock layers of the current borehole, one grid row per layer
// from the top down (depth from and to, layer name, USCS code, colour, field description), kept in
// GEO_LAYER_INFO under the layer codes hole code & "L" & Format(row, "00"). The number of rows is the
// borehole's layer count (HOLE_LAYER_NUM of its GEO_HEADER row); the bottom of the last layer is the
// borehole's total depth. Fifth page of the page order: the test selection page leads here, Next leads
// to the field test page when the borehole has a field test selected, else to the sample page;
// Previous goes back to the test selection page.
//
// The save writes under the borehole the page loaded (its header boxes are read-only) and replaces all
// of that borehole's layers in one transaction, together with the total depth and, when the check's
// question was answered Yes, the layer count: layers beyond a lowered count are removed, after the
// check has asked about them, so that the table matches the grid. Depths must be numbers.
//
// The field description (column 7) is edited in the box below the grid: a click on a cell of a layer
// shows that layer's description there, and what is typed into the box is the description of the layer
// it shows. Until a layer is shown (after each load) the box is empty and takes no typing.
//
// A layer's colour (column 5) is composed in the colour composer, opened for that layer by a click on
// its "..." (column 6), or by Space, F2 or Return on either cell, as the keys open a button.
class frmLayerInfo : public forms::Form, public DataPage, public ArrivalFocusPage {
public:
    frmLayerInfo();

    forms::Label lblPName{*this, QStringLiteral("lblPName")};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::Label lblHoleNum{*this, QStringLiteral("lblHoleNum")};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum")};
    forms::Label lblHoleCode{*this, QStringLiteral("lblHoleCode")};
    forms::TextBox txtHoleCode{*this, QStringLiteral("txtHoleCode")};
    grid::SpreadGrid fpSpread;
    forms::Label lblDesc{*this, QStringLiteral("lblDesc")};
    forms::TextBox txtDesc{*this, QStringLiteral("txtDesc")};
    forms::CommandButton cmd_USCS{*this, QStringLiteral("cmd_USCS")};
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    // The layer count (the grid's rows).
    int nLayer() const { return nLayer_; }
    void SetnLayer(int count) { nLayer_ = count; }

    // Loads the layers of the current hole (gHoleCode; it becomes the page's, PageHole) into a grid
    // of the borehole's layer count.
    void SettingLayerInfo();
    // The grid row by row (the first failure is told and ends it): depths, names, codes, colours and
    // descriptions present, no apostrophe in a description, the last bottom equal to the total depth
    // or the user agreeing to change it, and the user agreeing to the removal of stored layers beyond
    // the count.
    bool CheckLayerInfo();
    // Writes every row and the header's depth (and count) in one transaction. A failure is told and
    // logged, leaves the old rows and gives false.
    bool SaveLayerInfo();

    // DataPage
    void Setting() override { SettingLayerInfo(); }
    bool Check() override { return CheckLayerInfo(); }
    bool Save() override { return SaveLayerInfo(); }
    // ArrivalFocusPage: the grid, at its first cell.
    void FocusFirstCell() override;

protected:
    void Form_Load() override;

private:
    void SetGrid();
    // Fits the column widths to the texts of the grid (header and rows).
    void FitColumns();
    // The numbers of the stored layers of the page's hole beyond the layer count ("4", "5").
    QStringList LayersBeyondCount() const;
    void fpSpread_Change(long Col, long Row);
    void fpSpread_EditChange(long Col, long Row);
    // The next layer's top shows the bottom of layer `row` (none after the last layer).
    void NextTopFollows(long row);
    // Before the typing into the bottom of layer `row` makes the next top follow it: the next top as
    // the edit going on found it, kept once for that edit (its cell editor).
    void KeepNextTop(long row);
    // The bottom of layer `row` was refused and given back: the next layer's top shows again what it
    // showed before the edit (the page is as the edit found it, and the edit is no input); without an
    // edit kept for that row, it follows the bottom given back.
    void GiveNextTopBack(long row);
    void fpSpread_Click(long Col, long Row);
    void fpSpread_KeyDown(int& KeyCode, int Shift);
    void fpSpread_KeyPress(QString& Text);
    // The user takes the description of layer `row` to the box from its cell (a key on the cell, as a click
    // does): the box shows that layer's text, whole selected, and takes the keyboard; `typed`, a key typed
    // on the cell, goes on into the box, replacing the text as a typing over a cell does; with F2
    // (`atEnd`) the cursor is at the end of the text instead.
    void EnterDescription(long row, const QString& typed, bool atEnd);
    // Tab (`forward`) or Shift+Tab in the description box: the keyboard goes back to the grid, on from the
    // layer's description cell as Tab on the cell goes (the next layer's top; Shift+Tab: the layer's
    // "..."). False past the last layer, where Tab goes on to the next control.
    bool TabFromDescription(bool forward);
    void fpSpread_ButtonClicked(long Col, long Row);
    // Opens the colour composer for the colour of layer `row`, modeless, owned by the page.
    void OpenColourComposer(long row);
    void txtDesc_Change();
    void txtDesc_LostFocus();
    // Shows the description of layer `row` in the box (0: none, the box emptied and locked).
    void ShowDescription(long row);
    // A layer the user reached with the keys (arrows, Tab, Enter) is shown in the box, as a click on it
    // shows it; the page's own moves of the active cell (its load, its arrival) show none.
    void FollowActiveCell();
    // The active cell moved by the page.
    void ShowCell(long col, long row);
    // Writes the box's text into the description of the layer it shows.
    void WriteDescription();
    void cmd_USCS_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void BackToSelection();

    int nLayer_ = 0;
    QString totalDepth_;           // HOLE_TOTAL_DEPTH as read when the grid was built
    bool changeHeader_ = false;    // the check's question was answered Yes: the save writes the count
    long descRow_ = 0;             // the layer whose description the box shows, 0 none
    std::unique_ptr<QObject> descTabs_;  // Tab and Shift+Tab in the box (TabFromDescription)
    bool movingCell_ = false;      // the page moves the active cell (FollowActiveCell leaves it)
    // The next layer's top as the edit of a bottom found it (KeepNextTop).
    struct NextTopBefore {
        long row = 0;               // the layer whose bottom is edited
        QPointer<QWidget> editor;   // that edit's cell editor
        QString text;
    } nextTopBefore_;
};
