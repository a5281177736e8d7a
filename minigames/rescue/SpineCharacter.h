#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class Animator;
class Canvas;
class Graphic;
class SkeletonAnimation;
}  // namespace engine

enum class SpineCharacterState : int { Idle = 0, Win = 1, Crash = 2 };

// The rescue game's captain: its skeletal animations and animator for each story, its drawing
// order and whether the masks above clip it.
class SpineCharacter : public engine::Component, public engine::StateSource {
  public:
    engine::Ref<engine::GameObject> fixFx;
    // The figure drawn inside masks when on; the figure's own setting at creation otherwise.
    bool maskableMaterial = true;
    std::string idle;
    std::string win;
    std::string crash;

    // Refuses a game type outside the four stories.
    void SetAnimation(SpineCharacterState characterState, MiniGameType gameType);
    void SetSortOrder(int num);
    void UseMaskMaterial(bool active);

    SpineCharacterState state = SpineCharacterState::Idle;
    int SortOrder() const;
    bool Masked() const;
    // The animation on track 0, or empty.
    std::string Animation() const;

    std::string StateName() const override { return "SpineCharacter"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;

  private:
    void FindParts();
    void Loop(const std::string& animation);

    engine::Ref<engine::SkeletonAnimation> _skeleton;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Graphic> _graphic;
    bool _defaultMaskable = true;
};
