#include "maplib/formats/shape/CDBFFile.h"

#include "platform/gdi/CodePage.h"
#include "tests/support/ScriptedInteraction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "maplib/io/WholeFile.h"

#include <filesystem>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Field {
    std::string name;
    char type;
    int length;
};

void Put16(std::string& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A table of the given fields and records (each record the field bytes after the deletion flag);
// extraDescriptorBytes lengthens the header past the descriptors.
std::string Table(const std::vector<Field>& fields, const std::vector<std::string>& records, int extraHeader = 1,
                  std::uint32_t count = 0xFFFFFFFF)
{
    int recordLength = 1;
    for (const auto& f : fields)
        recordLength += f.length;
    std::string bytes(32, '\0');
    bytes[0] = 3;
    const std::uint32_t n = count == 0xFFFFFFFF ? static_cast<std::uint32_t>(records.size()) : count;
    std::memcpy(bytes.data() + 4, &n, 4);
    Put16(bytes, 8, 32 + 32 * static_cast<int>(fields.size()) + extraHeader);
    Put16(bytes, 10, recordLength);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), f.name.data(), std::min<std::size_t>(f.name.size(), 11));
        d[11] = f.type;
        d[16] = static_cast<char>(f.length);
        bytes += d;
    }
    bytes += '\x0D';
    for (const auto& r : records) {
        std::string record = r;
        record.resize(static_cast<std::size_t>(recordLength), ' ');
        bytes += record;
    }
    bytes += '\x1A';
    return bytes;
}

class DbfTable : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Value(CDBFFile& table, int field)
    {
        std::string value;
        table.GetFieldValue(field, value);
        return value;
    }
    QTemporaryDir dir;
};

TEST_F(DbfTable, ValuesByTypeFollowTheirRules)
{
    double three = 3.5;
    std::string binary(8, '\0');
    std::memcpy(binary.data(), &three, 8);
    struct Case {
        Field field;
        std::string bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"L", 'L', 1}, "?", "FALSE"},     {{"L", 'L', 1}, " ", "FALSE"},   {{"L", 'L', 1}, "y", "TRUE"},
        {{"L", 'L', 1}, "1", "ERROR"},     {{"D", '8', 8}, binary, "3.500000"},
        {{"N", 'N', 8}, "   12.50", "   12.50"},                            {{"C", 'C', 5}, "abc  ", "abc"},
        {{"I", '4', 4}, std::string("\xFE\xFF\xFF\xFF", 4), "-2"},         {{"S", '2', 2}, std::string("\x07\x00", 2), "7"},
        {{"X", 'Q', 2}, "ab", "ERROR"},
    };
    for (const auto& c : cases) {
        CDBFFile table;
        ASSERT_EQ(table.Open(Write("t.dbf", Table({c.field}, {" " + c.bytes})).c_str()), 1);
        EXPECT_EQ(Value(table, 0), c.expected) << c.field.type << " " << c.bytes;
    }
}

TEST_F(DbfTable, HeaderLengthDecidesTheFieldsAndWhereRecordsStart)
{
    CDBFFile table;
    ASSERT_EQ(table.Open(Write("a.dbf", Table({{"A", 'C', 3}, {"B", 'C', 2}}, {" abcde"})).c_str()), 1);
    EXPECT_EQ(table.GetFieldCount(), 2);
    EXPECT_EQ(Value(table, 0), "abc");
    EXPECT_EQ(Value(table, 1), "de");
    // 32 more header bytes: one more (empty-named) descriptor read from where the terminator stood.
    std::string bytes = Table({{"A", 'C', 3}, {"B", 'C', 2}}, {" abcde"}, 33);
    bytes.insert(32 + 64, std::string(32, '\0'));
    ASSERT_EQ(table.Open(Write("b.dbf", bytes).c_str()), 1);
    EXPECT_EQ(table.GetFieldCount(), 3);
    EXPECT_EQ(Value(table, 0), "abc");
}

TEST_F(DbfTable, FieldsByNameAndNoCurrentRecord)
{
    CDBFFile table;
    ASSERT_EQ(table.Open(Write("n.dbf", Table({{"ID", 'N', 3}, {"NAME", 'C', 4}}, {"   1kim ", "   2lee "})).c_str()), 1);
    EXPECT_EQ(table.GetFieldPosition(" name "), 1);
    EXPECT_EQ(table.GetFieldPosition("nothing"), -1);
    std::string value;
    table.GetFieldValue("nothing", value);
    EXPECT_EQ(value, "ERROR");
    EXPECT_EQ(Value(table, -1), "ERROR");
    table.Move(1);
    table.GetFieldValue(" name ", value);
    EXPECT_EQ(value, "lee");
    table.Move(-1);
    EXPECT_EQ(Value(table, 0), "");
    EXPECT_EQ(table.GetValuePtr(0), nullptr);
    table.Move(2);  // past the end: no current record rather than bytes beyond the table
    EXPECT_EQ(table.GetCurrentRecordIndex(), -1);
    EXPECT_EQ(Value(table, 1), "");
}

TEST_F(DbfTable, DeletedRecordsReadEmptyAndKeepTheirNumbers)
{
    CDBFFile table;
    ASSERT_EQ(table.Open(Write("d.dbf", Table({{"NAME", 'C', 3}}, {" aaa", "*bbb", " ccc"})).c_str()), 1);
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_TRUE(table.IsDeleted(1));
    EXPECT_FALSE(table.IsDeleted(2));
    table.Move(1);
    EXPECT_EQ(Value(table, 0), "");
    table.Move(2);
    EXPECT_EQ(Value(table, 0), "ccc");
}

TEST_F(DbfTable, KoreanTextComesOutInUtf8FromTheCodePageTheCpgNames)
{
    const std::string korean = "\xEA\xB0\x80\xEB\x82\x98";  // 가나
    const std::string cp949 = gdi::Utf8ToCp949(korean);
    CDBFFile table;
    ASSERT_EQ(table.Open(Write("k.dbf", Table({{"NAME", 'C', 6}}, {" " + cp949})).c_str()), 1);
    EXPECT_EQ(Value(table, 0), korean);
    Write("u.CPG", "UTF-8\n");
    ASSERT_EQ(table.Open(Write("u.dbf", Table({{"NAME", 'C', 6}}, {" " + korean})).c_str()), 1);
    EXPECT_EQ(Value(table, 0), korean);
    Write("e.cpg", "EUC-KR");
    ASSERT_EQ(table.Open(Write("e.dbf", Table({{"NAME", 'C', 6}}, {" " + cp949})).c_str()), 1);
    EXPECT_EQ(Value(table, 0), korean);
}

TEST_F(DbfTable, UnsupportedTypesSayItOncePerField)
{
    auto scripted = ScriptedInteraction::Install();
    scripted->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    CDBFFile table;
    const std::string path = Write("m.dbf", Table({{"M", 'M', 10}, {"B", 'B', 10}}, {" 0000000001000000000"}));
    ASSERT_EQ(table.Open(path.c_str()), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Value(table, 0), "ERROR");
        EXPECT_EQ(Value(table, 1), "ERROR");
    }
    // Each names the table and the record it was read from.
    const QString where = QString::fromStdString("\n(" + path + ", record 0)");
    EXPECT_EQ(scripted->Messages(), (std::vector<QString>{QStringLiteral("Memo field is not supported..!") + where,
                                                          QStringLiteral("Binary field is not supported..!") + where}));
}

TEST_F(DbfTable, TablesThatDoNotFitAreRefusedAndTheOldOneKept)
{
    const std::string good = Table({{"NAME", 'C', 3}}, {" abc"});
    std::string shortRecords = Table({{"NAME", 'C', 3}}, {" abc"}, 1, 5);
    std::string fieldsPastRecord = good;
    fieldsPastRecord[32 + 16] = 9;  // the field runs past the 4-byte record
    std::string hugeHeader = good;
    Put16(hugeHeader, 8, 30000);
    std::string negativeRecord = good;
    Put16(negativeRecord, 10, -4);
    const std::vector<std::string> bad = {good.substr(0, 20), shortRecords, fieldsPastRecord, hugeHeader, negativeRecord};
    // The offset each is refused at: the header, the end of the whole records, the descriptors, the
    // descriptors, the record length.
    const std::vector<std::size_t> refusedAt = {0, 69, 32, 32, 10};

    auto scripted = ScriptedInteraction::Install();
    CDBFFile table;
    ASSERT_EQ(table.Open(Write("good.dbf", good).c_str()), 1);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        scripted->AnswerMsgBox(forms::vbOK);
        const std::string path = Write("bad.dbf", bad[i]);
        EXPECT_EQ(table.Open(path.c_str()), 0) << i;
        EXPECT_EQ(scripted->Messages().back(), QString::fromStdString(path) + QStringLiteral(" 파일을 오픈할 수 없습니다.(PATH 2)") +
                                                   QString::fromStdString("\n(offset " + std::to_string(refusedAt[i]) + ")"));
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(Value(table, 0), "abc");
    }
    // A table that cannot be opened keeps the reader's words and says why on a line of its own: a
    // missing file, one past the reader's cap (sparse: no disk taken), a FIFO (which would block an
    // open) and a device are refused at once, the table read before kept.
    const std::string missing = dir.filePath("missing.dbf").toStdString();
    const std::string huge = Write("huge.dbf", good);
    std::filesystem::resize_file(huge, MaxWholeFileBytes + 1);
    const std::string fifo = dir.filePath("pipe.dbf").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases{
        {missing, "No such file or directory"},
        {huge, "larger than " + std::to_string(MaxWholeFileBytes) + " bytes"},
        {fifo, "no regular file"},
        {"/dev/zero", "no regular file"},
    };
    for (const Case& c : cases) {
        scripted->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(table.Open(c.path.c_str()), 0) << c.path;
        EXPECT_EQ(scripted->Messages().back(), QString::fromStdString(c.path + " 파일을 오픈할 수 없습니다.(PATH 1)\n" +
                                                                       c.path + ": " + c.reason));
        EXPECT_EQ(table.GetCount(), 1) << c.path;
        EXPECT_EQ(table.GetFileName(), dir.filePath("good.dbf").toStdString()) << c.path;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

TEST_F(DbfTable, CopiesShareTheImageAndOutliveTheSource)
{
    CDBFFile copy;
    {
        CDBFFile table;
        ASSERT_EQ(table.Open(Write("c.dbf", Table({{"NAME", 'C', 3}}, {" abc", " def"})).c_str()), 1);
        table.Move(1);
        copy = table;
    }
    EXPECT_EQ(Value(copy, 0), "def");
}

}  // namespace

namespace {

// A table larger than the reader keeps in memory at once: records are read from the file as they are
// made current, and a record the file no longer holds (it was cut after opening) is reported with the
// file, the record and its offset, leaving no current record; the records still there read on.
TEST_F(DbfTable, RecordsAreReadAsNeededAndACutRecordIsReportedWithItsPlace)
{
    const int records = 12000;
    std::vector<std::string> rows;
    for (int i = 0; i < records; ++i)
        rows.push_back(" " + std::to_string(i));
    const std::string bytes = Table({{"NAME", 'C', 200}}, rows);
    const std::string path = Write("long.dbf", bytes);
    auto scripted = ScriptedInteraction::Install();
    CDBFFile table;
    ASSERT_EQ(table.Open(path.c_str()), 1);
    ASSERT_EQ(table.GetCount(), records);
    // Cut the file in the middle of its last record.
    const std::size_t first = 32 + 32 + 1;
    const std::size_t lastAt = first + 201u * (records - 1);
    std::filesystem::resize_file(path, lastAt + 100);

    table.Move(records - 2);
    EXPECT_EQ(Value(table, 0), std::to_string(records - 2));
    scripted->AnswerMsgBox(forms::vbOK);
    table.Move(records - 1);
    EXPECT_EQ(table.GetCurrentRecordIndex(), -1);
    EXPECT_EQ(Value(table, 0), "");
    ASSERT_FALSE(scripted->Messages().empty());
    const std::string message = scripted->Messages().back().toStdString();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("record " + std::to_string(records - 1)), std::string::npos) << message;
    EXPECT_NE(message.find("offset " + std::to_string(lastAt)), std::string::npos) << message;
    // Said once: another visit to the cut record asks nothing more of the user.
    const std::size_t said = scripted->Messages().size();
    table.Move(records - 1);
    EXPECT_EQ(table.GetCurrentRecordIndex(), -1);
    EXPECT_EQ(scripted->Messages().size(), said);
    table.Move(3);
    EXPECT_EQ(Value(table, 0), "3");
    EXPECT_FALSE(table.IsDeleted(records - 1));
}

}  // namespace
