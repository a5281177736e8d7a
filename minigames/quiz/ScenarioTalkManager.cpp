/*
 * Sets text and position independently, so a missing reference skips only its own half.
 */
#include "minigames/quiz/ScenarioTalkManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ScenarioTalkManager::Initialize(const std::string& text, float x, float y) {
    if (ScenarioText) ScenarioText->text = text;
    if (ScenarioPos) ScenarioPos->SetAnchoredPosition({x, y});
}
