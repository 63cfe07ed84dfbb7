#pragma once
// Placeholder until the tween library lands: the World's hooks only.
#include <cstddef>
#include "engine/scene/Object.h"
namespace eng {
class TweenSystem {
public:
    void Advance(float) {}
    void KillOwnedBy(ObjectId) {}
    void KillAll() {}
    size_t Count() const { return 0; }
};
}  // namespace eng
