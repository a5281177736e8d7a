#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Puts the trash bin under a screen point of the interface.
class ButtonsRelocator : public engine::Component {
  public:
    static inline ButtonsRelocator* ins = nullptr;

    engine::Ref<engine::GameObject> trashPosition;
    engine::Ref<engine::GameObject> trash;

    void OptimaizeButton();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
