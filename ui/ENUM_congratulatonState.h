/*
 * Lists the cases by which a confirmed reward is granted; for quest, shop and booster rewards a
 * second enum tells which prize.
 */
#pragma once

// What the congratulation page grants on confirm.
enum class ENUM_congratulatonState : int {
    // The page's starting value, before an opening records a reward.
    none = 0,
    luckyBonus = 1,
    timeWrap = 2,
    questBonu = 3,
    diamondShop = 4,
    otherShop = 5,
    boosterReward = 6,
    firstCrossReward = 7,
    secondCrossReward = 8,
    thirdCrossReward = 9,
    rewardBox = 10,
    rankUp = 11,
    rewardGemForBanner = 12,
};

enum class ENUM_questPrizeType : int { diamond = 0, coin = 1, achiement = 2 };
enum class ENUM_shopRewardType : int { TimeWrap = 0, Diamonds = 1 };
enum class ENUM_boosterReward : int { freeDelivery = 0, speedBooster = 1 };
