/*
 * Passes achievement calls on to the platform's current implementation and hands the outcome to an
 * optional callback. Unlocking, incrementing and reporting progress all go through Report, which
 * checks the sign-in, logs failures and answers the caller. Opening the achievements screen and
 * asking for an unlocked state check the sign-in themselves.
 */
#include "progression/GPGAchievementsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/StateDump.h"
#include "foundations/LogManager.h"
#include "platform/Achievements.h"

namespace {

// The global object below registers the dump from its constructor, during static initialization;
// the lambda runs later, when a dump is taken. The counters are added only if the current
// implementation is the local one, as the cast gives null for others.
struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("GPGAchievementsManager", [] {
            nlohmann::json state = {{"signedIn", GPGAchievementsManager::IsAuthenticated()}};
            if (const auto* local =
                    dynamic_cast<const platform::LocalAchievements*>(&platform::Achievements::Current())) {
                state["unlocked"] = local->Unlocked();
                state["reports"] = local->reports.size();
                state["screensShown"] = local->screensShown;
            }
            return state;
        });
    }
} dumpRegistration;

// An empty std::function would throw when called, and the callback is optional.
void Answer(const GPGAchievementsManager::Completion& completion, bool success) {
    if (completion) completion(success);
}

// Reports through the platform when signed in; warns and answers false otherwise.
template <class Call>
void Report(const std::string& id, const char* signedOutWarning, const char* failureWarning,
            const GPGAchievementsManager::Completion& completion, Call call) {
    if (!GPGAchievementsManager::IsAuthenticated()) {
        LogManager::Warning(signedOutWarning);
        Answer(completion, false);
        return;
    }
    // The id and the completion are captured by value because the answer may arrive after Report
    // has returned. failureWarning is captured as a bare pointer, so callers must pass a string
    // that stays alive, such as the literals below.
    call(platform::Achievements::Current(), [id, failureWarning, completion](bool success) {
        if (!success) LogManager::Warning(std::string(failureWarning) + id);
        Answer(completion, success);
    });
}

}  // namespace

bool GPGAchievementsManager::IsAuthenticated() {
    return platform::Achievements::Current().IsSignedIn();
}

void GPGAchievementsManager::UnlockAchievement(const std::string& achievementId,
                                               const Completion& completion) {
    Report(achievementId, "Cannot unlock achievement: user not authenticated",
           "Failed to unlock achievement ", completion,
           [&](platform::Achievements& platform, platform::Achievements::Done done) {
               // An unlock is a progress report of 100, the full amount.
               platform.ReportProgress(achievementId, 100, std::move(done));
           });
}

void GPGAchievementsManager::IncrementAchievement(const std::string& achievementId, int steps,
                                                  const Completion& completion) {
    Report(achievementId, "Cannot increment achievement: user not authenticated",
           "Failed to increment achievement ", completion,
           [&](platform::Achievements& platform, platform::Achievements::Done done) {
               platform.Increment(achievementId, steps, std::move(done));
           });
}

void GPGAchievementsManager::ReportProgress(const std::string& achievementId, double progress,
                                            const Completion& completion) {
    Report(achievementId, "Cannot report achievement progress: user not authenticated",
           "Failed to report progress for achievement ", completion,
           [&](platform::Achievements& platform, platform::Achievements::Done done) {
               platform.ReportProgress(achievementId, progress, std::move(done));
           });
}

void GPGAchievementsManager::ShowAchievementsUI(const Completion& completion) {
    const bool signedIn = IsAuthenticated();
    if (signedIn)
        platform::Achievements::Current().ShowAchievementsUI();
    else
        LogManager::Warning("Cannot show achievements UI: user not authenticated");
    // True means that the screen was asked for, not that the player has closed it.
    Answer(completion, signedIn);
}

bool GPGAchievementsManager::IsUnlocked(const std::string& achievementId) {
    return IsAuthenticated() && platform::Achievements::Current().IsUnlocked(achievementId);
}
