#pragma once
// A small frame player for effects and props without an animator: it swaps
// its entity's sprite image through `Animation`, each frame held speed x 0.035
// seconds, forwards or (backrun) backwards, once or for ever (Loop). After the
// last frame and a pause of YieldSpawn it marks PlayOver, spawns OverSpawn at
// Aimpostion (0.01 nearer in z) and destroys its parent (DestroyParent, when
// there is one) or else itself (IsDestroy), DestroyTime seconds later.
//
// An effect instantiated as a child of a fighter must clear DestroyParent, or
// its end takes the fighter with it.
//
// Scene fields: every public field below by its own name.

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Ref.h"

namespace eng {
class Entity;
}

class NormalAnimation : public eng::Behaviour {
public:
    /// Seconds each frame stays at speed 1.
    static constexpr float kFrameTime = 0.035f;

    std::vector<eng::ImageRef> Animation;  ///< the frames, in playing order
    bool Loop = false;                     ///< repeat the pass for ever
    bool PlayAwake = true;                 ///< Play when the behaviour starts
    bool PlayOver = false;                 ///< set when playback has finished
    bool IsDestroy = true;                 ///< destroy the own entity at the end (unless the parent goes instead)
    float speed = 1;                       ///< frame-time factor
    eng::TemplateRef OverSpawn = nullptr;  ///< instantiated at the end
    eng::Ref<eng::Entity> Aimpostion;      ///< where OverSpawn goes; required with it
    float YieldSpawn = 0;                  ///< seconds between the last frame and the end actions
    float DestroyTime = 0;                 ///< seconds of delay of the destruction at the end
    bool DestroyParent = true;             ///< at the end destroy the parent instead, if there is one
    bool backrun = false;                  ///< play from the last frame to the first

    /// Starts one playback; the first frame shows at once.
    virtual void Play();

    /// Throws std::runtime_error when OverSpawn is set without Aimpostion.
    void Start() override;
    void Fields(eng::FieldTable& t) override;
    void Messages(eng::MessageTable& t) override;  ///< "Play"

protected:
    eng::Routine PlayAnimation();

private:
    void Show(const eng::ImageRef& frame);
    void EndActions();
};
