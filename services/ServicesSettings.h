#pragma once

#include <cstdint>
#include <string>

// The installation's settings of the outside services, from the resource table
// "Settings/services": the five ad units, the ad-revenue host and its access key, and the
// attribution keys, the store ids of the game and its two sibling games, the feedback mailbox,
// the social account and its page, and the maker's web host. A missing or unfit entry keeps its built-in
// value, with a log line that names the entry (never a key's value).
struct ServicesSettings {
    std::string adUnitIdReward = "hangar-rewarded-01";
    std::string bannerAdUnitId = "hangar-banner-hud-01";
    std::string bannerAdUnitIdMainPage = "hangar-banner-main-01";
    std::string bannerAdUnitIdDuriRarMainPage = "hangar-banner-quiz-01";
    std::string interstitialadUni = "hangar-interstitial-01";
    // http or https, without a path.
    std::string adRevenueHost = "https://ads.hangar.example";
    // A GUID in lower-case hexadecimal.
    std::string adRevenueKey = "3f6c2a8e-91d4-4b7a-a0e5-6d2c8b1f4e93";
    std::string attributionDevKey = "hangar-attribution-dev-key";
    std::string attributionAppId = "hangar-attribution-app-id";
    // Store ids (package names) of this game and of the two promoted sibling games.
    std::string appPackageId = "com.hangar.idletycoon";
    std::string firstCrossStoreId = "com.hangar.daskell";
    std::string secondCrossStoreId = "com.hangar.brantel";
    std::string feedbackEmail = "feedback@hangar-game.example";
    std::string instagram = "hangar.game";
    // https, the social account's profile page.
    std::string instagramLink = "https://www.instagram.com/hangar.game";
    // http or https, without a path; the privacy policy lies under it.
    std::string webHost = "https://www.hangar-game.example";

    // Read once per process.
    static const ServicesSettings& Current();
    // Puts settings in force in place of the table's, until the class-level state is reset.
    static void Use(ServicesSettings settings);
    // Moves on whenever the settings in force may have changed.
    static uint64_t Version();
    // The table's text read into settings.
    static ServicesSettings Read(const std::string& text);
    static bool IsGuid(const std::string& text);
};
