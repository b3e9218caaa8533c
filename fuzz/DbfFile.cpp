// A dBASE table (.dbf), the attribute table of a shapefile layer. A table that opens must answer
// every field of every record, by index and by name, without reading outside its image.
#include "FuzzInput.h"
#include "maplib/formats/shape/CDBFFile.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    QuietDiagnostics();
    const MemoryFile file(data, size);
    CDBFFile table;
    if (table.Open(file.Path().c_str()) == 0)
        return 0;
    if (table.GetCount() < 0 || table.GetFieldCount() < 0)
        std::abort();
    const long records = table.GetCount() < 64 ? table.GetCount() : 64;
    std::string value;
    std::string name;
    for (long r = -1; r <= records; ++r) {
        table.Move(static_cast<int>(r));
        (void)table.IsDeleted(static_cast<int>(r));
        for (long f = -1; f <= table.GetFieldCount(); ++f) {
            table.GetFieldValue(static_cast<int>(f), value);
            table.GetFieldName(static_cast<int>(f), name);
            table.GetFieldValue(name.c_str(), value);
        }
    }
    return 0;
}
