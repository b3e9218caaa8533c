#include "app/foundation/ErrorLog.h"
#include "app/foundation/QtTranslations.h"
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
    // Qt's standard buttons, file dialogs and calendars in Korean; without the translation they stay
    // in English and the program goes on.
    if (!InstallQtKoreanTexts())
        qWarning("BorvaneEditer: Qt's Korean translation (qtbase_ko.qm) was not found; Qt's own texts stay in English");

    MainMDI frame;
    // A start-up that fails half way shows its reason and ends the program; no half-started window.
    if (!frame.Start())
        return 1;
    frame.show();
    return app.exec();
}
