// The project's lock as the tests see it from outside the program's session: another holder (another
// open of the lock file, refused or held as another running program's would be), the process its file
// names, and whether another holder could take it now.
#pragma once

#include "app/foundation/DbConnection.h"
#include "platform/fs/LockFile.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

inline std::filesystem::path LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A lock of the project at dbPath held apart from gProjectLock, as another program of this computer
// holds it; null when it could not be taken.
inline std::unique_ptr<fs::LockFile> OtherLockHolder(const QString& dbPath)
{
    auto lock = std::make_unique<fs::LockFile>(LocalPath(ProjectLockPath(dbPath)), LocalPath(dbPath));
    return lock->Take() == fs::LockFile::Outcome::Held ? std::move(lock) : nullptr;
}

// What the project's lock file says of its holder (not known when there is no file or no lines).
inline fs::LockHolder LockFileHolder(const QString& dbPath)
{
    std::ifstream in(LocalPath(ProjectLockPath(dbPath)), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return fs::LockFile::Parse(bytes.str());
}

// The process id the project's lock file names; 0 when there is none.
inline qint64 LockFilePid(const QString& dbPath)
{
    const fs::LockHolder holder = LockFileHolder(dbPath);
    return holder.known ? holder.pid : 0;
}

// True when another holder could take the project's lock now (it is released, or left by a holder that
// is gone); the lock it took is given back at once (its file removed).
inline bool LockFree(const QString& dbPath) { return OtherLockHolder(dbPath) != nullptr; }
