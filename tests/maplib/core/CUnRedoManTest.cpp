// The view history: the 49-step limit, the redo list emptied by a new view, undo and redo as a
// pair, and the display-scale limits applied again when a view comes back.
#include "maplib/core/CGeoViewPort.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CGeoViewPort> ViewWithHistory()
{
    auto view = std::make_unique<CGeoViewPort>();
    const RECT client{0, 0, 500, 400};
    view->SetWindowInfo(&client, 0);
    view->SetLocation(1000, 1000, 1.0, 1);
    view->ClearMoveBackStack();  // the first real view is the current one
    view->m_bRedraw = 0;
    return view;
}

TEST(CUnRedoMan, KeepsFortyNineStepsBack)
{
    auto view = ViewWithHistory();
    for (int k = 1; k <= 60; ++k)
        view->SetCenter(1000 + k, 1000, 0);
    EXPECT_EQ(view->MoveBackState(), 1);
    for (int k = 1; k <= 49; ++k) {
        ASSERT_EQ(view->MoveBackState(), 1) << k;
        view->MoveBack();
        EXPECT_EQ(view->GetViewCenter().x, 1000 + 60 - k);
    }
    EXPECT_EQ(view->MoveBackState(), 0);
    EXPECT_EQ(view->GetViewCenter().x, 1011);  // the oldest kept view
    view->MoveBack();                          // a 50th step does nothing
    EXPECT_EQ(view->GetViewCenter().x, 1011);
    EXPECT_EQ(view->MoveFrontState(), 1);
    for (int k = 1; k <= 49; ++k)
        view->MoveFront();
    EXPECT_EQ(view->MoveFrontState(), 0);
    EXPECT_EQ(view->GetViewCenter().x, 1060);
}

TEST(CUnRedoMan, NewViewEmptiesTheRedoList)
{
    auto view = ViewWithHistory();
    for (int k = 1; k <= 5; ++k)
        view->SetCenter(1000 + k, 1000, 0);
    view->MoveBack();
    view->MoveBack();
    EXPECT_EQ(view->MoveFrontState(), 1);
    EXPECT_EQ(view->GetViewCenter().x, 1003);
    view->SetCenter(2000, 2000, 0);
    EXPECT_EQ(view->MoveFrontState(), 0);
    // The undo list grew by one: four back steps reach the first view.
    for (int k = 0; k < 4; ++k)
        view->MoveBack();
    EXPECT_EQ(view->MoveBackState(), 0);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 1000}));
}

TEST(CUnRedoMan, UndoAndRedoArePairs)
{
    auto view = ViewWithHistory();
    view->SetLocation(1500, 1200, 3.0, 0);
    view->SetLocation(1700, 1300, 0.5, 0);
    view->MoveBack();
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1500, 1200}));
    EXPECT_EQ(view->GetZoomValue(), 3.0);
    view->MoveFront();
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1700, 1300}));
    EXPECT_EQ(view->GetZoomValue(), 0.5);
    // Both lists as they were: two steps back, none forward.
    EXPECT_EQ(view->MoveFrontState(), 0);
    view->MoveBack();
    view->MoveBack();
    EXPECT_EQ(view->MoveBackState(), 0);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 1000}));
    EXPECT_EQ(view->GetZoomValue(), 1.0);
}

TEST(CUnRedoMan, EmptyHistoryMovesNothing)
{
    auto view = ViewWithHistory();
    view->History().Undo();
    EXPECT_EQ(view->GetRedrawFlag(), 0);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 1000}));
    view->History().Redo();
    EXPECT_EQ(view->GetRedrawFlag(), 0);
    view->MoveBack();  // the view port's step sets the redraw flag in any case
    EXPECT_EQ(view->GetRedrawFlag(), 1);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 1000}));

    view->m_bRedraw = 0;
    view->SetCenter(1100, 1000, 0);
    view->History().Undo();
    EXPECT_EQ(view->GetRedrawFlag(), 1);  // a real step sets it
}

TEST(CUnRedoMan, WhichViewsAreRecorded)
{
    struct Case {
        double x, y;
        int noHistory, recorded;
    };
    const Case cases[] = {
        {10, 50, 0, 1}, {-10, 50, 0, 0}, {50, -10, 0, 0}, {0, 50, 0, 0}, {50, 0, 0, 0}, {10, 50, 1, 0},
    };
    for (const Case& c : cases) {
        auto view = ViewWithHistory();
        view->SetLocation(c.x, c.y, 1.0, c.noHistory);
        EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{c.x, c.y}));  // the view moves in any case
        EXPECT_EQ(view->MoveBackState(), c.recorded) << c.x << ',' << c.y << ' ' << c.noHistory;
    }
    // Scrolling records every step; ZoomIn too.
    auto view = ViewWithHistory();
    view->Scroll(5, 5);
    EXPECT_EQ(view->MoveBackState(), 1);
    view->ClearMoveBackStack();
    EXPECT_EQ(view->MoveBackState(), 0);
    EXPECT_EQ(*view->History().Current(), (CViewState{1005, 1005, 1.0}));
    view->ZoomIn(2);
    EXPECT_EQ(view->MoveBackState(), 1);
    EXPECT_EQ(view->ZoomIn(0), 0);
    EXPECT_EQ(view->GetZoomValue(), 0.5);
}

TEST(CUnRedoMan, ViewsComeBackWithinTheLimitsOfToday)
{
    auto view = ViewWithHistory();
    view->SetLocation(1200, 1200, 5.0, 0);
    view->SetLocation(1300, 1300, 1.0, 0);
    view->SetMaxDisplayScale(2000);
    view->MoveBack();
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1200, 1200}));
    EXPECT_EQ(view->GetZoomValue(), 2.0);
    // A step back is not recorded again.
    view->MoveFront();
    EXPECT_EQ(view->MoveFrontState(), 0);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1300, 1300}));
}

TEST(CUnRedoMan, InitWithoutAViewPortForgetsEverything)
{
    auto view = ViewWithHistory();
    view->SetCenter(1100, 1100, 0);
    CUnRedoMan& history = view->History();
    history.Init(nullptr);
    EXPECT_EQ(history.UndoState(), 0);
    EXPECT_FALSE(history.Current().has_value());
    history.UpdateView();  // nothing to record for
    history.Undo();
    EXPECT_EQ(history.UndoState(), 0);
    history.Init(view.get());
    EXPECT_EQ(*history.Current(), (CViewState{1100, 1100, 1.0}));
}

}  // namespace
