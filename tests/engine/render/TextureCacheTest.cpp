// The kept pictures' bookkeeping: least recently drawn out first, never one
// the current frame drew, bytes counted once per key.

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

eng::TextureCache::Item Item(size_t bytes, uint64_t drawnAt) {
    eng::TextureCache::Item i;
    i.bytes = bytes;
    i.drawnAt = drawnAt;
    return i;
}

}  // namespace

TEST(TextureCache, TrimGivesBackTheLeastRecentlyDrawnFirst) {
    eng::TextureCache c;
    c.Put("a", Item(100, 1));
    c.Put("b", Item(100, 1));
    c.Put("c", Item(100, 2));
    ASSERT_NE(c.Use("a", 3), nullptr);  // drawn again: "b" is now the oldest
    c.Trim(200, 4);
    EXPECT_TRUE(c.Has("a"));
    EXPECT_FALSE(c.Has("b"));
    EXPECT_TRUE(c.Has("c"));
    EXPECT_EQ(c.Bytes(), 200u);
    EXPECT_EQ(c.Use("b", 4), nullptr);
}

TEST(TextureCache, TrimSparesWhatTheFrameDrew) {
    eng::TextureCache c;
    c.Put("a", Item(100, 5));
    c.Put("b", Item(100, 5));
    c.Trim(50, 5);
    EXPECT_EQ(c.Count(), 2u) << "both are on screen";
    c.Trim(50, 6);
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_EQ(c.Bytes(), 0u);
}

TEST(TextureCache, PutReplacesWhatTheKeyHeld) {
    eng::TextureCache c;
    c.Put("a", Item(100, 1));
    c.Put("a", Item(40, 1));
    EXPECT_EQ(c.Count(), 1u);
    EXPECT_EQ(c.Bytes(), 40u);
    c.Clear();
    EXPECT_EQ(c.Bytes(), 0u);
}
