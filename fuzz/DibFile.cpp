// A bitmap file image (".bmp" layout) as the symbol strips and map pictures carry it. What reads must
// write out and read back to the same bitmap.
#include "maplib/codecs/dib/CDibitmap.h"

#include "FuzzPictures.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > 1 << 20)
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CDibitmap first;
    if (first.ReadFromFile(in, kFuzzMaxPixels) != 1)
        return 0;
    if (first.IsEmpty() || first.Width() <= 0 || first.Height() <= 0)
        std::abort();  // a bitmap read is a bitmap held
    std::ostringstream out;
    if (first.AppendToFile(out) != 1)
        std::abort();
    std::istringstream again(out.str());
    CDibitmap second;
    if (second.ReadFromFile(again) != 1 || second.Block() != first.Block())
        std::abort();
    (void)first.GetHbitmap(nullptr);
    return 0;
}
