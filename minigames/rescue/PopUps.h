#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class SkeletonAnimation;
class Slider;
class Text;
}  // namespace engine

class Exp;

// The rescue game's windows: the level card, the two-page guide, the game-over, win, repair and
// leave windows, the map switch and the scenery at the top of the board. It decides nothing: the
// controller, the map and the clock call it.
class PopUps : public engine::Component, public engine::StateSource {
  public:
    static constexpr engine::Vector2 kHandPopupPosition{0, -550};
    static constexpr double kGuidePageSeconds = 0.2;

    engine::Ref<engine::GameObject> startGameWindow;
    engine::Ref<engine::GameObject> gameOverWindow;
    engine::Ref<engine::GameObject> winWindow;
    engine::Ref<engine::GameObject> repairWindow;
    engine::Ref<engine::GameObject> leaveWindow;
    engine::Ref<engine::GameObject> guideWindow;
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> maskTop;
    engine::Ref<engine::GameObject> developmentWindow;
    engine::Ref<engine::GameObject> devButton;
    engine::Ref<engine::GameObject> handPopup;
    engine::Ref<engine::GameObject> center;

    engine::Ref<engine::Button> startGamePlayButton, startGameUnlimitedButton, startGameWatchAdButton,
        startGameBuyButton;
    engine::Ref<engine::Text> levelNumberText, prizeNumberText, startGamePrizeText, startGamePrizeText2,
        startGameUnlimitedPrizeText, startGameUnlimitedPrizeText2;
    std::vector<engine::Ref<engine::Text>> unlimitedPrizeTexts;
    engine::Ref<engine::Image> startImage;

    engine::Ref<engine::Button> gameOverPlayButton, gameOverUnlimitedPlayButton, gameOverWatchAdButton,
        gameOverBuyButton;
    engine::Ref<engine::Text> prizeNumberText2, gameOverPrizeText, gameOverPrizeText2,
        gameOverUnlimitedPrizeText, gameOverUnlimitedPrizeText2;
    engine::Ref<engine::Slider> gameOverProgress;
    engine::Ref<engine::Text> gameOverProgressText;
    engine::Ref<engine::Image> gameOverImage;
    std::vector<engine::Ref<engine::GameObject>> gameOverAdventureIcons;

    std::vector<engine::Ref<engine::GameObject>> x5Banners;
    std::vector<engine::Ref<engine::RectTransform>> unlimitedTexts;
    // One picture per level index.
    std::vector<std::string> adventureSprites;

    engine::Ref<engine::Text> gemRewardText;
    engine::Ref<engine::Text> repairText;

    engine::Ref<engine::CanvasGroup> guideParent1CanvasGroup, guideParent2CanvasGroup;
    engine::Ref<engine::Button> guide1Button, guide2Button;

    engine::Ref<engine::GameObject> characterRoot;
    engine::Ref<engine::GameObject> backgroundRoot;
    // By story (PlaneEmergency, Parachute, Drowning, Rescue), then weather (Day to Sunset).
    std::vector<engine::Ref<engine::GameObject>> topCharacters;
    // PlaneEmergency then Parachute, each by weather.
    std::vector<engine::Ref<engine::GameObject>> backgroundHolders;
    // Drowning and Rescue share it.
    engine::Ref<engine::GameObject> backgroundHolderDowning;

    double transition = 0.2;

    void ShowStartGame(const MiniConfig& config);
    void DeactivateStartGame();
    void ToggleGameOver(bool active);
    void ToggleWin(bool active, bool canClaim);
    void ToggleRepair(bool active);
    void ToggleGuide(bool active);
    void ToggleLeave(bool active);
    void ToggleMap(bool active);
    void SetTop(MiniGameType type, MiniGameWeatherType weather);
    void ChangeParticlesSpeed();
    void ShowNotification(const std::string& text);
    // After the pack is bought: the map and any open card show the pack's numbers.
    void RedrawWindowsAfterPurchase();

    // The diamonds a first win of the level pays: five times the reward with the pack.
    static int WinReward(const MiniConfig& config);

    bool StartWindowOpen() const { return startWindowOpen; }
    bool GameOverWindowOpen() const { return gameOverWindowOpen; }
    const MiniConfig& CachedConfig() const { return cachedConfig; }

    std::string StateName() const override { return "PopUps"; }
    nlohmann::json DumpState() const override;

  protected:
    void Start() override;

  private:
    engine::CanvasGroup* GroupOf(const engine::Ref<engine::GameObject>& window) const;
    void FadeIn(const engine::Ref<engine::GameObject>& window);
    void FadeOut(const engine::Ref<engine::GameObject>& window);
    // The claimable or claimed look shared by both cards.
    void DrawPrizes(bool claimable, const MiniConfig& config, engine::Text* rewardLine,
                    const std::vector<engine::Text*>& prizes, const std::vector<engine::Text*>& unlimited);
    void PlayLevelFromStart();
    void GuidePageTwo();
    void StartChosenLevel();
    const MiniConfig& LevelConfig() const;

    bool startWindowOpen = false;
    bool gameOverWindowOpen = false;
    MiniConfig cachedConfig;
    engine::Vector2 unlimitedTextPos{};
    engine::Ref<Exp> _exp;
    engine::Ref<engine::SkeletonAnimation> _winCharacter;
};
