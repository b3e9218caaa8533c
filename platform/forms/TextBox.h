#pragma once

#include "platform/forms/Control.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace forms {

enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum ScrollBarConstants : int { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };

// A one-line text box. Change runs at once on every change of Text, by the user or by code, and not
// when Text is set to what it holds. Without a MaxLength the box holds any length of text (not the
// 32,767 characters a QLineEdit holds by default). A box the user cannot type in (Locked, or read-only)
// is passed over by Tab and Shift+Tab; a click still reaches it. So for the box of several lines too.
class TextBox : public QLineEdit, public Control {
public:
    TextBox(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text);
    // Selection: SelStart is 0-based, SelLength in characters.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const { return selectedText(); }
    void SetSelText(const QString& text);
    // 0 means no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    // VB's DataChanged: set by every change of Text (by the user or by code), cleared only by the
    // program, which clears it once the box shows what its document holds. A focus-loss writer writes
    // a box whose DataChanged is set, so that a box the focus merely passes through writes nothing.
    bool DataChanged() const { return dataChanged_; }
    void SetDataChanged(bool changed) { dataChanged_ = changed; }
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked);
    QString PasswordChar() const;
    void SetPasswordChar(const QString& c);
    int Alignment() const;
    void SetAlignment(int alignment);

    Event<> Change{this, "Change"};
    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A box the user cannot type in (locked or disabled) carries its whole text as its tool tip, for
    // the names longer than the box; a tip set by the program stays.
    void UpdateTextTip();

    bool dataChanged_ = false;
    bool settingText_ = false;  // SetText is filling the box
    QString textTip_;           // the tool tip UpdateTextTip last put there
};

// A text box of several lines (MultiLine = True), with the same events. Text gives back exactly what
// SetText set (CR LF line breaks and all) until the user changes it; the text the user changed has the
// line breaks of the text set: LF when that one broke its lines with LF alone, else CR LF.
class MultiLineTextBox : public QPlainTextEdit, public Control {
public:
    MultiLineTextBox(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked) { setReadOnly(locked); }
    // The bars the box shows when its text does not fit (each only when needed); without a horizontal
    // bar the lines wrap at the box's width, between words where they can. A box with neither bar shows
    // only the lines its height holds. Until this is set the box has both bars, wrapping its lines.
    void SetScrollBars(ScrollBarConstants bars);

    Event<> Change{this, "Change"};
    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;    // the text as set
    QString shown_;   // the document's text right after it was set
};

}  // namespace forms
