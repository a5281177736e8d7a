#include "progression/RankManager.h"

#include <charconv>
#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { RankManager::ins = nullptr; });
}  // namespace

void RankManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RankManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

int RankManager::GetRank() {
    const std::string key = GameManager::enumRaceType == ENUM_raceType::central
                                ? ToString(ENUM_prefsKeys::LeaderboardMyRank)
                                : ToString(ENUM_eventPrefsKeys::EventLeaderboardRank);
    const std::string text = UplayerPrefs::GetString(key, "-1");
    int rank = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
    playerRank = error == std::errc() && end == text.data() + text.size() ? rank : -1;
    return playerRank;
}
