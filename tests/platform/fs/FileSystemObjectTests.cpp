/*
 * Checks that file copies replace a target whole or not at all, that a staged copy stays apart
 * from its target until put in place, and that temporary names avoid those already taken. Each
 * test builds a small folder in its own temporary directory, runs one operation and compares the
 * folder's listing with the expected one, so a stray temporary file fails the test as surely as
 * wrong content. Disk-full failures are produced by a file-size limit held in an inner block,
 * which must end before the test writes its next large file.
 */
#include "platform/fs/FileSystemObject.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ListedFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

// Qt texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class FileSystemObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // An ASSERT returns from this helper only, so a caller that must stop on a failed write wraps
    // the call in ASSERT_NO_FATAL_FAILURE, as Make does. The file is flushed and closed when f
    // goes out of scope.
    void Put(const QString& name, const QByteArray& content) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
    }

    // Makes the entries of a listing (see Listing): "name/" a folder, "name=<n bytes>" a file of n bytes.
    void Make(const QString& folder, const QStringList& entries) const
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        for (const QString& e : entries) {
            if (e.endsWith(u'/')) {
                ASSERT_TRUE(QDir(Path(folder)).mkdir(e.chopped(1)));
                continue;
            }
            // Everything after the first "=" is the content: "src=new" writes "new", while
            // "src=<65536 bytes>" writes 65536 times 'L'.
            const QString content = e.section(u'=', 1);
            const QRegularExpressionMatch size = QRegularExpression("<(\\d+) bytes>").match(content);
            ASSERT_NO_FATAL_FAILURE(Put(folder + "/" + e.section(u'=', 0, 0),
                                        size.hasMatch() ? QByteArray(size.captured(1).toInt(), 'L') : content.toUtf8()));
        }
    }

    // Every file as ListedFile shows it and "name/" of every folder, hidden ones too, in name order.
    QStringList Listing(const QString& folder = ".") const
    {
        QStringList out;
        const QDir d(Path(folder));
        // Hidden is needed to see temporary names that start with a dot, and System to see
        // dangling links; without them a leftover could go unnoticed.
        for (const QFileInfo& fi :
             d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            if (fi.isDir()) {
                out << fi.fileName() + "/";
                continue;
            }
            out << ListedFile(fi);
        }
        return out;
    }

    QTemporaryDir dir;
    const fs::FileSystemObject fso{};
};

// Content longer than the file-size limit of the failure cases.
const QByteArray kLarge(64 * 1024, 'L');
// 64 * 1024 gives "<65536 bytes>", the form Make reads. kLarge must stay defined above, since its
// size is used while this is initialised.
const QString kLargeText = QStringLiteral("<%1 bytes>").arg(kLarge.size());
// A quarter of kLarge, so a copy of it can start but cannot finish.
constexpr rlim_t kLimit = 16 * 1024;

TEST_F(FileSystemObjectTest, ReplaceFileByCopyReplacesWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        QStringList before;
        rlim_t limit;  // 0: none
        bool fails;
        QStringList after;
    };
    const Case cases[] = {
        {"no target yet", {"src=new"}, 0, false, {"src=new", "tgt=new"}},
        {"an older target replaced", {"src=new", "tgt=old"}, 0, false, {"src=new", "tgt=new"}},
        {"the disk fills up during the copy", {"src=" + kLargeText, "tgt=old"}, kLimit, true,
         {"src=" + kLargeText, "tgt=old"}},
        {"the disk fills up, no target yet", {"src=" + kLargeText}, kLimit, true, {"src=" + kLargeText}},
        {"the target is a folder", {"src=new", "tgt/"}, 0, true, {"src=new", "tgt/"}},
        {"no source", {"tgt=old"}, 0, true, {"tgt=old"}},
        {"the source is a folder", {"src/", "tgt=old"}, 0, true, {"src/", "tgt=old"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps what one leaves behind out of the next one's listing.
        const QString folder = QStringLiteral("case%1").arg(i++);
        ASSERT_NO_FATAL_FAILURE(Make(folder, c.before));
        bool failed = false;
        {
            // 0 becomes RLIM_INFINITY. The block ends the limit before the next case, whose Make
            // may have to write a 65536-byte source.
            FileSizeLimit limit(c.limit ? c.limit : RLIM_INFINITY);
            ASSERT_TRUE(limit.Active());
            try {
                fso.ReplaceFileByCopy(Path(folder + "/src"), Path(folder + "/tgt"));
            } catch (const fs::FileError&) {
                failed = true;
            }
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(Listing(folder), c.after);  // no temporary file left either way
    }
}

TEST_F(FileSystemObjectTest, AStagedCopyTouchesTheTargetOnlyWhenPutInPlace)
{
    Put("src", "new");
    Put("tgt", "old");
    ASSERT_TRUE(QFile::setPermissions(Path("tgt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    {
        fs::StagedCopy copy(Path("src"), Path("tgt"));
        // The staged name is chosen by StagedCopy, so the expected listing is built from the name
        // it reports.
        const QString staged = QFileInfo(copy.Path()).fileName();
        EXPECT_EQ(QFileInfo(copy.Path()).path(), dir.path());  // beside the target
        EXPECT_EQ(Listing(), (QStringList{staged + "=new", "src=new", "tgt=old"}));
    }
    // Leaving the block without PutInPlace destroys the copy, which must take its staged file with
    // it.
    EXPECT_EQ(Listing(), (QStringList{"src=new", "tgt=old"}));  // dropped without a trace

    {
        fs::StagedCopy copy(Path("src"), Path("tgt"));
        copy.PutInPlace();
    }
    EXPECT_EQ(Listing(), (QStringList{"src=new", "tgt=new"}));
    // The copy keeps the permissions of the file it replaced.
    const auto unixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // permissions() also reports the current user's own rights as separate flags; the mask leaves
    // only owner, group and other bits to compare.
    EXPECT_EQ(QFile::permissions(Path("tgt")) & unixBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// A full disk while the copy is made leaves the target whole, no temporary file, and says why.
TEST_F(FileSystemObjectTest, AStagedCopyOnAFullDiskLeavesTheTargetAndTellsWhy)
{
    Put("src", QByteArray(4096, 'n'));
    Put("tgt", "old");
    QString reason;
    {
        // The 4096-byte source passes this limit part-way, and the write then fails with EFBIG,
        // the error whose text is looked for below.
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.Active());
        try {
            fso.ReplaceFileByCopy(Path("src"), Path("tgt"));
        } catch (const fs::FileError& error) {
            reason = QString::fromUtf8(error.what());
        }
    }
    EXPECT_TRUE(reason.contains(Path("tgt"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << reason.toStdString();
    EXPECT_EQ(Listing(), (QStringList{"src=<4096 bytes>", "tgt=old"}));
}

TEST_F(FileSystemObjectTest, FreeTempNameSkipsEveryTakenNameAndGivesUp)
{
    Put(".~0.a.jpg", "file");
    ASSERT_TRUE(QDir(dir.path()).mkdir(".~1.a.jpg"));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path(".~2.a.jpg")));  // a dangling link takes its name too
    EXPECT_EQ(fso.FreeTempName(dir.path(), "a.jpg"), ".~3.a.jpg");
    // Numbers are taken per file name, so those used up for a.jpg do not matter to b.jpg.
    EXPECT_EQ(fso.FreeTempName(dir.path(), "b.jpg"), ".~0.b.jpg");

    // 0 to 2 are already taken by a file, a folder and a link; filling 3 to kTempNameTries - 1
    // leaves no number to try.
    for (int i = 3; i < fs::FileSystemObject::kTempNameTries; ++i)
        Put(QStringLiteral(".~%1.a.jpg").arg(i), "");
    EXPECT_THROW(fso.FreeTempName(dir.path(), "a.jpg"), fs::FileError);
}

TEST_F(FileSystemObjectTest, ACopyThatFailsPartWayLeavesNoPartOfANewFile)
{
    Put("src", kLarge);
    {
        FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.Active());
        // No "copy" exists yet, so this failure comes from the size limit and not from a taken
        // target name.
        EXPECT_THROW(fso.CopyFile(Path("src"), Path("copy"), false), fs::FileError);
    }
    EXPECT_EQ(Listing(), QStringList{"src=" + kLargeText});
    // A refused copy onto an existing file leaves that file alone.
    Put("copy", "mine");
    // The limit is gone by now: what refuses this copy is the existing target, with false as the
    // last argument.
    EXPECT_THROW(fso.CopyFile(Path("src"), Path("copy"), false), fs::FileError);
    EXPECT_EQ(fso.ReadAllLines(Path("copy")), QStringList{"mine"});
}

}  // namespace
