/*
 * Checks how eng::Input turns frames into axis values, held keys and key-down edges. A frame
 * arrives either directly through Set or through BeginFrame, which gathers one from the added
 * sources. The getters read that frame, and GetKeyDown also depends on the one before it. Sources
 * are added by pointer, so they are declared before the Input that polls them.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using eng::Input;
using eng::InputFrame;
using eng::Key;

namespace {

// Reports whatever the test puts in `next`, every frame.
class FixedSource : public eng::InputSource {
public:
    // Merges rather than assigns, so what earlier sources reported in the same frame is kept.
    void Poll(InputFrame& into) override { into.Merge(next); }
    InputFrame next;
};

InputFrame Frame(float h, float v, std::initializer_list<Key> keys = {}) {
    InputFrame f;
    f.horizontal = h;
    f.vertical = v;
    for (Key k : keys) f.Hold(k);
    return f;
}

}  // namespace

TEST(Input, AxesAreClampedAndUnknownNamesReadZero) {
    Input input;
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.Set(Frame(3.0f, -0.25f));
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), -0.25f);
    input.Set(Frame(-7.0f, -1.5f));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);
    // Axis names are case-sensitive: "horizontal" is an unknown name and reads 0 although the
    // frame holds -7.
    EXPECT_EQ(input.GetAxis("horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.Frame().horizontal, -7.0f) << "the raw frame is left as reported";
}

TEST(Input, KeyDownOnlyOnTheFrameAKeyIsPressed) {
    Input input;
    input.Set(Frame(0, 0, {Key::J}));
    EXPECT_TRUE(input.GetKeyDown(Key::J));
    EXPECT_FALSE(input.GetKeyDown(Key::K));
    input.Set(Frame(0, 0, {Key::J, Key::K}));
    EXPECT_FALSE(input.GetKeyDown(Key::J));
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_TRUE(input.GetKeyDown(Key::K));
    // The frame without J is what lets the next one count as a new press.
    input.Set(Frame(0, 0));
    EXPECT_FALSE(input.GetKey(Key::J));
    EXPECT_FALSE(input.GetKeyDown(Key::J));
    input.Set(Frame(0, 0, {Key::J}));
    EXPECT_TRUE(input.GetKeyDown(Key::J)) << "released and pressed again";
}

TEST(Input, SourcesCombineByStrongerAxisAndAnyKey) {
    FixedSource keyboard, touch;
    keyboard.next = Frame(-1.0f, 0.2f, {Key::LeftShift});
    keyboard.next.clicks = {"Pause"};
    touch.next = Frame(0.5f, -0.6f, {Key::J});
    touch.next.clicks = {"Upgrade"};
    touch.next.hostCalls = {"ADManager.Video_CallBack"};

    Input input;
    input.AddSource(&keyboard);
    input.AddSource(&touch);
    // Were the keyboard listed twice, "Pause" would appear twice in the clicks below.
    input.AddSource(&keyboard);  // no effect
    input.BeginFrame();
    // The larger magnitude wins with its sign kept: -1.0 beats 0.5, and -0.6 beats 0.2. The axes
    // are decided separately, so each can come from a different source.
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), -0.6f);
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_FALSE(input.GetKey(Key::K));
    EXPECT_EQ(input.Frame().clicks, (std::vector<std::string>{"Pause", "Upgrade"}));
    EXPECT_EQ(input.Frame().hostCalls, std::vector<std::string>{"ADManager.Video_CallBack"});

    // Equal magnitudes: the source added first wins.
    touch.next.horizontal = 1.0f;
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);

    input.RemoveSource(&keyboard);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_FALSE(input.GetKey(Key::LeftShift));
    EXPECT_EQ(input.Frame().clicks, std::vector<std::string>{"Upgrade"});

    input.RemoveSource(&touch);
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.Frame().held.none()) << "no sources: a fresh, empty frame";
    EXPECT_TRUE(input.Frame().clicks.empty());
}
