// Conversions of the map engine to 32-bit integers. Integer world units, client pixels and the
// fields of the integer records are 32 bits; every conversion truncates toward zero and saturates at
// the ends of the 32-bit range, and a value that is not a number gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace cartavel {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

inline std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(Int32Min))
        return Int32Min;
    if (value >= static_cast<double>(Int32Max))
        return Int32Max;
    return static_cast<std::int32_t>(value);  // in range: truncates toward zero
}

inline std::int32_t SaturateToInt32(std::int64_t value)
{
    if (value < Int32Min)
        return Int32Min;
    if (value > Int32Max)
        return Int32Max;
    return static_cast<std::int32_t>(value);
}

// A coordinate moved by an offset, saturating like the conversions: a point far outside the view
// stands at the end of the range, and what is drawn around it must not wrap to the other end.
inline std::int32_t OffsetInt32(std::int32_t value, std::int64_t offset) { return SaturateToInt32(value + offset); }

}  // namespace cartavel
