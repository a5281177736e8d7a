/*
 * Writes the player's place and prize into the two labels of the reward window, passing over a
 * label that is not assigned, and reports the label texts and the window's visibility for the
 * state dump.
 */
#include "progression/EventRewardedGuiController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "foundations/LogManager.h"

void EventRewardedGuiController::SetPlayerRewardInfo(int rankNumber, int diamondNumber) {
    LogManager::Error(std::to_string(diamondNumber));
    if (rank) rank->text = "Your Rank : " + std::to_string(rankNumber);
    if (diamond) diamond->text = "Your Reward : " + std::to_string(diamondNumber);
}

nlohmann::json EventRewardedGuiController::DumpState() const {
    return {{"rank", rank ? rank->text : ""},
            {"diamond", diamond ? diamond->text : ""},
            {"shown", gameObject().activeInHierarchy()}};
}
