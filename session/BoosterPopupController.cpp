/*
 * Fills and times a small popup that lists what currently raises speed or earnings. Each button
 * calls Open to clear the old rows and place the panel at its icon, then adds rows, sets the
 * height and starts the hide routine. When there is nothing to list, the button hides the panel
 * straight away. The handle of the hide routine is shared state: Open stops the pending one, so
 * each tap gets its full showing time.
 */
#include "session/BoosterPopupController.h"

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"
#include "session/EarningBoosterManager.h"
#include "session/PopupItemController.h"
#include "session/SpeedBoosterManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/RaceEarningIncreaseRepository.h"

namespace {

// "x{0}" with a factor such as 0.06: no trailing zeros.
std::string Times(double factor) {
    // to_string gives six decimals: 0.06 becomes "0.060000" and is cut to "0.06", while 2 becomes
    // "2.000000", then "2." and needs the dot removed as well.
    std::string text = std::to_string(factor);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return "x" + text;
}

}  // namespace

void BoosterPopupController::OnDisable() {
    // Drops the handle so the next Open does not try to stop a routine from before the disable.
    hide_ = {};
}

void BoosterPopupController::Open(engine::GameObject* icon) {
    if (oneLinePopup) {
        for (size_t i = 0; i < oneLinePopup->childCount(); ++i)
            engine::GameObject::Destroy(oneLinePopup->GetChild(i));
    }
    rows_ = 0;
    // A hide left over from an earlier tap would otherwise close the popup that is being opened
    // now.
    if (hide_) StopCoroutine(hide_);
    hide_ = {};
    if (oneLinePopup) oneLinePopup->SetActive(true);
    if (popup && icon) popup->transform().SetPosition(icon->transform().position());
    if (anim) anim->Play("OpenPopup", 0, 0);
}

// Returns null when the panel or prefab is unset, or when the new row has no PopupItemController,
// so callers test the result before filling in texts.
PopupItemController* BoosterPopupController::AddRow(const engine::Prefab& row) {
    if (!oneLinePopup || !row) return nullptr;
    engine::GameObject* item = engine::GameObject::Instantiate(row, oneLinePopup.get());
    ++rows_;
    return item->GetComponent<PopupItemController>();
}

void BoosterPopupController::SetHeight(bool twoRows) {
    if (!oneLinePopup) return;
    // Only the height changes: 40 for one row, 80 for two.
    if (auto* rect = oneLinePopup->GetComponent<engine::RectTransform>())
        rect->SetSizeDelta({rect->sizeDelta().x, twoRows ? 2 * kRowHeight : kRowHeight});
}

void BoosterPopupController::StartHide() {
    hide_ = StartCoroutine(HidePopup());
}

void BoosterPopupController::HideNow() {
    if (oneLinePopup) oneLinePopup->SetActive(false);
}

engine::Routine BoosterPopupController::HidePopup() {
    co_await engine::WaitForSeconds(kShowSeconds);
    if (anim) anim->Play("ClosePopup", 0, 0);
    // Leaves the closing animation its half second before the panel is switched off.
    co_await engine::WaitForSeconds(kCloseSeconds);
    HideNow();
    hide_ = {};
}

void BoosterPopupController::SpeedBoosterButton() {
    Open(speedBoosterIcon.get());
    const bool boosted = SpeedBoosterManager::ins && SpeedBoosterManager::ins->isTimerRunning;
    if (boosted) AddRow(watchVideoItem);
    // A missing manager counts as level 0, which means no tycoon row.
    const int level = TycoonBoosterManager::ins ? TycoonBoosterManager::ins->allPlanesSpeedCurrentLevel : 0;
    if (level <= 0) {
        if (boosted) {
            SetHeight(false);
            StartHide();
        } else {
            HideNow();
        }
        return;
    }
    // Level 2 gives 2 * 3 / 100.0 = 0.06, shown as "x0.06"; dividing by the integer 100 would give
    // 0.
    if (PopupItemController* row = AddRow(tycoonBoosterItem))
        row->SetItemUi(Times(level * kTycoonSpeedStep / 100.0),
                       "Tycoon Booster(lv." + std::to_string(level) + ")");
    // The tycoon row is present here, so a running booster makes it two rows.
    SetHeight(boosted);
    StartHide();
}

void BoosterPopupController::EarningIncreaseButton() {
    Open(earningIncreaseIcon.get());
    const STRUCT_shopItemProps owned = RaceEarningIncreaseRepository::ins
                                           ? RaceEarningIncreaseRepository::ins->GetCurrenItem()
                                           : STRUCT_shopItemProps{};
    const EarningBoosterManager* earning = EarningBoosterManager::ins;
    const bool boosted = earning && earning->isTimerRunning;
    if (boosted && earning->getBy == ENUM_RewardItems::bySpine) AddRow(spineItem);
    if (boosted && earning->getBy == ENUM_RewardItems::byHelicopter) AddRow(helicopterItem);
    // A negative index stands for no owned item.
    if (owned.index < 0) {
        if (boosted) {
            SetHeight(false);
            StartHide();
        } else {
            HideNow();
        }
        return;
    }
    // The index counts from 0 and the label from 1, so index 0 reads "lv.1".
    if (PopupItemController* row = AddRow(raceLineItem))
        row->SetItemUi(Times(owned.percentage / 100.0),
                       "Race Line Path(lv." + std::to_string(owned.index + 1) + ")");
    SetHeight(boosted);
    StartHide();
}

nlohmann::json BoosterPopupController::DumpState() const {
    const bool shown = oneLinePopup && oneLinePopup->activeInHierarchy();
    float height = 0;
    if (oneLinePopup)
        if (auto* rect = oneLinePopup->GetComponent<engine::RectTransform>()) height = rect->sizeDelta().y;
    return {{"shown", shown}, {"rows", rows_}, {"height", height}};
}
