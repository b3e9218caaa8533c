/*
 * Drives a map control against an in-process web map server and exposes what it requested and
 * painted. The server address reaches the control through Server.ini in a temporary folder named
 * by BORVANE_PROGRAM_DIR, so a test that wants another server rewrites that file before building
 * its control. The variable and the request timeouts are process-wide, so both are saved and put
 * back around each test.
 */
#pragma once

#include "mapcontrol/CVantor2DXGeoCtrl.h"
#include "outside/webmapserver/WebMapServer.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A map control of 580 × 497 on the screen, whose program folder holds a Server.ini that names the
// stand-in server running in process on a free port; requests time out quickly.
class MapControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.Port(), 0);
        savedProgramDir = qgetenv("BORVANE_PROGRAM_DIR");
        savedTimeouts = CWebMapView::RequestTimeouts();
        // Well below the 4000 ms stall in MapRequestTest.cpp, so a stalled reply ends as a
        // failure.
        CWebMapView::SetRequestTimeouts({.connectMs = 1000, .totalMs = 1500, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        UseServer(server.BaseUrl());
    }

    void TearDown() override
    {
        // The control goes first, while the settings it ran under still hold.
        ctrl.reset();
        CWebMapView::SetRequestTimeouts(savedTimeouts);
        qputenv("BORVANE_PROGRAM_DIR", savedProgramDir);
    }

    // Points Server.ini's "WebMapServer" at url.
    void UseServer(const std::string& url)
    {
        QFile ini(dir.filePath("Server.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("# test\nWebMapServer || " + QByteArray::fromStdString(url) + "\nMapRequest || NormalMap2\n");
        ini.close();
        qputenv("BORVANE_PROGRAM_DIR", dir.path().toLocal8Bit());
    }

    // A new control, shown, with its first paint done.
    CVantor2DXGeoCtrl& Make(const QVariantMap* bag = nullptr)
    {
        // Replaces any earlier control, so references from a previous call dangle.
        ctrl = std::make_unique<CVantor2DXGeoCtrl>(nullptr, bag);
        ctrl->show();
        QApplication::sendPostedEvents();
        ctrl->UpdateWindow();
        return *ctrl;
    }

    std::vector<std::string> Targets() const { return server.Targets(); }

    static void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
    static void Click(QWidget& w, QPoint at)
    {
        Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // The buttons argument is the state after the event, hence NoButton on release.
        Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Pixels of exactly that colour inside the rectangle.
    static int CountColour(const QImage& image, QRgb colour, QRect area)
    {
        int n = 0;
        // Clipping keeps pixel() in range; an area wholly outside counts 0.
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }

    webmap::WebMapServerThread server;
    QTemporaryDir dir;
    QByteArray savedProgramDir;
    inet::Timeouts savedTimeouts;
    std::unique_ptr<CVantor2DXGeoCtrl> ctrl;
};
