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

// Waits (at most `timeoutMs`) until the window is on the screen, framed, and its frame has stood still
// for a moment; true when it has. A window without a frame (frameless) only waits for its place to stand
// still. A hidden window waits until it is off the screen.
//
// A window shown again still reports the frame it had before it was hidden until the manager frames it
// anew, and while the manager frames it the window system reports passing frames: only a window that is
// on the screen (exposed) has the manager's frame, and only one whose frame has stood still for a while
// is where it will stay.
inline bool WaitForWindowAtRest(const QWidget& window, int timeoutMs = 3000)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    const QWindow* native = window.windowHandle();
    if (!window.isVisible())
        return QTest::qWaitFor([&] { return !native || !native->isExposed(); }, timeoutMs);
    QElapsedTimer clock;
    clock.start();
    const bool frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
    const auto framed = [&] {
        return native && native->isExposed() && (frameless || FrameSeen(window) != window.geometry());
    };
    constexpr int kStill = 150;
    QRect seen;
    QElapsedTimer still;
    while (clock.elapsed() < timeoutMs) {
        if (!framed()) {
            still.invalidate();
        } else if (!still.isValid() || FrameSeen(window) != seen) {
            seen = FrameSeen(window);
            still.start();
        } else if (still.elapsed() >= kStill) {
            return true;
        }
        QTest::qWait(10);
    }
    return false;
}
