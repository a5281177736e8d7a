/*
 * Turns one JSON row into a TutorialStep, checking the kind of each field it knows; the first bad
 * one stops the reading and is named in the error text. Other keys in the row are ignored.
 */
#include "ui/TutorialStep.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadInt(const nlohmann::json& row, const char* name, int& out, std::string& error) {
    const auto it = row.find(name);
    if (it == row.end()) return true;
    // The test is on the JSON kind, so 3.0, "3" and null are all refused even though the key is
    // present.
    if (!it->is_number_integer()) {
        error = std::string("tutorial step field \"") + name + "\" is not a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

bool TutorialStep::FromJson(const nlohmann::json& row, TutorialStep& out, std::string& error) {
    if (!row.is_object()) {
        error = "tutorial step is not an object";
        return false;
    }
    TutorialStep step;
    if (!ReadInt(row, "id", step.id, error) || !ReadInt(row, "nextId", step.nextId, error) ||
        !ReadInt(row, "triggerType", step.triggerType, error) ||
        !ReadInt(row, "triggerValue", step.triggerValue, error) ||
        !ReadInt(row, "guideType", step.guideType, error) || !ReadInt(row, "charPos", step.charPos, error))
        return false;
    if (const auto it = row.find("description"); it != row.end()) {
        if (!it->is_string()) {
            error = "tutorial step field \"description\" is not a text";
            return false;
        }
        step.description = it->get<std::string>();
    }
    // Until this line out is untouched, so a row that fails halfway leaves the caller's step as it
    // was.
    out = std::move(step);
    return true;
}
