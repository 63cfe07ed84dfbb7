/*
 * Loads animator controllers from JSON and checks both results: the parsed AnimatorController, or
 * the message of the error thrown. Text comes in through LoadFile, LoadFolder or LoadText, and a
 * controller that loads is then found in the library by name. The error tests run a load inside
 * ErrorOf, which turns the exception into a string to search. Libraries are built inside the
 * tests, and anew for each table case, because a library refuses a second controller of the same
 * name and leftovers from one load would disturb the next.
 */
#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/ContentFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using eng::AnimatorController;
using eng::AnimatorLibrary;
using eng::AnimTransition;

namespace {

const std::string kData = std::string(BRAWL_TEST_DATA_DIR) + "/anim";

// The message of what `fn` throws, or "" if it does not throw.
template <class Fn>
std::string ErrorOf(Fn&& fn) {
    // Just std::runtime_error is turned into text, so another exception type escapes and fails the
    // test. The "" for no throw also fails the callers, since searching it for a non-empty message
    // gives npos.
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AnimatorLibrary, LoadsEveryPartOfTheExampleController) {
    AnimatorLibrary lib;
    const AnimatorController& c = lib.LoadFile(std::string(BRAWL_CONTENT_DIR) + "/animators/LocomotionTest.json");
    EXPECT_EQ(c.name, "LocomotionTest");
    // Comparing addresses shows that Find hands out the stored object that LoadFile returned, not
    // a copy.
    EXPECT_EQ(lib.Find("LocomotionTest"), &c);
    EXPECT_EQ(c.clipNames, (std::vector<std::string>{"idle", "walk", "Run", "holdup"}));
    EXPECT_EQ(c.states[static_cast<size_t>(c.defaultState)].name, "idle");
    // A negative index cast to size_t would become a huge one, so the test stops here before using
    // it on bools.
    ASSERT_GE(c.FindBool("idle"), 0);
    EXPECT_TRUE(c.bools[static_cast<size_t>(c.FindBool("idle"))].initial);
    EXPECT_FALSE(c.bools[static_cast<size_t>(c.FindBool("holdup"))].initial);

    const eng::AnimClip& run = c.states[static_cast<size_t>(c.FindState("Run"))];
    EXPECT_TRUE(run.loop);
    EXPECT_FLOAT_EQ(run.speed, 1.5f);
    EXPECT_NE(run.draw.find("renderer"), std::string::npos);
    ASSERT_EQ(run.events.size(), 1u);
    // The argument is a variant and std::get throws if another type is held, so this checks the
    // type as well as the value.
    EXPECT_EQ(std::get<int>(run.events[0].arg), 1);

    const eng::AnimClip& holdup = c.states[static_cast<size_t>(c.FindState("holdup"))];
    EXPECT_FALSE(holdup.loop);
    EXPECT_TRUE(holdup.draw.empty());
    ASSERT_EQ(holdup.events.size(), 3u);
    EXPECT_EQ(std::get<std::string>(holdup.events[0].arg), "ui_click");
    EXPECT_EQ(holdup.events[1].op, "Holdup");
    // An event written without an argument holds std::monostate, which keeps it apart from one
    // with an argument of 0 or "".
    EXPECT_TRUE(std::holds_alternative<std::monostate>(holdup.events[1].arg));
    EXPECT_FLOAT_EQ(std::get<float>(c.states[1].events[0].arg), 0.5f);

    ASSERT_FALSE(c.transitions.empty());
    // Transitions are checked by position, so reordering them in the example file breaks these
    // lines even if the animator would behave the same.
    EXPECT_EQ(c.transitions[0].from, AnimTransition::kAnyState);
    EXPECT_EQ(c.transitions[0].to, c.FindState("holdup"));
    EXPECT_FLOAT_EQ(c.transitions[1].exitTime, 1.0f);
    EXPECT_FALSE(c.transitions[2].HasExitTime());
}

TEST(AnimatorLibrary, SortsEventsByTimeKeepingFileOrderForTies) {
    AnimatorLibrary lib;
    const AnimatorController& c = lib.LoadText(R"({ "states": [ { "name": "a", "length": 1, "events": [
        { "t": 0.5, "op": "C" }, { "t": 0.1, "op": "A" }, { "t": 0.5, "op": "D" }, { "t": 0.1, "op": "B" } ] } ] })",
                                               "inline", "Sorted");
    std::string ops;
    for (auto& e : c.states[0].events) ops += e.op;
    // The file gives C, A, D, B at 0.5, 0.1, 0.5, 0.1. Sorting by time puts the two 0.1 events
    // first, and keeping file order within a tie leaves A before B and C before D. A sort that is
    // not stable could swap either pair.
    EXPECT_EQ(ops, "ABCD");
}

TEST(AnimatorLibrary, LoadsEveryJsonFileOfAFolderByFileName) {
    AnimatorLibrary lib;
    lib.LoadFolder(eng::ContentFiles(kData + "/good"), "");
    // Names() is compared as a whole, so a further JSON file put in this test folder has to be
    // added here too.
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"Blinker", "Walker"}));
    ASSERT_NE(lib.Find("Walker"), nullptr);
    EXPECT_EQ(lib.Find("Walker")->states[0].name, "stand");  // first state is the default
    EXPECT_EQ(lib.Find("Walker")->defaultState, 0);
    // A name that was not loaded gives null instead of throwing, so callers have to check the
    // result.
    EXPECT_EQ(lib.Find("readme"), nullptr);
    EXPECT_EQ(lib.Find("Nobody"), nullptr);
}

TEST(AnimatorLibrary, FolderErrorsNameTheFile) {
    struct Case {
        const char* folder;
        const char* file;
        const char* what;
    };
    // The first two folders hold a bad file, whose name must be in the message. The last case has
    // no file to blame, so there the folder's own name is expected.
    for (Case c : {Case{"malformed", "Broken.json", "malformed JSON"},
                   Case{"dangling", "Dangling.json", "unknown state 'wlak'"},
                   Case{"missing", "missing", "no content here"}}) {
        SCOPED_TRACE(c.folder);
        AnimatorLibrary lib;
        // LoadFolder runs inside the lambda together with the ContentFiles constructor, so an
        // error from either one is caught and checked.
        const std::string msg = ErrorOf([&] { lib.LoadFolder(eng::ContentFiles(kData + "/" + c.folder), ""); });
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
}

TEST(AnimatorLibrary, ReportsEachMistakeInAController) {
    // Each case breaks one rule of an otherwise good controller.
    struct Case {
        // A controller with one mistake in it, so the message can come from no other rule.
        const char* json;
        // A part of the expected message, not the whole, so wording around it may change. Events,
        // transitions and conditions are counted from 1 in these texts: the first event is "event
        // 1".
        const char* what;
    };
    // A new rule in the loader needs a row here. Numbers are tried on both sides of their range,
    // such as a length of -1 and of 1e30 against 0 to 600, and misspelt keys must be reported
    // rather than skipped.
    const Case cases[] = {
        {R"([1, 2])", "a controller is a JSON object"},
        {R"({ "bools": {} })", "no 'states'"},
        {R"({ "states": [] })", "non-empty list"},
        {R"({ "stats": [] })", "unknown key 'stats'"},
        {R"({ "states": [ { "name": "a", "length": "1" } ] })", "'length' must be a number"},
        {R"({ "states": [ { "name": "a" } ] })", "state 'a' has no 'length'"},
        {R"({ "states": [ { "name": "a", "length": -1 } ] })", "'length' must be a number from 0 to 600"},
        {R"({ "states": [ { "name": "a", "length": 1e30 } ] })", "'length' must be a number from 0 to 600"},
        {R"({ "states": [ { "name": "a", "length": 1, "speed": 1e9 } ] })", "'speed' must be a number from 0 to 100"},
        {R"({ "states": [ { "name": "a", "length": 0, "loop": true } ] })", "looping clip needs a length"},
        {R"({ "states": [ { "name": "a", "length": 1, "lenght": 2 } ] })", "state 'a': unknown key 'lenght'"},
        {R"({ "states": [ { "name": "a", "length": 1 }, { "name": "a", "length": 2 } ] })", "declared twice"},
        {R"({ "states": [ { "name": "any", "length": 1 } ] })", "reserved"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "default": "b" })", "default state 'b'"},
        {R"({ "bools": { "walk": 1 }, "states": [ { "name": "a", "length": 1 } ] })", "bool 'walk'"},
        {R"({ "states": [ { "name": "a", "length": 1, "events": [ { "t": 1.5, "op": "X" } ] } ] })",
         "state 'a', event 1: 't' 1.5 is past the end"},
        {R"({ "states": [ { "name": "a", "length": 1, "events": [ { "t": 0.5 } ] } ] })", "no operation 'op'"},
        {R"({ "states": [ { "name": "a", "length": 1, "events": [ { "t": 0.5, "op": "X", "int": 1.5 } ] } ] })",
         "'int' must be a whole number"},
        {R"({ "states": [ { "name": "a", "length": 1, "events": [ { "t": 0.5, "op": "X", "int": 1, "string": "s" } ] } ] })",
         "at most one"},
        {R"({ "states": [ { "name": "a", "length": 1, "events": [ { "t": 0.5, "op": "X", "float": "s" } ] } ] })",
         "'float' must be a number"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "transitions": [ { "from": "a", "to": "b" } ] })",
         "transition 1: 'to' names an unknown state 'b'"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "transitions": [ { "from": "z", "to": "a" } ] })",
         "'from' names an unknown state 'z'"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "transitions": [ { "from": "any", "to": "any" } ] })",
         "unknown state 'any'"},
        {R"({ "states": [ { "name": "a", "length": 1 } ],
              "transitions": [ { "from": "any", "to": "a", "conditions": [ { "param": "walk", "is": true } ] } ] })",
         "condition 1: unknown bool 'walk'"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "transitions": [ { "from": "a", "to": "a", "exitTime": 2 } ] })",
         "never reached"},
        {R"({ "states": [ { "name": "a", "length": 1 } ], "transitions": [ { "to": "a" } ] })", "has no 'from'"},
        {R"({ "name": "Other", "states": [ { "name": "a", "length": 1 } ] })", "'name' is 'Other'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // All cases load under the name "Bad", so a shared library could report a duplicate name
        // instead of the mistake being tested.
        AnimatorLibrary lib;
        const std::string msg = ErrorOf([&] { lib.LoadText(c.json, "content/animators/Bad.json", "Bad"); });
        // rfind with position 0 can match at the very start and nowhere else, which makes this a
        // "starts with" check: the source name has to lead the message.
        EXPECT_EQ(msg.rfind("content/animators/Bad.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        // A load that fails must leave nothing behind, not even a half-read controller.
        EXPECT_EQ(lib.Size(), 0u);
    }
}

TEST(AnimatorLibrary, ControllerNameIsUniqueAcrossFiles) {
    AnimatorLibrary lib;
    // The text has no name of its own, so both loads take the one passed as the third argument and
    // collide on "Same".
    const char* json = R"({ "states": [ { "name": "a", "length": 1 } ] })";
    lib.LoadText(json, "one.json", "Same");
    const std::string msg = ErrorOf([&] { lib.LoadText(json, "two.json", "Same"); });
    EXPECT_NE(msg.find("two.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("already loaded from one.json"), std::string::npos) << msg;
    // The controller from one.json stays in place; the refused one neither replaces it nor is
    // added beside it.
    EXPECT_EQ(lib.Size(), 1u);
}

TEST(AnimatorLibrary, TextWithoutANameNeedsOneGiven) {
    AnimatorLibrary lib;
    const char* json = R"({ "states": [ { "name": "a", "length": 1 } ] })";
    // With neither a third argument nor a "name" key there is nothing to file the controller
    // under, so loading fails. The next check puts the name in the text, and that is enough.
    EXPECT_NE(ErrorOf([&] { lib.LoadText(json, "inline"); }).find("no 'name'"), std::string::npos);
    EXPECT_EQ(lib.LoadText(R"({ "name": "Named", "states": [ { "name": "a", "length": 1 } ] })", "inline").name,
              "Named");
}

TEST(AnimatorLibrary, DefaultHoldsTheGameControllers) {
    // Nothing is loaded here first: the shared library has to come with the game's controllers
    // already in it.
    EXPECT_NE(AnimatorLibrary::Default().Find("LocomotionTest"), nullptr);
}
