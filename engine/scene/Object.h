#pragma once
// Identity for everything a Ref can point at (entities and behaviours).
// Ids come from one process-wide table of generations, so a Ref outliving its
// world (a static facade, a test fixture) still answers "gone" safely.

#include <cstdint>
#include <vector>

namespace eng {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 is never a live generation
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// True while the object with this id has not been destroyed.
    static bool IsAlive(ObjectId id) {
        const IdTable& t = Ids();
        return id.generation != 0 && id.index < t.generations.size() && t.generations[id.index] == id.generation;
    }

private:
    struct IdTable {
        std::vector<uint32_t> generations{0};  // slot 0 unused so a default id is never alive
        std::vector<uint32_t> free;
    };
    // Refs check liveness on every use: keep the table lookup inline.
    static IdTable& Ids() {
        static IdTable table;
        return table;
    }

    ObjectId id_;
};

}  // namespace eng
