#pragma once

#include <cstddef>

namespace eng {

// Held keys the game reads. I and M: shield and mute.
enum class Key { LeftShift, J, K, L, Escape, I, M, Count };

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

}  // namespace eng
