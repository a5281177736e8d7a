#pragma once

#include "engine/core/Component.h"

// The trash bin. So far the hide the session asks for on every pointer release; the bin is not
// built yet.
class TrashController : public engine::Component {
  public:
    static inline TrashController* ins = nullptr;

    void HideTrashBin() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
