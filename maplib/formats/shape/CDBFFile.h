// A dBASE table (.DBF) read by records: its header and field descriptors at opening, then the record
// made current (and the deletion flag asked for) from the file as needed. It never writes.
//
// The file: a 32-byte header (record count at 4, header length at 8, record length at 10), then
// n = (header length − 32) / 32 field descriptors of 32 bytes; record 0 starts one byte past the
// descriptors (where a dBASE III table has its 0x0D terminator). Each record starts with its
// deletion flag ('*' = deleted). Open checks the header, descriptors, fields and records against
// the file's size: a table that does not fit is refused with "<path> 파일을 오픈할 수 없습니다.(PATH 2)"
// and the object keeps the table it had. A record that can no longer be read (the file shrank after
// opening) leaves no current record and says so, once per opening, with the file, the record and its
// offset. Copies share the open file and the descriptors; each has its own current record.
//
// Text values come out in UTF-8, converted from the encoding the .cpg beside the table names
// (UTF-8, CP949, EUC-KR), else from CP949. Deleted records keep their numbers but read empty.
#pragma once

#include "maplib/io/RecordFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct DBFFieldInfo {
    char Name[11];
    char Type;
    std::uint32_t Offset;  // in the file reserved; in memory the field's byte offset within a record
    std::uint8_t Length;
    std::uint8_t Decimals;
    std::uint8_t Reserved[14];
};
#pragma pack(pop)
static_assert(sizeof(DBFFieldInfo) == 32);

class CDBFFile {
public:
    CDBFFile() = default;

    // Reads the table: 1 on success, 0 on failure (message shown, the earlier table kept).
    int Open(const char* path);

    long GetCount() const { return m_lRecordCount; }
    long GetFieldCount() const { return m_lFieldCount; }
    int GetCurrentRecordIndex() const { return m_nCurrent; }
    // Makes record index current; an index outside the table leaves no current record (values empty).
    void Move(int index);
    // Record index carries the deletion flag '*'.
    bool IsDeleted(int index) const;

    void GetFieldName(int field, std::string& name) const;
    char GetFieldType(int field) const;
    int GetFieldLength(int field) const;
    const DBFFieldInfo* GetFieldInfo(int field) const;
    // The first field whose name equals name, both upper-cased and trimmed; −1 when none matches.
    long GetFieldPosition(const char* name) const;
    // The field's bytes in the current record; null without a current record or for a bad field.
    const void* GetValuePtr(int field) const;
    // The field of the current record as text: empty without a current record (or a deleted one),
    // "ERROR" for a bad field index, an unreadable value or an unsupported type.
    void GetFieldValue(int field, std::string& value);
    void GetFieldValue(const char* name, std::string& value);

    const std::string& GetFileName() const { return m_strFileName; }

private:
    enum class Encoding { Cp949, Utf8 };
    // Where record index starts in the file; nothing outside the table.
    std::optional<std::uint64_t> RecordOffset(int index) const;
    // The current record's bytes; null without one.
    const std::uint8_t* Current() const;

    io::RecordFile m_File;
    std::vector<std::uint8_t> m_Record;  // the current record
    std::shared_ptr<const std::vector<DBFFieldInfo>> m_pFields;
    std::size_t m_nFirstRecord = 0;
    std::size_t m_nRecordLength = 0;
    long m_lFieldCount = 0;
    int m_nCurrent = -1;
    long m_lRecordCount = 0;
    Encoding m_Encoding = Encoding::Cp949;
    std::set<int> m_WarnedFields;  // fields whose unsupported type was already reported
    bool m_bReportedUnreadable = false;  // a record the file no longer holds was reported
    std::string m_strFileName;
};
