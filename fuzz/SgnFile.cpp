// A converted design image (".sgn", written by CDgnFile::WriteSgn): SgnReadByte, the cursor with
// outlines, then the image written again and read back: writing an image that was read from an
// image gives the same bytes a second time.
#include "maplib/formats/dgn/CDgnFile.h"

#include "FuzzDiagnostics.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 16))
        return 0;
    QuietDiagnostics();
    CDgnFile file;
    if (file.SgnReadByte(data, static_cast<long>(size)) == 0)
        return 0;
    int visited = 0;
    for (file.MoveFirst(); !file.IsEOF() && visited < 2000; file.MoveNext(), ++visited) {
        CGeoPolyline outline;
        file.GetPolylineObject(outline, nullptr);
    }
    const std::string first = FuzzTempName("sgn", "-a.sgn");
    const std::string second = FuzzTempName("sgn", "-b.sgn");
    if (file.WriteSgn(first.c_str()) != 1)
        return 0;  // the temporary folder could not take the file: nothing to compare
    const bool same = FuzzSameBytesAgain(first, second, [&] {
        CDgnFile again;
        return again.SgnRead(first.c_str()) != 0 && again.WriteSgn(second.c_str()) == 1;
    });
    if (!same)
        std::abort();
    return 0;
}
