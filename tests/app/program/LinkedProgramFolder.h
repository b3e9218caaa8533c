#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

// The build's program folder `built` (its files and folders) put into `into` for a program run as
// another user: every entry hard-linked (copied where the two folders are on different file systems),
// never a symbolic link, which that user would have to follow into the build's folder (a checkout in a
// folder other users cannot enter). The folders made let every user through.
inline void MirrorFolder(const QString& built, const QString& into)
{
    namespace stdfs = std::filesystem;
    const stdfs::path from = QFile::encodeName(built).toStdString();
    const stdfs::path to = QFile::encodeName(into).toStdString();
    std::error_code error;
    stdfs::create_directories(to, error);
    ASSERT_FALSE(error) << to << ": " << error.message();
    stdfs::permissions(to, stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::group_exec |
                               stdfs::perms::others_read | stdfs::perms::others_exec, error);
    ASSERT_FALSE(error) << to << ": " << error.message();
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(from)) {
        const stdfs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            ASSERT_NO_FATAL_FAILURE(MirrorFolder(QFile::decodeName(entry.path().c_str()), QFile::decodeName(target.c_str())));
            continue;
        }
        stdfs::create_hard_link(entry.path(), target, error);
        if (error) {
            error.clear();
            stdfs::copy_file(entry.path(), target, error);
        }
        ASSERT_FALSE(error) << entry.path() << " -> " << target << ": " << error.message();
    }
}

// The program folder of the build (`built`) put into `programDir`, so that the logs the program writes
// stay there, with a Server.ini of its own naming the web map server at `mapServerUrl`. Linked file by
// file (symbolic links), or, for a program run as another user (`forAnotherUser`), mirrored as
// MirrorFolder mirrors it, so that the program runs whoever may enter the build's folder.
inline void LinkProgramFolder(const QString& built, const QString& programDir, const QByteArray& mapServerUrl,
                              bool forAnotherUser = false)
{
    if (forAnotherUser) {
        ASSERT_NO_FATAL_FAILURE(MirrorFolder(built, programDir));
    } else {
        ASSERT_TRUE(QDir().mkpath(programDir));
        for (const QFileInfo& entry : QDir(built).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), programDir + "/" + entry.fileName()));
    }
    QFile shipped(built + "/Server.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArrayList lines = shipped.readAll().split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith("WebMapServer"))
            line = "WebMapServer || " + mapServerUrl;
    ASSERT_TRUE(QFile::remove(programDir + "/Server.ini"));
    QFile ini(programDir + "/Server.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(lines.join('\n'));
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
