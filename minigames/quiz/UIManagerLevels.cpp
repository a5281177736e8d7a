/*
 * Builds the level list of one story, keeps it current and decides where a tap on a level leads.
 * PopulateLevels makes the buttons and fills levelButtons and LevelButtonsData, which share one
 * index and must grow together. Once the list panel is up, UpdateLevelTimers rereads the save
 * every second and redraws each button through UpdateLevelButton. A tap goes to HandleLevelClick,
 * which opens the question, the retry panel or the video offer. SelectedThread names the story on
 * show and has to match the list, since the redraw reads the save by it.
 */
#include <cstdio>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UICharacterItem.h"
#include "minigames/quiz/UILevelItem.h"
#include "minigames/quiz/UIManager.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr double kColourTween = 0.2;
constexpr double kPopIn = 0.3;
// Seconds between the starts of neighbouring buttons' pop-in.
constexpr double kPopStep = 0.05;

QuestManager* Rules() {
    return QuestManager::Instance;
}

// Gives null when there is no quest manager or the index is out of range, so callers test one
// pointer. The result points into the manager's own list and is not a copy.
const StorySO* StoryAt(int s) {
    QuestManager* rules = Rules();
    return rules && s >= 0 && s < static_cast<int>(rules->stories.size()) ? &rules->stories[s] : nullptr;
}

// Falls back to the key itself, so a button still has a title without a localization manager.
std::string Localised(const std::string& key) {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetTheString(key) : key;
}

// Chosen by the saved language name; any name not listed, or none saved, gets English.
std::string ComingSoon() {
    const std::string language = PrefsKeyExtensions::GetString(ENUM_prefsKeys::DuriRarLanguage, "");
    if (language == "Italian") return "Prossimamente";
    if (language == "French") return "Bient\u00f4t disponible";
    if (language == "German") return "Demn\u00e4chst verf\u00fcgbar";
    if (language == "Russian") return "\u0421\u043a\u043e\u0440\u043e \u0431\u0443\u0434\u0435\u0442";
    return "Coming soon";
}

// The tween goes on after this call returns, so its lambdas hold the image's address and start
// from whatever colour it has by then.
void TweenColour(engine::Image& image, engine::Color to) {
    engine::Image* target = &image;
    engine::Tweens::To<engine::Color>([target] { return target->color; },
                                      [target](engine::Color c) { target->color = c; }, to, kColourTween)
        ->SetTarget(&image.gameObject());
}

std::string Hex(engine::Color c) {
    // Adding 0.5 rounds instead of cutting off: 0.5 gives 127.5 + 0.5 = 128, so kGrey reads
    // "#808080". Channels must lie in 0 to 1 to fit two digits; alpha is dropped.
    auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

}  // namespace

bool UIManager::IsLevelUnlocked(int s, int i, int p) const {
    // Progress reaches one past the saved value: with p = 2, indices 0 to 3 pass. The level's own
    // condition must hold too, even for index 0, and without a quest manager everything is locked.
    return (i == 0 || i <= p + 1) && Rules() && Rules()->GetConditionLevelState(s, i);
}

// Fills the list before the switch, so the panel comes in with its buttons already made.
void UIManager::OpenLevelSelect(int story) {
    SelectedThread = CurrentRewardStoryIndex = story;
    PopulateLevels(story);
    Switch(mainMenuPanel.get(), levelSelectPanel.get(), [this] {
        if (AnimationManager::instance) StartCoroutine(AnimationManager::instance->SnapToLastUnlockedLevel());
        // The old loop is stopped first so that only one redraws the list. It starts after the
        // switch because it ends as soon as it finds the panel's alpha at 0.
        if (timerUpdateCoroutine) StopCoroutine(timerUpdateCoroutine);
        timerUpdateCoroutine = StartCoroutine(UpdateLevelTimers());
    });
}

// The way back from another panel. Here the list is rebuilt when the switch completes, so it shows
// the save as it stands then, for the story selected at that moment.
void UIManager::SwitchToLevelList(engine::CanvasGroup* from) {
    UpdateMainBackground(true, false);
    Switch(from, levelSelectPanel.get(), [this] {
        PopulateLevels(SelectedThread);
        if (timerUpdateCoroutine) StopCoroutine(timerUpdateCoroutine);
        timerUpdateCoroutine = StartCoroutine(UpdateLevelTimers());
    });
}

// Rebuilds everything from the save: old buttons out, title and progress display set, then one
// button per question.
void UIManager::PopulateLevels(int storyIdx) {
    if (levelGrid) {
        engine::GameObject& grid = levelGrid->gameObject();
        // Counts down so that a child leaving the grid cannot shift those still to visit; the test
        // before the decrement also copes with an empty grid and an unsigned index.
        for (size_t i = grid.childCount(); i-- > 0;) {
            engine::GameObject* child = grid.GetChild(i);
            if (child->name() == "Image_line" || child->name() == "LevelUnlockEffect") continue;
            // Out of the layout now; gone at the end of the frame.
            child->SetActive(false);
            engine::GameObject::Destroy(child);
        }
    }
    // Cleared before the story check, so an unknown story leaves an empty list and not the
    // previous story's entries.
    levelButtons.clear();
    LevelButtonsData.clear();
    const StorySO* story = StoryAt(storyIdx);
    if (!story) {
        LogManager::Error("No story " + std::to_string(storyIdx) + " to list");
        return;
    }
    const int p = SaveSystem::LoadProgress(storyIdx);
    LogManager::Log("The progress is " + std::to_string(p));
    if (threadTitle) threadTitle->text = story->storyTitle;

    // The bar is shown and hidden through its parent, which takes the frame around it along.
    engine::GameObject* barFrame = progressBar ? progressBar->gameObject().parent() : nullptr;
    const bool target = story->targetRewardAmount >= 1;
    // Three cases: a target of 1 or more with characters shows their icons, a target without
    // characters shows the bar, and a target below 1 shows neither.
    const bool byCharacter = target && !story->characters.empty();
    if (byCharacter && characterHolder) {
        for (size_t i = characterHolder->childCount(); i-- > 0;) {
            engine::GameObject* child = characterHolder->GetChild(i);
            child->SetActive(false);
            engine::GameObject::Destroy(child);
        }
        characterItems.clear();
        for (const StorySO::characterIcon& character : story->characters) {
            if (!characterItemPrefab) break;
            engine::GameObject* made =
                engine::GameObject::Instantiate(characterItemPrefab, characterHolder.get());
            auto* item = made->GetComponent<UICharacterItem>();
            // Stored even when null, so positions keep matching the story's characters.
            characterItems.emplace_back(item);
            if (item) item->setData(character.Title, character.Image);
        }
        if (AnimationManager::instance)
            AnimationManager::instance->UpdateCharacterProgressBar(storyIdx, characterItems);
    } else if (target && AnimationManager::instance) {
        AnimationManager::instance->UpdateProgressBar(storyIdx, progressBar.get(), progressText.get());
    }
    if (characterHolder) characterHolder->SetActive(byCharacter);
    if (barFrame) barFrame->SetActive(target && !byCharacter);

    for (int i = 0; i < static_cast<int>(story->questions.size()); ++i) {
        // Without a template or a grid both lists stay empty, which the redraw and the tap handler
        // accept.
        if (!levelButtonPrefab || !levelGrid) break;
        engine::GameObject* made =
            engine::GameObject::Instantiate(levelButtonPrefab, &levelGrid->gameObject());
        made->SetName("Level" + std::to_string(i + 1));
        auto* button = made->GetComponent<engine::Button>();
        // Added even when the component is missing; skipping it would shift every later button
        // against its data.
        levelButtons.emplace_back(button);
        LevelButtonData data;
        data.levelIndex = i;
        data.isUnlocked = IsLevelUnlocked(storyIdx, i, p);
        data.isCompleted = SaveSystem::IsLevelCompleted(storyIdx, i);
        data.isFailed = SaveSystem::IsLevelFailed(storyIdx, i);
        data.canRetry = SaveSystem::CanRetry(storyIdx, i);
        LevelButtonsData.push_back(data);
        // Passes the stored entry and not the local copy, because UpdateLevelButton writes the
        // chosen colour into it.
        UpdateLevelButton(button, LevelButtonsData.back(), storyIdx);
        if (button) {
            button->onClick.RemoveAllListeners();
            // The index and story are captured by value, as the listener runs long after this
            // loop. Taps are ignored while isAnimating is set.
            button->onClick.AddListener([this, i, storyIdx] {
                if (isAnimating) return;
                GameEvents::OnButtonClick.Raise();
                HandleLevelClick(i, storyIdx);
            });
        }
        // Starts at nothing and grows in turn: the fifth button (i = 4) waits 0.2 s and is full
        // size at 0.5 s.
        made->transform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(made->transform(), 1, kPopIn)
            ->SetEase(engine::Ease::OutBack)
            .SetDelay(i * kPopStep);
    }
}

// Draws one button from its data. The states are applied in order and a later one overrides the
// colour of an earlier one: locked grey, completed green, failed and waiting red. It runs on every
// redraw, so it begins by resetting the button to playable and white.
void UIManager::UpdateLevelButton(engine::Button* btn, LevelButtonData& data, int storyIdx) {
    if (!btn) {
        LogManager::Error("One of Button is null");
        return;
    }
    auto* item = btn->gameObject().GetComponent<UILevelItem>();
    auto* image = btn->gameObject().GetComponent<engine::Image>();
    const StorySO* story = StoryAt(storyIdx);
    if (!item || !image || !story || data.levelIndex >= static_cast<int>(story->questions.size())) {
        LogManager::Error("One of Button or ButtonImage is null");
        return;
    }
    const QuestionSO& q = story->questions[data.levelIndex];
    item->setData(Localised(q.Title));
    if (engine::Image* background = item->BackgroundImage()) background->SetSprite(q.BackgroundQuestion);
    item->setState("Level " + std::to_string(data.levelIndex + 1));
    btn->SetInteractable(true);
    data.buttonColor = kWhite;

    // A coming-soon question ignores the save altogether: no completed mark, timer or gem badge.
    if (q.IsComingSoon) {
        btn->SetInteractable(false);
        data.buttonColor = kGrey;
        item->stateLocked(ComingSoon());
    } else {
        if (!data.isUnlocked) {
            btn->SetInteractable(false);
            data.buttonColor = kGrey;
            // A level is locked either by its own condition or by progress. Asking the condition
            // again tells which: if it holds, the previous question is what is missing.
            const bool planeReached = Rules() && Rules()->GetConditionLevelState(storyIdx, data.levelIndex);
            item->stateLocked(planeReached ? "Complete the previous question."
                                           : "Unlocks at Plane " + std::to_string(q.levelConditions));
            TweenColour(*image, kGrey);
        }
        if (data.isCompleted) {
            data.buttonColor = kGreen;
            item->stateCompleted();
            // A solved level shows the picture of its correct answer in place of the question's.
            if (engine::Image* background = item->BackgroundImage())
                background->SetSprite(q.BackgroundCorrectAnswer);
            TweenColour(*image, kGreen);
        }
        // The button stays tappable while it waits, since a tap is what leads to the video offer
        // or the retry panel.
        if (data.isFailed && !data.canRetry) {
            LogManager::Log("Level " + std::to_string(data.levelIndex) +
                            " is failed and cannot retry yet. and story idx is " + std::to_string(storyIdx));
            // The very first question of the first story shows neither the timer nor the red.
            if (!(storyIdx == 0 && data.levelIndex == 0)) {
                const auto remaining = SaveSystem::GetRemainingWaitTime(storyIdx, data.levelIndex);
                if (remaining.count() > 0) {
                    char line[64];
                    // Hours and minutes from a count of seconds, the rest cut off: 14399 s gives
                    // "03h:59m". The casts match the %lld format whatever type the duration counts
                    // in.
                    std::snprintf(line, sizeof line, "Remaining Time: \u23F0 %02lldh:%02lldm",
                                  static_cast<long long>(remaining.count() / 3600 % 24),
                                  static_cast<long long>(remaining.count() / 60 % 60));
                    item->setTimer(line);
                    item->stateTimer();
                }
                data.buttonColor = kRed;
                TweenColour(*image, kRed);
            }
        }
        // Two set questions pay gems; their badge shows the amount until the question is
        // completed.
        if (!data.isCompleted && (data.levelIndex == RewardManager::kFirstGemQuestion ||
                                  data.levelIndex == RewardManager::kSecondGemQuestion)) {
            item->setGemReward(data.levelIndex == RewardManager::kFirstGemQuestion
                                   ? std::to_string(RewardManager::kFirstGems)
                                   : std::to_string(RewardManager::kSecondGems));
            item->enableGemReward();
        }
    }
    // The plain white state has no tween of its own above, so this is what brings a button back
    // from red once its wait is over.
    TweenColour(*image, data.buttonColor);
}

// Chooses by the level's state. Unplayed opens the question. Failed goes to the retry panel until
// a choice has been made there, then to the video offer while the wait lasts, or to the question
// after it. Completed stops after its event, except in story 1, where the retry panel opens.
void UIManager::HandleLevelClick(int levelIdx, int storyIdx) {
    if (HandObject) HandObject->SetActive(false);
    // Guards the index, since the list may have been rebuilt shorter or left empty.
    if (levelIdx < 0 || levelIdx >= static_cast<int>(LevelButtonsData.size())) return;
    const LevelButtonData& data = LevelButtonsData[levelIdx];
    bool retryPanel = false;
    if (data.isCompleted) {
        GameEvents::OnLevelAlreadyCompleted.Raise();
        if (SelectedThread != 1) return;
        retryPanel = true;
    } else if (!data.isFailed) {
        OpenQuestion(levelIdx);
        return;
    } else if (SaveSystem::HasRetryChoiceBeenMade(storyIdx, levelIdx)) {
        // Asks the save directly, whereas data.canRetry dates from the last redraw.
        if (!SaveSystem::CanRetry(storyIdx, levelIdx)) {
            SelectedLevel = levelIdx;
            if (AdManager::instance) {
                AdManager::instance->ShowWatchVideoOption(storyIdx, levelIdx);
            } else {
                // With no ad manager the story and question are loaded here before the video event
                // is raised. The story comes first because LoadQuestion is given only a level
                // index.
                if (Rules()) {
                    Rules()->StartStory(storyIdx);
                    Rules()->LoadQuestion(levelIdx);
                }
                GameEvents::OnShowVideo.Raise();
            }
            return;
        }
        if (data.canRetry) OpenQuestion(levelIdx);
        return;
    } else {
        retryPanel = true;
    }
    if (!retryPanel) return;
    SelectedThread = storyIdx;
    // The retry panel opens with this question already current, so loading comes before the
    // switch.
    if (Rules()) {
        Rules()->StartStory(storyIdx);
        Rules()->LoadQuestion(levelIdx);
    }
    SwitchToRetry(levelSelectPanel.get());
}

// Refreshes the existing buttons in place, so unlocks and ended waits appear without a rebuild or
// a new pop-in.
void UIManager::UpdateAllLevelButtons() {
    const StorySO* story = StoryAt(SelectedThread);
    if (!story) return;
    const int p = SaveSystem::LoadProgress(SelectedThread);
    // Takes the shorter of the two lists, so a list and story of different lengths cannot be read
    // past the end.
    const int n = static_cast<int>(std::min(LevelButtonsData.size(), story->questions.size()));
    for (int i = 0; i < n; ++i) {
        LevelButtonData& data = LevelButtonsData[i];
        data.isUnlocked = IsLevelUnlocked(SelectedThread, i, p);
        data.isCompleted = SaveSystem::IsLevelCompleted(SelectedThread, i);
        data.isFailed = SaveSystem::IsLevelFailed(SelectedThread, i);
        data.canRetry = SaveSystem::CanRetry(SelectedThread, i);
        if (i < static_cast<int>(levelButtons.size()) && levelButtons[i])
            UpdateLevelButton(levelButtons[i].get(), data, SelectedThread);
    }
}

engine::Routine UIManager::UpdateLevelTimers() {
    // Hiding the panel ends the loop for good, which is why each switch to the list starts a new
    // one.
    while (levelSelectPanel && levelSelectPanel->alpha > 0) {
        UpdateAllLevelButtons();
        co_await engine::WaitForSeconds(1);
    }
}

// Reports what the player can read: texts of the lock, timer and badge are empty while their
// object is hidden. "level" counts from 0, while the state text counts from 1.
nlohmann::json UIManager::DumpLevels() const {
    nlohmann::json buttons = nlohmann::json::array();
    for (size_t i = 0; i < levelButtons.size() && i < LevelButtonsData.size(); ++i) {
        const engine::Button* button = levelButtons[i].get();
        const UILevelItem* item = button ? button->gameObject().GetComponent<UILevelItem>() : nullptr;
        if (!item) continue;
        auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); };
        auto text = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); };
        // The colour comes from the data, the one the tween is heading for, so a dump taken in
        // mid-tween does not vary.
        buttons.push_back({{"level", LevelButtonsData[i].levelIndex},
                           {"title", text(item->titleText)},
                           {"state", text(item->stateText)},
                           {"interactable", button->interactable()},
                           {"colour", Hex(LevelButtonsData[i].buttonColor)},
                           {"locked", shown(item->Locked)},
                           {"lockText", shown(item->Locked) ? text(item->lockText) : ""},
                           {"completed", shown(item->Completed)},
                           {"timer", shown(item->Timer) ? text(item->timerText) : ""},
                           {"timerShown", shown(item->Timer)},
                           {"badge", shown(item->gemReward) ? text(item->gemRewardText) : ""}});
    }
    return buttons;
}
