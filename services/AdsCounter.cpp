/*
 * Counts watched ads, with the preferences as the lasting copy. Reading and counting up both load
 * the stored number first, so a change in memory that was not saved is lost.
 */
#include "services/AdsCounter.h"

#include <limits>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/RangedPrefs.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { AdsCounter::ins = nullptr; });
}  // namespace

void AdsCounter::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AdsCounter::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void AdsCounter::LoadWatchedAdsCount() {
    // A missing count starts at 0.
    watchedAds = RangedPrefs::Int(ToString(ENUM_prefsKeys::WatchAds), 0, 0, std::numeric_limits<int>::max());
}

void AdsCounter::SaveWatchedAdsCount() const {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::WatchAds), watchedAds);
}

int AdsCounter::GetWatchedAds() {
    LoadWatchedAdsCount();
    return watchedAds;
}

// Adds one ad and saves at once; the argument-free setter does not take a count.
void AdsCounter::SetWatchedAds() {
    LoadWatchedAdsCount();
    watchedAds = RangedPrefs::Increment(watchedAds);
    SaveWatchedAdsCount();
}

// No load is needed first, since the old count is overwritten.
void AdsCounter::ResetWatchedAds() {
    watchedAds = 0;
    SaveWatchedAdsCount();
}
