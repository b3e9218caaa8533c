// The conversion of a loaded design from file number forms into native ones, and the origin shift
// from the 129 degree belt to the 127 degree belt (f = 1000 design units a metre for every field).
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/formats/dgn/CTMProjection.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/IntegerConversion.h"

#include <bit>
#include <cstring>

namespace dgn {

// A file long holds its high 16-bit word first, with the low byte first inside each word. Bytes 01
// 00 02 00 give 1 << 16 | 2 = 65538.
std::int32_t LongFromFile(const std::uint8_t* b)
{
    const std::uint32_t value = static_cast<std::uint32_t>(b[2] | b[3] << 8) |
                                static_cast<std::uint32_t>(b[0] | b[1] << 8) << 16;
    return static_cast<std::int32_t>(value);
}

// Range longs carry their sign bit inverted on top of the word order, so the XOR turns file value
// 0x80000005 into 5 and 0x7FFFFFFF into -1.
std::int32_t RangeFromFile(const std::uint8_t* b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LongFromFile(b)) ^ 0x80000000u);
}

// Decodes a VAX D-float: four 16-bit words, the most significant first, with sign, 8 exponent bits
// and 55 fraction bits.
double DFloatFromFile(const std::uint8_t* s)
{
    const std::uint64_t w0 = static_cast<std::uint64_t>(s[0] | s[1] << 8);
    const std::uint64_t w1 = static_cast<std::uint64_t>(s[2] | s[3] << 8);
    const std::uint64_t w2 = static_cast<std::uint64_t>(s[4] | s[5] << 8);
    const std::uint64_t w3 = static_cast<std::uint64_t>(s[6] | s[7] << 8);
    const std::uint64_t sign = w0 >> 15;
    const std::uint64_t exponent = (w0 >> 7) & 0xFF;
    // Exponent 0 means zero whatever the fraction bits hold; without this test the rebias below
    // would make a tiny non-zero number of it.
    if (exponent == 0)
        return sign ? -0.0 : 0.0;
    // The 55 fraction bits are cut to the 52 of an IEEE double; the lowest three are dropped, not
    // rounded.
    const std::uint64_t fraction = ((w0 & 0x7F) << 48 | w1 << 32 | w2 << 16 | w3) >> 3;
    // The VAX form is 0.1f times 2^(exponent - 128), which is 1.f times 2^(exponent - 129), so the
    // IEEE exponent is exponent - 129 + 1023. For 1.0 the file holds 129, and 129 + 894 = 1023.
    return std::bit_cast<double>(sign << 63 | (exponent + 894) << 52 | fraction);
}

// Overwrites the file form in place. It must run once on each field: a second run would swap the
// words again. The copy goes through memcpy because offsets such as 38 are not aligned for a
// 32-bit access.
void ConvertLong(std::uint8_t* bytes)
{
    const std::int32_t value = LongFromFile(bytes);
    std::memcpy(bytes, &value, 4);
}

void ConvertRange(std::uint8_t* bytes)
{
    const std::int32_t value = RangeFromFile(bytes);
    std::memcpy(bytes, &value, 4);
}

void ConvertDFloat(std::uint8_t* bytes)
{
    const double value = DFloatFromFile(bytes);
    std::memcpy(bytes, &value, 8);
}

}  // namespace dgn

namespace {

// An offset whose four bytes do not fit in the record is skipped, so a short record is converted
// as far as it reaches.
void Longs(Elem_union& e, std::initializer_list<std::size_t> offsets)
{
    for (const std::size_t offset : offsets)
        if (e.Has(offset, 4))
            dgn::ConvertLong(e.Bytes() + offset);
}

void Doubles(Elem_union& e, std::initializer_list<std::size_t> offsets)
{
    for (const std::size_t offset : offsets)
        if (e.Has(offset, 8))
            dgn::ConvertDFloat(e.Bytes() + offset);
}

// Converts the x and y of the low corner (4, 8) and the high corner (16, 20). The z longs at 12
// and 24 stay in file form here; ComplexT converts them itself for 3D.
void Range(Elem_union& e)
{
    for (const std::size_t offset : {4u, 8u, 16u, 20u})
        if (e.Has(offset, 4))
            dgn::ConvertRange(e.Bytes() + offset);
}

// One point in metres through the shift; a series that did not converge is noted on the design.
void ShiftMetres(double& x, double& y, CDgnFile* file, std::size_t element)
{
    // A new projection for each point keeps NotConverged() about this point alone, as the flag
    // starts out false.
    CTMProjection projection;
    double outX = 0, outY = 0;
    projection.Move129to127(x, y, &outX, &outY);
    if (projection.NotConverged() && file)
        file->NoteShiftFailure(element);
    x = outX;
    y = outY;
}

// Moves one integer point. Both coordinates must lie in the record, because the projection needs
// the pair; otherwise neither changes. The fields must already be in native form.
void ShiftLongs(Elem_union& e, std::size_t xOffset, std::size_t yOffset, CDgnFile* file)
{
    if (!e.Has(xOffset, 4) || !e.Has(yOffset, 4))
        return;
    double x = e.Long(xOffset) / DGN_UNITS_PER_WORLD, y = e.Long(yOffset) / DGN_UNITS_PER_WORLD;
    ShiftMetres(x, y, file, e.Offset());
    // The result is cut to whole design units, so the fraction of a unit that the shift produces
    // is lost.
    e.SetLong(xOffset, cartavel::TruncateToInt32(x * DGN_UNITS_PER_WORLD));
    e.SetLong(yOffset, cartavel::TruncateToInt32(y * DGN_UNITS_PER_WORLD));
}

void ShiftDoubles(Elem_union& e, std::size_t xOffset, std::size_t yOffset, CDgnFile* file)
{
    if (!e.Has(xOffset, 8) || !e.Has(yOffset, 8))
        return;
    double x = e.Double(xOffset) / DGN_UNITS_PER_WORLD, y = e.Double(yOffset) / DGN_UNITS_PER_WORLD;
    ShiftMetres(x, y, file, e.Offset());
    e.SetDouble(xOffset, x * DGN_UNITS_PER_WORLD);
    e.SetDouble(yOffset, y * DGN_UNITS_PER_WORLD);
}

// The low and high corners are shifted as two points; the range is not worked out again from the
// shifted geometry, and z is left alone.
void ShiftRange(Elem_union& e, CDgnFile* file)
{
    ShiftLongs(e, 4, 8, file);
    ShiftLongs(e, 16, 20, file);
}

}  // namespace

// ---- per-type conversion

template <bool T3D>
void CellT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    if constexpr (T3D)
        Longs(*this, {112, 116, 120});
    else
        Longs(*this, {84, 88});
}

template <bool T3D>
void LineT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    if constexpr (T3D)
        Longs(*this, {36, 40, 44, 48, 52, 56});
    else
        Longs(*this, {36, 40, 44, 48});
}

template <bool T3D>
void Line_StringT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        // Vertices follow one another from byte 38, Stride bytes apart. The count comes from the
        // record, and Longs skips vertices that would lie past its end.
        const std::size_t at = 38 + Stride * static_cast<std::size_t>(i);
        if constexpr (T3D)
            Longs(*this, {at, at + 4, at + 8});
        else
            Longs(*this, {at, at + 4});
    }
}

template <bool T3D>
void ComplexT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    if constexpr (T3D) {
        for (const std::size_t offset : {12u, 24u})
            if (Has(offset, 4))
                dgn::ConvertRange(Bytes() + offset);
    }
}

template <bool T3D>
void EllipseT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    if constexpr (T3D) {
        // Bytes 52 to 67 of the 3D record are not touched and keep their file form. In 2D a single
        // long lies at 52, which moves the doubles after it to 56 and 64.
        Doubles(*this, {36, 44, 68, 76, 84});
    } else {
        Doubles(*this, {36, 44, 56, 64});
        Longs(*this, {52});
    }
}

template <bool T3D>
void ArcT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    // Start angle and sweep, which DrawnPoints reads as native longs. The two longs put every
    // later field 8 bytes further on than in the ellipse.
    Longs(*this, {36, 40});
    if constexpr (T3D) {
        Doubles(*this, {44, 52, 76, 84, 92});
    } else {
        Doubles(*this, {44, 52, 64, 72});
        Longs(*this, {60});
    }
}

template <bool T3D>
void TextT<T3D>::ToPC(CDgnFile*)
{
    Range(*this);
    if constexpr (T3D)
        Longs(*this, {38, 42, 46, 50, 54, 58, 62, 66, 70});
    else
        Longs(*this, {38, 42, 46, 50, 54});
}

// ---- per-type origin shift

template <bool T3D>
void CellT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    ShiftLongs(*this, OriginX, OriginY, file);
}

template <bool T3D>
void LineT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    ShiftLongs(*this, StartX, StartY, file);
    ShiftLongs(*this, EndX, EndY, file);
}

template <bool T3D>
void Line_StringT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 38 + Stride * static_cast<std::size_t>(i);
        ShiftLongs(*this, at, at + 4, file);
    }
}

template <bool T3D>
void ComplexT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
}

// Only the centre goes through the projection. Axes and rotation keep their values, so the ellipse
// is carried over rigidly.
template <bool T3D>
void EllipseT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    ShiftDoubles(*this, OriginX, OriginY, file);
}

template <bool T3D>
void ArcT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    ShiftDoubles(*this, OriginX, OriginY, file);
}

template <bool T3D>
void TextT<T3D>::Move129to127(CDgnFile* file)
{
    ShiftRange(*this, file);
    ShiftLongs(*this, OriginX, OriginY, file);
}

void Shared_Cell_Ins::Move129to127(CDgnFile* file) { ShiftLongs(*this, 148, 152, file); }

// ---- dispatch

namespace {

// Picks the record layout by type number. The typed object is a temporary, so the conversion lasts
// because it is written through to the record's bytes. Types not listed stay as they were read.
template <bool T3D>
void ToPCOf(Elem_union& e, CDgnFile* file)
{
    switch (e.GetType()) {
    case 2: CellT<T3D>(e).ToPC(file); break;
    case 3: LineT<T3D>(e).ToPC(file); break;
    case 4:
    case 6:
    case 11:
    case 13: CurveT<T3D>(e).ToPC(file); break;
    case 12:
    case 14: ComplexT<T3D>(e).ToPC(file); break;
    case 15: EllipseT<T3D>(e).ToPC(file); break;
    case 16: ArcT<T3D>(e).ToPC(file); break;
    case 17: TextT<T3D>(e).ToPC(file); break;
    default: break;
    }
}

template <bool T3D>
void MoveOf(Elem_union& e, CDgnFile* file)
{
    switch (e.GetType()) {
    case 2: CellT<T3D>(e).Move129to127(file); break;
    case 3: LineT<T3D>(e).Move129to127(file); break;
    case 4:
    case 6:
    case 11:
    case 13: CurveT<T3D>(e).Move129to127(file); break;
    case 12:
    // The 2D form serves 3D designs too, since the shift touches just the x and y range longs,
    // which have the same offsets in both.
    case 14: ComplexT<false>(e).Move129to127(file); break;
    case 15: EllipseT<T3D>(e).Move129to127(file); break;
    case 16: ArcT<T3D>(e).Move129to127(file); break;
    case 17: TextT<T3D>(e).Move129to127(file); break;
    case 35: Shared_Cell_Ins(e).Move129to127(file); break;
    default: break;
    }
}

}  // namespace

void Elem_union::ToPC_2D(CDgnFile* file) { ToPCOf<false>(*this, file); }
void Elem_union::ToPC_3D(CDgnFile* file) { ToPCOf<true>(*this, file); }
void Elem_union::Move129to127_2D(CDgnFile* file) { MoveOf<false>(*this, file); }
void Elem_union::Move129to127_3D(CDgnFile* file) { MoveOf<true>(*this, file); }

// ---- the design

void CDgnFile::IntergraphToPC()
{
    // The conversion cannot be repeated on the same bytes, so m_bPCForm makes a second call do
    // nothing.
    if (!IsLoad() || m_bPCForm)
        return;
    Elem_union e = GetFirst();
    // The first element may itself be deleted, so it is tested before the loop; a deleted first
    // element is passed over unconverted.
    if (e && e.IsDeleted())
        e = e.GetNext2();
    for (; e; e = e.GetNext2()) {
        if (m_b3D)
            e.ToPC_3D(this);
        else
            e.ToPC_2D(this);
    }
    m_bPCForm = true;
}

// Shifts the whole design, converting it on the way if that has not been done. Nothing marks the
// design as shifted, so each call applies the shift once more.
void CDgnFile::Move129to127()
{
    if (!IsLoad())
        return;
    m_bShiftFailed = false;
    Elem_union e = GetFirst();
    if (e && e.IsDeleted())
        e = e.GetNext2();
    for (; e; e = e.GetNext2()) {
        // Each element is converted just before its own shift, which reads native numbers.
        // m_bPCForm may change only after the loop, or the remaining elements would be shifted
        // while still in file form.
        if (!m_bPCForm) {
            if (m_b3D)
                e.ToPC_3D(this);
            else
                e.ToPC_2D(this);
        }
        if (m_b3D)
            e.Move129to127_3D(this);
        else
            e.Move129to127_2D(this);
    }
    m_bPCForm = true;
    // Comes after the loop, when the element ranges have their new values.
    InitBound();
    // However many points failed, the pass ends with one message, at the noted element's offset.
    if (m_bShiftFailed)
        ShowDiagnosticAt(m_strPathName, DiagnosticUnit::Offset, static_cast<std::int64_t>(m_nShiftFailedAt), "에러");
}

// Converts in place: the inputs are passed by value, so the outputs may name the same variables.
// When the series does not converge the message is shown, but the last values are still written.
void Move129to127_Double(double* x, double* y)
{
    CTMProjection projection;
    projection.Move129to127(*x, *y, x, y);
    if (projection.NotConverged())
        ShowDiagnostic("에러");
}

void Move127to129_Double(double* x, double* y)
{
    CTMProjection projection;
    projection.Move127to129(*x, *y, x, y);
    if (projection.NotConverged())
        ShowDiagnostic("에러");
}

// Takes design units rather than metres, goes through metres and cuts the result back to whole
// units in the 32-bit range.
void Move129to127_Long(long* x, long* y)
{
    double mx = static_cast<double>(*x) / DGN_UNITS_PER_WORLD, my = static_cast<double>(*y) / DGN_UNITS_PER_WORLD;
    CTMProjection projection;
    projection.Move129to127(mx, my, &mx, &my);
    if (projection.NotConverged())
        ShowDiagnostic("에러");
    *x = cartavel::TruncateToInt32(mx * DGN_UNITS_PER_WORLD);
    *y = cartavel::TruncateToInt32(my * DGN_UNITS_PER_WORLD);
}
