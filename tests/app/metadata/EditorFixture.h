#pragma once

// The metadata editor window with recording sections on its four tabs, created by each test with
// Editor(); every dialog must be scripted and the program's end is only counted.

#include "RecordingSection.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainMDI.h"
#include "tests/support/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <optional>

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ui.emplace();
        savedEnd = MainMDI::EndProgram();
        MainMDI::EndProgram() = [this] { ++ended; };
        for (int tab = 0; tab < kMetaSectionCount; ++tab)
            savedFactories[static_cast<size_t>(tab)] = SetMetaSectionFactory(tab, Recording);
        RecordingSection::Journal().clear();
        RecordingSection::FailOn().clear();
        gConn.reset();
        gProjectLock.reset();
        gDBPath.clear();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        for (int tab = 0; tab < kMetaSectionCount; ++tab)
            SetMetaSectionFactory(tab, savedFactories[static_cast<size_t>(tab)]);
        MainMDI::EndProgram() = savedEnd;
        RecordingSection::Journal().clear();
        RecordingSection::FailOn().clear();
        RecordingSection::OnCall() = nullptr;
        gConn.reset();
        gProjectLock.reset();
        gDBPath.clear();
        gMetaDoc.reset();
        gCheckDoc.reset();
        ClearPathCollection();
        ui.reset();
    }

    static std::unique_ptr<QWidget> Recording(forms::ControlHost& host, const QString& name, QWidget* container)
    {
        return std::make_unique<RecordingSection>(host, name, container);
    }

    static Mainmeta& Editor() { return forms::Instance<Mainmeta>(); }

    // The journal's calls since the last Take, which empties it.
    static QStringList Take()
    {
        QStringList calls = RecordingSection::Journal();
        RecordingSection::Journal().clear();
        return calls;
    }

    // The calls RefreshMetaUI makes: each section emptied and loaded, identification before quality.
    static QStringList RefreshCalls()
    {
        return {"UctrlObjectInfo.ClearControls", "UctrlObjectInfo.XMLMetaObjectToMetaUI",
                "UctrlRefSystem.ClearControls",  "UctrlRefSystem.XMLRefSystemToMetaUI",
                "UctrlIDInfo.ClearControls",     "UctrlIDInfo.XMLIDToMetaUI",
                "UctrlDataQuality.ClearControls", "UctrlDataQuality.XMLDataQualityToMetaUI"};
    }

    // The names of the root's children, in order.
    static QStringList RootChildren()
    {
        QStringList names;
        for (const xml::Element& child : gMetaDoc->DocumentElement().ChildElements())
            names << child.TagName();
        return names;
    }

    QTemporaryDir dir;
    std::optional<ScriptedInteraction::Guard> ui;
    int ended = 0;

private:
    std::function<void()> savedEnd;
    std::array<MetaSectionFactory, kMetaSectionCount> savedFactories;
};
