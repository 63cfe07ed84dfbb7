/*
 * Checks the memory pool behind routine frames: blocks held at the same time are aligned, writable
 * and disjoint, and a freed block goes to the next request that rounds to the same size. FreeFrame
 * is told the size, so callers keep it with the pointer.
 */
#include "engine/routine/FramePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using eng::detail::AllocateFrame;
using eng::detail::FreeFrame;
using eng::detail::kMaxPooledFrame;

TEST(FramePool, FramesLiveAtOnceAreAlignedAndNeverOverlap) {
    // The list crosses 16 and kMaxPooledFrame from both sides, so pooled and larger frames lie
    // mixed among each other.
    const size_t sizes[] = {1, 15, 16, 17, 96, 100, 255, kMaxPooledFrame - 1, kMaxPooledFrame, kMaxPooledFrame + 1, 4096};
    std::vector<std::pair<char*, size_t>> frames;
    for (int round = 0; round < 50; ++round)
        for (size_t size : sizes) {
            auto* f = static_cast<char*>(AllocateFrame(size));
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(f) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
            std::memset(f, round, size);  // every byte is usable
            frames.push_back({f, size});
        }
    // Sorted by address, only neighbours need comparing to rule out an overlap.
    std::sort(frames.begin(), frames.end());
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_LE(frames[i - 1].first + frames[i - 1].second, frames[i].first) << "sizes " << frames[i - 1].second;
    for (auto [f, size] : frames) FreeFrame(f, size);
}

TEST(FramePool, AFreedFrameIsTheNextOneOfItsSize) {
    void* a = AllocateFrame(96);
    void* b = AllocateFrame(96);
    FreeFrame(a, 96);
    void* other = AllocateFrame(200);  // another size leaves it be
    EXPECT_NE(other, a);
    EXPECT_EQ(AllocateFrame(90), a);  // 90 and 96 round to the same size
    FreeFrame(other, 200);
    // The 90-byte request above took this block over, so it goes back as 90.
    FreeFrame(a, 90);
    FreeFrame(b, 96);
}
