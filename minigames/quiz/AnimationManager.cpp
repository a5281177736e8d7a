#include "minigames/quiz/AnimationManager.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UICharacterItem.h"
#include "minigames/quiz/UIManager.h"

namespace {

engine::StaticReset reset([] { AnimationManager::instance = nullptr; });

constexpr double kBarMove = 0.5;
constexpr double kPunch = 0.3;
constexpr float kPunchSize = 0.1f;
constexpr int kPunchSwings = 10;

const StorySO* StoryAt(int s) {
    QuestManager* rules = QuestManager::Instance;
    return rules && s >= 0 && s < static_cast<int>(rules->stories.size()) ? &rules->stories[s] : nullptr;
}

void MoveBar(engine::Slider& bar, float to) {
    engine::Slider* target = &bar;
    engine::Tweens::To<float>([target] { return target->value(); },
                              [target](float v) { target->SetValue(v); }, to, kBarMove)
        ->SetEase(engine::Ease::OutQuad)
        .SetTarget(&bar.gameObject());
    engine::Tweens::PunchScale(bar.transform(), {kPunchSize, kPunchSize, kPunchSize}, kPunch, kPunchSwings,
                               1);
}

}  // namespace

void AnimationManager::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void AnimationManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void AnimationManager::UpdateProgressBar(int story, engine::Slider* bar, engine::Text* text) {
    const StorySO* data = StoryAt(story);
    if (!data || !bar) return;
    const int total = SaveSystem::GetTotalRewards(story);
    bar->SetMinValue(0);
    bar->SetMaxValue(static_cast<float>(data->targetRewardAmount));
    MoveBar(*bar, static_cast<float>(total));
    if (text) text->text = std::to_string(total) + "/" + std::to_string(data->targetRewardAmount);
}

void AnimationManager::UpdateCharacterProgressBar(int story,
                                                  const std::vector<engine::Ref<UICharacterItem>>& items) {
    const StorySO* data = StoryAt(story);
    if (!data || items.empty() || data->characters.empty()) return;
    const int n = static_cast<int>(data->characters.size());
    const std::vector<int> values = SaveSystem::GetAllCharacterRewards(story, n);
    const float target = static_cast<float>(data->targetRewardAmount);
    for (int i = 0; i < n && i < static_cast<int>(items.size()); ++i) {
        UICharacterItem* item = items[i].get();
        if (!item) continue;
        const int value = i < static_cast<int>(values.size()) ? values[i] : 0;
        if (engine::Slider* bar = item->progressBar.get()) {
            bar->SetMinValue(-target);
            bar->SetMaxValue(target);
            MoveBar(*bar, static_cast<float>(value));
        }
        if (item->progressText) item->progressText->text = std::to_string(value);
    }
}

float AnimationManager::SnapTarget(float y, float viewport, float content) {
    return std::clamp(-viewport / 2 - y, 0.f, std::max(0.f, content - viewport));
}

engine::Routine AnimationManager::SnapToLastUnlockedLevel() {
    co_await engine::WaitForEndOfFrame();
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->levelScrollView || !ui->levelGrid) {
        LogManager::Error("levelScrollView or levelGrid is null");
        co_return;
    }
    const int u =
        QuestManager::Instance ? QuestManager::Instance->GetNextUnlockedLevel(ui->SelectedThread) : -1;
    if (u < 0 || u >= static_cast<int>(ui->levelButtons.size()) || !ui->levelButtons[u]) co_return;
    engine::ScrollRect* scroll = ui->levelScrollView.get();
    scroll->StopMovement();
    engine::RectTransform* content = scroll->content();
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    co_await engine::NextFrame();
    if (!ui->levelScrollView || u >= static_cast<int>(ui->levelButtons.size()) || !ui->levelButtons[u] ||
        !content)
        co_return;
    auto& button = engine::RectTransform::Require(ui->levelButtons[u]->gameObject());
    const engine::RectTransform* view = scroll->viewport();
    const float target =
        SnapTarget(button.anchoredPosition().y, view ? view->size().y : 0, content->size().y);
    if (ui->levelUnlockEffect)
        engine::RectTransform::Require(ui->levelUnlockEffect->gameObject())
            .SetAnchoredPosition(button.anchoredPosition());
    const float x = content->anchoredPosition().x;
    engine::Tweens::To<engine::Vector2>([content] { return content->anchoredPosition(); },
                                        [content](engine::Vector2 v) { content->SetAnchoredPosition(v); },
                                        {x, target}, ui->scrollSnapDuration)
        ->SetEase(engine::Ease::OutQuad)
        .SetTarget(&content->gameObject());
    co_await engine::WaitForSeconds(ui->scrollSnapDuration);
    if (UIManager::Instance && UIManager::Instance->levelUnlockEffect &&
        !SaveSystem::IsLevelCompleted(ui->SelectedThread, u)) {
        UIManager::Instance->levelUnlockEffect->Stop();
        UIManager::Instance->levelUnlockEffect->Play();
    }
}

void AnimationManager::AddButtonHoverEffect(engine::Button* button) {
    if (!button) {
        LogManager::Error("One of buttons is null");
        return;
    }
    engine::Tweens::Kill(button->transform());
    const float scale = UIManager::Instance ? UIManager::Instance->buttonHoverScale : 1.05f;
    engine::Tweens::Scale(button->transform(), scale, 0.5)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
