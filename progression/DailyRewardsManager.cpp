/*
 * Runs the daily reward page from the network time check to the payout. EnableDailyReward leads
 * through DailyRewardCall to OnNetworkTime, which draws the cached list and asks the server for a
 * fresh one; SetDailyRewardListUI stores the list it is given and starts the routine that builds
 * the cells. A claim fetches the time again, records the day, grants the rewards and goes back to
 * EnableDailyReward for the redraw. These steps share dailRewardResult, the stored item index and
 * the stored claim time: cells below the index are claimed, and the one at it counts down or can
 * be claimed.
 */
#include "progression/DailyRewardsManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "backend/ServerApi.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/RacePathManager.h"
#include "services/AppLovinAds.h"
#include "services/LocalNotificationManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/ENUM_RewardItems.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"

namespace {
engine::StaticReset reset([] {
    DailyRewardsManager::instance = nullptr;
    DailyRewardsManager::FirstTime = true;
});

using Json = nlohmann::json;

constexpr const char* kFirstKey = "DailyRewardsFirst";
constexpr const char* kItemKey = "DailyRewardsItem";
constexpr const char* kTimeKey = "DailyRewardsTime";
constexpr const char* kDataKey = "dailyRewardData";
constexpr const char* kDataTimeKey = "dailyRewardDataSetTime";
// Stands for no cached list; OnNetworkTime treats an empty text the same way.
constexpr const char* kNoCache = "-1";
constexpr int kDaysPerWeek = 7;
constexpr int kSmallFont = 60;
constexpr int kClaimFont = 80;
constexpr double kStarDelayMax = 4;

HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

void CloseLoading() {
    if (Hub()) Hub()->CloseLoadingPage();
}

bool Reachable() {
    return WebRequest::CheckInternetConnectivity();
}

// In seconds, 86400 when there is no DevelopmentManager to set another period.
int64_t ClaimPeriod() {
    return DevelopmentManager::ins ? DevelopmentManager::ins->DailyRewardClaimTime : 24 * 60 * 60;
}

bool WindowOpen() {
    return Hub() && Hub()->dailyRewardsWindow && Hub()->dailyRewardsWindow->activeInHierarchy();
}

void Message(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

std::string Two(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// A day may hold fewer rewards than its cell has slots, so a missing one comes back as a default
// reward instead of an access past the end.
ResulRewards RewardOf(const ResultDaily& day, size_t k) {
    return k < day.rewards.size() ? day.rewards[k] : ResulRewards{};
}
}  // namespace

void DailyRewardsManager::Awake() {
    if (!engine::ClaimFirstInstance(instance, this)) return;
    // The cached list counts only when its time is not -1, the value written by
    // ResetDailyRewardLocalData and by SetDailyRewardListUI when no claim time can be read. A
    // stored time of 0, as set on the first run, is enough to use it.
    if (UplayerPrefs::GetFloat(kDataTimeKey, -1) != -1)
        dailyRewardsListData = UplayerPrefs::GetString(kDataKey, kNoCache);
}

void DailyRewardsManager::Start() {
    if (instance != this) return;
    // Lets the first EnableDailyReward run without opening the loading page; that call clears the
    // flag, so later ones may open it.
    isDailyFromStart = true;
    FirstTime = true;
    EnableDailyReward();
}

void DailyRewardsManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

int64_t DailyRewardsManager::UnixTimestamp(engine::SystemTime time) const {
    using namespace std::chrono;
    // floor rounds towards the past for times before 1970 as well: half a second before the epoch
    // gives -1, where a plain cast would give 0.
    return floor<seconds>(time).time_since_epoch().count();
}

int64_t DailyRewardsManager::NetworkNow() const {
    // With 0 as the time, a first day that was never claimed has its target at 0 plus the period,
    // so the cell shows a countdown and not an open claim.
    if (!WebRequest::ins) return 0;
    return static_cast<int64_t>(WebRequest::ToUnixSeconds(WebRequest::ins->currentDate()));
}

// The time is kept as decimal text. The fallback covers a missing key and text that is not a
// number alike: callers pass 0 to mean never claimed and -1 to mean no time known.
int64_t DailyRewardsManager::StoredTime(int64_t fallback) {
    if (!UplayerPrefs::HasKey(kTimeKey)) return fallback;
    return PrefsNumberText::ParseInt64(UplayerPrefs::GetString(kTimeKey, "")).value_or(fallback);
}

// -1 means no item is stored, and SetCell then leaves the cells as they were created.
int DailyRewardsManager::StoredItem() {
    return UplayerPrefs::GetInt(kItemKey, -1);
}

// ---------------------------------------------------------------- pure rules

DailyRewardsManager::Countdown DailyRewardsManager::CountdownTo(int64_t now, int64_t target) {
    Countdown left;
    if (target <= now) return left;
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds. Hours are not carried into
    // days, so 90000 seconds give 25 hours.
    const int64_t seconds = target - now;
    left.H = seconds / 3600;
    left.M = static_cast<int>(seconds / 60 % 60);
    left.S = static_cast<int>(seconds % 60);
    return left;
}

// Takes one second off, borrowing from the next larger unit: 1:00:00 becomes 0:59:59. At zero it
// changes nothing, so the time cannot go negative.
void DailyRewardsManager::Tick(Countdown& time) {
    if (time.S > 0) {
        --time.S;
    } else if (time.M > 0) {
        --time.M;
        time.S = 59;
    } else if (time.H > 0) {
        --time.H;
        time.M = time.S = 59;
    }
}

std::string DailyRewardsManager::CountdownText(const Countdown& time) {
    return Two(time.H) + " : " + Two(time.M) + " : " + Two(time.S);
}

// For a between 0 and 1 the result is 1.4 * a - 0.2, which pushes rows away from the middle before
// clamping. Of 4 rows, row 1 has a = 0.75 and gives 0.85, row 2 stays at 0.5, and row 4 gives
// -0.2, clamped to 0. The total must be positive.
float DailyRewardsManager::SnapTarget(int index, int total) {
    const float a = 1.0f - static_cast<float>(index) / static_cast<float>(total);
    const float offset = a < 0 ? 0.2f : 0.2f - 0.4f * std::min(a, 1.0f);
    return std::clamp(a - offset, 0.0f, 1.0f);
}

std::string DailyRewardsManager::QuantityText(const ResulRewards& reward) {
    // Types 6 to 8 are paid from income and do not use their quantity, so no number is shown for
    // them.
    if (reward.type >= 6 && reward.type <= 8) return "";
    return std::to_string(reward.quantity);
}

bool DailyRewardsManager::SaneReward(const ResulRewards& reward) {
    // The type is checked first because it indexes kMaxQuantity. Types 6 to 8 return before that
    // lookup, whatever their quantity.
    if (reward.type < 1 || reward.type > 8) return false;
    if (reward.type >= 6) return true;
    return reward.quantity >= 1 && reward.quantity <= kMaxQuantity[reward.type - 1];
}

// Needs at least one full week. A day without rewards passes, but one bad reward in any day
// refuses the list.
bool DailyRewardsManager::SaneList(const DailRewardResult& list) {
    if (list.daily.size() < static_cast<size_t>(kDaysPerWeek)) return false;
    for (const ResultDaily& day : list.daily)
        for (const ResulRewards& reward : day.rewards)
            if (!SaneReward(reward)) return false;
    return true;
}

// Writes the days under the key "daily", the shape ListFromJson reads back, so the text can serve
// as the cache.
std::string DailyRewardsManager::ListToJson(const DailRewardResult& list) {
    Json days = Json::array();
    for (const ResultDaily& day : list.daily) {
        Json rewards = Json::array();
        for (const ResulRewards& reward : day.rewards)
            rewards.push_back({{"type", reward.type}, {"quantity", reward.quantity}});
        days.push_back({{"day", day.day}, {"rewards", rewards}});
    }
    return Json{{"daily", days}}.dump(4);
}

std::optional<DailRewardResult> DailyRewardsManager::ListFromJson(const std::string& text) {
    DailyRewardsUtilities reply;
    // The text is wrapped under "result" so that the reader of server replies can also read cached
    // and fallback lists. Malformed text does not throw here; parse returns a discarded value and
    // Fill judges what comes of it.
    if (!reply.Fill(Json{{"result", Json::parse(text, nullptr, false)}}.dump())) return std::nullopt;
    return reply.dailyRewardModel.result;
}

std::optional<DailRewardResult> DailyRewardsManager::LocalFallbackList() const {
    const std::optional<std::string> text = engine::Resources::LoadText(fallbackListPath);
    if (!text) return std::nullopt;
    const Json array = Json::parse(*text, nullptr, false);
    if (!array.is_array()) return std::nullopt;
    // The resource holds a bare array of days, so it is put under "daily" before the common reader
    // takes it.
    return ListFromJson(Json{{"daily", array}}.dump());
}

// ---------------------------------------------------------------- network-time check and list

void DailyRewardsManager::EnableDailyReward() {
    engine::SetShown(gameInfoFailedGo, false);
    if (!resultUILoeded && !isDailyFromStart && Hub()) Hub()->OpenLoadingPage(false);
    isDailyFromStart = false;
    StartCoroutine(DailyRewardCall());
}

engine::Routine DailyRewardsManager::DailyRewardCall() {
    if (!Reachable()) {
        if (netProblemPageText) netProblemPageText->text = "Please connect to internet and try again later!";
        engine::SetShown(netProblemPage, true);
        if (parentScroll) parentScroll->gameObject().SetActive(false);
        CloseLoading();
        co_return;
    }
    if (!WebRequest::ins) co_return;
    // The reply comes later, when this component may be gone, so the callback holds a Ref and
    // tests it instead of using a raw this.
    engine::Ref<DailyRewardsManager> self(this);
    WebRequest::ins->StartCoroutine(WebRequest::ins->GetText([self](bool ok) {
        if (self) self->OnNetworkTime(ok);
    }));
    co_await engine::NextFrame();
}

void DailyRewardsManager::OnNetworkTime(bool success) {
    if (!success) {
        if (netProblemPageText)
            netProblemPageText->text =
                "Please make sure your device time/date is correct and you have internet connectivity.";
        // The problem page is raised only while the rewards window is open, because this check
        // also runs from Start with the window possibly closed. The text is set either way.
        if (WindowOpen()) engine::SetShown(netProblemPage, true);
        if (parentScroll) parentScroll->gameObject().SetActive(false);
        CloseLoading();
        return;
    }
    LogManager::Log("NTP request callback succeeded");
    engine::SetShown(netProblemPage, false);
    if (parentScroll) parentScroll->gameObject().SetActive(true);
    if (!gameObject().activeInHierarchy() || (resultDataLoaded && resultUILoeded)) CloseLoading();
    if (DevelopmentManager::ins && DevelopmentManager::ins->ActivateDailyReward) {
        // The first run, or the first after a reset, starts at item 0 with claim time 0. The claim
        // target is then 0 plus the period, far in the past, so the first day can be claimed at
        // once.
        if (UplayerPrefs::GetInt(kFirstKey, 0) != 1) {
            UplayerPrefs::SetInt(kItemKey, 0);
            UplayerPrefs::SetString(kTimeKey, "0");
            UplayerPrefs::SetInt(kFirstKey, 1);
            UplayerPrefs::SetInt(kDataKey, -1);
        }
        // Draws the page from the cached list without waiting for the server. resultDataLoaded
        // stays as it was, so a list not yet fetched in this run is still requested below. After a
        // claim this is also what fills dailRewardResult again.
        if (!dailyRewardsListData.empty() && dailyRewardsListData != kNoCache) {
            if (std::optional<DailRewardResult> cached = ListFromJson(dailyRewardsListData);
                cached && SaneList(*cached)) {
                SetDailyRewardListUI(*cached);
                CloseLoading();
                FirstTime = false;
            }
        }
        if (!resultDataLoaded) {
            engine::Ref<DailyRewardsManager> self(this);
            if (ServerApi::ins)
                ServerApi::ins->StartCoroutine(ServerApi::ins->GetDailyRewardsList(
                    [self](std::shared_ptr<DailyRewardsUtilities> result) {
                        if (self) self->OnList(std::move(result));
                    }));
            else
                OnList(nullptr);
            // FirstTime is still set only when neither the cache nor OnList has supplied a list by
            // now; the window is then closed instead of being left waiting for the reply.
            if (FirstTime) FirstTimeFailRoutine();
            FirstTime = false;
        }
    }
    // A stored item past the end of the list goes back to the first day: with 14 days, item 14
    // becomes 0. The page routine waits for the end of the frame before it reads the item, so a
    // page started above sees the corrected value.
    if (dailRewardResult && dailRewardResult->daily.size() >= 2 &&
        StoredItem() >= static_cast<int>(dailRewardResult->daily.size()))
        UplayerPrefs::SetInt(kItemKey, 0);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->UpdateGameInfoMiddle());
}

void DailyRewardsManager::OnList(std::shared_ptr<DailyRewardsUtilities> result) {
    // A list with an unknown type or a quantity out of bounds is refused as a whole.
    if (result && !result->isError && result->dailyRewardModel.status == 200 &&
        SaneList(result->dailyRewardModel.result)) {
        resultDataLoaded = true;
        SetDailyRewardListUI(result->dailyRewardModel.result);
        engine::SetShown(gameInfoFailedGo, false);
        CloseLoading();
        FirstTime = false;
        return;
    }
    // A refused reply still counts as loaded and is not requested again until a reset. With no
    // result at all the flag stays false, and the next EnableDailyReward asks the server again.
    if (result) resultDataLoaded = true;
    if (std::optional<DailRewardResult> local = LocalFallbackList())
        SetDailyRewardListUI(*local);
    else
        LogManager::Error("daily-reward fallback list missing or unreadable");
    FirstTime = false;
}

void DailyRewardsManager::SetDailyRewardListUI(DailRewardResult rewards) {
    engine::SetShown(gameInfoFailedGo, false);
    dailyRewardsListData = ListToJson(rewards);
    UplayerPrefs::SetString(kDataKey, dailyRewardsListData);
    // A float cannot hold present-day seconds exactly. Awake only compares this value with -1, so
    // it must not be used for claim times.
    UplayerPrefs::SetFloat(kDataTimeKey, static_cast<float>(StoredTime(-1)));
    dailRewardResult = std::move(rewards);
    // The list has to be in dailRewardResult before this starts, since the routine reads it from
    // there. The handle is kept so that StopPageRoutines can end it.
    pageRoutines_.push_back(StartCoroutine(InitalDailyRewardPage()));
}

void DailyRewardsManager::FirstTimeFailRoutine() {
    FirstTime = false;
    CloseLoading();
    if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
    if (Hub()) Hub()->CloseDailyRewardsWindow();
}

// ---------------------------------------------------------------- claim

void DailyRewardsManager::OnClickedClaime(int dailyValue) {
    if (!Reachable()) {
        CloseLoading();
        Message("Please connect to The internet and try again later!");
        return;
    }
    if (!WebRequest::ins) return;
    engine::Ref<DailyRewardsManager> self(this);
    WebRequest::ins->StartCoroutine(WebRequest::ins->GetText([self, dailyValue](bool ok) {
        if (!self) return;
        if (!ok) return CloseLoading();
        // The same network time decides whether the claim is open and is stored as the claim time,
        // so the next period starts from the moment that was checked.
        const int64_t now = self->NetworkNow();
        if (!ClaimOpen(now, StoredTime(0), ClaimPeriod())) {
            Message("You are not allowed to claim this reward yet! Try again later!");
            return;
        }
        if (InGameNotification::ins) InGameNotification::ins->HideDailyRewardTag();
        self->dontTurnItOn = true;
        if (Hub()) Hub()->OpenLoadingPage(true);
        self->AddDataValueToGame(dailyValue, now);
        if (LocalNotificationManager::ins) LocalNotificationManager::ins->SetDaillyRewardNotification();
        // Redraws the page with the next item as the current one; the list comes back from the
        // cached text, as the claim has emptied dailRewardResult.
        self->EnableDailyReward();
    }));
}

void DailyRewardsManager::AddDataValueToGame(int day, int64_t now) {
    CloseLoading();
    if (Hub()) Hub()->CloseDailyRewardsWindow();
    // Days count from 1 here. A day outside the list, or a claim while no list is held, closes the
    // pages but records and grants nothing.
    if (!dailRewardResult || day < 1 || day > static_cast<int>(dailRewardResult->daily.size())) return;
    // This has to be a copy: the reset below destroys the list it comes from before the rewards
    // are granted.
    const ResultDaily rewards = dailRewardResult->daily[static_cast<size_t>(day - 1)];
    const int count = static_cast<int>(dailRewardResult->daily.size());
    // Recorded before anything is granted, on the network time the claim was checked with: a
    // time request failing after the grants can then never leave the day open for a second claim.
    UplayerPrefs::SetString(kTimeKey, PrefsNumberText::FormatInt64(now));
    // NextItem is given the zero-based index, so day 3 passes 2.
    UplayerPrefs::SetInt(kItemKey, NextItem(day - 1, count));
    // Until the list is read again, another claim stops at the check above.
    dailRewardResult.reset();
    if (!rewards.rewards.empty() && Hub()) Hub()->playAnimationReward = true;
    for (size_t k = 0; k < rewards.rewards.size(); ++k)
        GrantReward(rewards.rewards[k], k + 1 == rewards.rewards.size());
    ++claimsGranted_;
}

void DailyRewardsManager::GrantReward(const ResulRewards& reward, bool /*last*/) {
    if (!SaneReward(reward)) return;
    // Without a RacePathManager the income is 0, and the coin rewards then pay 0.
    const double income = RacePathManager::ins ? RacePathManager::ins->incomePerSec : 0;
    int icon = -1;
    // Coin rewards are reckoned now; the label that follows says what they paid.
    std::string caption;
    // The caption is made from the very amount that was added, so the label and the payment agree.
    // Other reward types leave it empty.
    const auto payCoins = [&caption](double coins) {
        CoinManager::Add(coins);
        caption = "+" + CommonFunctions::GetShowableCoinWithUnit(coins);
    };
    switch (reward.type) {
        case 1:
            if (EarningBoosterManager::ins)
                EarningBoosterManager::ins->BoostByLuckySpin(reward.quantity * 60, ENUM_RewardItems::bySpine,
                                                             false);
            icon = 1;
            break;
        case 2:
            if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->BoostSpeed2XByTime(reward.quantity * 60);
            icon = 0;
            break;
        case 3:
            if (BoxManager::ins)
                BoxManager::ins->MakingBonusBoxDailyReward(reward.quantity,
                                                           static_cast<int>(ENUM_boxMode::_ultimateBox), 0);
            icon = 3;
            break;
        case 4:
            DiamondManager::Add(reward.quantity);
            icon = 7;
            break;
        case 5:
            if (BoxManager::ins)
                BoxManager::ins->NewCarForDailyReward(
                    reward.quantity, static_cast<int>(ENUM_boxMode::_bonusBox), CarRepository::lastFreeCar);
            icon = 8;
            break;
        case 6:
            // Income per second times the seconds in 4 hours: an income of 10 pays 10 * 14400 =
            // 144000. Type 7 pays 24 hours of income, 864000 here, and type 8 pays 48 hours,
            // 1728000.
            payCoins(income * 4 * 3600);
            icon = 6;
            break;
        case 7:
            payCoins(income * 24 * 3600);
            icon = 4;
            break;
        case 8:
            payCoins(income * 24 * 2 * 3600);
            icon = 5;
            break;
        default:
            return;
    }
    if (BoxManager::ins) BoxManager::ins->PlayAnimaitionAndSoundAfterBonusBox(icon, caption);
}

void DailyRewardsManager::ResetDailyRewardLocalData() {
    // The member text is cleared along with the stored one, as OnNetworkTime draws from the member
    // and would otherwise bring the old list back.
    dailyRewardsListData.clear();
    resultUILoeded = false;
    resultDataLoaded = false;
    UplayerPrefs::SetString(kDataKey, "");
    UplayerPrefs::SetFloat(kDataTimeKey, -1);
    UplayerPrefs::SetString(kTimeKey, "-1");
    UplayerPrefs::SetString("Token", "-1");
    UplayerPrefs::DeleteByKey("Token");
    UplayerPrefs::SetInt(kItemKey, -1);
    // Anything but 1 makes the next successful time check set up the first day again.
    UplayerPrefs::SetInt(kFirstKey, -1);
}

// ---------------------------------------------------------------- page

void DailyRewardsManager::StopPageRoutines() {
    for (const engine::RoutineHandle& handle : pageRoutines_) StopCoroutine(handle);
    pageRoutines_.clear();
    if (snapRoutine_) StopCoroutine(*snapRoutine_);
    snapRoutine_.reset();
}

// The routines have to stop together with the lists being emptied: a countdown left running would
// index listOfElement, which no longer holds its cell.
void DailyRewardsManager::ClearPage() {
    for (engine::GameObject* row : listOfWeekItem) engine::GameObject::Destroy(row);
    listOfWeekItem.clear();
    listOfElement.clear();
    rowIndex.clear();
    engine::SetShown(gameInfoFailedGo, false);
    CloseLoading();
    StopPageRoutines();
}

engine::Routine DailyRewardsManager::InitalDailyRewardPage() {
    co_await engine::WaitForEndOfFrame();
    // A claim may have emptied the list during the wait. There is nothing to draw then, and the
    // page still counts as built.
    if (!dailRewardResult) {
        engine::SetShown(gameInfoFailedGo, false);
        resultUILoeded = true;
        co_return;
    }
    // This call stops the routines in pageRoutines_, and the handle of this very routine is among
    // them. Keep co_await out of the code below it, since a stopped routine may not be resumed.
    CreateElementOfDaily();
    const auto picture = [this](const ResulRewards& reward) {
        // max keeps a type of 0 or below from becoming a huge index after the cast; such a type
        // uses entry 0. A type past the end of the list gives an empty picture name.
        const size_t index = static_cast<size_t>(std::max(reward.type - 1, 0));
        return index < spriteOfDailyRewardTypes.size() ? spriteOfDailyRewardTypes[index] : std::string();
    };
    const auto label = [this](const ResulRewards& reward) {
        const size_t index = static_cast<size_t>(std::max(reward.type - 1, 0));
        const std::string what = index < description.size() && SaneReward(reward) ? description[index] : "";
        return QuantityText(reward) + " " + what;
    };
    for (size_t i = 0; i < listOfElement.size(); ++i) {
        // The index is in range because cells are made for whole weeks only, so there are never
        // more cells than days.
        const ResultDaily& day = dailRewardResult->daily[i];
        // Indexes 6, 13 and so on are the seventh days, which use the large cell with three reward
        // slots.
        if ((i + 1) % kDaysPerWeek != 0) {
            auto* cell = listOfElement[i]->GetComponent<DailyRewardSixthDayItemModel>();
            if (!cell) continue;
            if (cell->imagePrize) cell->imagePrize->SetSprite(picture(RewardOf(day, 0)));
            if (cell->descriptionText) cell->descriptionText->text = label(RewardOf(day, 0));
        } else {
            auto* cell = listOfElement[i]->GetComponent<DailyRewardSeventhDayItemModel>();
            if (!cell) continue;
            for (size_t k = 0; k < 3; ++k) {
                if (k < cell->imagePrize.size() && cell->imagePrize[k])
                    cell->imagePrize[k]->SetSprite(picture(RewardOf(day, k)));
                if (k < cell->descriptionText.size() && cell->descriptionText[k])
                    cell->descriptionText[k]->text = label(RewardOf(day, k));
            }
        }
        SetCell(static_cast<int>(i));
    }
    // SetCell has set indexToSnap to the row of the current day in the loop above, so the scroll
    // must come after it.
    SnapToValue(indexToSnap, kScrollRows);
    CloseLoading();
    resultUILoeded = true;
}

void DailyRewardsManager::CreateElementOfDaily() {
    // Read once per build, so that the cells and DumpState are judged against the same item even
    // if the stored one changes later.
    latestDailyReward = StoredItem();
    ClearPage();
    if (!dailRewardResult || !rewardWeekItem || !rewardWeekParent) return;
    // Integer division: 14 days make 2 weeks, and days beyond the last full week get no cell.
    const size_t weeks = dailRewardResult->daily.size() / kDaysPerWeek;
    int row = 0;
    for (size_t w = 1; w <= weeks; ++w) {
        engine::GameObject* week = engine::GameObject::Instantiate(rewardWeekItem, rewardWeekParent);
        week->SetName("Week" + std::to_string(w));
        week->SetActive(true);
        auto* item = week->GetComponent<DailyRewardItem>();
        if (!item) continue;
        if (item->weekTextNumber) item->weekTextNumber->text = "Week " + std::to_string(w);
        for (int j = 1; j <= 6; ++j) {
            engine::GameObject* cell =
                engine::GameObject::Instantiate(item->sixthDayItem, item->dailyRewardSixItemParent);
            cell->SetName("Day" + std::to_string(j));
            if (auto* model = cell->GetComponent<DailyRewardSixthDayItemModel>(); model && model->daysText)
                model->daysText->text = "Day " + std::to_string(j);
            cell->SetActive(true);
            listOfElement.push_back(cell);
            // Six small cells fill two rows of three and the seventh day has a row of its own.
            // Week 1 gets rows 1, 1, 1, 2, 2, 2, 3 and week 2 goes on with 4. rowIndex must grow
            // in step with listOfElement, because SetCell reads both with one index.
            if (j == 1 || j == 4) ++row;
            rowIndex.push_back(row);
        }
        // The large cell is part of the week object and is not instantiated. Large cells are later
        // found by index modulo 7, which relies on each week adding exactly seven elements.
        if (item->seventhDayItem) {
            item->seventhDayItem->gameObject().SetActive(true);
            if (item->seventhDayItem->daysText) item->seventhDayItem->daysText->text = "Day 7";
            listOfElement.push_back(&item->seventhDayItem->gameObject());
            rowIndex.push_back(++row);
        }
        listOfWeekItem.push_back(week);
    }
}

// Puts one cell into its state relative to the current item L. With L = 2, cells 0 and 1 become
// claimed, cell 2 gets the countdown or the claim button, and later cells are left untouched. It
// runs for each cell during the build and again when a countdown ends.
void DailyRewardsManager::SetCell(int i) {
    const bool large = (i + 1) % kDaysPerWeek == 0;
    engine::GameObject* object = listOfElement[static_cast<size_t>(i)];
    auto* small = large ? nullptr : object->GetComponent<DailyRewardSixthDayItemModel>();
    auto* big = large ? object->GetComponent<DailyRewardSeventhDayItemModel>() : nullptr;
    if (!small && !big) return;
    engine::Button* button = small ? small->claimButton : big->claimButton;
    engine::Text* claim = small ? small->claimText : big->claimText;
    engine::Image* status = small ? small->status : big->status;
    engine::GameObject* dark = small ? small->dailyClaimedDarkImage : big->dailyClaimedDarkImage;
    const int L = latestDailyReward;
    if (L < 0 || i > L) return;
    if (i < L) {
        if (button) button->SetInteractable(false);
        engine::SetShown(dark, true);
        if (status) {
            status->gameObject().SetActive(true);
            status->SetSprite(spriteDailyRewardStatus);
        }
        if (claim) claim->gameObject().SetActive(false);
        if (small && small->StarPart) {
            static std::mt19937 random{std::random_device{}()};
            // Each star gets its own delay between 0 and 4 seconds and stays hidden until then.
            const double delay = std::uniform_real_distribution<double>(0, kStarDelayMax)(random);
            engine::GameObject* star = small->StarPart;
            star->SetActive(false);
            engine::Ref<engine::GameObject> starRef(star);
            // The star and the delay are passed as parameters because a coroutine copies those
            // into its own frame. Captures would live in the temporary lambda, which is gone
            // before the wait ends.
            pageRoutines_.push_back(
                StartCoroutine([](engine::Ref<engine::GameObject> s, double d) -> engine::Routine {
                    co_await engine::WaitForSeconds(d);
                    if (s) s->SetActive(true);
                }(starRef, delay)));
        }
        return;
    }
    // The current day opens one period after the last claim. A stored time of 0 puts that moment
    // in the past, so no countdown runs.
    remainingTime = CountdownTo(NetworkNow(), StoredTime(0) + ClaimPeriod());
    if (button) button->gameObject().SetActive(true);
    if (status) status->gameObject().SetActive(false);
    if (remainingTime.Running()) {
        if (button) button->SetInteractable(false);
        if (claim) {
            claim->gameObject().SetActive(true);
            claim->fontSize = claim->resizeTextMaxSize = kSmallFont;
            claim->text = CountdownText(remainingTime);
        }
        pageRoutines_.push_back(StartCoroutine(SetTimerText(i)));
    } else {
        if (claim) {
            claim->fontSize = claim->resizeTextMaxSize = kClaimFont;
            claim->gameObject().SetActive(true);
            claim->text = "Claim";
        }
        if (button) {
            button->SetInteractable(true);
            // The cell can be set more than once, and leftover listeners would start several
            // claims from one click.
            button->onClick.RemoveAllListeners();
            engine::Ref<DailyRewardsManager> self(this);
            button->onClick.AddListener([self, large] {
                if (!self) return;
                if (!large) self->sevethDayCount = 0;
                // The item is read at the time of the click; it counts from 0 while claims count
                // days from 1.
                self->OnClickedClaime(StoredItem() + 1);
                if (large) self->sevethDayCount = 3;
            });
        }
        engine::SetShown(small ? small->boarder : big->boarder, true);
        if (small) engine::SetShown(small->backLight, true);
    }
    // Reached only for the current day, as the claimed and later cells have returned above.
    indexToSnap = rowIndex[static_cast<size_t>(i)];
}

engine::Routine DailyRewardsManager::SetTimerText(int i) {
    while (true) {
        // At zero SetCell works the remaining time out again from the network clock. It shows the
        // claim button, or starts a new countdown if the local one ran ahead. This routine ends
        // here, so that two of them do not take seconds off the shared remainingTime.
        if (!remainingTime.Running()) {
            SetCell(i);
            co_return;
        }
        Tick(remainingTime);
        timeCount = CountdownText(remainingTime);
        engine::GameObject* object = listOfElement[static_cast<size_t>(i)];
        engine::Text* claim = nullptr;
        if (auto* small = object->GetComponent<DailyRewardSixthDayItemModel>()) claim = small->claimText;
        if (auto* big = object->GetComponent<DailyRewardSeventhDayItemModel>()) claim = big->claimText;
        if (claim) claim->text = timeCount;
        co_await engine::WaitForSeconds(1);
    }
}

void DailyRewardsManager::SnapToValue(int index, int total) {
    const float a = 1.0f - static_cast<float>(index) / static_cast<float>(total);
    yOffset = a < 0 ? 0.2f : 0.2f - 0.4f * std::min(a, 1.0f);
    valueToSnap = SnapTarget(index, total);
    // An earlier scroll is stopped first, otherwise two loops would move the page at once, perhaps
    // in opposite directions.
    if (snapRoutine_) StopCoroutine(*snapRoutine_);
    snapRoutine_ = StartCoroutine(_SnapToValue());
}

engine::Routine DailyRewardsManager::_SnapToValue() {
    co_await engine::WaitForSeconds(0.2);
    if (!parentScroll) co_return;
    // Targets near the top go straight to it: row 1 of 4 gives 0.85 and jumps to 1, while row 2 at
    // 0.5 is scrolled to.
    if (valueToSnap > 0.8f) {
        parentScroll->SetVerticalNormalizedPosition(1);
        co_return;
    }
    // The direction is fixed before the loop, so the scroll ends at the first crossing and does
    // not swing back. The last step can pass the target by up to one frame's movement.
    const bool up = parentScroll->verticalNormalizedPosition() < valueToSnap;
    while (up ? parentScroll->verticalNormalizedPosition() < valueToSnap
              : parentScroll->verticalNormalizedPosition() > valueToSnap) {
        const float step = scrollSpeed * static_cast<float>(engine::Time::deltaTime);
        parentScroll->SetVerticalNormalizedPosition(parentScroll->verticalNormalizedPosition() +
                                                    (up ? step : -step));
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- state

nlohmann::json DailyRewardsManager::DumpState() const {
    Json cells = Json::array();
    for (size_t i = 0; i < listOfElement.size(); ++i) {
        // The states follow the rules of SetCell, with the item taken when the page was built. At
        // L = 1 the dump starts with claimed, then countdown or claimable, then plain.
        const int L = latestDailyReward;
        const char* state = L < 0 || static_cast<int>(i) > L ? "plain"
                            : static_cast<int>(i) < L        ? "claimed"
                            : remainingTime.Running()        ? "countdown"
                                                             : "claimable";
        cells.push_back(state);
    }
    const int64_t time = StoredTime(-1);
    // A claim time above 0 is written as an ISO date, while 0 and -1 stay plain numbers, so a day
    // never claimed does not appear as a date in 1970.
    return {{"DailyRewardsItem", StoredItem()},
            {"DailyRewardsTime", time > 0
                                     ? engine::ToIso8601(std::chrono::sys_seconds{std::chrono::seconds{time}})
                                     : std::to_string(time)},
            {"days", dailRewardResult ? dailRewardResult->daily.size() : 0},
            {"weeks", listOfWeekItem.size()},
            {"cells", cells},
            {"countdown", CountdownText(remainingTime)},
            {"resultDataLoaded", resultDataLoaded},
            {"resultUILoeded", resultUILoeded},
            {"claimsGranted", claimsGranted_},
            {"dontTurnItOn", dontTurnItOn},
            {"sevethDayCount", sevethDayCount}};
}
