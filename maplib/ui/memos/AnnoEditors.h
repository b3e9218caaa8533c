// The in-place editors of a memo on the map window: CAnnoEdit over the balloon's body (content,
// several lines) and CAnnoInPlaceEdit over its title. Each edits one memo; when it loses the focus
// it stores its text into the memo, repaints the balloon and deletes itself. Their keys pass the
// tool's message pre-translation first (Escape, Enter, Tab, key release).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

class CDrawAnnoObj;
class CGeoTessalyTool;

class CAnnoEdit : public QPlainTextEdit {
public:
    static constexpr int ControlId = 121;
    static constexpr int TextLimit = 500;
    CAnnoEdit(QWidget* mapWindow, CGeoTessalyTool* tool, CDrawAnnoObj* memo);
    ~CAnnoEdit() override;
    // Shows the editor on the rectangle with the text, all of it selected.
    void Open(const QRect& rect, const std::string& text);
    std::string Text() const { return toPlainText().toStdString(); }
    // Cuts the editor off its memo and tool: it stores nothing any more.
    void Detach() { m_pAnno = nullptr; m_pTool = nullptr; }

    CDrawAnnoObj* m_pAnno;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LimitText();
    CGeoTessalyTool* m_pTool;
    bool m_bClosed = false;
};

class CAnnoInPlaceEdit : public QLineEdit {
public:
    static constexpr int ControlId = 123;
    CAnnoInPlaceEdit(QWidget* mapWindow, CGeoTessalyTool* tool, CDrawAnnoObj* memo);
    ~CAnnoInPlaceEdit() override;
    void Open(const QRect& rect, const std::string& text);
    std::string Text() const { return text().toStdString(); }
    void Detach() { m_pAnno = nullptr; m_pTool = nullptr; }

    CDrawAnnoObj* m_pAnno;

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CGeoTessalyTool* m_pTool;
    bool m_bClosed = false;
};

// The open content and title editors (null when none is open).
extern CAnnoEdit* g_pAnnoEdit;
extern CAnnoInPlaceEdit* g_pAnnoTitleEdit;
