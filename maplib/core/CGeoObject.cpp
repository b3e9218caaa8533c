/*
 * Gives the map shapes their centers, extents and emptying, and stores polylines and polygons as
 * text: a contour count, then for each contour its vertex count, an optional hole flag and its x y
 * pairs. Both classes read through ReadContours into local lists, and the object takes these over
 * only when the whole text was good. Adding or reading contours does not touch Bound, from which
 * Center is computed, so Bound has to be kept up to date separately.
 */
#include "maplib/core/CGeoObject.h"

#include <algorithm>

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

// ---- CGeoObject and the simple objects

void CGeoObject::Center(double*, double*) const {}

void CGeoObject::Init() {}

void CGeoPoint::Center(double* x, double* y) const
{
    *x = X;
    *y = Y;
}

// A rectangle of zero size, with the point as both corners.
tagBOUND CGeoPoint::GetBound() const { return {X, Y, X, Y}; }

namespace {

void CenterOf(const CGeoBound& bound, double* x, double* y)
{
    const tagXPOINT_DBL center = bound.GetCenter();
    *x = center.x;
    *y = center.y;
}

}  // namespace

void CGeoMultiPoints::Center(double* x, double* y) const { CenterOf(Bound, x, y); }

// Swapping with a temporary gives the memory back as well, where clear() would keep the capacity.
// Bound is left as it is.
void CGeoMultiPoints::Init() { std::vector<tagXPOINT_DBL>().swap(Points); }

// Bound starts empty instead of as the zero rectangle, which would pull the origin into every
// extent grown from it.
CGeoPolyline::CGeoPolyline() { Bound.Init(); }

void CGeoPolyline::Center(double* x, double* y) const { CenterOf(Bound, x, y); }

void CGeoPolyline::Init() { std::vector<CGeoContour>().swap(Contours); }

void CGeoPolyline::AddContour(CGeoContour contour) { Contours.push_back(std::move(contour)); }

CGeoPolygon::CGeoPolygon() { Bound.Init(); }

void CGeoPolygon::Center(double* x, double* y) const { CenterOf(Bound, x, y); }

// HoleFlags[i] belongs to Contours[i], so the two lists are always emptied together.
void CGeoPolygon::Init()
{
    std::vector<CGeoContour>().swap(Contours);
    std::vector<int>().swap(HoleFlags);
}

void CGeoPolygon::AddContour(CGeoContour contour, int holeFlag)
{
    // Room for both entries first, so that a failed allocation leaves the polygon as it was; the room
    // grows by doubling, so that adding many contours one by one stays linear.
    const auto room = [](auto& list) {
        // Full lists of 0, 4 and 8 entries ask for room for 4, 8 and 16.
        if (list.size() == list.capacity())
            list.reserve(std::max<std::size_t>(4, 2 * list.size()));
    };
    room(Contours);
    room(HoleFlags);
    Contours.push_back(std::move(contour));
    HoleFlags.push_back(holeFlag);
}

// Computed anew from the vertices on each call. Without any vertex the result is the empty state,
// minimum above maximum, not a zero rectangle.
tagBOUND CGeoStrip::GetBound() const
{
    CGeoBound bound;
    bound.Init();
    for (const CGeoContour& strip : Strips)
        for (const tagXPOINT_DBL& vertex : strip.Vertices)
            bound.ExtendBound(vertex.x, vertex.y);
    return bound;
}

void CGeoStrip::Init() { std::vector<CGeoContour>().swap(Strips); }

// ---- coordinate text file

namespace {

// Reads white-space separated numbers from a C stream in the C locale, whatever the process locale.
class NumberReader {
public:
    // The stream is borrowed: the reader neither opens nor closes it.
    explicit NumberReader(std::FILE* file) : file_(file) {}

    // None for a word that is not entirely an integer, such as "12.5", and for one beyond 32 bits,
    // such as "3000000000".
    std::optional<std::int32_t> Integer()
    {
        const std::optional<std::string> word = Word();
        if (!word)
            return std::nullopt;
        std::int32_t value = 0;
        return Parse(*word, value) ? std::optional<std::int32_t>(value) : std::nullopt;
    }

    std::optional<double> Real()
    {
        const std::optional<std::string> word = Word();
        if (!word)
            return std::nullopt;
        double value = 0;
        return Parse(*word, value) ? std::optional<double>(value) : std::nullopt;
    }

private:
    static bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    // The next word; none at the end of the stream or for a word longer than any number.
    std::optional<std::string> Word()
    {
        // Kept as int, because as a char EOF could not be told from a real byte.
        int c = std::fgetc(file_);
        while (c != EOF && IsSpace(c))
            c = std::fgetc(file_);
        std::string word;
        while (c != EOF && !IsSpace(c)) {
            if (word.size() >= 400)
                return std::nullopt;
            word.push_back(static_cast<char>(c));
            c = std::fgetc(file_);
        }
        // The character after the word goes back, so the stream is left directly behind the last
        // number read.
        if (c != EOF)
            std::ungetc(c, file_);
        if (word.empty())
            return std::nullopt;
        return word;
    }

    template <typename T>
    static bool Parse(const std::string& word, T& value)
    {
        const char* first = word.data();
        const char* last = word.data() + word.size();
        // std::from_chars does not accept a leading plus sign, so it is skipped here.
        if (first != last && *first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole word must be used up; otherwise "12abc" would pass as 12.
        return error == std::errc() && end == last;
    }

    std::FILE* file_;
};

// Reads one run of coordinate pairs after its vertex count (and hole flag); grows as the stream
// delivers pairs, so that a count the stream does not hold fails at its end instead of allocating.
bool ReadVertices(NumberReader& reader, std::int32_t count, CGeoContour& contour)
{
    for (std::int32_t k = 0; k < count; ++k) {
        const std::optional<double> x = reader.Real();
        if (!x)
            return false;
        const std::optional<double> y = reader.Real();
        if (!y)
            return false;
        contour.Vertices.push_back({*x, *y});
    }
    return true;
}

// The text does not say whether it holds hole flags, so withHoleFlags must match the way it was
// written; otherwise a flag is taken for the first x, or the reverse. On failure the lists may
// already hold earlier contours, and the callers drop them.
bool ReadContours(std::FILE* file, bool withHoleFlags, std::vector<CGeoContour>& contours, std::vector<int>& flags)
{
    NumberReader reader(file);
    const std::optional<std::int32_t> contourCount = reader.Integer();
    if (!contourCount || *contourCount < 0)
        return false;
    for (std::int32_t c = 0; c < *contourCount; ++c) {
        const std::optional<std::int32_t> vertexCount = reader.Integer();
        if (!vertexCount || *vertexCount < 0)
            return false;
        int flag = 0;
        if (withHoleFlags) {
            const std::optional<std::int32_t> read = reader.Integer();
            if (!read)
                return false;
            flag = *read;
        }
        CGeoContour contour;
        if (!ReadVertices(reader, *vertexCount, contour))
            return false;
        contours.push_back(std::move(contour));
        // Added even when no flags are read, as 0, so that both lists keep the same length.
        flags.push_back(flag);
    }
    return true;
}

bool WriteLine(std::FILE* file, const std::string& line)
{
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

std::string IntegerLine(std::int64_t value) { return std::to_string(value) + '\n'; }

// One coordinate as "% .15lf" writes it: 15 decimals, a space in place of the sign of a value that
// is not negative.
void AppendCoordinate(std::string& line, double value)
{
    // The largest double has 309 digits before the point; with sign, point and 15 decimals that
    // makes 326 characters, so 400 are enough.
    std::array<char, 400> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 15);
    std::string number = error == std::errc() ? std::string(text.data(), end) : std::string("nan");
    // The pair 1.5 and -2 becomes " 1.500000000000000 -2.000000000000000".
    if (number.front() != '-')
        line.push_back(' ');
    line += number;
}

// A false result can leave part of the text in the file, since lines are written as they are made.
bool WriteContours(std::FILE* file, const std::vector<CGeoContour>& contours, const std::vector<int>* flags)
{
    if (!WriteLine(file, IntegerLine(static_cast<std::int64_t>(contours.size()))))
        return false;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const CGeoContour& contour = contours[c];
        if (!WriteLine(file, IntegerLine(contour.VertexCount())))
            return false;
        // Without a flag list no flag line is written; a list shorter than the contours is filled
        // up with 0.
        if (flags && !WriteLine(file, IntegerLine(c < flags->size() ? (*flags)[c] : 0)))
            return false;
        for (const tagXPOINT_DBL& vertex : contour.Vertices) {
            std::string line;
            AppendCoordinate(line, vertex.x);
            line.push_back(' ');
            AppendCoordinate(line, vertex.y);
            line.push_back('\n');
            if (!WriteLine(file, line))
                return false;
        }
    }
    return true;
}

}  // namespace

int CGeoPolyline::ReadFromFile(std::FILE* file)
{
    std::vector<CGeoContour> contours;
    std::vector<int> flags;
    const bool read = file && ReadContours(file, false, contours, flags);
    // Emptied after the parse but before its result is tested, so a failed read or a null file
    // leaves no contours, not the former ones.
    Init();
    if (!read)
        return 0;
    Contours = std::move(contours);
    return 1;
}

int CGeoPolyline::WriteToFile(std::FILE* file) const { return file && WriteContours(file, Contours, nullptr) ? 1 : 0; }

int CGeoPolygon::ReadFromFile(std::FILE* file, int withHoleFlags)
{
    std::vector<CGeoContour> contours;
    std::vector<int> flags;
    const bool read = file && ReadContours(file, withHoleFlags != 0, contours, flags);
    // As for the polyline, a failure leaves the polygon empty; on success contours and flags are
    // replaced together.
    Init();
    if (!read)
        return 0;
    Contours = std::move(contours);
    HoleFlags = std::move(flags);
    return 1;
}

int CGeoPolygon::WriteToFile(std::FILE* file, int withHoleFlags) const
{
    return file && WriteContours(file, Contours, withHoleFlags ? &HoleFlags : nullptr) ? 1 : 0;
}
