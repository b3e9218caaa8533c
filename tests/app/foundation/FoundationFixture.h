#pragma once

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A temporary program folder and work folder for tests of the foundation: the session state starts
// empty and is cleared again afterwards; ProgramFolder() points into the temporary folder.
class FoundationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedProgramDir = qgetenv("BORVANE_PROGRAM_DIR");
        programDir = dir.filePath("program");
        QDir().mkpath(programDir);
        qputenv("BORVANE_PROGRAM_DIR", programDir.toLocal8Bit());
        ResetSession();
    }

    void TearDown() override
    {
        ResetSession();
        if (savedProgramDir.isEmpty())
            qunsetenv("BORVANE_PROGRAM_DIR");
        else
            qputenv("BORVANE_PROGRAM_DIR", savedProgramDir);
    }

    static void ResetSession()
    {
        gConn.reset();
        gProjectLock.reset();
        gDBPath.clear();
        SetCurrentHole(QString(), QString());
        gHoleNums.clear();
        gLogFormErrors = false;
        gLogModuleErrors = false;
    }

    // What an error log (kFormLogFile, kModuleLogFile) holds; "" when the log does not exist.
    static QString ErrLogText(const QString& fileName)
    {
        QFile log(ErrLogPath(fileName));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The lines of an error log as written, without their CR LF; none when the log does not exist.
    static QStringList ErrLogLines(const QString& fileName)
    {
        return ErrLogText(fileName).split("\r\n", Qt::SkipEmptyParts);
    }

    // The lines of an error log without their date and time: each from its " [Err]" on.
    static QStringList ErrLogEntries(const QString& fileName)
    {
        QStringList entries;
        for (const QString& line : ErrLogLines(fileName))
            entries << line.mid(line.indexOf(" [Err]"));
        return entries;
    }

    // Makes a small SQLite database file with the given statements.
    static void MakeDatabase(const QString& path, const char* sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }

    QTemporaryDir dir;
    QString programDir;
    QByteArray savedProgramDir;
};
