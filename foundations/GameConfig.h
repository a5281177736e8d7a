#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The values the game's API sends from "/config": shop-video and big-sale timings, the
// notification settings, the offline-earnings button, the reward box and the switches for paying
// with diamonds. Built-in defaults until the cache is loaded; the server's answer replaces them
// and is cached in the preferences for the next start.
class GameConfig : public engine::Component, public engine::StateSource {
  public:
    // What the loader takes for a reward-box interval or start level never cached: never.
    static constexpr int kRewardBoxNever = 10000000;

    static inline GameConfig* Ins = nullptr;
    // Set once the server's configuration has been applied or its loader has given up waiting
    // for a token.
    static inline bool GameConfigStartupHandled = false;

    bool newEventScene = false;
    int offlineEarningCoinOrVideo = 1;
    bool membershipBeforeOfflineEarning = false;
    bool bigOffer = false;
    // Seconds.
    int bigSaleTime = 300;
    // Seconds between two free videos of the shop.
    int videoInShopTime = 300;
    // Minutes.
    int notificationFireTime = 120;
    int bonusOffer = 0;
    int offlineEarningBtnType = 1;
    std::string offlineEarningBtnMessage = "+ Extra 20% Offline Earnings";
    bool localCustomNotification = false;
    std::vector<std::string> localNotificationText;
    std::vector<std::string> localNotificationColor;
    std::string localNotificationImage;
    bool isActiveDiamondButtonLuckySpine = true;
    bool rewardBoxIsActive = true;
    bool rewardBoxIsRnd = false;
    int rewardBoxInterval = 180;
    int rewardBoxStartLevel = 4;
    bool isGetCarbuttonByGem = false;
    bool isBigSaleByGem = false;
    bool interstitialBanner = false;
    int forceReward = 0;

    void ConfigVariable(int offlineEarningState, bool memberShipWindowState, bool bigOfferWindowStatus,
                        int bigSaleTime, int videoInShopTime, int notificationTime, int bonusOffer,
                        int offlineBtnType, const std::string& offlineBtnMessage, bool configStatus,
                        bool localNotification, const std::vector<std::string>& localNotificationText,
                        const std::vector<std::string>& localNotificationColor,
                        const std::string& localNotificationImage, bool rewardBoxIsActive,
                        bool rewardBoxIsRnd, int rewardBoxInterval, int rewardBoxStartLevel,
                        int isGetCarbuttonByGem, int isBigSaleByGem, int bannerMain, int bannerSub,
                        int userHasBanner, int InterstitialAdState, int forceRewardValue);
    void SaveConfigGame();
    // Cached values that cannot be read are logged and count as never cached.
    void LoadConfigGame();
    engine::Routine LoadConfigFromServer();

    std::string StateName() const override { return "GameConfig"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void StoreBannerValues(int bannerMain, int bannerSub, int userHasBanner);
    void LoadRewardBoxAndGemSwitches();
    void LoadCachedServerValues();
    static void StartConfigGame();
};
