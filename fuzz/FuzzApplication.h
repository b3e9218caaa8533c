// The GUI application the targets that draw text need, made at the first call on the offscreen
// platform. It lives until the process ends and is never destroyed: Qt cannot take it down from the
// exit handlers.
#pragma once

#include <QGuiApplication>

inline void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}
