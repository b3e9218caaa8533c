#include "app/foundation/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// The translator's name among the application's children, so that a second install finds the first.
const QString kTranslatorName = QStringLiteral("qtbase_ko");

}  // namespace

bool InstallQtKoreanTexts(const QString& folder)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The application owns the translator; deleting one takes it out of the application.
    delete app->findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly);
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>();
    translator->setObjectName(kTranslatorName);
    if (!translator->load(QStringLiteral("qtbase_ko"), from) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(app);
    return true;
}
