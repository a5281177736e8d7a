/*
 * Keeps the diamond balance and the day on which a member last received diamonds, both as
 * class-level values. Add and Reduce change the balance in memory and refresh the top bar, and
 * SaveDiamondQuantity stores it together with the day. AddDailyDiamond pays a member at most once
 * per day number, then starts a routine that holds the collect effect back until the start pages
 * are gone. LoadDiamondQuantity has to run before a save, or the starting values 0 and -1 replace
 * the stored ones.
 */
#include "session/DiamondManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/SavedAmount.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "services/ConsentMenu.h"
#include "session/SplashManager.h"
#include "store/MemberShipManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {

engine::StaticReset reset([] {
    DiamondManager::ins = nullptr;
    DiamondManager::quantity = 0;
    // -1 lies before every real day number, so a member who was never paid passes the daily check.
    DiamondManager::lastGetDiamondTime = -1;
});

constexpr double kCollectPollSeconds = 0.5;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

bool Showing(const engine::Ref<engine::GameObject>& page) {
    return page && page->activeInHierarchy();
}

bool StartPagesShowing() {
    return (SplashManager::ins && Showing(SplashManager::ins->splashScreenPage)) ||
           Showing(ConsentMenu::staticMenu);
}

// "2026-01-15" for a day number since 2010-01-01.
nlohmann::json DayText(int day) {
    // Day 0 is 2010-01-01 and day 31 is 2010-02-01; a negative day means none and is dumped as
    // null.
    if (day < 0) return nullptr;
    // The cast to double comes before the multiplication, so the seconds are not computed in
    // integer range.
    const engine::SystemTime epoch =
        engine::FromUnixSeconds(static_cast<double>(engine::DaysFromCivil(2010, 1, 1) + day) * 24 * 60 * 60);
    return engine::ToIso8601(epoch).substr(0, 10);
}

}  // namespace

void DiamondManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void DiamondManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json DiamondManager::DumpState() const {
    return {{"quantity", quantity},
            {"lastGetDiamondTime", lastGetDiamondTime},
            {"lastGetDiamondDate", DayText(lastGetDiamondTime)}};
}

void DiamondManager::ShowBalance() {
    if (GameHudController::ins)
        GameHudController::ins->SetDiamondQuantityText(CommonFunctions::GetShowableCoinWithUnit(quantity));
}

void DiamondManager::Add(double amount) {
    // A negative amount is ignored, so Add cannot be used to spend.
    if (amount < 0) return;
    quantity += amount;
    ShowBalance();
}

void DiamondManager::Reduce(double amount) {
    // Spending the exact balance is allowed. When it falls short nothing is taken and the shop
    // opens, but the caller gets no result, so code that hands something out in return must
    // compare the balance first.
    if (quantity - amount < 0) {
        ShortOfDiamonds();
        return;
    }
    quantity -= amount;
    ShowBalance();
}

void DiamondManager::ShortOfDiamonds() {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(kShortMessage);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenDiamondShop(true);
}

void DiamondManager::GiveRewardMiniGame(double amount) {
    if (amount < 0) return;
    quantity += amount;
    // Unlike Add, this stores the new balance immediately.
    SavedAmount::Write(Key(ENUM_prefsKeys::DiamondQuantity), quantity);
    ShowBalance();
}

bool DiamondManager::HaveGemsToSpendForMiniGame(double amount) {
    return quantity - amount >= 0;
}

void DiamondManager::AddDailyDiamond() {
    // Read before the membership check, so that the stored day is also in memory for non-members
    // and a later save writes the same day back.
    lastGetDiamondTime = SavedAmount::ReadInt(Key(ENUM_prefsKeys::LastTime)).value_or(-1);
    if (!MemberShipManager::ins || MemberShipManager::ins->remainingTime <= 0) return;
    if (!TimeManager::ins) {
        engine::Debug::LogWarning("Member diamonds need the clock component");
        return;
    }
    const int today = TimeManager::ins->Today();
    // A stored day equal to or later than today pays nothing: with 5858 stored, day 5858 is
    // refused and 5859 is paid.
    if (lastGetDiamondTime >= today) return;
    Add(kMemberDailyDiamonds);
    // Updated together with the stored value, because SaveDiamondQuantity writes the day from
    // memory.
    lastGetDiamondTime = today;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastTime), lastGetDiamondTime);
    engine::Preferences::Save();
    StartCoroutine(ShowDiamondCollect());
}

// Pays without touching the member day, so the daily diamonds remain due.
void DiamondManager::AddFreeDiamond(int diamond) {
    Add(diamond);
    StartCoroutine(ShowDiamondCollect());
}

void DiamondManager::SetLastDiamondTime() {
    // Marks today as already paid without adding diamonds; the mark is stored by the next
    // SaveDiamondQuantity.
    if (TimeManager::ins) lastGetDiamondTime = TimeManager::ins->Today();
}

// Checks every half second while the splash or consent page is visible, so the effect does not
// play behind it.
engine::Routine DiamondManager::ShowDiamondCollect() {
    while (StartPagesShowing()) co_await engine::WaitForSeconds(kCollectPollSeconds);
    if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
}

// The member day is read with the balance so that a save before the daily check keeps it.
void DiamondManager::LoadDiamondQuantity() {
    const std::optional<double> saved = SavedAmount::Read(Key(ENUM_prefsKeys::DiamondQuantity));
    if (!saved) LogManager::Error("Diamond quantity is -1, resetting to 0");
    quantity = saved.value_or(0);
    // If no day is stored, the value already in memory is kept.
    lastGetDiamondTime = SavedAmount::ReadInt(Key(ENUM_prefsKeys::LastTime)).value_or(lastGetDiamondTime);
}

void DiamondManager::SaveDiamondQuantity() {
    SavedAmount::Write(Key(ENUM_prefsKeys::DiamondQuantity), quantity);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::LastTime), lastGetDiamondTime);
}
