#pragma once
// The adverts the game can ask its host for. Each name, spelled exactly as
// here, is also the host method that shows it.

#include <array>
#include <cstdint>
#include <string_view>

enum class ADName : int32_t {
    None = 0,                 ///< asks for nothing
    RestartAD = 1,            ///< restart
    ResumeAD = 2,             ///< resume and continue
    PauseAD = 3,              ///< pause
    AddHealthVideo = 4,       ///< rewarded: more health
    AddPowerVideo = 5,        ///< rewarded: more attack
    AddAttackRangeVideo = 6,  ///< rewarded: more attack range
    InvencibleVideo = 7,      ///< rewarded: no hit reactions
    AutoAD = 8,               ///< the periodic advert timer
};

/// Every name, None included, in value order.
inline constexpr std::array<ADName, 9> kAllADNames{
    ADName::None,          ADName::RestartAD,     ADName::ResumeAD,
    ADName::PauseAD,       ADName::AddHealthVideo, ADName::AddPowerVideo,
    ADName::AddAttackRangeVideo, ADName::InvencibleVideo, ADName::AutoAD,
};

/// The host method name of `name` ("None" for None).
constexpr std::string_view ToString(ADName name) {
    switch (name) {
        case ADName::None: return "None";
        case ADName::RestartAD: return "RestartAD";
        case ADName::ResumeAD: return "ResumeAD";
        case ADName::PauseAD: return "PauseAD";
        case ADName::AddHealthVideo: return "AddHealthVideo";
        case ADName::AddPowerVideo: return "AddPowerVideo";
        case ADName::AddAttackRangeVideo: return "AddAttackRangeVideo";
        case ADName::InvencibleVideo: return "InvencibleVideo";
        case ADName::AutoAD: return "AutoAD";
    }
    return "None";
}

/// The four videos that grant an upgrade once the host reports them watched.
constexpr bool IsRewarded(ADName name) {
    return name == ADName::AddHealthVideo || name == ADName::AddPowerVideo ||
           name == ADName::AddAttackRangeVideo || name == ADName::InvencibleVideo;
}
