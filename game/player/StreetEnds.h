#pragma once
// Where the drawn street begins and ends along x, set by the stage. The
// player never walks, is knocked or lunges past either end, so the camera,
// which follows it, never shows past the scenery. A stage without one has
// no ends (the small test stages).
//
// Scene fields: start, end (world units).

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class StreetEnds : public eng::Behaviour {
public:
    float start = 0;  ///< smallest x the player may stand at
    float end = 0;    ///< largest x the player may stand at

    /// The running stage's ends, or nullptr.
    static StreetEnds* Running() { return running_.Get(); }

    void Awake() override { running_ = this; }
    void Fields(eng::FieldTable& t) override;

private:
    static inline eng::Ref<StreetEnds> running_;
};
