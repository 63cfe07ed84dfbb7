#pragma once
// Plays an AnimatorController on its entity: one state at a time on the base
// layer, bool parameters that drive the controller's transitions, a playback
// speed, and clip events that call operations by name on the entity.
//
// Stepping happens at frame step 6 (AnimatorSystem::Advance), by the frame's
// scaled time times Speed() times the state's own speed:
//   1. the clip time advances; a looping clip wraps, another holds its end;
//   2. the events whose time was crossed fire, in time order, once per
//      crossing (each loop again). Events at the start fire on the first step
//      after the state is entered. Each goes through Entity::SendMessage at the
//      moment it fires; if one of them changes the state, disables the
//      animator, deactivates the entity or has it destroyed, the rest of this
//      step (events and transition) is dropped. An entity already given a
//      lifetime before the step keeps firing until it goes;
//   3. the first transition of the controller that holds is taken (one per step).
// A frozen animator (speed 0, or time scale 0) does none of this; Play and
// Restart still switch states at once.
//
// The controller comes from the "controller" field, looked up by name in
// world().Animators().Library() when the animator wakes, or from SetController.
// The state is kept while the entity is inactive.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldTable.h"

namespace eng {

class AnimatorSystem;

class Animator : public Behaviour {
public:
    Animator() = default;
    ~Animator() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldTable& t) override;  ///< "controller" (controller name), "speed"

    // States. A state's name is its clip's name.
    /// Switches to `state`; keeps it running if it already plays. False (and
    /// nothing changes) when the controller has no such state.
    bool Play(std::string_view state);
    /// Plays `state` from its beginning on the base layer, even if it already plays.
    bool Restart(std::string_view state);
    bool IsPlaying(std::string_view state) const;
    /// Whether the controller has a clip (state) of this name.
    bool HasClip(std::string_view name) const;
    /// The state playing, or "" without a controller.
    std::string_view CurrentState() const;
    /// The clip playing on the base layer, or nullptr without a controller.
    const AnimClip* CurrentClip() const;
    /// Seconds into the current clip (0..length).
    float StateTime() const { return time_; }
    /// Clip lengths played since the state was entered: loops count (1.5 is
    /// halfway through the second loop); a held non-looping clip reads 1.
    float NormalizedTime() const;

    // Bool parameters; transitions read them at the next step.
    /// False when the controller has no such bool.
    bool SetBool(std::string_view name, bool value);
    /// False for an unknown bool.
    bool GetBool(std::string_view name) const;

    // Playback speed: a factor on scaled time; 0 freezes the pose. Negative is taken as 0.
    void SetSpeed(float speed);
    float Speed() const { return speed_; }
    /// Holds the pose for `seconds` of scaled time (a hit's impact), then
    /// plays on; overlapping holds last as long as the longest.
    void Hold(float seconds);
    /// Scaled seconds of hold left.
    float Held() const { return hold_; }

    // Controller
    const AnimatorController* Controller() const { return controller_; }
    /// The clip names of the current controller, in its order (empty without one).
    const std::vector<std::string>& ClipNames() const;
    /// Swaps the controller and starts its default state with its bools at
    /// their start values. Setting the controller already in use changes
    /// nothing; null leaves the animator without one.
    void SetController(const AnimatorController* controller);
    /// By name, through the library; false (nothing changes) for an unknown
    /// name. An empty name leaves the animator without a controller.
    bool SetController(std::string_view name);
    bool SetController(const ControllerRef& ref) { return SetController(std::string_view(ref.name)); }

private:
    friend class AnimatorSystem;
    /// One frame step of `dt` scaled seconds.
    void Step(float dt);
    /// Fires the events in (from, to] of unwrapped clip time ([from, to] right
    /// after entry). False when a handler ended this step.
    bool FireEvents(const AnimClip& clip, double from, double to, bool fromEntry);
    void TakeTransition();
    void Enter(int state);
    void EnsureController();

    // Fields
    ControllerRef controllerRef_;
    float speed_ = 1;
    float hold_ = 0;            ///< scaled seconds the pose stays held

    const AnimatorController* controller_ = nullptr;
    bool resolved_ = false;     ///< the field's controller has been looked up (or code set one)
    int state_ = -1;            ///< index into controller_->states
    float time_ = 0;            ///< seconds into the clip
    double played_ = 0;         ///< clip seconds since entry, loops unwrapped
    bool entered_ = false;      ///< entered since the last step: events at the entry time are due
    uint32_t serial_ = 0;       ///< counts state entries, so events see a change under them
    std::vector<char> bools_;   ///< values of controller_->bools
    AnimatorSystem* system_ = nullptr;  ///< set while joined
};

}  // namespace eng
