#pragma once

// A project W/P made from the template database in a temporary folder and opened as the program
// opens it, for the wizard start; the metadata and project globals are given back afterwards.

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainMDI.h"
#include "platform/forms/Forms.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

class WizardProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ui.emplace();
        savedEnd = MainMDI::EndProgram();
        MainMDI::EndProgram() = [] {};
        project = dir.filePath("W/P");
        ASSERT_TRUE(QDir().mkpath(project + "/Image"));
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), project + "/P.mdb"));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", project + "/Sample.dtd"));
        gDBPath = project + "/P.mdb";
        ASSERT_TRUE(OpenConnection(true));
    }
    void TearDown() override
    {
        forms::UnloadAll();
        MainMDI::EndProgram() = savedEnd;
        gHoleNums.clear();
        gConn.reset();
        gProjectLock.reset();
        gOraConn.reset();
        gMetadataID.clear();
        gDBPath.clear();
        gRs.reset();
        gMetaDoc.reset();
        gCheckDoc.reset();
        ClearPathCollection();
        gIDInfoIdx = 0;
        gIDInfoCnt = 0;
        ui.reset();
    }

    QTemporaryDir dir;
    QString project;
    std::optional<ScriptedInteraction::Guard> ui;
    std::function<void()> savedEnd;
};
