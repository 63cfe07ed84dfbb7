#pragma once
// Plays the game's sound effects by clip name. Every request makes its own
// short-lived entity with one source, so any number of sounds overlap; the
// positional form sets the volume from the distance to the player. Music is
// the camera's, not played here.
//
// Scene fields: "Audios" (clip names, each one a sound key).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

namespace eng {
class AudioSource;
}  // namespace eng

class AudioCenter : public eng::Behaviour {
public:
    /// Seconds a one-shot sound entity lives; longer clips are cut off there.
    static constexpr float kSoundLife = 5;
    /// Within this many world units of the player a positional sound plays at full volume.
    static constexpr float kFullVolumeDistance = 10;

    bool isinit = false;                                    ///< the dictionary is built
    std::vector<eng::ClipRef> Audios;                       ///< every clip the stage can play
    std::map<std::string, eng::ClipRef, std::less<>> AudioClips;  ///< the clips by sound key

    /// Builds AudioClips from Audios; throws std::runtime_error on a duplicate name.
    void Init();
    void Start() override;  ///< Init
    void Fields(eng::FieldTable& t) override;

    /// Plays `name` once at full volume on a new "SoundFx" entity that goes 5 s later.
    eng::AudioSource* PlaySound(std::string_view name);
    /// Plays `name` once at `pos` on a new "3DSoundFx" entity, at volume
    /// 10 / (distance to the player), kept within 0..1; gone 5 s later.
    eng::AudioSource* PlaySound(std::string_view name, eng::Vec3 pos);
    /// Plays `name` once on a "BackGround" entity that is never removed.
    eng::AudioSource* PlayBackGround(std::string_view name);

private:
    /// A new entity named `entityName` at `pos` with a source set to the clip `name`.
    eng::AudioSource* MakeSource(const char* entityName, eng::Vec3 pos, std::string_view name, float volume);
};
