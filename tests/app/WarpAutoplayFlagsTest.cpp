// The --warp and --autoplay flags.

#include <gtest/gtest.h>

#include "app/Options.h"

TEST(WarpAutoplayFlags, AreOffUnlessGiven) {
    const Options o = ParseOptions({"--headless"});
    EXPECT_FALSE(o.warp.has_value());
    EXPECT_FALSE(o.autoplay);
}

TEST(WarpAutoplayFlags, ReadAnXAlongTheStreet) {
    EXPECT_FLOAT_EQ(*ParseOptions({"--warp", "500"}).warp, 500);
    EXPECT_FLOAT_EQ(*ParseOptions({"--warp", "-30.5"}).warp, -30.5f);
    EXPECT_TRUE(ParseOptions({"--autoplay", "--seed", "4"}).autoplay);
}

TEST(WarpAutoplayFlags, RefuseAnXThatIsNotOnTheStreet) {
    for (const char* bad : {"", "abc", "12x", "nan", "inf", "1e999", "1e30", "-1001", "1000.5"})
        EXPECT_THROW(ParseOptions({"--warp", bad}), UsageError) << bad;
    EXPECT_THROW(ParseOptions({"--warp"}), UsageError);
}
