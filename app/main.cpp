#include "app/foundation/ErrorLog.h"

#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt adopts the user's locale for the C library; every number is read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("BorvaneEditer"));
    InstallHandlerErrorLog();

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Borvane 입력시스템 (ver %1)").arg(QStringLiteral(BORVANE_VERSION)));
    frame.resize(1024, 768);
    frame.show();
    return app.exec();
}
