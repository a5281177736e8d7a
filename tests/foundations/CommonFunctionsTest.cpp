/*
 * Checks coin formatting, unit letters, chance draws, sorting, hex colours and time helpers. Most
 * tests run a table of inputs against expected results, and the static helpers are called without
 * a component. Tests that need random numbers, components or a clock create a TestWorld first and
 * drive time through it. The component also keeps a single instance and fills the shared unit
 * table, which has a test of its own.
 */
#include "foundations/CommonFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/core/Random.h"
#include "support/TestWorld.h"

namespace {

struct CoinCase {
    double amount;
    const char* shown;
};

// Up to six digits are shown whole. From seven on, the leading four to six digits are kept and the
// unit moves up one step per three digits dropped. So 1234567 keeps 1234 with K, 123456789 keeps
// 123456 with K, and 1234567890 is back to 1234, now with M.
TEST(CommonFunctions, ShowableCoinWithUnit) {
    // Infinity is shown as the largest double, about 1.79769e308. Its 309 digits keep 179769 with
    // unit "ds". The minus sign makes it 310 characters, which moves on to "dt" and keeps only
    // "-179".
    const double inf = std::numeric_limits<double>::infinity();
    const CoinCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1234, "1,234"},
        {999999, "999,999"},
        {1000000, "1,000K"},
        {1234567, "1,234K"},
        {12345678, "12,345K"},
        {123456789, "123,456K"},
        {1234567890, "1,234M"},
        {999999e12, "999,999T"},
        {1e15, "1,000T"},
        {1e18, "1,000aa"},
        {-1234567, "-1,234K"},
        // The minus sign counts as a digit when the leading part is cut.
        {-999999, "-999K"},
        {-999, "-999"},
        // Rounded half away from zero before the digits are counted.
        {999999.5, "1,000K"},
        {2.5, "3"},
        {0.4, "0"},
        // Broken amounts show a number instead of failing.
        {std::nan(""), "0"},
        {inf, "179,769ds"},
        {-inf, "-179dt"},
    };
    for (const CoinCase& c : cases)
        EXPECT_EQ(CommonFunctions::GetShowableCoinWithUnit(c.amount), c.shown) << c.amount;
}

// The same cut as for the text, but returned as a number without its unit. 1e18 has 19 digits, so
// four are kept, giving 1000.
TEST(CommonFunctions, CoinQuantityKeepsTheLeadingDigits) {
    const std::pair<double, int> cases[] = {
        {999999, 999999},  {1234567, 1234}, {12345678, 12345}, {123456789, 123456}, {1e18, 1000},
        {-1234567, -1234}, {0, 0},
    };
    for (auto [amount, expected] : cases)
        EXPECT_EQ(CommonFunctions::GetCoinQuantity(amount), expected) << amount;
    EXPECT_EQ(CommonFunctions::GetShowableCoinQuantity(123456789), "123,456");
}

// The table index is (digits - 1) / 3 in whole numbers, so 7 digits give index 2 and 19 give index
// 6.
TEST(CommonFunctions, UnitTable) {
    const std::pair<int, const char*> byDigits[] = {{0, ""},   {1, ""},   {6, ""},    {7, "K"},  {10, "M"},
                                                    {13, "B"}, {16, "T"}, {19, "aa"}, {22, "ab"}};
    for (auto [digits, unit] : byDigits)
        EXPECT_EQ(CommonFunctions::GetUnitByDigitCount(digits), unit) << digits;
    // The letter pairs start at index 6 and run 26 to each first letter: "az" is 6 + 25 = 31, "ba"
    // is 32 and "zz" is 6 + 675 = 681. Indexes outside the table give an empty unit.
    const std::pair<int, const char*> byIndex[] = {{2, "K"},   {5, "T"},    {6, "aa"}, {31, "az"},
                                                   {32, "ba"}, {681, "zz"}, {682, ""}, {-1, ""}};
    for (auto [index, unit] : byIndex) EXPECT_EQ(CommonFunctions::GetUnitByArrayIndex(index), unit) << index;
}

// A draw hits when it is at most the rate, so rate 0 still hits one time in a hundred, 99 hits
// every time and -1 never does.
TEST(CommonFunctions, IsInRateAgainstADrawFrom0To99) {
    test::TestWorld world;
    auto count = [](int rate, int draws) {
        int hits = 0;
        for (int i = 0; i < draws; ++i) hits += CommonFunctions::IsInRate(rate);
        return hits;
    };
    EXPECT_EQ(count(100, 2000), 2000);
    EXPECT_EQ(count(99, 2000), 2000);
    EXPECT_EQ(count(-1, 2000), 0);
    // About 200 hits are expected with a standard deviation near 14, so the limits lie more than
    // five deviations away. For rate 49 about 10000 are expected with a deviation near 71.
    int onePercent = count(0, 20000);
    EXPECT_GT(onePercent, 120);
    EXPECT_LT(onePercent, 290);
    int half = count(49, 20000);
    EXPECT_GT(half, 9500);
    EXPECT_LT(half, 10500);
}

TEST(CommonFunctions, RandomDrawsFollowTheEngineSeed) {
    test::TestWorld world;
    auto* helpers = world.Object("Common")->AddComponent<CommonFunctions>();
    auto draw = [&] {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(helpers->GenerateRandomDouble());
            out.push_back(helpers->GenerateRandomFloat(2.f, 3.f));
            // Stored as 0 or 1, so each round adds three values.
            out.push_back(CommonFunctions::IsInRate(50));
        }
        return out;
    };
    engine::Random::InitState(7);
    std::vector<double> first = draw();
    // Setting the same seed again must replay the same values in all three helpers, which fails if
    // one of them draws from another source.
    engine::Random::InitState(7);
    EXPECT_EQ(draw(), first);
    // Steps by three to reach the double at i and the float at i + 1. The double stays below 1,
    // while the float may equal its upper limit.
    for (size_t i = 0; i < first.size(); i += 3) {
        EXPECT_GE(first[i], 0.0);
        EXPECT_LT(first[i], 1.0);
        EXPECT_GE(first[i + 1], 2.0);
        EXPECT_LE(first[i + 1], 3.0);
    }
}

TEST(CommonFunctions, SortingListSortsDescendingInPlace) {
    test::TestWorld world;
    auto* helpers = world.Object("Common")->AddComponent<CommonFunctions>();
    std::vector<int> given{3, 9, 1, 9};
    // Comparing addresses shows that the caller's own list is returned, not a sorted copy.
    EXPECT_EQ(&helpers->SortingList(given), &given);
    EXPECT_EQ(given, (std::vector<int>{9, 9, 3, 1}));

    std::vector<std::vector<int>> lists{{},          {5}, {1, 2}, {2, 1}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1},
                                        {2, 2, 1, 3}};
    for (int n = 0; n < 30; ++n) {
        std::vector<int> list(engine::Random::Range(0, 20));
        // The narrow value range makes repeated values likely in the longer lists.
        for (int& v : list) v = engine::Random::Range(-5, 6);
        lists.push_back(list);
    }
    for (std::vector<int> list : lists) {
        std::vector<int> expected = list;
        std::sort(expected.begin(), expected.end(), std::greater<>());
        EXPECT_EQ(helpers->SortingList(list), expected);
    }
}

// Six digits are read as three pairs. With three digits, each digit d becomes (d + 1) squared: A
// is 10 and gives 121, 3 gives 16 and c gives 169.
TEST(CommonFunctions, RgbFromHex) {
    const std::pair<const char*, std::array<float, 3>> cases[] = {
        {"FF8000", {255, 128, 0}}, {"ff8000", {255, 128, 0}}, {"000000", {0, 0, 0}},
        {"0F0", {1, 256, 1}},      {"A3c", {121, 16, 169}},
    };
    for (auto& [hex, rgb] : cases) EXPECT_EQ(CommonFunctions::GetRgbFromHex(hex), rgb) << hex;

    // Only lengths 3 and 6 are accepted, and a leading # counts towards the length.
    for (const char* wrongLength : {"", "F", "FF80", "#FF8000", "FF80000"}) {
        try {
            CommonFunctions::GetRgbFromHex(wrongLength);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << wrongLength;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "CUSTOM ERROR! you entered a wrong hex");
        }
    }
    // These have an accepted length but a character that is no hex digit. Signs and leading spaces
    // are included because the standard number parsers would accept them. std::invalid_argument
    // does not derive from std::runtime_error, so callers can tell the two failures apart.
    for (const char* notHex : {"GG0000", "0G0", "-10000", "+1F", " 1F"})
        EXPECT_THROW(CommonFunctions::GetRgbFromHex(notHex), std::invalid_argument) << notHex;
}

// The second argument is divided by the first: 50 / 200 = 0.25. The result is not capped at 1.
TEST(CommonFunctions, TurnToPercentageIsAFraction) {
    EXPECT_DOUBLE_EQ(CommonFunctions::TurnToPercentage(200, 50), 0.25);
    EXPECT_DOUBLE_EQ(CommonFunctions::TurnToPercentage(4, 6), 1.5);
}

TEST(CommonFunctions, FirstInstanceWinsAndFillsTheUnitTable) {
    test::TestWorld world;
    // Blanks the shared table so that the letters found below must come from creating the
    // component.
    CommonFunctions::_unitLetters.fill("");
    auto* first = world.Object("A")->AddComponent<CommonFunctions>();
    EXPECT_EQ(CommonFunctions::_unitLetters[6], "aa");
    EXPECT_EQ(CommonFunctions::_unitLetters[681], "zz");
    engine::GameObject* secondObject = world.Object("B");
    secondObject->AddComponent<CommonFunctions>();
    // The second component's whole object is removed, and it is gone after this frame.
    world.Frames(1);
    EXPECT_EQ(CommonFunctions::ins, first);
    EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
    engine::GameObject::Destroy(&first->gameObject());
    world.Frames(1);
    EXPECT_EQ(CommonFunctions::ins, nullptr);
}

TEST(CommonFunctions, PrintTimeStampCountsRealTimeSinceCreation) {
    test::TestWorld world;
    // Moves the clock before the component exists, so a stamp counted from the start of the world
    // would be a second too long.
    world.Advance(1);
    auto* helpers = world.Object("Common")->AddComponent<CommonFunctions>();
    world.Advance(62.5);
    EXPECT_EQ(helpers->PrintTimeStamp("", ""), "00:01:02.50");
}

// The flag is set only once the coroutine has resumed after its wait.
struct WaitsThenMarks : engine::Component {
    bool done = false;
    engine::Routine Run() {
        co_await CommonFunctions::WaitSeconds(3);
        done = true;
    }
    void Start() override { StartCoroutine(Run()); }
};

// Looks just before and just after the 3 second mark, at 2.9 and 3.1 seconds.
TEST(CommonFunctions, WaitSecondsWaitsGameSeconds) {
    test::TestWorld world;
    auto* waiter = world.Object("W")->AddComponent<WaitsThenMarks>();
    world.Advance(2.9);
    EXPECT_FALSE(waiter->done);
    world.Advance(0.2);
    EXPECT_TRUE(waiter->done);
}

}  // namespace
