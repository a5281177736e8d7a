/*
 * Turns table text into a JSON array: the text is wrapped, parsed and checked to be an array, and
 * a failure at either step gives none, which getJsonArray turns into an empty list.
 */
#include "foundations/JsonHelper.h"

#include "engine/core/BoundedJson.h"
#include "foundations/LogManager.h"

std::string JsonHelper::Wrap(std::string_view json) {
    return "{ \"array\": " + std::string(json) + "}";
}

std::optional<nlohmann::json> JsonHelper::ReadArray(std::string_view json) {
    std::optional<nlohmann::json> wrapped = engine::BoundedJson::Parse(
        Wrap(json), "JsonHelper: the table", engine::BoundedJson::kTable, engine::LogLevel::Error);
    if (!wrapped) return std::nullopt;
    nlohmann::json& array = (*wrapped)["array"];
    if (!array.is_array()) {
        LogManager::Error("JsonHelper: the text is not a JSON array");
        return std::nullopt;
    }
    // Moves the rows out of the wrapper, which is discarded here, instead of copying the table.
    return std::move(array);
}

void JsonHelper::ReportBadRow(std::string_view error) {
    LogManager::Error("JsonHelper: a row does not fit its type: " + std::string(error));
}
