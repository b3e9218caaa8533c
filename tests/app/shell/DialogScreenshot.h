#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

// Grabs a window; saves the picture as <name>.png to $BORVANE_SCREENSHOT_DIR when it is set:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/app_shell_tests --gtest_filter='ProgramInfo.*:TipWindow.Opens*:Uscs.*:ColorTableTest.Layout*:CalendarTest.Opens*'
inline void DialogScreenshot(QWidget& window, const QString& name)
{
    const QPixmap shot = window.grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png"));
    }
}
