#pragma once

#include "platform/forms/Forms.h"

#include <initializer_list>
#include <vector>

// The placing of the metadata sections' controls, in twips, shared by the sections whose blocks are
// alike: a row of label and field, an entry box with its list, labelled columns over a list, the
// reference dates and a whole responsible party. Every function places inside the frame the controls
// already belong to and returns the bottom (or the height) of what it placed.
namespace meta_layout {

// The first row of a frame, below its caption; the step from one row to the next.
inline constexpr int kFirstRow = 360;
inline constexpr int kRowStep = 380;
inline constexpr int kFieldHeight = 315;
inline constexpr int kLabelHeight = 255;
inline constexpr int kButtonWidth = 640;
// The margin inside a frame and between frames.
inline constexpr int kMargin = 120;

// A label and its field on one row at `top`: the label from `left`, the field after it.
void Row(forms::Label& label, forms::Control& field, int left, int top, int labelWidth, int fieldWidth);
// Rows of label and field, one under the other from `top`; returns the top of the next row.
struct Labelled {
    forms::Label& label;
    forms::Control& field;
};
int Rows(std::initializer_list<Labelled> rows, int left, int top, int labelWidth, int fieldWidth);

// An entry box (with its label before it, when there is one) on the row at `top`, `width` wide; below
// it the list, with the add and delete buttons one above the other at its right. Returns the bottom.
int EntryList(forms::Label* label, forms::Control& entry, forms::CommandButton& add, forms::CommandButton& remove,
              forms::Control& list, int left, int top, int width, int labelWidth, int listHeight);

// Fields side by side, each `fieldWidth` wide under its label, the add and delete buttons after them
// and the list below, as wide as the fields (its columns follow the fields). Returns the bottom.
int Columns(const std::vector<Labelled>& columns, forms::CommandButton& add, forms::CommandButton& remove,
            forms::Control& list, int left, int top, int fieldWidth, int listHeight);

// Reference dates in their frame: the date and its type under each other, the add and delete buttons
// below them, the list at the right. Places the frame at (left, top), `width` wide; returns its height.
struct DateList {
    forms::Frame& frame;
    forms::Label& lblDate;
    forms::Control& date;
    forms::Label& lblType;
    forms::ComboBox& type;
    forms::CommandButton& add;
    forms::CommandButton& remove;
    forms::Control& list;
};
int PlaceDateList(const DateList& d, int left, int top, int width);

// A responsible party in three columns: its names and role with the online resource below them, the
// phone frame, the address frame. Places the party's frame at (left, top), `width` wide; returns its
// height.
struct Party {
    forms::Frame& fam;
    forms::Label& lblIdvdName;
    forms::TextBox& txtIdvdName;
    forms::Label& lblOrgName;
    forms::TextBox& txtOrgName;
    forms::Label& lblPstName;
    forms::TextBox& txtPstName;
    forms::Label& lblRoleCode;
    forms::ComboBox& cmbRoleCode;
    forms::Frame& famTel;
    forms::Label& lblVoice;
    forms::TextBox& txtVoice;
    forms::CommandButton& cmdVoiceAdd;
    forms::CommandButton& cmdVoiceDelete;
    forms::ListBox& lbxVoice;
    forms::Label& lblFAX;
    forms::TextBox& txtFAX;
    forms::CommandButton& cmdFAXAdd;
    forms::CommandButton& cmdFAXDelete;
    forms::ListBox& lbxFAX;
    forms::Frame& famAddress;
    forms::Label& lblCountryCode;
    forms::ComboBox& cmbCountryCode;
    forms::Label& lblPostalCode;
    forms::TextBox& txtPostalCode;
    forms::Label& lblAdminArea;
    forms::TextBox& txtAdminArea;
    forms::Label& lblCity;
    forms::TextBox& txtCity;
    forms::Label& lblDeliveryPt;
    forms::TextBox& txtDeliveryPt;
    forms::CommandButton& cmdDeliveryPtAdd;
    forms::CommandButton& cmdDeliveryPtDelete;
    forms::ListBox& lbxDeliveryPt;
    forms::Label& lblEMail;
    forms::TextBox& txtEMail;
    forms::CommandButton& cmdEMailAdd;
    forms::CommandButton& cmdEMailDelete;
    forms::ListBox& lbxEMail;
    forms::Frame& famOnlineRes;
    forms::Label& lblLinkage;
    forms::TextBox& txtLinkage;
    forms::Label& lblFuncCode;
    forms::ComboBox& cmbFuncCode;
};
int PlaceParty(const Party& p, int left, int top, int width);

}  // namespace meta_layout
