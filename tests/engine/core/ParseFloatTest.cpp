/*
 * Runs one table of texts through two float parsers and expects the same answers from both. Check
 * looks at the result flag, the value of a text that reads, and the output of one that does not.
 * The last test gives the strtof reading a view that ends inside a longer string.
 */
#include "engine/core/ParseFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Case {
    const char* text;
    bool read;
    float value;  // when read and not NaN
};

// from_chars's grammar, which scripts, flags and scene bindings rely on.
const Case kCases[] = {
    {"0", true, 0},         {"-1", true, -1},     {"0.5", true, 0.5f},     {"-.25", true, -0.25f},
    {"1e3", true, 1000},    {"2.5E-1", true, 0.25f}, {"1.", true, 1},      {"inf", true, INFINITY},
    {"-infinity", true, -INFINITY}, {"nan", true, NAN},
    {"", false, 0},         {"+1", false, 0},     {" 1", false, 0},        {"1 ", false, 0},
    {"0x10", false, 0},     {"0X1p3", false, 0},  {"1e", false, 0},        {"-", false, 0},
    {"fast", false, 0},     {"1,5", false, 0},    {"1e99", false, 0},      {"3f", false, 0},
};

void Check(bool (*parse)(std::string_view, float&), const char* which) {
    for (const Case& c : kCases) {
        // No row of the table reads as 42, so finding it afterwards shows that a refused text left
        // the output alone.
        float out = 42;
        EXPECT_EQ(parse(c.text, out), c.read) << which << " '" << c.text << "'";
        if (!c.read)
            EXPECT_EQ(out, 42) << which << " '" << c.text << "' changed the value";
        else if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(out)) << which << " '" << c.text << "'";
        else
            EXPECT_EQ(out, c.value) << which << " '" << c.text << "'";
    }
}

}  // namespace

TEST(ParseFloat, ReadsWholeDecimalsOnly) { Check(&eng::ParseFloat, "ParseFloat"); }

// The C library's reading stands in on libc++ (the phone's): it must agree.
TEST(ParseFloat, TheStrtofReadingAgrees) { Check(&eng::detail::ParseFloatWithStrtof, "strtof"); }

TEST(ParseFloat, OnlyTheGivenCharactersAreRead) {
    const std::string text = "1.5e2";
    float out = 0;
    // The view holds only "1.5", with no terminator behind it. Reading on to the string's end
    // would take in "e2" and give 150.
    EXPECT_TRUE(eng::detail::ParseFloatWithStrtof(std::string_view(text).substr(0, 3), out));
    EXPECT_EQ(out, 1.5f);
}
