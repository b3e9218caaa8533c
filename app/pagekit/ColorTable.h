#pragma once

#include "platform/forms/Forms.h"

#include <QString>
#include <functional>

// The layer colour composer ("지층색"): composes a soil layer's colour text from fixed words, an
// optional adjective (암 dark, 담 light), a basic colour and an optional second colour, followed by
// "색". One window for the whole run; "입력" and "취소" only hide it.
//
// The layer page hands over the colour text and the target cell, then shows the window modeless:
//     ColorTable& c = forms::Instance<ColorTable>();
//     c.InitLayerColor(colourText, col, row);
//     c.Show();
// The window then shows that layer's colour (none for a layer without one) and holds the keyboard in its
// text box: what is typed goes there, and Return presses "입력".
// "입력" writes with SetCellText into the grid of the loaded form "frmLayerInfo" (its SpreadGrid named
// "fpSpread", or its only SpreadGrid); a page may instead install CellWriter, which then takes the text.
// "입력" and "취소" give the keyboard back to the window the composer was opened from.
class ColorTable : public forms::Form {
public:
    ColorTable();

    // The colour words by index (흑 갈 적 황 녹 청 백) and the adjectives (암 담).
    static const QString kColorWords[7];
    static const QString kAdjectives[2];

    // Keeps the target cell, parses the colour text and brings the controls in line with it (a blank
    // text: every group cleared and the text box empty), and makes the text box, its text selected, the
    // control that takes the keys once the window shows. Shows nothing.
    void InitLayerColor(const QString& strColor, long Col, long Row);

    // When set, where "입력" writes the text of txtLayerColor (the target column and row given last)
    // instead of the layer page's grid.
    std::function<void(long Col, long Row, const QString& text)> CellWriter;

    long TargetCol() const { return col_; }
    long TargetRow() const { return row_; }

    forms::Frame Frame1{*this, QStringLiteral("Frame1")};   // 형용사
    forms::Frame Frame2{*this, QStringLiteral("Frame2")};   // 기본색
    forms::Frame Frame3{*this, QStringLiteral("Frame3"), Frame2};  // 조합 1
    forms::Frame Frame4{*this, QStringLiteral("Frame4"), Frame2};  // 조합 2
    forms::ControlArray<forms::CheckBox> Check1{QStringLiteral("Check1")};
    forms::ControlArray<forms::OptionButton> Option1{QStringLiteral("Option1")};
    forms::ControlArray<forms::CheckBox> Check2{QStringLiteral("Check2")};
    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::TextBox txtLayerColor{*this, QStringLiteral("txtLayerColor")};
    forms::CommandButton cmdInput{*this, QStringLiteral("cmdInput")};
    forms::CommandButton cmdCancel{*this, QStringLiteral("cmdCancel")};

protected:
    void Form_Load() override;

private:
    void Check1_Click(int Index);
    void Check2_Click(int Index);
    void Option1_Click(int Index);
    void cmdInput_Click();
    void cmdCancel_Click();
    void ComposeLayerColor();
    void ApplyParsedColor(const QString& strColor);
    // Escape presses "취소"; Return on the text box or a colour choice (`returnPressesInput`) presses "입력"
    // (on the buttons it presses the button).
    void DialogKeys(int& KeyCode, int Shift, bool returnPressesInput);
    // Hides the window and gives the keyboard back to the window it belongs to.
    void PutAway();
    static void KeepOneTicked(forms::ControlArray<forms::CheckBox>& group, int Index);

    long col_ = 0;
    long row_ = 0;
    QString adjective_;
    QString basic_;
    QString second_;
};
