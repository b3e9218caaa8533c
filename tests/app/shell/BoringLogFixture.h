/*
 * Gives the boring-log tests a real project database to work on and clears the shared state after
 * each test. SetUp builds the folders and opens the copy, the Add helpers then insert rows through
 * the global gConn, and the code under test reads them back through the same connection. The
 * helpers therefore work only between SetUp and TearDown. A derived fixture with its own SetUp has
 * to call this one first.
 */
#pragma once

#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "tests/app/foundation/TemplateCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A project copied from the template database into a temporary project folder and opened into gConn,
// with the project row; the program folder (where the error log goes) points into the temporary folder.
class BoringLogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Read before the variable is overwritten below: OpenTemplateCopy still needs the real
        // program folder, and TearDown puts this value back.
        builtProgramDir = qgetenv("BORVANE_PROGRAM_DIR");
        programDir = dir.filePath("program");
        projectDir = dir.filePath("project");
        QDir().mkpath(programDir);
        QDir().mkpath(projectDir);
        gDBPath = projectDir + "/P0142.mdb";
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes SetUp
        // return too, so the insert below does not run without an opened project.
        ASSERT_NO_FATAL_FAILURE(OpenTemplateCopy(builtProgramDir, gDBPath));
        qputenv("BORVANE_PROGRAM_DIR", programDir.toLocal8Bit());
        gConn->Execute("insert into GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, PROJECT_MASTER_COMPANY) values (?, ?, ?)",
                       "P0142", "한강 교량 지반조사", "국토교통부");
    }

    void TearDown() override
    {
        // Released while the temporary folder still exists: dir removes it only when the fixture
        // object is destroyed, after TearDown.
        gConn.reset();
        gProjectLock.reset();
        gDBPath.clear();
        SetCurrentHole(QString(), QString());
        gHoleNums.clear();
        gLogFormErrors = false;
        qputenv("BORVANE_PROGRAM_DIR", builtProgramDir);
    }

    // A borehole header row with the given values (nulls where the value is null).
    void AddHole(const QString& holeCode, const QString& holeName, const db::Value& el = db::Value(),
                 const db::Value& wl = db::Value(), const db::Value& casing = db::Value(),
                 const QString& district = QString())
    {
        // Values bind by position, so the list must keep the column order: el is fourth, wl tenth,
        // casing sixteenth and district last.
        gConn->Execute(
            "insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_EL, HOLE_TOTAL_DEPTH, "
            "HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, HOLE_LOCATION_LONGITUDE, HOLE_WL, "
            "HOLE_DATE_TO, HOLE_INSPECTED_BY, HOLE_BORING_BY, HOLE_BORING_METHOD, HOLE_BORING_MACHINE, "
            "HOLE_CASING_DEPTH, HOLE_ADMINISTRATIVE_DISTRICT) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {"P0142", holeCode, holeName, el, 20.5, 451020.1, 203512.35, 37.5665, 126.978, wl, "2007-05-16",
             "김감독", "이시추", "회전수세식", "YBM-1", casing, district});
    }

    // eng is stored as given. A test that passes "1" expects the log string to show the name 경암층.
    void AddLayer(const QString& hole, double from, double to, const QString& name, const QString& eng,
                  const QString& color, const QString& desc)
    {
        gConn->Execute("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO, LAYER_SCIENCE_NAME, "
                       "LAYER_ENG_NAME, LAYER_SOIL_COLOR, LAYER_DESC) values (?,?,?,?,?,?,?)",
                       {hole, from, to, name, eng, color, desc});
    }

    void AddSample(const QString& hole, const QString& code, double from, double to, const QString& shape)
    {
        gConn->Execute("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
                       "SAMPLE_SHAPE) values (?,?,?,?,?)",
                       {hole, code, from, to, shape});
    }

    void AddSpt(const QString& hole, double depth, double n)
    {
        gConn->Execute("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N) values (?,?,?)", {hole, depth, n});
    }

    // tcr comes before rqd here, but the log string has them the other way round: AddRqd(hole, 2,
    // 3, 90, 45) is read back as "3|45|90^".
    void AddRqd(const QString& hole, double from, double to, double tcr, double rqd)
    {
        gConn->Execute("insert into GEO_RQD (HOLE_CODE, RT_DEPTH_FROM, RT_DEPTH_TO, TCR, RQD) values (?,?,?,?,?)",
                       {hole, from, to, tcr, rqd});
    }

    // The form error log of the temporary program folder ("" when nothing was logged).
    static QString FormLog()
    {
        QFile file(ErrLogPath(kFormLogFile));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    QByteArray builtProgramDir;
    QString programDir;
    QString projectDir;
};
