// The view history of a view port: the views it passed through, to step back and forward.
//
// The undo list holds at most 49 views (the oldest is dropped), and the undo and redo lists together
// never more. A move made by Undo or Redo is not recorded again.
#pragma once

#include <deque>
#include <optional>

// One remembered view: the centre and the zoom value (world units per pixel).
struct CViewState {
    double m_dX = 0;
    double m_dY = 0;
    double m_dZoomValue = 0;

    bool operator==(const CViewState&) const = default;
};

// What the history needs of a view port (CGeoViewPort): its present view, and showing a remembered one.
class CHistoryView {
public:
    // The centre of the view and its zoom value.
    virtual CViewState PresentView() const = 0;
    // Moves the view to a remembered one, within the present display-scale limits, without recording
    // the move, and marks the view to be drawn again.
    virtual void ShowView(const CViewState& state) = 0;

protected:
    ~CHistoryView() = default;
};

class CUnRedoMan {
public:
    CUnRedoMan() = default;
    CUnRedoMan(const CUnRedoMan&) = delete;
    CUnRedoMan& operator=(const CUnRedoMan&) = delete;

    // Forgets the whole history and, for a view port, records its present view as the current one.
    void Init(CHistoryView* viewPort);
    // Records the view port's present view as the new current one; the redo list is emptied.
    void UpdateView();
    // Step one view back or forward and show it; nothing happens when there is none.
    void Undo();
    void Redo();
    int UndoState() const { return m_UndoList.empty() ? 0 : 1; }
    int RedoState() const { return m_RedoList.empty() ? 0 : 1; }

    const std::optional<CViewState>& Current() const { return m_pCurrent; }

private:
    static constexpr std::size_t MaxUndo = 49;

    std::optional<CViewState> m_pCurrent;
    std::deque<CViewState> m_UndoList;  // oldest first
    std::deque<CViewState> m_RedoList;  // the next view to return to first
    CHistoryView* m_pViewPort = nullptr;
};
