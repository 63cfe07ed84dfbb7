// The picture flags: which frames --screenshot and --at-frame ask for.

#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/ScreenshotPlan.h"

TEST(ScreenshotOptions, PairsPatternsAndTheLastFrame) {
    // An --at-frame belongs to the --screenshot before it. The %d pattern takes two frames, 5 and
    // 20, and becomes s5.png and s20.png; end.png has no frame and so waits for the end.
    const Options o = ParseOptions({"--screenshot", "a.png", "--at-frame", "10", "--screenshot", "s%d.png", "--at-frame",
                                    "5", "--at-frame", "20", "--screenshot", "end.png"});
    const ScreenshotPlan plan(o.screenshots);
    EXPECT_EQ(plan.FilesAt(10), std::vector<std::string>{"a.png"});
    EXPECT_EQ(plan.FilesAt(5), std::vector<std::string>{"s5.png"});
    EXPECT_EQ(plan.FilesAt(20), std::vector<std::string>{"s20.png"});
    EXPECT_TRUE(plan.FilesAt(11).empty());
    // The run's length is known only when it ends, so the last frame is passed in then.
    EXPECT_EQ(plan.FilesAtEnd(77), std::vector<std::string>{"end.png"});
}

TEST(ScreenshotOptions, MisplacedFramesAreUsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--at-frame", "3"},                                                  // no picture to take
        {"--screenshot", "a.png", "--at-frame", "3", "--at-frame", "4"},     // one file, two frames
        {"--screenshot", "a.png", "--at-frame", "0"},                         // frames count from 1
        {"--screenshot", ""},
    };
    // The flags are refused while parsing, before a plan is built from them.
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), UsageError) << args[0] << " " << args.back();
}
