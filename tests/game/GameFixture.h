#pragma once
// The fixture game tests build on: a World with the game's content loader and
// templates, null audio that records every play, a recording host, scripted
// input, fixed 1/60 s frames, a setting store in a temporary folder, and the
// static facade reset before each test.
//
//     struct MyTest : test::GameFixture {};
//     TEST_F(MyTest, Something) {
//         LoadScene("TestWorld");            // content/scenes/TestWorld.json
//         Script("60 h=1\n30 j");            // replaces the scripted input
//         Frames(90);
//         EXPECT_EQ(Plays("14_sound_HardPunch3.wav"), 1);
//     }
//
// Content is read on first use only, so tests that build their worlds in
// code never touch content/.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


#include "engine/anim/AnimatorLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/content/AssetCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonReader.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ArtLibrary.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/store/SettingStore.h"
#include "game/player/Player.h"
#include "game/presentation/HitFeel.h"
#include "game/world/DataBase.h"
#include "tests/support/ScratchFolder.h"

namespace test {

class GameFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;  ///< seconds per headless frame

    /// The game's content folder.
    static std::filesystem::path ContentRoot() { return BRAWL_CONTENT_DIR; }

protected:
    explicit GameFixture(uint64_t seed = 1) : world(seed) {
        ResetStatics();
        audio.MakeCurrent();
        AddClipsFromList(ContentRoot() / "sounds" / "keys.json");
        auto host = std::make_unique<eng::RecordingHost>();
        recordingHost = host.get();
        world.Bridge().SetHost(std::move(host));
        world.Settings() = eng::SettingStore(dataDir.Path() / "settings.json");
        // The fight's own timings, without the poses held on a hit; tests of that turn it on.
        world.Settings().SetInt(HitFeel::kHitPauseKey, 0);
    }
    ~GameFixture() override { ResetStatics(); }

    /// Clears every static the game keeps across scenes.
    static void ResetStatics() {
        DataBase::Reset();
        Player::instance = nullptr;
    }

    // ---- Sound ----
    /// Times the clip was played so far.
    int Plays(std::string_view clip) const { return nullAudio->PlayCount(clip); }
    /// Adds a clip to the audio library (and to the names content may use).
    void AddClip(const std::string& name, float seconds = 0.5f) {
        audio.Clips().Add({name, seconds});
        assets.Add(eng::AssetKind::Clip, name);
    }

    // ---- Input ----
    /// Replaces the scripted input with `text` (ScriptedInput's format); it plays from the next frame.
    void Script(std::string_view text) {
        if (script) world.Inputs().RemoveSource(&*script);
        script = eng::ScriptedInput::Parse(text, "test script");
        world.Inputs().AddSource(&*script);
    }

    // ---- Content ----
    /// The game's content loader (templates read on first use). Add asset
    /// names to `assets` before the first call.
    eng::ContentLoader& Content() {
        if (!loader) {
            for (const std::string& name : eng::AnimatorLibrary::Default().Names())
                assets.Add(eng::AssetKind::Controller, name);
            assets.AddFromList(eng::ContentFiles::Shipped(), "assets.json");
            assets.AddScenes(eng::ContentFiles::Shipped());
            // Sprites name the art of content/art/, as in the game.
            eng::ArtLibrary::Default().RegisterNames(assets);
            loader = std::make_unique<eng::ContentLoader>(eng::ContentFiles::Shipped(), assets);
        }
        return *loader;
    }
    /// The content template named `name`; fails the test when there is none.
    const eng::Template& Template(std::string_view name) {
        const eng::Template* t = Content().Templates().Find(name);
        if (!t) throw std::runtime_error("no template named " + std::string(name));
        return *t;
    }
    /// Loads content/scenes/<name>.json now, as the game does.
    void LoadScene(const std::string& name) {
        Content().Install(world);
        world.LoadScene(name);
        world.LoadPendingScene();
    }
    /// Loads a scene written in the test, with the game's templates.
    void LoadSceneText(std::string text, const std::string& name = "TestScene") {
        eng::ContentLoader& content = Content();
        world.SetSceneLoader([&content, text = std::move(text)](eng::World& w, const std::string& n) {
            content.BuildSceneText(w, text, n + ".json");
        });
        world.LoadScene(name);
        world.LoadPendingScene();
    }

    // ---- Frames ----
    /// Runs `n` fixed frames, feeding input and the host the way the runner does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Inputs().BeginFrame();
            for (auto& m : world.Bridge().TakeMessages()) world.SendMessage(m.entity, m.operation);
            world.Frame(kFrame);
            audio.Update(static_cast<float>(kFrame));
            world.Bridge().Update(static_cast<float>(kFrame));
        }
    }
    /// Runs the frames covering `seconds` of real time (rounded to whole frames).
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    /// Runs frames until `n` more fixed steps have run.
    void FixedSteps(int n) {
        const uint64_t until = world.Time().fixedStepCount + static_cast<uint64_t>(n);
        while (world.Time().fixedStepCount < until) Frames(1);
    }
    void OneFixedStep() { FixedSteps(1); }

    // ---- Questions ----
    /// Live entities named exactly `name`, active or not, in creation order.
    std::vector<eng::Entity*> AllNamed(std::string_view name) const {
        std::vector<eng::Entity*> out;
        world.ForEachEntity([&](eng::Entity& e) {
            if (e.Name() == name) out.push_back(&e);
        });
        return out;
    }
    int CountNamed(std::string_view name) const { return static_cast<int>(AllNamed(name).size()); }
    eng::Entity* FindNamed(std::string_view name) const {
        const auto all = AllNamed(name);
        return all.empty() ? nullptr : all.front();
    }
    /// Whether the registry's fighter list holds `e`.
    static bool InAllEnemy(const eng::Entity* e) {
        for (const auto& r : DataBase::AllEnemy())
            if (r == e) return true;
        return false;
    }
    static bool InAllEnemy(const Base* b) { return InAllEnemy(&b->entity()); }

    /// A new empty entity at `pos`.
    eng::Entity* Make(std::string name, eng::Vec3 pos = {}) {
        eng::Entity* e = world.CreateEntity(std::move(name));
        e->transform().SetPosition(pos);
        return e;
    }

private:
    // Every clip of a list file ({"clips": [...]}) becomes a short silent clip.
    void AddClipsFromList(const std::filesystem::path& file) {
        const std::string label = file.generic_string();
        const eng::Json doc = eng::JsonReader::Parse(eng::ContentFiles::ReadPath(label, label), label);
        for (const auto& name : doc.at("clips")) AddClip(name.get<std::string>());
    }

protected:
    ScratchFolder dataDir{"game-data"};
    eng::NullAudio* nullAudio = new eng::NullAudio;
    eng::Audio audio{std::unique_ptr<eng::AudioBackend>(nullAudio)};
    eng::AssetCatalog assets;  ///< names content may use; holds the game's sound keys
    eng::World world;
    eng::RecordingHost* recordingHost = nullptr;  ///< owned by the world's bridge
    std::optional<eng::ScriptedInput> script;
    std::unique_ptr<eng::ContentLoader> loader;
};

}  // namespace test
