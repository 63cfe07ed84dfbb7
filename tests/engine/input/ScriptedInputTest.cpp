/*
 * Checks the text scripts that ScriptedInput plays back as an input source. A segment is a line
 * with a frame count and then what is held or fired during those frames; `#` starts a comment, or
 * a header before the first segment. Parse, or LoadFile for a file on disk, reads the whole script
 * up front and throws ScriptError on a bad line. After that each Poll plays one frame, either
 * called directly or by an eng::Input that has the script as a source.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/input/Input.h"

using eng::InputFrame;
using eng::Key;
using eng::ScriptedInput;
using eng::ScriptError;

namespace {

struct BadScript {
    const char* text;
    // Counted from 1, with blank and comment lines included, so that it matches what an editor
    // shows.
    int line;
    const char* message;  // part of the error after "file:line: "
};

ScriptError ErrorOf(std::string_view text) {
    try {
        ScriptedInput::Parse(text, "input.txt");
    } catch (const ScriptError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for:\n" << text;
    return ScriptError("", 0, "");
}

InputFrame PollOne(ScriptedInput& script) {
    InputFrame f;
    script.Poll(f);
    return f;
}

}  // namespace

TEST(ScriptedInput, MalformedLinesNameFileAndLine) {
    const BadScript cases[] = {
        {"x", 1, "expected a frame count (positive integer), got 'x'"},
        {"h=1", 1, "expected a frame count (positive integer), got 'h=1'"},
        {"# header\n\n3 h=1\n0", 4, "frame count must be positive, got '0'"},
        {"-2 j", 1, "frame count must be positive, got '-2'"},
        {"2.5 j", 1, "expected a frame count (positive integer), got '2.5'"},
        {"+2 j", 1, "expected a frame count"},
        {"99999999999 j", 1, "frame count '99999999999' is too large"},
        {"1\n2 x", 2, "unknown token 'x'"},
        {"1 J", 1, "unknown token 'J'"},
        {"1 j=1", 1, "unknown token 'j=1'"},
        {"1 shift\n\n  # note\n1 h=fast", 4, "bad number in 'h=fast'"},
        {"1 h=", 1, "bad number in 'h='"},
        {"1 v=0.5x", 1, "bad number in 'v=0.5x'"},
        {"1 h=1.01", 1, "'h=1.01' is out of range -1..1"},
        {"1 v=-2", 1, "'v=-2' is out of range -1..1"},
        {"1 h=nan", 1, "'h=nan' is out of range"},
        {"1 h=inf", 1, "'h=inf' is out of range"},
        {"1 h=1 h=-1", 1, "'h' given twice"},
        {"1 click=", 1, "click= needs an entity name"},
        {"1\r\n1 host=ADManager", 2, "host= needs <entity>.<operation>, got 'host=ADManager'"},
        {"1 host=.Video_CallBack", 1, "host= needs"},
        {"1 host=ADManager.", 1, "host= needs"},
        {"1 host=", 1, "host= needs"},
        {"2000000000\n2000000000", 2, "script is too long"},
        {"1 device=unplugged", 1, "device= needs focuslost or padunplugged"},
        {"# seed abc\n1", 1, "bad seed 'abc'"},
        {"# seed\n1", 1, "header '# seed' needs one value"},
        {"# setting HitPause\n1", 1, "needs a key and a value"},
        {"# setting HitPause no\n1", 1, "bad value 'no' for setting 'HitPause'"},
        {"# ads sometimes\n1", 1, "ads must be off, simulate or instant"},
        {"1 app=sleep", 1, "unknown token 'app=sleep'"},
        {"1 app=", 1, "unknown token 'app='"},
        {"1 render=lost", 1, "unknown token 'render=lost'"},
        {"1 render", 1, "unknown token 'render'"},
    };
    for (const BadScript& c : cases) {
        const ScriptError e = ErrorOf(c.text);
        EXPECT_EQ(e.Line(), c.line) << c.text;
        const std::string prefix = "input.txt:" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the file and line.
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

TEST(ScriptedInput, PlaysSegmentsFrameByFrame) {
    ScriptedInput script = ScriptedInput::Parse(
        "# walk in, press the upgrade button, punch\n"
        "\n"
        "2 h=1 v=-0.5 shift   # run\n"
        "   \t\n"
        "3 click=升级按钮 host=ADManager.Video_CallBack j\n"
        "1\n"
        "1 esc i m k l\n",
        "walk.txt");
    EXPECT_EQ(script.TotalFrames(), 7);
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(script.CurrentLine(), 0);
    EXPECT_EQ(script.CurrentFrame(), 0);

    for (int frame = 1; frame <= 2; ++frame) {
        const InputFrame f = PollOne(script);
        EXPECT_EQ(f.horizontal, 1.0f);
        EXPECT_EQ(f.vertical, -0.5f);
        EXPECT_TRUE(f.Held(Key::LeftShift));
        EXPECT_EQ(f.held.count(), 1u);
        EXPECT_TRUE(f.clicks.empty());
        EXPECT_EQ(script.CurrentLine(), 3);
        EXPECT_EQ(script.CurrentFrame(), frame);
    }
    // One-shot events on the first frame of their segment only; keys every frame.
    InputFrame f = PollOne(script);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"升级按钮"});
    EXPECT_EQ(f.hostCalls, std::vector<std::string>{"ADManager.Video_CallBack"});
    EXPECT_EQ(f.horizontal, 0.0f) << "axes do not carry over from the previous segment";
    EXPECT_FALSE(f.Held(Key::LeftShift));
    EXPECT_TRUE(f.Held(Key::J));
    EXPECT_EQ(script.CurrentLine(), 5);
    // The other two frames of the three-frame segment: the click and the host call must not
    // repeat, while J stays held.
    for (int i = 0; i < 2; ++i) {
        f = PollOne(script);
        EXPECT_TRUE(f.clicks.empty());
        EXPECT_TRUE(f.hostCalls.empty());
        EXPECT_TRUE(f.Held(Key::J));
    }
    f = PollOne(script);
    EXPECT_TRUE(f.held.none()) << "a count alone holds nothing";
    EXPECT_EQ(script.CurrentLine(), 6);

    f = PollOne(script);
    for (Key k : {Key::Escape, Key::I, Key::M, Key::K, Key::L}) EXPECT_TRUE(f.Held(k));
    EXPECT_FALSE(f.Held(Key::J));
    EXPECT_EQ(script.CurrentLine(), 7);
    EXPECT_EQ(script.CurrentFrame(), 7);
    // Finished turns true with the poll that plays the last frame, not with the one after it.
    EXPECT_TRUE(script.Finished());

    // After the end it holds nothing.
    for (int i = 0; i < 3; ++i) {
        f = PollOne(script);
        EXPECT_TRUE(f.held.none());
        EXPECT_EQ(f.horizontal, 0.0f);
        EXPECT_TRUE(f.clicks.empty());
    }
    EXPECT_EQ(script.CurrentLine(), 0);
    // The frame number counts polls, so it goes on past the end: 7 scripted frames and 3 empty
    // ones make 10.
    EXPECT_EQ(script.CurrentFrame(), 10);
}

TEST(ScriptedInput, SystemEventsFireOnTheirSegmentsFirstFrame) {
    using eng::SystemEvent;
    ScriptedInput script = ScriptedInput::Parse("2 app=background render=reset\n1\n1 app=foreground app=lowmemory\n",
                                                "life.txt");
    // Events keep the order in which they stand on the line. The segment lasts two frames, so the
    // next poll is its second frame and the one after that is the segment with a count alone.
    EXPECT_EQ(PollOne(script).system, (std::vector{SystemEvent::Background, SystemEvent::RenderReset}));
    EXPECT_TRUE(PollOne(script).system.empty());
    EXPECT_TRUE(PollOne(script).system.empty());
    EXPECT_EQ(PollOne(script).system, (std::vector{SystemEvent::Foreground, SystemEvent::LowMemory}));
    for (SystemEvent e : {SystemEvent::Background, SystemEvent::Foreground, SystemEvent::LowMemory, SystemEvent::RenderReset})
        EXPECT_EQ(eng::SystemEventFromToken(eng::ToToken(e)), e);
}

// A script without segments is valid, not an error, and polling it gives an empty frame.
TEST(ScriptedInput, EmptyScriptIsFinishedAtOnce) {
    ScriptedInput script = ScriptedInput::Parse("# nothing\n\n", "empty.txt");
    EXPECT_EQ(script.TotalFrames(), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(PollOne(script).held.none());
}

TEST(ScriptedInput, LoadFileReadsAndNamesTheFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "scriptedinput-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own buffer,
    // and pattern holds the real path only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(dir / "good.txt") << "1 click=按钮\n4 h=-1\n";
    ScriptedInput good = ScriptedInput::LoadFile(dir / "good.txt");
    EXPECT_EQ(good.TotalFrames(), 5);
    EXPECT_EQ(PollOne(good).clicks, std::vector<std::string>{"按钮"});

    std::ofstream(dir / "bad.txt") << "1\n1 jump\n";
    try {
        ScriptedInput::LoadFile(dir / "bad.txt");
        ADD_FAILURE() << "bad.txt loaded";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "bad.txt").string() + ":2: unknown token 'jump'");
    }

    // The second path is the directory itself. Opening a directory for reading can succeed on
    // Linux with only the read failing, so both cases must end in the same error.
    for (const auto& unreadable : {dir / "missing.txt", dir}) {
        try {
            ScriptedInput::LoadFile(unreadable);
            ADD_FAILURE() << unreadable << " loaded";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), 0);
            EXPECT_EQ(std::string(e.what()).rfind(unreadable.string() + ": cannot read input script", 0), 0u)
                << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ScriptedInput, DrivesInputWithKeyDownEdges) {
    ScriptedInput script = ScriptedInput::Parse("1 j\n2 j k\n1\n1 j\n", "edges.txt");
    eng::Input input;
    input.AddSource(&script);
    struct Expect {
        bool jDown, jHeld, kDown;
    };
    // Frame 1 presses J. Frames 2 and 3 hold J and K, so only K is newly down, and only on frame
    // 2: J stays held across the segment border without a new edge. Frame 4 lets go, so frame 5 is
    // a fresh press. Frame 6 lies past the end and is empty.
    const Expect frames[] = {{true, true, false}, {false, true, true}, {false, true, false},
                             {false, false, false}, {true, true, false}, {false, false, false}};
    for (const Expect& e : frames) {
        input.BeginFrame();
        // Must follow BeginFrame, since the script's frame number moves on only when it is polled.
        SCOPED_TRACE("frame " + std::to_string(script.CurrentFrame()));
        EXPECT_EQ(input.GetKeyDown(Key::J), e.jDown);
        EXPECT_EQ(input.GetKey(Key::J), e.jHeld);
        EXPECT_EQ(input.GetKeyDown(Key::K), e.kDown);
    }
}

TEST(ScriptedInput, AReplayHeaderIsReadBeforeTheFirstSegmentOnly) {
    const ScriptedInput s = ScriptedInput::Parse(
        "# a note\n# seed 42\n# scene Stage1\n# ads simulate\n# setting HitPause 0\n# setting MaxHealth 400\n"
        "2 enter\n# seed 9\n1 back device=focuslost\n",
        "replay.txt");
    const ScriptedInput::Header& h = s.GetHeader();
    EXPECT_EQ(h.seed, 42u) << "a later line is a comment";
    EXPECT_EQ(h.scene, "Stage1");
    EXPECT_EQ(h.ads, "simulate");
    ASSERT_EQ(h.settings.size(), 2u);
    // Settings keep the order of their header lines, so the second one is MaxHealth.
    EXPECT_EQ(h.settings[1], (std::pair<std::string, float>{"MaxHealth", 400}));
    EXPECT_EQ(s.TotalFrames(), 3);
    // The header word has to match as a whole: `seeds` is not `seed`, so the line is neither a
    // header nor a bad seed error.
    EXPECT_FALSE(ScriptedInput::Parse("# seeds of doubt\n1", "x").GetHeader().seed) << "plain comments stay comments";
}
