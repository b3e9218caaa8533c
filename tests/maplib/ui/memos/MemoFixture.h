// A shown, active map window of 400 × 300 pixels at one world unit a pixel, with the client point
// (200, 150) at world (1000, 1000), and helpers that put memos on it and drive it with the mouse.
#pragma once

#include "maplib/ui/memos/AnnoEditors.h"
#include "maplib/ui/memos/CAnnoManagerDlg.h"
#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/memos/MemoIcons.h"
#include "maplib/ui/tools/CGeoMapWnd.h"
#include "maplib/ui/UiDraw.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// Brings up the map window for the memo tests and gives them shortcuts for adding memos, opening
// the manager and sending mouse input. SetUp fixes the view before a test adds a memo, because
// memo positions are converted from client pixels through that view. Mouse events are sent
// synchronously, so the tool has handled them when a helper returns. The tool's list owns the
// memos, and the helpers hand out plain pointers into it.
class MemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        // Keyboard focus needs an active window, and the editors open and close by focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.View().SetLocation(1000, 1000, 1.0, 1);
        window.View().SetRedrawFlag();
        window.InvalidateRect(nullptr, true);
        window.UpdateWindow();
        window.setFocus();
        // Cleared last, so that a test sees only the notifications it causes itself.
        window.notifications.clear();
    }
    void TearDown() override
    {
        // Editors and dialogs delete themselves later; let them go before the window does.
        QApplication::processEvents();
        // processEvents leaves deferred deletions waiting, so they are delivered explicitly here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    tagXPOINT_DBL World(int x, int y) { return window.View().ClientToWorld_Point(POINT{x, y}); }
    CDrawAnnoObj* AddMemo(int x, int y, int direction, const std::string& title = "제목",
                          const std::string& content = "내용")
    {
        // With one unit a pixel, client x = 100 is 100 left of the centre at 200 and becomes world
        // x = 900.
        auto memo = std::make_unique<CDrawAnnoObj>(World(x, y));
        memo->m_nDirection = direction;
        memo->m_strTitle = title;
        memo->m_strContent = content;
        // The fields are set directly, without an editor that would count the lines, so the count
        // is set here.
        memo->m_nLines = CDrawAnnoObj::LinesOf(content);
        // Taken before the move below, which leaves the unique_ptr null.
        CDrawAnnoObj* added = memo.get();
        tool.m_AnnoList.push_back(std::move(memo));
        return added;
    }
    RECT Balloon(CDrawAnnoObj* memo)
    {
        // The balloon's points depend on the view, so they are computed afresh before the
        // rectangle is read.
        memo->CalcPoints(&window.View());
        RECT r;
        memo->GetBalloonRect(&r);
        return r;
    }
    void GiveIcons()
    {
        tool.m_pAnnoIcons = std::make_unique<gdi::ImageList>();
        tool.m_pAnnoIcons->Create(16, 16, 0, 0, 1);
        tool.m_pAnnoIcons->Add(MemoIconStrip(), MemoIconMask);
    }
    CAnnoManagerDlg* OpenManager()
    {
        // The list draws its memo icons from this image list, so it must exist before the dialog
        // opens; icons already given are kept.
        if (!tool.m_pAnnoIcons)
            GiveIcons();
        tool.ShowAnnoDlg(&window);
        return tool.m_pAnnoDlg;
    }

    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local(x, y);
        QMouseEvent event(type, local, window.mapToGlobal(local), button, buttons, Qt::NoModifier);
        // The event goes straight to the map window, even where an editor covers the point.
        QApplication::sendEvent(&window, &event);
    }
    void Press(int x, int y) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    // The last argument is the button state after the event, so a release of the only button
    // reports none held.
    void Release(int x, int y) { Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    void Move(int x, int y, Qt::MouseButtons held) { Send(QEvent::MouseMove, x, y, Qt::NoButton, held); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }

    CGeoMapWnd window;
    // Refers into window and so must be declared after it, since members are initialised in order
    // of declaration.
    CGeoTessalyTool& tool = window.Tool();
};
