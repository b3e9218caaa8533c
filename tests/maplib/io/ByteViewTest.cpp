/*
 * Exercises a cursor over a byte array: reads in either byte order move the position on, while a
 * read, skip, take or seek that does not fit fails and leaves position and output as they were.
 * The tests share one small table and seek within it, so expected values follow from the offset.
 */
#include "maplib/io/ByteView.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

// Four different bytes make a swapped order visible; the eight from offset 4 are 1.0 as a
// little-endian double.
const std::array<std::uint8_t, 12> kBytes = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};

TEST(ByteView, IntegersInBothByteOrders)
{
    struct Case { io::ByteOrder order; std::uint16_t u16; std::uint32_t u32; };
    for (const Case& c : {Case{io::ByteOrder::Little, 0x0201, 0x04030201u}, Case{io::ByteOrder::Big, 0x0102, 0x01020304u}}) {
        io::ByteView view(kBytes.data(), kBytes.size());
        EXPECT_EQ(view.U16(c.order), c.u16);
        ASSERT_TRUE(view.Seek(0));
        EXPECT_EQ(view.U32(c.order), c.u32);
        EXPECT_EQ(view.Position(), 4u);
    }
}

TEST(ByteView, DoublesInBothByteOrders)
{
    io::ByteView view(kBytes.data(), kBytes.size());
    ASSERT_TRUE(view.Seek(4));
    EXPECT_EQ(view.F64(io::ByteOrder::Little), 1.0);
    const std::array<std::uint8_t, 8> big = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    io::ByteView bigView(big.data(), big.size());
    EXPECT_EQ(bigView.F64(io::ByteOrder::Big), 1.0);
}

TEST(ByteView, AReadPastTheEndFailsAndKeepsThePosition)
{
    io::ByteView view(kBytes.data(), kBytes.size());
    // Two of the twelve bytes are left, enough for the U16 below but not for three or more.
    ASSERT_TRUE(view.Seek(10));
    EXPECT_FALSE(view.U32());
    EXPECT_EQ(view.Position(), 10u);
    EXPECT_FALSE(view.F64());
    EXPECT_FALSE(view.Skip(3));
    EXPECT_FALSE(view.Take(3));
    EXPECT_FALSE(view.Seek(13));
    EXPECT_EQ(view.Position(), 10u);
    std::uint32_t value = 7;
    EXPECT_FALSE(view.ReadValue(value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(view.U16(), 0x3FF0);
    EXPECT_TRUE(view.AtEnd());
    EXPECT_FALSE(view.U8());
    // From position 12 a plain sum would wrap to 11 and seem to fit.
    EXPECT_FALSE(view.Skip(std::numeric_limits<std::size_t>::max()));
}

TEST(ByteView, SubViewsAreBoundedByTheirOwnEnd)
{
    io::ByteView view(kBytes.data(), kBytes.size());
    // Take moves the parent on as well, so its next byte is the fourth.
    auto part = view.Take(3);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Size(), 3u);
    EXPECT_EQ(part->U16(), 0x0201);
    EXPECT_FALSE(part->U16());
    EXPECT_EQ(view.U8(), 0x04);
}

TEST(ByteView, EmptyAndNullViews)
{
    io::ByteView view(nullptr, 10);
    EXPECT_EQ(view.Size(), 0u);
    EXPECT_FALSE(view.U8());
    EXPECT_TRUE(view.Skip(0));
}

TEST(ByteView, CheckedMultiplication)
{
    EXPECT_EQ(io::CheckedMul(3, 4), 12u);
    EXPECT_FALSE(io::CheckedMul(std::numeric_limits<std::size_t>::max(), 2));
}

} // namespace
