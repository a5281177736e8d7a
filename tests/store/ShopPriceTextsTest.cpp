/*
 * Checks the static lookups behind the shop's price texts: fixed pairs by position, pairs worked
 * out from a store price, and the membership button's two lines.
 */
#include "store/ShopPriceTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ShopPriceTextsTest, BuiltInPairsGoByPositionAndTheLastServesEveryLaterOne) {
    // The old price comes first in a pair. Position 9 lies past the last distinct entry, 5, and
    // reads the same pair.
    const std::pair<int, ShopPriceTexts::Pair> cases[] = {
        {0, {"$1.98", "$0.99"}},   {1, {"$4.78", "$2.39"}},   {2, {"$9.58", "$4.79"}},
        {3, {"$18.98", "$9.49"}},  {4, {"$48.98", "$24.49"}}, {5, {"$95.98", "$47.99"}},
        {9, {"$95.98", "$47.99"}},
    };
    for (const auto& [position, pair] : cases) EXPECT_EQ(ShopPriceTexts::BuiltIn(position), pair) << position;
}

TEST(ShopPriceTextsTest, AStorePriceGivesTwiceItAsTheOldPrice) {
    EXPECT_EQ(ShopPriceTexts::FromStore("$0.99"), (ShopPriceTexts::Pair{"$1.98", "$0.99"}));
    // Missing decimals are padded to two, and the euro sign takes three bytes in UTF-8.
    EXPECT_EQ(ShopPriceTexts::FromStore("€4.5"), (ShopPriceTexts::Pair{"€9.00", "€4.50"}));
    EXPECT_EQ(ShopPriceTexts::FromStore("R12"), (ShopPriceTexts::Pair{"R24.00", "R12.00"}));
    // No number, trailing characters or a minus sign give no pair at all.
    for (const char* bad : {"", "$", "$abc", "$1.5x", "$-2"})
        EXPECT_EQ(ShopPriceTexts::FromStore(bad), std::nullopt) << bad;
}

TEST(ShopPriceTextsTest, TheMembershipButtonShowsTrialWeeklyPriceOrMembership) {
    struct Case {
        int buyStatus;
        bool member;
        const char* price;
        const char* detail;
    };
    // Membership outranks the buy status: -1 alone means trial, but with member set it reads like
    // 1.
    for (const Case& c : {Case{-1, false, "3 DAYS FREE TRIAL", ""}, Case{1, false, "4.99$", "Per week"},
                          Case{2, false, "4.99$", "Per week"}, Case{1, true, "You have gold membership", ""},
                          Case{-1, true, "You have gold membership", ""}}) {
        const ShopPriceTexts::MemberButton button = ShopPriceTexts::MembershipButton(c.buyStatus, c.member);
        EXPECT_EQ(button.price, c.price);
        EXPECT_EQ(button.detail, c.detail);
    }
}

}  // namespace
