/*
 * Checks the table that links layer numbers to names, and the bit masks built from it. Names are
 * shared by the whole program, so each test starts with a fresh world to get the fixed layers
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/world/LayerMask.h"
#include "support/TestWorld.h"

namespace {

using engine::LayerMask;

TEST(LayerMask, FixedLayersAndNamedGameLayers) {
    test::TestWorld world;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("parkedCar"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);

    ASSERT_TRUE(LayerMask::SetLayerName(9, "parkedCar"));
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Slots"));
    EXPECT_EQ(LayerMask::NameToLayer("parkedCar"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "parkedCar");
    // Layers 9 and 8 give 512 + 256 = 768; the unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"parkedCar", "Slots", "Nothing"}), 512 | 256);
    EXPECT_TRUE(LayerMask::Contains(512, 9));
    EXPECT_FALSE(LayerMask::Contains(512, 8));
    // A mask of -1 has every bit set, yet 32 is beyond the last layer, 31.
    EXPECT_FALSE(LayerMask::Contains(-1, 32));
}

TEST(LayerMask, FixedOrOutOfRangeLayersCannotBeRenamed) {
    test::TestWorld world;
    engine::LogCapture capture;
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Cars"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Cars"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Cars"));
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3u);
}

TEST(LayerMask, NamesAreResetWithTheWorld) {
    {
        // The inner scope ends this world before the next one begins.
        test::TestWorld world;
        LayerMask::SetLayerName(12, "Temporary");
    }
    test::TestWorld world;
    EXPECT_EQ(LayerMask::NameToLayer("Temporary"), -1);
}

}  // namespace
