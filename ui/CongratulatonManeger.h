#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The congratulation page through which rewards pass. So far the page object that the tutorial
// waits on; the opening operations and the confirm are still to come.
class CongratulatonManeger : public engine::Component {
  public:
    static inline CongratulatonManeger* ins = nullptr;

    engine::Ref<engine::GameObject> congratulatonPage;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
