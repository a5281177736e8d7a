#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A snapshot of saved values; each property carries the value of the preference key of the
// same name. Also the shape of the saved game in the API's game-info answer.
struct GameDataJson {
    int currentLevelIndex = 0;
    std::string lastXpBar;
    std::string coinQuantity;
    std::string totalCoinQuantity;
    std::string DiamondQuantity;
    std::string GoldQuantity;
    std::string CarInTheRaceIndexes;
    std::string UndraggableCarsInParkingLotIndex;
    std::string CarsInTheParkingLot;
    std::string CarLatestCosts;
    std::string carBeingBaughtQuantity;
    std::string LatestCoinEstimation;
    std::string userName;
    int ExchangeDeclinePercentage = 0;
    int AllCarsOffRate = 0;
    int AllCarsSpeedRate = 0;
    int EarningIncrease = 0;
    int OfflineEarningIncrease = 0;
    int carDiscountLastIndex = 0;
    int offlineEarningBoosterCurrentLevel = 0;
    int AllPlanesSpeedBoosterCurrentLevel = 0;
    int ExchangeRateBoosterCurrentLevel = 0;
    std::string BonusBoxInQueue;
    int RandomBoxInQueue = 0;
    int LastFreeCar = 0;
    int ExchangeRate = 0;
    int isFirstTime = 0;
    std::string carCount;
    std::string QuestsStatus;
    std::string DailyQuestStatus;
    std::string CurrentGloryQuest;
    int Brantel = 0;
    int WatchAds = 0;
    int LastDailyTime = 0;
    int SignMemberShip = 0;
    std::string LastChargeChance;
    int LastTime = 0;
    std::string Token;
    int DeviceInfoRegistered = 0;
    int CurrentTutorialState = 0;
    int ProfileId = 0;
    int RateFlag = 0;
    int BannerUser = 0;

    // One property: its name and the field it lives in (exactly one of the two is set).
    struct Property {
        std::string_view name;
        int GameDataJson::*number = nullptr;
        std::string GameDataJson::*text = nullptr;
    };
    static constexpr size_t kPropertyCount = 43;
    static const std::array<Property, kPropertyCount>& Properties();
    static const Property* FindProperty(std::string_view name);

    // Every property in order under its own name.
    nlohmann::ordered_json ToJson() const;
    // Members named after properties; other members are ignored and missing ones keep their
    // defaults. False, with the member named in `error`, when a member cannot be read as its
    // property's type.
    static bool FromJson(const nlohmann::ordered_json& object, GameDataJson& out, std::string& error);
};
