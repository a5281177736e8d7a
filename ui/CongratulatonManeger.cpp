/*
 * Shows reward pages one at a time, pays what the player collects, and keeps uncollected rewards
 * over a restart. An opening operation notes its name and arguments through Opening, then either
 * queues itself behind the page that is up or takes the page with BeginPage, keeps the values the
 * grant needs and fills the view. The confirm button pays by _enumCongratulatonState through
 * GrantByState, while the ad path pays doubled diamonds through GiveReward. Both drop the opening
 * from the saved list in the same batch as the grant, and ClosePage then starts the next queued
 * opening. After a restart ReopenPending feeds the saved list back through the same opening
 * operations.
 */
#include "ui/CongratulatonManeger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ParkingLotManager.h"
#include "progression/QuestGuiController.h"
#include "progression/QuestRepository.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/CrossSellingManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "services/FirebaseParameterNames.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LuckySpinMechanism.h"
#include "session/RewardBoxManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "session/TimeWrap.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/ENUM_coinParticleMode.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"
#include "ui/TutorialManager.h"

namespace {

engine::StaticReset reset([] { CongratulatonManeger::ins = nullptr; });

using State = ENUM_congratulatonState;
using RewardBoxType = RewardBoxManager::EnumRewardBoxType;

constexpr int kCrossDiamonds = 5;
constexpr int kRewardBoxDiamonds = 10;
constexpr int kBannerRemoverDiamonds = 7;
constexpr int kRewardBoxEarningSeconds = 600;
// Half an hour, so the reward box warp covers 30 minutes; the earning boost above is given in
// seconds, and its 600 are 10 minutes.
constexpr float kRewardBoxWarpHours = 0.5f;
constexpr int kFreeCarBoosterLabel = 8;
// Passed as the icon argument of PlayBoosterLabel, so it selects a label and is not an amount.
constexpr int kEarningBoosterLabel = 1;
constexpr int kLuckyBoxes = 4;
// More uncollected rewards than this are not a saved game of ours.
constexpr size_t kMostPending = 64;
constexpr double kSplashPollSeconds = 0.1;

// Effects are optional: without a ParticleManager the reward is still paid and only the animation
// is missing.
void CoinEffect(ENUM_coinParticleMode mode) {
    if (ParticleManager::ins) ParticleManager::ins->CollectCoins(mode);
}

void DiamondEffect() {
    if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
}

// Expects one of the three cross states. Whatever is neither the first nor the second gives 3, so
// a new state must not be sent here without its own case.
int CrossSlot(ENUM_congratulatonState state) {
    if (state == ENUM_congratulatonState::firstCrossReward) return 1;
    return state == ENUM_congratulatonState::secondCrossReward ? 2 : 3;
}

// Adds to the balance first and then plays the effect, which does nothing when there is no
// ParticleManager. Storing the new balance is left to SaveGrant, so a caller has to run that
// afterwards.
void AddDiamonds(double amount) {
    DiamondManager::Add(amount);
    DiamondEffect();
}

void BoosterLabel(int icon) {
    if (ParticleManager::ins) ParticleManager::ins->PlayBoosterLabel(icon);
}

void ReopenQuestWindow() {
    if (!HudEvenetHandler::ins) return;
    HudEvenetHandler::ins->CloseQuestWindow(false);
    HudEvenetHandler::ins->OpenQuestWindow();
}

void ResetFulfilled() {
    if (AppLovinAds::ins) AppLovinAds::ins->ResetFulfilled();
}

}  // namespace

void CongratulatonManeger::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CongratulatonManeger::Start() {
    StartCoroutine(ReopenPending());
}

void CongratulatonManeger::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The assigned field wins over the static instance. Both can be null, which is why the opening
// operations store their grant values before they ask for the view: a page without a view can
// still be collected.
CongratulatonGuiManager* CongratulatonManeger::Gui() const {
    if (congratulatonGuiManager) return congratulatonGuiManager.get();
    return CongratulatonGuiManager::ins;
}

// Goes by activeInHierarchy, so a page whose parent is hidden counts as closed. Without a page
// object the answer is false and openings are never queued.
bool CongratulatonManeger::PageUp() const {
    return congratulatonPage && congratulatonPage->activeInHierarchy();
}

// ---------------------------------------------------------------- page

bool CongratulatonManeger::WaitTurn(std::function<void()> opening) {
    // True means the opening was queued and the caller must return at once. Going on would
    // overwrite the state and prize of the page on screen, and its confirm button would then pay
    // the wrong reward.
    if (!PageUp()) return false;
    waiting_.push_back(std::move(opening));
    // The callback cannot be written to storage, so its JSON twin is queued beside it. The two
    // queues must keep the same length and order: entry n of one describes entry n of the other.
    waitingOpenings_.push_back(opening_);
    SavePending();
    return true;
}

void CongratulatonManeger::BeginPage(State state) {
    EventHandleManager* gate = EventHandleManager::ins;
    // Read before InactiveMouse switches the input off, because GiveReward later needs the value
    // from before the page. With no EventHandleManager the input counts as open.
    gateBeforePage_ = !gate || gate->activeMouse;
    if (gate) gate->InactiveMouse();
    if (congratulatonPage) congratulatonPage->SetActive(true);
    _enumCongratulatonState = state;
    // From here on the opening counts as shown but not collected, and SavePending stores it, so a
    // reward whose page is still up when the game stops can be offered again.
    shown_ = opening_;
    SavePending();
}

void CongratulatonManeger::ClosePage(bool gateOpen) {
    // Has to come before OpenNextWaiting, since the BeginPage of the next page reads activeMouse
    // as its own state from before the page.
    if (EventHandleManager::ins) EventHandleManager::ins->activeMouse = gateOpen;
    if (congratulatonPage) congratulatonPage->SetActive(false);
    // Covers a page closed without a grant, such as the rank page left by the exit button.
    // ConfrimButton and GiveReward have already cleared shown_ and saved the list, so for them
    // this second save is skipped.
    if (!shown_.is_null()) {
        shown_ = nullptr;
        SavePending();
    }
    // Comes after SetActive(false), because OpenNextWaiting returns without doing anything while
    // the page is still up.
    OpenNextWaiting();
}

void CongratulatonManeger::OpenNextWaiting() {
    if (waiting_.empty() || PageUp()) return;
    // The entry leaves both queues before its callback runs. The callback reaches BeginPage, which
    // saves the shown opening together with the waiting ones; an entry still queued at that point
    // would be stored twice and offered twice after a restart. Only one opening starts per call,
    // and the others wait for the next ClosePage.
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    if (!waitingOpenings_.empty()) waitingOpenings_.pop_front();
    next();
}

// ---------------------------------------------------------------- uncollected rewards

std::string CongratulatonManeger::PendingKey() {
    // The main race and the other mode keep separate lists. The key is worked out on each call, so
    // saving and reopening meet on the same list only while IsMainRace gives the same answer.
    return GameManager::IsMainRace() ? "congratulationPending" : "congratulationPending_e";
}

nlohmann::json CongratulatonManeger::PendingRewards() const {
    // The shown opening goes first and the waiting ones follow in queue order, so a replay brings
    // the pages back in the order the player would have seen them. With a quest page up and a
    // cross reward waiting, the list is quest, then cross1.
    nlohmann::json pending = nlohmann::json::array();
    if (!shown_.is_null()) pending.push_back(shown_);
    for (const nlohmann::json& opening : waitingOpenings_) pending.push_back(opening);
    return pending;
}

void CongratulatonManeger::SavePending() const {
    UplayerPrefs::SetString(PendingKey(), PendingRewards().dump());
}

// Polls until the splash page is gone, so a reopened reward does not come up while the splash
// screen is active. A missing SplashManager or page object counts as gone.
engine::Routine CongratulatonManeger::ReopenPending() {
    const auto splashUp = [] {
        const SplashManager* splash = SplashManager::ins;
        return splash && splash->splashScreenPage && splash->splashScreenPage->activeInHierarchy();
    };
    while (splashUp()) co_await engine::WaitForSeconds(kSplashPollSeconds);
    const std::optional<nlohmann::json> saved =
        engine::BoundedJson::Parse(UplayerPrefs::GetString(PendingKey(), "[]"), "the uncollected rewards",
                                   engine::BoundedJson::kSavedValue);
    if (saved && !saved->is_array())
        engine::Debug::LogWarning("The uncollected rewards are not a list; dropped");
    // Text that could not be parsed and values that are not a list end here alike. Saving the
    // current list replaces the unusable value, so the next start does not meet it again.
    if (!saved || !saved->is_array()) {
        SavePending();
        co_return;
    }
    size_t replayed = 0;
    // Runs over the parsed copy, so the saves made by the openings below cannot disturb the loop.
    // The first entry that opens a page takes the screen, and later ones land in the queue through
    // WaitTurn.
    for (const nlohmann::json& opening : *saved) {
        // Counts every entry, also those that are not objects. Of 70 saved entries the first 64
        // are gone through, and the last 6 drop out with the save after the loop.
        if (replayed++ == kMostPending) break;
        if (opening.is_object()) Replay(opening);
    }
    // Pages that grant nothing are not shown again and leave the list.
    SavePending();
}

// An opening as saved: its name and the arguments it was called with. One whose arguments are
// missing or of another kind is dropped.
void CongratulatonManeger::Replay(const nlohmann::json& opening) {
    const std::string op = opening.value("op", "");
    // Gives nothing for a missing field or one that is not a number. The JSON library writes
    // infinity and NaN as null, so an amount that was not finite when saved is turned away here.
    const auto number = [&opening](const char* name) -> std::optional<double> {
        const auto it = opening.find(name);
        if (it == opening.end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    // Accepts whole numbers from 0 to last. With last at 3, the value 2 passes, while 4, -1 and
    // 2.5 are refused. The range is tested before the cast, because converting a double that does
    // not fit an int is undefined.
    const auto kind = [&number](const char* name, int last) -> std::optional<int> {
        const std::optional<double> value = number(name);
        if (!value || *value < 0 || *value > last || *value != static_cast<int>(*value)) return std::nullopt;
        return static_cast<int>(*value);
    };
    // Coin amounts may have a fraction and have no upper limit, but must be finite and not
    // negative; zero is accepted.
    const auto amount = [&number](const char* name) -> std::optional<double> {
        const std::optional<double> value = number(name);
        if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
        return value;
    };
    if (op == "lucky") {
        // The enumerator named here is the upper bound for a saved value. One added later with a
        // higher number would be dropped on replay until this bound is moved; the other enum
        // bounds below work the same way.
        if (const auto bonus = kind("bonus", static_cast<int>(ENUM_luckyBonus::_3Diamond)))
            SetCongratulatonEvent(static_cast<ENUM_luckyBonus>(*bonus));
    } else if (op == "warp") {
        const auto state = kind("state", static_cast<int>(ENUM_wrapState::_1year));
        if (const auto coin = amount("coin"); state && coin)
            SetWrapCongratulatonEvent(static_cast<ENUM_wrapState>(*state), *coin);
    } else if (op == "quest") {
        const auto type = kind("type", static_cast<int>(ENUM_questPrizeType::achiement));
        // Prizes and counts reuse the whole-number check with the int maximum as the bound, so
        // 2147483647 is still accepted and 2147483648 is dropped instead of overflowing the cast.
        if (const auto prize = kind("prize", std::numeric_limits<int>::max()); type && prize)
            SetQuestCongratuatonEvent(static_cast<ENUM_questPrizeType>(*type), *prize);
    } else if (op == "shop") {
        const auto type = kind("type", static_cast<int>(ENUM_shopRewardType::Diamonds));
        if (const auto count = kind("count", std::numeric_limits<int>::max()); type && count)
            SetShopCongratuatonEvent(static_cast<ENUM_shopRewardType>(*type), *count);
    } else if (op == "booster") {
        const auto type = kind("type", static_cast<int>(ENUM_boosterReward::freeDelivery));
        if (const auto coin = amount("coin"); type && coin)
            SetSpeedBoosterRewardCongratuatonEvent(static_cast<ENUM_boosterReward>(*type), *coin);
    } else if (op == "cross1") {
        FirstCrossCongratulation();
    } else if (op == "cross2") {
        SecondCrossCongratulation();
    } else if (op == "cross3") {
        ThirdCrossCongratulation();
    } else if (op == "rewardBox") {
        if (const auto type = kind("type", std::numeric_limits<int>::max()))
            SetRewardBoxCongratulationEvent(*type);
    }
}

// ---------------------------------------------------------------- opening operations

void CongratulatonManeger::SetCongratulatonEvent(ENUM_luckyBonus enumLuckyBonus) {
    // Noted before WaitTurn, because both WaitTurn and BeginPage copy opening_. When a queued
    // opening gets its turn it runs this whole method again, so its own record is set anew and not
    // left over from another opening.
    Opening({{"op", "lucky"}, {"bonus", static_cast<int>(enumLuckyBonus)}});
    if (WaitTurn([this, enumLuckyBonus] { SetCongratulatonEvent(enumLuckyBonus); })) return;
    BeginPage(State::luckyBonus);
    // GrantLucky pays by this value and not by the view, so it is set before the early return for
    // a missing view.
    luckyShown_ = enumLuckyBonus;
    CongratulatonGuiManager* gui = Gui();
    if (!gui) return;
    switch (enumLuckyBonus) {
        case ENUM_luckyBonus::_4h:
            // The amount is worked out when the page really opens, not when it was queued, and
            // goes to the view only. GrantLucky later calls the warp without passing an amount.
            gui->SetCongratulatonGui_x4h(TimeWrap::CoinsForHours(4));
            break;
        case ENUM_luckyBonus::_x4Cars:
            gui->SetCongratulatonGui_x4car();
            break;
        case ENUM_luckyBonus::_20Diamond:
            gui->SetCongratulatonGui_x20diamond();
            break;
        case ENUM_luckyBonus::_3Diamond:
            gui->SetCongratulatonGui_x3diamond();
            break;
        case ENUM_luckyBonus::_150s:
            gui->SetCongratulatonGui_x150s();
            break;
        case ENUM_luckyBonus::_1Day:
            gui->SetCongratulatonGui_x1day(TimeWrap::CoinsForHours(24));
            break;
        case ENUM_luckyBonus::_2Day:
            gui->SetCongratulatonGui_x2day(TimeWrap::CoinsForHours(48));
            break;
        case ENUM_luckyBonus::_earning5x:
            gui->SetCongratulatonGui_x5earning();
            break;
        default:
            break;
    }
}

void CongratulatonManeger::SetWrapCongratulatonEvent(ENUM_wrapState enumWrapState, double coin) {
    // The coin figure serves the view and the saved record. GrantWarp does not read it and chooses
    // its TimeWrap call from _enumWrapState alone.
    Opening({{"op", "warp"}, {"state", static_cast<int>(enumWrapState)}, {"coin", coin}});
    if (WaitTurn([this, enumWrapState, coin] { SetWrapCongratulatonEvent(enumWrapState, coin); })) return;
    BeginPage(State::timeWrap);
    _enumWrapState = enumWrapState;
    CongratulatonGuiManager* gui = Gui();
    if (!gui) return;
    switch (enumWrapState) {
        case ENUM_wrapState::_4h:
            gui->SetCongratulatonGui_Boosts_4h(coin);
            break;
        case ENUM_wrapState::_24h:
            gui->SetCongratulatonGui_Boosts_24h(coin);
            break;
        // Both states share one view, which receives the coin amount as an argument.
        case ENUM_wrapState::_48h:
        case ENUM_wrapState::_xh:
            gui->SetCongratulatonGui_Boosts_48h(coin);
            break;
        default:
            break;
    }
}

void CongratulatonManeger::SetQuestCongratuatonEvent(ENUM_questPrizeType enumQuestBonus, int prize) {
    Opening({{"op", "quest"}, {"type", static_cast<int>(enumQuestBonus)}, {"prize", prize}});
    if (WaitTurn([this, enumQuestBonus, prize] { SetQuestCongratuatonEvent(enumQuestBonus, prize); })) return;
    BeginPage(State::questBonu);
    questPrize = prize;
    _enumQuestBonus = enumQuestBonus;
    CongratulatonGuiManager* gui = Gui();
    if (!gui) return;
    switch (enumQuestBonus) {
        case ENUM_questPrizeType::diamond:
            gui->SetCongratulaton_Quest_Diamond(prize);
            break;
        case ENUM_questPrizeType::coin:
            gui->SetCongratulaton_Quest_Coin(prize);
            break;
        case ENUM_questPrizeType::achiement:
            gui->SetCongratulaton_Quest_Glory(prize);
            break;
    }
}

void CongratulatonManeger::SetShopCongratuatonEvent(ENUM_shopRewardType enumShopRewardType, int count) {
    Opening({{"op", "shop"}, {"type", static_cast<int>(enumShopRewardType)}, {"count", count}});
    if (WaitTurn([this, enumShopRewardType, count] { SetShopCongratuatonEvent(enumShopRewardType, count); }))
        return;
    BeginPage(State::diamondShop);
    shopCount = count;
    _enumShopRewardType = enumShopRewardType;
    CongratulatonGuiManager* gui = Gui();
    if (!gui) return;
    // For a time warp the count means days, both in GetCoinByDays here and in DaysWarp in
    // GrantShop. Otherwise it is a number of diamonds, so the two branches must stay in step with
    // GrantShop.
    if (enumShopRewardType == ENUM_shopRewardType::TimeWrap) {
        gui->SetCongratulatonGui_Boosts_48h(TimeWrap::GetCoinByDays(count));
    } else {
        gui->SetCongratulaton_Quest_Diamond(count);
    }
}

void CongratulatonManeger::SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward enumBoosterReward,
                                                                  double coin) {
    Opening({{"op", "booster"}, {"type", static_cast<int>(enumBoosterReward)}, {"coin", coin}});
    if (WaitTurn([this, enumBoosterReward, coin] {
            SetSpeedBoosterRewardCongratuatonEvent(enumBoosterReward, coin);
        }))
        return;
    BeginPage(State::boosterReward);
    // Unlike the warp page, this one keeps its amount: GrantBooster adds exactly coinValue for a
    // speed booster, which is the figure formatted for the view below.
    coinValue = coin;
    _enumBoosterReward = enumBoosterReward;
    if (CongratulatonGuiManager* gui = Gui())
        gui->SetCongratulatonGui_CoinReward(CommonFunctions::GetShowableCoinWithUnit(coin));
}

void CongratulatonManeger::ShowPaidDiamonds(int count) {
    Opening({{"op", "paidDiamonds"}, {"count", count}});
    if (WaitTurn([this, count] { ShowPaidDiamonds(count); })) return;
    // State none makes GrantByState do nothing, so the page only displays the count and confirming
    // it does not add these diamonds. Replay has no branch for this record either, so the page
    // does not return after a restart.
    BeginPage(State::none);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulaton_Quest_Diamond(count);
}

void CongratulatonManeger::ActivateCongratulationPage(const std::string& months) {
    Opening({{"op", "months"}});
    if (WaitTurn([this, months] { ActivateCongratulationPage(months); })) return;
    BeginPage(State::none);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulatonGui_SpeedBoost(months);
}

void CongratulatonManeger::RankCongratulation() {
    Opening({{"op", "rank"}});
    if (WaitTurn([this] { RankCongratulation(); })) return;
    BeginPage(State::rankUp);
    // The decorations belong to the rank page alone. Both ways out, the rankUp case of
    // GrantByState and ExitButton, have to switch them off through HideDecorations, or they would
    // stay on for the next page.
    if (congratsObject1) congratsObject1->SetActive(true);
    if (congratsObject2) congratsObject2->SetActive(true);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulation_RankCongratulation();
}

void CongratulatonManeger::FirstCrossCongratulation() {
    Opening({{"op", "cross1"}});
    if (WaitTurn([this] { FirstCrossCongratulation(); })) return;
    BeginPage(State::firstCrossReward);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulation_FirstCrossInstall();
}

void CongratulatonManeger::SecondCrossCongratulation() {
    Opening({{"op", "cross2"}});
    if (WaitTurn([this] { SecondCrossCongratulation(); })) return;
    BeginPage(State::secondCrossReward);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulation_SecondCrossInstall();
}

void CongratulatonManeger::ThirdCrossCongratulation() {
    Opening({{"op", "cross3"}});
    if (WaitTurn([this] { ThirdCrossCongratulation(); })) return;
    BeginPage(State::thirdCrossReward);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulation_ThirdCrossInstall();
}

void CongratulatonManeger::SetRewardBoxCongratulationEvent(int rewardBoxType) {
    Opening({{"op", "rewardBox"}, {"type", rewardBoxType}});
    if (WaitTurn([this, rewardBoxType] { SetRewardBoxCongratulationEvent(rewardBoxType); })) return;
    // The banner gems get their own state with a fixed diamond amount. Every other type goes to
    // GrantRewardBox, which takes the type to pay from RewardBoxManager, while the argument here
    // only selects the view.
    const bool bannerGems = rewardBoxType == static_cast<int>(RewardBoxType::FreeGemForBannerRemover);
    BeginPage(bannerGems ? State::rewardGemForBanner : State::rewardBox);
    if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulatonGui_RewardBox(rewardBoxType);
}

void CongratulatonManeger::SetOtherShopCongratonEvent(int itemType, const std::string& icon, int percent) {
    // The page opens some frames later, so the lambda copies its arguments; the caller's strings
    // may be gone by then.
    StartCoroutine(OpenOtherShop([this, itemType, icon, percent](bool) {
        _enumCongratulatonState = State::otherShop;
        const std::string what = GameManager::IsMainRace() ? "Planes" : "Cars";
        // With 20 percent in the main race, an item type other than 0 reads "Planes earnings
        // Increase 20%", and type 0 reads "All Planes 20% off".
        const std::string p = std::to_string(percent);
        const std::string info =
            itemType != 0 ? what + " earnings Increase " + p + "%" : "All " + what + " " + p + "% off";
        if (CongratulatonGuiManager* gui = Gui()) gui->SetCongratulaton_OtherShop(icon, info);
    }));
}

// Waits frame by frame instead of joining the queue, because it must also wait for the shop
// window. ClosePage opens the next queued page within the same call, so queued pages come ahead of
// this one.
engine::Routine CongratulatonManeger::OpenOtherShop(std::function<void(bool)> callback) {
    const auto shopUp = [] {
        const HudEvenetHandler* hub = HudEvenetHandler::ins;
        return hub && hub->shopWindow && hub->shopWindow->activeInHierarchy();
    };
    while (PageUp() || shopUp()) co_await engine::NextFrame();
    // Noted only after the wait, since other openings may have replaced opening_ in the meantime
    // and BeginPage would then record the wrong one.
    Opening({{"op", "otherShop"}});
    BeginPage(State::otherShop);
    callback(true);
}

// Shows the diamonds first and holds the warp back until that page and everything queued behind it
// are closed, plus a short pause. A diamonds or times value of zero or less skips its page.
engine::Routine CongratulatonManeger::ShowRewards(int diamonds, int times) {
    if (diamonds > 0) SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, diamonds);
    while (PageUp() || !waiting_.empty()) co_await engine::WaitForSeconds(kShowRewardsPollSeconds);
    co_await engine::WaitForSeconds(kShowRewardsWarpDelaySeconds);
    if (times > 0) SetShopCongratuatonEvent(ENUM_shopRewardType::TimeWrap, times);
}

// ---------------------------------------------------------------- confirm

void CongratulatonManeger::SaveBeforeGrant() const {
    // Stores the balances and parked cars as they stand before the reward is added. ConfrimButton
    // calls it ahead of the grant and inside its own batch.
    engine::PrefsBatch together;
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
}

// What a grant changed is stored at once: a crash right after collecting never loses it.
void CongratulatonManeger::SaveGrant() const {
    engine::PrefsBatch together;
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (CoinManager::ins) CoinManager::ins->SaveLatestAndTotalCoin();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
    if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->SaveRemainingTime();
    SavePending();
}

void CongratulatonManeger::ConfrimButton() {
    CongratulatonGuiManager* gui = Gui();
    if (gui && gui->bonusText2) gui->bonusText2->text = "Claim";
    // The grant, what it changed and its leaving the uncollected list: one commit.
    engine::PrefsBatch together;
    SaveBeforeGrant();
    // During this tutorial step the fixed tutorial diamonds replace the page's own reward; the two
    // are not added together.
    const bool tutorialReward =
        TutorialManager::ins && TutorialManager::ins->GetCurrentTutorialId() == kTutorialRewardStep;
    if (tutorialReward) {
        AddDiamonds(kTutorialRewardDiamonds);
    } else {
        GrantByState();
    }
    // Must be cleared before SaveGrant, which also writes the uncollected list. Cleared later, the
    // stored list would still hold the reward just paid, and the next start would offer it again.
    shown_ = nullptr;
    SaveGrant();
    // Committed before ClosePage, because closing can open the next waiting page, which saves the
    // list again. The grant is finished before that page begins.
    together.Commit();
    ClosePage(true);
}

bool CongratulatonManeger::IsPending(const std::string& op) const {
    // The object test comes first, since shown_ is null while nothing uncollected is up and the
    // JSON library throws when value() is called on something other than an object.
    const auto is = [&op](const nlohmann::json& opening) {
        return opening.is_object() && opening.value("op", std::string()) == op;
    };
    if (is(shown_)) return true;
    for (const nlohmann::json& opening : waitingOpenings_)
        if (is(opening)) return true;
    return false;
}

void CongratulatonManeger::GrantByState() {
    switch (_enumCongratulatonState) {
        case State::none:
        case State::otherShop:
            break;
        case State::luckyBonus:
            GrantLucky();
            break;
        case State::timeWrap:
            GrantWarp();
            break;
        case State::questBonu:
            GrantQuest();
            break;
        case State::diamondShop:
            GrantShop();
            break;
        case State::boosterReward:
            GrantBooster();
            break;
        case State::firstCrossReward:
        case State::secondCrossReward:
        case State::thirdCrossReward:
            // The diamonds depend on ClaimReward accepting the slot, so showing the page does not
            // pay by itself. The banner check runs in either case.
            if (CrossSellingManager::ClaimReward(CrossSlot(_enumCongratulatonState)))
                AddDiamonds(kCrossDiamonds);
            if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, false);
            break;
        case State::rewardBox:
            GrantRewardBox();
            break;
        case State::rankUp:
            if (HudEvenetHandler::ins) HudEvenetHandler::ins->ShowMyRank(false);
            HideDecorations();
            break;
        case State::rewardGemForBanner:
            AddDiamonds(kBannerRemoverDiamonds);
            break;
    }
}

// Grants the prize the page showed, and only when a finished spin opened it with that prize:
// the spin's last result may have moved on meanwhile, and callers that show a lucky view for
// their own purchase have granted it already.
void CongratulatonManeger::GrantLucky() {
    LuckySpinMechanism* spin = LuckySpinMechanism::ins;
    if (!spin || !spin->TakeSpinPrize(luckyShown_)) return;
    switch (luckyShown_) {
        case ENUM_luckyBonus::_4h:
            TimeWrap::FourHourWrap();
            break;
        case ENUM_luckyBonus::_x4Cars:
            if (BoxManager::ins)
                BoxManager::ins->MakingBonusBox(kLuckyBoxes, static_cast<int>(ENUM_boxMode::_bonusBox), 0);
            break;
        case ENUM_luckyBonus::_20Diamond:
            DiamondManager::Add(20);
            break;
        case ENUM_luckyBonus::_2Day:
            TimeWrap::TwoDayWrap();
            break;
        case ENUM_luckyBonus::_earning5x:
            if (EarningBoosterManager::ins)
                EarningBoosterManager::ins->BoostByLuckySpin(kLuckyEarningSeconds, ENUM_RewardItems::bySpine,
                                                             false);
            break;
        case ENUM_luckyBonus::_1Day:
            TimeWrap::OneDayWrap();
            break;
        case ENUM_luckyBonus::_150s:
            if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->BoostByLuckySpin();
            break;
        default:
            break;
    }
}

void CongratulatonManeger::GrantWarp() {
    switch (_enumWrapState) {
        case ENUM_wrapState::_4h:
            TimeWrap::FourHourWrap();
            break;
        case ENUM_wrapState::_24h:
            TimeWrap::OneDayWrap();
            break;
        case ENUM_wrapState::_48h:
            TimeWrap::TwoDayWrap();
            break;
        default:
            break;
    }
    // The warp calls bring no effect from this class, so one coin effect after the switch serves
    // all the cases.
    CoinEffect(ENUM_coinParticleMode::topPos);
}

void CongratulatonManeger::GrantQuest() {
    switch (_enumQuestBonus) {
        case ENUM_questPrizeType::diamond:
            AddDiamonds(questPrize);
            break;
        case ENUM_questPrizeType::coin:
            CoinManager::Add(questPrize);
            CoinEffect(ENUM_coinParticleMode::topPos);
            break;
        case ENUM_questPrizeType::achiement:
            if (QuestGuiController::ins && QuestRepository::ins)
                QuestGuiController::ins->FillGloryQuestItems(QuestRepository::ins->GetGloryQuest());
            break;
    }
    // Runs after the grant, so the quest window opens again on the state the reward has already
    // changed.
    ReopenQuestWindow();
}

void CongratulatonManeger::GrantShop() {
    if (_enumShopRewardType == ENUM_shopRewardType::TimeWrap) {
        TimeWrap::DaysWarp(shopCount);
        CoinEffect(ENUM_coinParticleMode::topPos);
    } else {
        AddDiamonds(shopCount);
    }
    if (HudEvenetHandler::ins)
        HudEvenetHandler::ins->StartCoroutine(HudEvenetHandler::ins->SendUpdateGameInfoCoroutine(3));
}

void CongratulatonManeger::GrantBooster() {
    if (_enumBoosterReward == ENUM_boosterReward::speedBooster) {
        CoinManager::Add(coinValue);
        CoinEffect(ENUM_coinParticleMode::topPos);
        // Leaves early so that a speed booster plays only the effect at the top; the remaining
        // rewards play the one at the centre.
        return;
    }
    if (_enumBoosterReward == ENUM_boosterReward::freeDelivery && FreeDeliveryManager::ins)
        FreeDeliveryManager::ins->GetFreeDelivery();
    CoinEffect(ENUM_coinParticleMode::centerPos);
}

void CongratulatonManeger::GrantRewardBox() {
    RewardBoxManager* box = RewardBoxManager::ins;
    if (!box) return;
    switch (box->currentRewardType) {
        case RewardBoxType::FreeGem:
            AddDiamonds(kRewardBoxDiamonds);
            break;
        case RewardBoxType::FreeCar:
            if (BoxManager::ins) {
                // Two levels below the last free car, but never under 1: a last free car of 7
                // gives a box of level 5, and one of 2 gives level 1.
                const int level = std::max(CarRepository::lastFreeCar - 2, 1);
                BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_bonusBox), level);
                BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox(kFreeCarBoosterLabel);
            }
            break;
        case RewardBoxType::Earning5X:
            if (EarningBoosterManager::ins)
                EarningBoosterManager::ins->BoostByLuckySpin(kRewardBoxEarningSeconds,
                                                             ENUM_RewardItems::nothing, false);
            BoosterLabel(kEarningBoosterLabel);
            break;
        case RewardBoxType::TimeWarp:
            TimeWrap::HoursWarp(kRewardBoxWarpHours);
            CoinEffect(ENUM_coinParticleMode::centerPos);
            break;
        default:
            break;
    }
    // Comes last, because the switch above reads currentRewardType and must see the type being
    // collected, not the one that follows it.
    box->NextRewardType();
}

void CongratulatonManeger::HideDecorations() {
    if (congratsObject1) congratsObject1->SetActive(false);
    if (congratsObject2) congratsObject2->SetActive(false);
}

// ---------------------------------------------------------------- exit and ad doubling

void CongratulatonManeger::ExitButton() {
    const CongratulatonGuiManager* gui = Gui();
    // The rank page is recognised by its picture and closes without going through the grant. On
    // other pages leaving counts as collecting, so the exit button does not cost the player the
    // reward.
    if (gui && gui->ShowsSprite(CongratulatonGuiManager::kRankSprite)) {
        HideDecorations();
        ClosePage(true);
        return;
    }
    ConfrimButton();
}

void CongratulatonManeger::ConfirmAdsButton() {
    FirebaseAnalytics::LogEvent("req_ad_quest");
    FirebaseAnalytics::LogEvent("req_ad_total");
    ResetFulfilled();
    if (!AppLovinAds::ins) return;
    // The ad finishes later, when this component may already be destroyed. The callback therefore
    // holds a Ref and tests it before paying; the result is logged whether or not a reward
    // follows.
    engine::Ref<CongratulatonManeger> self(this);
    AppLovinAds::ins->ShowRewardBasedAd([self](bool rewarded) {
        FirebaseAnalytics::LogEvent(FirebaseParameterNames::BoosterX2ByAds, FirebaseLogs::AdsCallback,
                                    rewarded ? "True" : "False");
        if (rewarded && self) self->GiveReward();
    });
}

// The diamonds the page offers to double: the quest prize or the shop's count.
int CongratulatonManeger::ShownDiamonds() const {
    // The state is tested along with the type, because questPrize and shopCount keep their values
    // from earlier pages. A shop page with 50 diamonds gives 50, while a quest that pays coins
    // gives 0.
    if (_enumCongratulatonState == State::questBonu && _enumQuestBonus == ENUM_questPrizeType::diamond)
        return questPrize;
    if (_enumCongratulatonState == State::diamondShop && _enumShopRewardType == ENUM_shopRewardType::Diamonds)
        return shopCount;
    return 0;
}

// Pays twice what the page showed, for the state that opened it; world input goes back to what
// it was when the page opened.
void CongratulatonManeger::GiveReward() {
    // The page may have been closed while the ad ran. Its reward is then already settled, and
    // paying here would add to it a second time.
    if (!PageUp()) return;
    // The double includes the reward itself: for 15 shown diamonds the player gets 30 here, and
    // GrantByState is not called on this path.
    const int doubled = 2 * ShownDiamonds();
    if (_enumCongratulatonState == State::questBonu) {
        ReopenQuestWindow();
        ResetFulfilled();
    }
    // Input opens again only if it was open before the page and the HUD reports no active UI. This
    // is asked after the quest window was reopened above, so the answer reflects that window too.
    const bool gate = gateBeforePage_ && (!HudEvenetHandler::ins || HudEvenetHandler::ins->IsUiDeactive());
    if (GameHudController::ins) GameHudController::ins->HideTopStatistic();
    engine::PrefsBatch together;
    if (doubled > 0) AddDiamonds(doubled);
    shown_ = nullptr;
    SaveGrant();
    together.Commit();
    ClosePage(gate);
}

void CongratulatonManeger::TapToCloseGoLower() {
    CongratulatonGuiManager* gui = Gui();
    if (!gui || !gui->tapToClose) return;
    // Sets a fixed position instead of moving by an offset, so repeated calls do not push the
    // label further down.
    if (auto* rect = gui->tapToClose->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0, -300});
}

// Only reads state. The uncollected entry is the same list SavePending would write, so it can be
// compared with the stored value, and waiting counts the queued callbacks without the page on
// screen.
nlohmann::json CongratulatonManeger::DumpState() const {
    return {{"pageUp", PageUp()},
            {"state", static_cast<int>(_enumCongratulatonState)},
            {"questPrize", questPrize},
            {"shopCount", shopCount},
            {"coinValue", coinValue},
            {"waiting", waiting_.size()},
            {"uncollected", PendingRewards()}};
}
