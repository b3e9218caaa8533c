/*
 * Works out where the program's folders lie and does the path handling around them. The work
 * folder comes through a chain: the padded home folder is trimmed, loses its trailing slashes and
 * gains the folder name. Tests for files, folders and drives, and the making of missing folders,
 * go through the shared gFSO. No result is kept between calls.
 */
#include "app/foundation/SystemPaths.h"

#include "app/foundation/modGlobal.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

QString ProgramFolder() { return settings::ProgramFolder(); }

QString GetSystemDir()
{
    QString dir = QDir::homePath();
    // A home path of 8 characters gains 92 blanks; one of 100 or more is passed on whole, not cut.
    if (dir.size() < 100)
        dir += QString(100 - dir.size(), u' ');
    return dir;
}

QString SystemDriveRoot(const QString& systemDir)
{
    QString root = systemDir.trimmed();
    // Stops at one character so that a root of "/" survives; WorkFolder then adds no second slash.
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    return root;
}

QString WorkFolder()
{
    const QString root = SystemDriveRoot(GetSystemDir());
    return root.endsWith(u'/') ? root + QStringLiteral("ObrikWork") : root + QStringLiteral("/ObrikWork");
}

bool PathExists(const QString& path, unsigned char what)
{
    const fs::FileSystemObject& fso = gFSO;
    switch (what) {
    case 0: return fso.FileExists(path);
    case 1: return fso.FolderExists(path);
    case 2: return fso.DriveExists(path);
    default: return false;
    }
}

bool CreateFolderPath(const QString& path)
{
    if (PathExists(path, 1))
        return true;
    const QStringList parts = path.split(u'/');
    if (parts.isEmpty())
        return false;
    const fs::FileSystemObject& fso = gFSO;
    // An absolute "/a/b" splits into "", "a" and "b", so current starts empty and grows to "/a",
    // then "/a/b".
    QString current = parts.front();
    try {
        for (int i = 1; i < parts.size(); ++i) {
            if (parts[i].isEmpty())
                continue;  // doubled or trailing "/"
            current += u'/' + parts[i];
            if (!PathExists(current, 1))
                fso.CreateFolder(current);
        }
    } catch (const std::exception&) {
        return false;
    }
    return PathExists(path, 1);
}

int LastPathSeparator(const QString& path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')); }

namespace {

// The path with the extension of its file name (from the name's last ".") replaced by `extension`.
QString WithExtension(const QString& path, const QString& extension)
{
    // In "/a.b/c" the dot stands at 2 and the separator at 4, so nothing is cut and the result is
    // "/a.b/c" plus the extension.
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > LastPathSeparator(path) ? path.left(dot) : path) + extension;
}

}  // namespace

QString MetaXmlPath(const QString& dbPath) { return WithExtension(dbPath, QStringLiteral(".xml")); }

QStringList MetaFileProjects(const QString& xmlPath)
{
    // "<base>.mdb", "<base>.MDB", "<base>.Mdb", ...: the extension in any case names a database; the base
    // name as it is. The names are compared as they are (a base with "*" or "[" is no pattern).
    if (xmlPath.isEmpty())
        return {};
    const QString database = WithExtension(xmlPath, QStringLiteral(".mdb"));
    const int slash = LastPathSeparator(database);
    const QString stem = database.mid(slash + 1).chopped(4);
    // For a file directly under "/", left(0) would give an empty folder, so the root is named
    // outright.
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : database.left(slash);
    QStringList databases;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // The length test makes stem and extension adjoin: stem "U" accepts "U.MDB" but not
        // "U1.mdb".
        if (entry.size() == stem.size() + 4 && entry.startsWith(stem) && entry.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            databases << database.left(slash + 1) + entry;
    }
    return databases;
}

bool IsPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QStringLiteral("..")))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString NameInFolder(const QString& path, const QString& folder)
{
    // The slash in the prefix keeps folder "/w" from matching "/work/x"; folder must come without
    // a trailing one.
    const QString prefix = folder + u'/';
    return !folder.isEmpty() && path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}
