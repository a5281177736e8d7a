#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class NewOneTimeOfferManager : public engine::Component {
  public:
    static inline NewOneTimeOfferManager* Instance = nullptr;

    bool popupCalled = false;
    // The popup itself is not built yet.
    bool popupShown = false;
    void ShowPopup() { popupShown = true; }
    // The reward box's countdown ends here.
    void PopUpNewMethod() { ShowPopup(); }

    engine::Routine CheckAndShowPopupCoroutine();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
