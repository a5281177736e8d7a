// The session controller's timed routines, calendar resets, forced rewards, version checks and
// scene changes.
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "backend/GooglePlayServiceManager.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "progression/EventGameManager.h"
#include "services/AppLovinAds.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/TouchController.h"

namespace {

// Hours left at or above this bound make HasReward drop the network time and ask the device clock
// instead.
constexpr int kNoNetworkTimeHours = 9999;
constexpr const char* kForcedRewardType = "1";

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// A stored int that does not parse counts as absent.
int SavedInt(ENUM_prefsKeys key, int absent) {
    const std::string name = Key(key);
    if (!UplayerPrefs::HasKey(name)) return absent;
    return PrefsNumberText::ParseInt(UplayerPrefs::GetString(name, "")).value_or(absent);
}

// Accepts a text only when the whole of it is one int: "12x", " 12", "+12", an empty text and a
// number too large for int all give nothing. A leading minus is read, so callers that need a
// positive number check the sign themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty()) return std::nullopt;
    return value;
}

// Builds the date without checking it; an impossible day passes through here, and ParseDate asks
// ok() for that reason.
std::chrono::year_month_day Civil(const GameManager::CalendarDate& date) {
    return {std::chrono::year(date.year), std::chrono::month(date.month), std::chrono::day(date.day)};
}

// Reads the date key, zeroes the sum when `passed` says its period is over, and stores today.
void CheckReset(ENUM_prefsKeys dateKey, ENUM_prefsKeys sumKey, const GameManager::CalendarDate& today,
                bool (*passed)(const GameManager::CalendarDate& last,
                               const GameManager::CalendarDate& today)) {
    // "-1" stands for a date that was never stored: the sum is left alone and the period starts
    // counting from today.
    const std::string stored = UplayerPrefs::GetString(Key(dateKey), "-1");
    if (stored != "-1") {
        if (const std::optional<GameManager::CalendarDate> last = GameManager::ParseDate(stored)) {
            if (passed(*last, today)) UplayerPrefs::SetString(Key(sumKey), "0");
        } else {
            LogManager::Warning("Stored " + Key(dateKey) + " \"" + stored +
                                "\" is not a date; replaced by today");
        }
    }
    // Today is stored on every check, not only after a reset, so the next check compares with the
    // last check and not with the start of the period. Checks on Tuesday and Thursday of one week
    // keep the weekly sum; one on the following Monday is compared with Thursday and clears it.
    UplayerPrefs::SetString(Key(dateKey), GameManager::DateText(today));
}

// "1.2.3" -> its first three parts; too few parts or a part that is no 16-bit number throws.
std::array<int16_t, 3> VersionParts(const std::string& version) {
    std::array<int16_t, 3> parts{};
    size_t from = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t dot = version.find('.', from);
        if (dot == std::string::npos && i + 1 < parts.size())
            throw std::invalid_argument("version \"" + version + "\" has fewer than three parts");
        // When no dot follows, dot is npos and the count is huge; substr cuts it down to the end
        // of the text, so the last part needs no case of its own.
        const std::string_view part = std::string_view(version).substr(from, dot - from);
        int16_t value = 0;
        // from_chars reports a value outside the 16-bit range as an error, so "1.40000.0" throws
        // rather than wrapping around.
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || last != part.data() + part.size())
            throw std::invalid_argument("version \"" + version + "\" has a part that is not a 16-bit number");
        parts[i] = value;
        from = dot == std::string::npos ? version.size() : dot + 1;
    }
    return parts;
}

}  // namespace

// ---- periodic save ----

engine::Routine GameManager::SaveDataPeriocdically() {
    // The wait comes first, so starting the routine never saves at once. Each run makes one save
    // and then starts its successor; returning early is what ends the chain.
    co_await engine::WaitForSeconds(kSavePeriodSeconds);
    // Leaving the mini-game reloads the scene, which starts the saves again.
    if (MiniGameManager::IsInMiniGame()) co_return;
    // Only every few periodic saves wait for the disk: a power cut loses at most those minutes.
    if (++periodicSaves_ % kSyncedPeriodicSaveEvery == 0) {
        SaveToPrefab();
    } else {
        // The object has to live across the save, so SaveToPrefab is called inside this block.
        // Moving the call below the brace would turn it into a synced save.
        const engine::PrefsUnsyncedCommits unsynced;
        SaveToPrefab();
    }
    // The count of saves is a member and not a local because each run is a new routine; a local
    // would start again at zero and the synced save would never come.
    StartCoroutine(SaveDataPeriocdically());
}

// ---- calendar resets ----

GameManager::CalendarDate GameManager::LocalToday() {
    // std::tm counts years from 1900 and months from 0, while CalendarDate holds the calendar's
    // own numbers.
    const std::tm local = engine::DeviceClock::LocalNow();
    return {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday)};
}

std::optional<GameManager::CalendarDate> GameManager::ParseDate(const std::string& text) {
    // The fixed length and dash positions make the substr calls below valid, and they refuse
    // unpadded dates such as "2024-1-5".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = WholeNumber(std::string_view(text).substr(0, 4));
    const std::optional<int> month = WholeNumber(std::string_view(text).substr(5, 2));
    const std::optional<int> day = WholeNumber(std::string_view(text).substr(8, 2));
    // Zero and negative parts are refused before the casts to unsigned, which would turn a
    // negative number into a huge one.
    if (!year || !month || !day || *month < 1 || *day < 1) return std::nullopt;
    CalendarDate date{*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)};
    // The calendar check knows month lengths and leap years: 2024-02-29 passes and 2023-02-29 does
    // not.
    if (!Civil(date).ok()) return std::nullopt;
    return date;
}

std::string GameManager::DateText(const CalendarDate& date) {
    char text[16];
    // The zero padding is required, since ParseDate reads back only the ten-character form.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", date.year, date.month, date.day);
    return text;
}

// Finds where week 1 starts relative to January 1 and counts whole weeks from there. For Friday
// 2021-01-01, offset is 3 and shifted is -3, so the answer is that of 2020-12-31: day 365 with
// offset -2 gives 367, and 367 / 7 + 1 = 53. Monday 2021-01-04 has shifted 0 and opens week 1.
int GameManager::WeekOfYear(const CalendarDate& date) {
    using namespace std::chrono;
    constexpr int kMonday = 1;
    constexpr int kFullDays = 4;
    const sys_days day{Civil(date)};
    const sys_days firstOfYear{year(date.year) / January / 1};
    const int dayOfYear = static_cast<int>((day - firstOfYear).count());
    const int dayOfWeek = static_cast<int>(std::chrono::weekday(day).c_encoding());
    // This can come out negative, as -2 for 2021-01-04, where Friday would be 5. Both are equal
    // modulo 7, and the + 14 below keeps the remainder from going negative.
    const int weekdayOfJan1 = dayOfWeek - dayOfYear % 7;
    int offset = (kMonday - weekdayOfJan1 + 14) % 7;
    // The offset is the number of days from January 1 to the first Monday. With four or more days
    // before that Monday, those days already form week 1, so its start moves back to the Monday
    // before: an offset of 5 becomes -2.
    if (offset != 0 && offset >= kFullDays) offset -= 7;
    const int shifted = dayOfYear - offset;
    if (shifted >= 0) return shifted / 7 + 1;
    // The first days of January belong to the previous year's last week.
    const year_month_day lastOfPrevious{firstOfYear - days(1)};
    // The call goes only one level deep: December 31 is at least day 364 and the offset at most 3,
    // so shifted is positive there.
    return WeekOfYear({static_cast<int>(lastOfPrevious.year()), static_cast<unsigned>(lastOfPrevious.month()),
                       static_cast<unsigned>(lastOfPrevious.day())});
}

// The date is read once and passed to all three checks, so midnight passing between them cannot
// make them disagree about today.
void GameManager::CheckLeaderboardResets() {
    const CalendarDate today = LocalToday();
    CheckDailyReset(today);
    CheckWeeklyReset(today);
    CheckMonthlyReset(today);
}

// Any other date counts as a new day, including an earlier one after the device date was set back.
void GameManager::CheckDailyReset(const CalendarDate& today) {
    CheckReset(ENUM_prefsKeys::DailyDateLeaderBoard, ENUM_prefsKeys::totalCoinQuantityDaily, today,
               [](const CalendarDate& last, const CalendarDate& now) { return last != now; });
}

void GameManager::CheckWeeklyReset(const CalendarDate& today) {
    CheckReset(ENUM_prefsKeys::WeeklyDateLeaderBoard, ENUM_prefsKeys::totalCoinQuantityWeekly, today,
               [](const CalendarDate& last, const CalendarDate& now) {
                   // Without the year, the same week number one year later would look like the
                   // same week. A change of year therefore resets the sum even inside a week:
                   // 2020-12-31 and 2021-01-01 both give week 53, yet the sum is cleared.
                   return last.year != now.year || WeekOfYear(last) != WeekOfYear(now);
               });
}

void GameManager::CheckMonthlyReset(const CalendarDate& today) {
    CheckReset(ENUM_prefsKeys::MonthlyDateLeaderBoard, ENUM_prefsKeys::totalCoinQuantityMonthly, today,
               [](const CalendarDate& last, const CalendarDate& now) {
                   // The year is compared as well, so a player who returns in the same month a
                   // year later starts from zero.
                   return last.year != now.year || last.month != now.month;
               });
}

// ---- forced rewards ----

std::vector<int> GameManager::ParseForceRewards(const std::string& stored) {
    // Pieces that are no positive int are dropped without an error. "50_sep_20_sep_" splits into
    // "50", "20" and an empty piece and gives {50, 20}; the markers "-1" and "0" give an empty
    // list.
    std::vector<int> rewards;
    const std::string_view separator = kForceRewardSeparator;
    size_t from = 0;
    while (from <= stored.size()) {
        const size_t at = stored.find(separator, from);
        const std::string_view piece =
            std::string_view(stored).substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (const std::optional<int> value = WholeNumber(piece); value && *value > 0)
            rewards.push_back(*value);
        if (at == std::string::npos) break;
        from = at + separator.size();
    }
    return rewards;
}

std::string GameManager::ForceRewardsText(const std::vector<int>& rewards) {
    // An empty list is stored as "0", which ParseForceRewards reads as no reward.
    if (rewards.empty()) return "0";
    std::string text;
    for (int reward : rewards) text += std::to_string(reward) + kForceRewardSeparator;
    return text;
}

// Runs for as long as the component's routines do, making one report per round. A reward that was
// refused or got no answer is still in the list and is tried again a minute later.
engine::Routine GameManager::ForceRewardHandler() {
    co_await engine::WaitForSeconds(kForceRewardFirstWaitSeconds);
    while (true) {
        ReportForceReward();
        co_await engine::WaitForSeconds(kForceRewardPeriodSeconds);
    }
}

// Until the diamond balance is loaded in this scene a grant could not be stored, so the rewards
// stay pending.
void GameManager::ReportForceReward() {
    const std::vector<int> rewards =
        ParseForceRewards(UplayerPrefs::GetString(Key(ENUM_prefsKeys::ForceReward), "-1"));
    if (rewards.empty() || !ServerApi::ins || !loaded_.contains("DiamondManager")) return;
    // One reward is reported at a time, from the end of the list; the next one waits for a later
    // round.
    const int reported = rewards.back();
    // The answer can arrive after this component is gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<GameManager> self(this);
    StartCoroutine(ServerApi::ins->ForceRewardReport(std::to_string(reported), kForcedRewardType,
                                                     [self, reported](bool accepted, const std::string&) {
                                                         if (self)
                                                             self->OnForceRewardReport(reported, accepted);
                                                     }));
}

// The answer works on the list as stored now, so entries added while the report was out stay.
// An accepted reward is paid and struck from the list in one step, before the page shows it:
// a quit before the page is confirmed neither loses it nor pays it twice, and a second answer
// for a reward already struck pays nothing.
void GameManager::OnForceRewardReport(int reported, bool accepted) {
    std::vector<int> rewards =
        ParseForceRewards(UplayerPrefs::GetString(Key(ENUM_prefsKeys::ForceReward), "-1"));
    bool pay = false;
    if (accepted) {
        // Strikes a single entry, the last one with that value, so equal rewards are paid one by
        // one: {50, 20, 50} with 50 accepted becomes {50, 20}.
        for (auto it = rewards.rbegin(); it != rewards.rend(); ++it) {
            if (*it != reported) continue;
            // A reverse iterator's base() points one element past the one it refers to; stepping
            // on once before taking base() gives the forward iterator to the same element.
            rewards.erase(std::next(it).base());
            pay = true;
            break;
        }
    }
    if (accepted && !pay) {
        LogManager::Warning("Forced reward " + std::to_string(reported) + " was paid already");
        return;
    }
    if (!accepted && rewards.empty()) return;
    // Reached after a refusal too, where nothing is struck and the list is only rewritten in its
    // parsed form.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::ForceReward), ForceRewardsText(rewards));
    if (!pay) return;
    DiamondManager::Add(reported);
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    // The commit comes after both the shortened list and the new balance. Saving between the two
    // could keep a paid reward in the list, or strike one whose diamonds were not stored.
    engine::Preferences::Save();
    StartCoroutine(GiveForceReward(reported));
}

// Only shows the reward. The diamonds were added before this started, so a wait cut short by a
// scene change costs the player the page and not the payment.
engine::Routine GameManager::GiveForceReward(int rewardDiamonds) {
    while (!TouchController::AllPagesDeactive()) co_await engine::NextFrame();
    if (CongratulatonManeger::ins) CongratulatonManeger::ins->ShowPaidDiamonds(rewardDiamonds);
}

// ---- asset unloader, user name, first vehicle level ----

engine::Routine GameManager::ResourceChecker() {
    while (true) {
        // Real time keeps the unloading going while game time is stopped or slowed.
        co_await engine::WaitForSecondsRealtime(kResourceCheckSeconds);
        engine::Resources::UnloadUnusedAssets();
    }
}

// The returned callback may be called more than once. The first call requests the player info
// whatever its argument, and each call with true starts a delayed save of its own.
std::function<void(bool)> GameManager::UserNameCallback() {
    // The flag is shared, so copies of the callback agree on which call was the first; a flag held
    // by value would count separately in each copy.
    auto firstCall = std::make_shared<bool>(true);
    engine::Ref<GameManager> self(this);
    return [self, firstCall](bool loaded) {
        if (!self) return;
        if (*firstCall) {
            *firstCall = false;
            if (ServerApi::ins) self->StartCoroutine(ServerApi::ins->GetPlayerInfoAndroid());
        }
        if (loaded) self->StartCoroutine(self->SaveGameData());
    };
}

engine::Routine GameManager::SaveGameData() {
    co_await engine::WaitForSeconds(kSaveGameDataDelaySeconds);
    // The race type and the manager are looked at after the wait, so the state at that moment
    // decides whether the save happens.
    if (GameManager::IsMainRace() && RestoreGameDataManager::ins) RestoreGameDataManager::ins->SaveGameData();
}

void GameManager::SetPlaneForEvent() {
    // The value is written only while none is stored, so later calls leave the first choice in
    // place. A stored value that does not parse counts as none and is replaced.
    if (SavedInt(ENUM_prefsKeys::LastFreePlaneForEvent, -1) != -1) return;
    const int level = CarRepository::lastFreeCar == -1 ? 0 : CarRepository::lastFreeCar;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastFreePlaneForEvent), level);
}

// ---- daily reward ----

bool GameManager::HasReward() const {
    // Unix seconds, past an int from 2038 on.
    const std::string claimKey = Key(ENUM_prefsKeys::DailyRewardsTime);
    const int64_t claimTime =
        UplayerPrefs::HasKey(claimKey)
            ? PrefsNumberText::ParseInt64(UplayerPrefs::GetString(claimKey, "")).value_or(-1)
            : -1;
    const int interval = DevelopmentManager::ins ? DevelopmentManager::ins->DailyRewardClaimTime : 0;
    // A reward is due once the interval has passed since the claim: claimed at 1700000000 with an
    // interval of 86400, it is due at 1700086400. With no claim stored the sum starts from -1,
    // which places the target near 1970 for ordinary intervals, long past.
    const double target = static_cast<double>(claimTime) + interval;
    TimeManager::TimeElement left = TimeManager::TimeStampToTimeElement(target);
    // Before network time is known its clock stands at the zero date, where every target lies
    // ages ahead; the device clock decides then.
    const bool noNetworkTime = WebRequest::ins && !WebRequest::ins->gotTime;
    if (noNetworkTime || left.hours >= kNoNetworkTimeHours)
        left = TimeManager::TimeStampToTimeElementOffline(target);
    return left.hours <= 0 && left.minutes <= 0 && left.seconds <= 0;
}

// Each condition must hold for the reward to be shown. A true answer also puts up the notification
// tag, so despite being const the call is not a plain query; use HasReward to ask without that
// effect.
bool GameManager::ShowDailyInStartup() const {
    const DevelopmentManager* dev = DevelopmentManager::ins;
    if (!dev || !dev->ActivateDailyReward) return false;
    if (LevelIndex() < dev->DailyRewardStartLevel) return false;
    if (!HasReward()) return false;
    if (SavedInt(ENUM_prefsKeys::UpdateGameInfoSet, -1) == -1) return false;
    if (!GameManager::IsMainRace()) return false;
    if (InGameNotification::ins) InGameNotification::ins->ShowDailyRewardTag();
    return true;
}

// ---- versions ----

bool GameManager::VersionForcedUpdate(const std::string& appVersion, const std::string& lastVersion) {
    // Equal texts are settled before parsing, so two identical texts never throw, even when they
    // are no valid version.
    if (appVersion == lastVersion) return false;
    const auto app = VersionParts(appVersion);
    const auto last = VersionParts(lastVersion);
    // The first part that differs decides, compared as a number: 1.9.0 is behind 1.10.0 because 9
    // < 10, though as text it would sort after it.
    for (size_t i = 0; i < app.size(); ++i) {
        if (app[i] < last[i]) return true;
        if (app[i] > last[i]) return false;
    }
    return false;
}

bool GameManager::VersionSpecificUpdate(const std::string& appVersion, const std::string& specificVersion) {
    if (appVersion == specificVersion) return true;
    // Comparing the parsed parts lets different spellings match, such as "1.02.3" and "1.2.3".
    return VersionParts(appVersion) == VersionParts(specificVersion);
}

// ---- scene changes ----

namespace {
// Asks the main scene's event manager once the scene has come.
engine::Routine CheckEventAfterLoad(double waitSeconds) {
    // The instance is read after the wait, so it is the one present in the newly loaded scene and
    // not the one from the scene being left.
    co_await engine::WaitForSecondsRealtime(waitSeconds);
    if (EventGameManager::ins) EventGameManager::ins->CheckExistEvent();
}
}  // namespace

engine::Routine GameManager::LoadToMain() {
    // Saved before the load starts, because the managers holding the state belong to the scene
    // that is about to end.
    SaveToPrefab();
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    engine::SceneManager::Get().LoadSceneAsync(kMainSceneBuildIndex);
    // This scene, and every routine of its objects, ends with the load: the wait runs on the API
    // client, which outlives it.
    if (ServerApi::ins) {
        ServerApi::ins->StartCoroutine(CheckEventAfterLoad(kReturnToMainWaitSeconds));
        co_return;
    }
    co_await CheckEventAfterLoad(kReturnToMainWaitSeconds);
}

void GameManager::ReturnToMain() {
    StartCoroutine(LoadToMain());
}

// Unlike LoadToMain and LoadEventScene, this reloads without saving. The banners are removed
// first, while the scene that shows them is still up.
void GameManager::RestartGame() {
    if (ServerApi::ins) ServerApi::ins->isRestoring = false;
    if (AppLovinAds::ins) {
        AppLovinAds::ins->DestroyAllBanners();
        AppLovinAds::ins->DestroyDuriRarPageBanner();
    }
    LoadMainScene();
}

void GameManager::LoadMainScene() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    // Reloads whichever scene is active; it does not look at kMainSceneBuildIndex, so called from
    // another scene it stays in that scene.
    scenes.LoadScene(scenes.GetActiveScene().buildIndex());
}

void GameManager::LoadEventScene() {
    SaveToPrefab();
    if (GooglePlayServiceManager::ins)
        GooglePlayServiceManager::ins->UnlockAchievement(eventSceneAchievementId, 100);
    engine::SceneManager::Get().LoadScene(kEventScene);
}

// Nothing is saved here; a caller whose state must persist calls SaveToPrefab first.
void GameManager::LoadSceneEvent() {
    engine::SceneManager::Get().LoadScene(kEventSceneAb);
}
