/*
 * Opens a dBASE table, checks its layout against the file's size and turns the fields of one
 * record at a time into text. Open does all its checking on local values and changes the object
 * only once the table is accepted, then makes record 0 current. Move fills the single record
 * buffer that GetValuePtr and GetFieldValue read from, so a caller moves first and reads
 * afterwards. The field offsets worked out in Open locate each value in that buffer, and the
 * encoding chosen there decides how character fields are converted.
 */
#include "maplib/formats/shape/CDBFFile.h"
#include "maplib/io/WholeFile.h"
#include "maplib/codecs/Diagnostics.h"
#include "maplib/io/Numbers.h"

#include "maplib/io/ByteView.h"
#include "maplib/io/ZeroedBytes.h"
#include "platform/gdi/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint64_t MaxCpgBytes = 256;

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t DescriptorSize = 32;

// The refusal of a table, pointing at the byte where it stops making sense (none: the file as a whole).
void Refuse(const std::string& path, const char* which, std::int64_t offset = -1, const std::string& more = {})
{
    ShowDiagnosticAt(path, DiagnosticUnit::Offset, offset, path + " 파일을 오픈할 수 없습니다.(" + which + ")" + more);
}

std::string Trimmed(std::string text)
{
    // The character is taken as unsigned char because isspace is undefined for negative values,
    // which the bytes of Korean text would give where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(static_cast<unsigned char>(text[start])))
        ++start;
    text.erase(0, start);
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The encoding named by the .cpg beside the table (x.cpg for x.dbf, any letter case).
bool CpgSaysUtf8(const std::filesystem::path& table)
{
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and the answer is then false.
    std::error_code error;
    // A bare file name has no parent path; its folder is the current directory.
    const auto folder = table.has_parent_path() ? table.parent_path() : std::filesystem::path(".");
    const std::string stem = Upper(table.stem().string());
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto& candidate = entry.path();
        if (Upper(candidate.stem().string()) != stem || Upper(candidate.extension().string()) != ".CPG")
            continue;
        // A code page file is a word: one larger than a few hundred bytes names none.
        const auto bytes = ReadWholeFile(candidate.string(), MaxCpgBytes);
        // The first matching .cpg decides: if it cannot be read, the search stops and the table
        // counts as CP949.
        if (!bytes)
            return false;
        // At most the first 64 bytes are compared, and after trimming they must be the whole name,
        // so a trailing line break does no harm but further words do. 65001 is the Windows code
        // page number of UTF-8.
        std::string text(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes->size(), 64)));
        text = Upper(Trimmed(text));
        return text == "UTF-8" || text == "UTF8" || text == "65001";
    }
    return false;  // CP949, EUC-KR or no .cpg: the system's code page
}

const char* UnsupportedMessage(char type)
{
    switch (type) {
    case 'B': return "Binary field is not supported..!";
    case 'G': return "OLE field is not supported..!";
    case 'M': return "Memo field is not supported..!";
    case 'P': return "Picture field is not supported..!";
    case 'V': return "Variable field is not supported..!";
    default: return nullptr;
    }
}

// A little-endian binary integer field as "%d".
template <typename T>
std::string BinaryInteger(const std::uint8_t* bytes)
{
    T number;
    // Copied rather than read through a cast pointer, since a field can start at any byte offset
    // in the record and T may need alignment.
    std::memcpy(&number, bytes, sizeof(T));
    return std::to_string(static_cast<int>(number));
}

}  // namespace

int CDBFFile::Open(const char* path)
{
    const std::string name = path ? path : "";
    WholeFileRefusal why;
    // A null path never reaches the reader and ends in the same refusal as a file that cannot be
    // opened.
    auto file = path ? io::RecordFile::Open(name, MaxWholeFileBytes, &why) : std::nullopt;
    if (!file) {
        // The reader's own words, then why on a line of its own (past the cap, no regular file, the
        // system's reason).
        Refuse(name, "PATH 1", -1, why.reason.empty() ? std::string() : "\n" + why.reason);
        return 0;
    }
    // The header, the descriptors it announces and every record must be in the file.
    std::uint8_t head[HeaderSize];
    const bool header = file->ReadAt(0, head, HeaderSize);
    // After a failed read the view is empty, so the numbers below fall back to 0 and no
    // uninitialised byte of head is used.
    io::ByteView view(head, header ? HeaderSize : 0);
    view.Skip(4);
    const std::uint32_t count = view.Get<std::uint32_t>().value_or(0);
    // Both lengths are read as signed 16-bit numbers: a stored value above 32767 comes out
    // negative and is refused below.
    const int headerLength = view.Get<std::int16_t>().value_or(0);
    const int recordLength = view.Get<std::int16_t>().value_or(0);
    if (!header || headerLength < static_cast<int>(HeaderSize) || recordLength < 1 ||
        count > static_cast<std::uint32_t>(INT32_MAX)) {
        // The offset names the header field at fault: 8 the header length, 10 the record length, 4
        // the record count, or 0 when the header itself could not be read.
        Refuse(name, "PATH 2", !header ? 0 : headerLength < static_cast<int>(HeaderSize) ? 8 : recordLength < 1 ? 10 : 4);
        return 0;
    }
    // The division drops the remainder, such as a terminator byte. A header length of 97 gives (97
    // − 32) / 32 = 2 fields, and the first record starts at 32 + 64 + 1 = 97.
    const std::size_t fieldCount = (static_cast<std::size_t>(headerLength) - HeaderSize) / DescriptorSize;
    const std::size_t firstRecord = HeaderSize + DescriptorSize * fieldCount + 1;
    const std::size_t length = static_cast<std::size_t>(recordLength);
    auto fields = std::make_shared<std::vector<DBFFieldInfo>>(fieldCount);
    // Offset 0 of a record is the deletion flag, so fields start at 1. Lengths 10 and 5 give
    // offsets 1 and 11 and end at 16, which the record length must reach. The result replaces the
    // reserved value read from the file.
    std::size_t offset = 1;
    bool fits = file->Holds(0, firstRecord) && file->ReadAt(HeaderSize, fields->data(), fieldCount * DescriptorSize);
    for (std::size_t i = 0; fits && i < fieldCount; ++i) {
        (*fields)[i].Offset = static_cast<std::uint32_t>(offset);
        offset += (*fields)[i].Length;
        fits = offset <= length;
    }
    // fits is tested first because it guarantees that the file reaches firstRecord; otherwise the
    // unsigned subtraction could wrap. With 250 bytes, records from 97 and length 16, 153 / 16 = 9
    // whole records fit: a count of 10 is refused, pointing at 97 + 16 × 9 = 241.
    if (!fits || count > (file->Size() - firstRecord) / length) {
        // The descriptors cut off or wider than a record, or records missing at the end.
        Refuse(name, "PATH 2", static_cast<std::int64_t>(fits ? firstRecord + length * ((file->Size() - firstRecord) / length)
                                                              : HeaderSize));
        return 0;
    }
    // Nothing can be refused from here on, so the members are replaced together and describe one
    // table.
    m_strFileName = name;
    m_File = std::move(*file);
    m_pFields = std::move(fields);
    m_nFirstRecord = firstRecord;
    m_nRecordLength = length;
    m_lFieldCount = static_cast<long>(fieldCount);
    m_lRecordCount = static_cast<long>(count);
    m_Encoding = CpgSaysUtf8(name) ? Encoding::Utf8 : Encoding::Cp949;
    m_WarnedFields.clear();
    m_bReportedUnreadable = false;
    // Without this reset, reopening while record 0 was current would make Move(0) return early and
    // leave the old table's bytes in the buffer.
    m_nCurrent = -1;
    Move(0);
    return 1;
}

std::optional<std::uint64_t> CDBFFile::RecordOffset(int index) const
{
    if (!m_File.IsOpen() || index < 0 || index >= m_lRecordCount)
        return std::nullopt;
    // Multiplied in 64 bits, as a table's size can pass what 32 bits hold.
    return m_nFirstRecord + std::uint64_t{m_nRecordLength} * static_cast<std::uint64_t>(index);
}

const std::uint8_t* CDBFFile::Current() const
{
    return m_nCurrent >= 0 ? m_Record.data() : nullptr;
}

void CDBFFile::Move(int index)
{
    const auto offset = RecordOffset(index);
    // The record already in the buffer is not read again, so moving to the same index costs
    // nothing.
    if (offset && index == m_nCurrent)
        return;
    // Cleared before the read, so a failure leaves no current record rather than a partly
    // overwritten buffer that looks valid.
    m_nCurrent = -1;
    if (!offset)
        return;
    m_Record.resize(m_nRecordLength);
    if (!m_File.ReadAt(*offset, m_Record.data(), m_nRecordLength)) {
        // Said once per opening: a walk over the table would say it for every record past the cut.
        if (!m_bReportedUnreadable)
            ShowDiagnostic(m_strFileName + ": record " + std::to_string(index) + " at offset " + std::to_string(*offset) +
                           " cannot be read (the file is shorter than its header says)");
        m_bReportedUnreadable = true;
        return;
    }
    m_nCurrent = index;
}

bool CDBFFile::IsDeleted(int index) const
{
    const auto offset = RecordOffset(index);
    if (!offset)
        return false;
    // The current record's flag is already in the buffer, which has at least one byte because Open
    // refuses record lengths below 1. For another record only the flag is read, and the current
    // one stays.
    if (index == m_nCurrent)
        return m_Record[0] == '*';
    std::uint8_t flag = 0;
    return m_File.ReadAt(*offset, &flag, 1) && flag == '*';
}

const DBFFieldInfo* CDBFFile::GetFieldInfo(int field) const
{
    if (!m_pFields || field < 0 || field >= m_lFieldCount)
        return nullptr;
    return &(*m_pFields)[static_cast<std::size_t>(field)];
}

void CDBFFile::GetFieldName(int field, std::string& name) const
{
    const DBFFieldInfo* info = GetFieldInfo(field);
    // A name that fills all 11 bytes has no terminator, so the length is bounded by the array.
    name = info ? std::string(info->Name, strnlen(info->Name, sizeof(info->Name))) : std::string();
}

char CDBFFile::GetFieldType(int field) const
{
    const DBFFieldInfo* info = GetFieldInfo(field);
    return info ? info->Type : '\0';
}

int CDBFFile::GetFieldLength(int field) const
{
    const DBFFieldInfo* info = GetFieldInfo(field);
    return info ? info->Length : 0;
}

long CDBFFile::GetFieldPosition(const char* name) const
{
    if (!name)
        return -1;
    const std::string wanted = Upper(Trimmed(name));
    for (long i = 0; i < m_lFieldCount; ++i) {
        std::string fieldName;
        GetFieldName(static_cast<int>(i), fieldName);
        if (Upper(Trimmed(fieldName)) == wanted)
            return i;
    }
    return -1;
}

const void* CDBFFile::GetValuePtr(int field) const
{
    const std::uint8_t* record = Current();
    const DBFFieldInfo* info = GetFieldInfo(field);
    if (!record || !info)
        return nullptr;
    // Points into the record buffer: the next Move to another record or a new Open overwrites or
    // reallocates it, so the pointer must not be kept.
    return record + info->Offset;
}

void CDBFFile::GetFieldValue(int field, std::string& value)
{
    if (!Current() || IsDeleted(m_nCurrent)) {
        value.clear();
        return;
    }
    // Preset so that every case that breaks without assigning reports it, such as a type '4' field
    // only 2 bytes long.
    value = "ERROR";
    const DBFFieldInfo* info = GetFieldInfo(field);
    if (!info)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(GetValuePtr(field));
    const std::size_t length = info->Length;
    switch (info->Type) {
    case '2':
        if (length >= 2)
            value = BinaryInteger<std::int16_t>(bytes);
        break;
    case '4':
        if (length >= 4)
            value = BinaryInteger<std::int32_t>(bytes);
        break;
    case '8':
        if (length >= 8) {
            double number;
            std::memcpy(&number, bytes, 8);
            // "%f" in the C locale, whatever locale the host set.
            value = io::FixedText(number, 6);
        }
        break;
    case 'C': {
        // The text ends at the first zero byte or at the field's length. Only trailing blanks are
        // removed; leading ones belong to the value.
        std::string text(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), length));
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        value = m_Encoding == Encoding::Utf8 ? text : gdi::Cp949ToUtf8(text);
        break;
    }
    case 'D':
    case 'F':
    case 'N':
        // Dates and numbers are passed on as stored, padding included, unlike character fields.
        value.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), length));
        break;
    case 'L':
        if (length >= 1) {
            const char c = static_cast<char>(bytes[0]);
            // strchr also finds the terminating zero of its string, so a zero byte has to be
            // excluded explicitly. It stays "ERROR", while a blank or '?' reads as FALSE.
            if (std::strchr(" ?FNfn", c) && c != '\0')
                value = "FALSE";
            else if (std::strchr("TYty", c) && c != '\0')
                value = "TRUE";
        }
        break;
    default:
        // insert reports true only the first time, so a walk over the table shows the message once
        // per field and opening. A type without a message is not recorded and just leaves "ERROR".
        if (const char* message = UnsupportedMessage(info->Type); message && m_WarnedFields.insert(field).second)
            ShowDiagnosticAt(m_strFileName, DiagnosticUnit::Record, m_nCurrent, message);
        break;
    }
}

void CDBFFile::GetFieldValue(const char* name, std::string& value)
{
    // A name that matches no field gives −1, which the overload above answers with "ERROR" when
    // the current record is live.
    GetFieldValue(static_cast<int>(GetFieldPosition(name)), value);
}
