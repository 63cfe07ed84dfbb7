#pragma once
// A small dense id for every behaviour class, so that finding a behaviour by
// type reads a table instead of casting. Whether a behaviour of class K is a T
// (T itself or a base of K) is worked out once per (K, T) pair, by one cast,
// and kept for the rest of the run.

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

/// Dense id of a C++ class, from 0 in order of first use.
using TypeId = uint16_t;

class BehaviourTypes {
public:
    /// The id of `type` (any class).
    static TypeId IdOf(const std::type_info& type);
    template <class T>
    static TypeId Of() {
        static const TypeId id = IdOf(typeid(T));
        return id;
    }

    /// What is known of "kind is a `want`".
    enum class Answer : uint8_t { Unknown, No, Yes };
    /// The kept answer for the pair; the caller fills an Unknown one.
    static Answer& Slot(TypeId kind, TypeId want) {
        std::vector<Answer>& row = rows_[kind];
        if (want >= row.size()) row.resize(want + 1u, Answer::Unknown);
        return row[want];
    }

private:
    // One row per id (ids are made through IdOf, which adds the row);
    // an empty vector is constant-initialised, so static registrations may use it.
    static inline std::vector<std::vector<Answer>> rows_;
};

}  // namespace eng
