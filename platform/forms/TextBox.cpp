#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace forms {

namespace {

// The length QLineEdit takes for "no limit": its own default, 32,767, would cut longer texts.
constexpr int kNoLimit = std::numeric_limits<int>::max();

}  // namespace

TextBox::TextBox(ControlHost& host, const QString& name, QWidget* container)
    : QLineEdit(nullptr), Control(*this, host, name, container)
{
    setMaxLength(kNoLimit);
    // A disabled box shows its text in the system's grey text colour, readable on the grey back colour
    // the pages give such boxes (the style's own disabled text nearly vanishes there).
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
    setPalette(p);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        dataChanged_ = true;
        // Text set by the program shows from its start, as a VB box shows it (QLineEdit would put the
        // cursor at the end and scroll a long name to its end); an editable box the user is typing in
        // keeps its cursor. Before Change, so that a handler that places the cursor has the last word.
        if (settingText_ && (isReadOnly() || !hasFocus()))
            setCursorPosition(0);
        UpdateTextTip();
        if (!settingText_)
            NoteTypedInput(*this);
        Change.Raise();
    });
}

void TextBox::SetText(const QString& text)
{
    if (text == this->text())
        return;
    const QScopedValueRollback setting(settingText_, true);
    setText(text);  // textChanged runs Change before setText returns
}

void TextBox::SetLocked(bool locked)
{
    setReadOnly(locked);
    UpdateTextTip();
}

void TextBox::UpdateTextTip()
{
    const bool ours = toolTip().isEmpty() || toolTip() == textTip_;
    if (!ours)
        return;
    textTip_ = isReadOnly() || !isEnabled() ? text() : QString();
    setToolTip(textTip_);
}

void TextBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateTextTip();
    // A box whose text the user cannot change (locked, or read-only by any route) is no place for Tab.
    if (event->type() == QEvent::ReadOnlyChange)
        PassOverByTab(isReadOnly());
}

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::SetSelStart(int start)
{
    setCursorPosition(std::clamp(start, 0, static_cast<int>(text().size())));
}

int TextBox::SelLength() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    setSelection(start, std::clamp(length, 0, static_cast<int>(text().size()) - start));
}

void TextBox::SetSelText(const QString& text) { insert(text); }

int TextBox::MaxLength() const { return maxLength() >= kNoLimit ? 0 : maxLength(); }
void TextBox::SetMaxLength(int length) { setMaxLength(length <= 0 ? kNoLimit : length); }

QString TextBox::PasswordChar() const { return echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString(); }
void TextBox::SetPasswordChar(const QString& c) { setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password); }

int TextBox::Alignment() const
{
    const Qt::Alignment a = alignment();
    if (a & Qt::AlignRight)
        return vbRightJustify;
    if (a & Qt::AlignHCenter)
        return vbCenter;
    return vbLeftJustify;
}

void TextBox::SetAlignment(int alignment)
{
    const Qt::Alignment h = alignment == vbRightJustify ? Qt::AlignRight
                            : alignment == vbCenter    ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    setAlignment(h | Qt::AlignVCenter);
}

bool TextBox::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

MultiLineTextBox::MultiLineTextBox(ControlHost& host, const QString& name, QWidget* container)
    : QPlainTextEdit(nullptr), Control(*this, host, name, container)
{
    setTabChangesFocus(true);
    // SetText changes the text quietly and raises Change itself: the signal comes from the user.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        NoteTypedInput(*this);
        Change.Raise();
    });
    WatchAlso(*viewport());
}

QString MultiLineTextBox::Text() const
{
    // The document keeps lines, not line breaks: unchanged, it gives back the text as set.
    QString shown = document()->toRawText();
    if (shown == shown_)
        return text_;
    const bool bareLf = text_.contains(u'\n') && !text_.contains(QStringLiteral("\r\n"));
    const QString lineBreak = bareLf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString text;
    text.reserve(shown.size());
    for (const QChar ch : shown) {
        const char16_t u = ch.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xfdd0 || u == 0xfdd1)
            text += lineBreak;
        else
            text += ch;
    }
    return text;
}

void MultiLineTextBox::SetText(const QString& text)
{
    if (text == Text())
        return;
    {
        // One Change, once the text reads back as set.
        const QSignalBlocker quiet(this);
        setPlainText(text);
    }
    text_ = text;
    shown_ = document()->toRawText();
    Change.Raise();
}

void MultiLineTextBox::SetScrollBars(ScrollBarConstants bars)
{
    const bool across = bars == vbHorizontal || bars == vbBoth;
    const bool down = bars == vbVertical || bars == vbBoth;
    setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(across ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

int MultiLineTextBox::SelStart() const { return textCursor().selectionStart(); }

void MultiLineTextBox::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, static_cast<int>(toPlainText().size())));
    setTextCursor(c);
}

int MultiLineTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void MultiLineTextBox::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::clamp(start + length, start, static_cast<int>(toPlainText().size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MultiLineTextBox::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        PassOverByTab(isReadOnly());
}

bool MultiLineTextBox::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

}  // namespace forms
