// Mute and the master volume kept across runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/store/SettingStore.h"

using eng::Audio;
using eng::NullAudio;
using eng::SettingStore;

namespace {

// `null` is declared before `audio` because members are initialised in declaration order and
// `audio` is built from it. `audio` owns the backend; `null` only watches it, so a test can
// compare the volume Audio reports with the one its backend was given. The process id in the
// folder name keeps test processes that run at once apart.
struct AudioVolumeTest : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brawl-volume-" + std::to_string(::getpid()));
    NullAudio* null = new NullAudio;
    Audio audio{std::unique_ptr<NullAudio>(null)};

    AudioVolumeTest() {
        // A run killed before its destructor can leave a folder that a later process with the same
        // id would find. Removing a folder that does not exist is no error.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AudioVolumeTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path File() const { return folder / "settings.json"; }
};

}  // namespace

TEST_F(AudioVolumeTest, MuteSilencesTheBackendAndKeepsTheVolume) {
    audio.SetMasterVolume(0.6f);
    EXPECT_TRUE(audio.ToggleMute());
    EXPECT_TRUE(audio.Muted());
    EXPECT_FLOAT_EQ(null->MasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.6f);
    audio.SetMasterVolume(0.4f);  // changed while muted: still silent
    EXPECT_FLOAT_EQ(null->MasterVolume(), 0.0f);
    // Unmuting hands the backend the volume set last, 0.4, not the 0.6 that held when mute began.
    EXPECT_FALSE(audio.ToggleMute());
    EXPECT_FLOAT_EQ(null->MasterVolume(), 0.4f);
}

TEST_F(AudioVolumeTest, MasterVolumeSurvivesARestartThroughTheSettingStore) {
    {
        SettingStore store(File());
        store.SetInt("MaxHealth", 200);  // the game's own settings stay as they are
        audio.SetMasterVolume(0.35f);
        audio.ToggleMute();  // mute is for this run only
        // Saved while muted, the stored value must be the kept 0.35, not the 0 the backend has at
        // this moment.
        audio.SaveMasterVolume(store);
        ASSERT_TRUE(store.Flush());
    }
    SettingStore store(File());
    ASSERT_TRUE(store.Load());
    EXPECT_FLOAT_EQ(store.GetFloat(Audio::kMasterVolumeKey), 0.35f);
    EXPECT_EQ(store.GetInt("MaxHealth"), 200);

    NullAudio* next = new NullAudio;
    Audio restarted{std::unique_ptr<NullAudio>(next)};
    restarted.LoadMasterVolume(store);
    EXPECT_FLOAT_EQ(restarted.MasterVolume(), 0.35f);
    EXPECT_FLOAT_EQ(next->MasterVolume(), 0.35f);
    EXPECT_FALSE(restarted.Muted());
}

TEST_F(AudioVolumeTest, AMissingOrNonsenseStoredVolumeGivesASaneOne) {
    struct Case {
        const char* what;
        bool set;
        float stored;
        float want;
    };
    // Finite values are brought into 0..1, so 3 gives 1 and -1 gives 0; a missing or non-finite
    // one gives full volume.
    const Case cases[] = {
        {"none stored", false, 0, 1.0f},
        {"too loud", true, 3.0f, 1.0f},
        {"negative", true, -1.0f, 0.0f},
        {"not a number", true, std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"infinite", true, std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingStore store;
        if (c.set) store.SetFloat(Audio::kMasterVolumeKey, c.stored);
        // No case wants 0.5, so a load that left the volume untouched would fail in each of them.
        audio.SetMasterVolume(0.5f);
        audio.LoadMasterVolume(store);
        EXPECT_FLOAT_EQ(audio.MasterVolume(), c.want);
        EXPECT_FLOAT_EQ(null->MasterVolume(), c.want);
    }
}

TEST_F(AudioVolumeTest, ANewBackendTakesOverMasterVolumeAndMute) {
    audio.SetMasterVolume(0.7f);
    audio.ToggleMute();
    NullAudio* next = new NullAudio;
    audio.SetBackend(std::unique_ptr<NullAudio>(next));
    EXPECT_EQ(&audio.Backend(), next);
    EXPECT_FLOAT_EQ(next->MasterVolume(), 0.0f) << "still muted";
    audio.ToggleMute();
    EXPECT_FLOAT_EQ(next->MasterVolume(), 0.7f);
    // Backend() returns a reference, so there has to be an object behind it even after a null
    // pointer is passed in.
    audio.SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullAudio*>(&audio.Backend()), nullptr) << "none means the null backend";
}
