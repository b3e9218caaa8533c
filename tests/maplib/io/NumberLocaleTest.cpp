// The library's number readers and writers under a decimal-comma locale. The library and the map
// control load into other programs, which may set any numeric locale for the C library; every number
// the library reads or writes must still use the point. The shared test main sets LC_NUMERIC=C, so
// this test sets de_DE.UTF-8 itself (scripts/install-deps makes it) and puts the old locale back.
#include "maplib/formats/asciidem/CAsciiDemFile.h"
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/formats/shape/CDBFFile.h"
#include "maplib/io/Numbers.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "tests/maplib/formats/dxf/DxfText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Sets a locale for the C library while it lives.
class CLocale {
public:
    explicit CLocale(const char* name)
    {
        if (const char* old = std::setlocale(LC_ALL, nullptr))
            saved_ = old;
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;
    bool Active() const { return active_; }

private:
    std::string saved_ = "C";
    bool active_ = false;
};

// A dBASE table of one 8-byte binary double field ('8') holding value.
std::string DoubleTable(double value)
{
    std::string bytes(32, '\0');
    bytes[0] = 3;
    bytes[4] = 1;                // one record
    bytes[8] = 32 + 32 + 1;      // header length
    bytes[10] = 1 + 8;           // record length
    std::string field(32, '\0');
    field[0] = 'D';
    field[11] = '8';
    field[16] = 8;
    bytes += field;
    bytes += '\x0D';
    bytes += ' ';
    bytes.append(reinterpret_cast<const char*>(&value), 8);
    bytes += '\x1A';
    return bytes;
}

TEST(NumberLocale, ReadersAndWritersKeepThePointUnderADecimalCommaLocale)
{
    QTemporaryDir folder;
    const std::string dbf = folder.filePath("d.dbf").toStdString();
    std::ofstream(dbf, std::ios::binary) << DoubleTable(3.5);

    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    };
    const auto dxfPoint = [](const std::string& entities, bool polyline) {
        CDxf dxf;
        const std::string text = dxftest::Drawing(entities);
        if (dxf.LoadBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) != 1 || dxf.m_entities.empty())
            return std::string("not read");
        double x = 0;
        if (polyline) {
            const auto& poly = dynamic_cast<const DXF_POLYLINE&>(*dxf.m_entities.front());
            x = poly.points.empty() ? -1 : poly.points.front().x;
        } else {
            x = dynamic_cast<const DXF_POINT&>(*dxf.m_entities.front()).x;
        }
        return io::FixedText(x, 6);
    };
    const Case cases[] = {
        {"fixed text", [] { return io::FixedText(1234.5, 6); }, "1234.500000"},
        {"fixed text, negative", [] { return io::FixedText(-0.25, 2); }, "-0.25"},
        {"a length below 1 km", [] { return FormatLength(12.5); }, "12.50 m"},
        {"a length in km", [] { return FormatLength(1234.5); }, "1.23 Km"},
        {"a DBF double field",
         [&dbf] {
             CDBFFile table;
             std::string value = "not opened";
             if (table.Open(dbf.c_str()) == 1)
                 table.GetFieldValue(0, value);
             return value;
         },
         "3.500000"},
        {"a DXF point", [&] { return dxfPoint("0\nPOINT\n10\n1.25\n20\n-2.5\n", false); }, "1.250000"},
        {"a DXF polyline vertex (kept as its thousandth)",
         [&] { return dxfPoint("0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n1234.5\n20\n2\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n", true); },
         "1.234500"},
        {"an ASCII grid's cell size and value",
         [] {
             CAsciiDemFile grid;
             if (grid.ReadText("ncols 2\nnrows 1\nxllcorner 0.5\nyllcorner 0\ncellsize 2.5\nNODATA_value -9999\n1.5 7\n", 0) != 1)
                 return std::string("not read");
             return io::FixedText(grid.ColumnToWorld(1), 2) + " " + io::FixedText(grid.GetValue(0, 0), 2);
         },
         "3.00 1.50"},
    };

    // Every case as it runs in the C locale, then under de_DE.UTF-8.
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what << " (C locale)";
    {
        CLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.Active()) << "the locale de_DE.UTF-8 is missing (scripts/install-deps makes it)";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5");  // the locale really writes a comma
        for (const Case& c : cases)
            EXPECT_EQ(c.run(), c.expected) << c.what << " (de_DE.UTF-8)";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1.5");  // the old locale is back
}

}  // namespace
