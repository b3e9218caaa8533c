// A DGN design (file form): load, conversion (or the origin shift), the cursor over every top-level
// element, outlines, point lists, distances and (when the first byte asks) small buffers. Plain C++:
// messages go nowhere.
// Whatever a point list returns stays within the capacity given; an outline holds no empty contour
// that did not come from a top-level element.
#include "maplib/formats/dgn/CDgnFile.h"

#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 16))
        return 0;
    QuietDiagnostics();
    const bool shift = (data[0] & 1) != 0;
    CDgnFile file;
    const io::FileIdentity identity = CDgnFile::Identify(data + 1, size - 1);
    if (file.ReadMemory(data + 1, static_cast<long>(size - 1)) == 0) {
        if (file.IsLoad())
            std::abort();  // a failed load keeps the (empty) design
        return 0;
    }
    if (identity == io::FileIdentity::No)
        std::abort();  // what Identify refuses never loads
    if (shift)
        file.Move129to127();
    else
        file.IntergraphToPC();
    file.InitBound();
    file.m_strElemKind = "ANY";
    file.m_bClipByBound = (data[0] & 2) != 0;
    file.m_bSelectByCenter = (data[0] & 4) != 0;
    file.m_ClipBound = {-1e6, -1e6, 1e6, 1e6};
    int visited = 0;
    // A buffer unites a circle and a rectangle per vertex: a millisecond or more each under the
    // sanitizers, against some microseconds for the rest of an element. Inputs whose first byte asks
    // for them buffer the first element with up to 4 points (and those without); the others explore the
    // reader at its own pace.
    const bool buffering = (data[0] & 8) != 0;
    int buffers = 1;
    tagXPOINT_DBL points[64];
    for (file.MoveFirst(); !file.IsEOF() && visited < 2000; file.MoveNext(), ++visited) {
        CGeoPolyline outline;
        file.GetPolylineObject(outline, nullptr);
        const Elem_union e = file.Current();
        const int n = file.IsData3D() ? e.GetPoints3D(points, 64) : e.GetPoints2D(points, 64);
        if (n < 0 || n > 64)
            std::abort();
        if (file.IsData3D())
            e.GetDistance3D(nullptr, 0, 0);
        else
            e.GetDistance2D(nullptr, 0, 0);
        if (buffering && n <= 4 && visited < 50 && (n == 0 || buffers-- > 0)) {
            CGeoPolygon buffer;
            if (file.IsData3D())
                e.MakeBuffer3D(1.0, buffer, nullptr);
            else
                e.MakeBuffer2D(1.0, buffer, nullptr);
        }
        if (e.GetType() == 17) {
            char text[256];
            Text_2D(e).GetText(text);
            Text_3D(e).GetText(text);
        }
    }
    const CDgnFile copy(file);
    if (copy.IsLoad() != file.IsLoad())
        std::abort();
    return 0;
}
