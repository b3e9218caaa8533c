// Field-by-field checks of bound records, shared by the map engine's tests.
#pragma once

#include "maplib/core/CGeoBound.h"

#include <gtest/gtest.h>

inline void ExpectBound(const tagBOUND& b, double minx, double miny, double maxx, double maxy)
{
    EXPECT_EQ(b.minx, minx);
    EXPECT_EQ(b.miny, miny);
    EXPECT_EQ(b.maxx, maxx);
    EXPECT_EQ(b.maxy, maxy);
}

inline void ExpectBound(const tagXBOUND& b, std::int32_t minx, std::int32_t miny, std::int32_t maxx, std::int32_t maxy)
{
    EXPECT_EQ(b.minx, minx);
    EXPECT_EQ(b.miny, miny);
    EXPECT_EQ(b.maxx, maxx);
    EXPECT_EQ(b.maxy, maxy);
}
