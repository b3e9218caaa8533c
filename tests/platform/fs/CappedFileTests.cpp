// Whole small files read under a cap: what is no regular file or too large is refused at once with its
// reason, never waited on or read without end; the file-system object's line reading goes through it.
#include "platform/fs/CappedFile.h"
#include "platform/fs/FileSystemObject.h"
#include "tests/support/UnreadableFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CappedFile, ReadsUpToTheCapAndRefusesWhatItCannotReadWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lines.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("가\r\n나\n");
    file.close();
    EXPECT_EQ(fs::ReadCappedFile(path, 9), QByteArray("가\r\n나\n"));  // exactly the cap
    QString why;
    EXPECT_FALSE(fs::ReadCappedFile(path, 8, &why));
    EXPECT_EQ(why, "larger than 8 bytes");
    EXPECT_EQ(fs::FileSystemObject().ReadAllLines(path), QStringList({"가", "나"}));

    EXPECT_FALSE(fs::ReadCappedFile(dir.filePath("none.txt"), 100, &why));
    EXPECT_EQ(why, "No such file or directory");

    for (const UnreadableFile& f : MakeUnreadableFiles(dir.path(), fs::MaxTextFileBytes)) {
        why.clear();
        EXPECT_FALSE(fs::ReadCappedFile(f.path, fs::MaxTextFileBytes, &why)) << f.what;
        EXPECT_EQ(why, f.reason) << f.what;
        try {
            fs::FileSystemObject().ReadAllLines(f.path);
            ADD_FAILURE() << f.what << ": read";
        } catch (const fs::FileError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "Cannot read '" + f.path + "': " + f.reason) << f.what;
        }
    }
}

}  // namespace
