// Looking at a window as a person sees it. Under a window manager a window shown a moment ago has no
// frame yet: the manager frames it and puts it in place a little later, and the program may place it
// again once it knows the frame. The offscreen platform frames a window as it is shown.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>

// The window's frame (title bar and borders) where the window system reports it: QWidget::frameGeometry
// can lag behind when a window is framed again where it stood.
inline QRect FrameSeen(const QWidget& window)
{
    if (const QWindow* native = window.windowHandle(); native && window.isWindow())
        return window.geometry().marginsAdded(native->frameMargins());
    return window.frameGeometry();
}

// Waits (at most `timeoutMs`) until the window is framed and its frame has stood still for a moment; true
// when it has. A window without a frame (frameless) only waits for its place to stand still.
inline bool WaitForWindowAtRest(const QWidget& window, int timeoutMs = 3000)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    QElapsedTimer clock;
    clock.start();
    const bool frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!frameless && !QTest::qWaitFor([&] { return FrameSeen(window) != window.geometry(); }, timeoutMs))
        return false;
    QRect seen = FrameSeen(window);
    while (clock.elapsed() < timeoutMs) {
        QTest::qWait(100);
        if (FrameSeen(window) == seen)
            return true;
        seen = FrameSeen(window);
    }
    return false;
}
