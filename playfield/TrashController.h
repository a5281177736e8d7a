#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The trash bin, shown while a vehicle is dragged.
class TrashController : public engine::Component {
  public:
    static inline TrashController* ins = nullptr;

    engine::Ref<engine::GameObject> trash;

    void ShowTrashBin();
    void HideTrashBin();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
