#pragma once
// A named scene object: tag, active flag, transform, behaviours in the order
// they were added. The World owns every entity; hold others through Ref.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace eng {

class World;

// Aligned to a cache line so that what every frame touches (the active flags
// and the transform's position) shares one line.
class alignas(64) Entity final : public Object {
public:
    Entity(World& world, std::string name);
    ~Entity() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// Its own flag; it is active in the scene only if every ancestor is too.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes and enables its behaviours; deactivating disables them
    /// and ends their routines.
    void SetActive(bool active);

    /// Rises with each entity the world makes: entities compare in creation order by it.
    uint64_t CreationOrder() const { return order_; }

    /// Marked for destruction (it goes at the end of the frame, or when its delay runs out).
    bool IsDestroying() const { return destroyAt_ >= 0; }

    // Behaviours
    /// The first behaviour that is a T (T or derived from it), in the order they were added.
    template <class T>
    T* Get() const {
        const TypeId want = BehaviourTypes::Of<T>();
        for (auto& b : behaviours_)
            if (T* t = b->template As<T>(want)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        const TypeId want = BehaviourTypes::Of<T>();
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (T* t = b->template As<T>(want)) out.push_back(t);
        return out;
    }
    /// The first behaviour of T on this entity or its descendants (depth first).
    template <class T>
    T* GetInChildren() const {
        if (T* t = Get<T>()) return t;
        for (Entity* c : transform_.Children())
            if (T* t = c->GetInChildren<T>()) return t;
        return nullptr;
    }
    /// Adds a behaviour. On an active, already built entity it wakes at once.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        raw->kind_ = BehaviourTypes::Of<T>();
        Attach(std::move(b), HookMaskOf<T>());
        return raw;
    }
    /// Adds an already made behaviour (the content loader's path).
    Behaviour* Attach(std::unique_ptr<Behaviour> b, uint8_t hooks);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    /// Calls the operation `op` on every behaviour of this entity that lists it.
    /// False when none does.
    bool SendMessage(std::string_view op, const MessageArg& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    void UpdateActiveInHierarchy(bool parentActive);

    // Hot: read by every hook walk and every move.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool built_ = false;          ///< creation finished; from now on activation wakes behaviours
    bool keepAcrossLoads_ = false;
    Transform transform_{*this};

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    double destroyAt_ = -1;       ///< game time of destruction, or -1
    uint64_t order_ = 0;          ///< creation order, for stable iteration
    size_t slot_ = 0;             ///< index in the World's entity list
};

}  // namespace eng
