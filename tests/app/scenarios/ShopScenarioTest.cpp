/*
 * Seeds a returning player, plays the real executable with a script that opens the vehicle shop,
 * and judges the shop by the node tree in the state dump the run leaves behind. The first two
 * tests share one helper that seeds, plays and returns the dump; from it they index the filled
 * cells by name and walk down to a button, price or icon. The cell index holds pointers into the
 * dump, so the dump has to stay alive, in a named local, for as long as cells are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

// The shop's filled cells by their name text ("2.Paper Dart II").
std::map<std::string, const nlohmann::json*> ShopCells(const nlohmann::json& dump) {
    std::map<std::string, const nlohmann::json*> cells;
    const nlohmann::json* content =
        scenario::FindNode(dump, "Canvas/FullPages/ShopWindow/Box/CarShop/Content");
    // A shop that is not in the dump gives an empty map, so the caller's count check fails with a
    // message instead of a lookup throwing.
    if (!content) return cells;
    for (const auto& cell : (*content)["children"]) {
        if (cell.value("name", "") != "ShopItem" || !cell.value("activeInHierarchy", false)) continue;
        // The key is the text of the cell's direct child called Name; a cell without one is left
        // out, and of two cells with equal text the later is kept.
        for (const auto& part : cell["children"])
            if (part.value("name", "") == "Name") cells[part.value("text", "")] = &cell;
    }
    return cells;
}

// A part of a cell by its path below the cell ("BuyButton/Price"), or null.
const nlohmann::json* Part(const nlohmann::json& cell, const std::string& path) {
    const nlohmann::json* node = &cell;
    size_t from = 0;
    // Takes one path segment per round. For "BuyButton/Price", 15 characters long, the first round
    // ends at 9 and moves on to 10; the second ends at 15 and moves to 16, which is past the size
    // and stops the loop.
    while (node && from <= path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, end - from);
        const nlohmann::json* next = nullptr;
        // No match leaves next null, which ends the walk and is returned as null; of several
        // children with the same name the last one counts.
        for (const auto& child : (*node)["children"])
            if (child.value("name", "") == name) next = &child;
        node = next;
        from = end + 1;
    }
    return node;
}

// Each call plays a new data folder. The checks are EXPECT, since gtest's ASSERT macros need a
// function returning void, so the dump is read even after a failed exit.
nlohmann::json PlayWithShopOpen(double seconds, int lastFreeCar) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3,
              .lastFreeCar = lastFreeCar,
              .coins = "4000",
              .cars = R"({"1":1,"2":1,"3":3})",
              .racing = R"({"3":true})"});
    auto played = run.Play(seconds, scenario::ScriptText("shop_open_while_racing.txt"));
    EXPECT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump.value("scene", ""), "mainScene");
    return dump;
}

// 4,000 coins and level 2 costs 4,120; the racing level 3 pays 240 a lap while the shop is open.
TEST(ShopScenarioTest, LapIncomeEnablesTheBuyButtonsItPaysFor) {
    // The two runs stand on either side of the first lap's end: with 4,000 coins the button is 120
    // short, and a single lap of 240 brings 4,240, enough for 4,120.
    for (double seconds : {9.0, 32.0}) {
        SCOPED_TRACE(seconds);
        const nlohmann::json dump = PlayWithShopOpen(seconds, 7);
        const auto cells = ShopCells(dump);
        ASSERT_TRUE(cells.count("2.Paper Dart II")) << "the shop is open at the cheaper levels";
        const nlohmann::json* buy = Part(*cells.at("2.Paper Dart II"), "BuyButton");
        ASSERT_NE(buy, nullptr);
        const double coins = dump["state"]["CoinManager"]["quantity"];
        // Affordability comes from the coins in the same dump, so the button is compared with the
        // balance it was drawn from; the next check separately pins which run can pay.
        const bool affordable = coins >= 4120;
        EXPECT_EQ(affordable, seconds > 9) << "a lap ends in the first half minute: " << coins;
        EXPECT_EQ((*buy)["interactable"].get<bool>(), affordable) << coins;
        EXPECT_EQ((*Part(*cells.at("3.Paper Dart III"), "BuyButton"))["interactable"], false) << "8,490";
    }
}

// At a top level of 9 level 5 is sold for a video; with no network the shop sells it for coins.
TEST(ShopScenarioTest, WithoutNetworkTheVideoLevelIsSoldForCoins) {
    const nlohmann::json dump = PlayWithShopOpen(9, 9);
    const auto cells = ShopCells(dump);
    ASSERT_TRUE(cells.count("5.Paper Dart V"));
    const nlohmann::json& cell = *cells.at("5.Paper Dart V");
    EXPECT_EQ((*Part(cell, "BuyButton/Price"))["text"], "36,000");
    EXPECT_EQ((*Part(cell, "BuyButton/Icon"))["sprite"], "coin");
    EXPECT_EQ((*Part(cell, "BuyButton"))["interactable"], false) << "36,000 is more than the 4,000 coins";
}

// The upgrades and boosters tabs name the level they open at until the player reaches it; a
// locked tab takes no tap.
TEST(ShopScenarioTest, TheLaterTabsSayWhenTheyOpen) {
    struct Case {
        int levelIndex;
        const char* upgrades;
        const char* boosters;
        bool upgradesPageUp;
    };
    // Level 3 is below both opening levels, 10 is exactly the one for upgrades, and 16 is past
    // both.
    for (const Case& c : {Case{3, "Lvl. 10", "Lvl. 14", false}, Case{10, "Upgrades", "Lvl. 14", true},
                          Case{16, "Upgrades", "Boosters", true}}) {
        SCOPED_TRACE(c.levelIndex);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = c.levelIndex, .lastFreeCar = 9, .cars = R"({"1":1})"});
        const auto played = run.Play(10, scenario::ScriptText("shop_tabs.txt"));
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        const std::string box = "Canvas/FullPages/ShopWindow/Box/";
        const nlohmann::json* upgrades = scenario::FindNode(dump, box + "Tabs/Upgrades/Text");
        const nlohmann::json* boosters = scenario::FindNode(dump, box + "Tabs/Boosters/Text");
        const nlohmann::json* page = scenario::FindNode(dump, box + "UpgradeShop");
        // All three nodes are dereferenced below, so a missing one must end the test here.
        ASSERT_TRUE(upgrades && boosters && page);
        EXPECT_EQ((*upgrades)["text"], c.upgrades);
        EXPECT_EQ((*boosters)["text"], c.boosters);
        EXPECT_EQ((*page)["activeInHierarchy"], c.upgradesPageUp);
    }
}

}  // namespace
