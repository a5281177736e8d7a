/*
 * Serves the player's leaderboard rank from the preferences, under one key for the main race and
 * another for event races. The stored text is the source: playerRank is only a copy, refreshed in
 * Awake and by GetRank. The coroutine begun in Start reads the store again before it writes the
 * HUD text.
 */
#include "progression/RankManager.h"

#include <charconv>
#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/LeaderBoardHudManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"

namespace {
engine::StaticReset reset([] { RankManager::ins = nullptr; });
}  // namespace

std::string RankManager::RankKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LeaderboardMyRank)
                                     : ToString(ENUM_eventPrefsKeys::EventLeaderboardRank);
}

std::string RankManager::StoredRank() {
    return UplayerPrefs::GetString(RankKey(), "-1");
}

int RankManager::StoredRankNumber() {
    const std::string text = StoredRank();
    // The whole text must be a number: "12" gives 12, while "", "12a" and a value too large for
    // int give -1.
    int rank = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
    return error == std::errc() && end == text.data() + text.size() ? rank : -1;
}

void RankManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    playerRank = StoredRankNumber();
}

void RankManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RankManager::Start() {
    StartCoroutine(WriteRankText());
}

int RankManager::GetRank() {
    playerRank = StoredRankNumber();
    return playerRank;
}

engine::Routine RankManager::WriteRankText() {
    co_await engine::WaitForSeconds(kRankTextDelaySeconds);
    // Without a LevelManager the level counts as 0. Outside the thunder race the text is first
    // written at index 7, as 6 still ends the routine here.
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    if (level <= kRankTextAboveLevelIndex && GameManager::enumRaceType != ENUM_raceType::thunder) co_return;
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (board && board->HudRank) board->HudRank->text = LeaderBoardHudManager::RankText(StoredRankNumber());
}

nlohmann::json RankManager::DumpState() const {
    return {{"playerRank", playerRank},
            {"leaderBoard", leaderBoard.size()},
            {"leaderBoardMyRank", leaderBoardMyRank.size()},
            {"leaderBoardLegacy", leaderBoardLegacy.size()}};
}
