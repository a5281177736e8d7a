/*
 * Keeps the launch count and the lifetime count of displayed rewarded videos, and reports
 * milestones reached in either or both. CheckPlayerSessions raises the launch count at start-up,
 * and WatchedVideoCalculator raises the video count for each displayed video. Both end up in
 * TierCascade, which needs launches and videos together and remembers in preferences which tiers
 * were sent. Milestone events leave through SendMilestone to the social SDK, attribution and
 * Firebase.
 */
#include <array>
#include <cstdio>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/RangedPrefs.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Attribution.h"
#include "platform/SocialSdk.h"
#include "services/AdsCounter.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"

namespace {
// One count serves as the minimum for both launches and videos; the flag's preference becomes 1
// once the tier has been sent.
struct Tier {
    int count;
    ENUM_prefsKeys flag;
};

// Ordered from highest to lowest, because TierCascade takes the first match. In ascending order a
// player far ahead would get the small tiers first.
constexpr std::array<Tier, 5> kTiers = {{{30, ENUM_prefsKeys::RewardedAdWatchedOverthirty},
                                         {20, ENUM_prefsKeys::RewardedAdWatchedOvertwenty},
                                         {10, ENUM_prefsKeys::RewardedAdWatchedOverten},
                                         {5, ENUM_prefsKeys::RewardedAdWatchedOverfive},
                                         {3, ENUM_prefsKeys::RewardedAdWatchedOverthree}}};

int ReadInt(ENUM_prefsKeys key) {
    return UplayerPrefs::GetInt(ToString(key), 0);
}

// The plain preference's count; a missing or unreadable one is 0.
int WatchedVideos() {
    const std::optional<int> stored =
        PrefsNumberText::ParseInt(engine::Preferences::GetString(AppLovinAds::kWatchVideoCounterKey, "0"));
    // Negative counts are treated as 0 too, so the milestone tests and the increment start from a
    // valid number.
    return stored && *stored > 0 ? *stored : 0;
}

bool IsSessionMilestone(int session) {
    // True for 5, 10, 15, 20, 25 and 30.
    return session > 0 && session <= 30 && session % 5 == 0;
}

bool IsVideoMilestone(int videos) {
    return (videos >= 1 && videos <= 10) || videos == 15 || videos == 20 || videos == 30 || videos == 40 ||
           videos == 50;
}

std::string TwoDigits(int value) {
    char text[16];
    // Pads to at least two digits without cutting longer numbers: 3 gives "03", 123 gives "123".
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string Text(int value) {
    return std::to_string(value);
}
}  // namespace

// The first tier reached and not yet sent, only that one.
static void TierCascade(AppLovinAds& ads, int session, int videos) {
    for (const Tier& tier : kTiers) {
        // With 12 launches and 11 videos, tiers 30 and 20 are out of reach and 10 is sent. The
        // next call finds that flag set and sends 5, and the one after that sends 3.
        if (session < tier.count || videos < tier.count || ReadInt(tier.flag) == 1) continue;
        ads.PlayerSessionAndAdForFacbookAndAppsFlyer(session, videos);
        UplayerPrefs::SetInt(ToString(tier.flag), 1);
        return;
    }
}

void AppLovinAds::CheckPlayerSessions() {
    const int stored = RangedPrefs::Int(ToString(ENUM_prefsKeys::PlayerSession), 0, 0, INT_MAX);
    const int videos = WatchedVideos();
    const int session = RangedPrefs::Increment(stored);
    // Stored before any report; WatchVideoHandlerForFacebook later reads this value for its own
    // tier test.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::PlayerSession), session);
    LogManager::Log("You visit the game for " + Text(session) + " time");
    if (IsSessionMilestone(session)) PlayerSessionForFacbookAndAppsFlyer(session);
    TierCascade(*this, session, videos);
}

void AppLovinAds::WatchedVideoCalculator() {
    const int before = WatchedVideos();
    LogManager::Log("Current watched videos: " + Text(before));
    // Gets the count without the current video, so milestones trail by one: AdWatched_3 goes out
    // when the fourth video is displayed, and the first video sends none.
    WatchVideoHandlerForFacebook(before);
    const int after = RangedPrefs::Increment(before);
    engine::Preferences::SetString(kWatchVideoCounterKey, Text(after));
    if (AdsCounter::ins) AdsCounter::ins->SetWatchedAds();
    // This test uses the new count, so the thirtieth video itself logs skn_ad10 and
    // WatchedAd_Ten_03.
    if (after % 10 == 0) {
        FirebaseAnalytics::LogEvent("skn_ad10");
        FirebaseAnalytics::LogEvent("WatchedAd_Ten_" + TwoDigits(after / 10));
    }
}

void AppLovinAds::WatchVideoHandlerForFacebook(int watchedBefore) {
    const int session = ReadInt(ENUM_prefsKeys::PlayerSession);
    LogManager::Log("Player session: " + Text(session));
    LogManager::Log("Watched videos: " + Text(watchedBefore));
    if (IsVideoMilestone(watchedBefore)) RewardedAdWatchedForFacbookAndAppsFlyer(watchedBefore);
    // Tests for 101 or more with a stored flag rather than for an exact count, so a player already
    // at 105 without the flag still gets the event, once, under the fixed name AdWatched_101.
    if (watchedBefore >= 101 && ReadInt(ENUM_prefsKeys::RewardedAdWatchedOverHundred) != 1) {
        RewardedAdWatchedForFacbookAndAppsFlyer(101);
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RewardedAdWatchedOverHundred), 1);
    }
    TierCascade(*this, session, watchedBefore);
}

void AppLovinAds::SendMilestone(const std::string& name, const std::string& description,
                                const std::map<std::string, std::string>& values) {
    // The description goes only to the social SDK and the values only to attribution. Firebase
    // receives the bare name, so the callers build the numbers into it.
    platform::SocialSdk::LogAppEvent(name, 1.0f, {{"fb_description", description}});
    platform::Attribution::Current().SendEvent(name, values);
    FirebaseAnalytics::LogEvent(name);
}

void AppLovinAds::PlayerSessionForFacbookAndAppsFlyer(int session) {
    SendMilestone("PlayerSession" + Text(session), "Log for session: Player Session is " + Text(session),
                  {{"playerSessionNumber", Text(session)}});
}

void AppLovinAds::PlayerSessionAndAdForFacbookAndAppsFlyer(int session, int ads) {
    // Carries the actual counts, not the tier's: 12 launches and 11 videos give
    // PlayerSession_AdWatched_12_11.
    SendMilestone("PlayerSession_AdWatched_" + Text(session) + "_" + Text(ads),
                  "Player Session is " + Text(session) + " and Player watch " + Text(ads) + " Ads ",
                  {{"playerSessionNumber", Text(session)}, {"adsNumber", Text(ads)}});
}

void AppLovinAds::RewardedAdWatchedForFacbookAndAppsFlyer(int ads) {
    SendMilestone("AdWatched_" + Text(ads), "Log for Ad : Player watch " + Text(ads) + " Ads",
                  {{"adsNumber", Text(ads)}});
}
