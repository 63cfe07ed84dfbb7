/*
 * Steps the registered animators on each Advance while letting events enable or disable animators
 * in the middle of it. Between steps Join and Leave take effect at once; during a step newcomers
 * wait in joining_ and leavers become nulls, so no index shifts under the loop. Settle then merges
 * both changes.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"

namespace eng {

AnimatorSystem::AnimatorSystem(World&) {}

AnimatorSystem::~AnimatorSystem() {
    // Animators outliving their system (they should not) must not call back into it.
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
    for (Animator* a : joining_) a->system_ = nullptr;
}

void AnimatorSystem::Advance(float dt) {
    stepping_ = true;
    // Index loop: an event may enable or disable animators while we step.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Step(dt);
    stepping_ = false;
    Settle();
}

const AnimatorLibrary& AnimatorSystem::Library() const { return library_ ? *library_ : AnimatorLibrary::Default(); }

size_t AnimatorSystem::Count() const {
    return joining_.size() + static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                               [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Join(Animator* a) {
    if (stepping_)
        joining_.push_back(a);
    else
        animators_.push_back(a);
}

void AnimatorSystem::Leave(Animator* a) {
    for (auto& p : animators_)
        if (p == a) {
            p = nullptr;
            dirty_ = true;
        }
    // An animator enabled and disabled within one step is found only here.
    joining_.erase(std::remove(joining_.begin(), joining_.end(), a), joining_.end());
    if (!stepping_) Settle();
}

// Order matters: B leaving and rejoining while A, B, C are stepped gives A, C, B.
void AnimatorSystem::Settle() {
    if (dirty_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        dirty_ = false;
    }
    animators_.insert(animators_.end(), joining_.begin(), joining_.end());
    joining_.clear();
}

}  // namespace eng
