#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "store/NewOneTimeOfferTriple.h"

// The one-time offer box: from vehicle level 8 it drops some time after each reward box; a tap
// opens the pack popup, and a bought pack is paid here.
class NewOneTimeOfferManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kFromLevel = 8;

    static inline NewOneTimeOfferManager* Instance = nullptr;
    // A drop is under way or an offer box exists; an offer box is on the parking.
    static inline bool isActive = false;
    static inline bool isOneTimeOfferBoxInParking = false;

    // Popup templates for tall and for wide screens, the bands and packs, and where popups go.
    engine::Prefab specialOfferPopupPrefab;
    engine::Prefab specialOfferPopupPrefabTablet;
    NewOneTimeOfferTriple offers;
    engine::Ref<engine::GameObject> windowParent;

    // A mini-game left: the offer box may drop again.
    static void Reset();
    // The box is gone: the next one may come 20 s after the next reward box.
    static void SetOneTimeOfferBoxNotInParking();

    bool popupCalled = false;
    engine::Routine CheckAndShowPopupCoroutine();
    // Drops the offer box once the parking has room.
    engine::Routine PopUpNewMethod();
    // Opens the pack popup of the scene's manager.
    static void ShowPopup();
    // Pays a bought pack: the pack from the product id's suffix (01 to 03), the band stored at
    // the last buy. False, paying nothing, when no band and pack were stored, the id names no
    // pack, or what pays a pack is missing: the order then stays unconfirmed.
    static bool GiveRewards(const std::string& productId);

    std::string StateName() const override { return "NewOneTimeOfferManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
