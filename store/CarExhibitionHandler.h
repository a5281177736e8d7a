#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "store/CarExhibitionUtilities.h"

namespace CarExhibition {

// The showroom. So far its table and its grants: a bought showroom product's vehicle, and the one
// vehicle that the extra-vehicle product and the offer packs give. The page is still to come.
class CarExhibitionHandler : public engine::Component {
  public:
    static inline CarExhibitionHandler* ins = nullptr;
    static constexpr const char* kTableResource = "Jsons/REPO_showRoom";

    // The unlocked-vehicle page.
    engine::Ref<engine::GameObject> newCarPage;
    CarExhibitionModel carExhibitionCallBack;

    // The vehicle of a bought showroom product; false, with a message, for a product not in the
    // table.
    bool SetReward(const std::string& sku);
    // One vehicle of that level in a shop box, unlocking every level up to it.
    void GiveReward(int rewardedCarIndex);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace CarExhibition
