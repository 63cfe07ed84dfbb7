#pragma once
// Where routine frames live. A world starts its routines in bursts (a scene's
// behaviours all start together) and resumes them in that same order every
// frame, so frames handed out back to back from one block are walked as one
// stream of memory instead of wherever the general heap put them.
//
// Routines belong to worlds, which live on the game thread: the pool is not
// locked. Frames above kMaxPooledFrame bytes come from the general heap.

#include <cstddef>

namespace eng::detail {

inline constexpr std::size_t kMaxPooledFrame = 512;

/// A frame of `size` bytes, aligned as operator new aligns.
void* AllocateFrame(std::size_t size);
/// Gives back a frame from AllocateFrame; `size` is the size it was asked for.
void FreeFrame(void* frame, std::size_t size) noexcept;

}  // namespace eng::detail
