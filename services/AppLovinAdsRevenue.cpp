/*
 * Turns one paid-impression callback into several independent reports. The country and the stored
 * campaign origin are read first because the game's own report carries them; that report then runs
 * as a coroutine while the attribution and analytics calls are made directly from the same ad
 * info. The origin comes from preferences that ApssFlyerInitScript fills when conversion data
 * arrives, so the revenue report depends on that earlier callback.
 */
#include "engine/storage/Preferences.h"
#include "foundations/LogManager.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/SocialSdk.h"
#include "progression/AchievementManager.h"
#include "services/AdRevenueClient.h"
#include "services/AdRevenueData.h"
#include "services/AppLovinAds.h"
#include "services/ApssFlyerInitScript.h"
#include "services/SessionController.h"

namespace {
// "-1" tells the report that nothing was ever stored under the key. A stored empty text passes
// through as empty, because the test is for the key and not for its content.
std::string PlainOrMissing(const char* key) {
    return engine::Preferences::HasKey(key) ? engine::Preferences::GetString(key) : "-1";
}
}  // namespace

// Each paid impression goes to the social SDK (full-screen ads only), the game's own revenue
// report, attribution and analytics, and counts toward the video-ads achievement.
void AppLovinAds::OnAdRevenuePaidEvent(const std::string& /*unit*/, const platform::AdInfo& info,
                                       bool fullScreen) {
    const std::string country = platform::Ads::Current().CountryCode();
    // The amount is narrowed to float for this call alone; the reports below start from
    // info.revenue itself.
    if (fullScreen)
        platform::SocialSdk::LogAppEvent("AdImpression", static_cast<float>(info.revenue),
                                         {{"fb_currency", "USD"}});

    AdRevenueData data(country, info.adUnitIdentifier, info.adFormat, info.revenue,
                       PlainOrMissing(ApssFlyerInitScript::kMediaSourceKey),
                       PlainOrMissing(ApssFlyerInitScript::kCampaignKey),
                       PlainOrMissing(ApssFlyerInitScript::kCampaignIdKey));
    // Without an HTTP client only this report is dropped and the rest still go out. The data is
    // moved into the coroutine, so the code below reads info and country instead.
    if (http_) StartCoroutine(AdRevenueClient::SendAdRevenue(*http_, std::move(data)));

    SessionController* session = SessionController::Instance();
    platform::Attribution& attribution = platform::Attribution::Current();
    attribution.LogAdRevenue(info.networkName, "applovin_max", "USD", info.revenue,
                             {{"country", country},
                              {"ad_unit", info.adUnitIdentifier},
                              {"placement", info.placement},
                              {"ad_type", info.adFormat},
                              {"revenue_precision", info.revenuePrecision},
                              {"network_placement", info.networkPlacement},
                              {"dsp_name", info.dspName},
                              {"mediation_id", "max"},
                              {"session_id", session->SessionId()},
                              {"session_uptime", std::to_string(session->SessionUptime())}});
    LogManager::Log("Ad revenue: " + country + " " + info.adUnitIdentifier + " " + info.adFormat + " " +
                    info.placement);
    // Sent beside the ad-revenue record above as an ordinary event, with the amount as text from
    // the revenue client's formatter and a quantity of 1 for the one impression.
    attribution.SendEvent("impression", {{"af_currency", "USD"},
                                         {"af_revenue", AdRevenueClient::RevenueText(info.revenue)},
                                         {"ad_platform", "AppLovin"},
                                         {"af_quantity", "1"}});
    platform::Analytics::Current().Record("analytics", "ad_impression",
                                          {{"ad_platform", "AppLovin"},
                                           {"ad_source", info.networkName},
                                           {"ad_unit_name", info.adUnitIdentifier},
                                           {"ad_format", info.adFormat},
                                           {"value", info.revenue},
                                           {"currency", "USD"}});
    AchievementManager::AddToTotalVideoAdsWatchedAndCheckAchievement();
}
