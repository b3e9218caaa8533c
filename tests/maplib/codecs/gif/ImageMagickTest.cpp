// GIF files made by ImageMagick (its Debian program, by full path) read to the pixels it gives itself.
#include "maplib/codecs/gif/CGifFile.h"
#include "tests/support/SkipWithoutTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

const char* const kConvert = "/usr/bin/convert-im6.q16";

// Returns an empty vector if the file cannot be opened, so callers notice a missing file by the
// size or the comparison.
std::vector<std::uint8_t> Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns the status from std::system, 0 on success. The command goes through a shell, which the
// quoted comment option in the cases below needs, and the tool's error output is dropped.
int RunTool(const std::string& command)
{
    return std::system((command + " 2>/dev/null").c_str());
}

TEST(CGifFileImageMagick, PixelsEqualItsRgbOutput)
{
    if (!std::filesystem::exists(kConvert))
        SKIP_WITHOUT_TOOL("ImageMagick is not installed (scripts/install-deps)");
    const auto folder = std::filesystem::temp_directory_path() / ("gif-im-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    // A 37 × 23 picture of 200 colours, as a binary PPM.
    const unsigned width = 37;
    const unsigned height = 23;
    // The fixed seed gives the same picture on every run.
    std::mt19937 random(7);
    std::vector<std::uint8_t> colours(200 * 3);
    for (auto& c : colours)
        c = static_cast<std::uint8_t>(random());
    {
        std::ofstream ppm(folder / "in.ppm", std::ios::binary);
        ppm << "P6\n" << width << ' ' << height << "\n255\n";
        // Each pixel copies 3 bytes from a random one of the 200 colours, few enough for one GIF
        // table of 256.
        for (unsigned i = 0; i < width * height; ++i)
            ppm.write(reinterpret_cast<const char*>(&colours[(random() % 200) * 3]), 3);
    }
    struct Case { const char* name; const char* options; const char* format; };
    const Case cases[] = {
        {"87a", "", "GIF87"},
        {"89a", "", "GIF"},
        {"interlaced", "-interlace GIF", "GIF"},
        {"extensions", "-comment 'a comment' -delay 10 -dispose Background", "GIF"},
    };
    for (const Case& c : cases) {
        const auto gif = folder / (std::string(c.name) + ".gif");
        const auto rgb = folder / (std::string(c.name) + ".rgb");
        ASSERT_EQ(RunTool(std::string(kConvert) + " " + (folder / "in.ppm").string() + " " + c.options + " " + c.format + ":" + gif.string()), 0) << c.name;
        // The reference pixels come from the finished GIF, not from in.ppm, so whatever the tool
        // did to the colours while writing cannot count against the reader.
        ASSERT_EQ(RunTool(std::string(kConvert) + " " + gif.string() + " -depth 8 rgb:" + rgb.string()), 0) << c.name;
        const std::vector<std::uint8_t> stream = Slurp(gif);
        ASSERT_GE(stream.size(), 6u);
        // Bytes 3 to 5 hold the version; the size check before this keeps the range inside the
        // stream. It confirms that the tool really produced both versions, so the cases cover what
        // their names say.
        EXPECT_EQ(std::string(stream.begin() + 3, stream.begin() + 6), std::string(c.format) == "GIF87" ? "87a" : "89a") << c.name;
        CGifFile reader;
        unsigned w = 0;
        unsigned h = 0;
        EXPECT_EQ(reader.GIFRead(gif.string(), &w, &h), Slurp(rgb)) << c.name;
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
