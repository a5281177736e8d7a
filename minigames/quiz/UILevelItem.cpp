/*
 * Writes a level button's texts and switches its state objects. Each state method calls resetState
 * first, so the previous state's object goes off before the new one comes on. The gem reward is
 * separate from these states and resetState leaves it alone.
 */
#include "minigames/quiz/UILevelItem.h"

#include "engine/core/GameObjectShown.h"
#include "engine/ui/Text.h"

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void UILevelItem::setData(const std::string& text) {
    Write(titleText, text);
}

void UILevelItem::setState(const std::string& text) {
    Write(stateText, text);
}

void UILevelItem::setTimer(const std::string& text) {
    Write(timerText, text);
}

void UILevelItem::setGemReward(const std::string& text) {
    Write(gemRewardText, text);
}

void UILevelItem::resetState() {
    engine::SetShown(Completed, false);
    engine::SetShown(Locked, false);
    engine::SetShown(Timer, false);
}

void UILevelItem::stateCompleted() {
    resetState();
    // Hides the gem reward as well, so enableGemReward has to come after this call if the gem is
    // to show.
    engine::SetShown(gemReward, false);
    engine::SetShown(Completed, true);
}

void UILevelItem::stateLocked(const std::string& text) {
    resetState();
    engine::SetShown(Locked, true);
    Write(lockText, text);
}

void UILevelItem::stateTimer() {
    resetState();
    engine::SetShown(Timer, true);
}

void UILevelItem::enableGemReward() {
    engine::SetShown(gemReward, true);
}
