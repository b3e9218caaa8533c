#include "monkey/PictureChecks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace monkey {
namespace {

QByteArray ChecksumOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArrayLiteral("unreadable");
    return hash.result().toHex();
}

PictureFiles FilesOf(const QDir& folder)
{
    PictureFiles files;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files.insert(f.fileName(), ChecksumOf(f.absoluteFilePath()));
    return files;
}

QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

}  // namespace

PictureSnapshot TakePictureSnapshot(const QString& projectFolder)
{
    PictureSnapshot snapshot;
    const QDir images(projectFolder + QStringLiteral("/Image"));
    if (projectFolder.isEmpty() || !images.exists())
        return snapshot;
    snapshot.insert(QString(), FilesOf(images));
    for (const QString& sub : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        snapshot.insert(sub, FilesOf(QDir(images.filePath(sub))));
    return snapshot;
}

QString PictureChanges::Text() const
{
    QStringList parts;
    if (!added.isEmpty())
        parts << QStringLiteral("added ") + added.join(QStringLiteral(", "));
    if (!removed.isEmpty())
        parts << QStringLiteral("removed ") + removed.join(QStringLiteral(", "));
    if (!changed.isEmpty())
        parts << QStringLiteral("changed ") + changed.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

PictureChanges DiffPictureSnapshots(const PictureSnapshot& before, const PictureSnapshot& after)
{
    PictureChanges changes;
    QStringList folders = before.keys() + after.keys();
    folders.removeDuplicates();
    folders.sort();
    for (const QString& folder : folders) {
        const PictureFiles was = before.value(folder);
        const PictureFiles now = after.value(folder);
        for (auto it = was.begin(); it != was.end(); ++it) {
            if (!now.contains(it.key()))
                changes.removed << InFolder(folder, it.key());
            else if (now.value(it.key()) != it.value())
                changes.changed << InFolder(folder, it.key());
        }
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!was.contains(it.key()))
                changes.added << InFolder(folder, it.key());
    }
    return changes;
}

}  // namespace monkey
