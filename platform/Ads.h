#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the ad network says about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    // "REWARDED", "INTER" or "BANNER".
    std::string adFormat;
    std::string placement;
    std::string revenuePrecision;
    std::string networkPlacement;
    std::string dspName;
    // US dollars of a paid impression.
    double revenue = 0;
};

// A banner's place on the screen, in points of a screen 393 points wide, from its top left.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AdRect&) const = default;
};

// The ad mediation network: units created and loaded by id, shown, hidden, with their events. Every
// event comes from Update, on the main thread; time passes through it as the real seconds since
// start, so the network needs no clock of its own.
class Ads {
  public:
    enum class Format { Rewarded, Interstitial, Banner };

    // Handlers of one format's events; any may be empty.
    struct Listener {
        std::function<void(const std::string& unit, const AdInfo&)> loaded;
        std::function<void(const std::string& unit, const std::string& errorCode)> loadFailed;
        std::function<void(const std::string& unit, const AdInfo&)> displayed;
        std::function<void(const std::string& unit, const AdInfo&)> clicked;
        std::function<void(const std::string& unit, const AdInfo&)> hidden;
        std::function<void(const std::string& unit, const std::string& error, const AdInfo&)> displayFailed;
        std::function<void(const std::string& unit, const AdInfo&)> rewardReceived;
        std::function<void(const std::string& unit, const AdInfo&)> revenuePaid;
    };

    virtual ~Ads() = default;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    // `done` comes from a later Update.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetListener(Format format, Listener listener) = 0;

    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) const = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    // A created banner loads by itself and stays hidden until shown.
    virtual void CreateBanner(const std::string& unit) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    // Zero width and height while the banner is not laid out.
    virtual AdRect GetBannerLayout(const std::string& unit) const = 0;
    // Changes whenever a banner may have been laid out or taken away; while it holds, the layouts
    // depend only on the screen's size. No two services, nor two states of one, share a value.
    virtual uint64_t bannersVersion() const = 0;

    virtual void SetMuted(bool muted) = 0;
    // Of the network's configuration for this device.
    virtual std::string CountryCode() const = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual void Update(double realSeconds) = 0;

    // The service in use; a LocalAds until another is installed.
    static Ads& Current();
    static void Install(std::shared_ptr<Ads> service);
};

// The stand-in played here. A load succeeds at the next update while the device has network, and
// fails without (or while `failLoads` is set); a loaded ad is ready while `fill` is set and the
// device has network. A shown full-screen ad is a sponsored break of
// `breakSeconds`: a rewarded one grants its reward when the break ends, and closing it before
// ends it unpaid; either ends hidden. A shown banner is laid out along the bottom of the screen.
// Each display pays `revenue` of its format.
class LocalAds final : public Ads {
  public:
    static constexpr float kScreenPoints = 393;
    static constexpr float kBannerPoints = 50;
    // A banner that failed to load tries again after this many real seconds.
    static constexpr double kBannerRetrySeconds = 30;

    double breakSeconds = 3;
    // False: no loaded ad is ready to show.
    bool fill = true;
    // Loads fail with "NO_FILL".
    bool failLoads = false;
    // The next full-screen show fails to display.
    bool failNext = false;
    std::map<Format, double> revenue = {
        {Format::Rewarded, 0.0125}, {Format::Interstitial, 0.0062}, {Format::Banner, 0.0004}};
    // Units asked to show while ready, in order (one that then failed to display too).
    std::vector<std::string> rewardedShown;
    std::vector<std::string> interstitialsShown;
    std::vector<std::string> bannersShown;
    static constexpr size_t kKeptLoadRequests = 256;
    // The latest loads asked for: the unit and the real seconds of the latest update.
    std::deque<std::pair<std::string, double>> loadRequests;
    bool consent = false;
    bool doNotSell = true;
    bool muted = true;
    int debuggerShown = 0;
    std::string countryCode;

    LocalAds();

    void SetHasUserConsent(bool value) override { consent = value; }
    void SetDoNotSell(bool value) override { doNotSell = value; }
    void Initialize(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    void SetListener(Format format, Listener listener) override { listeners_[format] = std::move(listener); }

    void LoadRewarded(const std::string& unit) override { Load(unit, Format::Rewarded); }
    bool IsRewardedReady(const std::string& unit) const override { return Ready(unit); }
    void ShowRewarded(const std::string& unit) override { ShowFullScreen(unit, Format::Rewarded); }
    void LoadInterstitial(const std::string& unit) override { Load(unit, Format::Interstitial); }
    bool IsInterstitialReady(const std::string& unit) const override { return Ready(unit); }
    void ShowInterstitial(const std::string& unit) override { ShowFullScreen(unit, Format::Interstitial); }

    void CreateBanner(const std::string& unit) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    AdRect GetBannerLayout(const std::string& unit) const override;
    uint64_t bannersVersion() const override { return bannersVersion_; }

    void SetMuted(bool value) override { muted = value; }
    std::string CountryCode() const override { return countryCode; }
    void ShowMediationDebugger() override { ++debuggerShown; }
    void Update(double realSeconds) override;

    // The break on screen.
    struct Break {
        std::string unit;
        Format format;
        double secondsLeft;
    };
    std::optional<Break> Showing() const;
    bool breakShowing() const { return showing_.has_value(); }
    // The break page's close: a rewarded break closed early pays nothing.
    void CloseBreak();
    // Banners on screen with their places.
    std::vector<std::pair<std::string, AdRect>> VisibleBanners() const;
    std::string BannerParameter(const std::string& unit, const std::string& key) const;

  private:
    enum class LoadState { None, Loading, Loaded };
    struct Unit {
        Format format = Format::Rewarded;
        LoadState state = LoadState::None;
        bool created = false;
        bool visible = false;
        double retryAt = -1;
        std::map<std::string, std::string> parameters;
    };
    struct Shown {
        std::string unit;
        Format format;
        std::optional<double> endsAt;
        bool announced = false;
        bool closed = false;
    };

    // Where the unit's banner stands on screen; empty while it is hidden or not loaded.
    static AdRect LayoutOf(const Unit& u);
    void Load(const std::string& unit, Format format);
    bool Ready(const std::string& unit) const;
    void ShowFullScreen(const std::string& unit, Format format);
    // The unit, for a change: the banners' version moves on and the next update looks at the loads.
    Unit& Edit(const std::string& unit);
    void NoteBannersChanged();
    void FinishLoads();
    void RunBreak();
    AdInfo Info(const std::string& unit, Format format) const;
    const Listener& ListenerOf(Format format) const;

    std::map<std::string, Unit> units_;
    std::map<Format, Listener> listeners_;
    std::optional<Shown> showing_;
    std::optional<std::string> failedShow_;
    std::function<void()> initDone_;
    bool initialized_ = false;
    double now_ = 0;
    uint64_t bannersVersion_ = 0;
    // A unit may be loading, or may have become due to load, since the loads were last looked at.
    bool loadsDue_ = true;
    // The earliest time a failed banner loads again.
    double nextRetryAt_ = 0;
};

}  // namespace platform
