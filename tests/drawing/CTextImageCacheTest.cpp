#include "drawing/CTextImageCache.h"

#include <gtest/gtest.h>

namespace {

CTextImageCache::CKey TextKey(const char* text) {
    return {QString::fromLatin1(text), 100, 20, 0, CFontSpec{"Arial", 16, 0, 400}, 0xFF000000};
}

CTextImageCache::CText TextImage(int width, int height) {
    CTextImageCache::CText text;
    text.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    text.height = height;
    return text;
}

bool Kept(CTextImageCache& cache, const char* text) {
    return cache.Find(TextKey(text)) != nullptr;
}

// Room for three images of 32 x 32 (4 KB each) with their entries, not four.
TEST(CTextImageCacheTest, KeepsTheTextsUsedMostRecentlyWithinItsByteLimit) {
    CTextImageCache cache(3 * (4096 + 512));
    for (const char* text : {"A", "B", "C"}) {
        cache.Add(TextKey(text), TextImage(32, 32));
    }
    EXPECT_EQ(cache.Size(), 3U);

    // A, used again, stays; B, used least recently, makes room for D.
    ASSERT_TRUE(Kept(cache, "A"));
    cache.Add(TextKey("D"), TextImage(32, 32));
    EXPECT_FALSE(Kept(cache, "B"));
    EXPECT_EQ(cache.Size(), 3U);
    EXPECT_LE(cache.Bytes(), cache.ByteLimit());

    // A text kept again replaces its entry, it is not counted twice.
    const size_t bytes = cache.Bytes();
    cache.Add(TextKey("D"), TextImage(32, 32));
    EXPECT_EQ(cache.Bytes(), bytes);
    EXPECT_EQ(cache.Size(), 3U);

    // Order now (most recent first): D, A, C. An image of twice the size
    // takes the room of the two used least recently.
    cache.Add(TextKey("E"), TextImage(64, 32));
    EXPECT_EQ(cache.Size(), 2U);
    EXPECT_TRUE(Kept(cache, "E"));
    EXPECT_TRUE(Kept(cache, "D"));
    EXPECT_FALSE(Kept(cache, "A"));
    EXPECT_FALSE(Kept(cache, "C"));
    EXPECT_LE(cache.Bytes(), cache.ByteLimit());

    // A text larger than the whole limit is not kept and drops nothing.
    cache.Add(TextKey("F"), TextImage(128, 128));
    EXPECT_FALSE(Kept(cache, "F"));
    EXPECT_EQ(cache.Size(), 2U);
    EXPECT_TRUE(Kept(cache, "E"));
}

}  // namespace
