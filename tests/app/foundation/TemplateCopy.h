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
