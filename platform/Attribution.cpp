/*
 * Stands in for the attribution service: events and ad revenue go to the analytics log, while
 * settings and log lines are kept in public members. Attribution::Current makes a LocalAttribution
 * when none is installed. Conversion data takes the other way: Deliver passes the raw text to the
 * receiver given to InitSdk, and ConversionDataToMap turns such text into a flat map.
 */
#include "platform/Attribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Statics.h"
#include "platform/Analytics.h"

namespace platform {
namespace {
std::shared_ptr<Attribution> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Attribution& Attribution::Current() {
    if (!current) current = std::make_shared<LocalAttribution>();
    return *current;
}

void Attribution::Install(std::shared_ptr<Attribution> service) {
    current = std::move(service);
}

Attribution::Values Attribution::ConversionDataToMap(const std::string& json) {
    Values values;
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(json, "Attribution data", engine::BoundedJson::kReply);
    if (!parsed || !parsed->is_object()) return values;
    // dump() would put quotes around a text, so texts are taken out directly:
    // {"a":"x","n":3,"l":[1,2]} gives a = x, n = 3 and l = [1,2].
    for (const auto& [key, value] : parsed->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

void LocalAttribution::SetConsentData(bool subjectToGdpr, bool dataUsage, bool adsPersonalization,
                                      bool adStorage) {
    consentGiven = !subjectToGdpr && dataUsage && adsPersonalization && adStorage;
}

void LocalAttribution::InitSdk(const std::string& key, const std::string& id,
                               ConversionDataReceiver* receiver) {
    devKey = key;
    appId = id;
    // Borrowed, not owned: ForgetReceiver must be called before the object dies, or Deliver would
    // call into a dead object.
    receiver_ = receiver;
}

void LocalAttribution::ForgetReceiver(const ConversionDataReceiver* receiver) {
    if (receiver_ == receiver) receiver_ = nullptr;
}

void LocalAttribution::SendEvent(const std::string& name, const Values& values) {
    Analytics::Current().Record("attribution", name, nlohmann::json(values));
}

void LocalAttribution::LogAdRevenue(const std::string& monetizationNetwork,
                                    const std::string& mediationNetwork, const std::string& currency,
                                    double revenue, const Values& additional) {
    // The revenue stays a JSON number and the additional values a nested object, whereas the
    // values of SendEvent are all texts.
    Analytics::Current().Record("attribution", "ad_revenue",
                                {{"monetization_network", monetizationNetwork},
                                 {"mediation_network", mediationNetwork},
                                 {"currency", currency},
                                 {"revenue", revenue},
                                 {"additional", additional}});
}

void LocalAttribution::Log(const std::string& method, const std::string& text) {
    logLines.push_back(method + ": " + text);
}

void LocalAttribution::Deliver(const std::string& conversionData) {
    // Without a receiver the data is dropped, not kept for a later InitSdk.
    if (receiver_) receiver_->onConversionDataSuccess(conversionData);
}

}  // namespace platform
