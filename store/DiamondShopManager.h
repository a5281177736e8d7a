#pragma once

#include <string>
#include <vector>

#include "backend/Response_STRUCT.h"
#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

// The first diamond shop. So far its catalogue, asked of the API when it starts, and the big
// offer's diamonds; the shop page is not built yet.
class DiamondShopManager : public engine::Component, public engine::StateSource {
  public:
    static inline DiamondShopManager* ins = nullptr;

    std::vector<DiamondElement> items;
    int offerDiamondCount = 0;
    std::string offerDiamondPrice;

    // Reads the items (`result.result`) of the whole list reply.
    void LoadShopItemsFromServer(const std::string& body);
    void SetOfferDiamondValue(int count, const std::string& price);

    std::string StateName() const override { return "DiamondShopManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
