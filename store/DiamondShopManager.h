#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/Response_STRUCT.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The first diamond shop's catalogue, asked of the API when it starts, the festival pack's
// countdown, and the big offer's values with its page template.
class DiamondShopManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kFestivalType = "festival";

    static inline DiamondShopManager* ins = nullptr;

    // The catalogue, by position.
    std::vector<DiamondElement> items;
    // The festival pack: days of income in its time warp, and the time left until it expires.
    int day_time_warp = 0;
    int hours = 0;
    int min = 0;
    int sec = 0;

    int offerDiamondCount = -1;
    std::string offerDiamondPrice = "-1";
    // A big-offer page has shown itself.
    bool bigOfferLoaded = false;
    engine::Prefab bigOfferPrefab;

    // Reads the packs (`result.result`) of the whole list reply, in order, until a pack whose
    // count or festival days are not a whole number.
    void LoadShopItemsFromServer(const std::string& body);
    void SetOfferDiamondValue(int count, const std::string& price);
    void InitValue(int i);
    // Whether a big offer is stored: its diamonds and price came from the API once.
    bool HasStoredOffer() const { return offerDiamondCount >= 0 && offerDiamondPrice != "-1"; }

    // Hours, minutes and seconds as two digits each, joined by " : ".
    static std::string CountdownText(int hours, int minutes, int seconds);
    std::string CountdownText() const { return CountdownText(hours, min, sec); }
    // Sets the time left from the expiry (seconds since 1970-01-01 UTC) and the device clock's
    // UTC now: zero once expired.
    void SetFestivalTimeLeft(double expirationUnixSeconds, engine::SystemTime now);
    // One second of the countdown; false once it has reached zero.
    bool TickCountdown();
    bool countdownRunning() const { return countdown_.has_value(); }

    std::string StateName() const override { return "DiamondShopManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Countdown();
    void ShowCountdown() const;

    std::optional<engine::RoutineHandle> countdown_;
};
