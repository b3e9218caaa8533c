#include "tests/app/foundation/FoundationFixture.h"

#include "app/foundation/SystemPaths.h"

#include <QDir>
#include <QFile>

namespace {

using SystemPathsTest = FoundationFixture;

TEST_F(SystemPathsTest, SystemDirIsPaddedAndTheWorkFolderLiesInTheHomeFolder)
{
    const QString sys = GetSystemDir();
    EXPECT_GE(sys.size(), 100);
    EXPECT_EQ(sys.trimmed(), QDir::homePath());
    EXPECT_EQ(WorkFolder(), QDir::homePath() + "/ObrikWork");
}

TEST(PlainFolderName, OnlyOneNameThatStaysWhereItIsMade)
{
    struct Case {
        QString name;
        bool plain;
    };
    const std::vector<Case> cases{
        {"Bridge", true},        {"Bridge.mdb", true},  {"교량 조사.mdb", true}, {"a.b.c", true},
        {"", false},             {"../escape", false},  {"..", false},         {".", false},
        {"a/b", false},          {"x\\y", false},       {".hidden", false},    {"Bridge..mdb", false},
        {"tab\tname", false},    {"line\nname", false}, {QString("nul") + QChar(0), false},
        {QString("del") + QChar(0x7f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << c.name.toStdString();
}

TEST(PlainFolderName, NameInFolderCutsOnlyTheFolderAndItsSeparator)
{
    EXPECT_EQ(NameInFolder("/h/ObrikWork/Bridge.mdb", "/h/ObrikWork"), "Bridge.mdb");
    EXPECT_EQ(NameInFolder("/h/ObrikWork/../escape", "/h/ObrikWork"), "../escape");
    EXPECT_EQ(NameInFolder("/h/ObrikWork/a/b", "/h/ObrikWork"), "a/b");
    EXPECT_EQ(NameInFolder("/h/ObrikWorkX/b", "/h/ObrikWork"), "/h/ObrikWorkX/b");
    EXPECT_EQ(NameInFolder("/elsewhere/b.mdb", "/h/ObrikWork"), "/elsewhere/b.mdb");
    EXPECT_EQ(NameInFolder("b.mdb", "/h/ObrikWork"), "b.mdb");
    EXPECT_EQ(NameInFolder("/b.mdb", ""), "/b.mdb");
}

// The metadata file lies beside the database, in its folder: a "." in a folder name is no extension,
// whichever separator, "/" or the "\\" of a path typed the Windows way, ends the folder.
TEST(MetaXmlPath, TheDatabaseNameWithTheExtensionXmlInTheSameFolder)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"/W/P/P.mdb", "/W/P/P.xml"},   {"/W/P/P.MDB", "/W/P/P.xml"},     {"/W/P/P.v2.mdb", "/W/P/P.v2.xml"},
        {"/W/P.d/P", "/W/P.d/P.xml"},   {"/W/P.d\\P", "/W/P.d\\P.xml"}, {"W\\P\\P.mdb", "W\\P\\P.xml"},
        {"/W/P.d/", "/W/P.d/.xml"},     {"/W/P.d\\", "/W/P.d\\.xml"},   {"P", "P.xml"},
    };
    for (const auto& [database, metadata] : cases)
        EXPECT_EQ(MetaXmlPath(database).toStdString(), metadata.toStdString());
}

// The projects a metadata file belongs to are the databases beside it with its base name and the
// extension in any case; the base name as it is, and no pattern.
TEST_F(SystemPathsTest, TheProjectsOfAMetadataFileAreTheDatabasesBesideItWithTheExtensionInAnyCase)
{
    const QString folder = dir.filePath("W");
    ASSERT_TRUE(QDir().mkpath(folder + "/X.mdb"));  // a folder, no database
    for (const char* name : {"U.MDB", "V.Mdb", "V.mdb", "u2.mdb", "Wide.mdbx", "a*.mdb", "ab.mdb", "Q.xml.mdb"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<std::pair<QString, QStringList>> cases{
        {folder + "/U.xml", {folder + "/U.MDB"}},
        {folder + "/U.XML", {folder + "/U.MDB"}},
        {folder + "/V.xml", {folder + "/V.Mdb", folder + "/V.mdb"}},
        {folder + "/u.xml", {}},
        {folder + "/Wide.xml", {}},
        {folder + "/a*.xml", {folder + "/a*.mdb"}},
        {folder + "/X.xml", {}},
        {folder + "/Q.xml", {}},
        {dir.filePath("elsewhere/U.xml"), {}},
        {QString(), {}},
    };
    for (const auto& [xml, projects] : cases)
        EXPECT_EQ(MetaFileProjects(xml), projects) << xml.toStdString();
}

TEST_F(SystemPathsTest, PathExistsTellsFilesFoldersAndDrivesApart)
{
    const QString file = dir.filePath("a.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case { QString path; unsigned char what; bool exists; };
    const Case cases[] = {{file, 0, true},       {file, 1, false},          {dir.path(), 1, true},
                          {dir.path(), 0, false}, {"/", 2, true},             {dir.path(), 2, true},
                          {"relative", 2, false}, {dir.filePath("none"), 0, false}, {file, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PathExists(c.path, c.what), c.exists) << c.path.toStdString() << " " << int(c.what);
}

TEST_F(SystemPathsTest, CreateFolderPathMakesEveryMissingLevel)
{
    const QString deep = dir.filePath("one/two/three");
    QDir().mkpath(dir.filePath("one"));
    EXPECT_TRUE(CreateFolderPath(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(CreateFolderPath(deep));  // exists: nothing to do

    // A file in the way stops it with False; the levels before it stay.
    QFile blocker(dir.filePath("one/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CreateFolderPath(dir.filePath("one/file/sub")));
    EXPECT_TRUE(CreateFolderPath(dir.filePath("one//four/")));
    EXPECT_TRUE(QFileInfo(dir.filePath("one/four")).isDir());
    // The first part of a relative path is never created.
    EXPECT_FALSE(CreateFolderPath("no-such-top-folder-here/sub"));
}

}  // namespace
