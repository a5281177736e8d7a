/*
 * Runs a timer that flags when a promotion may drop, and beside it a reward check built on two
 * stored marks for each slot. Install sets the clicked mark and ClaimReward the rewarded one;
 * CheckForReward offers a slot that has the first without the second, shortly after start and on
 * each return to the app. The timer renews itself by starting a new Schedule at the end of each
 * round.
 */
#include "services/CrossSellingManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Links.h"
#include "services/ServicesSettings.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { CrossSellingManager::ins = nullptr; });

struct Slot {
    ENUM_prefsKeys clicked;
    ENUM_prefsKeys rewarded;
    int fromLevelIndex;
    // The congratulation page's record of the slot's reward.
    const char* opening;
};

// Looked up by slot number minus 1, so the order of the entries is fixed.
constexpr Slot kSlots[] = {
    {ENUM_prefsKeys::FirstCrossClicked, ENUM_prefsKeys::FirstCrossReward,
     CrossSellingManager::kFirstLevelIndex, "cross1"},
    {ENUM_prefsKeys::SecondCrossClicked, ENUM_prefsKeys::SecondCrossReward,
     CrossSellingManager::kSecondLevelIndex, "cross2"},
    {ENUM_prefsKeys::ThirdCrossClicked, ENUM_prefsKeys::ThirdCrossReward,
     CrossSellingManager::kSecondLevelIndex, "cross3"},
};

bool Yes(ENUM_prefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), 0) == 1;
}

// Without a level manager the index is 0, below each slot's starting level, so no slot is due.
int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// A click does not end the promotion; only the stored reward does.
bool Due(int slot) {
    const Slot& s = kSlots[slot - 1];
    return LevelIndex() >= s.fromLevelIndex && !Yes(s.rewarded);
}

bool InEventRace() {
    return GameManager::enumRaceType == ENUM_raceType::thunder;
}
}  // namespace

void CrossSellingManager::Awake() {
    // A second instance leaves here, before it can start a timer of its own.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    StartCoroutine(StartUp());
    if (carIcon && Yes(ENUM_prefsKeys::ThirdCrossReward)) carIcon->SetActive(false);
}

void CrossSellingManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CrossSellingManager::OnApplicationPause(bool paused) {
    if (!paused) CheckForReward();
}

bool CrossSellingManager::timeToFirstCrossSelling() const {
    return Due(1);
}

bool CrossSellingManager::timeToSecondCrossSelling() const {
    return Due(2);
}

bool CrossSellingManager::timeToThirdCrossSelling() const {
    return Due(3);
}

engine::Routine CrossSellingManager::StartUp() {
    co_await engine::WaitForSeconds(kStartUpSeconds);
    CheckForReward();
    StartCoroutine(Schedule(kFirstWaitSeconds));
}

void CrossSellingManager::StartAfterLevelUp(bool first) {
    if (!first) {
        // The running schedule must stop first, or two chains would flip turnFlag and raise the
        // drop flags side by side.
        StopAllCoroutines();
        turnFlag = true;
    }
    StartCoroutine(Schedule(kFirstWaitSeconds));
}

engine::Routine CrossSellingManager::Schedule(double waitSeconds) {
    // Leaving here ends the chain, since the restart at the bottom is not reached. It stays
    // stopped until something starts Schedule again.
    if (InEventRace() || LevelIndex() < kFirstLevelIndex) co_return;
    co_await engine::WaitForSecondsRealtime(waitSeconds);
    ++scheduleRounds_;
    timeToDropCrossSelling = true;
    const bool first = timeToFirstCrossSelling();
    const bool second = timeToSecondCrossSelling();
    // When both are due they alternate: turnFlag true picks slot 2 and turns false, so the next
    // such round picks slot 1.
    if (first && second) {
        secondCrossSelling = turnFlag;
        firstCrossSelling = !turnFlag;
        turnFlag = !turnFlag;
    } else if (first) {
        firstCrossSelling = true;
    } else if (second) {
        secondCrossSelling = true;
    } else {
        // Nothing is due, so the mark set above is taken back. The chain goes on, and a slot that
        // becomes due later is found in a following round.
        timeToDropCrossSelling = false;
    }
    // A fresh routine checks the race and the level again before it waits.
    StartCoroutine(Schedule(kWaitSeconds));
}

void CrossSellingManager::InstallFirstCross() {
    Install(1);
}

void CrossSellingManager::InstallSecondCross() {
    Install(2);
}

void CrossSellingManager::InstallThirdCross() {
    Install(3);
}

void CrossSellingManager::Install(int slot) {
    // The click is recorded before the store opens, because the player leaves the game at that
    // point.
    UplayerPrefs::SetInt(ToString(kSlots[slot - 1].clicked), 1);
    const ServicesSettings& settings = ServicesSettings::Current();
    // Slots 2 and 3 lead to the same store page, though their clicks and rewards are kept apart.
    const std::string& storeId = slot == 1 ? settings.firstCrossStoreId : settings.secondCrossStoreId;
    platform::Links::Current().Open("market://details?id=" + storeId);
}

void CrossSellingManager::CheckForReward() {
    if (InEventRace()) return;
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    CongratulatonManeger* page = CongratulatonManeger::ins;
    for (int slot = 1; slot <= 3; ++slot) {
        const Slot& s = kSlots[slot - 1];
        if (!Yes(s.clicked) || Yes(s.rewarded)) continue;
        // An offer still waiting on the page is not made again when the player leaves and returns
        // before claiming it.
        if (page && page->IsPending(s.opening)) continue;
        if (slot == 3 && carIcon) carIcon->SetActive(false);
        if (hub) {
            if (slot == 1) hub->CloseFirstCrossPage();
            if (slot == 2) hub->CloseSecondCrossPage();
            if (slot == 3) hub->CloseThirdCrossPage();
        }
        // Without the page the slot keeps its click and no reward mark, so a later check can still
        // offer it.
        if (!page) continue;
        if (slot == 1) page->FirstCrossCongratulation();
        if (slot == 2) page->SecondCrossCongratulation();
        if (slot == 3) page->ThirdCrossCongratulation();
    }
}

bool CrossSellingManager::ClaimReward(int slot) {
    // The range is tested first, so that a bad slot number never indexes the table. The mark is
    // stored before true is returned, and a second claim of the same slot gets false.
    if (slot < 1 || slot > 3 || Yes(kSlots[slot - 1].rewarded)) return false;
    UplayerPrefs::SetInt(ToString(kSlots[slot - 1].rewarded), 1);
    return true;
}

nlohmann::json CrossSellingManager::DumpState() const {
    nlohmann::json slots = nlohmann::json::array();
    for (const Slot& s : kSlots)
        slots.push_back({{"clicked", Yes(s.clicked)}, {"rewarded", Yes(s.rewarded)}});
    return {{"timeToDropCrossSelling", timeToDropCrossSelling},
            {"firstCrossSelling", firstCrossSelling},
            {"secondCrossSelling", secondCrossSelling},
            {"turnFlag", turnFlag},
            {"scheduleRounds", scheduleRounds_},
            {"slots", slots}};
}
