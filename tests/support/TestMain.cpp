#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows are driven headless unless a caller asked for a real display. ctest sets the offscreen
    // platform for every case; BORVANE_TEST_PLATFORM (scripts/test: xcb, under Xvfb and a window manager)
    // wins over it.
    if (const char* platform = std::getenv("BORVANE_TEST_PLATFORM"); platform && *platform)
        setenv("QT_QPA_PLATFORM", platform, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program folder of the build (Pelvorn.mdb, Sample.dtd, Server.ini, the code folder).
    setenv("BORVANE_PROGRAM_DIR", BORVANE_TEST_PROGRAM_DIR, 0);
    // Results never depend on downloads.
    setenv("PROJ_NETWORK", "OFF", 1);
    QApplication app(argc, argv);
    // QApplication adopts the user's locale for the C library; numbers stay in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
