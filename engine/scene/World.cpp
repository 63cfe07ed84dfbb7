#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {
constexpr double kStepSlack = 1e-7;  // so that 6 frames of 1/60 s make 5 fixed steps, not 4
constexpr double kTimeSlack = 1e-6;
constexpr double kFixedStep = 0.02;  // GameTime::kFixedDelta, exact
}  // namespace

World::World(uint64_t seed)
    : rng_(seed),
      tweens_(std::make_unique<TweenSystem>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      animators_(std::make_unique<AnimatorSystem>(*this)) {}

World::~World() {
    routines_.StopAll();
    tweens_->KillAll();
    // Destroy roots (children go with them) without running game code twice.
    for (auto& e : entities_)
        if (e && !e->transform().Parent()) DestroyNow(e.get());
    entities_.clear();
}

// ---------------------------------------------------------------------------
// The frame. Gameplay timing relies on this order:
//   1. a scene load requested during the previous frame is carried out
//   2. start point: Start for woken, enabled behaviours not yet started
//   3. fixed steps: accumulator += dt * timeScale; per 0.02 s: start point,
//      FixedUpdate in creation order, physics step
//   4. Update
//   5. timed routines resume (at most once each)
//   6. animators advance and fire their events
//   7. tweens and sequences advance; their callbacks run
//   8. LateUpdate
//   9. destruction of entities whose time has come
//  10. the setting store writes once if the frame asked it to save
// Rendering and UI input happen outside, after the frame.
// ---------------------------------------------------------------------------
void World::Frame(double dt) {
    dt = std::clamp(dt, 0.0, static_cast<double>(GameTime::kMaxFrameDelta));
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime += dt;
    const double scaledExact = dt * time_.timeScale;
    const float scaled = static_cast<float>(scaledExact);
    time_.time += scaledExact;

    LoadPendingScene();  // 1
    RunStartPoint();     // 2

    fixedAccumulator_ += scaledExact;  // 3
    while (fixedAccumulator_ + kStepSlack >= kFixedStep) {
        RunStartPoint();
        time_.deltaTime = GameTime::kFixedDelta;
        RunHook(fixedUpdate_, [](Behaviour& b) { b.FixedUpdate(); });
        physics_->Step(GameTime::kFixedDelta);
        time_.fixedStepCount += 1;
        fixedAccumulator_ -= kFixedStep;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    time_.deltaTime = scaled;

    RunHook(update_, [](Behaviour& b) { b.Update(); });  // 4
    routines_.ResumeDue(time_);                          // 5
    animators_->Advance(scaled);                         // 6
    tweens_->Advance(scaled);                            // 7
    RunHook(lateUpdate_, [](Behaviour& b) { b.LateUpdate(); });  // 8
    DestroyDue();                                                // 9
    settings_.EndFrame();                                        // 10
}

void World::SetTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

// --- hook lists -------------------------------------------------------------

void World::HookList::Add(Behaviour* b) {
    if (iterating) {
        pending.push_back(b);
        return;
    }
    b->hookSlot_[id] = static_cast<int>(items.size());
    items.push_back(b);
}

void World::HookList::Remove(Behaviour* b) {
    int& slot = b->hookSlot_[id];
    if (slot >= 0 && static_cast<size_t>(slot) < items.size() && items[slot] == b) {
        items[slot] = nullptr;
        dirty = true;
    }
    slot = -1;
    if (!pending.empty()) pending.erase(std::remove(pending.begin(), pending.end(), b), pending.end());
}

void World::HookList::Settle() {
    if (dirty) {
        items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
        for (size_t i = 0; i < items.size(); ++i) items[i]->hookSlot_[id] = static_cast<int>(i);
        dirty = false;
    }
    for (Behaviour* b : pending) {
        b->hookSlot_[id] = static_cast<int>(items.size());
        items.push_back(b);
    }
    pending.clear();
}

template <class Fn>
void World::RunHook(HookList& list, Fn&& fn) {
    list.iterating = true;
    // The behaviour's own flag answers "enabled and active in the scene", so
    // the walk reads behaviours only, never their entities.
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (i + kPrefetchAhead < list.items.size()) Prefetch(list.items[i + kPrefetchAhead]);
        Behaviour* b = list.items[i];
        if (b && b->running_) fn(*b);
    }
    list.iterating = false;
    list.Settle();
}

void World::RunStartPoint() {
    // Behaviours made during these Start calls start at the next start point.
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    startingBatch_ = &batch;
    // A Start that throws (a set-up error) leaves the rest of the batch queued.
    struct Guard {
        World& w;
        std::vector<Behaviour*>& batch;
        size_t next = 0;
        ~Guard() {
            w.startingBatch_ = nullptr;
            if (next < batch.size()) w.pendingStart_.insert(w.pendingStart_.begin(), batch.begin() + next, batch.end());
        }
    } guard{*this, batch};
    for (size_t i = 0; i < batch.size(); ++i) {
        guard.next = i + 1;
        Behaviour* b = batch[i];
        if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
        if (!b->listed_) {
            b->listed_ = true;
            if (b->hooks_ & kHookFixedUpdate) fixedUpdate_.Add(b);
            if (b->hooks_ & kHookUpdate) update_.Add(b);
            if (b->hooks_ & kHookLateUpdate) lateUpdate_.Add(b);
        }
    }
}

// --- entities ---------------------------------------------------------------

Entity* World::CreateEntity(std::string name, Entity* parent) {
    auto owned = std::make_unique<Entity>(*this, std::move(name));
    Entity* e = owned.get();
    e->order_ = nextOrder_++;
    e->slot_ = entities_.size();
    entities_.push_back(std::move(owned));
    if (parent) {
        e->transform_.parent_ = parent;
        parent->transform_.children_.push_back(e);
        e->activeInHierarchy_ = parent->activeInHierarchy_ && e->activeSelf_;
    }
    if (buildDepth_ > 0)
        building_.push_back(e);
    else
        e->built_ = true;
    return e;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Entity*> built;
    built.swap(building_);
    for (Entity* e : built) e->built_ = true;
    // Every behaviour wakes before any of them starts.
    for (Entity* e : built)
        if (Object::IsAlive(e->Id()) && e->activeInHierarchy_) Wake(*e);
}

void World::AbortBuild() {
    // A build that failed leaves nothing behind and wakes nothing.
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Entity>> built(building_.begin(), building_.end());
    building_.clear();
    for (auto it = built.rbegin(); it != built.rend(); ++it)
        if (Entity* e = it->Get()) DestroyNow(e);
    CompactEntities();
}

void World::Wake(Entity& e) {
    // Index loop: Awake may add behaviours to its own entity.
    for (size_t i = 0; i < e.behaviours_.size(); ++i) WakeBehaviour(*e.behaviours_[i]);
}

void World::WakeBehaviour(Behaviour& b) {
    Entity& e = *b.entity_;
    if (!e.activeInHierarchy_) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    if (b.enabled_ && !b.enabledCalled_ && e.activeInHierarchy_) {
        b.enabledCalled_ = true;
        b.OnEnable();
        if (!b.started_) pendingStart_.push_back(&b);
    }
}

void World::Attached(Entity& e, Behaviour& b) {
    const TypeId kind = b.Kind();
    if (kind >= byKind_.size()) byKind_.resize(kind + 1u);
    if (byKind_[kind].empty()) ++kindsVersion_;
    b.kindSlot_ = static_cast<uint32_t>(byKind_[kind].size());
    byKind_[kind].push_back(&b);
    if (e.built_ && e.activeInHierarchy_) WakeBehaviour(*e.behaviours_.back());
}

void World::Unlist(Behaviour& b) {
    std::vector<Behaviour*>& list = byKind_[b.Kind()];
    Behaviour* last = list.back();
    list[b.kindSlot_] = last;
    last->kindSlot_ = b.kindSlot_;
    list.pop_back();
}

void World::OnActivated(Entity& e) { Wake(e); }

void World::OnDeactivated(Entity& e) {
    for (size_t i = 0; i < e.behaviours_.size(); ++i) {
        Behaviour& b = *e.behaviours_[i];
        routines_.StopOwnedBy(b.Id());
        if (b.enabledCalled_) {
            b.enabledCalled_ = false;
            b.OnDisable();
        }
    }
}

Entity* World::Find(std::string_view name) const {
    for (auto& e : entities_)
        if (e && e->activeInHierarchy_ && e->name_ == name) return e.get();
    return nullptr;
}

std::vector<Entity*> World::FindWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (e && e->activeInHierarchy_ && e->tag_ == tag) out.push_back(e.get());
    return out;
}

Entity* World::Instantiate(const Template& t, Entity* parent) {
    BeginBuild();
    Entity* root = nullptr;
    try {
        root = t.Build(*this, parent);
    } catch (...) {
        AbortBuild();
        throw;
    }
    EndBuild();
    return root;
}

void World::Destroy(Entity* e, float delaySeconds) {
    if (!e || !Object::IsAlive(e->Id())) return;
    const double at = time_.time + std::max(0.0f, delaySeconds);
    // An earlier destruction time wins over a later one.
    if (e->destroyAt_ >= 0 && e->destroyAt_ <= at) return;
    const bool queued = e->destroyAt_ >= 0;
    e->destroyAt_ = delaySeconds > 0 ? at : 0;
    if (!queued) destroyQueue_.push_back(e);
}

void World::KeepAcrossLoads(Entity* e) {
    if (!e) return;
    while (e->transform().Parent()) e = e->transform().Parent();
    e->keepAcrossLoads_ = true;
}

size_t World::EntityCount() const {
    return static_cast<size_t>(std::count_if(entities_.begin(), entities_.end(), [](auto& e) { return e != nullptr; }));
}

bool World::SendMessage(std::string_view entity, std::string_view op, const MessageArg& arg) {
    Entity* e = Find(entity);
    return e && e->SendMessage(op, arg);
}

void World::DestroyDue() {
    if (destroyQueue_.empty()) return;
    // Kept between frames: an entity waiting out a delay is looked at every frame.
    std::vector<Ref<Entity>>& queue = destroyScratch_;
    queue.assign(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (auto& r : queue) {
        Entity* e = r.Get();
        if (!e) continue;
        if (e->destroyAt_ <= time_.time + kTimeSlack)
            DestroyNow(e);
        else
            destroyQueue_.push_back(e);
    }
    queue.clear();
    CompactEntities();
}

void World::CompactEntities() {
    if (!entitiesDirty_) return;
    entities_.erase(std::remove(entities_.begin(), entities_.end(), nullptr), entities_.end());
    for (size_t i = 0; i < entities_.size(); ++i) entities_[i]->slot_ = i;
    entitiesDirty_ = false;
}

void World::DestroyNow(Entity* e) {
    if (!e || !Object::IsAlive(e->Id())) return;
    // Children first, last child first, so a parent's OnDestroy still sees a consistent tree.
    while (!e->transform_.children_.empty()) DestroyNow(e->transform_.children_.back());
    for (size_t i = 0; i < e->behaviours_.size(); ++i) {
        Behaviour& b = *e->behaviours_[i];
        routines_.StopOwnedBy(b.Id());
        if (b.enabledCalled_) {
            b.enabledCalled_ = false;
            b.OnDisable();
        }
        if (b.awoken_) b.OnDestroy();
    }
    tweens_->KillOwnedBy(e->Id());
    for (auto& b : e->behaviours_) {
        routines_.StopOwnedBy(b->Id());  // OnDestroy may have started one
        fixedUpdate_.Remove(b.get());
        update_.Remove(b.get());
        lateUpdate_.Remove(b.get());
        Unlist(*b);
        std::replace(pendingStart_.begin(), pendingStart_.end(), b.get(), static_cast<Behaviour*>(nullptr));
        if (startingBatch_)
            std::replace(startingBatch_->begin(), startingBatch_->end(), b.get(), static_cast<Behaviour*>(nullptr));
    }
    if (Entity* p = e->transform_.parent_) {
        auto& siblings = p->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), e), siblings.end());
    }
    std::replace(building_.begin(), building_.end(), e, static_cast<Entity*>(nullptr));
    if (e->destroyAt_ >= 0)
        destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), e), destroyQueue_.end());
    entities_[e->slot_].reset();
    entitiesDirty_ = true;
}

// --- scenes -----------------------------------------------------------------

bool World::IsPlainSceneName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
    for (unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c >= 0x80;
        if (!ok) return false;
    }
    return name.find("..") == std::string_view::npos;
}

void World::LoadScene(std::string name) {
    if (!IsPlainSceneName(name)) throw std::invalid_argument("not a plain scene name: '" + name + "'");
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void World::UnloadScene() {
    for (auto& e : entities_)
        if (e && !e->transform().Parent() && !e->keepAcrossLoads_) DestroyNow(e.get());
    CompactEntities();
}

void World::LoadPendingScene() {
    if (!hasPendingScene_) return;
    hasPendingScene_ = false;
    std::string name = std::move(pendingScene_);
    settings_.Flush();  // what the old scene stored is on the disk before it goes
    UnloadScene();
    sceneName_ = name;
    if (!sceneLoader_) throw std::runtime_error("no scene loader for scene '" + name + "'");
    BeginBuild();
    try {
        sceneLoader_(*this, name);
    } catch (...) {
        AbortBuild();
        throw;
    }
    EndBuild();
}

}  // namespace eng
