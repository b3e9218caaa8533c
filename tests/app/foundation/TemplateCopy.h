#pragma once

#include "app/foundation/modGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Copies the template database of the built program folder to `copyPath` and opens the copy into
// gConn. `programDir` is the program folder ctest names (BORVANE_PROGRAM_DIR, before a fixture points
// it elsewhere); without one the built folder beside the test binary is used.
inline void OpenTemplateCopy(const QByteArray& programDir, const QString& copyPath)
{
    const QString programFolder = programDir.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin"
                                                       : QString::fromLocal8Bit(programDir);
    const QString templatePath = programFolder + "/Pelvorn.mdb";
    ASSERT_TRUE(QFile::exists(templatePath)) << templatePath.toStdString();
    QFile::remove(copyPath);
    ASSERT_TRUE(QFile::copy(templatePath, copyPath));
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
    gConn = std::make_unique<db::Connection>();
    gConn->Open(copyPath);
}
