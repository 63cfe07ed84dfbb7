#pragma once
// A sound emitter on an entity: one clip, a volume kept within 0..1, a loop
// flag, and the option to start playing when the entity comes up. It plays
// through Audio::Current(); deactivating or destroying the entity stops it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

namespace eng {

class AudioSource : public Behaviour {
public:
    bool loop = false;        ///< read at each Play
    bool playOnAwake = true;  ///< plays each time the entity comes up (enabled and active)

    // The clip, by name; a name the library lacks plays nothing.
    const std::string& Clip() const { return clip_.name; }
    /// Sets the clip; a playing voice of another clip stops.
    void SetClip(std::string name);

    /// 0..1; the setter clamps and reaches a playing voice at once.
    float Volume() const;
    void SetVolume(float volume);

    /// Plays the clip from its beginning (stopping this source's voice first).
    /// Skipped when the clip is missing or the source is not active and enabled.
    void Play();
    /// Stops the source's voice and its one-shots.
    void Stop();
    /// The main voice is still sounding.
    bool IsPlaying() const;
    /// Plays another clip over the main voice at Volume() * `volumeScale`,
    /// without looping; Stop ends it too.
    void PlayOneShot(std::string_view clip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldTable& t) override;

private:
    ClipRef clip_;
    float volume_ = 1;  ///< as bound from content; read through Volume()
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
};

}  // namespace eng
