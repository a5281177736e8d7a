/*
 * Reads a small settings object from JSON text, strict about the whole but lenient about its
 * members. FromJson parses the text and passes each member to ReadText or ReadWhole, which write
 * the field only when the value suits it.
 */
#include "foundations/ComeBackRewardData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"

namespace {

void ReportWrongKind(const std::string& name) {
    engine::Debug::LogWarning("ComeBackReward: member " + name + " has the wrong kind; left empty");
}

void ReadText(const nlohmann::json& object, const std::string& name, std::string& field) {
    const auto it = object.find(name);
    // A missing member is skipped silently, while one that is present as null is reported as the
    // wrong kind.
    if (it == object.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else {
        ReportWrongKind(name);
    }
}

void ReadWhole(const nlohmann::json& object, const std::string& name, int& field) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    // The limits are tested before get<int>(), which would narrow without an error: 3000000000 is
    // reported, not wrapped. 24.0 is refused too, because JSON holds it as a floating-point
    // number.
    if (it->is_number_integer() && *it >= std::numeric_limits<int>::min() &&
        *it <= std::numeric_limits<int>::max()) {
        field = it->get<int>();
    } else {
        ReportWrongKind(name);
    }
}

}  // namespace

std::optional<ComeBackRewardData> ComeBackRewardData::FromJson(std::string_view text) {
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(text, "The come-back reward configuration", engine::BoundedJson::kReply);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& object = *parsed;
    ComeBackRewardData data;
    ReadText(object, "Title", data.Title);
    ReadText(object, "Message", data.Message);
    ReadWhole(object, "PeriodHours_1", data.PeriodHours_1);
    ReadWhole(object, "Period_2", data.Period_2);
    ReadWhole(object, "Period_3", data.Period_3);
    return data;
}
