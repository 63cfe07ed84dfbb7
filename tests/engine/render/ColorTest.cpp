// A colour channel as a byte: the rounding SDL's colours have always had (std::lround),
// without its cost, for every float that matters: the halfway points and their neighbours.

#include "engine/render/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int Expected(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TEST(ColorByte, RoundsAsLroundDoes) {
    int wrong = 0;
    auto check = [&](float v) {
        if (eng::ColorByte(v) != Expected(v) && ++wrong < 5)
            ADD_FAILURE() << v << ": " << int(eng::ColorByte(v)) << " not " << Expected(v);
    };
    for (int k = 0; k <= 1 << 20; ++k) check(static_cast<float>(k) / (1 << 20));
    for (int n = 0; n < 256; ++n) {
        // Around each halfway point, a few floats either side.
        float v = (static_cast<float>(n) + 0.5f) / 255.0f;
        for (int s = 0; s < 8; ++s) v = std::nextafter(v, 0.0f);
        for (int s = 0; s < 16; ++s, v = std::nextafter(v, 2.0f)) check(v);
    }
    for (float v : {-1.0f, -0.0f, 1.0f, 1.5f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        check(v);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(eng::ColorByte(std::numeric_limits<float>::quiet_NaN()), 0);
}
