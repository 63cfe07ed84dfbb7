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

// `--autoplay human` picks the human profile; the flag alone, or followed by
// another flag, keeps the sharp bot.
TEST(WarpAutoplayFlags, AutoplayTakesAnOptionalHumanProfile) {
    const Options human = ParseOptions({"--autoplay", "human", "--seed", "4"});
    EXPECT_TRUE(human.autoplay);
    EXPECT_TRUE(human.autoplayHuman);
    EXPECT_EQ(human.seed, 4u);
    for (const auto& args : {std::vector<std::string>{"--autoplay"}, std::vector<std::string>{"--autoplay", "--seed", "4"}}) {
        const Options o = ParseOptions(args);
        EXPECT_TRUE(o.autoplay);
        EXPECT_FALSE(o.autoplayHuman);
    }
    EXPECT_THROW(ParseOptions({"--autoplay", "robot"}), UsageError);  // not a profile: an unknown flag
}
