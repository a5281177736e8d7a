/*
 * Builds the main menu scene: a background picked by saved progress, a hero figure whose look
 * depends on the points of one story, and the figures unlocked in another. StartMainMenu loads the
 * look data, fills charDict with inactive figures and stores LevelComplete and startReward as
 * baselines. Later refreshes through UpdateMainBackground compare new save data with these
 * baselines to decide whether the background slides and the hero changes, then move them forward.
 * The question screens use the same charDict figures, so a refresh puts the ones it needs back
 * under the menu's placeholders.
 */
#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/AudioManager.h"
#include "minigames/quiz/DemoManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/QuizContent.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"

namespace {

// Story numbers are zero-based; the same number indexes the rules' stories and is passed to
// SaveSystem.
constexpr int kBackgroundStory = 3;
constexpr int kWealthStory = 2;
constexpr int kFriendsStory = 1;
// Exclusive limit: step 11 can still slide in, while from 12 on the picture is set without a
// slide.
constexpr int kLastSlidingBackground = 12;
constexpr double kMove = 0.6;
constexpr double kStep = 0.05;
constexpr double kBackgroundSlide = 0.4;
// Fixed resting points for placeholder 2 and for those after it; the figure at placeholder 1 rests
// at its own offset.
constexpr engine::Vector2 kSecondGirl{706, 103};
constexpr engine::Vector2 kLaterGirl{-1165, 379};

QuestManager* Rules() {
    return QuestManager::Instance;
}

// Cuts the first "-right" out of a title, so "girl-right" becomes "girl" and can be matched with
// the plain titles in the unlocked set. Titles without it come back unchanged.
std::string WithoutRight(std::string title) {
    const std::string suffix = "-right";
    if (const size_t at = title.find(suffix); at != std::string::npos) title.erase(at, suffix.size());
    return title;
}

}  // namespace

// Returns a reference into the rules' cast, or to a static empty string when there are no rules or
// the index is out of range. Callers should not hold it across a change of the cast.
const std::string& UIManager::CastTitle(const QuestionSO::CharactersData& cd) const {
    static const std::string none;
    const CharactersSO* cast = Rules() ? &Rules()->cast : nullptr;
    if (!cast || cd.characterIndex < 0 || cd.characterIndex >= static_cast<int>(cast->characters.size()))
        return none;
    return cast->characters[cd.characterIndex].Title;
}

// Uses find and not operator[], so asking for an unknown title adds no empty entry to charDict.
// Callers must expect null.
engine::GameObject* UIManager::Figure(const std::string& title) const {
    auto found = charDict.find(title);
    return found == charDict.end() ? nullptr : found->second.get();
}

// Replaces the menu look only when loading succeeds; a refused asset is logged and the earlier
// data stays. The titles from the friends story and the number of placeholders are passed along,
// and that title list is empty if the story does not exist.
void UIManager::LoadMainBackground() {
    if (!Rules() || mainBackgroundAsset.empty()) return;
    std::vector<std::string> friends;
    if (static_cast<int>(Rules()->stories.size()) > kFriendsStory)
        for (const StorySO::characterIcon& c : Rules()->stories[kFriendsStory].characters)
            friends.push_back(c.Title);
    std::string error;
    if (auto loaded =
            QuizContent::LoadMainBackground(mainBackgroundAsset, Rules()->cast, error, friends,
                                            static_cast<int>(mainBackgroundCharacterPlaceHolder.size())))
        mainBackgroundData = std::move(*loaded);
    else
        LogManager::Error("Main menu look refused: " + error);
}

// Can be called again without making duplicates, because titles already in charDict are skipped.
// Cast entries that share a title therefore share the first figure. An entry whose prefab is not
// registered gets no figure, and Figure returns null for it later.
void UIManager::InstanciatedCharacters() {
    if (!Rules() || !mainMenuPanel) return;
    for (const CharactersSO::characterData& entry : Rules()->cast.characters) {
        auto prefab = figurePrefabs.find(entry.Prefab);
        if (prefab == figurePrefabs.end() || charDict.count(entry.Title)) continue;
        engine::GameObject* made =
            engine::GameObject::Instantiate(prefab->second, &mainMenuPanel->gameObject());
        made->SetName(entry.Title);
        made->SetActive(false);
        charDict[entry.Title] = made;
    }
}

void UIManager::PlayMusic() {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayMusic(audio->Clip(BackgroundMusic));
}

void UIManager::UpdateMainBackground(bool slideAnimation, bool changeEffect) {
    PlayMusic();
    if (AdManager::instance) AdManager::instance->ShowBanner();
    // Read anew on each refresh, so figures that slide in start one current screen width away.
    const float screenW = static_cast<float>(engine::Screen::width);
    SetupBackground();
    SetupMainCharacter(slideAnimation, changeEffect, kMove, kStep, screenW);
    SetupGirls(slideAnimation, kMove, kStep, screenW);
}

// Example: with 8 pictures, LevelComplete 4 and saved progress 4, b is 5. Picture 4 is set first,
// picture 5 slides in over it, and LevelComplete becomes 5, so the next refresh sets picture 5
// directly.
void UIManager::SetupBackground() {
    if (HandObject) HandObject->SetActive(false);
    const int count = static_cast<int>(mainBackgroundData.Backgrounds.size());
    if (count == 0) return;
    const int b = SaveSystem::LoadProgress(kBackgroundStory) + 1;
    // Progress beyond the list stays on the last picture: with 8 pictures, b = 10 gives index 7.
    const int target = std::min(b, count - 1);
    // Leaving here while the menu is less than half visible keeps LevelComplete as it was, so the
    // slide is still due when the player next sees the menu.
    if (!mainMenuPanel || mainMenuPanel->alpha <= 0.5f) return;
    if (!currentQuestion) SetBackground(LevelComplete);
    if (b > LevelComplete && b < kLastSlidingBackground) {
        // The old picture has to be in place before the slide starts, or the player would not see
        // the change from one to the other.
        SetBackground(LevelComplete);
        if (AnimationManager::instance && mainBackgroundPanelBackgroundImage &&
            slideMainBackgroundPanelBackgroundImage) {
            slideMainBackgroundPanelBackgroundImage->gameObject().SetActive(true);
            AnimationManager::instance->ChangeBackgroundAnimation(
                mainBackgroundPanelBackgroundImage.get(), slideMainBackgroundPanelBackgroundImage.get(),
                mainBackgroundData.Backgrounds[target], kBackgroundSlide, engine::Ease::Linear, true);
        }
        LevelComplete = b;
        return;
    }
    SetBackground(target);
}

// Clamps the index to the list and keeps the clamped value in backgroundIndex. With no image or no
// pictures, backgroundIndex stays unchanged.
void UIManager::SetBackground(int index) {
    const int count = static_cast<int>(mainBackgroundData.Backgrounds.size());
    if (!mainBackgroundPanelBackgroundImage || count == 0) return;
    backgroundIndex = std::clamp(index, 0, count - 1);
    const std::string& picture = mainBackgroundData.Backgrounds[backgroundIndex];
    mainBackgroundPanelBackgroundImage->SetSprite(picture);
    AnimationManager::ScaleTheBackground(picture, mainBackgroundPanelBackgroundImage.get());
}

void UIManager::SetupMainCharacter(bool slideAnimation, bool changeEffect, double duration, double delayStep,
                                   float screenW) {
    // The tiers index this list directly below, and its last entry is used as the change effect,
    // so a shorter list shows no hero.
    if (static_cast<int>(mainBackgroundData.Characters.size()) < MainBackgroundSO::kTiers + 1) return;
    const int now = SaveSystem::GetTotalRewards(kWealthStory);
    const int tierNow = RewardManager::ChangeSkinBaseOnGold(now);
    const int tierBefore = RewardManager::ChangeSkinBaseOnGold(startReward);
    const QuestionSO::CharactersData& skinNow = mainBackgroundData.Characters[tierNow];
    const QuestionSO::CharactersData& skinBefore = mainBackgroundData.Characters[tierBefore];
    engine::GameObject* go = Figure(CastTitle(skinNow));
    if (!go || skinNow.placementIndex >= static_cast<int>(mainBackgroundCharacterPlaceHolder.size())) return;
    engine::RectTransform* anchor = mainBackgroundCharacterPlaceHolder[skinNow.placementIndex].get();
    if (!anchor) return;
    go->SetParent(&anchor->gameObject(), false);
    go->transform().SetLocalScale({CharactersScale.x, CharactersScale.y, 0});
    auto& rect = engine::RectTransform::Require(*go);
    // Placements 0 to 2 enter from the left and later ones from the right. On a 1080 wide screen,
    // placement 1 starts at x = -1080 and moves to its offset.
    const float side = skinNow.placementIndex < 3 ? -screenW : screenW;
    rect.SetAnchoredPosition({slideAnimation ? side : skinNow.offset.x, skinNow.offset.y});
    go->SetActive(true);
    // Only a change of tier counts; points gained within one tier leave the hero as it is.
    const bool changed = changeEffect && tierBefore != tierNow;
    heroTier = tierNow;
    AnimationManager* animation = AnimationManager::instance;
    if (!animation) return;
    if (changed) {
        // The figure plays the old look while it moves, and the callback below switches it to the
        // new one. BoyCharacter points into mainBackgroundData.Characters, so it becomes invalid
        // when LoadMainBackground replaces that data.
        BoyCharacter = &skinBefore;
        StartCoroutine(animation->PlayAndSetupCharacters(skinBefore, go, "Question"));
    }
    const QuestionSO::CharactersData* next = &skinNow;
    // The callback can run after this method has returned, so it holds a Ref and checks that the
    // figure still exists.
    engine::Ref<engine::GameObject> figure(go);
    animation->Move(rect, skinNow, duration, delayStep, [this, next, figure] {
        if (!figure || !AnimationManager::instance) return;
        BoyCharacter = next;
        StartCoroutine(AnimationManager::instance->PlayAndSetupCharacters(*next, figure, "Question"));
    });
    if (changed) HandleChangeEffect(slideAnimation, screenW, duration, delayStep, now);
}

void UIManager::HandleChangeEffect(bool slideAnimation, float screenW, double duration, double delayStep,
                                   int currentReward) {
    // A hidden menu returns before startReward moves, so the tier change is still pending and its
    // effect can play on a later refresh.
    if (currentReward == startReward || !mainMenuPanel || mainMenuPanel->alpha <= 0.5f) return;
    playEffect = true;
    const QuestionSO::CharactersData& effect = mainBackgroundData.Characters.back();
    engine::GameObject* go = Figure(CastTitle(effect));
    if (go && AnimationManager::instance) {
        AnimationManager::instance->HandleChangeEffect(slideAnimation, screenW, duration, delayStep,
                                                       mainBackgroundCharacterPlaceHolder, CharactersScale,
                                                       effect, *go);
        StartCoroutine(AnimationManager::instance->PlayAndSetupCharacters(effect, go, "Question"));
        ++effectsPlayed;
    }
    // Moves the baseline even if the effect has no figure, so the same tier change is not handled
    // twice.
    startReward = currentReward;
}

// Hands out placeholders from index 1 in the order of mainBackgroundData.Characters, not in the
// order of unlocking. Two unlocked figures thus take placeholder 1 at the entry's offset and
// placeholder 2 at kSecondGirl. shownGirls is rebuilt on each call and ends up empty if the story
// is missing.
void UIManager::SetupGirls(bool slideAnimation, double duration, double delayStep, float screenW) {
    shownGirls.clear();
    if (!Rules() || static_cast<int>(Rules()->stories.size()) <= kFriendsStory) return;
    const StorySO& story = Rules()->stories[kFriendsStory];
    std::set<std::string> toShow;
    RewardManager::AddCharachters(
        toShow, SaveSystem::GetAllCharacterRewards(kFriendsStory, static_cast<int>(story.characters.size())),
        story.characters);
    int i = 1;
    for (const QuestionSO::CharactersData& entry : mainBackgroundData.Characters) {
        const std::string& title = CastTitle(entry);
        // The shortened title is used for the unlock test only; the figure is looked up by its
        // full title, so the "-right" variant itself is shown.
        if (!toShow.count(WithoutRight(title))) continue;
        engine::GameObject* go = Figure(title);
        if (!go || i >= static_cast<int>(mainBackgroundCharacterPlaceHolder.size()) ||
            !mainBackgroundCharacterPlaceHolder[i]) {
            LogManager::Error("No main menu place for " + title);
            // An unlocked entry without a figure still uses up its number, so the figures after it
            // keep their places.
            ++i;
            continue;
        }
        go->SetParent(&mainBackgroundCharacterPlaceHolder[i]->gameObject(), false);
        const engine::Vector2 rest = i == 1 ? entry.offset : i == 2 ? kSecondGirl : kLaterGirl;
        auto& rect = engine::RectTransform::Require(*go);
        if (AnimationManager::instance)
            AnimationManager::instance->GirlsMove(slideAnimation, screenW, entry, rest.x, rest.y, rect,
                                                  GirlCharactersScale, duration, delayStep);
        go->SetActive(true);
        if (AnimationManager::instance)
            StartCoroutine(AnimationManager::instance->PlayAndSetupCharacters(entry, go, "Question"));
        shownGirls.push_back({title, i, rest});
        ++i;
    }
}

// Order matters: data and figures must exist before the refresh, and both baselines must be stored
// first. On this first refresh b equals LevelComplete and the two tiers are equal, so nothing
// slides in the background and no change effect plays.
void UIManager::StartMainMenu() {
    LoadMainBackground();
    InstanciatedCharacters();
    LevelComplete = SaveSystem::LoadProgress(kBackgroundStory) + 1;
    startReward = SaveSystem::GetTotalRewards(kWealthStory);
    UpdateMainBackground(true, true);
    if (demoManager && demoManager->ShowStory(0)) demoManager->gameObject().SetActive(false);
}
