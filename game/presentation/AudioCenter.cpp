/*
 * Turns a clip name into a new entity carrying one audio source. Start fills a name-to-clip map
 * from the scene's list, and every play call goes through MakeSource, which looks its name up
 * there. The two PlaySound forms then schedule the entity's removal, while PlayBackGround leaves
 * its entity standing.
 */
#include "game/presentation/AudioCenter.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/world/DataBase.h"

BRAWL_COMPONENT(AudioCenter);

// Works once per filled map: a second call finds the first name already present and throws.
void AudioCenter::Init() {
    for (const eng::ClipRef& clip : Audios) {
        if (!AudioClips.emplace(clip.name, clip).second)
            throw std::runtime_error("AudioCenter on \"" + entity().Name() + "\": Audios lists the clip \"" +
                                     clip.name + "\" twice");
    }
    isinit = true;
}

void AudioCenter::Start() { Init(); }

void AudioCenter::Fields(eng::FieldTable& t) { t.Add("Audios", Audios); }

eng::AudioSource* AudioCenter::MakeSource(const char* entityName, eng::Vec3 pos, std::string_view name,
                                          float volume) {
    eng::Entity* e = world().CreateEntity(entityName);
    e->transform().SetPosition(pos);
    auto* source = e->Add<eng::AudioSource>();
    // Starting is left to the explicit Play below, once the clip is set.
    source->playOnAwake = false;
    source->SetVolume(volume);
    // A key the dictionary lacks (or a request before Init) plays nothing.
    auto it = AudioClips.find(name);
    // The source is returned even without a clip, because PlaySound dereferences it to schedule
    // the removal.
    if (it == AudioClips.end()) return source;
    source->SetClip(it->second.name);
    source->Play();
    return source;
}

eng::AudioSource* AudioCenter::PlaySound(std::string_view name) {
    eng::AudioSource* source = MakeSource("SoundFx", {}, name, 1);
    world().Destroy(&source->entity(), kSoundLife);
    return source;
}

eng::AudioSource* AudioCenter::PlaySound(std::string_view name, eng::Vec3 pos) {
    // Stays at full when there is no player to measure from.
    float volume = 1;
    if (::Player* player = DataBase::Player()) {
        // Example: 40 units away gives 10 / 40 = 0.25; 5 units away gives 2, passed to SetVolume
        // as it is.
        float d = eng::Vec3::Distance(pos, player->transform().Position());
        // At the player's own position the volume is simply full.
        volume = d > 0 ? kFullVolumeDistance / d : 1;
    }
    eng::AudioSource* source = MakeSource("3DSoundFx", pos, name, volume);
    world().Destroy(&source->entity(), kSoundLife);
    return source;
}

eng::AudioSource* AudioCenter::PlayBackGround(std::string_view name) { return MakeSource("BackGround", {}, name, 1); }
