#pragma once

#include <cstddef>

namespace eng {

// Held keys the game reads. I and M: shield and mute. Enter and Back are the
// menus' confirm and back (Enter or pad A, Backspace or pad B); the UI reads
// them, the game does not.
enum class Key { LeftShift, J, K, L, Escape, I, M, Enter, Back, Count };

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

}  // namespace eng
