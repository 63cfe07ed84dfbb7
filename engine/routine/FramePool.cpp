#include "engine/routine/FramePool.h"

#include <new>
#include <vector>

namespace eng::detail {

namespace {

// Sizes are rounded up to a multiple of this, which is also every frame's alignment.
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kClasses = kMaxPooledFrame / kGrain;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeFrameLink {
    FreeFrameLink* next;
};

struct Pool {
    FreeFrameLink* free[kClasses] = {};  ///< by size class: frames given back, last first
    char* next = nullptr;                ///< unused part of the newest chunk
    char* end = nullptr;
    std::vector<void*> chunks;           ///< kept for the process: frames may be freed at any time
};

// Never destroyed: worlds held by statics free their frames after any other static is gone.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* AllocateFrame(std::size_t size) {
    if (size == 0 || size > kMaxPooledFrame) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    if (FreeFrameLink* f = pool.free[c]) {
        pool.free[c] = f->next;
        return f;
    }
    const std::size_t bytes = (c + 1) * kGrain;
    if (static_cast<std::size_t>(pool.end - pool.next) < bytes) {
        // The rest of the old chunk is left unused: at most one large frame's worth.
        pool.chunks.reserve(pool.chunks.size() + 1);
        char* chunk = static_cast<char*>(::operator new(kChunk));
        pool.chunks.push_back(chunk);
        pool.next = chunk;
        pool.end = chunk + kChunk;
    }
    void* frame = pool.next;
    pool.next += bytes;
    return frame;
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kMaxPooledFrame) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    pool.free[c] = new (frame) FreeFrameLink{pool.free[c]};
}

}  // namespace eng::detail
