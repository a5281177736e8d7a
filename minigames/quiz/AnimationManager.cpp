/*
 * Animates the quiz's figures, bars, level list and backgrounds with tweens and routines on
 * objects that mostly come from UIManager. For a panel, ShowAndAnimate picks figures from the
 * current question, parents them to their places, moves them and starts PlayAndSetupCharacters,
 * which plays the skeleton animation and then picks clothes and head for ApplySkin.
 * RewardManager's moods and UIManager's selected thread and level steer those choices. Because
 * tweens and waits outlast the call that started them, much of the code kills older tweens first
 * and checks its objects again after a wait.
 */
#include "minigames/quiz/AnimationManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UICharacterItem.h"
#include "minigames/quiz/UIManager.h"

namespace {

engine::StaticReset reset([] { AnimationManager::instance = nullptr; });

constexpr double kBarMove = 0.5;
constexpr double kPunch = 0.3;
constexpr float kPunchSize = 0.1f;
constexpr int kPunchSwings = 10;

// Returns null for an index outside the list or when there is no QuestManager, so callers need one
// check. The pointer leads into QuestManager's own list and should not be kept after that list
// changes.
const StorySO* StoryAt(int s) {
    QuestManager* rules = QuestManager::Instance;
    return rules && s >= 0 && s < static_cast<int>(rules->stories.size()) ? &rules->stories[s] : nullptr;
}

constexpr double kWalk = 0.5;
constexpr double kWalkStep = 0.2;

// Compares without regard to case, so "correct" matches "Correct". The size test comes first
// because std::equal reads as many characters from b as a has. The lambda takes unsigned char
// because std::tolower is undefined for negative values.
bool SameState(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The tween starts from whatever value the bar shows now, so callers set the range first and never
// reset the value. The punch runs alongside it and ends sooner, after 0.3 of the 0.5 seconds.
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
    // The text jumps to the final total at once while the bar is still moving. A total above the
    // target is written as it is, for example "120/100".
    if (text) text->text = std::to_string(total) + "/" + std::to_string(data->targetRewardAmount);
}

void AnimationManager::UpdateCharacterProgressBar(int story,
                                                  const std::vector<engine::Ref<UICharacterItem>>& items) {
    const StorySO* data = StoryAt(story);
    if (!data || items.empty() || data->characters.empty()) return;
    const int n = static_cast<int>(data->characters.size());
    const std::vector<int> values = SaveSystem::GetAllCharacterRewards(story, n);
    const float target = static_cast<float>(data->targetRewardAmount);
    // Stops at the shorter of the two lists: three characters with two items fill two bars. A
    // character without a saved value counts as 0.
    for (int i = 0; i < n && i < static_cast<int>(items.size()); ++i) {
        UICharacterItem* item = items[i].get();
        if (!item) continue;
        const int value = i < static_cast<int>(values.size()) ? values[i] : 0;
        if (engine::Slider* bar = item->progressBar.get()) {
            // The range is symmetric, so 0 sits in the middle of the bar. With a target of 100, a
            // value of -20 fills (-20 + 100) / 200, or 40 percent.
            bar->SetMinValue(-target);
            bar->SetMaxValue(target);
            MoveBar(*bar, static_cast<float>(value));
        }
        if (item->progressText) item->progressText->text = std::to_string(value);
    }
}

// y is negative below the content's top. With a viewport of 800 and content of 2000, y = -1000
// gives -400 + 1000 = 600; y = -100 gives -300, raised to 0; y = -1900 gives 1500, cut to 1200.
// The inner max keeps the upper bound from falling below 0 when the content is shorter than the
// viewport, since std::clamp needs ordered bounds.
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
    // Without a QuestManager u is -1, and the routine ends here with the list left where it is.
    if (u < 0 || u >= static_cast<int>(ui->levelButtons.size()) || !ui->levelButtons[u]) co_return;
    engine::ScrollRect* scroll = ui->levelScrollView.get();
    // Leftover scroll speed would otherwise keep moving the content against the tween below.
    scroll->StopMovement();
    engine::RectTransform* content = scroll->content();
    // Button positions and the content height feed SnapTarget, so the layout is brought up to date
    // and given one more frame before they are read.
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    co_await engine::NextFrame();
    // The list may have been rebuilt or torn down during that frame, so the button index and
    // references are tested again.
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
    // The current x is reused as the target x, so the list moves only vertically.
    const float x = content->anchoredPosition().x;
    engine::Tweens::To<engine::Vector2>([content] { return content->anchoredPosition(); },
                                        [content](engine::Vector2 v) { content->SetAnchoredPosition(v); },
                                        {x, target}, ui->scrollSnapDuration)
        ->SetEase(engine::Ease::OutQuad)
        .SetTarget(&content->gameObject());
    co_await engine::WaitForSeconds(ui->scrollSnapDuration);
    // The effect waits for the scroll to end, and UIManager is looked up again because the screen
    // may be gone by then. Stopping before playing makes an effect that is already running start
    // over.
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
    // Ends an earlier swing on this button, so repeated calls don't leave several endless scale
    // tweens competing.
    engine::Tweens::Kill(button->transform());
    const float scale = UIManager::Instance ? UIManager::Instance->buttonHoverScale : 1.05f;
    engine::Tweens::Scale(button->transform(), scale, 0.5)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Works through the question's characters in their listed order; one that lacks a figure or a
// valid place is logged and skipped without stopping the rest. Speech is shown at once for figures
// set directly in place and on arrival for those that walk in.
void AnimationManager::ShowAndAnimate(const std::set<std::string>& toShow,
                                      const std::vector<engine::Ref<engine::RectTransform>>& placements,
                                      const std::string& panel) {
    UIManager* ui = UIManager::Instance;
    if (!ui || !ui->currentQuestion) return;
    const float screenW = static_cast<float>(engine::Screen::width);
    engine::Ref<UIManager> owner(ui);
    // Set once a figure of this call has walked in: later speech of this call waits for nobody.
    auto arrived = std::make_shared<bool>(false);
    for (const QuestionSO::CharactersData& d : ui->currentQuestion->Characters) {
        const std::string& title = ui->CastTitle(d);
        if (!toShow.count(title)) continue;
        ui->StateManager = panel;
        // A character tied to a state appears only on the panel of that name; one without the flag
        // appears on whichever panel asks for its title.
        if (d.ShowAffterSpecialState && !SameState(d.ShowAfterWhatState, panel)) continue;
        engine::GameObject* figure = ui->Figure(title);
        const int place = d.placementIndex;
        if (!figure || place < 0 || place >= static_cast<int>(placements.size()) || !placements[place]) {
            LogManager::Error("No figure or place for " + title + " on " + panel);
            continue;
        }
        figure->SetParent(&placements[place]->gameObject(), false);
        auto& rect = engine::RectTransform::Require(*figure);
        // A figure is reused between panels, so a walk left over from the previous one must end
        // before its position is set.
        engine::Tweens::Kill(&rect.gameObject());
        // Places 0 and 1 start one screen width to the left, later places to the right: on a 1080
        // wide screen place 1 starts at -1080 and place 2 at 1080. The y is already final, since
        // Move changes only x.
        rect.SetAnchoredPosition({place < 2 ? -screenW : screenW, d.offset.y});
        const engine::Vector2 scale = d.DrawScale();
        figure->transform().SetLocalScale({scale.x, scale.y, 1});
        figure->SetActive(true);
        figure->SetAsLastSibling();
        if (panel == "Question") {
            // The callback holds its own copy of d, because the current question can change before
            // the walk ends, and a checked reference to UIManager, which may be gone.
            Move(rect, d, kWalk, kWalkStep, [owner, d] {
                if (owner) owner->ShowQuestionScenario(d);
            });
        } else if (panel == "Wrong") {
            // Overrides the off-screen start set above: on the wrong panel figures stand in place
            // immediately.
            rect.SetAnchoredPosition(d.offset);
            ui->ShowWrongScenario(d);
            if (d.ShouldExitScreen) ExitFromScreen(rect, kWalk, d, kWalkStep);
        } else if (panel == "Correct") {
            // The state was already matched against the panel above and StateManager now holds
            // that panel, so in effect the flag alone decides. Flagged figures that don't stay on
            // screen walk in; the others are set directly at their offset.
            if (d.ShowAffterSpecialState && SameState(d.ShowAfterWhatState, ui->StateManager)) {
                if (d.ShouldStayInScreen) {
                    rect.SetAnchoredPosition(d.offset);
                    if (!*arrived) ui->ShowCorrectScenario(d);
                } else {
                    Move(rect, d, kWalk, kWalkStep, [owner, d, arrived] {
                        *arrived = true;
                        if (owner) owner->ShowCorrectScenario(d);
                    });
                }
                if (d.ShouldExitScreen) ExitFromScreen(rect, kWalk, d, kWalkStep);
            } else {
                rect.SetAnchoredPosition(d.offset);
                if (d.ShouldExitScreen) ExitFromScreen(rect, kWalk, d, kWalkStep);
                if (!*arrived) ui->ShowCorrectScenario(d);
            }
        }
        // Image figures have no skeleton to play or dress, so they take no part in the points or
        // the routine below.
        if (d.IsImage) continue;
        // Runs for each non-image figure shown, not once per panel, and before that figure's
        // routine starts, which reads RewardManager's moods.
        if (RewardManager::instance) RewardManager::instance->GivingPoint(panel);
        ui->StartCoroutine(PlayAndSetupCharacters(d, figure, panel));
    }
}

void AnimationManager::FadeIn(engine::Text* text, double duration, double delay) {
    if (!text) return;
    engine::Tweens::Kill(&text->gameObject());
    // Transparency is set now rather than when the tween starts, so the text stays hidden during
    // the delay. The kill above keeps an earlier fade from raising the alpha again.
    text->color.a = 0;
    engine::Ref<engine::Text> target(text);
    engine::Tweens::Fade([target] { return target ? target->color : engine::Color{}; },
                         [target](engine::Color c) {
                             if (target) target->color = c;
                         },
                         1, duration)
        ->SetDelay(delay)
        .SetTarget(&text->gameObject());
}

// The three effects overlap. The icon overshoots to 1.2 by 0.3 s and settles at 0.4 s, the amount
// grows from 0.1 to 0.4 s, and the feedback fades in from 0.2 to 0.6 s. Each part is skipped if
// its widget is missing.
void AnimationManager::AnimateCorrectPanel() {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    if (ui->rewardIcon) {
        engine::Transform& icon = ui->rewardIcon->transform();
        engine::Tweens::Kill(icon);
        // Both scales drop to zero straight away, so the old size isn't seen before the pop
        // begins.
        icon.SetLocalScale({0, 0, 0});
        auto pop = engine::Tweens::CreateSequence();
        pop->Append(engine::Tweens::Scale(icon, 1.2f, 0.3)->SetEase(engine::Ease::OutBack));
        pop->Append(engine::Tweens::Scale(icon, 1.f, 0.1));
        pop->SetTarget(&icon.gameObject());
    }
    if (ui->rewardAmountText) {
        engine::Transform& amount = ui->rewardAmountText->transform();
        engine::Tweens::Kill(amount);
        amount.SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(amount, 1.f, 0.3)->SetEase(engine::Ease::OutBack).SetDelay(0.1);
    }
    FadeIn(ui->feedbackText.get(), 0.4, 0.2);
}

// HandleChangeEffect and GirlsMove pass 3 for switchAt, while ShowAndAnimate splits at 2 by
// itself. A figure in place 2 therefore enters from the left through those two and from the right
// through ShowAndAnimate.
float AnimationManager::EntryX(int placementIndex, int switchAt, float screenWidth) {
    return placementIndex < switchAt ? -screenWidth : screenWidth;
}

void AnimationManager::PlayAnimation(engine::SkeletonAnimation* graphic,
                                     const QuestionSO::CharacterAnimationData& data) {
    // An animation the skeleton doesn't have leaves the current one running.
    if (!graphic || !graphic->skeletonData.HasAnimation(data.animation)) return;
    graphic->state().SetAnimation(0, data.animation, data.animationLoop);
    // A one-shot animation is followed by the looping idle on the same track, so the figure
    // doesn't freeze on its last frame. A looping one never ends and needs no follow-up.
    if (!data.animationLoop && graphic->skeletonData.HasAnimation(data.idleAnimation))
        graphic->state().AddAnimation(0, data.idleAnimation, true, 0);
}

void AnimationManager::ApplySkin(engine::SkeletonAnimation* graphic, const std::string& clothes,
                                 const std::string& head) {
    if (!graphic) {
        LogManager::Error("Data on apply skin is null");
        return;
    }
    // The skin is built from nothing on each call, so no part of the previous clothes or head
    // carries over.
    engine::Skin combined;
    combined.name = "combined-skin";
    for (const auto& [name, missing] :
         {std::pair{&clothes, "Clothes is null"}, std::pair{&head, "Head is null"}}) {
        // An empty name means that part isn't wanted and is passed over silently; a name the
        // skeleton doesn't know is logged, and the other part is still applied.
        if (name->empty()) continue;
        if (const engine::Skin* skin = graphic->skeletonData.FindSkin(*name))
            combined.AddSkin(*skin);
        else
            LogManager::Log(missing);
    }
    graphic->SetSkin(std::move(combined));
    // Slots keep the attachments of the old skin until they are reset, so this must follow
    // SetSkin.
    graphic->SetSlotsToSetupPose();
}

// The parameters are taken by value because the routine goes on after its caller has returned. The
// data pointer chosen below points into this routine's own copy of d and so stays valid across the
// waits.
engine::Routine AnimationManager::PlayAndSetupCharacters(QuestionSO::CharactersData d,
                                                         engine::Ref<engine::GameObject> figure,
                                                         std::string panel) {
    const QuestionSO::CharacterAnimationData* data = panel == "Question"  ? &d.QuestionAnimation
                                                     : panel == "Correct" ? &d.CorrectAnimation
                                                     : panel == "Wrong"   ? &d.WrongAnimation
                                                                          : nullptr;
    if (!data || !figure) {
        LogManager::Error("animation data is null");
        co_return;
    }
    UIManager* ui = UIManager::Instance;
    RewardManager* rewards = RewardManager::instance;
    const std::string& name = data->prefab;
    // Looks the skeleton up afresh on each use, since the figure may be destroyed during a wait.
    // It then gives null, which PlayAnimation and ApplySkin both accept.
    auto graphic = [&figure]() -> engine::SkeletonAnimation* {
        return figure ? figure->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr;
    };
    PlayAnimation(graphic(), *data);
    const bool question = data == &d.QuestionAnimation;
    if (ui && ui->CurrentRewardStoryIndex == 1 && !question) {
        const int c = name == "Selena" ? 0 : name == "Anna" ? 1 : name == "Tina" ? 2 : -1;
        if (c >= 0) {
            // The sign of the mood decides: 2 sets the first icon flag, -1 sets the second and
            // replaces the animation just started with the sad loop, and 0 sets neither and keeps
            // the animation.
            const int m = RewardManager::CharacterMood(c);
            baseRewardAnimation = m;
            if (m < 0 && graphic()) graphic()->state().SetAnimation(0, girlSadIdleAnimationName, true);
            ui->SetupIconsCorrect(c, m > 0, m < 0, d.ScenarioPos, d.Flip);
        } else if (name == "Boy" && ui->SelectedThread == 1 && rewards && rewards->BoyMood < 0 && graphic()) {
            graphic()->state().SetAnimation(0, boySadIdleAnimationName, true);
        }
    }
    // With no body skin named there is nothing to dress, but the animation and mood icons above
    // have already been handled. The effect branch below is also reached only when a body is
    // named.
    if (data->Body.empty()) co_return;
    std::string clothes = data->Body;
    const std::string heads[3] = {data->Head, data->SecondHead, data->ThirdHead};
    // While playEffect is set, the effect figure is shown for effectDuration, then hidden, and the
    // flag is cleared. Without the flag it is dressed like other figures.
    if (name == "Effect" && ui && ui->playEffect) {
        co_await engine::WaitForSeconds(effectDuration);
        if (figure) figure->SetActive(false);
        if (UIManager::Instance) UIManager::Instance->playEffect = false;
        co_return;
    }
    // The boy normally keeps the clothes of BoyCharacter's question animation on later panels,
    // except in the live demo, where he wears those of the current panel. In thread 2, level 3,
    // the correct panel uses its own clothes and the other panels use BoyCharacter's even in the
    // live demo. If BoyCharacter is null, the current panel's clothes stay.
    if (name == "Boy" && ui) {
        const QuestionSO::CharactersData* hero = ui->BoyCharacter;
        if (ui->SelectedThread == 2) {
            if (ui->SelectedLevel == 3) {
                if (panel == "Correct") {
                    clothes = d.CorrectAnimation.Body;
                    // Clearing the level ends the special case, so the boy's next pass in thread 2
                    // follows the usual rule.
                    ui->SelectedLevel = 0;
                } else if (hero) {
                    clothes = hero->QuestionAnimation.Body;
                }
            } else if (!ui->IsLiveDemo && hero) {
                clothes = hero->QuestionAnimation.Body;
            }
        } else if (!ui->IsLiveDemo && hero) {
            clothes = hero->QuestionAnimation.Body;
        }
    }
    // Outside the question panel the heads change over time. The boy, if at least one girl's mood
    // is positive, wears the second head for 1.5 seconds and then the third. Otherwise a figure
    // wears the first head and then the second, except the boy in thread 1, who keeps the first.
    if (d.MultipleHeadSkin && panel != "Question") {
        if (name == "Boy" && rewards &&
            (rewards->SelenaMood > 0 || rewards->AnnaMood > 0 || rewards->TinaMood > 0)) {
            ApplySkin(graphic(), clothes, heads[1]);
            co_await engine::WaitForSeconds(1.5);
            ApplySkin(graphic(), clothes, heads[2]);
            // The flags are reset only after the last head is on, so the moods hold through the
            // wait.
            if (RewardManager::instance) RewardManager::instance->ResetCharactersFlags();
            co_return;
        }
        ApplySkin(graphic(), clothes, heads[0]);
        if (name == "Boy" && ui && ui->SelectedThread == 1) co_return;
        co_await engine::WaitForSeconds(1.5);
        ApplySkin(graphic(), clothes, heads[1]);
        co_return;
    }
    ApplySkin(graphic(), clothes, heads[0]);
}

// With fromRight and a parent 1080 wide, next moves from 1080 to 0 while current moves from 0 to
// -1080; otherwise both directions are mirrored. Without a parent the width is 0 and nothing
// travels.
void AnimationManager::ChangeBackgroundAnimation(engine::Image* current, engine::Image* next,
                                                 const std::string& sprite, double duration,
                                                 engine::Ease ease, bool fromRight) {
    if (!current || !next) return;
    auto& now = engine::RectTransform::Require(current->gameObject());
    auto& incoming = engine::RectTransform::Require(next->gameObject());
    const engine::RectTransform* parent = now.parentRectTransform();
    const float w = parent ? parent->size().x : 0;
    // A slide still running would go on writing positions over the starting ones set below.
    engine::Tweens::Kill(&current->gameObject());
    engine::Tweens::Kill(&next->gameObject());
    next->SetSprite(sprite);
    next->gameObject().SetActive(true);
    now.SetAnchoredPosition({0, 0});
    incoming.SetAnchoredPosition({fromRight ? w : -w, 0});
    auto slide = [ease, duration](engine::RectTransform& rect, float x) {
        engine::RectTransform* r = &rect;
        auto tween = engine::Tweens::To<engine::Vector2>(
            [r] { return r->anchoredPosition(); }, [r](engine::Vector2 v) { r->SetAnchoredPosition(v); },
            {x, r->anchoredPosition().y}, duration);
        tween->SetEase(ease).SetTarget(&rect.gameObject());
        return tween;
    };
    slide(now, fromRight ? -w : w);
    engine::Ref<engine::Image> a(current), b(next);
    slide(incoming, 0)->OnComplete([a, b] {
        if (!a || !b) return;
        // Current takes over the picture and returns to the middle as next is hidden, so the same
        // two images can serve the next change in the same roles.
        a->sprite = b->sprite;
        b->gameObject().SetActive(false);
        engine::RectTransform::Require(a->gameObject()).SetAnchoredPosition({0, 0});
    });
}

void AnimationManager::ScaleTheBackground(const std::string& sprite, engine::Image* image) {
    if (sprite.empty() || !image) {
        LogManager::Log("Here gets return maybe");
        return;
    }
    auto* fitter = image->gameObject().GetComponent<engine::AspectRatioFitter>();
    if (!fitter) fitter = image->gameObject().AddComponent<engine::AspectRatioFitter>();
    const engine::Sprite& picture = engine::SpriteAtlas::Find(sprite);
    // A picture of 1920 by 1080 gives about 1.78. A height of 0 would divide by zero, so the
    // fitter then keeps its ratio.
    if (picture.size.y > 0) fitter->SetAspectRatio(picture.size.x / picture.size.y);
}

void AnimationManager::HandleChangeEffect(bool slide, float screenWidth, double duration, double delayStep,
                                          const std::vector<engine::Ref<engine::RectTransform>>& placeholders,
                                          engine::Vector2 scale, const QuestionSO::CharactersData& data,
                                          engine::GameObject& figure) {
    if (data.placementIndex < 0 || data.placementIndex >= static_cast<int>(placeholders.size()) ||
        !placeholders[data.placementIndex])
        return;
    figure.SetParent(&placeholders[data.placementIndex]->gameObject(), false);
    figure.transform().SetLocalScale({scale.x, scale.y, 0});
    auto& rect = engine::RectTransform::Require(figure);
    // Without slide the figure starts at its final offset, so the Move below has no distance to
    // cover. With slide it starts a screen width away, places 0 to 2 on the left.
    rect.SetAnchoredPosition(
        {slide ? EntryX(data.placementIndex, 3, screenWidth) : data.offset.x, data.offset.y});
    figure.SetActive(true);
    Move(rect, data, duration, delayStep, {});
}

// Only x is animated; y is read back at each step, so a height set by the caller is kept. Figures
// start in turn by place: with a step of 0.2 and a duration of 0.5, place 3 starts after 0.6 s and
// arrives at 1.1 s. The completion may be empty.
void AnimationManager::Move(engine::RectTransform& rect, const QuestionSO::CharactersData& data,
                            double duration, double delayStep, std::function<void()> completion) {
    engine::RectTransform* r = &rect;
    engine::Tweens::Kill(&rect.gameObject());
    auto tween = engine::Tweens::To<float>([r] { return r->anchoredPosition().x; },
                                           [r](float x) {
                                               r->SetAnchoredPosition({x, r->anchoredPosition().y});
                                           },
                                           data.offset.x, duration);
    tween->SetEase(engine::Ease::OutCubic)
        .SetDelay(data.placementIndex * delayStep)
        .SetTarget(&rect.gameObject());
    if (completion) tween->OnComplete(std::move(completion));
}

void AnimationManager::ExitFromScreen(engine::RectTransform& rect, double duration,
                                      const QuestionSO::CharactersData& data, double delayStep) {
    // The figure's own width is added to the distance: on a 1080 wide screen a figure 300 wide
    // gets a target of -1380 in places 0 and 1, and 1380 in later ones.
    const float away = static_cast<float>(engine::Screen::width) + rect.size().x;
    engine::RectTransform* r = &rect;
    engine::Tweens::To<float>([r] { return r->anchoredPosition().x; },
                              [r](float x) {
                                  r->SetAnchoredPosition({x, r->anchoredPosition().y});
                              },
                              data.placementIndex < 2 ? -away : away, duration)
        ->SetEase(engine::Ease::OutCubic)
        .SetDelay(data.placementIndex * delayStep)
        .SetTarget(&rect.gameObject());
    rect.gameObject().SetActive(false);
}

void AnimationManager::GirlsMove(bool slide, float screenWidth, const QuestionSO::CharactersData& data,
                                 float x, float y, engine::RectTransform& rect, engine::Vector2 scale,
                                 double duration, double delayStep) {
    rect.transform().SetLocalScale({scale.x, scale.y, 0});
    rect.SetAnchoredPosition({slide ? EntryX(data.placementIndex, 3, screenWidth) : x, y});
    // Move takes its destination from the offset, so a copy carries x and y in its place while the
    // place index, which sets the delay, stays the same.
    QuestionSO::CharactersData target = data;
    target.offset = {x, y};
    Move(rect, target, duration, delayStep, {});
}

void AnimationManager::ResetAllCharacters(
    engine::GameObject& menuPanel, const std::map<std::string, engine::Ref<engine::GameObject>>& figures,
    const std::string& name) {
    for (const auto& [title, figure] : figures) {
        // The named figure keeps its parent and its active state.
        if (!figure || title == name) continue;
        figure->SetActive(false);
        figure->SetParent(&menuPanel, false);
    }
}
