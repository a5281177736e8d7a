#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/world/SpriteRef.h"
#include "minigames/rescue/GameState.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class RectTransform;
class Sequence;
class Tween;
}  // namespace engine

class Exp;
class Map;
class MergeItem;
class ParkingItem;
class PopUps;
class SpineCharacter;
class Timer;

// The rescue game's controller: the level's settings, its slots, the state and everything a
// change of state brings (clock, touch, windows, events, the first-win payout), the idle hint
// hand, the back key and the way out.
class Parking : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kHandTipDelaySeconds = 3;
    // The win throw opens the repair window after this long, and the payout scene follows it.
    static constexpr double kThrowWaitSeconds = 0.5;
    static constexpr double kThrowSeconds = 0.5;
    static constexpr double kWinThrowSeconds = kThrowWaitSeconds + kThrowSeconds;
    static constexpr double kRescueDelaySeconds = 2;
    static constexpr double kToolToPointSeconds = 0.7;
    static constexpr double kToolShrinkSeconds = 1;
    static constexpr engine::Vector3 kHandAway{-5000, -5000, 0};

    static inline Parking* Instance = nullptr;
    // Boxes dropped since the level began.
    static inline int boxGenerated = 0;

    bool isDev = false;
    engine::Prefab mergeItem;
    engine::Prefab box;
    engine::Ref<engine::GameObject> GameOverPopUp;
    bool useMapForStart = false;
    bool skipMapConditions = false;
    MiniConfig config;
    // Stands in, with its own level index, for settings that no board can play.
    MiniConfig defaultConfig = MiniConfig::Gentle();
    std::vector<engine::Ref<engine::GameObject>> parkingDimensions;
    std::vector<engine::SpriteRef> spriteItems;
    int maxLevel = 0;
    engine::Ref<engine::GameObject> hand;
    std::vector<engine::Ref<engine::GameObject>> rescueTools;
    engine::Ref<Map> map;
    // The highest item level made in this level.
    int highestMergeItemLevel = 0;
    // Effects of boxes and merges: particles flying to the clock or the bar, bursts left where a
    // box was, and the floating text.
    engine::Prefab xpParticleGreen;
    engine::Prefab xpParticleRed;
    engine::Prefab xpParticleBlue;
    engine::Prefab emptyBoxParticleRed;
    engine::Prefab blowUpParticle;
    engine::Prefab xpEffect;

    void ContinuePlaying();
    void ChangeGameState(GameState state);
    GameState GetGameState() const { return _currentGameState; }
    void Init();
    void SetGameInfo(const MiniConfig& miniConfig);
    void SetDevOptions();
    void LeaveConfirm();
    void CloseLeaveConfirm();
    void AcceptLeaveConfirm();
    void LeavePlaying();
    void ReturnOnWin();
    void ReturnToMap();
    void ResetScene();
    void EnableTouchItems(bool active, bool onlyItems);
    void PauseGameOnTutorial();
    void ResumeGameOnHideTutorial();
    void DisableHandOnMergeTutorial();
    engine::Vector3 MatchParkingItems(int level, int matchItem1, int matchItem2, int matchItem3);
    void LockItem();
    void ToolRescueAction();
    void ModifyRemainingTime(double deltaSeconds);
    void MoveParticle(engine::GameObject* particle);
    void ModifyXp(int xp);
    void MoveParticleXp(engine::GameObject* particle);
    std::optional<engine::SpriteRef> GetLevelSprite(int level) const;
    void CheckParkingForHandTip();
    // Lights the slots holding an item of the dragged one's level (its own slot stays dark).
    void CheckParkingItemsIndicator(const MergeItem& dragged);
    void DisableParkingItemsIndicator();
    // Every item glows exactly when active and its level is the highest made.
    void HighestItemShine(bool active);
    // A floating text at a world point.
    void ShowXpEffect(engine::Vector3 at, const std::string& text, engine::Color color);

    const std::vector<engine::Ref<ParkingItem>>& ParkingItems() const { return _parkingItemList; }
    bool HandTipPending() const;
    // The parachute captain's hovering motion runs.
    bool Hovering() const;
    // What the win found: the level's diamonds were due.
    bool WinCanClaim() const { return _winCanClaim; }
    // "ad", "free" or "none": the extra-time popup on screen.
    std::string ExtraTimePopupShown() const;
    // An extra-time popup is open: the board takes no taps or drags until it is answered.
    bool BoardHeld() const;
    // Freezes the board's touch, box clocks and hint hand while an extra-time popup asks, and
    // gives them back when time is added.
    void HoldBoard(bool held);

    std::string StateName() const override { return "Parking"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindParts();
    void CollectAndFillSlots();
    void ScheduleHandTip();
    void CancelHandTip();
    void EnterRunning();
    void EnterGameOver();
    void EnterWin();
    // Claims the level, raises the highest level and pays, all in one commit.
    void PayWin();
    void ResetTool();
    void KillScenes();
    void PlaceCaptain(engine::Vector2 at);
    void SetHover(bool on);
    void EntryScene();
    void LossScene();
    void ShowLoss();
    void WinThrow();
    void RescueScene(bool canClaim);
    static engine::Vector2 RescuePoint(MiniGameType type);
    bool Running() const { return _currentGameState == GameState::Running; }

    engine::Ref<engine::GameObject> _tool;
    std::vector<engine::Ref<ParkingItem>> _parkingItemList;
    std::shared_ptr<engine::Sequence> _sequence;
    std::shared_ptr<engine::Sequence> _sceneSequence;
    std::shared_ptr<engine::Tween> _hover;
    GameState _currentGameState = GameState::None;
    engine::Ref<Timer> _timer;
    engine::Ref<SpineCharacter> _spineCharacter;
    engine::Ref<engine::RectTransform> _rectParentCharacter;
    engine::Vector2 _posParentCharacter{0, 490};
    engine::Ref<Exp> _exp;
    engine::Ref<PopUps> _popUps;
    bool _winCanClaim = false;
};
