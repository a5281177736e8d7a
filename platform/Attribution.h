#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where a conversion-data answer of the attribution service goes.
class ConversionDataReceiver {
  public:
    virtual ~ConversionDataReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The attribution service: where players came from, and the app's in-app and ad-revenue events.
class Attribution {
  public:
    using Values = std::map<std::string, std::string>;

    virtual ~Attribution() = default;
    virtual void EnableTcfDataCollection(bool enabled) = 0;
    virtual void SetConsentData(bool subjectToGdpr, bool dataUsage, bool adsPersonalization,
                                bool adStorage) = 0;
    virtual void SetIsDebug(bool debug) = 0;
    // receiver may be null: no conversion data is asked for.
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         ConversionDataReceiver* receiver) = 0;
    // Forgets the receiver, which is going away.
    virtual void ForgetReceiver(const ConversionDataReceiver* receiver) = 0;
    virtual void StartSdk() = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void SendEvent(const std::string& name, const Values& values) = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, const std::string& mediationNetwork,
                              const std::string& currency, double revenue, const Values& additional) = 0;
    // The service's own log.
    virtual void Log(const std::string& method, const std::string& text) = 0;

    // The service's JSON-to-map: the members of a JSON object, texts as they are and other values
    // as their JSON text; anything but an object gives an empty map.
    static Values ConversionDataToMap(const std::string& json);

    // The service in use; a LocalAttribution until another is installed.
    static Attribution& Current();
    static void Install(std::shared_ptr<Attribution> service);
};

// This machine has no attribution service: its calls are written to the analytics log under the
// service "attribution"; conversion data comes only when a test hands it over (Deliver).
class LocalAttribution final : public Attribution {
  public:
    bool tcfCollection = false;
    bool debug = false;
    bool started = false;
    bool consentGiven = false;
    std::string devKey;
    std::string appId;
    std::string customerUserId;
    std::vector<std::string> logLines;

    void EnableTcfDataCollection(bool enabled) override { tcfCollection = enabled; }
    void SetConsentData(bool subjectToGdpr, bool dataUsage, bool adsPersonalization, bool adStorage) override;
    void SetIsDebug(bool value) override { debug = value; }
    void InitSdk(const std::string& key, const std::string& id, ConversionDataReceiver* receiver) override;
    void ForgetReceiver(const ConversionDataReceiver* receiver) override;
    void StartSdk() override { started = true; }
    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    void SendEvent(const std::string& name, const Values& values) override;
    void LogAdRevenue(const std::string& monetizationNetwork, const std::string& mediationNetwork,
                      const std::string& currency, double revenue, const Values& additional) override;
    void Log(const std::string& method, const std::string& text) override;

    // Hands conversion data to the receiver, as the service would after start.
    void Deliver(const std::string& conversionData);
    ConversionDataReceiver* receiver() const { return receiver_; }

  private:
    ConversionDataReceiver* receiver_ = nullptr;
};

}  // namespace platform
