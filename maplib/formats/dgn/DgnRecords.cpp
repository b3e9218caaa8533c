// The element header, the walks, attribute data, texts and names of the design elements.
#include "maplib/formats/dgn/DgnRecords.h"

#include "maplib/core/IntegerConversion.h"
#include "maplib/codecs/Diagnostics.h"
#include "platform/gdi/CodePage.h"

#include <algorithm>
#include <cstring>

// Every non-null view made from a buffer comes from here or is copied from one that did, so the
// bounds proved here hold for all later field reads. The order of the tests matters: offset > size
// comes first so that size - offset cannot wrap.
Elem_union Elem_union::At(std::uint8_t* buffer, std::size_t size, std::size_t offset)
{
    if (!buffer || offset > size || size - offset < 2)
        return {};
    // Tested before the four-byte check, since the marker may be the last two bytes of the buffer.
    if (buffer[offset] == 0xFF && buffer[offset + 1] == 0xFF)
        return {};
    if (size - offset < 4)
        return {};
    // The word at 2 counts the 16-bit words after the first four bytes: 34 gives 2 * 34 + 4 = 72
    // bytes. The result is at least 4, so a walk by Step moves forward each time and comes to an
    // end.
    const std::size_t length = 2 * static_cast<std::size_t>(buffer[offset + 2] | buffer[offset + 3] << 8) + 4;
    if (length > size - offset)
        return {};  // runs past the loaded bytes: the design ends here
    Elem_union element;
    element.m_pBuffer = buffer;
    element.m_nSize = size;
    element.m_nOffset = offset;
    element.m_nLength = length;
    return element;
}

// A null view has length 0, so Has fails and the null buffer is not read; the other field readers
// rely on the same test.
std::uint8_t Elem_union::Byte(std::size_t offset) const { return Has(offset, 1) ? Bytes()[offset] : 0; }

std::uint16_t Elem_union::Word(std::size_t offset) const
{
    if (!Has(offset, 2))
        return 0;
    const std::uint8_t* p = Bytes() + offset;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::int32_t Elem_union::Long(std::size_t offset) const
{
    if (!Has(offset, 4))
        return 0;
    const std::uint8_t* p = Bytes() + offset;
    // Put together byte by byte because fields need not be aligned (vertices start at 38) and the
    // result must not depend on the host's byte order. The unsigned casts keep the top byte from
    // being shifted into a sign bit.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

double Elem_union::Double(std::size_t offset) const
{
    if (!Has(offset, 8))
        return 0;
    double value;
    // Copied because offsets such as 44 and 52 are not multiples of 8. The bytes are taken in the
    // host's order.
    std::memcpy(&value, Bytes() + offset, 8);
    return value;
}

// Writes into the design buffer itself, so every other view of the same element sees the new
// value.
void Elem_union::SetLong(std::size_t offset, std::int32_t value)
{
    if (!Has(offset, 4))
        return;
    std::uint8_t* p = Bytes() + offset;
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

void Elem_union::SetDouble(std::size_t offset, double value)
{
    if (Has(offset, 8))
        std::memcpy(Bytes() + offset, &value, 8);
}

// Byte 1 holds the type in its low seven bits and the deleted mark in the top one: 0x84 is a
// deleted element of type 4. Byte 0 likewise holds the level in its low six bits and the complex
// bit on top.
std::uint16_t Elem_union::GetType() const { return Byte(1) & 0x7F; }
bool Elem_union::IsComplexBit() const { return (Byte(0) & 0x80) != 0; }
bool Elem_union::IsDeleted() const { return (Byte(1) & 0x80) != 0; }
std::uint16_t Elem_union::GetGroupCode() const { return Word(28); }

std::uint16_t Elem_union::GetLevel() const
{
    if (GetType() == 2) {
        // A cell reports the level of its first element that is not deleted; a cell that ends the
        // design reports its own.
        if (const Elem_union first = GetNext2())
            return first.Byte(0) & 0x3F;
    }
    return Byte(0) & 0x3F;
}

Elem_union Elem_union::Step() const
{
    if (!m_pBuffer)
        return {};
    return At(m_pBuffer, m_nSize, m_nOffset + m_nLength);
}

namespace {

// Elements whose components follow them.
bool IsComplexHeader(int type) { return type == 2 || type == 12 || type == 14; }

}  // namespace

std::size_t Elem_union::EndOffset() const
{
    // The element owns the deleted elements and the components (complex bit set) that follow it.
    // Writers such as GDAL's set the complex bit on top-level complex headers too: a complex header
    // is therefore never taken as a component of a simple element, nor of a complex chain or shape
    // that has all the components its header counts.
    const auto type = GetType();
    const bool container = IsComplexHeader(type) || type == 34 || type == 7 || type == 18 || type == 19;
    // -1 means that no count is known, and then the count does not limit which headers are taken.
    int declared = (type == 12 || type == 14) && Word(38) > 0 ? Word(38) : -1;
    std::size_t end = m_nOffset + m_nLength;
    for (Elem_union next = Step(); next; next = next.Step()) {
        // Deleted elements are taken whatever their complex bit and do not use up the count.
        if (!next.IsDeleted()) {
            if (!next.IsComplexBit())
                break;
            // A chain that counts 2 and is followed by two lines has declared at 0 after them, so
            // a complex header coming next starts a new top-level element. Simple elements with
            // the complex bit are still taken at 0.
            const bool header = IsComplexHeader(next.GetType());
            if (header && (!container || declared == 0))
                break;
            if (declared > 0)
                --declared;
        }
        end = next.m_nOffset + next.m_nLength;
    }
    return end;
}

// Skips everything the element owns, whereas GetNext2 goes on into the components. EndOffset walks
// over them each time, so the cost grows with their number.
Elem_union Elem_union::GetNext() const
{
    if (!m_pBuffer)
        return {};
    return At(m_pBuffer, m_nSize, EndOffset());
}

Elem_union Elem_union::GetNext2() const
{
    Elem_union next = Step();
    while (next && next.IsDeleted())
        next = next.Step();
    return next;
}

long Elem_union::GetSize() const
{
    if (!m_pBuffer)
        return 0;
    // Counts the element's own bytes as well as those of what it owns.
    return static_cast<long>(EndOffset() - m_nOffset);
}

std::vector<Elem_union> Elem_union::Components(bool cellWalk) const
{
    std::vector<Elem_union> components;
    const std::size_t end = EndOffset();
    for (Elem_union e = Step(); e && e.m_nOffset < end; e = e.Step()) {
        // The component walk leaves out all deleted elements; the cell walk leaves out only those
        // without the complex bit and lists the other deleted ones.
        if (e.IsDeleted() && (!cellWalk || !e.IsComplexBit()))
            continue;
        if (!e.IsComplexBit())
            break;
        const auto type = e.GetType();
        // Only chains and shapes are passed over; the header of a nested cell is listed, and its
        // components after it.
        if (type == 12 || type == 14)
            continue;  // a nested complex header: its components follow it one by one
        components.push_back(e);
    }
    return components;
}

int Elem_union::GetAttribute(void* buffer, int length) const
{
    // Bit 0x0800 of the word at 32 marks attribute data as present.
    if (!(Word(32) & 0x0800) || length <= 0)
        return 0;
    // The word at 30 counts words from byte 32 onwards: 4 places the data at byte 40. The copy is
    // all or nothing; a request that reaches past the element returns 0 and leaves the buffer
    // untouched.
    const std::size_t offset = 32 + 2 * static_cast<std::size_t>(Word(30));
    if (!Has(offset, static_cast<std::size_t>(length)))
        return 0;
    std::memcpy(buffer, Bytes() + offset, static_cast<std::size_t>(length));
    return length;
}

// Unlike GetAttribute, which follows the word at 30, this takes the data from the tail of the
// element.
int Elem_union::GetAttribute2(void* buffer, int length) const
{
    if (!(Word(32) & 0x0800) || length <= 0)
        return 0;
    const std::size_t words = (static_cast<std::size_t>(length) + 1) / 2;
    const std::size_t wordsToFollow = Word(2);
    // Keeps the subtraction below from wrapping.
    if (words > wordsToFollow)
        return 0;
    // For length 7 and 30 words to follow, 4 words are needed, so the data starts at 4 + 2 * 26 =
    // 56 in an element of 64 bytes; the odd last byte is not copied.
    const std::size_t offset = 4 + 2 * (wordsToFollow - words);
    // An offset below 36 would reach into the header, whose symbology word ends there.
    if (offset < 36 || !Has(offset, static_cast<std::size_t>(length)))
        return 0;
    std::memcpy(buffer, Bytes() + offset, static_cast<std::size_t>(length));
    return length;
}

// The range sits at the same offsets in the 2D and 3D layouts, so these need no T3D.
double Elem_union::MinX() const { return Long(4) * DGN_TO_WORLD; }
double Elem_union::MinY() const { return Long(8) * DGN_TO_WORLD; }
double Elem_union::MaxX() const { return Long(16) * DGN_TO_WORLD; }
double Elem_union::MaxY() const { return Long(20) * DGN_TO_WORLD; }

CGeoBound Elem_union::RangeBound() const
{
    CGeoBound bound;
    bound.minx = MinX();
    bound.miny = MinY();
    bound.maxx = MaxX();
    bound.maxy = MaxY();
    return bound;
}

// Midpoint of the range, not of the geometry. Both pointers must be valid; the sum is formed in
// doubles, so large coordinates do not overflow.
void Elem_union::Center(double* x, double* y) const
{
    *x = (Long(4) * DGN_TO_WORLD + Long(16) * DGN_TO_WORLD) / 2;
    *y = (Long(8) * DGN_TO_WORLD + Long(20) * DGN_TO_WORLD) / 2;
}

// ---- texts

template <bool T3D>
void TextT<T3D>::GetText(char* buffer) const
{
    // The count is a single byte, so at most 255 characters and the zero are written.
    std::size_t count = Byte(Count);
    // A count that runs past the element is cut to what is left: 200 in a 2D element of 100 bytes
    // gives 100 - 60 = 40.
    count = Has(Chars, count) ? count : (Length() > Chars ? Length() - Chars : 0);
    // The minimum keeps the source address within the element when it ends before its characters;
    // count is then 0.
    std::memcpy(buffer, Bytes() + std::min(Chars, Length()), count);
    buffer[count] = 0;
    auto* text = reinterpret_cast<std::uint8_t*>(buffer);
    // After the mark FF FD each character takes two bytes, low byte first. They are rewritten in
    // place with the high byte first, and a zero high byte is dropped: FF FD 41 00 A1 B0 becomes
    // 41 B0 A1. The output stays behind the input, so no unread byte is overwritten.
    if (count >= 2 && text[0] == 0xFF && text[1] == 0xFD) {
        std::size_t out = 0;
        for (std::size_t low = 2; low < count; low += 2) {
            const std::uint8_t lo = text[low];
            const std::uint8_t hi = low + 1 < count ? text[low + 1] : 0;
            if (hi != 0)
                text[out++] = hi;
            text[out++] = lo;
        }
        text[out] = 0;
    }
}

template <bool T3D>
std::string TextT<T3D>::GetTextUtf8() const
{
    // GetText needs 256 bytes at most.
    char buffer[260];
    GetText(buffer);
    return gdi::Cp949ToUtf8(buffer);
}

template <bool T3D>
void TextT<T3D>::GetUserOrigin(UserPoint& point) const
{
    // The sums below are formed in 64 bits, because an origin near the 32-bit limit plus a length
    // would overflow.
    const std::int64_t ox = Long(OriginX), oy = Long(OriginY);
    std::int64_t length = 0, height = 0;
    if constexpr (T3D) {
        height = std::int64_t{Long(42)} * 6 / 1000;
        const std::int64_t estimate = (std::int64_t{Byte(Count)} / 2 - 1) * Long(38) * 6 / 1000;
        const std::int64_t width = cartavel::TruncateToInt32(MaxX() - MinX());
        length = width <= estimate ? width : (width / 2 + estimate) / 2;
    } else {
        length = Long(38);
        height = Long(42);
    }
    std::int64_t x = ox, y = oy;
    // Codes 0, 6 and 12 lower y by the full height, 1, 7 and 13 by half; 6 to 8 move x by half the
    // length, 12 to 14 by all of it. Origin (1000, 5000), length 400, height 200 and code 7 give
    // (1200, 4900). Any other code keeps the stored origin.
    switch (Justification()) {
    case 0: y = oy - height; break;
    case 1: y = oy - height / 2; break;
    case 6: x = ox + length / 2; y = oy - height; break;
    case 7: x = ox + length / 2; y = oy - height / 2; break;
    case 8: x = ox + length / 2; break;
    case 12: x = ox + length; y = oy - height; break;
    case 13: x = ox + length; y = oy - height / 2; break;
    case 14: x = ox + length; break;
    default: break;
    }
    point.x = cartavel::SaturateToInt32(x);
    point.y = cartavel::SaturateToInt32(y);
}

// The bodies are in this source file, so both layouts are instantiated here for other sources to
// link to.
template void TextT<false>::GetText(char*) const;
template void TextT<true>::GetText(char*) const;
template std::string TextT<false>::GetTextUtf8() const;
template std::string TextT<true>::GetTextUtf8() const;
template void TextT<false>::GetUserOrigin(UserPoint&) const;
template void TextT<true>::GetUserOrigin(UserPoint&) const;

// ---- names

std::string Radix50Decode(std::uint16_t word)
{
    auto character = [](int code) -> char {
        if (code == 0)
            return ' ';
        if (code <= 26)
            return static_cast<char>('A' + code - 1);
        if (code == 27)
            return '$';
        if (code == 28)
            return '.';
        if (code == 29)
            return '!';
        if (code <= 39)
            return static_cast<char>('0' + code - 30);
        // Reached only by code 40, which the first character takes for words from 64000 up; the
        // other two are remainders below 40.
        return '?';
    };
    std::string text;
    // The word is a three-digit number in base 40, first character highest: 1683 = 1 * 1600 + 2 *
    // 40 + 3 gives "ABC".
    text += character(word / 1600);
    text += character((word / 40) % 40);
    text += character(word % 40);
    return text;
}

template <bool T3D>
std::string CellT<T3D>::GetName() const
{
    // Shorter names keep their padding, since code 0 decodes to a space; a comparison must allow
    // for trailing blanks.
    return Radix50Decode(Word(38)) + Radix50Decode(Word(40));
}

template std::string CellT<false>::GetName() const;
template std::string CellT<true>::GetName() const;

std::string Shared_Cell_Def::GetName() const
{
    std::string name;
    for (std::size_t i = NameOffset; i < Length() && Bytes()[i] != 0; ++i)
        name += static_cast<char>(Bytes()[i]);
    return name;
}

IPoint2D Shared_Cell_Ins::Place(std::int32_t x, std::int32_t y) const
{
    // A 2 x 2 matrix is applied first, then the offset from 148 and 152 is added. The product
    // becomes a whole number before the addition, which runs in 64 bits so that it cannot wrap.
    // Fields outside a short instance read as 0.
    const double a = Double(76), b = Double(84), c = Double(92), d = Double(100);
    IPoint2D placed;
    placed.x = cartavel::SaturateToInt32(std::int64_t{cartavel::TruncateToInt32(a * x + b * y)} + Long(148));
    placed.y = cartavel::SaturateToInt32(std::int64_t{cartavel::TruncateToInt32(c * x + d * y)} + Long(152));
    return placed;
}

int CopyPoints(const std::vector<tagXPOINT_DBL>& list, tagXPOINT_DBL* points, int capacity, std::size_t element)
{
    // A negative capacity counts as 0; cast directly it would become a huge unsigned number.
    const std::size_t room = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    const std::size_t count = std::min(room, list.size());
    std::copy_n(list.begin(), count, points);
    // A list that fills the array exactly is complete and shows nothing; a longer one keeps its
    // first points.
    if (list.size() > room)
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, static_cast<std::int64_t>(element), DGN_POINTS_OVERFLOW);
    return static_cast<int>(count);
}
