#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a JSON text whose top level is a bare array, by wrapping it as the member "array" of an
// object. Rows map by field names through the row type's from_json.
class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
    };

    // An empty list (and an error line) when the text is not an array of such rows.
    template <class T>
    static std::vector<T> getJsonArray(std::string_view json);

    // "{ \"array\": " + json + "}"
    static std::string Wrap(std::string_view json);

  private:
    // The wrapped member when the text reads as an array.
    static std::optional<nlohmann::json> ReadArray(std::string_view json);
    static void ReportBadRow(const std::exception& error);
};

template <class T>
std::vector<T> JsonHelper::getJsonArray(std::string_view json) {
    std::optional<nlohmann::json> array = ReadArray(json);
    if (!array) return {};
    Wrapper<T> wrapper;
    try {
        wrapper.array = array->get<std::vector<T>>();
    } catch (const nlohmann::json::exception& error) {
        ReportBadRow(error);
        return {};
    }
    return wrapper.array;
}
