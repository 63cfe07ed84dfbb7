#pragma once
// A stage for the game-flow tests: the registry (for the game clock), the
// sound player, the stage bounds, the real GameUi template and, when asked,
// a player straight from its template (no intro drive). The start page is
// the real one. Clicks go through the UI system by entity name, as the
// runner's script does; the recording host answers only when told to.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ADManager.h"
#include "game/flow/BaseUi.h"
#include "game/flow/NativeTimer.h"
#include "game/world/DataCenter.h"
#include "tests/game/GameFixture.h"

namespace flowtest {

inline constexpr const char* kStage = "FlowStage";

// The registry and services every stage has, then the interface.
inline std::string StageText(bool withPlayer) {
    std::string s = R"json({ "entities": [
    { "name": "DataCenter",
      "components": [ { "type": "DataCenter", "Players": [],
        "allFx": [ { "template": "封" }, { "template": "盾" }, { "template": "血渍" },
                   { "template": "拳头烟雾" }, { "template": "attackfx4" }, { "template": "Sword" } ] } ] },
    { "name": "AudioCenter",
      "components": [ { "type": "AudioCenter", "Audios": [
        "14_sound_HardPunch3.wav", "19_sound_Ground4.wav", "24_sound_GoodSmack1.wav" ] } ] },
    { "name": "MapCenter", "components": [ { "type": "MapCenter" } ] },
    { "name": "Main Camera", "position": [4, -4, -10],
      "components": [ { "type": "Camera", "orthographicSize": 6 } ] },
    { "template": "GameUi" })json";
    if (withPlayer) s += R"json(,
    { "template": "Player", "name": "Player", "position": [0, -10, -5] })json";
    return s + "\n  ] }";
}

class FlowWorld : public test::GameFixture {
protected:
    FlowWorld() { ResetFlow(); }
    ~FlowWorld() override { ResetFlow(); }

    static void ResetFlow() {
        ADManager::Reset();
        NativeTimer::Reset();
        BaseUi::Instance = nullptr;
    }

    /// Loads the flow stage now; later loads of kStage (a restart) build it again,
    /// every other name is a content scene.
    void LoadStage(bool withPlayer = true) {
        eng::ContentLoader& content = Content();
        world.SetSceneLoader([&content, text = StageText(withPlayer)](eng::World& w, const std::string& name) {
            if (name == kStage)
                content.BuildSceneText(w, text, name + ".json");
            else
                content.BuildScene(w, name);
        });
        world.LoadScene(kStage);
        world.LoadPendingScene();
    }

    /// Presses the active button or toggle named `name`; fails the test when it cannot be pressed.
    void Click(std::string_view name) { EXPECT_TRUE(ui.Click(name)) << name; }

    BaseUi& Ui() {
        BaseUi* b = BaseUi::Instance.Get();
        if (!b) throw std::runtime_error("no BaseUi in the scene");
        return *b;
    }
    /// The entity at `path` below the interface root ("PauseMenu", "1/3/0").
    eng::Entity* UiPart(std::string_view path) {
        eng::Entity* at = &Ui().entity();
        while (at && !path.empty()) {
            const size_t slash = path.find('/');
            const std::string step(path.substr(0, slash));
            eng::Entity* next = nullptr;
            for (eng::Entity* c : at->transform().Children())
                if (c->Name() == step) next = c;
            if (!next && step.find_first_not_of("0123456789") == std::string::npos)
                next = at->transform().Child(std::stoi(step));
            at = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }
    bool Shown(std::string_view path) {
        eng::Entity* e = UiPart(path);
        return e && e->ActiveInHierarchy();
    }
    std::string Label(std::string_view path) {
        eng::Entity* e = UiPart(path);
        eng::Text* t = e ? e->Get<eng::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
    int Clock() const { return DataBase::DC ? DataBase::DC->Gametime : -1; }
    /// The host's completion report, delivered before the next frame.
    void HostReportsWatched() { recordingHost->Reply(ADManager::kEntityName, ADManager::kCallBackOperation); }

    eng::UiSystem ui{world};
};

}  // namespace flowtest
