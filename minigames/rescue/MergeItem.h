#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

class Drag;

// One item on the rescue board: its level and its picture.
class MergeItem : public engine::Component {
  public:
    static constexpr int kRestOrder = 100;
    static constexpr double kMergeFxSeconds = 2;
    // Items from this level up glow when they share the highest level made.
    static constexpr int kShineFromLevel = 4;

    int Level = 0;
    engine::Prefab mergeFx;
    engine::Ref<engine::GameObject> shineFx;

    // Draws the level's picture, applies the highest-level glow and plays the merge effect.
    void SetSprite(bool useFx);
    void LevelUp();
    void SpecificLevel(int level, bool useFx);
    // A level drawn by the level's chances: r from 1 to total - 1, then the first band holding it.
    void RandomLevel(bool useFx);
    static int LevelForDraw(const std::vector<int>& chances, int draw);
    // Dragging is possible only while the level runs.
    void EnableDrag(bool active);
    bool CanDrag() const;
    Drag* GetDrag() const;
    void ChangeSortOrder(int order);
    int SortOrder() const;
    void DarkenSprite(bool dark);
    bool Darkened() const;
    void Shine(bool active);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Take();

    engine::Ref<Drag> _drag;
    engine::Ref<engine::SpriteRenderer> _sp;
    engine::Ref<engine::BoxCollider2D> _boxCollider2D;
};
