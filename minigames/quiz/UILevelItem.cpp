#include "minigames/quiz/UILevelItem.h"

#include "engine/ui/Text.h"

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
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
    Show(Completed, false);
    Show(Locked, false);
    Show(Timer, false);
}

void UILevelItem::stateCompleted() {
    resetState();
    Show(gemReward, false);
    Show(Completed, true);
}

void UILevelItem::stateLocked(const std::string& text) {
    resetState();
    Show(Locked, true);
    Write(lockText, text);
}

void UILevelItem::stateTimer() {
    resetState();
    Show(Timer, true);
}

void UILevelItem::enableGemReward() {
    Show(gemReward, true);
}
