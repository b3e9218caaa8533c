/*
 * Lets the user edit a memo's content or title directly on the map window. Construction registers
 * the editor in its global pointer, and Open fills, places and focuses it. Key events go to the
 * tool first and reach the Qt editor only if the tool leaves them. Losing the focus closes the
 * editor once, guarded by m_bClosed, and ends in deleteLater.
 */
#include "maplib/ui/memos/AnnoEditors.h"

#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/ui/tools/ToolHost.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>

CAnnoEdit* g_pAnnoEdit = nullptr;
CAnnoInPlaceEdit* g_pAnnoTitleEdit = nullptr;

namespace {

// Hands a key to the tool's pre-translation; true when the tool took it.
bool PreTranslated(CGeoTessalyTool* tool, QWidget* editor, QEvent* event)
{
    if (!tool || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const MSG msg = KeyMessage(editor, event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, key);
    // The tool sees a key release, but its answer is dropped so that the editor gets the release
    // as well; only a press can be swallowed.
    if (event->type() == QEvent::KeyRelease) {
        tool->PreTranslateMessage(&msg);
        return false;
    }
    return tool->PreTranslateMessage(&msg) != 0;
}

// Repaints the memo's balloon (grown by dx, dy) on the map window.
void InvalidateBalloon(CGeoTessalyTool* tool, QWidget* mapWindow, CDrawAnnoObj* memo, int dx, int dy)
{
    if (!tool || !memo || !tool->m_pViewPort)
        return;
    memo->CalcPoints(tool->m_pViewPort);
    RECT balloon;
    memo->GetBalloonRect(&balloon);
    // The title editor passes 5 and 40, so a balloon of 100, 100 to 200, 150 is repainted as 95,
    // 60 to 205, 190.
    balloon = RECT{balloon.left - dx, balloon.top - dy, balloon.right + dx, balloon.bottom + dy};
    maptools::InvalidateRect(mapWindow, &balloon, true);
}

}  // namespace

// ---- content

CAnnoEdit::CAnnoEdit(QWidget* mapWindow, CGeoTessalyTool* tool, CDrawAnnoObj* memo)
    : QPlainTextEdit(mapWindow), m_pAnno(memo), m_pTool(tool)
{
    setObjectName(QString::number(ControlId));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameStyle(QFrame::NoFrame);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { LimitText(); });
    g_pAnnoEdit = this;
}

CAnnoEdit::~CAnnoEdit()
{
    // Deletion is deferred, so a newer editor may already hold the pointer; only this editor's own
    // entry is cleared.
    if (g_pAnnoEdit == this)
        g_pAnnoEdit = nullptr;
}

void CAnnoEdit::Open(const QRect& rect, const std::string& text)
{
    setPlainText(QString::fromStdString(text));
    setGeometry(rect);
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
    ensureCursorVisible();
}

void CAnnoEdit::LimitText()
{
    const QString text = toPlainText();
    if (text.size() <= TextLimit)
        return;
    // setPlainText would raise textChanged and enter LimitText again. The cut drops the tail: of
    // 503 characters the last 3 go, wherever the typing took place.
    const QSignalBlocker blocker(this);
    setPlainText(text.left(TextLimit));
    moveCursor(QTextCursor::End);
}

bool CAnnoEdit::event(QEvent* event)
{
    if (PreTranslated(m_pTool, this, event))
        return true;
    return QPlainTextEdit::event(event);
}

void CAnnoEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    selectAll();
}

void CAnnoEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // hide() below can send another focus-out, and the object lives on until the event loop
    // deletes it; the flag keeps a second pass from storing again.
    if (m_bClosed)
        return;
    m_bClosed = true;
    CDrawAnnoObj* memo = m_pAnno;
    // After Detach the memo is null: nothing is stored or repainted, but the editor still hides
    // and deletes itself.
    if (memo) {
        memo->m_strContent = Text();
        memo->m_nLines = CDrawAnnoObj::LinesOf(memo->m_strContent);
    }
    hide();
    InvalidateBalloon(m_pTool, parentWidget(), memo, 0, 0);
    m_pAnno = nullptr;
    if (g_pAnnoEdit == this)
        g_pAnnoEdit = nullptr;
    // The focus can be lost while event() of this editor is still on the stack, so deletion waits
    // for the event loop.
    deleteLater();
}

// ---- title

CAnnoInPlaceEdit::CAnnoInPlaceEdit(QWidget* mapWindow, CGeoTessalyTool* tool, CDrawAnnoObj* memo)
    : QLineEdit(mapWindow), m_pAnno(memo), m_pTool(tool)
{
    setObjectName(QString::number(ControlId));
    setFrame(false);
    // QLineEdit enforces the limit itself, on typing and on setText, so the title needs no
    // counterpart of LimitText.
    setMaxLength(CAnnoEdit::TextLimit);
    g_pAnnoTitleEdit = this;
}

CAnnoInPlaceEdit::~CAnnoInPlaceEdit()
{
    if (g_pAnnoTitleEdit == this)
        g_pAnnoTitleEdit = nullptr;
}

void CAnnoInPlaceEdit::Open(const QRect& rect, const std::string& text)
{
    setText(QString::fromStdString(text));
    setGeometry(rect);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool CAnnoInPlaceEdit::event(QEvent* event)
{
    if (PreTranslated(m_pTool, this, event))
        return true;
    return QLineEdit::event(event);
}

void CAnnoInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_bClosed)
        return;
    m_bClosed = true;
    CDrawAnnoObj* memo = m_pAnno;
    if (memo)
        memo->m_strTitle = Text();
    hide();
    InvalidateBalloon(m_pTool, parentWidget(), memo, 5, 40);
    m_pAnno = nullptr;
    if (g_pAnnoTitleEdit == this)
        g_pAnnoTitleEdit = nullptr;
    deleteLater();
}
