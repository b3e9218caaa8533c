// Files read by records: every read checked against the size seen at opening, reads that cross the
// reader's window, and the files it refuses (no regular file, past the cap) at once.
#include "maplib/io/RecordFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Test bytes whose value depends on their place. The product alone repeats every 256 bytes; the
// quotient shifts it by one every 251, so byte 0 is 0 but byte 256 is 1, and data read from a
// wrong offset does not pass as the right data.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// Puts the bytes in a file of the test's folder and returns its path. The stream is a temporary,
// closed at the end of its statement, so the file is complete before anyone opens the path.
std::string Write(const QTemporaryDir& dir, const char* name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(RecordFile, ReadsAnywhereInTheFileGiveTheFilesBytes)
{
    QTemporaryDir dir;
    // Larger than the reader's window, so that reads land in, across and beyond windows.
    const auto bytes = Pattern((std::size_t{3} << 20) + 777);
    const auto file = io::RecordFile::Open(Write(dir, "records.bin", bytes));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), bytes.size());
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 4000);
    std::vector<std::uint8_t> read;
    std::uint64_t sequential = 0;
    for (int i = 0; i < 2000; ++i) {
        // Every other read walks the file from its start, as a reader of consecutive records does.
        const std::size_t offset = i % 2 ? at(random) : sequential;
        // Clipped to what is left, so each read fits: ten bytes before the end, the count is at
        // most ten.
        const std::size_t count = std::min(length(random), bytes.size() - offset);
        read.assign(count, 0);
        ASSERT_TRUE(file->ReadAt(offset, read.data(), count)) << offset << " " << count;
        ASSERT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset))) << offset;
        // The remainder keeps the next offset below the file size, so the subtraction above cannot
        // wrap.
        sequential = (sequential + count) % bytes.size();
    }
    // A read as large as the file goes past the window.
    read.assign(bytes.size(), 0);
    ASSERT_TRUE(file->ReadAt(0, read.data(), read.size()));
    EXPECT_EQ(read, bytes);
}

TEST(RecordFile, ReadsPastTheEndAreRefused)
{
    QTemporaryDir dir;
    const auto bytes = Pattern(1000);
    const auto file = io::RecordFile::Open(Write(dir, "short.bin", bytes));
    ASSERT_TRUE(file);
    struct Case {
        std::uint64_t offset;
        std::size_t count;
        bool fits;
    };
    // An empty read right at the end still fits. The huge values catch a check that adds offset
    // and count: UINT64_MAX - 2 plus 8 wraps to 5, which would look like a place inside the file.
    const Case cases[] = {
        {0, 1000, true},     {999, 1, true},        {1000, 0, true},          {1000, 1, false},
        {990, 11, false},    {5000, 4, false},      {UINT64_MAX, 1, false},   {UINT64_MAX - 2, 8, false},
        {1, SIZE_MAX, false},
    };
    // As large as the biggest read that fits; a refused count such as SIZE_MAX must not reach it.
    std::uint8_t target[1000];
    for (const Case& c : cases) {
        EXPECT_EQ(file->Holds(c.offset, c.count), c.fits) << c.offset << " " << c.count;
        // Reads that do not fit are refused before anything is written to the target.
        EXPECT_EQ(file->ReadAt(c.offset, target, c.count), c.fits) << c.offset << " " << c.count;
    }
    // A reader with no file refuses even an empty read, unlike an open one.
    EXPECT_FALSE(io::RecordFile().ReadAt(0, target, 0));
}

TEST(RecordFile, AFileThatShrankAfterOpeningFailsTheReadsItNoLongerHolds)
{
    QTemporaryDir dir;
    const auto bytes = Pattern(std::size_t{3} << 20);
    const std::string path = Write(dir, "shrinking.bin", bytes);
    const auto file = io::RecordFile::Open(path);
    ASSERT_TRUE(file);
    // Halves the file under the open reader. The reads below would all have fitted the size at
    // opening, so only the reading itself can find the bytes gone.
    std::filesystem::resize_file(path, bytes.size() / 2);
    std::vector<std::uint8_t> read(100);
    EXPECT_TRUE(file->ReadAt(10, read.data(), read.size()));
    EXPECT_FALSE(file->ReadAt(bytes.size() - 100, read.data(), read.size()));
    // Straddles the new end: 50 of the 100 bytes still exist, and a partial read counts as a
    // failure.
    EXPECT_FALSE(file->ReadAt(bytes.size() / 2 - 50, read.data(), read.size()));
}

TEST(RecordFile, FilesItCannotReadAreRefusedAtOnceWithTheirReason)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString();
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here, so a
    // reader without its own check would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = Write(dir, "sparse.bin", Pattern(10));
    // Grows the file by a hole, one byte past the cap, without writing that much data.
    std::filesystem::resize_file(sparse, MaxWholeFileBytes + 1);
    const std::string small = Write(dir, "small.bin", Pattern(10));
    struct Case {
        std::string path;
        std::uint64_t cap;
        bool tooLarge;
        std::string reason;
    };
    const Case cases[] = {
        {dir.filePath("missing").toStdString(), MaxWholeFileBytes, false, "No such file"},
        {dir.path().toStdString(), MaxWholeFileBytes, false, "no regular file"},
        {fifo, MaxWholeFileBytes, false, "no regular file"},
        {sparse, MaxWholeFileBytes, true, "larger than " + std::to_string(MaxWholeFileBytes) + " bytes"},
        {small, 9, true, "larger than 9 bytes"},
    };
    for (const Case& c : cases) {
        WholeFileRefusal why;
        EXPECT_FALSE(io::RecordFile::Open(c.path, c.cap, &why)) << c.path;
        EXPECT_EQ(why.tooLarge, c.tooLarge) << c.path;
        // A search limited to position 0 is a prefix test: the reason must start with the path.
        EXPECT_EQ(why.reason.rfind(c.path + ": ", 0), 0u) << why.reason;
        EXPECT_NE(why.reason.find(c.reason), std::string::npos) << why.reason;
    }
    // The cap is inclusive: ten bytes pass a cap of 10 and were refused above at 9.
    EXPECT_TRUE(io::RecordFile::Open(small, 10));
}

}  // namespace
