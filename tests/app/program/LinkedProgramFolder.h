#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

// The program folder of the build (`built`) linked file by file into `programDir`, so that the logs the
// program writes stay there, with a Server.ini of its own naming the web map server at `mapServerUrl`.
inline void LinkProgramFolder(const QString& built, const QString& programDir, const QByteArray& mapServerUrl)
{
    ASSERT_TRUE(QDir().mkpath(programDir));
    for (const QFileInfo& entry : QDir(built).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), programDir + "/" + entry.fileName()));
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
}
