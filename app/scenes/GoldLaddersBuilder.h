#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// The gold exchange page, where coins buy gold, and the others-shop page of the vehicle shop,
// where gold buys the rungs of the two ladders.
class GoldLaddersBuilder {
  public:
    // Fills the exchange window's panel ("Box") with its amount, controls and rate.
    static void BuildExchangePage(engine::GameObject& window);
    // Fills the vehicle shop's upgrades page with the two ladders' items.
    static void BuildOthersShop(engine::GameObject& page);
};
