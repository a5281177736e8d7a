/*
 * Reveals the HUD controls a player has earned and moves a tutorial that lags behind the player's
 * level forward. After a delay at start, controls are first shown from the saved step and the
 * level, then the catch-up rules may raise the step and show more. That order matters: the first
 * pass works with the step as it was stored, not with the raised one. Event races skip both
 * passes. The table of element positions kept here also serves lookups by index.
 */
#include "ui/TutorialElementPosition.h"

#include <exception>
#include <optional>

#include "backend/GooglePlayServiceManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "foundations/DevelopmentManager.h"
#include "store/OthersShopManager.h"
#include "ui/TutorialManager.h"

namespace {
// Clears the static pointer on a statics reset, so that it does not outlive the object it named.
engine::StaticReset reset([] { TutorialElementPosition::ins = nullptr; });

// A negative spacing makes neighbouring buttons' rectangles overlap by 85 units.
constexpr float kBottomRowSpacing = -85;
constexpr double kAchievementProgress = 100;

// Catch-up rules in order: above this level index, this step becomes current and these
// elements show.
struct CatchUp {
    int aboveLevel;
    int step;
    std::vector<int> elements;
};
// The rules must stay sorted by level, because the reader stops at the first one that does not
// apply.
const std::vector<CatchUp>& CatchUpRules() {
    static const std::vector<CatchUp> rules = {
        {1, 14, {1, 9}}, {2, 19, {}},   {3, 20, {13}}, {6, 28, {5}},
        {7, 29, {19}},   {8, 30, {15}}, {9, 39, {6}},  {10, 40, {14}},
    };
    return rules;
}
constexpr int kLastCatchUpAbove = 15;
constexpr int kLastCatchUpStep = 43;
}  // namespace

void TutorialElementPosition::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TutorialElementPosition::Start() {
    StartCoroutine(SetActiveIcon());
}

void TutorialElementPosition::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::RectTransform* TutorialElementPosition::ElementRect(int index) const {
    // An index outside the table gives null, so -1 can stand for no element. An entry without a
    // rectangle gives null as well.
    if (index < 0 || index >= static_cast<int>(elementPosition.size())) return nullptr;
    return elementPosition[static_cast<size_t>(index)].pos.get();
}

void TutorialElementPosition::OtherShopItemGetComponents() {
    // Points the table entry at the first shop item's button. With an empty shop, no button or a
    // table too short for at(), the existing entry is kept.
    try {
        const OthersShopManager* shop = OthersShopManager::ins;
        if (!shop || shop->earningIncreaseItemsControllers.empty()) return;
        OtherShopItemController* first = shop->earningIncreaseItemsControllers.front().get();
        if (engine::RectTransform* button = first ? first->ButtonPosition() : nullptr)
            elementPosition.at(kOtherShopItemElement).pos = button;
    } catch (const std::exception&) {
    }
}

void TutorialElementPosition::ShowElement(int index) const {
    if (engine::RectTransform* rect = ElementRect(index)) rect->gameObject().SetActive(true);
}

void TutorialElementPosition::SetBottomRowSpacing(float spacing) const {
    if (!BottomButtons) return;
    if (auto* row = BottomButtons->GetComponent<engine::HorizontalLayoutGroup>()) row->spacing = spacing;
}

engine::Routine TutorialElementPosition::SetActiveIcon() {
    // An event race has no level progress to go by, so the row is set up at once and nothing is
    // revealed or caught up.
    if (TutorialManager::IsEventRace()) {
        SetBottomRowSpacing(kBottomRowSpacing);
        if (VideoButton) VideoButton->SetActive(true);
        co_return;
    }
    co_await engine::WaitForSeconds(kRevealDelaySeconds);
    RevealByProgress(TutorialManager::CurrentLevelIndex());
    CheckActiveIconByLevel();
}

void TutorialElementPosition::RevealByProgress(int level) {
    // Without a tutorial manager no step counts as reached, and only the level alternatives below
    // can reveal anything.
    const std::optional<int> id = TutorialManager::ins
                                      ? std::optional<int>(TutorialManager::ins->GetCurrentTutorialId())
                                      : std::nullopt;
    const auto reached = [&](int step) { return id && *id >= step; };
    if (reached(13)) {
        ShowElement(1);
        ShowElement(9);
    }
    if (reached(16)) {
        SetBottomRowSpacing(kBottomRowSpacing);
        if (VideoButton) VideoButton->SetActive(true);
    }
    // The level alternative covers players whose stored step is behind: level index 7 shows this
    // element even at step 1.
    if (reached(26) || level >= 7) {
        ShowElement(5);
        ReportAchievement(0);
    }
    if (reached(28)) ShowElement(19);
    if (reached(30)) ShowElement(15);
    if (reached(20)) {
        ShowElement(13);
        ReportAchievement(1);
    }
    if (reached(31) || level >= 11) {
        ShowElement(6);
        ReportAchievement(2);
    }
    if (reached(40)) ShowElement(14);
}

void TutorialElementPosition::CheckActiveIconByLevel() {
    TutorialManager* tutorial = TutorialManager::ins;
    // Only a tutorial still below step 2 is moved, so a player partway through keeps their place.
    if (!tutorial || tutorial->GetCurrentTutorialId() >= 2) return;
    const int level = TutorialManager::CurrentLevelIndex();
    // Each matching rule overwrites the step of the one before, while the shown elements add up.
    // Level 5 passes the rules above 1, 2 and 3, shows elements 1, 9 and 13, and ends at step 20.
    for (const CatchUp& rule : CatchUpRules()) {
        if (level <= rule.aboveLevel) break;
        tutorial->SetCurrentTutorial(rule.step);
        for (int element : rule.elements) ShowElement(element);
    }
    const DevelopmentManager* dev = DevelopmentManager::ins;
    // From level 16 on this overrides the table's step 40 with 43. The development flag holds back
    // just this last jump; the table still applies.
    if (level > kLastCatchUpAbove && !(dev && dev->TutorialManagerTest))
        tutorial->SetCurrentTutorial(kLastCatchUpStep);
    // Saved once after the final step is settled, so intermediate steps are not stored from here.
    tutorial->SaveTutorialState();
}

void TutorialElementPosition::ReportAchievement(size_t which) const {
    // An index beyond the configured ids is ignored. The reveal runs at each start, so the same
    // achievement can be reported repeatedly.
    if (GooglePlayServiceManager::ins && which < tutorialAchievementIds.size())
        GooglePlayServiceManager::ins->UnlockAchievement(tutorialAchievementIds[which], kAchievementProgress);
}
