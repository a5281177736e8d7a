/*
 * Runs OfferButtonsReveal::DueFor over a table of player progress and compares the four flags it
 * returns, one per offer button, with the expected set. The call takes nothing but a Progress
 * value, so no world has to be built first.
 */
#include <gtest/gtest.h>

#include "ui/OfferButtonsReveal.h"

namespace {

using Progress = OfferButtonsReveal::Progress;
using Due = OfferButtonsReveal::Due;

// Each button of the offer column against the progress that brings its feature, on both sides of
// its threshold.
TEST(OfferButtonsRevealTest, EachButtonIsDueWithItsFeature) {
    struct Case {
        const char* what;
        Progress progress;
        Due due;
    };
    // A row names just the fields it changes and the rest keep their defaults, so initialisers
    // must follow the declaration order of the members. The event race drops miniPack and cross at
    // level index 12, yet keeps freeUpgrade at plane level 6.
    const Case cases[] = {
        {"a new player", {}, {}},
        {"shop shown, power-up page a shell", {.shopShown = true}, {}},
        {"power-up page built, shop still hidden", {.powerUpPageBuilt = true}, {}},
        {"shop shown and power-up page built",
         {.shopShown = true, .powerUpPageBuilt = true},
         {.powerUp = true}},
        {"level index 8", {.levelIndex = 8}, {}},
        {"level index 9: the sibling game's slot", {.levelIndex = 9}, {.cross = true}},
        {"level index 9, the slot's reward taken", {.levelIndex = 9, .thirdCrossRewarded = true}, {}},
        {"level index 11", {.levelIndex = 11}, {.cross = true}},
        {"level index 12: the rescue game", {.levelIndex = 12}, {.miniPack = true, .cross = true}},
        {"the event race at level index 12", {.mainRace = false, .levelIndex = 12}, {}},
        {"plane level 5", {.topVehicle = 5}, {}},
        {"plane level 6", {.topVehicle = 6}, {.freeUpgrade = true}},
        {"plane level 6 in the event race", {.mainRace = false, .topVehicle = 6}, {.freeUpgrade = true}},
        {"plane level 7, offers from 8", {.topVehicle = 7, .freeUpgradeFrom = 8}, {}},
    };
    for (const Case& c : cases) {
        // The row's text is added to a failure, which would otherwise not tell which row broke.
        SCOPED_TRACE(c.what);
        const Due due = OfferButtonsReveal::DueFor(c.progress);
        EXPECT_EQ(due.powerUp, c.due.powerUp);
        EXPECT_EQ(due.miniPack, c.due.miniPack);
        EXPECT_EQ(due.cross, c.due.cross);
        EXPECT_EQ(due.freeUpgrade, c.due.freeUpgrade);
    }
}

}  // namespace
