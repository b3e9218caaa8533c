#pragma once

#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/app/shell/FakeMapControl.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <sqlite3.h>

// Qt texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// No project open; a program folder with the template database and "Sample.dtd", a home folder whose
// work folder is ObrikWork, the main window with a fake map control, every dialog scripted and the
// form error log switched on.
class LifecycleTest : public FoundationFixture {
protected:
    void SetUp() override
    {
        FoundationFixture::SetUp();
        savedHome = qgetenv("HOME");
        home = dir.filePath("home");
        work = home + "/ObrikWork";
        ASSERT_TRUE(QDir().mkpath(work));
        qputenv("HOME", home.toLocal8Bit());
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(savedProgramDir, programDir + "/Pelvorn.mdb"));
        WriteFile(programDir + "/Sample.dtd", "<!ELEMENT MD_메타데이터 ANY>\n");
        gImagePath.clear();
        gLogFormErrors = true;
        gLogModuleErrors = true;
        ui.emplace();
        map = new FakeMapControl;
        Main().SetMapControl(map);
        map->calls.clear();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        ui.reset();
        gImagePath.clear();
        gProjectName.clear();
        qputenv("HOME", savedHome);
        FoundationFixture::TearDown();
    }

    static MainInfo& Main() { return forms::Instance<MainInfo>(); }

    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A project database in the work folder: a copy of the template with the given statements run.
    QString MakeProject(const QString& name, const char* sql = "")
    {
        QDir().mkpath(work + "/" + name);
        const QString path = work + "/" + name + "/" + name + ".mdb";
        CopyTemplate(savedProgramDir, path);
        MakeDatabase(path, sql);
        return path;
    }

    // Opens a project through the open dialog.
    void Open(const QString& path)
    {
        (*ui)->AnswerOpen(path);
        Main().File_Open(true);
    }

    static QStringList Columns(const QString& path, const QString& table)
    {
        db::Connection c;
        c.Open(path);
        QStringList columns;
        for (db::Recordset rs = c.OpenSchemaColumns(); !rs.EOF_(); rs.MoveNext())
            if (rs.Fields("TABLE_NAME").ToString() == table)
                columns << rs.Fields("COLUMN_NAME").ToString();
        return columns;
    }

    QString home, work;
    QByteArray savedHome;
    FakeMapControl* map = nullptr;
    std::optional<ScriptedInteraction::Guard> ui;
};
