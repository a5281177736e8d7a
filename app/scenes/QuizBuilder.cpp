#include "app/scenes/QuizBuilder.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"

namespace {
constexpr int kStories = 4;
}  // namespace

void BuildQuiz(engine::GameObject& managers) {
    // A root object: keeping it across loads moves its whole tree.
    auto* rules = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    rules->castAsset = "Quiz/Characters";
    for (int s = 0; s < kStories; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
    rules->correctAnswerSound = "quiz_correct";
    rules->wrongAnswerSound = "quiz_wrong";
    rules->buttonClickSound = "quiz_click";
    rules->levelUnlockSound = "quiz_unlock";
    scenekit::Own<LocalizationManager>(managers, "LocalizationManager");
}
