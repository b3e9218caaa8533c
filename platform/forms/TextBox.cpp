#include "platform/forms/TextBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <algorithm>

namespace forms {

TextBox::TextBox(ControlHost& host, const QString& name, QWidget* container)
    : QLineEdit(nullptr), Control(*this, host, name, container)
{
    setMaxLength(32767);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { Change.Raise(); });
}

void TextBox::SetText(const QString& text)
{
    if (text != this->text())
        setText(text);  // textChanged runs Change before setText returns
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

int TextBox::MaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }
void TextBox::SetMaxLength(int length) { setMaxLength(length <= 0 ? 32767 : length); }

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
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { Change.Raise(); });
    WatchAlso(*viewport());
}

void MultiLineTextBox::SetText(const QString& text)
{
    if (text != toPlainText())
        setPlainText(text);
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

bool MultiLineTextBox::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

}  // namespace forms
