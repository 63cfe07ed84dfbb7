#pragma once
// A recording behaviour for clip events and a fixture with a world whose
// animators use a library of the test's own.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/scene/World.h"

namespace animtest {

constexpr double kFrame = 1.0 / 60.0;

struct Call {
    std::string what;    ///< "Hit 2.5", "Say hi", ...
    uint64_t frame = 0;  ///< the frame it came in
    bool operator==(const Call&) const = default;
};

/// Logs every operation an event calls; some also act on the entity.
class Recorder : public eng::Behaviour {
public:
    std::vector<Call>* log = nullptr;

    void Mark() { Note("Mark"); }
    void Hit(float v) {
        std::ostringstream s;
        s << "Hit " << v;
        Note(s.str());
    }
    void Count(int v) { Note("Count " + std::to_string(v)); }
    void Say(const std::string& s) { Note("Say " + s); }
    void Kill() {
        Note("Kill");
        world().Destroy(&entity());
    }
    void Hide() {
        Note("Hide");
        entity().SetActive(false);
    }
    void Switch(const std::string& state) {
        Note("Switch " + state);
        entity().Get<eng::Animator>()->Play(state);
    }
    void Again(const std::string& state) {
        Note("Again " + state);
        entity().Get<eng::Animator>()->Restart(state);
    }

    void Messages(eng::MessageTable& t) override {
        t.On("Mark", &Recorder::Mark);
        t.On("Hit", &Recorder::Hit);
        t.On("Count", &Recorder::Count);
        t.On("Say", &Recorder::Say);
        t.On("Kill", &Recorder::Kill);
        t.On("Hide", &Recorder::Hide);
        t.On("Switch", &Recorder::Switch);
        t.On("Again", &Recorder::Again);
    }

private:
    void Note(std::string s) {
        if (log) log->push_back({std::move(s), world().Time().frameCount});
    }
};

struct AnimatorTest : ::testing::Test {
    eng::World world{1};
    eng::AnimatorLibrary library;
    std::vector<Call> calls;

    void SetUp() override { world.Animators().SetLibrary(&library); }

    /// Adds a controller written inline; `name` is how animators ask for it.
    const eng::AnimatorController& Controller(const std::string& name, const std::string& json) {
        return library.LoadText(json, name + ".json", name);
    }
    /// The shipped locomotion example.
    const eng::AnimatorController& Locomotion() {
        return library.LoadFile(std::string(BRAWL_CONTENT_DIR) + "/animators/LocomotionTest.json");
    }
    /// An entity with a recorder and an animator playing `controller`.
    eng::Animator* Make(const std::string& controller, const std::string& name = "hero") {
        eng::Entity* e = world.CreateEntity(name);
        e->Add<Recorder>()->log = &calls;
        eng::Animator* a = e->Add<eng::Animator>();
        EXPECT_TRUE(a->SetController(controller));
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }
};

}  // namespace animtest
