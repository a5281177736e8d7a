/*
 * Turns bundle items into payouts. GrantBundle maps each item's numeric type through the caller's
 * table with OfType, and Grant hands the quantity to the manager that holds that currency, booster
 * or box. The box and booster managers are reached through instance pointers that are tested
 * before use. No state is kept here, so a repeated call pays again.
 */
#include "store/OfferPrizes.h"

#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/ENUM_RewardItems.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"

namespace OfferPrizes {
namespace {

void IncomeHours(double hours) {
    // Without a RacePathManager the rate counts as 0. At 10 coins a second, 4 hours add 10 * 4 *
    // 3600 = 144000.
    const double perSecond = RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0;
    CoinManager::Add(perSecond * hours * 3600);
}

// The booster label number each prize plays.
int Label(OfferPrize prize) {
    switch (prize) {
        case OfferPrize::EarningBoost:
            return 1;
        case OfferPrize::SpeedBoost:
            return 0;
        case OfferPrize::UltimateBoxes:
            return 3;
        case OfferPrize::Diamonds:
            return 7;
        case OfferPrize::Vehicles:
            return 8;
        case OfferPrize::Income4Hours:
            return 6;
        case OfferPrize::Income24Hours:
            return 4;
        case OfferPrize::Income48Hours:
            return 5;
    }
    // Reached only by a value that is no enumerator. Leaving out a default case lets compilers
    // warn when a new prize has no label number.
    return 0;
}

}  // namespace

std::optional<OfferPrize> OfType(std::span<const OfferPrize> types, int type) {
    // For kOfferTypes, with its 7 entries, types 0 to 6 pass.
    if (type < 0 || static_cast<size_t>(type) >= types.size()) return std::nullopt;
    return types[static_cast<size_t>(type)];
}

void Grant(OfferPrize prize, int quantity) {
    BoxManager* boxes = BoxManager::ins;
    switch (prize) {
        case OfferPrize::EarningBoost:
            // Quantities are minutes and both boosters are passed quantity * 60, so 30 becomes
            // 1800.
            if (EarningBoosterManager::ins)
                EarningBoosterManager::ins->BoostByLuckySpin(quantity * 60, ENUM_RewardItems::bySpine, false);
            break;
        case OfferPrize::SpeedBoost:
            if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->BoostSpeed2XByTime(quantity * 60);
            break;
        case OfferPrize::UltimateBoxes:
            if (boxes)
                boxes->MakingBonusBoxDailyReward(quantity, static_cast<int>(ENUM_boxMode::_ultimateBox), 0);
            break;
        case OfferPrize::Diamonds:
            DiamondManager::Add(quantity);
            break;
        case OfferPrize::Vehicles:
            if (boxes)
                boxes->NewCarForDailyReward(quantity, static_cast<int>(ENUM_boxMode::_bonusBox),
                                            CarRepository::lastFreeCar);
            break;
        case OfferPrize::Income4Hours:
            IncomeHours(4);
            break;
        case OfferPrize::Income24Hours:
            IncomeHours(24);
            break;
        case OfferPrize::Income48Hours:
            IncomeHours(48);
            break;
    }
    if (boxes) boxes->PlayAnimaitionAndSoundAfterBonusBox(Label(prize));
}

void GrantBundle(std::span<const OfferPrize> types, const std::vector<ResultBundle>& bundle) {
    // An unknown type skips only its own item: with kOfferTypes, types 3, 7, 0 pay vehicles,
    // nothing, then the earnings boost.
    for (const ResultBundle& item : bundle)
        if (const std::optional<OfferPrize> prize = OfType(types, item.type)) Grant(*prize, item.quantity);
}

}  // namespace OfferPrizes
