#include "app/frontend/LruCache.h"

#include <gtest/gtest.h>

#include <string>

namespace frontend {
namespace {

TEST(LruCache, DropsTheLeastRecentlyUsedEntry) {
    LruCache<std::string, int> cache(2);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now the most recent
    cache.Insert("c", 3);
    EXPECT_TRUE(cache.Contains("a"));
    EXPECT_FALSE(cache.Contains("b"));
    EXPECT_EQ(*cache.Find("c"), 3);
    // Replacing a key keeps one entry for it.
    cache.Insert("c", 4);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(*cache.Find("c"), 4);
    EXPECT_EQ(cache.Find("b"), nullptr);
}

}  // namespace
}  // namespace frontend
