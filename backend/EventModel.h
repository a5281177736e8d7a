#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The answer of the event state check: the texts of the event description's members. `state`
// is "1" when the description was read and this app version may take part, "0" otherwise; a
// model with "0" has every other field empty.
struct EventModel {
    std::string state;
    std::string id;
    std::string name;
    std::string type;
    std::string level;
    std::string start_time;
    std::string end_time;
    std::string prize;

    nlohmann::json ToJson() const {
        return {{"state", state},       {"id", id},       {"name", name},
                {"type", type},         {"level", level}, {"start_time", start_time},
                {"end_time", end_time}, {"prize", prize}};
    }
};
