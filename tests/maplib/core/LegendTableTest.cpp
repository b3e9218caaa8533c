// The legend table of the simple map and the shapefile: it holds nothing until an entry is written,
// reads every entry it does not hold as a blank one, and keeps to its limit.
#include "maplib/core/LegendTable.h"
#include "maplib/core/CGeoSimpleOrrel.h"
#include "maplib/formats/shape/CGeoXShapeFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

TEST(LegendTableTest, HoldsOnlyWhatIsWrittenAndReadsTheRestBlank)
{
    LegendTable<std::string> texts(10000);
    EXPECT_EQ(texts.size(), 10000u);
    EXPECT_EQ(texts.Filled(), 0u);
    EXPECT_EQ(texts.Get(0), "");
    EXPECT_EQ(texts.Get(9999), "");
    EXPECT_EQ(texts.Filled(), 0u);  // reading makes nothing

    texts[3] = "셋";
    EXPECT_EQ(texts.Filled(), 4u);
    EXPECT_EQ(texts.Get(3), "셋");
    EXPECT_EQ(std::as_const(texts)[2], "");
    EXPECT_EQ(texts.Get(4), "");
    texts[1] = "하나";
    EXPECT_EQ(texts.Filled(), 4u);
    EXPECT_EQ(texts.Get(1), "하나");
    EXPECT_EQ(texts.Get(3), "셋");

    texts[9999] = "끝";
    EXPECT_EQ(texts.Get(9999), "끝");
    EXPECT_THROW(texts[10000] = "x", std::out_of_range);
    EXPECT_EQ(texts.Get(10000), "");
    EXPECT_EQ(texts.Filled(), 10000u);

    LegendTable<LOGPEN> pens(10);
    EXPECT_TRUE(pens.Get(5) == LOGPEN{});
    pens[2] = LOGPEN{PS_SOLID, {1, 1}, RGB(255, 0, 0)};
    EXPECT_TRUE(pens.Get(5) == LOGPEN{});
    EXPECT_TRUE((pens.Get(2) == LOGPEN{PS_SOLID, {1, 1}, RGB(255, 0, 0)}));
}

// Opening a layer, or making one, fills none of its legend's ten thousand entries.
TEST(LegendTableTest, ANewLayerFillsNoEntry)
{
    CGeoXShapeFile layer;
    EXPECT_EQ(layer.m_Pens.size(), std::size_t{CGeoXShapeFile::LegendSize});
    EXPECT_EQ(layer.m_Pens.Filled(), 0u);
    EXPECT_EQ(layer.m_Brushes.Filled(), 0u);
    EXPECT_EQ(layer.m_LegendTexts.Filled(), 0u);

    CGeoSimpleOrrel map;
    EXPECT_EQ(map.GetLegendClass(9999).Text, "");
    EXPECT_EQ(map.GetLegendClass(-1).Text, "");
    ASSERT_EQ(map.SetLegendClass(9999, SORREL_LEGEND{"끝", {}, {}, 1, "", 0}), 1);
    EXPECT_EQ(map.GetLegendClass(9999).Text, "끝");
    EXPECT_EQ(map.GetLegendClass(9998).Text, "");
}

}  // namespace
