/*
 * Gives each object a slot and a generation, and retires both on destruction so that old ids stop
 * matching.
 */
#include "engine/scene/Object.h"


namespace eng {

Object::Object() {
    IdTable& t = Ids();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    uint32_t& gen = t.generations[index];
    // The first object gets {1, 1}; its destruction leaves 2, so the next gets {1, 3}.
    gen = gen + 1 == 0 ? 1 : gen + 1;
    id_ = {index, gen};
}

Object::~Object() {
    IdTable& t = Ids();
    t.generations[id_.index] += 1;  // odd/even does not matter: any change kills old ids
    if (t.generations[id_.index] == 0) t.generations[id_.index] = 1;
    t.free.push_back(id_.index);
}

}  // namespace eng
