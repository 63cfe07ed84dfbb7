#pragma once
// A component of an entity, with a lifecycle the World drives:
//   Awake, OnEnable  when its entity comes up (a loaded scene wakes every
//                    behaviour before any of them starts)
//   Start            once, at the next start point, before its first step
//   FixedUpdate      every fixed step   } only if overridden: the World lists
//   Update           every frame        } a behaviour for a hook only when
//   LateUpdate       every frame        } its class overrides that hook
//   OnDisable        when its entity is deactivated
//   OnDestroy        when its entity is destroyed

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/BehaviourTypes.h"
#include "engine/scene/MessageTable.h"
#include "engine/scene/Object.h"

namespace eng {

class Entity;
class Transform;
class World;
class FieldTable;

/// Which per-step hooks a behaviour class overrides.
enum HookBits : uint8_t {
    kHookFixedUpdate = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
};

// Aligned to a cache line: the hook walks read the head of thousands of
// behaviours a frame, and a small behaviour then costs one line, not two.
class alignas(64) Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    // Lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    /// Lists the operations that may be called by name (animation events, UI, host).
    virtual void Messages(MessageTable&) {}
    /// Lists the fields a scene or template file may set.
    virtual void Fields(FieldTable&) {}

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    World& world() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an entity active in the scene.
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }

    /// The id of this behaviour's own class.
    TypeId Kind() const {
        if (kind_ == kNoKind) kind_ = BehaviourTypes::IdOf(typeid(*this));
        return kind_;
    }
    /// This behaviour as a T, or nullptr when it is not one. `want` is BehaviourTypes::Of<T>().
    template <class T>
    T* As(TypeId want) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        if constexpr (std::is_same_v<T, Behaviour>) {
            return this;
        } else {
            BehaviourTypes::Answer& known = BehaviourTypes::Slot(Kind(), want);
            if (known == BehaviourTypes::Answer::Unknown)
                known = dynamic_cast<T*>(this) ? BehaviourTypes::Answer::Yes : BehaviourTypes::Answer::No;
            return known == BehaviourTypes::Answer::Yes ? static_cast<T*>(this) : nullptr;
        }
    }

    /// This behaviour as a T, or nullptr when it is not one.
    template <class T>
    T* As() {
        return As<T>(BehaviourTypes::Of<T>());
    }
    template <class T>
    const T* As() const {
        return const_cast<Behaviour*>(this)->As<T>();
    }

    /// Starts a timed routine on this behaviour; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls the operation `op` (from Messages) after `seconds` of game time.
    void Invoke(std::string op, float seconds);

private:
    friend class World;
    friend class Entity;
    Routine InvokeLater(std::string op, float seconds);

    static constexpr TypeId kNoKind = UINT16_MAX;
    Entity* entity_ = nullptr;
    mutable TypeId kind_ = kNoKind;  ///< found on first use; Entity::Add sets it at once
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not
    bool listed_ = false;         ///< in the World's hook lists
    bool running_ = false;        ///< enabled on an entity active in the scene, kept for the hook walks
    int hookSlot_[3] = {-1, -1, -1};  ///< index in each hook list, for removal in constant time
    uint32_t kindSlot_ = 0;           ///< index in the World's list of its class
};

/// The hooks class T overrides, found at compile time.
template <class T>
constexpr uint8_t HookMaskOf() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    return m;
}

}  // namespace eng
