#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class NewOneTimeOfferManager : public engine::Component {
  public:
    static inline NewOneTimeOfferManager* Instance = nullptr;
    // A drop is under way or an offer box exists; an offer box is on the parking.
    static inline bool isActive = false;
    static inline bool isOneTimeOfferBoxInParking = false;

    // A mini-game left: the offer box may drop again.
    static void Reset() {
        isOneTimeOfferBoxInParking = false;
        isActive = false;
    }

    bool popupCalled = false;
    // The popup itself is not built yet.
    bool popupShown = false;
    void ShowPopup() { popupShown = true; }
    // The reward box's countdown ends here.
    void PopUpNewMethod() { ShowPopup(); }

    engine::Routine CheckAndShowPopupCoroutine();
    // A bought pack's contents; false while the packs have no contents to pay (not built yet).
    static bool GiveRewards();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
