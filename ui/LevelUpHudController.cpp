/*
 * Fills the level-up page and later pays what it showed. SetLevelUpPage stores the amounts and the
 * level in fields, shows the icons that apply and, in the main race, has SetNavigationSlider lay
 * out the milestone bar through PlaceMarker. GetReward copies those fields when it starts, so it
 * must run after a fill; it pays diamonds before coins and reports each step to
 * UIPagePriorityManager. LevelRepository must exist before a fill, as it is used untested.
 */
#include "ui/LevelUpHudController.h"

#include <exception>
#include <string>

#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Image.h"
#include "foundations/CommonFunctions.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/UIPagePriorityManager.h"
#include "ui/EventHandleManager.h"
#include "ui/ParticleManager.h"

namespace {

engine::StaticReset reset([] { LevelUpHudController::ins = nullptr; });

void SetAmount(engine::GameObject* icon, const std::string& text) {
    if (!icon) return;
    if (auto* label = icon->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

void LevelUpHudController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LevelUpHudController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelUpHudController::OnDisable() {
    if (circleParticle) engine::GameObject::Destroy(circleParticle.get());
    // Cleared so that the next fill does not destroy the star a second time.
    circleParticle = {};
}

void LevelUpHudController::SetLevelUpPage(int level) {
    const STRUCT_level row = LevelRepository::ins->GetLevelByIndex(level);
    for (engine::GameObject* icon :
         {diamondIcon.get(), coinIcon.get(), parkingIcon.get(), raceLineIcon.get()})
        engine::SetShown(icon, false);
    diamaontCount = row.reward_diamond;
    coinCount = row.reward_coin;
    pageLevel = level;
    if (row.reward_diamond > 0) {
        engine::SetShown(diamondIcon.get(), true);
        SetAmount(diamondIcon.get(), "+" + std::to_string(row.reward_diamond));
    }
    if (row.reward_coin > 0) {
        engine::SetShown(coinIcon.get(), true);
        SetAmount(coinIcon.get(), CommonFunctions::GetShowableCoinWithUnit(row.reward_coin));
    }
    // Slots are weighed against the level: 6 slots show the icon at level 3 (6 - 3 = 3) but not at
    // level 4 (6 - 4 = 2).
    if (row.parking_slots - level > 2) engine::SetShown(parkingIcon.get(), true);
    if (row.signs - level > 0) engine::SetShown(raceLineIcon.get(), true);
    if (GameManager::IsMainRace()) SetNavigationSlider(level);
    if (levelText) levelText->text = std::to_string(level);
}

void LevelUpHudController::SetNavigationSlider(int level) {
    // A refill keeps no star from the level shown before.
    if (circleParticle) engine::GameObject::Destroy(circleParticle.get());
    circleParticle = {};
    const std::vector<int>& m = startSliderPoint;
    // Finds the stretch whose start lies below the level and whose end is at or above it. With
    // milestones 1, 10, 20, level 10 falls in 1 to 10 and level 11 in 10 to 20; levels 1 and 21
    // fall in none and hide the panel, as does a list of fewer than two.
    size_t i = 0;
    while (i + 1 < m.size() && !(m[i] < level && level <= m[i + 1])) ++i;
    if (i + 1 >= m.size()) {
        if (diamondPanel) diamondPanel->gameObject().SetActive(false);
        return;
    }
    if (diamondPanel) diamondPanel->gameObject().SetActive(true);
    if (levelSlider) {
        levelSlider->SetMinValue(static_cast<float>(m[i]));
        levelSlider->SetMaxValue(static_cast<float>(m[i + 1]));
    }
    if (startPointText) startPointText->text = "lv." + std::to_string(m[i]);
    // Markers follow the player's own level; the page's level stands in only without a level
    // manager.
    const int currentLevel = LevelManager::ins ? LevelManager::ins->currentLevel.index : level;
    size_t next = 0;
    for (int b = m[i] + 1; b <= m[i + 1]; ++b) {
        if (LevelRepository::ins->GetDiamondLevelByIndex(b) <= 0) continue;
        // The scene holds a marker for every diamond level of a stretch.
        if (next >= diamond.size() || !diamond[next]) break;
        PlaceMarker(*diamond[next++], b, m[i], m[i + 1], currentLevel);
    }
    // Set after the range, so the value is not held to the limits of the stretch shown before.
    if (levelSlider) levelSlider->SetValue(static_cast<float>(level));
}

void LevelUpHudController::PlaceMarker(engine::GameObject& marker, int level, int from, int to,
                                       int currentLevel) {
    const float width = diamondPanel ? diamondPanel->rect().width : 0;
    if (auto* rect = marker.GetComponent<engine::RectTransform>()) {
        engine::Vector2 at = rect->anchoredPosition();
        // The caller's stretch has its end above its start, so this never divides by zero: width
        // 300, stretch 10 to 20 and level 15 give 300 / 10 * 5 = 150.
        at.x = width / static_cast<float>(to - from) * static_cast<float>(level - from);
        rect->SetAnchoredPosition(at);
    }
    if (auto* label = marker.GetComponentInChildren<engine::Text>(true))
        label->text = "lv." + std::to_string(level);
    auto* image = marker.GetComponent<engine::Image>();
    engine::GameObject* done = marker.childCount() > 1 ? marker.GetChild(1) : nullptr;
    const bool passed = level < currentLevel;
    if (image) image->color = passed ? kPassedMarker : engine::Color::White();
    if (done) done->SetActive(passed);
    // The star goes on the marker of the current level alone, so one fill makes at most one.
    if (passed || level != currentLevel || !ParticleManager::ins || !ParticleManager::ins->circleStarParticle)
        return;
    circleParticle = engine::GameObject::Instantiate(ParticleManager::ins->circleStarParticle, &marker);
}

engine::Routine LevelUpHudController::GetReward() {
    // A later page may be filled while this one still pays.
    const int diamonds = diamaontCount;
    const double coins = coinCount;
    const int level = pageLevel;
    if (diamonds > 0) {
        try {
            // Added before the effect: if adding throws, the effect is skipped, and the coins
            // below are still paid.
            DiamondManager::Add(diamonds);
            if (ParticleManager::ins) ParticleManager::ins->CollectDiamonds();
        } catch (const std::exception&) {
        }
    }
    // Reported even when there were no diamonds or adding them failed.
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->DiamondsPaid(level);
    if (diamonds > 0) co_await engine::WaitForSeconds(kCoinsAfterDiamondsSeconds);
    if (coins > 0) {
        try {
            CoinManager::Add(coins);
            if (ParticleManager::ins) ParticleManager::ins->CollectCoins(ParticleManager::centerPos);
        } catch (const std::exception&) {
        }
    }
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->CoinsPaid(level);
    if (diamonds <= 0 && coins <= 0 && EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
}
