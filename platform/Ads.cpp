#include "platform/Ads.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<Ads> current;
engine::StaticReset reset([] { current.reset(); });
}  // namespace

Ads& Ads::Current() {
    if (!current) current = std::make_shared<LocalAds>();
    return *current;
}

void Ads::Install(std::shared_ptr<Ads> service) {
    current = std::move(service);
}

void LocalAds::ShowRewarded(const std::string& placement, RewardCallback done) {
    if (!fill || pending_) {
        engine::Debug::LogWarning("Ads: no rewarded video to show for " + placement);
        if (done) done(false);
        return;
    }
    rewardedShown.push_back(placement);
    pending_ = Pending{std::move(done), !failNext, std::nullopt};
    failNext = false;
}

void LocalAds::ShowInterstitial(const std::string& placement) {
    interstitialsShown.push_back(placement);
}

void LocalAds::Update(double realSeconds) {
    if (!pending_) return;
    // The break starts at the first update after the show.
    if (!pending_->endsAt) pending_->endsAt = realSeconds + breakSeconds;
    if (realSeconds < *pending_->endsAt) return;
    Pending ended = std::move(*pending_);
    pending_.reset();
    if (ended.done) ended.done(ended.grants);
}

}  // namespace platform
