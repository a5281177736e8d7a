#include "foundations/JsonHelper.h"

#include "foundations/LogManager.h"

std::string JsonHelper::Wrap(std::string_view json) {
    return "{ \"array\": " + std::string(json) + "}";
}

std::optional<nlohmann::json> JsonHelper::ReadArray(std::string_view json) {
    nlohmann::json wrapped = nlohmann::json::parse(Wrap(json), nullptr, false);
    if (wrapped.is_discarded()) {
        LogManager::Error("JsonHelper: the text is not valid JSON");
        return std::nullopt;
    }
    nlohmann::json& array = wrapped["array"];
    if (!array.is_array()) {
        LogManager::Error("JsonHelper: the text is not a JSON array");
        return std::nullopt;
    }
    return std::move(array);
}

void JsonHelper::ReportBadRow(std::string_view error) {
    LogManager::Error("JsonHelper: a row does not fit its type: " + std::string(error));
}
