// The --ads flag: three modes, nothing else.

#include <gtest/gtest.h>

#include "app/Options.h"

TEST(AdsFlag, ReadsEachModeAndLeavesTheDefaultUnset) {
    EXPECT_FALSE(ParseOptions({"--headless"}).ads.has_value());
    EXPECT_EQ(ParseOptions({"--ads", "off"}).ads, Options::Ads::Off);
    EXPECT_EQ(ParseOptions({"--ads", "simulate"}).ads, Options::Ads::Simulate);
    EXPECT_EQ(ParseOptions({"--ads", "instant"}).ads, Options::Ads::Instant);
}

TEST(AdsFlag, RefusesAnythingElse) {
    // Mode names are matched with their case, and an empty value is refused like an unknown one.
    for (const char* bad : {"on", "Instant", ""}) EXPECT_THROW(ParseOptions({"--ads", bad}), UsageError) << bad;
    // As the last argument the flag has no value to read, which is also an error.
    EXPECT_THROW(ParseOptions({"--ads"}), UsageError);
}
