#pragma once
// Asks the processor to start loading memory that a loop will read a few
// turns later. Walks over thousands of separately allocated objects
// (behaviours, entities, routine frames) wait on memory, not on work.

#include <cstddef>

namespace eng {

/// How many turns ahead a loop over scattered objects asks for them.
inline constexpr size_t kPrefetchAhead = 8;

inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace eng
