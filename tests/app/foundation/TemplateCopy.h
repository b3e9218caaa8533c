#pragma once

#include "app/foundation/modGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Copies the template database of the built program folder (`programDir`, as the test program's
// main() named it before a fixture pointed the program folder elsewhere) to `copyPath`.
inline void CopyTemplate(const QByteArray& programDir, const QString& copyPath)
{
    const QString templatePath = QString::fromLocal8Bit(programDir) + "/Pelvorn.mdb";
    ASSERT_TRUE(QFile::exists(templatePath)) << templatePath.toStdString();
    QFile::remove(copyPath);
    ASSERT_TRUE(QFile::copy(templatePath, copyPath));
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
}

// Copies the template to `copyPath` and opens the copy into gConn.
inline void OpenTemplateCopy(const QByteArray& programDir, const QString& copyPath)
{
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(programDir, copyPath));
    gConn = std::make_unique<db::Connection>();
    gConn->Open(copyPath);
}

// Copies what the metadata window reads from the program folder (the template database, "Sample.dtd"
// and the code folder) from the built program folder to `programFolder`.
inline void CopyMetadataProgramFiles(const QByteArray& programDir, const QString& programFolder)
{
    const QString from = QString::fromLocal8Bit(programDir);
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(programDir, programFolder + "/Pelvorn.mdb"));
    QFile::remove(programFolder + "/Sample.dtd");
    ASSERT_TRUE(QFile::copy(from + "/Sample.dtd", programFolder + "/Sample.dtd"));
    ASSERT_TRUE(QDir().mkpath(programFolder + "/code"));
    const QDir codes(from + "/code");
    const QStringList names = codes.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile::remove(programFolder + "/code/" + name);
        ASSERT_TRUE(QFile::copy(codes.filePath(name), programFolder + "/code/" + name));
    }
}
