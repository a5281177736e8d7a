/*
 * Configures and starts the attribution SDK, then receives its answers. Start hands this object
 * over as the receiver and OnDestroy withdraws it; in between, a successful answer is reduced to
 * three preference values that the ad-revenue report reads later. The failure and app-open
 * callbacks leave those values as they are.
 */
#include "services/ApssFlyerInitScript.h"

#include "engine/storage/Preferences.h"
#include "foundations/LogManager.h"

namespace {
// A field missing from the answer becomes an empty text, so the three keys are written on every
// success.
std::string ValueOr(const platform::Attribution::Values& values, const char* key) {
    const auto it = values.find(key);
    return it == values.end() ? "" : it->second;
}
}  // namespace

void ApssFlyerInitScript::Start() {
    platform::Attribution& attribution = platform::Attribution::Current();
    // Consent and debug settings come before StartSdk, so that they already hold when the SDK
    // begins to send.
    attribution.EnableTcfDataCollection(true);
    attribution.SetConsentData(false, true, true, true);
    attribution.SetIsDebug(isDebug);
    // With getConversionData off no receiver is passed, and the stored origin stays whatever an
    // earlier run left.
    attribution.InitSdk(devKey, appID, getConversionData ? this : nullptr);
    attribution.StartSdk();
}

void ApssFlyerInitScript::OnDestroy() {
    // The SDK was given a plain pointer to this object; a late answer would otherwise reach a
    // destroyed component.
    platform::Attribution::Current().ForgetReceiver(this);
}

// Stored in memory; the preference store's next save takes them to disk.
void ApssFlyerInitScript::onConversionDataSuccess(const std::string& conversionData) {
    platform::Attribution& attribution = platform::Attribution::Current();
    attribution.Log("didReceiveConversionData", conversionData);
    const platform::Attribution::Values values = platform::Attribution::ConversionDataToMap(conversionData);
    // Source and status share one value, parted by a space: a status "Organic" without a source is
    // stored as " Organic".
    const std::string mediaSource = ValueOr(values, "media_source") + " " + ValueOr(values, "af_status");
    engine::Preferences::SetString(kMediaSourceKey, mediaSource);
    engine::Preferences::SetString(kCampaignKey, ValueOr(values, "campaign"));
    engine::Preferences::SetString(kCampaignIdKey, ValueOr(values, "campaign_id"));
    LogManager::Log("conversion media_source: " + mediaSource);
}

void ApssFlyerInitScript::onConversionDataFail(const std::string& error) {
    platform::Attribution::Current().Log("didReceiveConversionDataWithError", error);
}

void ApssFlyerInitScript::onAppOpenAttribution(const std::string& attributionData) {
    platform::Attribution::Current().Log("onAppOpenAttribution", attributionData);
    (void)platform::Attribution::ConversionDataToMap(attributionData);
}

void ApssFlyerInitScript::onAppOpenAttributionFailure(const std::string& error) {
    platform::Attribution::Current().Log("onAppOpenAttributionFailure", error);
}
