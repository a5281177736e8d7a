/*
 * Fills, opens and closes the rescue game's windows and sets the action of their buttons. The way
 * into a level runs from ShowStartGame, which caches the chosen config, through the two guide
 * pages to StartChosenLevel, which hands that config to Parking. A window closed by FadeOut stays
 * active until its fade has ended, so startWindowOpen and gameOverWindowOpen tell separately
 * whether those two are meant to be open. RedrawWindowsAfterPurchase goes by these flags to renew
 * the texts and actions that depend on the pack.
 */
#include "minigames/rescue/PopUps.h"

#include <stdexcept>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObjectShown.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "ui/GameHudController.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {

constexpr int kWeathers = 4;
constexpr int kGameOverIcons = 4;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string Reward(int amount) {
    return "Reward:" + std::to_string(amount);
}

// The level's whole-number reward line: five-fold with the pack.
std::string RewardLine(const MiniConfig& config) {
    return "Reward = " + std::to_string(PopUps::WinReward(config));
}

void OnlyAction(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Windows are filled again at each opening, so an old listener left in place would run along
    // with the new one, and one click could use up two level entries.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void HideButton(const engine::Ref<engine::Button>& button) {
    if (button) button->gameObject().SetActive(false);
}

const char* RepairHint(MiniGameType type) {
    switch (type) {
        case MiniGameType::PlaneEmergency:
            return "Use the wrench to repair the airplane!";
        case MiniGameType::Parachute:
            return "Use the parachute to rescue the captain!";
        case MiniGameType::Drowning:
            return "Use the tube to rescue the captain!";
        case MiniGameType::Rescue:
            return "Use the scissor to rescue the captain!";
    }
    // Must not reach a std::string, which cannot be built from null; SetTop returns before the
    // call for types outside 0 to 3.
    return nullptr;
}

void FadeGroup(engine::CanvasGroup& group, float to, double seconds, std::function<void()> done = {}) {
    engine::CanvasGroup* g = &group;
    // Stops a fade still running on this group, which would write the same alpha, and with it a
    // pending hide from FadeOut that would close a window just opened again. The new fade starts
    // from the current alpha, so a reversal shows no jump.
    engine::Tweens::Kill(g);
    auto tween = engine::Tweens::To<float>([g] { return static_cast<float>(g->alpha); },
                                           [g](float a) { g->alpha = a; }, to, seconds);
    tween->SetTarget(g);
    if (done) tween->OnComplete(std::move(done));
}

}  // namespace

int PopUps::WinReward(const MiniConfig& config) {
    // A level worth 10 gems gives 50 with the pack. The reward lines and the win window both come
    // through here, so they show the same amount.
    return MiniSave::PackOwned() ? config.winGemReward * 5 : config.winGemReward;
}

void PopUps::Start() {
    _exp = engine::GameObject::FindObjectOfType<Exp>(true);
    engine::SetShown(handPopup, false);
    engine::SetShown(devButton, false);
    engine::SetShown(developmentWindow, false);
    if (Parking::Instance && Parking::Instance->isDev && devButton)
        if (auto* button = devButton->GetComponent<engine::Button>()) {
            engine::Ref<engine::GameObject> panel = developmentWindow;
            engine::SetShown(devButton, true);
            OnlyAction(button, [panel] { engine::SetShown(panel, !Shown(panel)); });
        }
    const bool withMap = Parking::Instance && Parking::Instance->useMapForStart;
    engine::SetShown(maskTop, !withMap);
    engine::SetShown(map, withMap);
    for (const auto* window :
         {&gameOverWindow, &winWindow, &repairWindow, &startGameWindow, &notification, &guideWindow}) {
        engine::SetShown(*window, false);
        if (engine::CanvasGroup* group = GroupOf(*window)) group->alpha = 0;
    }
    for (const auto* page : {&guideParent1CanvasGroup, &guideParent2CanvasGroup})
        if (*page) (*page)->alpha = 0;
    // The place DrawPrizes returns these texts to for a claimable level; the first one's position
    // serves for all of them.
    if (!unlimitedTexts.empty() && unlimitedTexts.front())
        unlimitedTextPos = unlimitedTexts.front()->anchoredPosition();
}

engine::CanvasGroup* PopUps::GroupOf(const engine::Ref<engine::GameObject>& window) const {
    return window ? window->GetComponent<engine::CanvasGroup>() : nullptr;
}

void PopUps::FadeIn(const engine::Ref<engine::GameObject>& window) {
    if (!window) return;
    window->SetActive(true);
    if (engine::CanvasGroup* group = GroupOf(window)) FadeGroup(*group, 1, transition);
}

void PopUps::FadeOut(const engine::Ref<engine::GameObject>& window) {
    if (!window) return;
    engine::CanvasGroup* group = GroupOf(window);
    if (!group) {
        window->SetActive(false);
        return;
    }
    // The completion runs after this method has returned, so it holds its own reference and not
    // the caller's.
    engine::Ref<engine::GameObject> target = window;
    FadeGroup(*group, 0, transition, [target] { engine::SetShown(target, false); });
}

void PopUps::DrawPrizes(bool claimable, const MiniConfig& config, engine::Text* rewardLine,
                        const std::vector<engine::Text*>& prizes,
                        const std::vector<engine::Text*>& unlimited) {
    for (const auto& banner : x5Banners) engine::SetShown(banner, claimable);
    for (const auto& rect : unlimitedTexts) {
        if (!rect) continue;
        // An already claimed level moves the text to x = 0 and keeps its y, while the banners are
        // hidden.
        rect->SetAnchoredPosition(claimable ? unlimitedTextPos
                                            : engine::Vector2{0, rect->anchoredPosition().y});
    }
    // rewardLine is written only for a claimed level, so the caller has to put its own line there
    // before this call.
    if (!claimable) SetText(rewardLine, "Already claimed");
    // For 10 gems the prizes read "Reward:10" and the unlimited ones "Reward:50", whether or not
    // the pack is owned.
    for (engine::Text* text : prizes) SetText(text, claimable ? Reward(config.winGemReward) : "Claimed");
    for (engine::Text* text : unlimited)
        SetText(text, claimable ? Reward(config.winGemReward * 5) : "Claimed");
}

void PopUps::ShowStartGame(const MiniConfig& config) {
    // A negative index turns into a huge value here and fails the size test, so the picture stays
    // as it is.
    const size_t index = static_cast<size_t>(config.levelIndex);
    if (startImage && index < adventureSprites.size()) startImage->SetSprite(adventureSprites[index]);
    SetText(levelNumberText.get(), "Level " + std::to_string(config.levelIndex + 1));
    SetText(prizeNumberText.get(), RewardLine(config));
    for (const auto& text : unlimitedPrizeTexts)
        SetText(text.get(), std::to_string(config.winGemRewardGamePack));
    DrawPrizes(MiniSave::CanClaimReward(config.levelIndex), config, prizeNumberText.get(),
               {startGamePrizeText.get(), startGamePrizeText2.get()},
               {startGameUnlimitedPrizeText.get(), startGameUnlimitedPrizeText2.get()});
    // All four are hidden and only the play button comes back below; what it does depends on the
    // pack.
    for (const auto* button :
         {&startGamePlayButton, &startGameUnlimitedButton, &startGameWatchAdButton, &startGameBuyButton})
        HideButton(*button);

    std::function<void()> play;
    if (MiniSave::PackOwned()) {
        play = [this] { PlayLevelFromStart(); };
    } else {
        MiniSave::HasFreeLevelEntry(config.levelIndex);
        if (config.levelIndex == 0 && MiniSave::HandPopupShown() == 0) {
            // Marked as shown right away, so the next opening of the first level takes the other
            // branch and hides the hand.
            MiniSave::HandPopupShown(1);
            if (handPopup) {
                if (auto* rect = handPopup->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition(kHandPopupPosition);
                handPopup->SetActive(true);
            }
        } else {
            engine::SetShown(handPopup, false);
        }
        // Copied, because the click comes after this method has returned and the config reference
        // may be gone by then.
        const int level = config.levelIndex;
        play = [this, level] {
            // The entry is used up by the click, not by opening the window.
            MiniSave::UseLevelEntry(level);
            PlayLevelFromStart();
        };
    }
    OnlyAction(startGamePlayButton.get(), std::move(play));
    if (startGamePlayButton) startGamePlayButton->gameObject().SetActive(true);

    engine::SetShown(startGameWindow, true);
    startWindowOpen = true;
    cachedConfig = config;
    FadeIn(startGameWindow);
}

void PopUps::DeactivateStartGame() {
    FadeOut(startGameWindow);
    // Cleared at once although the window may still be fading, so a purchase in that time does not
    // bring it back.
    startWindowOpen = false;
}

// The guide's first page, shown before every level.
void PopUps::PlayLevelFromStart() {
    if (guideParent1CanvasGroup) guideParent1CanvasGroup->alpha = 1;
    if (guideParent2CanvasGroup) guideParent2CanvasGroup->alpha = 0;
    // ToggleGuide(false) hides the guide without a fade and leaves its alpha up, so it is put back
    // to 0 for the fade-in to show.
    if (engine::CanvasGroup* group = GroupOf(guideWindow)) group->alpha = 0;
    FadeIn(guideWindow);
    if (guide1Button) guide1Button->gameObject().SetActive(true);
    HideButton(guide2Button);
    OnlyAction(guide1Button.get(), [this] { GuidePageTwo(); });
}

void PopUps::GuidePageTwo() {
    HideButton(guide1Button);
    if (guide2Button) guide2Button->gameObject().SetActive(true);
    if (guideParent1CanvasGroup) FadeGroup(*guideParent1CanvasGroup, 0, kGuidePageSeconds);
    if (guideParent2CanvasGroup) FadeGroup(*guideParent2CanvasGroup, 1, kGuidePageSeconds);
    OnlyAction(guide2Button.get(), [this] { StartChosenLevel(); });
}

void PopUps::StartChosenLevel() {
    if (Parking* parking = Parking::Instance) {
        // The config is set before Init so that Init runs with the chosen level, and play
        // continues only after that.
        parking->config = cachedConfig;
        parking->Init();
        parking->ContinuePlaying();
    }
    engine::SetShown(map, false);
    engine::SetShown(maskTop, true);
    engine::SetShown(startGameWindow, false);
    startWindowOpen = false;
    ToggleGuide(false);
}

const MiniConfig& PopUps::LevelConfig() const {
    return Parking::Instance ? Parking::Instance->config : cachedConfig;
}

void PopUps::ToggleGameOver(bool active) {
    if (!active) {
        FadeOut(gameOverWindow);
        gameOverWindowOpen = false;
        return;
    }
    const MiniConfig& config = LevelConfig();
    if (_exp) {
        // A total of 30 with a goal of 40 fills the bar to 0.75. The cast keeps the division from
        // dropping the fraction, and a goal of 0 gives 0 instead of dividing.
        if (gameOverProgress)
            gameOverProgress->SetValue(_exp->Goal() > 0 ? _exp->Total() / static_cast<float>(_exp->Goal())
                                                        : 0);
        SetText(gameOverProgressText.get(), _exp->GetCurrentText());
    }
    const size_t index = static_cast<size_t>(config.levelIndex);
    if (gameOverImage && index < adventureSprites.size()) gameOverImage->SetSprite(adventureSprites[index]);
    for (const auto& icon : gameOverAdventureIcons) engine::SetShown(icon, false);
    // With four icons, index 5 shows icon 5 % 4 = 1. With fewer in the list the cycle shortens to
    // its size, and the test for an empty list prevents a modulo by 0.
    if (!gameOverAdventureIcons.empty())
        engine::SetShown(
            gameOverAdventureIcons[index % std::min<size_t>(kGameOverIcons, gameOverAdventureIcons.size())],
            true);
    for (const auto* button :
         {&gameOverPlayButton, &gameOverUnlimitedPlayButton, &gameOverWatchAdButton, &gameOverBuyButton})
        HideButton(*button);
    SetText(prizeNumberText2.get(), RewardLine(config));
    DrawPrizes(MiniSave::CanClaimReward(config.levelIndex), config, prizeNumberText2.get(),
               {gameOverPrizeText.get(), gameOverPrizeText2.get()},
               {gameOverUnlimitedPrizeText.get(), gameOverUnlimitedPrizeText2.get()});

    std::function<void()> again;
    if (MiniSave::PackOwned()) {
        // A retry goes straight on: neither the guide nor Parking::Init is called again from here.
        again = [] {
            if (Parking::Instance) Parking::Instance->ContinuePlaying();
        };
    } else {
        MiniSave::HasFreeLevelEntry(config.levelIndex);
        const int level = config.levelIndex;
        again = [level] {
            MiniSave::UseLevelEntry(level);
            if (Parking::Instance) Parking::Instance->ContinuePlaying();
        };
    }
    OnlyAction(gameOverPlayButton.get(), std::move(again));
    if (gameOverPlayButton) gameOverPlayButton->gameObject().SetActive(true);
    engine::SetShown(gameOverWindow, true);
    gameOverWindowOpen = true;
    FadeIn(gameOverWindow);
}

void PopUps::ToggleWin(bool active, bool canClaim) {
    if (!active) {
        FadeOut(winWindow);
        return;
    }
    if (!_winCharacter && winWindow)
        _winCharacter = winWindow->GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (_winCharacter) {
        // Clearing the track first lets the animation start afresh at each win, with nothing from
        // an earlier one mixed in.
        _winCharacter->state().ClearTrack(0);
        _winCharacter->state().SetAnimation(0, "ok", false);
    }
    SetText(gemRewardText.get(),
            canClaim ? std::to_string(WinReward(LevelConfig())) + " Gems" : "Already claimed");
    engine::SetShown(winWindow, true);
    FadeIn(winWindow);
}

void PopUps::ToggleRepair(bool active) {
    if (active)
        FadeIn(repairWindow);
    else
        FadeOut(repairWindow);
}

void PopUps::ToggleGuide(bool active) {
    if (active) {
        FadeIn(guideWindow);
        return;
    }
    engine::SetShown(handPopup, false);
    engine::SetShown(guideWindow, false);
}

void PopUps::ToggleLeave(bool active) {
    engine::SetShown(leaveWindow, active);
}

void PopUps::ToggleMap(bool active) {
    engine::SetShown(map, active);
}

void PopUps::SetTop(MiniGameType type, MiniGameWeatherType weather) {
    for (const auto* root : {&characterRoot, &backgroundRoot})
        if (*root)
            for (size_t i = 0; i < (*root)->childCount(); ++i) (*root)->GetChild(i)->SetActive(false);
    const int story = static_cast<int>(type);
    // Everything was hidden above, so an unknown story leaves the top empty, whereas an unknown
    // weather throws.
    if (story < 0 || story > 3) return;
    const int w = static_cast<int>(weather);
    if (w < 0 || w >= kWeathers) throw std::out_of_range("miniGameWeatherType");
    if (repairText) repairText->text = RepairHint(type);
    // Four entries per story: story 1 with weather 2 gives 1 * 4 + 2 = 6. Only stories 0 and 1
    // have a background per weather, at indices 0 to 7; the other two share one.
    const size_t background = static_cast<size_t>(story * kWeathers + w);
    if (story <= 1) {
        if (background < backgroundHolders.size()) engine::SetShown(backgroundHolders[background], true);
    } else {
        engine::SetShown(backgroundHolderDowning, true);
    }
    const size_t character = static_cast<size_t>(story * kWeathers + w);
    if (character < topCharacters.size()) engine::SetShown(topCharacters[character], true);
}

void PopUps::ChangeParticlesSpeed() {
    const size_t parachuteDay = static_cast<size_t>(MiniGameType::Parachute) * kWeathers;
    // RescueScene calls this midway through a parachute rescue, so a missing holder just leaves
    // the scene to run on unchanged.
    if (parachuteDay >= backgroundHolders.size() || !backgroundHolders[parachuteDay]) return;
    if (auto* particles =
            backgroundHolders[parachuteDay]->GetComponentInChildren<engine::ParticleSystem>(true))
        particles->simulationSpeed *= 0.5f;
}

void PopUps::ShowNotification(const std::string& text) {
    // The message goes to the game's HUD rather than to a window of this class, and is dropped
    // when there is no HUD.
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

void PopUps::RedrawWindowsAfterPurchase() {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), Map::GetHighestAvailable());
    if (Map* levelMap = engine::GameObject::FindObjectOfType<Map>(true)) levelMap->MapSetInfo();
    // Drawing again repeats the pack test, so once the pack is owned the play button loses the
    // step that uses up an entry.
    if (startWindowOpen) ShowStartGame(cachedConfig);
    if (gameOverWindowOpen) ToggleGameOver(true);
}

nlohmann::json PopUps::DumpState() const {
    nlohmann::json open = nlohmann::json::array();
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> windows[] = {
        {"start", &startGameWindow},
        {"guide", &guideWindow},
        {"gameOver", &gameOverWindow},
        {"win", &winWindow},
        {"repair", &repairWindow},
        {"leave", &leaveWindow},
        {"map", &map}};
    // Tests the active flag, so a start window that is fading out is still listed here while
    // startWindowOpen is already false.
    for (const auto& [name, window] : windows)
        if (Shown(*window)) open.push_back(name);
    return {{"open", open},
            {"startWindowOpen", startWindowOpen},
            {"gameOverWindowOpen", gameOverWindowOpen},
            {"cachedLevelIndex", cachedConfig.levelIndex},
            {"handPopupShown", Shown(handPopup)}};
}
