/*
 * Drives a World frame by frame and checks what its behaviours, entities and scenes go through:
 * the order of steps in a frame, fixed steps against scaled time, the moment at which hooks,
 * destruction and scene loads take effect, and calls by name. The tests attach Probe or a small
 * local behaviour, run frames of 1/60 s and compare the shared log or a counter with what is
 * expected. Destruction and scene loads are only requested at the call and carried out by a frame,
 * so many checks come in pairs, before and after Frame.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/physics/Body2D.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/scene/TestBehaviours.h"

using eng::Behaviour;
using eng::Entity;
using eng::Ref;
using eng::Vec3;
using eng::World;
using test::Log;
using test::Probe;

namespace {
// One frame is shorter than the 0.02 s fixed step, so some frames have no fixed step: six frames
// make 0.1 s, which holds five.
constexpr double kFrame = 1.0 / 60.0;

// The test framework builds a new fixture for each test, so the world starts empty, but the log is
// a static shared by them all and SetUp has to empty it.
struct WorldTest : ::testing::Test {
    World world{1};
    void SetUp() override { Log().clear(); }
    // The tag is set after Add has already woken the probe, so Awake and OnEnable are logged under
    // the default "p" and only later hooks carry the given tag.
    Probe* MakeProbe(const std::string& name, const std::string& tag) {
        Probe* p = world.CreateEntity(name)->Add<Probe>();
        p->tag = tag;
        return p;
    }
    // Picks the log entries that end in the suffix, whatever their tag, in the order logged. The
    // dot belongs in the suffix: ".Update" leaves out "a.FixedUpdate", which "Update" would let
    // in. The length is compared first because the subtraction is unsigned and would wrap round
    // for a shorter entry.
    std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& s : Log())
            if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(s);
        return out;
    }
};
}  // namespace

// A behaviour that only overrides Update must not be visited for FixedUpdate.
class UpdateOnly : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(HookMask, ListsOnlyOverriddenHooks) {
    EXPECT_EQ(eng::HookMaskOf<UpdateOnly>(), eng::kHookUpdate);
    // Probe overrides Awake, Start and others too, but only the three hooks that are run over and
    // over have a bit in the mask.
    EXPECT_EQ(eng::HookMaskOf<Probe>(), eng::kHookUpdate | eng::kHookFixedUpdate | eng::kHookLateUpdate);
}

// Every step of a frame leaves its mark, so that running any two steps the
// other way round changes the log: the scene load, Start, FixedUpdate (and
// whether the physics step has moved the falling body yet), Update, a routine,
// a clip event, a tween callback, LateUpdate and a destruction.
TEST_F(WorldTest, FrameRunsEveryStepInOrder) {
    struct Victim : Behaviour {
        void OnDestroy() override { Log().push_back("destroyed"); }
    };
    struct Stepper : Behaviour {
        // The body starts at y = 0 and falls, so the suffix tells whether a physics step has come
        // before the hook that logs it.
        std::string Moved() const { return transform().Position().y < 0 ? " moved" : ""; }
        eng::Routine Loop() {
            for (;;) {
                // The wait stands before the log call, so starting the routine in Start logs
                // nothing and "routine" first shows in frame 2.
                co_await eng::NextFrame();
                Log().push_back("routine");
            }
        }
        void Start() override {
            Log().push_back("Start");
            StartRoutine(Loop());
        }
        void FixedUpdate() override { Log().push_back("fixed" + Moved()); }
        void Update() override {
            Log().push_back("update" + Moved());
            // A new sequence each Update, with nothing ahead of its callback, gives one "tween"
            // entry in the same frame.
            eng::tween::NewSequence(entity()).AppendCallback([] { Log().push_back("tween"); });
            // Destroy only marks the entity, so Find still returns it on the next line and Victim
            // can be attached in time to log the end-of-frame destruction.
            world().Destroy(world().CreateEntity("victim", &entity()));
            world().Find("victim")->Add<Victim>();
        }
        void LateUpdate() override { Log().push_back("late"); }
        void Clip() { Log().push_back("clip"); }
        // The clip event names its operation "Clip", and this entry leads that name to the method.
        void Messages(eng::MessageTable& t) override { t.On("Clip", &Stepper::Clip); }
    };
    // A clip one frame long with an event half-way: it fires once every frame.
    eng::AnimatorLibrary clips;
    clips.LoadText(R"({ "states": [ { "name": "tick", "length": 0.0166666667, "loop": true,
                        "events": [ { "t": 0.0083333, "op": "Clip" } ] } ] })",
                   "Ticking.json", "Ticking");
    world.Animators().SetLibrary(&clips);
    world.SetSceneLoader([](World& w, const std::string&) {
        Log().push_back("load");
        Entity* e = w.CreateEntity("stepper");
        e->Add<Stepper>();
        e->Add<eng::Body2D>();  // falls from y = 0 from the first physics step on
        e->Add<eng::Animator>()->SetController("Ticking");
    });
    world.LoadScene("Steps");
    world.Frame(kFrame);  // 1/60: the load and Start, no fixed step yet
    world.Frame(kFrame);  // 2/60: one fixed step
    // In frame 2 FixedUpdate logs no move while Update does, so the physics step lies between
    // them. The time reached is 1/60 s after frame 1, short of 0.02 s, and 2/60 s after frame 2,
    // enough for one step.
    const std::vector<std::string> want = {
        "load",  "Start", "update",       "clip",  "tween",   "late", "destroyed",            // frame 1
        "fixed", "update moved", "routine", "clip", "tween",   "late", "destroyed"};         // frame 2
    EXPECT_EQ(Log(), want);
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
    auto* p = MakeProbe("a", "a");
    (void)p;
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_EQ(world.Time().fixedStepCount, 50u);  // 0.02 s steps in one second
    EXPECT_NEAR(world.Time().time, 1.0, 1e-9);

    world.SetTimeScale(0);
    // Emptied here so that the counts below cover the 30 paused frames alone.
    Log().clear();
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(world.Time().fixedStepCount, 50u);
    EXPECT_TRUE(Only(".FixedUpdate").empty());
    EXPECT_EQ(Only(".Update").size(), 30u);  // frames go on at time scale 0
    EXPECT_NEAR(world.Time().time, 1.0, 1e-9);
}

TEST_F(WorldTest, FrameDeltaIsClamped) {
    world.Frame(5.0f);
    // A frame of 5 s moves game time on by a third of a second at most.
    EXPECT_NEAR(world.Time().time, 1.0 / 3.0, 1e-6);
}

TEST_F(WorldTest, EveryBehaviourOfABuildWakesBeforeAnyStarts) {
    eng::CodeTemplate two("pair", [](World& w, Entity& root) {
        root.Add<Probe>()->tag = "a";
        w.CreateEntity("child", &root)->Add<Probe>()->tag = "b";
    });
    // Waking waits until the whole template is built, so the tags set inside it are in place by
    // then and show up even in Awake. Each behaviour gets Awake and OnEnable together, parent
    // before child, and Start is left for the next frame.
    world.Instantiate(two);
    std::vector<std::string> want = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"};
    EXPECT_EQ(Log(), want);
    world.Frame(kFrame);
    EXPECT_EQ(Log()[4], "a.Start");
    EXPECT_EQ(Log()[5], "b.Start");
}

TEST_F(WorldTest, BehaviourMadeDuringStartStartsAtNextStartPoint) {
    struct Spawner : Probe {
        void Start() override {
            Probe::Start();
            // Made while the Start calls are being run, this probe is not taken into the same
            // batch but waits for the next start point.
            entity().world().CreateEntity("late")->Add<Probe>()->tag = "late";
        }
    };
    world.CreateEntity("s")->Add<Spawner>()->tag = "s";
    world.Frame(kFrame);  // s starts; "late" wakes but has not started, so it does not update
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "late.Update"), 0);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "late.Start"), 0);
    world.Frame(kFrame);  // started before the fixed step of this frame
    auto start = std::find(Log().begin(), Log().end(), "late.Start");
    auto fixed = std::find(Log().begin(), Log().end(), "late.FixedUpdate");
    ASSERT_NE(start, Log().end());
    ASSERT_NE(fixed, Log().end());
    // Iterators into the log compare by position, so less means logged earlier. The second frame
    // reaches 2/60 s and so does hold a fixed step.
    EXPECT_LT(start, fixed);
}

TEST_F(WorldTest, InactiveEntityWakesWhenActivated) {
    eng::CodeTemplate t("t", [](World&, Entity& root) {
        root.Add<Probe>()->tag = "x";
        // Switched off before the build ends, the root is not woken with it; Awake is put off
        // until the first activation.
        root.SetActive(false);
    });
    Entity* e = world.Instantiate(t);
    world.Frame(kFrame);
    EXPECT_TRUE(Log().empty());
    e->SetActive(true);
    world.Frame(kFrame);
    // Activation runs Awake and OnEnable at once, the frame does the rest. Time went on in the
    // earlier frame, so this one reaches 2/60 s and has its one fixed step.
    std::vector<std::string> want = {"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"};
    EXPECT_EQ(Log(), want);
    Log().clear();
    e->SetActive(false);
    world.Frame(kFrame);
    // No Update follows OnDisable, although a whole frame was run.
    EXPECT_EQ(Log(), std::vector<std::string>{"x.OnDisable"});
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildren) {
    Entity* parent = world.CreateEntity("parent");
    Entity* child = world.CreateEntity("child", parent);
    child->Add<Probe>()->tag = "c";
    Log().clear();
    parent->SetActive(false);
    // Only the state taken from the parents changes; the child's own flag stays true, which is why
    // it comes back by itself when the parent is switched on. Find goes by the state in the
    // hierarchy.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(world.Find("child"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(world.Find("child"), child);
    // The second activation brings OnEnable but not another Awake.
    std::vector<std::string> want = {"c.OnDisable", "c.OnEnable"};
    EXPECT_EQ(Log(), want);
}

TEST_F(WorldTest, RefComparesEqualToNoneAfterDestruction) {
    Probe* p = MakeProbe("victim", "v");
    Ref<Entity> e = &p->entity();
    Ref<Probe> b = p;
    world.Destroy(&p->entity());
    EXPECT_TRUE(e);  // destruction happens at the end of the frame
    world.Frame(kFrame);
    // Refs to the entity and to its behaviour both turn to none. The raw pointer p gives no such
    // sign and must not be used from here on.
    EXPECT_TRUE(e == nullptr);
    EXPECT_TRUE(b == nullptr);
    EXPECT_EQ(e.Get(), nullptr);
    EXPECT_EQ(world.Find("victim"), nullptr);
    EXPECT_EQ(Only(".OnDestroy").size(), 1u);
}

TEST_F(WorldTest, RefToReusedSlotStaysNone) {
    Ref<Entity> old = world.CreateEntity("a");
    world.Destroy(old.Get());
    world.Frame(kFrame);
    // Ten new entities give the world the chance to put one where the destroyed one was; the old
    // Ref must not come to mean that newcomer.
    for (int i = 0; i < 10; ++i) world.CreateEntity("b");
    EXPECT_TRUE(old == nullptr);
}

TEST_F(WorldTest, DestroyAfterDelayUsesGameTime) {
    Ref<Entity> e = world.CreateEntity("fx");
    world.Destroy(e.Get(), 0.5f);
    // Half a second is 30 frames: after 29 the clock stands at 0.483 s, the paused frames add
    // nothing, and the single frame after them reaches 0.5 s.
    for (int i = 0; i < 29; ++i) world.Frame(kFrame);
    EXPECT_TRUE(e);
    world.SetTimeScale(0);
    for (int i = 0; i < 100; ++i) world.Frame(kFrame);
    EXPECT_TRUE(e);  // paused time does not count
    world.SetTimeScale(1);
    world.Frame(kFrame);
    EXPECT_FALSE(e);
}

TEST_F(WorldTest, DestroyTakesChildrenAlong) {
    Entity* root = world.CreateEntity("root");
    Ref<Entity> child = world.CreateEntity("child", root);
    Ref<Entity> grandchild = world.CreateEntity("grandchild", child.Get());
    // Only the root is named; its child and grandchild go in the same frame. They are held as Refs
    // because plain pointers could not be asked afterwards.
    world.Destroy(root);
    world.Frame(kFrame);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(WorldTest, DestroyingAChildDetachesItFromItsParent) {
    Entity* root = world.CreateEntity("root");
    Entity* a = world.CreateEntity("a", root);
    world.CreateEntity("b", root);
    world.Destroy(a);
    world.Frame(kFrame);
    ASSERT_EQ(root->transform().ChildCount(), 1);
    // The list closes up: "b" moves from index 1 to 0 and leaves no gap behind.
    EXPECT_EQ(root->transform().Child(0)->Name(), "b");
    EXPECT_EQ(root->transform().Child(1), nullptr);
}

TEST_F(WorldTest, FindIsExactAndSkipsInactive) {
    Entity* a = world.CreateEntity("Player");
    world.CreateEntity("PlayerShadow");
    EXPECT_EQ(world.Find("Player"), a);
    // The start of a name is not enough, although two entities begin with "Play".
    EXPECT_EQ(world.Find("Play"), nullptr);
    a->SetActive(false);
    EXPECT_EQ(world.Find("Player"), nullptr);
    Entity* tagged = world.CreateEntity("t");
    tagged->SetTag("Player");
    // Names and tags are looked up apart: the result is the entity named "t", not the inactive one
    // named "Player".
    EXPECT_EQ(world.FindWithTag("Player"), std::vector<Entity*>{tagged});
}

TEST_F(WorldTest, InstantiateUnderParentKeepsTemplateName) {
    eng::CodeTemplate t("盾", [](World&, Entity& root) { root.transform().SetLocalPosition({1, 2, 0}); });
    Entity* fighter = world.CreateEntity("fighter");
    fighter->transform().SetPosition({10, 0, 0});
    Entity* fx = world.Instantiate(t, fighter);
    // The new entity takes the template's name as it is, with nothing added.
    EXPECT_EQ(fx->Name(), "盾");
    EXPECT_EQ(fx->transform().Parent(), fighter);
    EXPECT_EQ(fighter->transform().Child(0), fx);
    // The position set by the template is local, so under a parent at x = 10 it becomes 10 + 1 =
    // 11.
    EXPECT_EQ(fx->transform().Position(), (Vec3{11, 2, 0}));
}

TEST_F(WorldTest, SceneLoadTakesEffectAfterTheCurrentFrame) {
    std::vector<std::string> loaded;
    world.SetSceneLoader([&](World& w, const std::string& name) {
        loaded.push_back(name);
        w.CreateEntity("from-" + name)->Add<Probe>()->tag = name;
    });
    Entity* keeper = world.CreateEntity("keeper");
    // Without this the keeper would go with the old scene, as "doomed" does.
    world.KeepAcrossLoads(keeper);
    Ref<Entity> doomed = world.CreateEntity("doomed");
    // Only notes the name: the loader has not run and the old entities are still there until the
    // next Frame.
    world.LoadScene("Stage1");
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(doomed);
    world.Frame(kFrame);
    EXPECT_EQ(loaded, std::vector<std::string>{"Stage1"});
    EXPECT_EQ(world.SceneName(), "Stage1");
    EXPECT_FALSE(doomed);
    EXPECT_EQ(world.Find("keeper"), keeper);
    EXPECT_NE(world.Find("from-Stage1"), nullptr);
    // The new scene's behaviours started in the same frame.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Stage1.Start"), Log().end());
}

TEST_F(WorldTest, SceneNamesMustBePlain) {
    // The name is checked at the call, before any loading, so the error reaches whoever asked.
    // "x..y" shows that two dots are refused anywhere in a name, not just when they stand alone.
    for (const char* bad : {"", "..", "../etc/passwd", "a/b", "/abs", "a\\b", "x..y", "c:"})
        EXPECT_THROW(world.LoadScene(bad), std::invalid_argument) << bad;
    for (const char* good : {"Stage1", "StartPage", "Test_World-2"}) EXPECT_NO_THROW(world.LoadScene(good)) << good;
}

TEST_F(WorldTest, DestroyDuringIterationIsSafe) {
    struct Killer : Behaviour {
        Ref<Entity> target;
        void Update() override {
            // The target goes at the end of the first frame and the Ref turns to none, so Destroy
            // is asked for once and later frames skip it.
            if (target) entity().world().Destroy(target.Get());
            // Adds a behaviour with an Update of its own while the world is going through the
            // Update calls, so that walk has to bear its list growing.
            entity().world().CreateEntity("spawned")->Add<UpdateOnly>();
        }
    };
    auto* victim = world.CreateEntity("victim")->Add<UpdateOnly>();
    auto* k = world.CreateEntity("killer")->Add<Killer>();
    k->target = &victim->entity();
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_EQ(world.Find("victim"), nullptr);
}

// Message table: the four argument kinds.
class Receiver : public Behaviour {
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("ping"); }
    // Keeps one decimal as a whole number, so 2.5 is recorded as "f25".
    void Damage(float f) { got.push_back("f" + std::to_string(static_cast<int>(f * 10))); }
    void Count(int i) { got.push_back("i" + std::to_string(i)); }
    void Say(const std::string& s) { got.push_back("s" + s); }
    // A method can be called by name only through an entry here; its parameter type settles which
    // kind of argument it takes.
    void Messages(eng::MessageTable& t) override {
        t.On("Ping", &Receiver::Ping);
        t.On("Damage", &Receiver::Damage);
        t.On("Count", &Receiver::Count);
        t.On("Say", &Receiver::Say);
    }
};

TEST_F(WorldTest, CallByNameWithEachArgumentKind) {
    Entity* e = world.CreateEntity("ADManager");
    auto* r = e->Add<Receiver>();
    EXPECT_TRUE(world.SendMessage("ADManager", "Ping"));
    EXPECT_TRUE(e->SendMessage("Damage", 2.5f));
    EXPECT_TRUE(e->SendMessage("Count", 3));
    EXPECT_TRUE(e->SendMessage("Say", std::string("封印")));
    // The int 4 reaches Damage as 4.0 and is recorded as "f40".
    EXPECT_TRUE(e->SendMessage("Damage", 4));  // ints convert
    // False tells the caller that nothing took the message, here for an unknown method and below
    // for an unknown entity; neither throws.
    EXPECT_FALSE(e->SendMessage("Missing"));
    EXPECT_FALSE(world.SendMessage("Nobody", "Ping"));
    std::vector<std::string> want = {"ping", "f25", "i3", "s封印", "f40"};
    EXPECT_EQ(r->got, want);
}

TEST_F(WorldTest, ARoutineCalledByNameRuns) {
    struct Caster : Behaviour {
        int steps = 0;
        eng::Routine Cast() {
            ++steps;
            co_await eng::Seconds(0.1f);
            ++steps;
        }
        // The bound method returns a routine, and the message starts it as well as calling it:
        // without that the second step would not come.
        void Messages(eng::MessageTable& t) override { t.On("Cast", &Caster::Cast); }
    };
    auto* c = world.CreateEntity("c")->Add<Caster>();
    EXPECT_TRUE(c->entity().SendMessage("Cast"));
    // The part before the first wait runs inside SendMessage, before any frame.
    EXPECT_EQ(c->steps, 1);
    // The wait of 0.1 s takes six frames; the seventh is to spare.
    for (int i = 0; i < 7; ++i) world.Frame(kFrame);
    EXPECT_EQ(c->steps, 2);
}

TEST_F(WorldTest, InvokeCallsAfterGameSeconds) {
    auto* r = world.CreateEntity("r")->Add<Receiver>();
    // The name goes through the same message table as SendMessage. The call is due at 0.5 s, the
    // 30th frame, so after 29 frames nothing has arrived.
    r->Invoke("Ping", 0.5f);
    for (int i = 0; i < 29; ++i) world.Frame(kFrame);
    EXPECT_TRUE(r->got.empty());
    world.Frame(kFrame);
    EXPECT_EQ(r->got, std::vector<std::string>{"ping"});
}

TEST_F(WorldTest, FailedBuildLeavesNothingAndWakesNothing) {
    eng::CodeTemplate broken("broken", [](World& w, Entity& root) {
        root.Add<Probe>()->tag = "half";
        w.CreateEntity("child", &root)->Add<Probe>()->tag = "half-child";
        // Thrown when root and child both exist with their probes, so there is a half-built tree
        // to take back.
        throw std::runtime_error("bad content");
    });
    Entity* keeper = world.CreateEntity("keeper");
    // The error is passed on to the caller after the cleaning up.
    EXPECT_THROW(world.Instantiate(broken, keeper), std::runtime_error);
    EXPECT_TRUE(Log().empty());  // no Awake, no OnEnable, no OnDestroy of a never-woken behaviour
    EXPECT_EQ(world.EntityCount(), 1u);
    // The half-built root had been given a parent, so it must be taken off the keeper's child list
    // too.
    EXPECT_EQ(keeper->transform().ChildCount(), 0);

    world.SetSceneLoader([](World& w, const std::string&) {
        w.CreateEntity("partial")->Add<Probe>()->tag = "partial";
        throw std::runtime_error("bad scene");
    });
    world.LoadScene("Broken");
    // Runs the requested load directly, without a frame around it, and lets the loader's error
    // through.
    EXPECT_THROW(world.LoadPendingScene(), std::runtime_error);
    // What the loader made before it failed is gone, and its probe was not woken, since a scene
    // wakes only once it is built.
    EXPECT_EQ(world.Find("partial"), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(WorldTest, AStartThatThrowsLeavesTheWorldUsable) {
    struct Thrower : Probe {
        void Start() override { throw std::runtime_error("set-up error"); }
    };
    // Made before "good", so its Start comes first and throws while the other is still waiting in
    // the batch.
    world.CreateEntity("bad")->Add<Thrower>();
    MakeProbe("good", "g");
    EXPECT_THROW(world.Frame(kFrame), std::runtime_error);
    // With the log emptied, finding "g.Start" below proves that it ran in the second frame and was
    // not lost with the error.
    Log().clear();
    world.Frame(kFrame);  // the rest of the batch still starts
    EXPECT_NE(std::find(Log().begin(), Log().end(), "g.Start"), Log().end());
    // Destroying an entity and running one more frame shows that the end-of-frame work still goes
    // through after the error.
    world.Destroy(world.Find("good"));
    world.Frame(kFrame);
}

// The hook walks read a flag each behaviour keeps; every way of switching a
// behaviour off or back on must reach it, for FixedUpdate and Update alike.
TEST_F(WorldTest, HooksRunOnlyWhileEnabledOnAnEntityActiveInTheScene) {
    struct Counter : Behaviour {
        int fixed = 0, updates = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++updates; }
    };
    struct Case {
        const char* name;
        // The two steps of a case: off must stop both hooks, on must bring them back. Each gets
        // the parent, the entity and the counter, and uses those it needs.
        std::function<void(Entity& parent, Entity& e, Counter& c)> off, on;
    };
    const std::vector<Case> cases = {
        {"disabled", [](Entity&, Entity&, Counter& c) { c.SetEnabled(false); },
         [](Entity&, Entity&, Counter& c) { c.SetEnabled(true); }},
        {"entity deactivated", [](Entity&, Entity& e, Counter&) { e.SetActive(false); },
         [](Entity&, Entity& e, Counter&) { e.SetActive(true); }},
        {"parent deactivated", [](Entity& p, Entity&, Counter&) { p.SetActive(false); },
         [](Entity& p, Entity&, Counter&) { p.SetActive(true); }},
        {"moved under an inactive parent",
         [](Entity& p, Entity& e, Counter&) {
             // The entity is taken out first, so that switching the parent off does not touch it;
             // what stops the hooks is then the move itself. Its own flag stays on, so taking it
             // out again is enough to bring them back.
             e.transform().SetParent(nullptr);
             p.SetActive(false);
             e.transform().SetParent(&p);
         },
         [](Entity&, Entity& e, Counter&) { e.transform().SetParent(nullptr); }},
        {"disabled while inactive, then activated",
         [](Entity&, Entity& e, Counter& c) {
             e.SetActive(false);
             // Disabled while already stopped by its entity, the behaviour must remember it, or
             // the activation on the next line would start the hooks again.
             c.SetEnabled(false);
             e.SetActive(true);
         },
         [](Entity&, Entity&, Counter& c) { c.SetEnabled(true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A world for each case, so that the counts and the clock start from zero.
        World w{1};
        Entity* parent = w.CreateEntity("parent");
        Entity* e = w.CreateEntity("e", parent);
        auto* c = e->Add<Counter>();
        for (int i = 0; i < 6; ++i) w.Frame(kFrame);  // 6 updates, 5 fixed steps
        ASSERT_EQ(c->updates, 6);
        k.off(*parent, *e, *c);
        // Game time goes on for these 0.1 s, but the counter sees neither hook.
        for (int i = 0; i < 6; ++i) w.Frame(kFrame);
        EXPECT_EQ(c->updates, 6);
        EXPECT_EQ(c->fixed, 5);
        k.on(*parent, *e, *c);
        for (int i = 0; i < 6; ++i) w.Frame(kFrame);
        EXPECT_EQ(c->updates, 12);
        // The five fixed steps missed while off are not made up: 18 frames hold 15 steps, and the
        // counter has seen 10.
        EXPECT_EQ(c->fixed, 10);
    }
}

TEST_F(WorldTest, BehaviourAddedToAnInactiveEntityRunsOnceItIsActivated) {
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    Entity* e = world.CreateEntity("e");
    e->SetActive(false);
    // The entity is off, so the behaviour is attached but left out of the hook calls.
    auto* c = e->Add<Counter>();
    world.Frame(kFrame);
    EXPECT_EQ(c->updates, 0);
    e->SetActive(true);
    world.Frame(kFrame);
    // One and not two: the frame passed while inactive is not made up for.
    EXPECT_EQ(c->updates, 1);
}
