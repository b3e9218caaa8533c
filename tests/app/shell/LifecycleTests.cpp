#include "tests/app/shell/LifecycleFixture.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "tests/support/RealMessageBoxes.h"

#include <QDirIterator>

namespace {

using Entry = ScriptedInteraction::Entry;

TEST_F(LifecycleTest, NewMakesTheProjectFolderAndOpensTheCopy)
{
    (*ui)->AnswerSave(work + "/Bridge.mdb");
    Main().File_New();

    const QString folder = work + "/Bridge";
    EXPECT_EQ(gDBPath, folder + "/Bridge.mdb");
    EXPECT_EQ(gImagePath, folder + "/Image");
    EXPECT_TRUE(QFileInfo(folder + "/Image").isDir());
    EXPECT_EQ(ReadFile(folder + "/Sample.dtd"), ReadFile(programDir + "/Sample.dtd"));
    EXPECT_EQ(Columns(folder + "/Bridge.mdb", "GEO_HEADER"), Columns(programDir + "/Pelvorn.mdb", "GEO_HEADER"));
    EXPECT_FALSE(QFile::exists(folder + "/Bridge.mdb.new~"));
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), folder + "/Bridge.mdb");

    ASSERT_EQ((*ui)->FileRequests().size(), 1u);
    const auto& request = (*ui)->FileRequests().front();
    EXPECT_EQ(request.title, "New Project");
    EXPECT_EQ(request.filter, "*.mdb|*.mdb");
    EXPECT_EQ(request.initDir, work);
    EXPECT_EQ((*ui)->Transcript().size(), 1u);  // the dialog only

    EXPECT_EQ(Main().TreeView.Nodes.Count(), 4);
    EXPECT_EQ(Main().TreeView.Nodes("projectName").Text(), "Bridge.mdb");
    EXPECT_EQ(map->CallsBut("OnZoomFit"), QStringList({"Initialize"}));  // a new project has no boreholes
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
}

TEST_F(LifecycleTest, NewCutsOnlyTheFileNamesExtension)
{
    struct Case {
        QString chosen, database;
    };
    const std::vector<Case> cases{
        {work + "/Bridge.v2.mdb", work + "/Bridge.v2/Bridge.v2.mdb"},
        {work + "/Tunnel", work + "/Tunnel/Tunnel.mdb"},
        {work + "/pelvorn.mdb", work + "/pelvorn/pelvorn.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        (*ui)->AnswerSave(c.chosen);
        Main().File_New();
        EXPECT_EQ(gDBPath, c.database);
        EXPECT_TRUE(QFile::exists(c.database));
        EXPECT_TRUE(IsDBConnected());
    }
    EXPECT_TRUE((*ui)->Messages().empty());
}

// Every file and folder below the home folder (the work folder's parent), as paths relative to it.
QStringList TreeBelow(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

TEST_F(LifecycleTest, NewRefusesANameThatIsNotOnePlainFolderNameAndCreatesNothing)
{
    const QString site = MakeProject("Site");
    Open(site);
    ASSERT_TRUE(IsDBConnected());
    const QStringList before = TreeBelow(home);
    // As the dialog gives them: typed bare, or joined to the work folder it was opened in; and a
    // folder chosen elsewhere.
    const std::vector<QString> names{"../escape", "a/b", "x\\y", "tab\tname", "Bridge..mdb"};
    std::vector<QString> chosen;
    for (const QString& name : names)
        chosen.insert(chosen.end(), {name, work + "/" + name});
    chosen.push_back(home + "/Elsewhere.mdb");
    for (const QString& path : chosen) {
        SCOPED_TRACE(path.toStdString());
        (*ui)->AnswerSave(path).AnswerMsgBox(forms::vbOK);
        Main().File_New();
        const Entry& box = (*ui)->Transcript().back();
        EXPECT_TRUE(box.text.startsWith("프로젝트 이름으로 쓸 수 없습니다: ")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(work)) << box.text.toStdString();
        EXPECT_EQ(box.title, "정보");
        EXPECT_EQ(box.icon(), forms::vbInformation);
        EXPECT_EQ(TreeBelow(home), before);
        EXPECT_FALSE(QFileInfo::exists(home + "/escape"));
        EXPECT_FALSE(QFileInfo::exists(home + "/Elsewhere"));
        // The open project stays open.
        EXPECT_EQ(gDBPath, site);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
    }
    EXPECT_TRUE(ErrLogEntries(kModuleLogFile).isEmpty());
}

TEST_F(LifecycleTest, NewRefusesTheTemplatesNameAndKeepsTheOpenProject)
{
    const QString site = MakeProject("Site");
    Open(site);
    ASSERT_TRUE(IsDBConnected());
    (*ui)->AnswerSave(work + "/Pelvorn.mdb").AnswerMsgBox(forms::vbOK);
    Main().File_New();
    const Entry& box = (*ui)->Transcript().back();
    EXPECT_EQ(box.text, "Pelvorn.mdb 파일 이름은 사용할수 없습니다.");
    EXPECT_EQ(box.title, "정보");
    EXPECT_EQ(box.icon(), forms::vbInformation);
    EXPECT_EQ(gDBPath, site);
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), site);
    EXPECT_FALSE(QFile::exists(work + "/Pelvorn"));
}

// Names the new-project dialog gives that make no project: each refused with its reason, the open
// project kept and nothing made below the home folder.
TEST_F(LifecycleTest, NewRefusesAHiddenEmptyOrTooLongNameSayingWhy)
{
    const QString site = MakeProject("Site");
    Open(site);
    ASSERT_TRUE(IsDBConnected());
    const QStringList before = TreeBelow(home);
    // The longest name: its database "<work>/<name>/<name>.mdb" and the journal beside it within
    // SQLite's 512 bytes of path, the database name within 246 bytes (its copy is made beside it
    // under a name nine bytes longer).
    const int limit = std::min(242, (503 - static_cast<int>(work.toUtf8().size()) - 6) / 2);
    ASSERT_GT(limit, 100);
    const QString tooLong = QString("프로젝트 이름이 너무 깁니다.\r\n이름은 %1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(limit).arg(limit / 3);
    struct Case {
        QString name;     // as typed in the work folder
        QString message;
    };
    const std::vector<Case> cases{
        {".lead", "프로젝트 이름은 \".\"으로 시작할 수 없습니다."},
        {".lead.mdb", "프로젝트 이름은 \".\"으로 시작할 수 없습니다."},
        {".mdb", "프로젝트 파일 이름을 입력하세요."},
        {QString(limit + 1, u'a'), tooLong},
        {QString(limit / 3 + 1, u'가'), tooLong},
        {QString(limit + 1, u'a') + ".mdb", tooLong},
        {QString(300, u'a'), tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        (*ui)->AnswerSave(work + "/" + c.name).AnswerMsgBox(forms::vbOK);
        Main().File_New();
        ASSERT_EQ((*ui)->Transcript().back().kind, ScriptedInteraction::Kind::MsgBox);
        const Entry& box = (*ui)->Transcript().back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, "정보");
        EXPECT_EQ(box.icon(), forms::vbInformation);
        EXPECT_EQ(TreeBelow(home), before);
        EXPECT_EQ(gDBPath, site);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
    }
    EXPECT_TRUE(ErrLogEntries(kModuleLogFile).isEmpty());

    // The longest names that fit are projects.
    for (const QString& name : {QString(limit, u'a'), QString(limit / 3, u'가')}) {
        (*ui)->AnswerSave(work + "/" + name);
        Main().File_New();
        EXPECT_EQ(gDBPath, work + "/" + name + "/" + name + ".mdb");
        EXPECT_TRUE(IsDBConnected());
    }
}

// A name with quotes is a project of that name: Qt's own save dialog read `q"uo'te` as a list of
// quoted names and made the project `uo'te`.
TEST_F(LifecycleTest, NewKeepsANameWithQuotesAsTypedInTheRealDialog)
{
    ui.reset();
    RealMessageBoxes boxes;
    boxes.AnswerFileDialogs(work + "/q\"uo'te");
    Main().File_New();
    EXPECT_EQ(gDBPath, work + "/q\"uo'te/q\"uo'te.mdb");
    EXPECT_TRUE(QFile::exists(work + "/q\"uo'te/q\"uo'te.mdb"));
    EXPECT_FALSE(QFileInfo::exists(work + "/uo'te"));
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), work + "/q\"uo'te/q\"uo'te.mdb");
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// The new-project dialog refuses a name longer than a project can have, saying the project's limit,
// and takes the longest one, which the project takes too: Qt's dialog took names up to the folder's
// 255 bytes (85 Hangul syllables), which the new project then refused at its own, lower limit.
TEST_F(LifecycleTest, NewTellsTheProjectNameLimitInTheRealDialog)
{
    ui.reset();
    const int limit = std::min(242, (503 - static_cast<int>(work.toUtf8().size()) - 6) / 2);
    ASSERT_GT(limit, 100);
    const QString told = QString("파일 이름이 너무 깁니다.\r\n이름은 %1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(limit).arg(limit / 3);
    struct Case {
        QString typed;
        QString project;   // the project made; empty: the name is refused in the dialog
    };
    const QString longestHangul(limit / 3, u'가');
    const QString longestLatin(limit, u'a');
    const std::vector<Case> cases{
        {QString(85, u'가'), {}},
        {QString(limit / 3 + 1, u'가'), {}},
        {QString(limit + 1, u'a') + ".mdb", {}},
        {longestHangul, longestHangul},
        {longestLatin + ".mdb", longestLatin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        // The work folder, not the home: the real file dialog keeps its own state under ~/.config.
        const QStringList before = TreeBelow(work);
        RealMessageBoxes boxes;
        boxes.AnswerFileDialogs(work + "/" + c.typed);
        Main().File_New();
        if (c.project.isEmpty()) {
            EXPECT_EQ(boxes.Texts(), QStringList{told});
            EXPECT_EQ(TreeBelow(work), before);
            continue;
        }
        EXPECT_EQ(boxes.Texts(), QStringList());
        EXPECT_EQ(gDBPath, work + "/" + c.project + "/" + c.project + ".mdb");
        EXPECT_TRUE(IsDBConnected());
    }
}

// A project whose name holds quotes opens by its path typed into the open dialog: Qt's dialog read
// the quotes as a list of names and looked for "q".
TEST_F(LifecycleTest, OpenTakesATypedPathWithQuotesAsTyped)
{
    const QString quoted = MakeProject("q\"uo'te");
    ASSERT_TRUE(QFile::exists(quoted));
    ui.reset();
    for (const QString& typed : {quoted, QString("q\"uo'te/q\"uo'te.mdb")}) {
        SCOPED_TRACE(typed.toStdString());
        Main().CloseProject();
        RealMessageBoxes boxes;
        boxes.AnswerFileDialogs(typed);
        Main().File_Open(true);
        EXPECT_EQ(boxes.Texts(), QStringList());
        EXPECT_EQ(gDBPath, quoted);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), quoted);
    }
}

TEST_F(LifecycleTest, NewOverAnExistingProjectAsksFirst)
{
    const QString bridge = MakeProject("Bridge", "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME) VALUES ('P0142', 'old');");
    WriteFile(work + "/Bridge/Sample.dtd", "old dtd");
    const QByteArray before = ReadFile(bridge);

    // Cancel: nothing is copied and no project is open.
    (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox(forms::vbCancel);
    Main().File_New();
    const Entry& question = (*ui)->Transcript().back();
    EXPECT_EQ(question.text, "프로젝트가 존재합니다. 덮어쓰시겠습니까?");
    EXPECT_EQ(question.buttons(), forms::vbOKCancel);
    EXPECT_EQ(question.icon(), 0);
    EXPECT_EQ(ReadFile(bridge), before);
    EXPECT_EQ(ReadFile(work + "/Bridge/Sample.dtd"), "old dtd");
    EXPECT_FALSE(IsDBConnected());

    // OK: the database is an empty copy of the template and the DTD comes from the program folder.
    (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox(forms::vbOK);
    Main().File_New();
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->Execute("select count(*) from GEO_PROJECT_INFO").Fields(0).ToDouble(), 0);
    EXPECT_EQ(ReadFile(work + "/Bridge/Sample.dtd"), ReadFile(programDir + "/Sample.dtd"));
}

TEST_F(LifecycleTest, NewWithoutTheDtdLeavesTheExistingProjectUntouched)
{
    const QString bridge = MakeProject("Bridge", "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME) VALUES ('P0142', 'old');");
    const QByteArray before = ReadFile(bridge);
    QFile::remove(programDir + "/Sample.dtd");
    (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    Main().File_New();
    const Entry& box = (*ui)->Transcript().back();
    EXPECT_TRUE(box.text.startsWith("프로젝트를 만들 수 없습니다.")) << box.text.toStdString();
    EXPECT_EQ(box.title, "오류");
    EXPECT_EQ(ReadFile(bridge), before);
    EXPECT_FALSE(QFile::exists(bridge + ".new~"));
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(gDBPath, "");
    ASSERT_EQ(ErrLogEntries(kModuleLogFile).size(), 1);
    EXPECT_TRUE(ErrLogEntries(kModuleLogFile).front().startsWith(" [Err]modCommon -> CreateProject "));
}

TEST_F(LifecycleTest, NewWithoutTheTemplateSaysSoAndAsksNothing)
{
    MakeProject("Bridge");
    QFile::remove(programDir + "/Pelvorn.mdb");
    (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox(forms::vbOK);
    Main().File_New();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"원본파일이 존재하지 않습니다."}));
    EXPECT_EQ((*ui)->Transcript().back().title, "정보");
    EXPECT_EQ((*ui)->Transcript().back().icon(), forms::vbInformation);
    EXPECT_FALSE(IsDBConnected());
}

// A cancelled 새 파일 or 열기 dialog is no error: nothing changes, nothing is said, nothing is logged,
// with a project open and without one.
TEST_F(LifecycleTest, CancelChangesNothingAndLogsNothing)
{
    const QString site = MakeProject("Site");
    for (const bool projectOpen : {true, false}) {
        SCOPED_TRACE(projectOpen ? "a project open" : "no project open");
        if (projectOpen)
            Open(site);
        else
            Main().CloseProject();
        const QString path = gDBPath;
        const QString image = gImagePath;
        (*ui)->Clear();
        (*ui)->AnswerOpen(QString());
        Main().File_Open(true);
        (*ui)->AnswerSave(QString());
        Main().File_New();
        EXPECT_TRUE((*ui)->AllAnswered());
        EXPECT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_TRUE((*ui)->Messages().empty());
        EXPECT_EQ(gDBPath, path);
        EXPECT_EQ(gImagePath, image);
        EXPECT_EQ(IsDBConnected(), projectOpen);
        EXPECT_EQ(ErrLogEntries(kFormLogFile), QStringList());
        EXPECT_EQ(ErrLogEntries(kModuleLogFile), QStringList());
    }
}

// A file that cannot be opened as a project is refused with the reason said in Korean, as the program's
// other messages are; the database's own (English) words follow on a line of their own, in brackets.
TEST_F(LifecycleTest, OpenOfAFileThatIsNoProjectChangesNothing)
{
    const QString site = MakeProject("Site");
    Open(site);
    WriteFile(work + "/junk.mdb", "not a database");
    WriteFile(work + "/empty.mdb", "");   // an empty file is an empty database: no borehole table
    struct Case {
        const char* file;
        QString reason;        // the Korean line
        const char* english;   // a part of the bracketed line
    };
    const Case cases[] = {
        {"junk.mdb", "데이터베이스 파일이 아닙니다. 다른 형식의 파일이거나 파일이 손상되었습니다.", "file is not a database"},
        {"missing.mdb", "파일이 없습니다.", "Could not find file"},
        {"empty.mdb", "이 프로그램의 프로젝트 파일이 아닙니다. 시추공 정보 표(GEO_HEADER)가 없습니다.", "GEO_HEADER"},
    };
    const QString image = gImagePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = work + "/" + c.file;
        (*ui)->Clear();
        (*ui)->AnswerOpen(path).AnswerMsgBox(forms::vbOK);
        Main().File_Open(true);
        ASSERT_EQ((*ui)->Messages().size(), 1u);
        const QStringList lines = (*ui)->Transcript().back().text.split("\r\n");
        ASSERT_EQ(lines.size(), 4) << lines.join(" / ").toStdString();
        EXPECT_EQ(lines[0], "프로젝트 파일을 열 수 없습니다.");
        EXPECT_EQ(lines[1], path);
        EXPECT_EQ(lines[2], c.reason);
        EXPECT_TRUE(lines[3].startsWith('(') && lines[3].endsWith(')') && lines[3].contains(c.english))
            << lines[3].toStdString();
        EXPECT_EQ(gDBPath, site);
        EXPECT_EQ(gImagePath, image);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
    }
}

TEST_F(LifecycleTest, OpenCompletesTheBoreholeHeaderOnce)
{
    for (const char* drop : {"ALTER TABLE GEO_HEADER DROP COLUMN HOLE_OR_TM_X; ALTER TABLE GEO_HEADER DROP COLUMN HOLE_OR_TM_Y;",
                             "ALTER TABLE GEO_HEADER DROP COLUMN HOLE_OR_TM_Y;", ""}) {
        SCOPED_TRACE(drop);
        const QString site = MakeProject("Site", drop);
        Open(site);
        ASSERT_TRUE(IsDBConnected());
        gConn.reset();
        const QStringList columns = Columns(site, "GEO_HEADER");
        EXPECT_EQ(columns.count("HOLE_OR_TM_X"), 1);
        EXPECT_EQ(columns.count("HOLE_OR_TM_Y"), 1);
        Open(site);  // a second open adds nothing
        gConn.reset();
        EXPECT_EQ(Columns(site, "GEO_HEADER"), columns);
    }
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
}

TEST_F(LifecycleTest, OpenPutsEveryBoreholeOnTheMapInOrder)
{
    const QString site = MakeProject("Site",
        "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, HOLE_TB_NUM, HOLE_BH_NUM,"
        " HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ('P0142', '현장', 3, 0, 0, 0, 0, 0, 0);"
        "INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES"
        " ('P0142', 'P0142CB001', 'A-1', 100, 500), ('P0142', 'P0142CB002', 'A-2', NULL, NULL),"
        " ('P0142', 'P0142CB003', 'A-3', 300, 500);");
    Open(site);
    EXPECT_EQ(map->CallsBut("OnZoomFit"),
              QStringList({"Initialize", "AddHole 100 500 P0142CB001", "AddHole 300 500 P0142CB003", "Initialize",
                           "AddHole 100 500 CB001", "AddHole 300 500 CB003", "OnMove 80 320 400 600"}));
    EXPECT_EQ(Main().HoleList(), QStringList({"", "CB001", "CB002", "CB003"}));
    EXPECT_EQ(Main().ProjectCode(), "P0142");
    EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002", "P0142CB003"}));
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_EQ(gProjectName, "현장");
    EXPECT_EQ(gImagePath, work + "/Site/Image");
    EXPECT_EQ(Main().TreeView.SelectedItem().Key(), "Project");
    EXPECT_EQ(Main().TreeView.Nodes("CB001Hole").Text(), "CB001");  // no test selection yet: the bare number
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());

    // Opening again closes the open project first: the map is cleared once more.
    map->calls.clear();
    Open(site);
    EXPECT_EQ(map->CallsBut("OnZoomFit").mid(0, 2), QStringList({"Initialize", "Initialize"}));
}

TEST_F(LifecycleTest, OpenThatCannotShowTheProjectClosesItAndSaysWhy)
{
    const char* project = "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM,"
                          " HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ";
    const char* header = "INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES ";
    struct Case {
        const char* name;
        std::string sql;   // what makes the step fail, on top of the template
        QString step;      // the step the message names
        QString reason;    // a part of the reason that follows it
    };
    const std::vector<Case> cases{
        {"a hole count above 999", std::string(project) + "('P0142', '현장', 1000, 0, 0, 0, 0, 0, 0);",
         "시추공 번호를 만들 수 없습니다.", "HOLE_CB_NUM"},
        {"a hole count stored as text",  // in a project table without column types, as one from elsewhere may be
         "DROP TABLE GEO_PROJECT_INFO; CREATE TABLE GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM,"
         " HOLE_SB_NUM, HOLE_BB_NUM, HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM);" +
             std::string(project) + "('P0142', '현장', 1, 'abc', 0, 0, 0, 0, 0);",
         "시추공 번호를 만들 수 없습니다.", "HOLE_SB_NUM"},
        {"a project without a name", std::string(project) + "('P0142', NULL, 1, 0, 0, 0, 0, 0, 0);",
         "프로젝트 트리를 불러올 수 없습니다.", "Invalid use of Null"},
        {"a borehole outside the hole list",
         std::string(project) + "('P0142', '현장', 1, 0, 0, 0, 0, 0, 0);" + header + "('P0142', 'P0142CB009', 'A-9', 1, 2);",
         "프로젝트 트리를 불러올 수 없습니다.", ""},
        {"a borehole table without its map position",
         std::string(project) + "('P0142', '현장', 1, 0, 0, 0, 0, 0, 0);"
                                "ALTER TABLE GEO_HEADER DROP COLUMN HOLE_LOCATION_TM_X;",
         "지도에 시추공을 표시할 수 없습니다.", "HOLE_LOCATION_TM_X"},
    };
    const QString good = MakeProject("Good", (std::string(project) + "('P0142', '양호', 1, 0, 0, 0, 0, 0, 0);" + header +
                                              "('P0142', 'P0142CB001', 'A-1', 100, 500);").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(good);  // an open project, which the failed open must close
        ASSERT_TRUE(IsDBConnected());
        ASSERT_EQ(Main().HoleList(), QStringList({"", "CB001"}));
        ASSERT_EQ(gProjectName, "양호");
        const QString bad = MakeProject("Bad", c.sql.c_str());
        (*ui)->Clear();
        QFile::remove(ErrLogPath(kFormLogFile));
        (*ui)->AnswerOpen(bad).AnswerMsgBox(forms::vbOK);
        Main().File_Open(true);

        ASSERT_EQ((*ui)->Messages().size(), 1u);
        const Entry& box = (*ui)->Transcript().back();
        const QString head = "프로젝트 파일을 열 수 없습니다.\r\n" + bad + "\r\n" + c.step;
        EXPECT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
        EXPECT_EQ(box.icon(), forms::vbCritical);
        // No project is open: connection, session state, tree, map and its hole list are all gone.
        EXPECT_FALSE(IsDBConnected());
        EXPECT_EQ(Main().TreeView.Nodes.Count(), 0);
        EXPECT_TRUE(gHoleNums.isEmpty());
        EXPECT_EQ(gHoleCode, "");
        EXPECT_EQ(gProjectName, "");
        EXPECT_TRUE(Main().HoleList().isEmpty());
        EXPECT_EQ(Main().ProjectCode(), "");
        EXPECT_EQ(map->calls.back(), "Initialize");
        // ... nor does it come back when a window connects the project again.
        EXPECT_EQ(gDBPath, "");
        EXPECT_FALSE(ConnectDB(true));
        EXPECT_FALSE(IsDBConnected());
        const QStringList lines = ErrLogEntries(kFormLogFile);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.back().startsWith(" [Err]MainInfo -> File_Open " + c.step)) << lines.back().toStdString();
        gConn.reset();
        QFile::remove(bad);
    }
}

TEST_F(LifecycleTest, NewThatCannotShowTheProjectClosesItAndSaysWhy)
{
    // A template whose borehole table lacks the map position: the map refresh of the new project fails.
    MakeDatabase(programDir + "/Pelvorn.mdb", "ALTER TABLE GEO_HEADER DROP COLUMN HOLE_LOCATION_TM_X;");
    (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox(forms::vbOK);
    Main().File_New();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    const Entry& box = (*ui)->Transcript().back();
    EXPECT_TRUE(box.text.startsWith("프로젝트를 만들 수 없습니다.\r\n지도에 시추공을 표시할 수 없습니다.\r\n"))
        << box.text.toStdString();
    EXPECT_EQ(box.icon(), forms::vbCritical);
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(Main().TreeView.Nodes.Count(), 0);
    EXPECT_EQ(map->calls.back(), "Initialize");
    EXPECT_EQ(gDBPath, "");
    EXPECT_FALSE(ConnectDB(true));
}

TEST_F(LifecycleTest, OpenWithoutDialogUsesTheCurrentPath)
{
    Main().File_Open(false);  // no path: nothing happens
    EXPECT_FALSE(IsDBConnected());
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
    gDBPath = MakeProject("Site");
    gImagePath = "kept";
    Main().File_Open(false);
    EXPECT_TRUE(IsDBConnected());
    EXPECT_EQ(gImagePath, "kept");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(LifecycleTest, CloseProjectClosesEverythingOnce)
{
    struct Page : forms::Form {
        Page() : Form("frmProject") {}
    };
    RegisterDataPage<Page>("frmProject");
    Open(MakeProject("Site", "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, HOLE_TB_NUM,"
                     " HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ('P0142', 'x', 1, 0, 0, 0, 0, 0, 0);"));
    forms::Instance<Page>().Show();
    map->calls.clear();
    const unsigned long changes = gProjectChanges;
    Main().CloseProject();
    EXPECT_EQ(gProjectChanges, changes + 1);  // a closed project counts as a change
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(Main().TreeView.Nodes.Count(), 0);
    EXPECT_EQ(forms::IfLoaded<Page>(), nullptr);
    EXPECT_TRUE(gHoleNums.isEmpty());
    EXPECT_EQ(gHoleCode, "");
    EXPECT_EQ(map->calls, QStringList({"Initialize"}));
    Main().CloseProject();
    EXPECT_EQ(map->calls, QStringList({"Initialize"}));
    EXPECT_EQ(gProjectChanges, changes + 1);  // nothing was open
    EXPECT_FALSE(gDBPath.isEmpty());  // the last project's path stays
    UnregisterDataPage("frmProject");
}

TEST_F(LifecycleTest, MdiOpenOnlyConnects)
{
    const QString site = MakeProject("Site");
    (*ui)->AnswerOpen(site);
    Main().File_MdiOpen(true);
    EXPECT_TRUE(IsDBConnected());
    EXPECT_EQ(gDBPath, site);
    EXPECT_EQ(Main().TreeView.Nodes.Count(), 0);
    EXPECT_TRUE(map->CallsBut("OnZoomFit").isEmpty());
    EXPECT_EQ((*ui)->FileRequests().front().initDir, "");
    (*ui)->AnswerOpen(QString());
    Main().File_MdiOpen(true);  // Cancel: silent
    EXPECT_EQ(gDBPath, site);
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
}

}  // namespace
