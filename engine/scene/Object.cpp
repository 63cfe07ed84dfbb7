#include "engine/scene/Object.h"

#include <vector>

namespace eng {

namespace {
struct IdTable {
    std::vector<uint32_t> generations{0};  // slot 0 unused so a default id is never alive
    std::vector<uint32_t> free;
};
IdTable& Table() {
    static IdTable table;
    return table;
}
}  // namespace

Object::Object() {
    IdTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    uint32_t& gen = t.generations[index];
    gen = gen + 1 == 0 ? 1 : gen + 1;
    id_ = {index, gen};
}

Object::~Object() {
    IdTable& t = Table();
    t.generations[id_.index] += 1;  // odd/even does not matter: any change kills old ids
    if (t.generations[id_.index] == 0) t.generations[id_.index] = 1;
    t.free.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const IdTable& t = Table();
    return id.generation != 0 && id.index < t.generations.size() &&
           t.generations[id.index] == id.generation;
}

}  // namespace eng
