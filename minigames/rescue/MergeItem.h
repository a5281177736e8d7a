#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

// One item on the rescue board: its level and its picture. Dragging comes with the board's drag.
class MergeItem : public engine::Component {
  public:
    int Level = 0;

    // Draws the level's picture.
    void SetSprite(bool useFx);
    void SpecificLevel(int level, bool useFx);
    // A level drawn by the level's chances: r from 1 to total - 1, then the first band holding it.
    void RandomLevel(bool useFx);
    static int LevelForDraw(const std::vector<int>& chances, int draw);
    // Dragging is possible only while the level runs.
    void EnableDrag(bool active);
    bool CanDrag() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::SpriteRenderer> _sp;
    engine::Ref<engine::BoxCollider2D> _boxCollider2D;
};
