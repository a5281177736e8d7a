#pragma once

#include <optional>
#include <string>
#include <string_view>

// The come-back reward configuration of the remote-configuration key "ComeBackReward": the
// notification's title and message and three absence periods in hours.
struct ComeBackRewardData {
    std::string Title;
    std::string Message;
    int PeriodHours_1 = 0;
    int Period_2 = 0;
    int Period_3 = 0;

    // Members by name; a member that is missing or of the wrong kind keeps its empty value (the
    // wrong kind is logged). None when the text is not a JSON object.
    static std::optional<ComeBackRewardData> FromJson(std::string_view text);
};
