// A bounded view over bytes read from outside: every read is checked against the end of the view,
// and a read that does not fit fails (returns false, or std::nullopt) without moving the position.
// Integers come in either byte order; doubles are IEEE 754 in either byte order. Plain C++, no Qt.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

namespace io {

enum class ByteOrder { Little, Big };

class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ByteView(std::span<const std::uint8_t> bytes) : ByteView(bytes.data(), bytes.size()) {}

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ == size_; }
    const std::uint8_t* Data() const { return data_; }

    // Moves to an absolute offset; false (position kept) when it lies past the end.
    bool Seek(std::size_t offset)
    {
        if (offset > size_)
            return false;
        position_ = offset;
        return true;
    }
    // Skips count bytes; false (position kept) when fewer remain.
    bool Skip(std::size_t count)
    {
        if (count > Remaining())
            return false;
        position_ += count;
        return true;
    }
    // The next count bytes as a sub-view, moving past them; nullopt when fewer remain.
    std::optional<ByteView> Take(std::size_t count)
    {
        if (count > Remaining())
            return std::nullopt;
        ByteView part(data_ + position_, count);
        position_ += count;
        return part;
    }
    // Copies count bytes to target; false (nothing copied) when fewer remain.
    bool Read(void* target, std::size_t count)
    {
        if (count > Remaining())
            return false;
        if (count != 0)
            std::memcpy(target, data_ + position_, count);
        position_ += count;
        return true;
    }

    template <typename T>
    std::optional<T> Get(ByteOrder order = ByteOrder::Little)
    {
        static_assert(std::is_arithmetic_v<T>, "numbers only");
        std::uint8_t raw[sizeof(T)];
        if (!Read(raw, sizeof(T)))
            return std::nullopt;
        const bool swap = (order == ByteOrder::Little) != (std::endian::native == std::endian::little);
        if (swap)
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
                std::swap(raw[i], raw[sizeof(T) - 1 - i]);
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }
    std::optional<std::uint8_t> U8() { return Get<std::uint8_t>(); }
    std::optional<std::uint16_t> U16(ByteOrder order = ByteOrder::Little) { return Get<std::uint16_t>(order); }
    std::optional<std::int16_t> I16(ByteOrder order = ByteOrder::Little) { return Get<std::int16_t>(order); }
    std::optional<std::uint32_t> U32(ByteOrder order = ByteOrder::Little) { return Get<std::uint32_t>(order); }
    std::optional<std::int32_t> I32(ByteOrder order = ByteOrder::Little) { return Get<std::int32_t>(order); }
    std::optional<double> F64(ByteOrder order = ByteOrder::Little) { return Get<double>(order); }

    // Reads into value; false (value untouched) when the read does not fit.
    template <typename T>
    bool ReadValue(T& value, ByteOrder order = ByteOrder::Little)
    {
        const auto read = Get<T>(order);
        if (!read)
            return false;
        value = *read;
        return true;
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

// a × b, or nullopt when it overflows std::size_t.
inline std::optional<std::size_t> CheckedMul(std::size_t a, std::size_t b)
{
    std::size_t result;
    if (__builtin_mul_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

} // namespace io
