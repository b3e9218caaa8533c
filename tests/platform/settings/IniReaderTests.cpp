/*
 * Checks how clsINIReader turns lines of the form key || value into a lookup that ignores letter
 * case, and which input it refuses. Lines go in either directly through ReadLines or from a file
 * through setINIFileName, and getValue reads them back. An unknown key, a repeated key and a file
 * that cannot be read are all reported as IniError.
 */
#include "platform/settings/clsINIReader.h"
#include "platform/fs/CappedFile.h"
#include "tests/support/UnreadableFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IniReader, TakesOnlyLinesWithOneSeparator)
{
    clsINIReader reader;
    reader.ReadLines({
        "   WebGIS  ||  http://127.0.0.1:8080/map  server  ",  // blanks around go, inside stay
        "a||b||c",                                                // two separators: skipped
        "no separator here",
        "",
        "   # comment || value",
        "#plain comment",
        "Empty||",
        "||nokey",
    });
    // Three of the eight lines count: WebGIS, the key with an empty value and the empty key. A
    // side left empty does not disqualify a line that has its one separator.
    EXPECT_EQ(reader.Count(), 3);
    EXPECT_EQ(reader.getValue("WebGIS"), "http://127.0.0.1:8080/map  server");
    EXPECT_EQ(reader.getValue("webgis"), "http://127.0.0.1:8080/map  server");
    EXPECT_EQ(reader.getValue("EMPTY"), "");
    EXPECT_EQ(reader.getValue(""), "nokey");
    EXPECT_THROW(reader.getValue("a"), IniError);
    EXPECT_THROW(reader.getValue("# comment"), IniError);
}

TEST(IniReader, AKeyTwiceInAnyCaseIsAFailure)
{
    clsINIReader reader;
    EXPECT_THROW(reader.ReadLines({"Server||one", "SERVER || two"}), IniError);
}

TEST(IniReader, ReadsAFileAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Server.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The value of MapServer is followed by a blank and a carriage return; neither may remain in
    // it.
    f.write("# 서버 설정\r\nMapServer || 127.0.0.1 \r\n이름||값\r\n");
    f.close();
    clsINIReader reader;
    reader.setINIFileName(path);
    EXPECT_EQ(reader.INIFileName(), path);
    EXPECT_EQ(reader.getValue("mapserver"), "127.0.0.1");
    EXPECT_EQ(reader.getValue("이름"), "값");

    clsINIReader missing;
    EXPECT_THROW(missing.setINIFileName(dir.filePath("none.ini")), IniError);
}

TEST(IniReader, RefusesAFileItCannotReadWholeWithItsReason)
{
    QTemporaryDir dir;
    for (const UnreadableFile& f : MakeUnreadableFiles(dir.path(), fs::MaxTextFileBytes)) {
        clsINIReader reader;
        try {
            reader.setINIFileName(f.path);
            ADD_FAILURE() << f.what << ": read";
        } catch (const IniError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "'" + f.path + "': " + f.reason) << f.what;
        }
        // A refused file leaves no entries behind.
        EXPECT_EQ(reader.Count(), 0) << f.what;
    }
}

}  // namespace
