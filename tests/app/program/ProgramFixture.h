#pragma once

#include "LinkedProgramFolder.h"
#include "ProgramWindows.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "outside/webmapserver/WebMapServer.h"
#include "platform/db/Connection.h"
#include "platform/forms/Event.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The program started as main() starts it, in a program folder of its own (the build's files linked into
// a temporary folder, Server.ini naming the stand-in web map server running in process), with a home
// folder of its own, and a project of two boreholes (MakeSite) in its work folder. Every dialog is
// answered by the scripted interaction; an error that escapes a handler is kept in `escaped`.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedProgramDir = qgetenv("BORVANE_PROGRAM_DIR");
        savedHome = qgetenv("HOME");
        // The program folder of the build, linked into a folder of its own; the map control asks the
        // stand-in web map server running in process, named in Server.ini.
        programDir = dir.filePath("program");
        ASSERT_NE(server.Port(), 0);
        ASSERT_NO_FATAL_FAILURE(
            LinkProgramFolder(QString::fromLocal8Bit(savedProgramDir), programDir, QByteArray::fromStdString(server.BaseUrl()),
                              programForAnotherUser));
        qputenv("BORVANE_PROGRAM_DIR", programDir.toLocal8Bit());
        qputenv("HOME", dir.filePath("home").toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
        work = dir.filePath("home/ObrikWork");

        savedEnd = MainMDI::EndProgram();
        MainMDI::EndProgram() = [this] { ++ended; };
        savedSink = forms::SetHandlerErrorSink([this](const QString& source, const QString& description) {
            escaped << source + ": " + description;
        });
        ui.emplace();
        ResetSession();

        frame.emplace();
        ASSERT_TRUE(frame->Start());
        frame->show();
        // The start-up logs to the program's own sink; the test keeps its own.
        forms::SetHandlerErrorSink([this](const QString& source, const QString& description) {
            escaped << source + ": " + description;
        });
        ASSERT_TRUE(Main().Visible());
        site = MakeSite();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        frame.reset();
        ui.reset();
        forms::SetHandlerErrorSink(savedSink);
        MainMDI::EndProgram() = savedEnd;
        ResetSession();
        gMetaDoc.reset();
        gCheckDoc.reset();
        qputenv("HOME", savedHome);
        qputenv("BORVANE_PROGRAM_DIR", savedProgramDir);
    }

    static void ResetSession()
    {
        gConn.reset();
        gProjectLock.reset();
        gDBPath.clear();
        gImagePath.clear();
        SetCurrentHole(QString(), QString());
        gHoleNums.clear();
        gProjectName.clear();
        SetCurrentHole(QString(), QString());
    }

    static MainInfo& Main() { return forms::Instance<MainInfo>(); }
    // A project of two boreholes in the work folder, made from the program's template database.
    QString MakeSite() { return MakeSiteProject(programDir + "/Pelvorn.mdb", work); }

    // A statement run on the site's database, with its bound values, outside the program: the site's
    // data made to fit a test before the program opens it.
    void ExecOnSite(const QString& sql, const std::vector<db::Value>& params = {}) const
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        conn.Execute(sql, params);
        conn.Close();
    }
    // The first value of a query on the site's database, read outside the program.
    QString SiteValue(const QString& query) const
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        const QString value = conn.Execute(query).Fields(0).ToString();
        conn.Close();
        return value;
    }

    // The site opened through the main window's "열기".
    void OpenSite()
    {
        (*ui)->AnswerOpen(site);
        Main().FileOpen.Action().trigger();
        (*ui)->Clear();
    }

    // The site's metadata as the user makes it: the site opened, the wizard run, then the editor's 저장
    // with nothing to tell. Call it with ASSERT_NO_FATAL_FAILURE.
    void MakeSiteMetadata()
    {
        OpenSite();
        (*ui)->AnswerMsgBox();  // "기본정보가 입력되었습니다. 상세정보를 입력해주세요."
        Main().Wizard.Action().trigger();
        forms::Instance<frmWizard>().Command1.Click.Raise();
        ASSERT_TRUE((*ui)->AllAnswered());
        (*ui)->Clear();
        forms::Instance<Mainmeta>().FileSave.Action().trigger();
        ASSERT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    }

    // The site opened through the main window with its first borehole enabled, as the tests of the
    // pages begin: call it with ASSERT_NO_FATAL_FAILURE.
    void OpenSiteOnFirstHole()
    {
        ASSERT_FALSE(site.isEmpty());
        OpenSite();
        ASSERT_TRUE(IsDBConnected());
        EnableHole("P0142CB001");
        QApplication::processEvents();
    }

    // The lines of the program's two error logs.
    static QStringList Logged()
    {
        QStringList lines;
        for (const QString& name : {kFormLogFile, kModuleLogFile}) {
            QFile log(ErrLogPath(name));
            if (log.open(QIODevice::ReadOnly))
                lines << QString::fromUtf8(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
        }
        return lines;
    }

    // Rows for every page of the site's first borehole (FillSiteData), written before it is opened.
    void FillSite()
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        FillSiteData(conn, "P0142CB001");
        conn.Close();
    }

    // The site opened afresh through the main window, with `page` shown on its first borehole.
    void ShowPageOnSite(const ProgramWindow& page)
    {
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        QWidget* window = page.open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible()) << page.name.toStdString() << " is not shown";
        QApplication::processEvents();
        (*ui)->Clear();
    }

    // The node of that key made visible (its parents expanded, the tree scrolled to it): its middle.
    static QPoint NodePoint(const QString& key)
    {
        forms::TreeView& tree = Main().TreeView;
        forms::Node node = tree.Nodes(key);
        for (forms::Node up = node.Parent(); up; up = up.Parent())
            up.SetExpanded(true);
        // (selected from code first only to find its row: a selection from code runs no handler)
        tree.SetSelectedItem(node);
        QTreeWidgetItem* item = tree.currentItem() ? tree.currentItem() : tree.selectedItems().value(0);
        EXPECT_NE(item, nullptr) << key.toStdString();
        if (!item)
            return {};
        tree.scrollToItem(item);
        const QPoint at = tree.visualItemRect(item).center();
        EXPECT_TRUE(tree.viewport()->rect().contains(at)) << key.toStdString();
        return at;
    }

    // The node of that key double-clicked with the mouse, as a user opens a page.
    static void DoubleClickNode(const QString& key)
    {
        QTest::mouseDClick(Main().TreeView.viewport(), Qt::LeftButton, {}, NodePoint(key));
        QApplication::processEvents();
    }

    // The page the node opens when double-clicked, shown and active for the user's keys; nullptr (and a
    // failure) when none opened.
    static forms::Form* OpenPageFromTree(const QString& key)
    {
        DoubleClickNode(key);
        for (forms::Form* form : LoadedDataPages()) {
            if (!form->Visible())
                continue;
            QApplication::setActiveWindow(&form->Outer());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form->Outer()));
            return form;
        }
        ADD_FAILURE() << "no page opened from " << key.toStdString();
        return nullptr;
    }

    static void DrawMap()
    {
        if (auto* control = qobject_cast<QWidget*>(Main().Vantor2DXGeo.Target()))
            control->grab();
    }

    webmap::WebMapServerThread server;
    QTemporaryDir dir;
    // Set by a test that starts the program folder's program as another user (before SetUp): the folder
    // is mirrored, not linked into the build's (LinkProgramFolder).
    bool programForAnotherUser = false;
    QString programDir;
    QString work;
    QString site;
    int ended = 0;
    QStringList escaped;
    std::optional<ScriptedInteraction::Guard> ui;
    std::optional<MainMDI> frame;

private:
    QByteArray savedProgramDir;
    QByteArray savedHome;
    std::function<void()> savedEnd;
    forms::HandlerErrorSink savedSink;
};
