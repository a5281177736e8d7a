#pragma once

#include <string>

#include "engine/core/Component.h"
#include "platform/Attribution.h"

// Starts the attribution service and keeps where the player came from (media source, campaign,
// campaign id) in the plain preferences for the ad-revenue report.
class ApssFlyerInitScript : public engine::Component, public platform::ConversionDataReceiver {
  public:
    static constexpr const char* kMediaSourceKey = "MediaSource";
    static constexpr const char* kCampaignKey = "Campaign";
    static constexpr const char* kCampaignIdKey = "CampaignId";

    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

  protected:
    void Start() override;
    void OnDestroy() override;
};
