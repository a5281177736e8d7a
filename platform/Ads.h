#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The ad network: rewarded videos and interstitials. Time passes through Update with the real
// seconds since start, so the service needs no clock of its own.
class Ads {
  public:
    using RewardCallback = std::function<void(bool rewarded)>;

    virtual ~Ads() = default;
    virtual bool IsRewardedReady() const = 0;
    // Shows a rewarded video; `done` is called once, with true when the player earned the reward.
    virtual void ShowRewarded(const std::string& placement, RewardCallback done) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void Update(double realSeconds) = 0;

    // The service in use; a LocalAds until another is installed.
    static Ads& Current();
    static void Install(std::shared_ptr<Ads> service);
};

// The stand-in played here: a rewarded video is a sponsored break that grants its reward when
// `breakSeconds` have passed. Fill and failure can be scripted; interstitials are only recorded.
class LocalAds final : public Ads {
  public:
    double breakSeconds = 3;
    // False: no video is ready.
    bool fill = true;
    // The next shown video fails (calls back false) instead of granting.
    bool failNext = false;
    std::vector<std::string> rewardedShown;
    std::vector<std::string> interstitialsShown;

    bool IsRewardedReady() const override { return fill; }
    void ShowRewarded(const std::string& placement, RewardCallback done) override;
    void ShowInterstitial(const std::string& placement) override;
    void Update(double realSeconds) override;
    bool breakShowing() const { return pending_.has_value(); }

  private:
    struct Pending {
        RewardCallback done;
        bool grants;
        std::optional<double> endsAt;
    };
    std::optional<Pending> pending_;
};

}  // namespace platform
