/*
 * Simulates an ad network without sending anything: calls change the state of units kept by id,
 * and Update moves time on and plays out the consequences. Each Update answers a pending
 * Initialize, ends loads, reports a failed show and then advances the full-screen break, in that
 * order. Handlers may call back into the service, so pending state is cleared before they run.
 * Changes that can affect banners take a new number from a clock shared by all instances, which
 * lets callers cache layouts.
 */
#include "platform/Ads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Statics.h"
#include "platform/Reachability.h"

namespace platform {
namespace {
std::shared_ptr<Ads> current;
engine::StaticReset reset([] { current.reset(); });

// The region of the device's language setting ("de_DE.UTF-8" -> "DE"); "US" without one.
std::string RegionOfLocale() {
    // The first variable with a usable region wins; "C" or "de" has none, so the next variable is
    // tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string text(value);
        const size_t underscore = text.find('_');
        // Two characters must follow the underscore: "de_DE" has it at 2 and size 5, which passes,
        // while "de_D" is skipped.
        if (underscore == std::string::npos || underscore + 3 > text.size()) continue;
        std::string region = text.substr(underscore + 1, 2);
        if (std::isupper(static_cast<unsigned char>(region[0])) &&
            std::isupper(static_cast<unsigned char>(region[1])))
            return region;
    }
    return "US";
}

const char* FormatName(Ads::Format format) {
    switch (format) {
        case Ads::Format::Rewarded:
            return "REWARDED";
        case Ads::Format::Interstitial:
            return "INTER";
        case Ads::Format::Banner:
            return "BANNER";
    }
    return "";
}

bool Online() {
    return Reachability::Current() != NetworkReachability::NotReachable;
}

// Shared by every service, so a version is never seen twice.
uint64_t versionClock = 0;
}  // namespace

Ads& Ads::Current() {
    if (!current) current = std::make_shared<LocalAds>();
    return *current;
}

void Ads::Install(std::shared_ptr<Ads> service) {
    current = std::move(service);
}

// The clock is not reset along with `current`, so a service built later still starts on an unused
// version.
LocalAds::LocalAds() : countryCode(RegionOfLocale()), bannersVersion_(++versionClock) {}

void LocalAds::NoteBannersChanged() {
    bannersVersion_ = ++versionClock;
}

// Adds the unit if it is unknown. The reference stays valid while other units are added, since map
// nodes do not move.
LocalAds::Unit& LocalAds::Edit(const std::string& unit) {
    NoteBannersChanged();
    loadsDue_ = true;
    return units_[unit];
}

void LocalAds::Initialize(std::function<void()> done) {
    // Update recognises a pending start by this function being set, so `done` must not be empty. A
    // second call before the next Update replaces the first.
    initDone_ = std::move(done);
}

const Ads::Listener& LocalAds::ListenerOf(Format format) const {
    // A shared empty listener lets callers test a handler directly, whether or not the format was
    // ever registered.
    static const Listener none;
    const auto it = listeners_.find(format);
    return it == listeners_.end() ? none : it->second;
}

AdInfo LocalAds::Info(const std::string& unit, Format format) const {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.networkName = "LocalAds";
    info.adFormat = FormatName(format);
    info.revenuePrecision = "exact";
    info.networkPlacement = unit;
    info.dspName = "";
    const auto it = revenue.find(format);
    info.revenue = it == revenue.end() ? 0 : it->second;
    return info;
}

void LocalAds::Load(const std::string& unit, Format format) {
    if (loadRequests.size() >= kKeptLoadRequests) loadRequests.pop_front();
    loadRequests.emplace_back(unit, now_);
    Unit& u = Edit(unit);
    u.format = format;
    // An ad already loaded is kept, so asking again brings no second `loaded` event.
    if (u.state == LoadState::Loaded) return;
    u.state = LoadState::Loading;
}

// Network and `fill` are judged at the moment of asking: a loaded ad stops being ready offline and
// is ready again once the network returns. While a break is on screen no unit is ready.
bool LocalAds::Ready(const std::string& unit) const {
    const auto it = units_.find(unit);
    return it != units_.end() && it->second.state == LoadState::Loaded && fill && !showing_ && Online();
}

void LocalAds::ShowFullScreen(const std::string& unit, Format format) {
    const bool ready = Ready(unit);
    if (ready) (format == Format::Rewarded ? rewardedShown : interstitialsShown).push_back(unit);
    // A scripted failure leaves the unit loaded, so it can be shown again without a new load.
    // failNext is used up even when the unit was not ready anyway.
    if (!ready || failNext) {
        failNext = false;
        failedShow_ = unit;
        // Update reads the format back from the unit to find the listener for the failure.
        Edit(unit).format = format;
        return;
    }
    // Showing uses the ad up; the unit needs another load before it is ready again. The break has
    // no end time until RunBreak announces it.
    Edit(unit).state = LoadState::None;
    showing_ = Shown{unit, format, std::nullopt, false, false};
}

void LocalAds::CreateBanner(const std::string& unit) {
    Unit& u = Edit(unit);
    u.format = Format::Banner;
    u.created = true;
    if (u.state == LoadState::None) u.state = LoadState::Loading;
}

void LocalAds::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                       const std::string& value) {
    Edit(unit).parameters[key] = value;
}

std::string LocalAds::BannerParameter(const std::string& unit, const std::string& key) const {
    const auto it = units_.find(unit);
    if (it == units_.end()) return "";
    const auto p = it->second.parameters.find(key);
    return p == it->second.parameters.end() ? "" : p->second;
}

void LocalAds::ShowBanner(const std::string& unit) {
    Unit& u = Edit(unit);
    if (!u.created) {
        engine::Debug::LogWarning("Ads: banner " + unit + " shown before it was created");
        return;
    }
    if (u.visible) return;
    u.visible = true;
    // A banner shown while still loading is counted and paid by FinishLoads, if it is still
    // visible when its load succeeds.
    if (u.state != LoadState::Loaded) return;
    bannersShown.push_back(unit);
    if (const auto& paid = ListenerOf(Format::Banner).revenuePaid) paid(unit, Info(unit, Format::Banner));
}

// Does not go through Edit, so an unknown unit is not added and no pass over the loads is asked
// for.
void LocalAds::HideBanner(const std::string& unit) {
    const auto it = units_.find(unit);
    if (it == units_.end() || !it->second.visible) return;
    it->second.visible = false;
    NoteBannersChanged();
}

AdRect LocalAds::LayoutOf(const Unit& u) {
    if (!u.visible || u.state != LoadState::Loaded) return {};
    const float width = static_cast<float>(std::max(engine::Screen::width, 1));
    // Height in points follows from the fixed width of 393: a 1080 by 1920 screen is about 698.7
    // points high, so the banner starts at 648.7. The width is at least 1 to avoid dividing by
    // zero.
    const float screenPoints = kScreenPoints * static_cast<float>(engine::Screen::height) / width;
    return {0, screenPoints - kBannerPoints, kScreenPoints, kBannerPoints};
}

AdRect LocalAds::GetBannerLayout(const std::string& unit) const {
    const auto it = units_.find(unit);
    return it == units_.end() ? AdRect{} : LayoutOf(it->second);
}

std::vector<std::pair<std::string, AdRect>> LocalAds::VisibleBanners() const {
    // Asked every frame: the units are read where they stand, not looked up again by name.
    std::vector<std::pair<std::string, AdRect>> shown;
    for (const auto& [unit, u] : units_) {
        if (u.format != Format::Banner) continue;
        const AdRect rect = LayoutOf(u);
        if (rect.width > 0) shown.emplace_back(unit, rect);
    }
    return shown;
}

std::optional<LocalAds::Break> LocalAds::Showing() const {
    if (!showing_) return std::nullopt;
    // Before the break is announced its full length is reported, as its clock has not started.
    const double left = showing_->endsAt ? std::max(0.0, *showing_->endsAt - now_) : breakSeconds;
    return Break{showing_->unit, showing_->format, left};
}

void LocalAds::CloseBreak() {
    // Only marks the break; RunBreak ends it in a later Update. If it was not yet announced, the
    // next Update announces it and the one after ends it.
    if (showing_) showing_->closed = true;
}

void LocalAds::Update(double realSeconds) {
    now_ = realSeconds;
    if (initDone_) {
        initialized_ = true;
        // Moved out and cleared before the call, so `done` may call Initialize again for the next
        // Update.
        std::function<void()> done = std::move(initDone_);
        initDone_ = nullptr;
        done();
    }
    FinishLoads();
    if (failedShow_) {
        const std::string unit = *failedShow_;
        // Cleared first, so a handler that shows again and fails is reported at the next Update.
        failedShow_.reset();
        const Format format = units_[unit].format;
        if (const auto& failed = ListenerOf(format).displayFailed)
            failed(unit, showing_ ? "another ad is showing" : "no ad loaded", Info(unit, format));
    }
    // Runs last, so a break started by a handler above is announced in this same Update.
    RunBreak();
}

// Every load under way ends here; the handlers may start new ones, which end at the next update.
// The units are looked at only when one may be loading or a failed banner is due again.
void LocalAds::FinishLoads() {
    if (!loadsDue_ && now_ < nextRetryAt_) return;
    loadsDue_ = false;
    // Collected afresh on each pass; banners still waiting must put their time back below, or
    // their retry would be forgotten.
    nextRetryAt_ = std::numeric_limits<double>::infinity();
    std::vector<std::pair<std::string, Format>> loaded, failed;
    for (auto& [unit, u] : units_) {
        if (u.state == LoadState::None && u.created && u.retryAt >= 0) {
            if (now_ < u.retryAt) {
                nextRetryAt_ = std::min(nextRetryAt_, u.retryAt);
                continue;
            }
            // A retry takes two updates: a load that failed at 10 is due at 40, the first update
            // from then on sets Loading, and the following one ends the load.
            u.retryAt = -1;
            u.state = LoadState::Loading;
            loadsDue_ = true;
            continue;
        }
        if (u.state != LoadState::Loading) continue;
        NoteBannersChanged();
        if (Online() && !failLoads) {
            u.state = LoadState::Loaded;
            loaded.emplace_back(unit, u.format);
        } else {
            u.state = LoadState::None;
            if (u.format == Format::Banner) {
                u.retryAt = now_ + kBannerRetrySeconds;
                if (u.created) nextRetryAt_ = std::min(nextRetryAt_, u.retryAt);
            }
            failed.emplace_back(unit, u.format);
        }
    }
    // Handlers run after the loop over the units, so a load they start is not finished in the same
    // pass.
    for (const auto& [unit, format] : loaded) {
        if (const auto& handler = ListenerOf(format).loaded) handler(unit, Info(unit, format));
        const Unit& u = units_[unit];
        if (format == Format::Banner && u.visible) {
            bannersShown.push_back(unit);
            if (const auto& paid = ListenerOf(format).revenuePaid) paid(unit, Info(unit, format));
        }
    }
    for (const auto& [unit, format] : failed)
        if (const auto& handler = ListenerOf(format).loadFailed)
            handler(unit, Online() ? "NO_FILL" : "NO_NETWORK");
}

void LocalAds::RunBreak() {
    if (!showing_) return;
    // Copied because the handlers still need the unit after showing_ is reset.
    const std::string unit = showing_->unit;
    const Format format = showing_->format;
    const Listener& listener = ListenerOf(format);
    if (!showing_->announced) {
        showing_->announced = true;
        // The time counts from the announcement, not from the show call: announced at 10 with
        // breakSeconds 3, the break ends at the first update at 13 or later.
        showing_->endsAt = now_ + breakSeconds;
        if (listener.displayed) listener.displayed(unit, Info(unit, format));
        if (listener.revenuePaid) listener.revenuePaid(unit, Info(unit, format));
        return;
    }
    if (!showing_ || (!showing_->closed && now_ < *showing_->endsAt)) return;
    // Decided before the reset discards `closed`. A close forfeits the reward even if the time has
    // also run out by this update.
    const bool rewarded = format == Format::Rewarded && !showing_->closed;
    // Ready refuses while a break is showing, so it must be gone before the handlers run for them
    // to start the next ad.
    showing_.reset();
    if (rewarded && listener.rewardReceived) listener.rewardReceived(unit, Info(unit, format));
    if (listener.hidden) listener.hidden(unit, Info(unit, format));
}

}  // namespace platform
