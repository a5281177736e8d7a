#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StateDump.h"
#include "store/OtherShopItemController.h"

// The others-shop page of the vehicle shop: one item per rung of the two gold ladders, the next
// buyable rungs on top, then the owned ones, then the locked ones.
class OthersShopManager : public engine::Component, public engine::StateSource {
  public:
    static inline OthersShopManager* ins = nullptr;

    std::vector<engine::Ref<OtherShopItemController>> earningIncreaseItemsControllers;
    std::vector<engine::Ref<OtherShopItemController>> discountItemControllers;
    engine::Prefab earningIncreaseShopItemPrefab;
    engine::Prefab discountShopItemPrefab;
    engine::Ref<engine::GameObject> shopContent;
    bool isListesLoaded = false;
    std::string disType = "Planes";
    std::string earnType = "Planes";

    // The race-earning list's item when itemType is not 0, else the discount list's.
    Shop::Others::IOtherShopItemController* GetItemByIndex(int index, int itemType) const;
    void UpdateBuyingPossibility();

    std::string StateName() const override { return "OthersShopManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void FillShopWithItems();
    void AddItem(const engine::Prefab& prefab, int position, int itemType,
                 std::vector<engine::Ref<OtherShopItemController>>& list, const std::string& name);
};
