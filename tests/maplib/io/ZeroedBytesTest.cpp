// Zeroed buffers: the size asked for, every byte zero, whether or not the system took the huge-page
// request (sizes below, at and across whole huge pages); where the system offers transparent huge pages,
// the whole huge pages of a large buffer are marked for them (the "hg" flag of its mapping).
#include "maplib/io/ZeroedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The flags of the mapping that holds address, from /proc/self/smaps; empty when none holds it.
std::string FlagsOfMappingAt(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return {};
}

TEST(ZeroedBytes, ALargeBufferAsksForHugePages)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel offers no transparent huge pages";
    std::vector<std::uint8_t> bytes = io::ZeroedBytes(std::size_t{16} << 20);
    // A page in the middle lies inside a whole huge page of the buffer.
    const std::string flags = FlagsOfMappingAt(bytes.data() + (std::size_t{8} << 20));
    ASSERT_FALSE(flags.empty());
    EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;
}

}  // namespace
