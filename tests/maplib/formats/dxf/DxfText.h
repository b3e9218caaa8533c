// DXF drawings written as text in the tests: groups, a header, tables and a block, and the loading.
#pragma once

#include "maplib/formats/dxf/CDxf.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace dxftest {

// Each pair becomes two lines, the code and then the value, as a DXF file lays out its groups.
inline std::string Groups(std::initializer_list<std::pair<int, std::string>> groups)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

inline const std::string kHeader = Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "1.5"}, {20, "2"},
                                    {9, "$EXTMAX"}, {10, "100"}, {20, "200.25"}, {0, "ENDSEC"}});
// The order of the layers gives their indices (ROAD 0, HIDDEN 1, BAD 2), and tests pass these
// numbers, so a new layer belongs at the end. BAD names a line type that the LTYPE table does not
// have.
inline const std::string kTables =
    Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "CONT"}, {73, "0"},
            {0, "LTYPE"}, {2, "DASHDOT"}, {73, "2"}, {0, "LTYPE"}, {2, "DOT"}, {73, "3"}, {0, "ENDTAB"},
            {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "ROAD"}, {6, "CONT"}, {62, "3"}, {0, "LAYER"},
            {2, "HIDDEN"}, {6, "DOT"}, {62, "-7"}, {0, "LAYER"}, {2, "BAD"}, {6, "NOSUCH"}, {62, "1"},
            {0, "ENDTAB"}, {0, "ENDSEC"}});
// The line starts at the block's base point (5, 5), so an insert puts its start on the insertion
// point.
inline const std::string kBlocks = Groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B1"}, {8, "ROAD"},
                                    {10, "5"}, {20, "5"}, {3, "B1"}, {0, "LINE"}, {8, "ROAD"}, {10, "5"},
                                    {20, "5"}, {11, "15"}, {21, "5"}, {0, "ENDBLK"}, {0, "ENDSEC"}});

// The entities must be whole groups, as they are pasted between the section's opening and its
// ENDSEC.
inline std::string Drawing(const std::string& entities)
{
    return kHeader + kTables + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

inline int Load(CDxf& dxf, const std::string& text)
{
    return dxf.LoadBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Throws std::bad_cast if record i is of another kind and std::out_of_range if there is none, so a
// wrong drawing fails the test.
template <typename T>
const T& At(const CDxf& dxf, std::size_t i)
{
    return dynamic_cast<const T&>(*dxf.m_entities.at(i));
}

}  // namespace dxftest
