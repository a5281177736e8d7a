#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// One row of the tutorial's step table.
struct TutorialStep {
    // Shows at the first check whatever number the check is made with.
    static constexpr int kTriggerAtFirstCheck = 4;

    int id = 0;
    // Followed only by the simple runner; the main runner always goes to id + 1.
    int nextId = 0;
    int triggerType = 0;
    // The level index for the checks at start, level-up and restore; the step's own id for the
    // check made when a UI action completes the step before it.
    int triggerValue = 0;
    int guideType = 0;
    std::string description;
    // Guide figure 0, 1 or 2; -1 is the speech panel without a figure.
    int charPos = 0;

    bool ShowsFor(int number) const { return triggerType == kTriggerAtFirstCheck || triggerValue == number; }

    // Absent fields keep their defaults, as the engine's JSON reader leaves them; a field of the
    // wrong kind makes the row bad.
    static bool FromJson(const nlohmann::json& row, TutorialStep& out, std::string& error);
};

// The shape the step resource is read into.
struct TutorialStepList {
    std::vector<TutorialStep> steps;
};
