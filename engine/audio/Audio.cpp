/*
 * Plays clips by name through a replaceable backend and counts hits and misses. Master volume,
 * mute, pause, mix and bus volumes are remembered here as well as forwarded, so a new backend can
 * be given the same state. A null backend is replaced by NullAudio, so calls need no null check.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudio.h"
#include "engine/store/SettingStore.h"

namespace eng {

namespace {
// Not owned; the destructor clears it when the current service goes away.
Audio* g_current = nullptr;

Audio& Fallback() {
    static Audio silent;
    return silent;
}

// The transparent comparator finds a string_view directly, so a string is built only for a name's
// first count.
void Tally(std::map<std::string, int, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    if (it == m.end())
        m.emplace(std::string(name), 1);
    else
        ++it->second;
}
}  // namespace

Audio::Audio() : Audio(std::make_unique<NullAudio>()) {}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudio>();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudio>();
    // A new backend knows none of the settings made so far, so each is sent again.
    ApplyMaster();
    backend_->SetPaused(paused_);
    backend_->SetMix(mix_);
    for (size_t i = 0; i < kSoundBusCount; ++i) backend_->SetBusVolume(static_cast<SoundBus>(i), busVolume_[i]);
}

void Audio::SetMix(const MixSettings& mix) {
    mix_ = mix;
    backend_->SetMix(mix_);
}

void Audio::SetBusVolume(SoundBus bus, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    busVolume_[static_cast<size_t>(bus)] = v;
    backend_->SetBusVolume(bus, v);
}

Audio::~Audio() {
    if (g_current == this) g_current = nullptr;
    // The backend goes first: a device may be playing the library's samples.
    backend_.reset();
}

Audio& Audio::Current() { return g_current ? *g_current : Fallback(); }

void Audio::MakeCurrent() { g_current = this; }

bool Audio::IsCurrent() const { return &Current() == this; }

VoiceId Audio::Play(std::string_view clip, float volume, bool loop) {
    const AudioClip* c = clips_.Find(clip);
    if (!c) {
        Tally(missing_, clip);
        return {};
    }
    // Counts requests for known clips, whatever voice the backend returns.
    Tally(played_, clip);
    return backend_->Play(*c, std::clamp(volume, 0.0f, 1.0f), loop);
}

void Audio::Stop(VoiceId voice) {
    if (voice) backend_->Stop(voice);
}

bool Audio::IsPlaying(VoiceId voice) const { return voice && backend_->IsPlaying(voice); }

void Audio::SetVolume(VoiceId voice, float volume) {
    if (voice) backend_->SetVolume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyMaster();
}

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetPaused(paused);
}

bool Audio::ToggleMute() {
    SetMuted(!muted_);
    return muted_;
}

void Audio::LoadMasterVolume(const SettingStore& store) {
    const float v = store.GetFloat(kMasterVolumeKey, 1.0f);
    // std::clamp passes NaN through, so non-finite values are replaced first.
    SetMasterVolume(std::isfinite(v) ? v : 1.0f);
}

void Audio::LoadBusVolumes(const SettingStore& store) {
    auto volume = [&](const char* key) {
        const float v = store.GetFloat(key, 1.0f);
        return std::isfinite(v) ? v : 1.0f;
    };
    const float effects = volume(kEffectsVolumeKey);
    SetBusVolume(SoundBus::Music, volume(kMusicVolumeKey));
    // One stored setting drives three buses.
    for (SoundBus bus : {SoundBus::Effects, SoundBus::Engines, SoundBus::Ui}) SetBusVolume(bus, effects);
}

void Audio::SaveMasterVolume(SettingStore& store) const { store.SetFloat(kMasterVolumeKey, master_); }

// Mute is sent as volume 0 while master_ is kept: 0.7 becomes 0 when muted and 0.7 again
// afterwards.
void Audio::ApplyMaster() { backend_->SetMasterVolume(muted_ ? 0.0f : master_); }

int Audio::TotalPlays() const {
    int n = 0;
    for (auto& [name, count] : played_) n += count;
    return n;
}

}  // namespace eng
