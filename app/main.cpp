#include "app/foundation/ErrorLog.h"
#include "app/shell/MainMDI.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt adopts the user's locale for the C library; every number is read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("BorvaneEditer"));
    InstallHandlerErrorLog();

    MainMDI frame;
    // A start-up that fails half way shows its reason and ends the program; no half-started window.
    if (!frame.Start())
        return 1;
    frame.show();
    return app.exec();
}
