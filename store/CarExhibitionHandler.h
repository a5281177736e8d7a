#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "store/CarExhibitionUtilities.h"

namespace CarExhibition {

class CarExhibitionItemModel;

// The showroom: its table, its page of vehicles for sale, their purchases and grants, and the one
// vehicle that the extra-vehicle product and the offer packs give.
class CarExhibitionHandler : public engine::Component, public engine::StateSource {
  public:
    static inline CarExhibitionHandler* ins = nullptr;
    static constexpr const char* kTableResource = "Jsons/REPO_showRoom";
    static constexpr const char* kLastProduct = "showroom06";
    static constexpr int kLastLevel = 135;
    static constexpr const char* kPicturePath = "Layout/left/Car/CarImage";

    // The unlocked-vehicle page.
    engine::Ref<engine::GameObject> newCarPage;
    // Item templates (the page always uses the sale one) and the items' container.
    engine::Prefab carExhibitionPrefab;
    engine::Prefab carExhibitionPrefabEvent;
    engine::Ref<engine::GameObject> instantiationParent;

    CarExhibitionModel carExhibitionCallBack;
    // The table's products in reverse file order.
    std::vector<std::string> skulist;
    std::vector<engine::Ref<engine::GameObject>> showRoomItems;

    // The page is built once, when the showroom starts; opening it shows that build.
    void LoadData() {}
    void LoadExhibitionData(const std::vector<CarExhibitionResult>& list);
    void FillExhibitionPage(const std::vector<CarExhibitionResult>& list);
    void OnClickedBuy(int id);
    // The vehicle of a bought showroom product; false, with a message, for a product not in the
    // table.
    bool SetReward(const std::string& sku);
    // One vehicle of that level in a shop box, unlocking every level up to it.
    void GiveReward(int rewardedCarIndex);

    std::string StateName() const override { return "CarExhibitionHandler"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void StoreProducts(const std::vector<CarExhibitionResult>& list);
    void FillItem(CarExhibitionItemModel& item, int position, const CarExhibitionResult& row);
    void AdjustPicture(engine::GameObject& picture, CarExhibitionItemModel& model, int level) const;
    void BuyFromItem(const CarExhibitionItemModel& item);
    bool pageBuilt_ = false;
};

}  // namespace CarExhibition
