// Zeroed buffers: the size asked for, every byte zero, whether or not the system took the huge-page
// request (sizes below, at and across whole huge pages).
#include "maplib/io/ZeroedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ZeroedBytes, HoldTheSizeAskedForAllZero)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{2} << 20,
                                    (std::size_t{5} << 20) + 3, std::size_t{48} << 20}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> bytes = io::ZeroedBytes(count);
        ASSERT_EQ(bytes.size(), count);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

}  // namespace
