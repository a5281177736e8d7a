#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/world/IMouseHandler.h"
#include "engine/world/SpriteRef.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Sequence;
class SpriteRenderer;
class Tween;
class WorldText;
}  // namespace engine

struct MiniConfig;
class ParkingItem;

enum class BoxType : int { Item = 0, Timer = 1, Bomb = 2, Trap = 3, Xp = 4, XpTrap = 5 };

// A box fallen into a slot: an item inside, or one of the timed boxes that add or take time or
// experience when tapped, or (a bomb) when left to run out.
class Box : public engine::Component, public engine::IMouseHandler {
  public:
    static constexpr float kDropHeight = 10;
    static constexpr double kFallSeconds = 0.75;
    static constexpr double kFirstShakeSeconds = 2;
    static constexpr double kShakeEverySeconds = 5;
    // The vanish: a fast shake, then a squash to nothing.
    static constexpr double kVanishShakeSeconds = 0.5;
    static constexpr double kSquashSeconds = 0.1;
    static constexpr double kExplodeSoundDelay = 0.2;
    static constexpr double kParticleLifeSeconds = 1;
    static constexpr double kTimeChangeSeconds = 5;
    static constexpr int kXpChange = 50;
    static constexpr int kFallingOrder = 120;
    static constexpr int kLandedOrder = 110;

    engine::SpriteRef itemSprite;
    engine::SpriteRef timerSprite;
    engine::SpriteRef bombSprite;
    engine::SpriteRef trapSprite;
    engine::SpriteRef xpSprite;
    engine::SpriteRef xpTrapSprite;
    engine::Ref<engine::GameObject> clock;
    // One per game type, in the type's order.
    std::vector<engine::Ref<engine::GameObject>> tools;
    engine::Ref<engine::GameObject> toolParent;
    engine::Ref<engine::SpriteRenderer> clockPlate;
    engine::Color clockPlateBombColor{0.9f, 0.25f, 0.2f, 1};
    engine::Color clockPlateTimerColor{0.3f, 0.8f, 0.4f, 1};
    engine::Ref<engine::GameObject> clockHandle;
    engine::Ref<engine::WorldText> clockDescription;
    engine::Ref<engine::WorldText> toolDescription;

    BoxType _boxType = BoxType::Item;
    engine::Ref<ParkingItem> _parkingItem;
    bool _isParked = false;
    bool _clicked = false;

    // The kind of the n-th box dropped in a level: the first divisor of the level that divides n,
    // in the order timer, bomb, trap, experience, experience trap; else an item box.
    static BoxType KindForDrop(const MiniConfig& config, int n);
    // How long a landed box of the kind waits before it vanishes by itself; 0 for item boxes.
    static double ExpirySeconds(const MiniConfig& config, BoxType kind);
    // The tutorial guide a landed box of the kind asks for; -1 for none.
    static int GuideId(BoxType kind);

    void MoveToParking(ParkingItem* slot, BoxType kind);
    // Opens the box as if tapped (the tutorial's step).
    void ForceOpenBox();
    // The controller's touch switch; a box already opened or run out stays as it is.
    void EnableTap(bool active);
    void DoShake();
    void DoShakeSpeed(float speed);
    // Tapped or run out: it is vanishing and will be replaced.
    bool Consumed() const { return _consumed; }
    // The clock face's angle now (degrees).
    int ClockAngle() const { return _angle; }

    void OnMouseDown() override;

  protected:
    void OnDestroy() override;

  private:
    engine::Routine Countdown(double duration);
    void StartClockFace(double duration);
    void PauseClockFace();
    void StopCountdown();
    void Tap();
    void Expire();
    void DestroyBox(std::function<void()> end, std::function<void()> middle);
    void DetailsInit();
    void Landed();
    void SetAngle(int angle);
    void Particle(const engine::Prefab& particle, bool toClock);
    void NextBox();
    const engine::SpriteRef& SpriteOf(BoxType kind) const;

    static int Property1;
    static int Property2;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::BoxCollider2D> _boxCollider2D;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::RoutineHandle _countdown;
    std::shared_ptr<engine::Tween> _tcClock;
    std::shared_ptr<engine::Sequence> _vanish;
    int _angle = 0;
    bool _consumed = false;
};
