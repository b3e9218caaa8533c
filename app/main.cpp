#include "app/foundation/ErrorLog.h"
#include "app/foundation/QtTranslations.h"
#include "app/shell/MainMDI.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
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
    // "BorvaneEditer <project database>": the project named opens once the frame is up, as 파일 → 열기
    // opens the file chosen. (Qt's own options are taken out of the arguments already.)
    if (argc > 1) {
        const QString project = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
        QTimer::singleShot(0, &frame, [&frame, project] { frame.OpenProjectFile(project); });
    }
    return app.exec();
}
