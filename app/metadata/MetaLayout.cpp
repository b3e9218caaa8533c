/*
 * Computes positions in twips and moves forms controls to them, keeping no state between calls.
 * The small helpers place a row, a stack of rows, an entry with its list, or columns over a list,
 * and hand back a vertical position from which the caller goes on. PlaceDateList and PlaceParty
 * chain these results, so that a frame's height follows from its content. Positions inside a frame
 * are relative to that frame; left and top apply only to the outermost one.
 */
#include "app/metadata/MetaLayout.h"

#include <algorithm>

namespace meta_layout {

namespace {

// A field stands a little higher than its label, so that their texts share a line.
constexpr int kFieldRaise = 30;
// The room of a row: from its top to the bottom of its field.
constexpr int kRowBottom = kFieldHeight - kFieldRaise;

}  // namespace

void Row(forms::Label& label, forms::Control& field, int left, int top, int labelWidth, int fieldWidth)
{
    label.Move(left, top, labelWidth, kLabelHeight);
    field.Move(left + labelWidth + 50, top - kFieldRaise, fieldWidth, kFieldHeight);
}

// Returns the top of the row after the last, not the bottom of the last field: four rows from 360
// give 360 + 4 * 380 = 1880.
int Rows(std::initializer_list<Labelled> rows, int left, int top, int labelWidth, int fieldWidth)
{
    for (const Labelled& row : rows) {
        Row(row.label, row.field, left, top, labelWidth, fieldWidth);
        top += kRowStep;
    }
    return top;
}

int EntryList(forms::Label* label, forms::Control& entry, forms::CommandButton& add, forms::CommandButton& remove,
              forms::Control& list, int left, int top, int width, int labelWidth, int listHeight)
{
    // With a label the entry loses the label's width and the gap of 50, so its right edge stays at
    // left + width in both cases.
    if (label != nullptr)
        Row(*label, entry, left, top, labelWidth, width - labelWidth - 50);
    else
        entry.Move(left, top - kFieldRaise, width, kFieldHeight);
    const int listTop = top + kRowStep - kFieldRaise;
    list.Move(left, listTop, width - kButtonWidth - 60, listHeight);
    add.Move(left + width - kButtonWidth, listTop, kButtonWidth, kFieldHeight);
    remove.Move(left + width - kButtonWidth, listTop + kRowStep, kButtonWidth, kFieldHeight);
    // The two buttons need 380 + 315 = 695, so a lower list does not let the next block run into
    // them. With top 360 and listHeight 700 the result is 710 + 700 = 1410.
    return listTop + std::max(listHeight, kRowStep + kFieldHeight);
}

int Columns(const std::vector<Labelled>& columns, forms::CommandButton& add, forms::CommandButton& remove,
            forms::Control& list, int left, int top, int fieldWidth, int listHeight)
{
    int x = left;
    for (const Labelled& column : columns) {
        column.label.Move(x, top, fieldWidth, kLabelHeight);
        column.field.Move(x, top + 270, fieldWidth, kFieldHeight);
        x += fieldWidth + 60;
    }
    // After the loop x lies 60 beyond the last field's right edge, a gap too many, which the
    // list's width takes off again. Two fields of 1000 from left 120 give x = 2240 and a list 2060
    // wide, ending with the second field.
    add.Move(x + 60, top + 270, kButtonWidth, kFieldHeight);
    remove.Move(x + 120 + kButtonWidth, top + 270, kButtonWidth, kFieldHeight);
    const int listTop = top + 270 + kFieldHeight + 75;
    list.Move(left, listTop, x - 60 - left, listHeight);
    return listTop + listHeight;
}

int PlaceDateList(const DateList& d, int left, int top, int width)
{
    constexpr int labelWidth = 1400, fieldWidth = 1500;
    Rows({{d.lblDate, d.date}, {d.lblType, d.type}}, kMargin, kFirstRow, labelWidth, fieldWidth);
    const int fieldLeft = kMargin + labelWidth + 50;
    const int buttonsTop = kFirstRow + 2 * kRowStep - kFieldRaise;
    d.add.Move(fieldLeft, buttonsTop, kButtonWidth, kFieldHeight);
    d.remove.Move(fieldLeft + kButtonWidth + 60, buttonsTop, kButtonWidth, kFieldHeight);
    const int listLeft = fieldLeft + fieldWidth + kMargin;
    const int listTop = kFirstRow - kFieldRaise;
    // The list runs from the top of the date field to the bottom of the buttons: 1090 + 315 - 330
    // = 1075, which makes the frame 330 + 1075 + 120 = 1525 high.
    const int listHeight = buttonsTop + kFieldHeight - listTop;
    d.list.Move(listLeft, listTop, width - listLeft - kMargin, listHeight);
    const int height = listTop + listHeight + kMargin;
    d.frame.Move(left, top, width, height);
    return height;
}

int PlaceParty(const Party& p, int left, int top, int width)
{
    // Four margins are taken off: one at each side and two between the columns. A width of 9480
    // gives columns of 3000 at 120, 3240 and 6360, the last ending 120 before the edge.
    const int column = (width - 4 * kMargin) / 3;
    const int inner = column - 2 * kMargin;  // the room inside a column's frame
    const int second = 2 * kMargin + column;
    const int third = second + kMargin + column;

    // The names and the role, the online resource below them.
    constexpr int nameLabel = 1500;
    int row = Rows({{p.lblIdvdName, p.txtIdvdName}, {p.lblOrgName, p.txtOrgName}, {p.lblPstName, p.txtPstName},
                    {p.lblRoleCode, p.cmbRoleCode}},
                   kMargin, kFirstRow, nameLabel, column - nameLabel - 50);
    // An address needs the frame's whole width: its label stands above it.
    constexpr int onlineLabel = 1100;
    p.lblLinkage.Move(kMargin, kFirstRow, inner, kLabelHeight);
    p.txtLinkage.Move(kMargin, kFirstRow + kLabelHeight + 30, inner, kFieldHeight);
    // The address label and its field take the height of two rows, so the function code starts at
    // the third row, 1120.
    const int funcRow = kFirstRow + 2 * kRowStep;
    Row(p.lblFuncCode, p.cmbFuncCode, kMargin, funcRow, onlineLabel, inner - onlineLabel - 50);
    const int onlineTop = row + 20;
    const int onlineHeight = funcRow + kRowBottom + kMargin;
    p.famOnlineRes.Move(kMargin, onlineTop, column, onlineHeight);

    // The phone numbers.
    constexpr int listLabel = 1350, listHeight = 700;
    int bottom = EntryList(&p.lblVoice, p.txtVoice, p.cmdVoiceAdd, p.cmdVoiceDelete, p.lbxVoice, kMargin, kFirstRow, inner,
                           listLabel, listHeight);
    // The second list starts 110 below the bottom of the first, so a changed listHeight moves
    // everything under it.
    bottom = EntryList(&p.lblFAX, p.txtFAX, p.cmdFAXAdd, p.cmdFAXDelete, p.lbxFAX, kMargin, bottom + 110, inner, listLabel,
                       listHeight);
    const int telHeight = bottom + kMargin;
    p.famTel.Move(second, 240, column, telHeight);

    // The address.
    row = Rows({{p.lblCountryCode, p.cmbCountryCode}, {p.lblPostalCode, p.txtPostalCode}, {p.lblAdminArea, p.txtAdminArea},
                {p.lblCity, p.txtCity}},
               kMargin, kFirstRow, listLabel, inner - listLabel - 50);
    bottom = EntryList(&p.lblDeliveryPt, p.txtDeliveryPt, p.cmdDeliveryPtAdd, p.cmdDeliveryPtDelete, p.lbxDeliveryPt, kMargin,
                       row, inner, listLabel, listHeight);
    bottom = EntryList(&p.lblEMail, p.txtEMail, p.cmdEMailAdd, p.cmdEMailDelete, p.lbxEMail, kMargin, bottom + 110, inner,
                       listLabel, listHeight);
    const int addressHeight = bottom + kMargin;
    p.famAddress.Move(third, 240, column, addressHeight);

    // The tallest column decides. With the present constants they end at 3425, 2930 and 4450, so
    // the address column sets the height to 4570.
    const int height = std::max({onlineTop + onlineHeight, 240 + telHeight, 240 + addressHeight}) + kMargin;
    p.fam.Move(left, top, width, height);
    return height;
}

}  // namespace meta_layout
