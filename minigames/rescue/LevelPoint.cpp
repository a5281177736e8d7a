/*
 * Draws one map point from the player's progress and binds its tap either to opening the level or
 * to a notice that it is locked. Map calls SetInfo for each point and gets the tap back through
 * SelectLevel or ShowMapNotification. Icons follow progress alone, so with `skipMapConditions` or
 * `isTest` a point can look locked and still open.
 */
#include "minigames/rescue/LevelPoint.h"

#include "engine/core/GameObjectShown.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/Parking.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

std::string LockedText(int level) {
    return "Complete level " + std::to_string(level - 1) + " to play!";
}

}  // namespace

engine::Button* LevelPoint::FindButton() {
    return gameObject().GetComponent<engine::Button>();
}

void LevelPoint::SetInfo(Map& map, const MiniConfig& config, int level, int done, int available) {
    if (levelText) levelText->text = std::to_string(level);
    // With 4 levels done and 5 available, points 1 to 4 show as complete, 5 as current and 6 as
    // locked.
    engine::SetShown(lockIcon, level > available);
    engine::SetShown(completeIcon, level <= done);
    engine::SetShown(currentIcon, level == done + 1 && level <= available);

    engine::Button* button = FindButton();
    // Drawing a point again would otherwise add a second listener, and one tap would act twice.
    if (button) button->onClick.RemoveAllListeners();
    engine::Ref<Map> owner(&map);
    // `config` is captured by copy, because the caller's object may be gone when the tap comes.
    auto open = [owner, config] {
        if (owner) owner->SelectLevel(config);
    };
    auto clearCondition = [this] {
        if (conditionText) conditionText->text = "";
    };
    std::function<void()> tap;
    if (Parking::Instance && Parking::Instance->skipMapConditions) {
        tap = open;
    } else if (isTest) {
        if (level == 1) map.ShowHandOnMapLevel(0);
        clearCondition();
        tap = open;
    } else if (level <= done) {
        clearCondition();
        tap = open;
    } else if (level == done + 1) {
        if (done == 0) map.ShowHandOnMapLevel(0);
        clearCondition();
        tap = open;
    } else {
        tap = [owner, level] {
            if (owner) owner->ShowMapNotification(LockedText(level));
        };
    }
    if (button) button->onClick.AddListener(std::move(tap));
}

std::string LevelPoint::Status() const {
    // The lock is tested first; an icon that is not set counts as hidden.
    if (Shown(lockIcon)) return "locked";
    if (Shown(completeIcon)) return "done";
    if (Shown(currentIcon)) return "current";
    return "open";
}
