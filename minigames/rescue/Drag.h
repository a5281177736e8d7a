#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/world/IMouseHandler.h"
#include "engine/world/ITriggerHandler2D.h"

namespace engine {
class Camera;
}

class MergeItem;
class ParkingItem;

// One finger on a board item: it follows the pointer and, released, asks the nearest slot it
// overlaps what happens (merge, swap, move), or flies back to its own slot.
class Drag : public engine::Component, public engine::IMouseHandler, public engine::ITriggerHandler2D {
  public:
    static constexpr int kDraggedOrder = 200;
    static constexpr double kFlyBackSeconds = 0.1;

    bool _checkForDarkSprite = true;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Flies the item to the slot (its own when null) and lets it be dragged again as before.
    void GetBackToCurrentParking(ParkingItem* slot);
    // The slots overlapped now, nearest first would be Nearest().
    const std::vector<engine::Ref<ParkingItem>>& Overlapped() const { return _currentCollisions; }
    ParkingItem* Nearest() const;
    bool Dragging() const { return _dragging; }

  protected:
    void Awake() override;

  private:
    void Release();
    void Darken();
    ParkingItem* OwnSlot() const;
    MergeItem* Item();

    engine::Ref<MergeItem> _mergeItem;
    engine::Ref<engine::Camera> _camera;
    engine::Vector2 _position;
    std::vector<engine::Ref<ParkingItem>> _currentCollisions;
    float _zIndex = -1;
    engine::Ref<MergeItem> _darkenItem;
    bool _lockOnForceRelease = false;
    bool _dragging = false;
};
