#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

// The HUD's offer column shows a button only once its feature is there for the player: the
// power-up shop beside the shop (and only once its page is built), the mini-game pack with the
// rescue game, the sibling game's icon with its promotion slot, the free upgrade from its first
// vehicle level. From the moment a button is shown it is its feature's to hide again.
class OfferButtonsReveal : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kCheckEverySeconds = 1;

    // What the reveal reads of the game.
    struct Progress {
        bool mainRace = true;
        int levelIndex = 1;
        int topVehicle = 1;
        int freeUpgradeFrom = 6;
        bool shopShown = false;
        bool powerUpPageBuilt = false;
        bool thirdCrossRewarded = false;
    };
    struct Due {
        bool powerUp = false, miniPack = false, cross = false, freeUpgrade = false;
        bool operator==(const Due&) const = default;
    };
    static Due DueFor(const Progress& progress);

    engine::Ref<engine::GameObject> powerUpButton, miniPackButton, crossButton, freeUpgradeButton;
    // The power-up button waits for the shop button, and for its page to be more than a shell.
    engine::Ref<engine::GameObject> shopButton;
    engine::Ref<engine::GameObject> powerUpPage;

    void Start() override;
    void Update() override;

    std::string StateName() const override { return "OfferButtonsReveal"; }
    nlohmann::json DumpState() const override;

  private:
    Progress ReadProgress() const;
    void Reveal();
    double sinceCheck_ = 0;
    Due shown_;
};
