// The zip library Kessik over libzip: folders packed relative to their parent with UTF-8 names,
// symbolic links left out, failures that leave no partial archive and keep an older one, and an
// extraction that refuses entries leading outside its folder. Archives are listed by Python's zipfile.

#include "outside/kessik/Kessik.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "name flagbits" per entry, in archive order, by Python's zipfile.
QStringList Listing(const QString& archive)
{
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                             "    sys.stdout.buffer.write((i.filename + ' ' + str(i.flag_bits & 0x800) + '\\n').encode('utf-8'))\n",
                             archive});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A zip with the one entry of that name, written by Python.
void ZipWithEntry(const QString& archive, const QString& name)
{
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr(sys.argv[2], b'x')\n",
                             archive, name});
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// Every name in the folder, hidden ones too.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs a Python script with the arguments; the test fails on a non-zero exit.
void Python(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start("python3", QStringList{"-c", script} + arguments);
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// A zip of the entries, written by Python: "name" a file of a few bytes, "name/" a folder, "name -> to"
// a symbolic link (Unix attributes) to "to", "name =N" a file of N zero bytes (deflated).
void ZipWithEntries(const QString& archive, const QStringList& entries)
{
    Python("import sys, zipfile\n"
           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:\n"
           "    for e in sys.argv[2:]:\n"
           "        if ' -> ' in e:\n"
           "            name, to = e.split(' -> ')\n"
           "            i = zipfile.ZipInfo(name)\n"
           "            i.create_system = 3\n"
           "            i.external_attr = 0o120777 << 16\n"
           "            z.writestr(i, to)\n"
           "        elif ' =' in e:\n"
           "            name, size = e.split(' =')\n"
           "            with z.open(name, 'w', force_zip64=True) as f:\n"
           "                chunk = bytes(1 << 20)\n"
           "                left = int(size)\n"
           "                while left > 0:\n"
           "                    f.write(chunk[:min(left, len(chunk))])\n"
           "                    left -= len(chunk)\n"
           "        else:\n"
           "            z.writestr(e, b'' if e.endswith('/') else b'bytes')\n",
           QStringList{archive} + entries);
}

class KessikTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        ASSERT_TRUE(QDir().mkpath(root + "/W/P/Image/현장사진"));
        WriteFile(root + "/W/P/P.mdb", QByteArray(70000, 'm'));
        WriteFile(root + "/W/P/P.xml", "<x/>");
        WriteFile(root + "/W/P/Image/현장사진/사진 1.jpg", QByteArray("\xff\xd8 photo", 8));
    }
    QByteArray Path(const QString& relative) const { return (root + "/" + relative).toUtf8(); }

    QTemporaryDir dir;
    QString root;
};

TEST_F(KessikTest, FolderIsPackedRelativeToItsParentWithUtf8NamesAndExtractsIdentical)
{
    ASSERT_TRUE(QFile::link(root + "/W/P/P.mdb", root + "/W/P/link.mdb"));
    ASSERT_EQ(ArchiveNew(Path("W/P.zip")), 1) << ArchiveLastError();
    ASSERT_EQ(AddFolder(Path("W/P")), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    EXPECT_STREQ(ArchiveLastError(), "");

    // Directories end in "/"; the Korean names carry the UTF-8 flag (bit 11); the link is left out.
    EXPECT_EQ(Listing(root + "/W/P.zip"),
              QStringList({"P/ 0", "P/Image/ 0", "P/Image/현장사진/ 2048", "P/Image/현장사진/사진 1.jpg 2048", "P/P.mdb 0",
                           "P/P.xml 0"}));

    ASSERT_EQ(ArchiveOpen(Path("W/P.zip")), 1) << ArchiveLastError();
    ASSERT_EQ(Extract(Path("out")), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    for (const char* file : {"P/P.mdb", "P/P.xml", "P/Image/현장사진/사진 1.jpg"})
        EXPECT_EQ(ReadFile(root + "/out/" + QString::fromUtf8(file)), ReadFile(root + "/W/" + QString::fromUtf8(file))) << file;
    EXPECT_FALSE(QFileInfo::exists(root + "/out/P/link.mdb"));
}

// An entry taken out before the close is not written; a name the archive does not hold is no failure;
// an existing archive opened again loses the entry taken out.
TEST_F(KessikTest, DeleteEntryLeavesTheEntryOutOfTheArchive)
{
    WriteFile(root + "/W/P/P.mdb.lock", "1234\nBorvaneEditer\nhost\n");
    ASSERT_EQ(ArchiveNew(Path("W/P.zip")), 1) << ArchiveLastError();
    ASSERT_EQ(AddFolder(Path("W/P")), 1) << ArchiveLastError();
    ASSERT_EQ(DeleteEntry("P/P.mdb.lock"), 1) << ArchiveLastError();
    ASSERT_EQ(DeleteEntry("P/none.lock"), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    EXPECT_EQ(Listing(root + "/W/P.zip"),
              QStringList({"P/ 0", "P/Image/ 0", "P/Image/현장사진/ 2048", "P/Image/현장사진/사진 1.jpg 2048", "P/P.mdb 0",
                           "P/P.xml 0"}));

    ASSERT_EQ(ArchiveOpen(Path("W/P.zip")), 1) << ArchiveLastError();
    ASSERT_EQ(DeleteEntry("P/P.xml"), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    EXPECT_EQ(Listing(root + "/W/P.zip"),
              QStringList({"P/ 0", "P/Image/ 0", "P/Image/현장사진/ 2048", "P/Image/현장사진/사진 1.jpg 2048", "P/P.mdb 0"}));

    // Nothing current, or no name: a failure with its reason.
    EXPECT_EQ(DeleteEntry("P/P.mdb"), 0);
    EXPECT_STREQ(ArchiveLastError(), "No archive is open.");
    ASSERT_EQ(ArchiveOpen(Path("W/P.zip")), 1) << ArchiveLastError();
    EXPECT_EQ(DeleteEntry(""), 0);
    EXPECT_STRNE(ArchiveLastError(), "");
    EXPECT_EQ(ArchiveClose(), 0);  // the failure discarded the archive
}

TEST_F(KessikTest, AddFileTakesTheNameAlone)
{
    ASSERT_EQ(ArchiveNew(Path("one.zip")), 1);
    ASSERT_EQ(AddFile(Path("W/P/P.xml")), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    EXPECT_EQ(Listing(root + "/one.zip"), QStringList({"P.xml 0"}));
}

TEST_F(KessikTest, FailuresLeaveNoPartialArchiveAndKeepTheOlderOne)
{
    WriteFile(root + "/W/P.zip", "older archive");
    struct Case {
        const char* what;
        std::function<int32_t()> step;
    };
    const std::vector<Case> cases{
        {"missing folder", [this] { return AddFolder(Path("W/none")); }},
        {"a file is no folder", [this] { return AddFolder(Path("W/P/P.xml")); }},
        {"missing file", [this] { return AddFile(Path("W/P/none.txt")); }},
        {"a folder is no file", [this] { return AddFile(Path("W/P")); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ArchiveNew(Path("W/P.zip")), 1) << c.what;
        EXPECT_EQ(c.step(), 0) << c.what;
        EXPECT_STRNE(ArchiveLastError(), "") << c.what;
        // The failure discarded the archive: there is nothing to close.
        EXPECT_EQ(ArchiveClose(), 0) << c.what;
        EXPECT_EQ(ReadFile(root + "/W/P.zip"), "older archive") << c.what;
    }
    // Nothing current: every step fails with a reason.
    EXPECT_EQ(AddFolder(Path("W/P")), 0);
    EXPECT_STREQ(ArchiveLastError(), "No archive is open.");
    EXPECT_EQ(Extract(Path("out")), 0);
    EXPECT_EQ(ArchiveNew(nullptr), 0);
    EXPECT_EQ(ArchiveOpen(Path("W/none.zip")), 0);
    EXPECT_EQ(ArchiveOpen(Path("W/P/P.xml")), 0);
}

TEST_F(KessikTest, AnUnwritableFolderFailsAtTheCloseWithoutAFile)
{
    // A folder without write permission, or (for a user whom permissions do not stop) /proc.
    ASSERT_TRUE(QDir().mkpath(root + "/locked"));
    QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner);
    const bool lockedHolds = !QFile(root + "/locked/probe").open(QIODevice::WriteOnly);
    const QString folder = lockedHolds ? root + "/locked" : QStringLiteral("/proc");
    ASSERT_EQ(ArchiveNew((folder + "/borvane-P.zip").toUtf8()), 1) << ArchiveLastError();
    ASSERT_EQ(AddFolder(Path("W/P")), 1) << ArchiveLastError();
    EXPECT_EQ(ArchiveClose(), 0);
    EXPECT_NE(QString::fromUtf8(ArchiveLastError()).indexOf("borvane-P.zip"), -1) << ArchiveLastError();
    EXPECT_FALSE(QFileInfo::exists(folder + "/borvane-P.zip"));
    QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!lockedHolds)
        QFile::remove(root + "/locked/probe");
    EXPECT_TRUE(QDir(root + "/locked").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(KessikTest, AnArchiveWithoutEntriesIsNotWritten)
{
    WriteFile(root + "/W/P.zip", "older archive");
    ASSERT_EQ(ArchiveNew(Path("W/P.zip")), 1);
    EXPECT_EQ(ArchiveClose(), 0);
    EXPECT_EQ(ReadFile(root + "/W/P.zip"), "older archive");
}

TEST_F(KessikTest, ExtractRefusesEntriesLeadingOutsideItsFolder)
{
    for (const char* name : {"../evil.txt", "a/../../evil.txt", "/tmp/evil.txt", "a\\..\\evil.txt"}) {
        const QString archive = root + "/bad.zip";
        QFile::remove(archive);
        ASSERT_NO_FATAL_FAILURE(ZipWithEntry(archive, QString::fromUtf8(name)));
        ASSERT_EQ(ArchiveOpen(archive.toUtf8()), 1) << name << ArchiveLastError();
        EXPECT_EQ(Extract(Path("out/inner")), 0) << name;
        EXPECT_NE(QString::fromUtf8(ArchiveLastError()).indexOf("outside"), -1) << name;
        ArchiveClose();
        EXPECT_FALSE(QFileInfo::exists(root + "/out/evil.txt")) << name;
        EXPECT_FALSE(QFileInfo::exists(root + "/evil.txt")) << name;
        EXPECT_TRUE(QDir(root + "/out/inner").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << name;
    }
}

// Every refusal of an extraction comes before anything is written: the folder is not even made.
TEST_F(KessikTest, ExtractRefusesLinksAndClashesBeforeWritingAnything)
{
    ASSERT_TRUE(QDir().mkpath(root + "/busy"));
    WriteFile(root + "/busy/a", "a file of the folder");
    struct Case {
        const char* what;
        QStringList entries;
        QString folder;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"a link, then an entry beneath it", {"first.txt", "link -> /etc", "link/passwd"}, "out", "symbolic link"},
        {"a link alone", {"first.txt", "link -> first.txt"}, "out", "symbolic link"},
        {"a file, then a folder of that name", {"a", "a/b"}, "out", "both a file and a folder"},
        {"a folder entry and a file of its name", {"a/", "a"}, "out", "both a file and a folder"},
        {"an entry beneath a file already there", {"first.txt", "a/b"}, "busy", "needs a folder"},
    };
    for (const Case& c : cases) {
        const QString archive = root + "/clash.zip";
        QFile::remove(archive);
        ASSERT_NO_FATAL_FAILURE(ZipWithEntries(archive, c.entries));
        ASSERT_EQ(ArchiveOpen(archive.toUtf8()), 1) << c.what << ArchiveLastError();
        EXPECT_EQ(Extract(Path(c.folder)), 0) << c.what;
        const QString error = QString::fromUtf8(ArchiveLastError());
        EXPECT_TRUE(error.contains(c.reason) && error.contains("nothing was extracted")) << c.what << ": " << error.toStdString();
        ArchiveClose();
        if (c.folder == "out") {
            EXPECT_FALSE(QFileInfo::exists(root + "/out")) << c.what;
        }
        EXPECT_EQ(Names(root + "/busy"), QStringList{"a"}) << c.what;
        EXPECT_EQ(ReadFile(root + "/busy/a"), "a file of the folder") << c.what;
    }
}

// An archive that unpacks to more than the limit, or than the disk has free, is refused before a byte
// is written: a small archive of repeated bytes cannot fill the disk.
TEST_F(KessikTest, ExtractRefusesMoreThanTheLimitOrTheFreeSpace)
{
    const QString bomb = root + "/bomb.zip";
    ASSERT_NO_FATAL_FAILURE(ZipWithEntries(bomb, {"small.txt", "zeros.bin =" + QString::number(DefaultExtractLimit + 1)}));
    EXPECT_LT(QFileInfo(bomb).size(), 4 << 20);
    ASSERT_EQ(ArchiveOpen(bomb.toUtf8()), 1) << ArchiveLastError();
    EXPECT_EQ(Extract(Path("out")), 0);
    EXPECT_NE(QString::fromUtf8(ArchiveLastError()).indexOf("more than the extraction limit of 536870912 bytes"), -1)
        << ArchiveLastError();
    ArchiveClose();
    EXPECT_FALSE(QFileInfo::exists(root + "/out"));

    // The limit is a setting: a lower one refuses a smaller archive, one as large lets it through.
    const QString small = root + "/small.zip";
    ASSERT_NO_FATAL_FAILURE(ZipWithEntries(small, {"one.bin =1000", "two.bin =1000"}));
    ASSERT_EQ(SetExtractLimit(1999), 1);
    ASSERT_EQ(ArchiveOpen(small.toUtf8()), 1) << ArchiveLastError();
    EXPECT_EQ(Extract(Path("out")), 0);
    EXPECT_NE(QString::fromUtf8(ArchiveLastError()).indexOf("2000 bytes, more than the extraction limit of 1999"), -1)
        << ArchiveLastError();
    ArchiveClose();
    EXPECT_FALSE(QFileInfo::exists(root + "/out"));
    ASSERT_EQ(SetExtractLimit(2000), 1);
    ASSERT_EQ(ArchiveOpen(small.toUtf8()), 1) << ArchiveLastError();
    EXPECT_EQ(Extract(Path("out")), 1) << ArchiveLastError();
    ArchiveClose();
    EXPECT_EQ(QFileInfo(root + "/out/two.bin").size(), 1000);

    // Entries that say they unpack to more than the disk holds free (each 3.75 GiB of one byte deflated).
    ASSERT_EQ(SetExtractLimit(UINT64_MAX), 1);
    const QStorageInfo disk(root);
    const qint64 entries = disk.bytesAvailable() / 0xF0000000LL + 2;
    const QString large = root + "/large.zip";
    ASSERT_NO_FATAL_FAILURE(Python(
        "import struct, sys, zlib\n"
        "data = zlib.compressobj(9, zlib.DEFLATED, -15)\n"
        "packed = data.compress(b'x') + data.flush()\n"
        "crc, size = zlib.crc32(b'x'), 0xF0000000\n"
        "local, central = b'', b''\n"
        "for i in range(int(sys.argv[2])):\n"
        "    name = b'part%d.bin' % i\n"
        "    offset = len(local)\n"
        "    local += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0x21, crc, len(packed), size, len(name), 0) + name + packed\n"
        "    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0x21, crc, len(packed), size, len(name), 0, 0, 0, 0, 0, offset) + name\n"
        "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, int(sys.argv[2]), int(sys.argv[2]), len(central), len(local), 0)\n"
        "open(sys.argv[1], 'wb').write(local + central + end)\n",
        {large, QString::number(entries)}));
    ASSERT_EQ(ArchiveOpen(large.toUtf8()), 1) << ArchiveLastError();
    EXPECT_EQ(Extract(Path("huge")), 0);
    EXPECT_NE(QString::fromUtf8(ArchiveLastError()).indexOf("bytes free for"), -1) << ArchiveLastError();
    ArchiveClose();
    EXPECT_FALSE(QFileInfo::exists(root + "/huge"));
    SetExtractLimit(0);
}

}  // namespace

namespace {


// A full disk while an entry is extracted over an older file leaves that file whole, no temporary file
// beside it, and an error that names the file and the reason.
TEST_F(KessikTest, AFullDiskDuringAnExtractionKeepsTheOlderFile)
{
    ASSERT_EQ(ArchiveNew(Path("W/P.zip")), 1) << ArchiveLastError();
    ASSERT_EQ(AddFolder(Path("W/P")), 1) << ArchiveLastError();
    ASSERT_EQ(ArchiveClose(), 1) << ArchiveLastError();
    ASSERT_TRUE(QDir().mkpath(root + "/out/P"));
    WriteFile(root + "/out/P/P.mdb", "old database");

    ASSERT_EQ(ArchiveOpen(Path("W/P.zip")), 1) << ArchiveLastError();
    int32_t extracted = -1;
    {
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.Active());
        extracted = Extract(Path("out"));
    }
    const QString error = QString::fromUtf8(ArchiveLastError());
    ArchiveClose();
    EXPECT_EQ(extracted, 0);
    EXPECT_NE(error.indexOf("P.mdb"), -1) << error.toStdString();
    EXPECT_NE(error.indexOf(QString::fromLocal8Bit(std::strerror(EFBIG))), -1) << error.toStdString();
    EXPECT_EQ(ReadFile(root + "/out/P/P.mdb"), "old database");
    EXPECT_FALSE(Names(root + "/out/P").join(' ').contains("P.mdb.")) << Names(root + "/out/P").join(' ').toStdString();
}

}  // namespace
