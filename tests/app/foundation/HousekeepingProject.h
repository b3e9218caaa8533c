#pragma once

#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/ListedFile.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <ostream>
#include <vector>

// Qt texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A project in a temporary folder: a copy of the program's template database "Pelvorn.mdb" opened on
// gConn (gDBPath set) and its picture folder "Image" (gImagePath), with helpers to put rows and picture
// files in and read them back.
class HousekeepingProject : public FoundationFixture {
protected:
    void SetUp() override
    {
        FoundationFixture::SetUp();
        // FoundationFixture points the program folder into the temp folder; the template lies in the
        // build's program folder, which the test program's main() named.
        projectFolder = dir.filePath("work/Site");
        ASSERT_TRUE(QDir().mkpath(projectFolder));
        gDBPath = projectFolder + "/Site.mdb";
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(savedProgramDir, gDBPath));
        gImagePath = projectFolder + "/Image";
        ASSERT_TRUE(QDir().mkpath(gImagePath));
        gConn = std::make_unique<db::Connection>();
        gConn->Open(ProjectConnectionString(gDBPath));
    }

    void TearDown() override
    {
        gConn.reset();
        gProjectLock.reset();
        gImagePath.clear();
        FoundationFixture::TearDown();
    }

    static void Exec(const QString& sql, const std::vector<db::Value>& params = {}) { gConn->Execute(sql, params); }

    // Every row of a query, its fields joined with "|" (null shows as "~").
    static QStringList Rows(const QString& sql, const std::vector<db::Value>& params = {})
    {
        QStringList rows;
        for (db::Recordset rs = gConn->Execute(sql, params); !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << (rs.Fields(i).IsNull() ? QStringLiteral("~") : rs.Fields(i).ToString());
            rows << fields.join(u'|');
        }
        return rows;
    }

    // A picture file with the given content in a sub-folder of the picture folder.
    static void PutPicture(const QString& subFolder, const QString& name, const QByteArray& content)
    {
        const QString folder = gImagePath + "/" + subFolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Every file of a sub-folder of the picture folder as ListedFile shows it, in name order (hidden too).
    static QStringList Pictures(const QString& subFolder)
    {
        QStringList out;
        const QDir folder(gImagePath + "/" + subFolder);
        for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            out << ListedFile(fi);
        return out;
    }

    // A trigger that makes a statement fail half way: raises when `when` holds for a row.
    static void FailOn(const QString& table, const QString& event, const QString& when)
    {
        Exec("create trigger fail_half_way before " + event + " on " + table + " when " + when
             + " begin select raise(abort, 'forced failure'); end");
    }

    // A commit that fails after every statement ran: once `event` on `table` matched `when`, the unit
    // holds a row breaking a deferred foreign key, which the database refuses only at the commit.
    static void FailCommitOn(const QString& table, const QString& event, const QString& when)
    {
        Exec("create table commit_guard_parent (id integer primary key)");
        Exec("create table commit_guard (parent integer references commit_guard_parent (id) "
             "deferrable initially deferred)");
        Exec("create trigger fail_at_commit after " + event + " on " + table + " when " + when
             + " begin insert into commit_guard values (1); end");
    }

    QString projectFolder;
};
