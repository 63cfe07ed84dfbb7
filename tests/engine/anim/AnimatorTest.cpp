/*
 * Steps animators through a real World in frames of 1/60 s and checks which state plays, how far
 * it has got and which events have fired. A test loads a controller into the fixture's library,
 * and Make then builds an entity with a Recorder and an Animator that finds the controller by
 * name, so loading has to come first. Play, Restart and SetBool ask for changes, and Frames moves
 * the world on. Clip events reach the Recorder, which notes the operation and the frame number in
 * the shared `calls`. Loops over several cases therefore clear `calls` or leave it unread.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "tests/engine/anim/AnimTestKit.h"

using animtest::AnimatorTest;
using animtest::Call;
using animtest::Recorder;
using eng::Animator;
using eng::Entity;
using eng::Ref;
using eng::World;

namespace {

// Event times sit between frame boundaries (a frame is 1/60 s) so each lands
// in one known frame: 0.105 s is crossed in frame 7, 0.255 s in frame 16.
const char* kStrike = R"({
  "states": [
    { "name": "idle", "length": 1, "loop": true },
    { "name": "strike", "length": 1,
      "events": [
        { "t": 1.0, "op": "Mark" },
        { "t": 0, "op": "Say", "string": "go" },
        { "t": 0.505, "op": "Count", "int": 3 },
        { "t": 0.105, "op": "Hit", "float": 2.5 },
        { "t": 0.255, "op": "Mark" } ] },
    { "name": "attack", "length": 0.5, "events": [ { "t": 0, "op": "Mark" } ] },
    { "name": "spin", "length": 0.5, "loop": true,
      "events": [ { "t": 0, "op": "Mark" }, { "t": 0.21, "op": "Count", "int": 1 } ] },
    { "name": "whirl", "length": 0.5, "loop": true, "events": [ { "t": 0.25, "op": "Mark" } ] },
    { "name": "slow", "length": 1, "loop": true, "speed": 0.5 }
  ]
})";


// An animator on "hero" playing kStrike, in its default state "idle".
Animator* Strike(AnimatorTest& t) {
    // Call this once per test: the library throws if a second controller is loaded as "Strike".
    t.Controller("Strike", kStrike);
    return t.Make("Strike");
}

}  // namespace

TEST_F(AnimatorTest, StartsInDefaultStateWithClipNamesInOrder) {
    Animator* anim = Strike(*this);
    EXPECT_EQ(anim->CurrentState(), "idle");
    ASSERT_NE(anim->CurrentClip(), nullptr);
    EXPECT_EQ(anim->CurrentClip()->name, "idle");
    const std::vector<std::string> names = {"idle", "strike", "attack", "spin", "whirl", "slow"};
    // Names come in the order of the file, not sorted: "strike" stands before "attack".
    EXPECT_EQ(anim->ClipNames(), names);
    EXPECT_EQ(world.Animators().Count(), 1u);
}

TEST_F(AnimatorTest, FireOncePerCrossingInTimeOrderWithTheirArguments) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Play("strike"));
    Frames(120);  // a second past the end of the clip: nothing fires twice
    // The clip's file lists these events out of order, yet they fire by time. The one at 0 waits
    // for the first step after Play, 0.505 s is 30.3 frames and so falls in frame 31, and the one
    // at 1.0, the very end of the clip, still fires in frame 60.
    const std::vector<Call> want = {
        {"Say go", 1}, {"Hit 2.5", 7}, {"Mark", 16}, {"Count 3", 31}, {"Mark", 60},
    };
    EXPECT_EQ(calls, want);
}

TEST_F(AnimatorTest, PlayKeepsTheRunningStateAndRestartRewindsIt) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Play("attack"));
    Frames(10);
    EXPECT_EQ(What(), std::vector<std::string>{"Mark"});  // the entry event, once
    const float t = anim->StateTime();
    EXPECT_NEAR(t, 10.0 / 60, 1e-5);

    // Playing the running state succeeds but changes nothing, so game code may call Play on each
    // frame without rewinding the clip.
    EXPECT_TRUE(anim->Play("attack"));
    // An exact comparison is right here, since no step has run and the time must not have been
    // touched.
    EXPECT_EQ(anim->StateTime(), t);
    Frames(1);
    EXPECT_EQ(calls.size(), 1u);

    EXPECT_TRUE(anim->Restart("attack"));
    // The rewind happens at once, but the entry event waits for the next step, which is why the
    // count rises to 2 only after another frame.
    EXPECT_EQ(anim->StateTime(), 0);
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);

    // A finished clip is not replayed by Play either.
    Frames(60);
    // 61 frames after the restart the 0.5 s clip is long over, but it is still the current state,
    // so Play leaves it at its end. Replaying it takes Restart.
    EXPECT_TRUE(anim->Play("attack"));
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.5f);
}

TEST_F(AnimatorTest, UnknownStatesAreIgnored) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Play("attack"));
    Frames(3);
    const float t = anim->StateTime();
    // A wrong name gives false and leaves the running state and its time as they were; it does not
    // fall back to the default state.
    EXPECT_FALSE(anim->Play("nope"));
    EXPECT_FALSE(anim->Restart("nope"));
    EXPECT_TRUE(anim->IsPlaying("attack"));
    EXPECT_FALSE(anim->IsPlaying("nope"));
    EXPECT_EQ(anim->StateTime(), t);
}

TEST_F(AnimatorTest, NonLoopingClipHoldsItsLastFrame) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Play("attack"));
    // 90 frames are 1.5 s, three times the clip's length, so a time that was not held at the end
    // would show up in the checks below.
    Frames(90);
    EXPECT_TRUE(anim->IsPlaying("attack"));
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLoop) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Play("spin"));
    Frames(59);
    // The 0.5 s clip wraps in frame 30, and its event at 0 fires again in that same step. 0.21 s
    // is 12.6 frames, giving frame 13 and, one loop later, 43. Stopping at 59 keeps the second
    // wrap, in frame 60, out of the list.
    const std::vector<Call> want = {{"Mark", 1}, {"Count 1", 13}, {"Mark", 30}, {"Count 1", 43}};
    EXPECT_EQ(calls, want);
    // StateTime is the place within the current loop, here 0.483 s, while NormalizedTime goes on
    // counting: 0.983 s over a length of 0.5 s is about 1.97.
    EXPECT_NEAR(anim->StateTime(), 59.0 / 60 - 0.5, 1e-5);
    EXPECT_NEAR(anim->NormalizedTime(), 59.0 / 30, 1e-4);  // loops count
}

TEST_F(AnimatorTest, HugeStepFiresEachLoopUpToACap) {
    Animator* anim = Strike(*this);
    struct Case {
        float speed;
        size_t fired;  // crossings of t = 0.25 in one frame
    };
    // At speed 100 one frame covers 1.667 s, which passes 0.25, 0.75 and 1.25 s: three events. At
    // 1e4 it covers about 167 s, or 333 loops, and the cap holds the events to 8 so one long step
    // cannot flood the game with calls.
    for (Case c : {Case{100, 3}, Case{1e4f, 8}}) {
        SCOPED_TRACE(c.speed);
        calls.clear();
        anim->SetSpeed(c.speed);
        // Restart, because Play would keep "whirl" where the first case left it and the crossings
        // would no longer start from 0.
        ASSERT_TRUE(anim->Restart("whirl"));
        Frames(1);
        EXPECT_EQ(calls.size(), c.fired);
        // The cap limits the events, not the clip: the time must still end up wrapped into one 0.5
        // s loop.
        EXPECT_GE(anim->StateTime(), 0.0f);
        EXPECT_LT(anim->StateTime(), 0.5f);
    }
}

TEST_F(AnimatorTest, SpeedZeroOrTimeScaleZeroFreezesPoseAndEvents) {
    Animator* anim = Strike(*this);
    struct Case {
        const char* name;
        // Freezes or thaws by one of the two means; both must have the same effect on the clip.
        std::function<void(Animator&, World&, bool frozen)> freeze;
    };
    const Case cases[] = {
        {"speed", [](Animator& a, World&, bool frozen) { a.SetSpeed(frozen ? 0 : 1); }},
        {"time scale", [](Animator&, World& w, bool frozen) { w.SetTimeScale(frozen ? 0 : 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ASSERT_TRUE(anim->Restart("strike"));
        c.freeze(*anim, world, true);
        Frames(30);
        EXPECT_EQ(anim->StateTime(), 0);
        EXPECT_TRUE(calls.empty());  // not even the entry event
        c.freeze(*anim, world, false);
        // The entry event was held back, not lost: it fires in the first step that really moves
        // time.
        Frames(1);
        EXPECT_EQ(What(), std::vector<std::string>{"Say go"});
    }
}

TEST_F(AnimatorTest, AnimatorAndStateSpeedsMultiply) {
    Animator* anim = Strike(*this);
    anim->SetSpeed(4);
    EXPECT_EQ(anim->Speed(), 4);
    ASSERT_TRUE(anim->Play("slow"));  // state speed 0.5
    Frames(6);
    // Speeds 4 and 0.5 multiply to 2, so six frames advance the clip 0.2 s.
    EXPECT_NEAR(anim->StateTime(), 6 * 2.0 / 60, 1e-5);
    // A negative speed becomes 0, so clips do not run backwards.
    anim->SetSpeed(-1);
    EXPECT_EQ(anim->Speed(), 0);
}

// --- events that act on their own entity --------------------------------------

namespace {

// Each clip's second event falls in the same frame as its first (frame 7), the
// third much later.
const char* kActs = R"({
  "states": [
    { "name": "idle", "length": 1, "loop": true },
    { "name": "kill", "length": 1, "events": [
        { "t": 0.105, "op": "Kill" }, { "t": 0.11, "op": "Mark" }, { "t": 0.5, "op": "Mark" } ] },
    { "name": "switch", "length": 1, "events": [
        { "t": 0.105, "op": "Switch", "string": "idle" }, { "t": 0.11, "op": "Mark" }, { "t": 0.5, "op": "Mark" } ] },
    { "name": "again", "length": 1, "events": [
        { "t": 0.105, "op": "Again", "string": "again" }, { "t": 0.11, "op": "Mark" } ] },
    { "name": "hide", "length": 1, "events": [
        { "t": 0.105, "op": "Hide" }, { "t": 0.11, "op": "Mark" }, { "t": 0.5, "op": "Mark" } ] },
    { "name": "marks", "length": 1, "events": [ { "t": 0.105, "op": "Mark" }, { "t": 0.11, "op": "Mark" } ] }
  ]
})";

}  // namespace

TEST_F(AnimatorTest, EventThatEndsTheStateDropsTheRestOfTheStep) {
    Controller("Acts", kActs);
    struct Case {
        const char* state;
        // 40 frames are 0.667 s, enough to pass the late event at 0.5 s and show that it stays
        // silent. "again" stops at 7, because its restarted clip would reach the Again event once
        // more seven frames later.
        int frames;
        std::vector<std::string> want;
        // Gets a Ref and not the Animator, because in the "kill" case the animator no longer
        // exists when this runs.
        std::function<void(Ref<Entity>, AnimatorTest&)> check;
    };
    const std::vector<Case> cases = {
        {"kill", 40, {"Kill"},
         [](Ref<Entity> e, AnimatorTest& f) {
             // The Ref reads as null once its entity is gone. The animator must have left the
             // world's list as well, or it would be stepped after its death.
             EXPECT_EQ(e, nullptr);
             EXPECT_EQ(f.world.Animators().Count(), 0u);
         }},
        {"switch", 40, {"Switch idle"},
         [](Ref<Entity> e, AnimatorTest&) { EXPECT_TRUE(e->Get<Animator>()->IsPlaying("idle")); }},
        {"again", 7, {"Again again"},
         [](Ref<Entity> e, AnimatorTest&) { EXPECT_EQ(e->Get<Animator>()->StateTime(), 0); }},
        {"hide", 40, {"Hide"},
         [](Ref<Entity> e, AnimatorTest& f) {
             // The state waits while the entity is inactive and goes on from there.
             Animator* a = e->Get<Animator>();
             EXPECT_TRUE(a->IsPlaying("hide"));
             // The step that hid the entity keeps its full time, 7 frames, although the rest of
             // its events were dropped. The 33 frames spent inactive add nothing.
             EXPECT_NEAR(a->StateTime(), 7.0 / 60, 1e-5);
             e->SetActive(true);
             f.Frames(30);
             // 30 more frames bring the clip to 37/60 s, past the event at 0.5 s, which gives the
             // one "Mark". The event at 0.11 s was dropped with the step and is not made up for.
             EXPECT_EQ(f.What(), (std::vector<std::string>{"Hide", "Mark"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        calls.clear();
        Animator* a = Make("Acts", c.state);
        // Taken before any frame runs: after "kill" the pointer `a` dangles, and this Ref is the
        // way to tell.
        Ref<Entity> e(&a->entity());
        ASSERT_TRUE(a->Play(c.state));
        Frames(c.frames);
        EXPECT_EQ(What(), c.want);
        c.check(e, *this);
        // In the "kill" case the entity has already gone, so there is nothing left to destroy.
        if (e) world.Destroy(e.Get());
        Frames(1);
    }
}

TEST_F(AnimatorTest, EntityWithALifetimeKeepsFiringEvents) {
    Controller("Acts", kActs);
    Animator* a = Make("Acts");
    ASSERT_TRUE(a->Play("marks"));
    // The delay is 5 s and the test runs for 10 frames, so the entity is marked to go but still
    // alive when both events come due in frame 7.
    world.Destroy(&a->entity(), 5);
    Frames(10);
    EXPECT_EQ(What(), (std::vector<std::string>{"Mark", "Mark"}));
}

// --- stepping only live, active animators -------------------------------------

namespace {
// Destroys `target` from inside Update, in the frame whose number is `frame`, so that the
// destruction falls in the middle of a frame and not between two.
class DestroyOnFrame : public eng::Behaviour {
public:
    Ref<Entity> target;
    uint64_t frame = 0;
    void Update() override {
        // Testing for equality makes this happen in a single frame; later frames do not ask to
        // destroy the target again.
        if (world().Time().frameCount == frame) world().Destroy(target.Get());
    }
};
}  // namespace

TEST_F(AnimatorTest, AnimatorOfEntityDestroyedDuringTheFrameIsNotSteppedAgain) {
    Locomotion();
    Animator* a = Make("LocomotionTest");
    Ref<Entity> e(&a->entity());
    // A child of the entity to be destroyed: its animator has to leave the list along with the
    // parent's, which is why the count must drop from 2 to 0.
    Animator* child = world.CreateEntity("child", e.Get())->Add<Animator>();
    child->SetController("LocomotionTest");
    auto* killer = world.CreateEntity("killer")->Add<DestroyOnFrame>();
    killer->target = e;
    // In frame 2 both animators have already been stepped once, so they are in full use when their
    // entity goes.
    killer->frame = 2;
    EXPECT_EQ(world.Animators().Count(), 2u);
    Frames(2);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(world.Animators().Count(), 0u);
    Frames(5);  // would step freed animators if they had stayed listed
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorDoesNotAdvance) {
    Locomotion();
    struct Case {
        const char* name;
        std::function<void(Animator&, bool on)> set;
    };
    const Case cases[] = {
        {"entity inactive", [](Animator& a, bool on) { a.entity().SetActive(on); }},
        {"animator disabled", [](Animator& a, bool on) { a.SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* a = Make("LocomotionTest", c.name);
        Frames(3);
        const float t = a->StateTime();
        c.set(*a, false);
        // An animator that is off is taken out of the list, not skipped while stepping, so Count()
        // tells the live ones.
        EXPECT_EQ(world.Animators().Count(), 0u);
        Frames(10);
        EXPECT_EQ(a->StateTime(), t);
        c.set(*a, true);
        EXPECT_EQ(world.Animators().Count(), 1u);
        Frames(1);
        // One frame's worth of time and no more: the 10 frames spent switched off are not caught
        // up.
        EXPECT_NEAR(a->StateTime(), t + 1.0 / 60, 1e-5);
        // The next case expects a count of 0 once its own animator is off, which this one would
        // spoil if it stayed.
        world.Destroy(&a->entity());
        Frames(1);
    }
}

// --- bool transitions -------------------------------------------------------------

TEST_F(AnimatorTest, BoolTransitionsFollowLocomotion) {
    Locomotion();
    Animator* a = Make("LocomotionTest");
    EXPECT_TRUE(a->GetBool("idle"));
    EXPECT_FALSE(a->GetBool("walk"));
    // An unknown bool is refused by SetBool and not created, so GetBool goes on giving false for
    // it.
    EXPECT_FALSE(a->SetBool("nope", true));
    EXPECT_FALSE(a->GetBool("nope"));

    struct Step {
        const char* bool_;
        bool value;
        const char* then;
    };
    // The bools carry over from step to step. Run going off leads back to "walk" the first time
    // because walk is still on, and to "idle" the second time because it was switched off in
    // between.
    const Step steps[] = {
        {"walk", true, "walk"}, {"Run", true, "Run"}, {"Run", false, "walk"},
        {"walk", false, "idle"}, {"Run", true, "Run"}, {"Run", false, "idle"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.bool_) + (s.value ? " on" : " off"));
        const std::string before(a->CurrentState());
        ASSERT_TRUE(a->SetBool(s.bool_, s.value));
        EXPECT_EQ(a->GetBool(s.bool_), s.value);
        EXPECT_EQ(a->CurrentState(), before);  // taken at the next step, not at once
        Frames(1);
        EXPECT_EQ(a->CurrentState(), s.then);
        // Five more frames with the same bools: the state must settle and not flip between two
        // transitions.
        Frames(5);
        EXPECT_EQ(a->CurrentState(), s.then);
    }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlayThatFar) {
    Locomotion();
    Animator* a = Make("LocomotionTest");
    a->SetBool("holdup", true);
    Frames(1);
    ASSERT_TRUE(a->IsPlaying("holdup"));  // from any state

    // Held on: the clip ends and holds, since holdup -> idle wants holdup off.
    Frames(60);
    EXPECT_TRUE(a->IsPlaying("holdup"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);

    // Off mid-clip: it still plays to its exit time (0.6 s, 36 frames) first.
    a->Restart("holdup");
    // The restart has to come before this. The clip had reached its end, so with the bool off it
    // would have left on the very next step.
    a->SetBool("holdup", false);
    // 35 frames are 0.583 s, one frame short of the end.
    Frames(35);
    EXPECT_TRUE(a->IsPlaying("holdup"));
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("idle"));
}

TEST_F(AnimatorTest, TransitionFromAnyRestartsItsTargetOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf);
        const std::string name = toSelf ? "Self" : "NoSelf";
        // "go" stays on, so the transition from any state has its condition met in every step. The
        // condition leaves out "is", which then means true.
        Controller(name, std::string(R"({ "bools": { "go": false },
          "states": [ { "name": "a", "length": 1, "loop": true }, { "name": "b", "length": 1, "loop": true } ],
          "transitions": [ { "from": "any", "to": "b", "conditions": [ { "param": "go" } ], "toSelf": )") +
                             (toSelf ? "true" : "false") + " } ] }");
        Animator* a = Make(name, name);
        a->SetBool("go", true);
        // The first frame enters "b" at time 0 at the end of its step. Without toSelf the other
        // five frames advance it to 5/60 s; with toSelf each of them ends by entering it again.
        Frames(6);
        EXPECT_TRUE(a->IsPlaying("b"));
        if (toSelf)
            EXPECT_EQ(a->StateTime(), 0);  // re-entered at the end of every step
        else
            EXPECT_NEAR(a->StateTime(), 5.0 / 60, 1e-5);
    }
}

TEST_F(AnimatorTest, FrozenAnimatorTakesNoTransitions) {
    Locomotion();
    Animator* a = Make("LocomotionTest");
    a->SetSpeed(0);
    a->SetBool("walk", true);
    // Setting the bool is accepted while the animator is frozen, but acting on it is part of a
    // step, so the state changes in the first frame after the speed is back.
    Frames(5);
    EXPECT_TRUE(a->IsPlaying("idle"));
    a->SetSpeed(1);
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("walk"));
}

// --- controllers ------------------------------------------------------------------

TEST_F(AnimatorTest, SwappingTheControllerStartsItsDefaultStateWithFreshBools) {
    Locomotion();
    // This controller shares the bool "walk" with the other but starts it at true, and its default
    // is the second state, so neither a kept value nor a plain "first state" passes unnoticed
    // across both swaps.
    Controller("Flying", R"({ "bools": { "walk": true }, "default": "glide",
      "states": [ { "name": "fly", "length": 1, "loop": true },
                  { "name": "glide", "length": 1, "loop": true, "events": [ { "t": 0, "op": "Mark" } ] } ] })");
    Animator* a = Make("LocomotionTest");
    a->SetBool("walk", true);
    Frames(10);
    ASSERT_TRUE(a->IsPlaying("walk"));

    ASSERT_TRUE(a->SetController("Flying"));
    EXPECT_EQ(a->Controller()->name, "Flying");
    // The swap takes effect at once, with no frame in between.
    EXPECT_TRUE(a->IsPlaying("glide"));
    EXPECT_EQ(a->StateTime(), 0);
    EXPECT_EQ(a->ClipNames(), (std::vector<std::string>{"fly", "glide"}));
    EXPECT_TRUE(a->GetBool("walk"));
    EXPECT_FALSE(a->Play("Run"));  // not a state of this controller
    Frames(1);
    // The default state entered by a swap fires its entry event like one entered by Play, again in
    // the first step.
    EXPECT_EQ(What(), std::vector<std::string>{"Mark"});

    // Back to the first: default state, bools at their start values.
    ASSERT_TRUE(a->SetController(eng::ControllerRef{"LocomotionTest"}));
    EXPECT_TRUE(a->IsPlaying("idle"));
    // walk was set to true before the first swap; that value is not remembered when the controller
    // comes back.
    EXPECT_FALSE(a->GetBool("walk"));

    // A name the library does not have gives false and leaves the present controller running.
    EXPECT_FALSE(a->SetController("Missing"));
    EXPECT_EQ(a->Controller()->name, "LocomotionTest");
}

TEST_F(AnimatorTest, SettingTheControllerInUseKeepsTheState) {
    // A landing plays "holdup" and then puts the normal controller back.
    const eng::AnimatorController& loco = Locomotion();
    Animator* a = Make("LocomotionTest");
    a->Play("holdup");
    // Three frames are 0.05 s of a 0.6 s clip. With the bool "holdup" off, a run to the end would
    // take the exit to "idle" and hide what is being tested.
    Frames(3);
    const float t = a->StateTime();
    // The same controller is set by pointer and then by name, and neither may count as a swap:
    // that would go back to "idle" at time 0.
    a->SetController(&loco);
    EXPECT_TRUE(a->SetController("LocomotionTest"));
    EXPECT_TRUE(a->IsPlaying("holdup"));
    EXPECT_EQ(a->StateTime(), t);
}

TEST_F(AnimatorTest, WithoutAControllerNothingPlays) {
    Locomotion();
    Animator* a = Make("LocomotionTest");
    // The cast picks the overload for pointers, since SetController also takes names.
    a->SetController(static_cast<const eng::AnimatorController*>(nullptr));
    EXPECT_EQ(a->CurrentClip(), nullptr);
    EXPECT_EQ(a->CurrentState(), "");
    EXPECT_TRUE(a->ClipNames().empty());
    EXPECT_FALSE(a->Play("idle"));
    EXPECT_FALSE(a->SetBool("walk", true));
    // Stepping has to cope with an animator that has no clip.
    Frames(3);
    EXPECT_EQ(a->StateTime(), 0);
}

TEST_F(AnimatorTest, SceneFieldsNameTheControllerLookedUpOnWake) {
    Locomotion();
    const eng::ComponentType* type = eng::ComponentRegistry::Global().Find("Animator");
    ASSERT_NE(type, nullptr);
    // The animator is built outside an entity, so its fields can be filled in before it wakes.
    std::unique_ptr<eng::Behaviour> b = type->make();
    eng::FieldTable fields;
    // Fields ties each name to a member of this object, so writing through a target changes the
    // animator itself.
    b->Fields(fields);
    const eng::Field* controller = fields.Find("controller");
    const eng::Field* speed = fields.Find("speed");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(speed, nullptr);
    // The kind says what the untyped target points to, so it has to be checked before the casts
    // below.
    ASSERT_EQ(controller->kind, eng::FieldKind::Controller);
    ASSERT_EQ(speed->kind, eng::FieldKind::Float);
    static_cast<eng::ControllerRef*>(controller->target)->name = "LocomotionTest";
    *static_cast<float*>(speed->target) = 0.5f;

    Entity* e = world.CreateEntity("loaded");
    // Attaching hands the object over to the entity and wakes it, and the controller is looked up
    // by the name written above. A name written later would miss that moment.
    auto* a = static_cast<Animator*>(e->Attach(std::move(b), type->hooks));
    EXPECT_EQ(a->Controller()->name, "LocomotionTest");
    EXPECT_EQ(a->Speed(), 0.5f);
    Frames(6);
    // Six frames at speed 0.5 count as three.
    EXPECT_NEAR(a->StateTime(), 3.0 / 60, 1e-5);
}

TEST_F(AnimatorTest, AHeldPoseDelaysTheClipByTheHoldAndThenPlaysOn) {
    Animator* anim = Strike(*this);
    ASSERT_TRUE(anim->Restart("strike"));
    Frames(1);  // the entry event; 1/60 s in
    calls.clear();
    // 0.1 s is six frames. The hold stops the clip's time, so its events are put off along with
    // the pose.
    anim->Hold(0.1f);
    anim->Hold(0.05f);  // a shorter hold over a longer one changes nothing
    Frames(6);          // 0.1 s held: the pose stays where it was
    EXPECT_NEAR(anim->StateTime(), 1.0f / 60, 1e-4f);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(anim->Held(), 0, 1e-6f);
    // The "Hit" at 0.105 s now comes 0.1 s late: in frame 7 + 6.
    Frames(5);
    // Of the 12 frames so far six were held, so the clip stands at 0.1 s, just short of the event
    // at 0.105 s.
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(What(), std::vector<std::string>{"Hit 2.5"});
}
