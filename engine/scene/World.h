#pragma once
// The World owns every entity and runs the frame. The order of a frame lives
// in World::Frame and nowhere else.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/core/Random.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingStore.h"

namespace eng {

class TweenSystem;
class PhysicsWorld;
class AnimatorSystem;

/// Builds the named scene into the world; throws on a set-up error.
using SceneLoader = std::function<void(World&, const std::string& name)>;

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Advances one rendered frame of `dt` real seconds (clamped to 1/3 s).
    void Frame(double dt);

    // Time and chance
    const GameTime& Time() const { return time_; }
    float TimeScale() const { return time_.timeScale; }
    void SetTimeScale(float scale);
    Random& Rng() { return rng_; }

    // Entities
    /// A new empty entity, active, at the origin, under `parent` if given.
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    /// The first active entity with exactly this name, in creation order.
    Entity* Find(std::string_view name) const;
    /// Every active entity with this tag, in creation order.
    std::vector<Entity*> FindWithTag(std::string_view tag) const;
    /// Instantiates a template (under `parent` if given) and wakes it.
    Entity* Instantiate(const Template& t, Entity* parent = nullptr);
    /// Destroys `e` and its children at the end of this frame, or after
    /// `delaySeconds` of game time.
    void Destroy(Entity* e, float delaySeconds = 0);
    /// The entity's root survives scene loads.
    void KeepAcrossLoads(Entity* e);
    size_t EntityCount() const;
    /// Every live entity in creation order (for tools, reports and the renderer).
    template <class Fn>
    void ForEachEntity(Fn&& fn) const {
        for (auto& e : entities_)
            if (e) fn(*e);
    }

    /// Calls `fn` on every live behaviour that is a T (T or derived from it),
    /// grouped by class, in no set order. `fn` must not add or destroy behaviours.
    /// For systems that look for one kind among many entities (the UI's
    /// widgets among a street of fighters) without walking them all.
    template <class T, class Fn>
    void ForEachBehaviour(Fn&& fn) const {
        const TypeId want = BehaviourTypes::Of<T>();
        if (want >= kindsThatAre_.size()) kindsThatAre_.resize(want + 1u);
        if (kindsThatAre_[want].version != kindsVersion_) {
            // Which classes are a T is worked out again only when a class's list
            // fills, not on every call (the UI asks every frame). A list that
            // empties may stay in the answer: walking it costs nothing.
            KindsThatAre& found = kindsThatAre_[want];
            found.kinds.clear();
            for (size_t k = 0; k < byKind_.size(); ++k)
                if (!byKind_[k].empty() && byKind_[k].front()->template As<T>(want))
                    found.kinds.push_back(static_cast<TypeId>(k));
            found.version = kindsVersion_;
        }
        // Indexed afresh each turn: `fn` may ask for another class, which can grow the cache.
        for (size_t i = 0; i < kindsThatAre_[want].kinds.size(); ++i)
            for (Behaviour* b : byKind_[kindsThatAre_[want].kinds[i]]) fn(*static_cast<T*>(b));
    }

    /// Calls `op` on the active entity named `entity`; false if none answers.
    bool SendMessage(std::string_view entity, std::string_view op, const MessageArg& arg = {});

    // Scenes
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    /// Loads the scene at the start of the next frame. Throws std::invalid_argument
    /// for a name that is not a plain scene name.
    void LoadScene(std::string name);
    /// Carries out a requested load now (the runner's first scene, tests).
    void LoadPendingScene();
    const std::string& SceneName() const { return sceneName_; }
    /// A plain scene name: letters, digits, '_', '-', '.', no path, not empty, not "..".
    static bool IsPlainSceneName(std::string_view name);

    // Application
    /// Asks the runner to end the application after this frame (a Quit button).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Services the game reaches through its world; the app configures them.
    Input& Inputs() { return input_; }
    SettingStore& Settings() { return settings_; }
    HostBridge& Bridge() { return bridge_; }

    // Systems driven by the frame
    RoutineScheduler& Routines() { return routines_; }
    TweenSystem& Tweens() { return *tweens_; }
    PhysicsWorld& Physics() { return *physics_; }
    AnimatorSystem& Animators() { return *animators_; }

private:
    friend class Entity;
    friend class Behaviour;
    friend class Transform;
    friend class CodeTemplate;

    struct HookList {
        explicit HookList(int id_) : id(id_) {}
        const int id;                   ///< which of a behaviour's hook slots is ours
        std::vector<Behaviour*> items;  ///< in the order they started; nulls are removed ones
        std::vector<Behaviour*> pending;
        bool iterating = false;
        bool dirty = false;
        void Add(Behaviour* b);
        void Remove(Behaviour* b);
        void Settle();
    };

    template <class Fn>
    void RunHook(HookList& list, Fn&& fn);
    void RunStartPoint();
    void DestroyDue();
    void DestroyNow(Entity* e);
    void UnloadScene();
    void CompactEntities();

    // Building: entities made while building are woken together afterwards.
    void BeginBuild();
    void EndBuild();
    void AbortBuild();
    void Wake(Entity& e);
    void WakeBehaviour(Behaviour& b);
    void OnActivated(Entity& e);
    void OnDeactivated(Entity& e);
    void Attached(Entity& e, Behaviour& b);
    void Unlist(Behaviour& b);

    GameTime time_;
    Random rng_;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<Entity>> entities_;  ///< creation order; nulls until compacted
    bool entitiesDirty_ = false;
    uint64_t nextOrder_ = 1;
    int buildDepth_ = 0;
    std::vector<Entity*> building_;

    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*>* startingBatch_ = nullptr;  ///< the batch being started, for safe removal
    HookList fixedUpdate_{0}, update_{1}, lateUpdate_{2};
    std::vector<Entity*> destroyQueue_;
    std::vector<std::vector<Behaviour*>> byKind_;  ///< live behaviours by their own class (TypeId)
    struct KindsThatAre {
        uint64_t version = UINT64_MAX;
        std::vector<TypeId> kinds;  ///< classes that are a T and had live behaviours when worked out
    };
    mutable std::vector<KindsThatAre> kindsThatAre_;  ///< by T's TypeId, for ForEachBehaviour
    uint64_t kindsVersion_ = 0;                       ///< bumped when a list of byKind_ fills
    std::vector<Ref<Entity>> destroyScratch_;  ///< DestroyDue's copy of the queue

    Input input_;
    SettingStore settings_;
    HostBridge bridge_;

    RoutineScheduler routines_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimatorSystem> animators_;

    SceneLoader sceneLoader_;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool quitRequested_ = false;
};

}  // namespace eng
