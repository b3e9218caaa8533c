#include "app/metadata/KessikArchive.h"

#include "outside/kessik/Kessik.h"
#include "outside/meridexex/MeridexExBinding.h"
#include "platform/fs/Leftovers.h"

#include <QFile>

#include <utility>
#include <vector>

namespace {

// The by-name loader of the outside libraries, here on Kessik.
MeridexExBinding& binding()
{
    static MeridexExBinding kessik{QString::fromLatin1(KessikNames::kLibrary)};
    return kessik;
}

template <typename Fn>
Fn Bind(const char* name, QString* reason)
{
    return binding().Function<Fn>(name, reason);
}

// The library's own reason for its last failure.
QString LastError()
{
    QString ignored;
    const auto lastError = Bind<KessikErrorFn>(KessikNames::ArchiveLastError, &ignored);
    return lastError ? QString::fromUtf8(lastError()) : QString();
}

// Runs the steps in order; the first that fails gives its reason.
bool Run(const std::vector<std::pair<const char*, QByteArray>>& steps, const char* finish, QString* reason)
{
    for (const auto& [name, argument] : steps) {
        const auto step = Bind<KessikPathFn>(name, reason);
        if (!step)
            return false;
        if (step(argument.constData()) != 1) {
            *reason = LastError();
            return false;
        }
    }
    const auto close = Bind<KessikCloseFn>(finish, reason);
    if (!close)
        return false;
    if (close() != 1) {
        *reason = LastError();
        return false;
    }
    return true;
}

}  // namespace

bool ArchiveFolder(const QString& archivePath, const QString& folder, const QStringList& leftOut, QString* reason)
{
    QString ignored;
    QString& why = reason ? *reason : ignored;
    // The library writes the archive into "<archive>.XXXXXX" beside it and renames it into place at the
    // close; a run killed before (the program ended during 저장 후 압축) left that file, as large as the
    // archive. Those that nothing writes any more go before the next archive is made.
    fs::RemoveLeftoverTemporaries(QFile::encodeName(archivePath).toStdString());
    std::vector<std::pair<const char*, QByteArray>> steps{{KessikNames::ArchiveNew, archivePath.toUtf8()},
                                                          {KessikNames::AddFolder, folder.toUtf8()}};
    for (const QString& name : leftOut)
        steps.emplace_back(KessikNames::DeleteEntry, name.toUtf8());
    return Run(steps, KessikNames::ArchiveClose, &why);
}

bool ExtractArchive(const QString& archivePath, const QString& folder, QString* reason)
{
    QString ignored;
    QString& why = reason ? *reason : ignored;
    return Run({{KessikNames::ArchiveOpen, archivePath.toUtf8()}, {KessikNames::Extract, folder.toUtf8()}},
               KessikNames::ArchiveClose, &why);
}
