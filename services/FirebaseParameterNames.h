/*
 * Supplies a second set of analytics names as compile-time strings, with no logic or state of its
 * own. Being constexpr static members they are implicitly inline, so many source files can include
 * the header without a separate definition.
 */
#pragma once

// More event names, and one parameter name, sent through FirebaseAnalytics letter for letter.
struct FirebaseParameterNames {
    static constexpr const char* GameCenterGame = "Game_Center_Game";
    static constexpr const char* BigSaleByAds = "Big_Sale_by_Ads";
    static constexpr const char* SpeedBoosterByAds = "Speed_booster_by_Ads";
    static constexpr const char* BoosterX2ByAds = "Booster_x2_by_Ads";
    static constexpr const char* Diamond = "Diamond";
    static constexpr const char* Gold = "Gold";
    static constexpr const char* FreeDeliveryByAds = "Free_Delivery_by_Ads";
    static constexpr const char* FreeUpgradeByAds = "Free_upgrade_by_Ads";
    static constexpr const char* LoginGoogle = "Login_Google";
    static constexpr const char* GooglePlayGame = "Google_Play_Game";
    static constexpr const char* OpenRateUsPage = "Open_RateUs_Page";
    static constexpr const char* OfflineEarningByAds = "Offline_earning_by_Ads";
    // Same text as FirebaseLogs::ShowVideoAd; the two have to stay equal for the events to be
    // counted together.
    static constexpr const char* ShowVideoAd = "Show_Video_Ad";
    // The spelling here and in the next name is what gets sent, so a corrected text would count as
    // a new event.
    static constexpr const char* ComplateConsumePrchase = "ComplateConsumePrchase";
    static constexpr const char* ComplateSubscriptionPrchase = "ComplateSubscriptionPrchase";
    static constexpr const char* BuyingSubscription = "Buying_Subscription";
    static constexpr const char* BuyingDiamond = "Buying_Diamond";
    static constexpr const char* UnlockLevel = "Unlock_level";
    static constexpr const char* LuckySpineByAds = "Lucky_spine_by_Ads";
    static constexpr const char* BuyingDiscount = "Buying_Discount";
    static constexpr const char* BuyingEarningIncrease = "Buying_EarningIncrease";
    // Ends in an underscore, so a suffix can be joined on directly; "Unlock_level" above has none
    // and reads as a complete name.
    static constexpr const char* UnlockCar = "Unlock_car_";
    static constexpr const char* BuyingCar = "Buying_Car";
    static constexpr const char* BuyingCarByAds = "Buying_Car_by_Ads";
    static constexpr const char* GameTour = "Game_tour";
    static constexpr const char* UfoByAds = "Ufo_by_Ads";
    // A different text from "Buying_Car_by_Ads", so the two are counted apart although the members
    // look alike.
    static constexpr const char* BuyingCarByVideoAds = "Buying_Car_by_Video_Ads";
    static constexpr const char* RewardBoxGiveReward = "Giving_reward_by_reward_box";
    static constexpr const char* RewardBoxOnBoxClick = "On_reward_box_click";
    static constexpr const char* ClickCrossSellingInstall = "On_CrossSelling_Click_Install";
    static constexpr const char* InstalledFromCrossSelling = "On_Install_From_CrossSelling";
    static constexpr const char* ClickEventInstall = "On_Event_Click_Install";
    static constexpr const char* InstalledFromEvent = "On_Install_From_Event";
    static constexpr const char* TestFireBaseLog = "Test_FireBase_Log";
};
