#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/NullAudio.h"

namespace eng {

namespace {
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlMixerAudio::Impl {
    struct Voice {
        uint32_t id = 0;      ///< 0: the channel is free
        uint64_t started = 0; ///< play order, for stealing the oldest
        bool loop = false;
        float volume = 1;
    };
    // A clip's chunk. Its samples are the clip's own when the formats agree,
    // else a converted copy kept here.
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        const void* source = nullptr;  ///< the clip's sample data when made, to notice a changed clip
        size_t sourceSize = 0;
        std::vector<Uint8> converted;
    };

    int frequency = 0;
    Uint16 format = 0;
    int outChannels = 0;
    std::vector<Voice> voices;  ///< one per mixer channel
    std::unordered_map<const AudioClip*, Chunk> chunks;
    float master = 1;
    uint32_t nextId = 1;
    uint64_t plays = 0;

    ~Impl() {
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int ChannelOf(VoiceId v) const {
        if (!v) return -1;
        for (size_t i = 0; i < voices.size(); ++i)
            if (voices[i].id == v.value) return static_cast<int>(i);
        return -1;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        Chunk& c = chunks[&clip];
        if (c.chunk && c.source == clip.samples.data() && c.sourceSize == clip.samples.size()) return c.chunk;
        if (c.chunk) Mix_FreeChunk(c.chunk);
        c = Chunk{};
        c.source = clip.samples.data();
        c.sourceSize = clip.samples.size();

        const int rate = clip.sampleRate > 0 ? clip.sampleRate : frequency;
        const int channels = clip.channels > 0 ? clip.channels : 1;
        std::vector<int16_t> silence;
        const int16_t* pcm = clip.samples.data();
        size_t count = clip.samples.size();
        if (count == 0) {
            // A clip known only by name and length (tests, placeholders) plays as silence that long.
            const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::lround(std::max(clip.length, 0.0f) * rate)));
            silence.assign(frames * static_cast<size_t>(channels), 0);
            pcm = silence.data();
            count = silence.size();
        }
        const size_t bytes = count * sizeof(int16_t);
        if (rate == frequency && channels == outChannels && format == AUDIO_S16SYS && silence.empty()) {
            // Same format: play the clip's own samples (the chunk only reads them).
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm)), static_cast<Uint32>(bytes));
            return c.chunk;
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, format,
                              static_cast<Uint8>(outChannels), frequency) < 0)
            return nullptr;
        c.converted.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(c.converted.data(), pcm, bytes);
        cvt.buf = c.converted.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
        c.converted.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        c.chunk = Mix_QuickLoad_RAW(c.converted.data(), static_cast<Uint32>(c.converted.size()));
        return c.chunk;
    }

    /// A free channel, else the oldest one not looping, else -1.
    int PickChannel() {
        for (size_t i = 0; i < voices.size(); ++i)
            if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        int oldest = -1;
        for (size_t i = 0; i < voices.size(); ++i)
            if (!voices[i].loop && (oldest < 0 || voices[i].started < voices[static_cast<size_t>(oldest)].started))
                oldest = static_cast<int>(i);
        return oldest;
    }
};

SdlMixerAudio::SdlMixerAudio() : SdlMixerAudio(Config{}) {}

namespace {
// SDL audio left started after a device would not open. Stopping it waits for
// SDL's device-watching thread, up to a tenth of a second at start-up; it is
// stopped instead before audio is started again (and SDL_Quit ends it).
bool idleAudio = false;
}  // namespace

SdlMixerAudio::SdlMixerAudio(const Config& config) {
    if (idleAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // started afresh, so SDL_AUDIODRIVER counts again
        idleAudio = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
    // No format changes allowed: SDL converts for the hardware, so the clips
    // (already in this format) are played straight from their samples.
    if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_S16SYS, 1, config.bufferSamples, nullptr, 0) != 0) {
        const std::string why = Mix_GetError();
        idleAudio = true;
        throw std::runtime_error("cannot open the audio device: " + why);
    }
    impl_ = std::make_unique<Impl>();
    Mix_QuerySpec(&impl_->frequency, &impl_->format, &impl_->outChannels);
    const int channels = Mix_AllocateChannels(std::max(config.channels, 1));
    impl_->voices.resize(static_cast<size_t>(channels));
}

SdlMixerAudio::~SdlMixerAudio() = default;

std::unique_ptr<AudioBackend> SdlMixerAudio::OpenOrNull(std::ostream& log) { return OpenOrNull(log, Config{}); }

std::unique_ptr<AudioBackend> SdlMixerAudio::OpenOrNull(std::ostream& log, const Config& config) {
    try {
        return std::make_unique<SdlMixerAudio>(config);
    } catch (const std::exception& e) {
        log << "audio: " << e.what() << "; playing without sound\n";
        return std::make_unique<NullAudio>();
    }
}

VoiceId SdlMixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return {};
    const int channel = impl_->PickChannel();
    if (channel < 0) return {};  // every channel holds a loop: keep them
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume * impl_->master));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    if (impl_->nextId == 0) impl_->nextId = 1;  // zero is "no voice"
    impl_->voices[static_cast<size_t>(channel)] = {impl_->nextId++, ++impl_->plays, loop, volume};
    return VoiceId{impl_->voices[static_cast<size_t>(channel)].id};
}

void SdlMixerAudio::Stop(VoiceId voice) {
    const int channel = impl_->ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    impl_->voices[static_cast<size_t>(channel)] = {};
}

bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
    const int channel = impl_->ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
    const int channel = impl_->ChannelOf(voice);
    if (channel < 0) return;
    impl_->voices[static_cast<size_t>(channel)].volume = volume;
    Mix_Volume(channel, MixVolume(volume * impl_->master));
}

void SdlMixerAudio::SetMasterVolume(float volume) {
    impl_->master = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < impl_->voices.size(); ++i)
        if (impl_->voices[i].id) Mix_Volume(static_cast<int>(i), MixVolume(impl_->voices[i].volume * impl_->master));
}

void SdlMixerAudio::Update(float) {
    for (size_t i = 0; i < impl_->voices.size(); ++i)
        if (impl_->voices[i].id && !Mix_Playing(static_cast<int>(i))) impl_->voices[i] = {};
}

void SdlMixerAudio::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlMixerAudio::Channels() const { return static_cast<int>(impl_->voices.size()); }

int SdlMixerAudio::Playing() const { return Mix_Playing(-1); }

const char* SdlMixerAudio::Driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

}  // namespace eng
