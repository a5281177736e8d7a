/*
 * Queues level-up pages so that they open one at a time and in order, and records which rewards
 * each still owes. ShowLevelUpPage adds a level to both lists and starts a polling coroutine for
 * it; the coroutine opens the page once that level is at the front and no other page is in the
 * way. DiamondsPaid and then CoinsPaid move the level through the unpaid list, independently of
 * the queue. UnpaidText and ParseUnpaid convert that list to and from saved text, from which
 * SettleUnpaidPages resumes at start.
 */
#include "session/UIPagePriorityManager.h"

#include <charconv>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/ParkingLotManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/LevelRepository.h"
#include "ui/HudEvenetHandler.h"
#include "ui/LevelUpSoundFxController.h"

namespace {
engine::StaticReset reset([] { UIPagePriorityManager::ins = nullptr; });

constexpr double kPageCheckSeconds = 0.01;
}  // namespace

void UIPagePriorityManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UIPagePriorityManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UIPagePriorityManager::ShowLevelUpPage(int level) {
    pendingLevels_.push_back(level);
    unpaid_.push_back({level, false});
    StartCoroutine(LevelUpPageCheck(level));
    if (ParkingLotManager::ins) ParkingLotManager::ins->DeleteSlotBoarders();
}

void UIPagePriorityManager::ShowUnlockedPage(int carIndex) {
    isUnlockedCar = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenUnlockCarPage(carIndex);
    if (ParkingLotManager::ins) ParkingLotManager::ins->DeleteSlotBoarders();
}

// Each run checks once and, if it must wait, starts a fresh coroutine for the same level. When
// OnDisable has emptied the queue, no level is at the front any more and a check still running
// cannot open its page.
engine::Routine UIPagePriorityManager::LevelUpPageCheck(int level) {
    co_await engine::WaitForSeconds(kPageCheckSeconds);
    if (!MayOpenLevelUpPage(level)) {
        StartCoroutine(LevelUpPageCheck(level));
        co_return;
    }
    pendingLevels_.pop_front();
    // Blocks the other waiting levels until SetDeactiveLevelUpState clears it, even when there is
    // no HUD to report an open page.
    isLevelUp = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLevelUpPage(level);
    if (LevelUpSoundFxController::ins) LevelUpSoundFxController::ins->playSoundFx();
}

bool UIPagePriorityManager::MayOpenLevelUpPage(int level) const {
    if (pendingLevels_.empty() || pendingLevels_.front() != level) return false;
    if (isLevelUp) return false;
    const HudEvenetHandler* hud = HudEvenetHandler::ins;
    return !hud || (!hud->CurUnlockedPageIsOpen && !hud->levelUpPageIsOpen);
}

// Marks one entry per call, the oldest still unmarked, so a level listed twice needs two calls.
void UIPagePriorityManager::DiamondsPaid(int level) {
    for (UnpaidPage& page : unpaid_) {
        if (page.level == level && !page.diamondsPaid) {
            page.diamondsPaid = true;
            return;
        }
    }
}

void UIPagePriorityManager::CoinsPaid(int level) {
    for (auto it = unpaid_.begin(); it != unpaid_.end(); ++it) {
        // Only an entry whose diamonds are already marked is removed, so DiamondsPaid has to come
        // first; in the other order the entry stays in the list.
        if (it->level == level && it->diamondsPaid) {
            unpaid_.erase(it);
            return;
        }
    }
}

std::string UIPagePriorityManager::UnpaidText(const std::vector<UnpaidPage>& pages) {
    std::string text;
    for (const UnpaidPage& page : pages) {
        if (!text.empty()) text += ',';
        text += std::to_string(page.level);
        if (page.diamondsPaid) text += 'c';
    }
    return text;
}

std::vector<UIPagePriorityManager::UnpaidPage> UIPagePriorityManager::ParseUnpaid(const std::string& text) {
    std::vector<UnpaidPage> pages;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view entry(text.data() + start, end - start);
        UnpaidPage page;
        if (!entry.empty() && entry.back() == 'c') {
            page.diamondsPaid = true;
            entry.remove_suffix(1);
        }
        const auto [last, error] = std::from_chars(entry.data(), entry.data() + entry.size(), page.level);
        // The number must fill the whole entry, so "7x" and an empty entry between two commas are
        // dropped, as are levels below 2. For "6c" the suffix was cut off first and only "6" is
        // parsed.
        if (error == std::errc() && last == entry.data() + entry.size() && !entry.empty() && page.level >= 2)
            pages.push_back(page);
        start = end + 1;
    }
    return pages;
}

std::string UIPagePriorityManager::UnpaidKey() {
    return GameManager::IsMainRace() ? "levelUpPagesUnpaid" : "levelUpPagesUnpaid_e";
}

// With "5,6c" saved and level 6 reached, page 5 is queued again and enters the unpaid list anew,
// while level 6 gets its coins at once and does not return to the list. The loop walks a parsed
// copy, so ShowLevelUpPage may add to unpaid_ meanwhile.
void UIPagePriorityManager::SettleUnpaidPages(int level) {
    for (const UnpaidPage& page : ParseUnpaid(UplayerPrefs::GetString(UnpaidKey(), ""))) {
        if (page.level > level) continue;
        if (!page.diamondsPaid) {
            ShowLevelUpPage(page.level);
            continue;
        }
        if (LevelRepository::ins)
            CoinManager::Add(LevelRepository::ins->GetLevelByIndex(page.level).reward_coin);
    }
}

nlohmann::json UIPagePriorityManager::DumpState() const {
    nlohmann::json unpaid = nlohmann::json::array();
    for (const UnpaidPage& page : unpaid_)
        unpaid.push_back({{"level", page.level}, {"diamondsPaid", page.diamondsPaid}});
    return {{"isLevelUp", isLevelUp},
            {"isUnlockedCar", isUnlockedCar},
            {"pendingLevels", pendingLevels_},
            {"unpaidPages", unpaid}};
}
