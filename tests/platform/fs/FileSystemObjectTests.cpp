#include "platform/fs/FileSystemObject.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ListedFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Qt texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class FileSystemObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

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
const QString kLargeText = QStringLiteral("<%1 bytes>").arg(kLarge.size());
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
        const QString folder = QStringLiteral("case%1").arg(i++);
        ASSERT_NO_FATAL_FAILURE(Make(folder, c.before));
        bool failed = false;
        {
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
    {
        fs::StagedCopy copy(Path("src"), Path("tgt"));
        EXPECT_EQ(Listing(), (QStringList{".~0.tgt=new", "src=new", "tgt=old"}));
        EXPECT_EQ(copy.Path(), Path(".~0.tgt"));
    }
    EXPECT_EQ(Listing(), (QStringList{"src=new", "tgt=old"}));  // dropped without a trace

    Put(".~0.tgt", "someone else's");
    {
        fs::StagedCopy copy(Path("src"), Path("tgt"));
        EXPECT_EQ(copy.Path(), Path(".~1.tgt"));
        copy.PutInPlace();
    }
    EXPECT_EQ(Listing(), (QStringList{".~0.tgt=someone else's", "src=new", "tgt=new"}));
}

TEST_F(FileSystemObjectTest, FreeTempNameSkipsEveryTakenNameAndGivesUp)
{
    Put(".~0.a.jpg", "file");
    ASSERT_TRUE(QDir(dir.path()).mkdir(".~1.a.jpg"));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path(".~2.a.jpg")));  // a dangling link takes its name too
    EXPECT_EQ(fso.FreeTempName(dir.path(), "a.jpg"), ".~3.a.jpg");
    EXPECT_EQ(fso.FreeTempName(dir.path(), "b.jpg"), ".~0.b.jpg");

    for (int i = 3; i < fs::FileSystemObject::kTempNameTries; ++i)
        Put(QStringLiteral(".~%1.a.jpg").arg(i), "");
    EXPECT_THROW(fso.FreeTempName(dir.path(), "a.jpg"), fs::FileError);
    Put("a.jpg", "old");
    Put("src", "new");
    EXPECT_THROW(fso.ReplaceFileByCopy(Path("src"), Path("a.jpg")), fs::FileError);
    EXPECT_EQ(fso.ReadAllLines(Path("a.jpg")), QStringList{"old"});
}

TEST_F(FileSystemObjectTest, ACopyThatFailsPartWayLeavesNoPartOfANewFile)
{
    Put("src", kLarge);
    {
        FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.Active());
        EXPECT_THROW(fso.CopyFile(Path("src"), Path("copy"), false), fs::FileError);
    }
    EXPECT_EQ(Listing(), QStringList{"src=" + kLargeText});
    // A refused copy onto an existing file leaves that file alone.
    Put("copy", "mine");
    EXPECT_THROW(fso.CopyFile(Path("src"), Path("copy"), false), fs::FileError);
    EXPECT_EQ(fso.ReadAllLines(Path("copy")), QStringList{"mine"});
}

}  // namespace
