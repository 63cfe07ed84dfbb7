#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudio.h"

namespace eng {

struct SdlMixerAudio::Impl {
    explicit Impl(int rate, int voices) : mixer(rate, voices) {}
    ~Impl() {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    static void Fill(void* self, Uint8* stream, int len) {
        // Mono 16-bit, as opened: the stream is whole samples.
        static_cast<Impl*>(self)->mixer.Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 2);
    }
    Mixer mixer;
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
    // No format changes allowed: SDL converts for the hardware, and the mixer
    // writes exactly this format.
    if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_S16SYS, 1, config.bufferSamples, nullptr, 0) != 0) {
        const std::string why = Mix_GetError();
        idleAudio = true;
        throw std::runtime_error("cannot open the audio device: " + why);
    }
    impl_ = std::make_unique<Impl>(config.sampleRate, config.channels);
    Mix_AllocateChannels(0);  // every voice is the mixer's
    Mix_HookMusic(&Impl::Fill, impl_.get());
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

VoiceId SdlMixerAudio::Play(const AudioClip& clip, float volume, bool loop) { return impl_->mixer.Play(clip, volume, loop); }

void SdlMixerAudio::Stop(VoiceId voice) { impl_->mixer.Stop(voice); }

bool SdlMixerAudio::IsPlaying(VoiceId voice) const { return impl_->mixer.IsPlaying(voice); }

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) { impl_->mixer.SetVolume(voice, volume); }

void SdlMixerAudio::SetMasterVolume(float volume) { impl_->mixer.SetMasterVolume(volume); }

void SdlMixerAudio::SetBusVolume(SoundBus bus, float volume) { impl_->mixer.SetBusVolume(bus, volume); }

void SdlMixerAudio::SetMix(const MixSettings& mix) { impl_->mixer.SetMix(mix); }

void SdlMixerAudio::SetPaused(bool paused) { impl_->mixer.SetPaused(paused); }

void SdlMixerAudio::Update(float) {}  // voices end inside the mixer, as it plays them

int SdlMixerAudio::Channels() const { return impl_->mixer.Voices(); }

int SdlMixerAudio::Playing() const { return impl_->mixer.Playing(); }

const char* SdlMixerAudio::Driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

}  // namespace eng
