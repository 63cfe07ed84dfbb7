/*
 * Sums the busy voices into one mono float buffer, then limits it and writes 16-bit samples. Play
 * fills a slot and hands out its id; later calls look that id up, so once the slot has ended or
 * been taken over they find nothing and do nothing. Play, the setters and Render take lock_, while
 * PickVoice, Find and BusGain rely on the caller holding it. Voices keep a pointer to their clip,
 * which must outlive them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// About 1.5 ms at 22050 Hz: long enough that the cut is in place when a hit's
// first peak arrives, too short to hear as a delay.
constexpr size_t kLookAhead = 32;

// Averages a frame's channels to mono and scales to -1..1: stereo 16384 and 0 give 16384 / 65536 =
// 0.25. The frame must lie within the clip's samples.
float Sample(const AudioClip& c, size_t frame) {
    const size_t ch = static_cast<size_t>(std::max(c.channels, 1));
    const size_t i = frame * ch;
    float sum = 0;
    for (size_t k = 0; k < ch; ++k) sum += static_cast<float>(c.samples[i + k]);
    return sum / (32768.0f * static_cast<float>(ch));
}
}  // namespace

Mixer::Mixer(int sampleRate, int voices)
    : sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      voices_(static_cast<size_t>(std::max(voices, 1))),
      ahead_(kLookAhead, 0.0f) {}

int Mixer::PickVoice() const {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].id) return static_cast<int>(i);
    int oldest = -1;
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].loop && (oldest < 0 || voices_[i].started < voices_[static_cast<size_t>(oldest)].started))
            oldest = static_cast<int>(i);
    return oldest;
}

Mixer::Voice* Mixer::Find(VoiceId v) {
    // Free slots carry id 0, so an empty id would otherwise match one of them.
    if (!v) return nullptr;
    for (Voice& x : voices_)
        if (x.id == v.value) return &x;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId v) const { return const_cast<Mixer*>(this)->Find(v); }

VoiceId Mixer::Play(const AudioClip& clip, float volume, bool loop) {
    std::lock_guard<std::mutex> g(lock_);
    const int i = PickVoice();
    if (i < 0) return {};
    if (nextId_ == 0) nextId_ = 1;  // zero is "no voice"
    Voice& v = voices_[static_cast<size_t>(i)];
    // Wipes what a taken-over voice left behind, position included; its old id matches nothing
    // from here on.
    v = Voice{};
    v.id = nextId_++;
    v.clip = &clip;
    // A 44100 Hz clip on a 22050 Hz output advances 2 frames per sample.
    v.step = static_cast<double>(clip.sampleRate > 0 ? clip.sampleRate : sampleRate_) / sampleRate_;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.started = ++plays_;
    // A clip known only by its length plays that long in silence.
    return VoiceId{v.id};
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard<std::mutex> g(lock_);
    if (Voice* v = Find(voice)) *v = Voice{};
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> g(lock_);
    return Find(voice) != nullptr;
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard<std::mutex> g(lock_);
    if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> g(lock_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetBusVolume(SoundBus bus, float volume) {
    std::lock_guard<std::mutex> g(lock_);
    busVolume_[static_cast<size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetMix(const MixSettings& mix) {
    std::lock_guard<std::mutex> g(lock_);
    mix_ = mix;
    // Above zero so the limiter can still pass sound, below one so its output fits 16 bits.
    mix_.ceiling = std::clamp(mix_.ceiling, 0.01f, 0.99f);
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> g(lock_);
    paused_ = paused;
}

float Mixer::BusGain(SoundBus bus) const { return mix_.Gain(bus) * busVolume_[static_cast<size_t>(bus)] * master_; }

void Mixer::Render(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> g(lock_);
    mixBuf_.assign(frames, 0.0f);
    for (Voice& v : voices_) {
        // Only the voices are skipped: zeros still run through the limiter, so its delay line
        // drains and out is filled.
        if (paused_) break;
        if (!v.id) continue;
        const AudioClip& c = *v.clip;
        const size_t ch = static_cast<size_t>(std::max(c.channels, 1));
        const size_t len = c.samples.size() / ch;
        // Without samples the clip still lasts its length.
        const double end = len ? static_cast<double>(len) : std::max(0.0, static_cast<double>(c.length)) * c.sampleRate;
        const float gain = v.volume * BusGain(c.bus);
        for (size_t i = 0; i < frames; ++i) {
            if (v.pos >= end) {
                if (!v.loop || end <= 0) {
                    v = Voice{};
                    break;
                }
                // Keeps the overshoot so a loop stays in time: position 101.5 in a 100-frame clip
                // becomes 1.5.
                v.pos = std::fmod(v.pos, end);
            }
            if (len) mixBuf_[i] += Sample(c, static_cast<size_t>(v.pos)) * gain;
            v.pos += v.step;
        }
    }
    // The limiter: the gain follows the quietest one any sample in the
    // look-ahead needs at once, and recovers smoothly.
    const float ceiling = mix_.ceiling;
    // The share of the remaining gap closed per sample: a release of 0.25 s at 22050 Hz gives
    // about 0.00018.
    const float recover = 1.0f - std::exp(-1.0f / (std::max(mix_.release, 0.001f) * static_cast<float>(sampleRate_)));
    for (size_t i = 0; i < frames; ++i) {
        ahead_[aheadAt_] = mixBuf_[i];
        // After this step the index points at the oldest sample, so the output runs 31 samples
        // behind the mix.
        aheadAt_ = (aheadAt_ + 1) % ahead_.size();
        float need = 1;
        for (float s : ahead_) {
            const float a = std::fabs(s);
            // Lowered by each louder sample in turn, so it ends at the ceiling over the highest
            // peak: 0.89 / 1.78 = 0.5.
            if (a * need > ceiling) need = ceiling / a;
        }
        // A cut applies in full at once; only the recovery is gradual.
        limitGain_ = need < limitGain_ ? need : limitGain_ + (std::min(need, 1.0f) - limitGain_) * recover;
        const float y = std::clamp(ahead_[aheadAt_] * limitGain_, -ceiling, ceiling);  // the oldest sample
        out[i] = static_cast<int16_t>(std::lround(y * 32767.0f));
    }
}

int Mixer::Voices() const { return static_cast<int>(voices_.size()); }

int Mixer::Playing() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

}  // namespace eng
