/*
 * Resolve finds an exported function by name and first has Load open the library from the first of
 * the Candidates that works, so the search is repeated only while nothing is loaded.
 */
#include "outside/meridexex/MeridexExBinding.h"

#include <QCoreApplication>
#include <QDir>

MeridexExBinding::MeridexExBinding(QString libraryName) : name_(std::move(libraryName)) {}

QStringList MeridexExBinding::Candidates() const
{
    QStringList candidates;
    // applicationDirPath needs an existing application object; without one this folder is left
    // out.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name_);
    const QString programDir = qEnvironmentVariable("BORVANE_PROGRAM_DIR");
    if (!programDir.isEmpty())
        candidates << QDir(programDir).filePath(name_);
    candidates << name_;  // the system's library search path
    return candidates;
}

bool MeridexExBinding::Load(QString* error)
{
    if (library_.isLoaded())
        return true;
    QString details;
    for (const QString& candidate : Candidates()) {
        library_.setFileName(candidate);
        if (library_.load())
            return true;
        // Each failure replaces the text before it, so the error reports the last candidate, the
        // bare name.
        details = library_.errorString();
    }
    if (error)
        *error = QStringLiteral("File not found: %1 (%2)").arg(name_, details);
    return false;
}

QFunctionPointer MeridexExBinding::Resolve(const char* name, QString* error)
{
    if (!name || !*name) {
        if (error)
            *error = QStringLiteral("Can't find DLL entry point in %1").arg(name_);
        return nullptr;
    }
    if (!Load(error))
        return nullptr;
    // The pointer is valid only while the library stays loaded.
    const QFunctionPointer function = library_.resolve(name);
    if (!function && error)
        *error = QStringLiteral("Can't find DLL entry point %1 in %2").arg(QString::fromLatin1(name), name_);
    return function;
}
