#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a JSON text whose top level is a bare array, by wrapping it as the member "array" of an
// object. Rows map by field names: through the row type's checked reader
// `static bool FromJson(const nlohmann::json&, T&, std::string& error)` when it has one, else
// through its nlohmann from_json.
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
    template <class T>
    static constexpr bool kHasCheckedReader = requires(const nlohmann::json& row, T& out,
                                                       std::string& error) {
        { T::FromJson(row, out, error) } -> std::convertible_to<bool>;
    };

    template <class T>
    static bool ReadRows(const nlohmann::json& array, std::vector<T>& rows);

    // The wrapped member when the text reads as an array.
    static std::optional<nlohmann::json> ReadArray(std::string_view json);
    static void ReportBadRow(std::string_view error);
};

template <class T>
bool JsonHelper::ReadRows(const nlohmann::json& array, std::vector<T>& rows) {
    if constexpr (kHasCheckedReader<T>) {
        for (const nlohmann::json& row : array) {
            std::string error;
            if (!T::FromJson(row, rows.emplace_back(), error)) {
                ReportBadRow(error);
                return false;
            }
        }
    } else {
        try {
            rows = array.get<std::vector<T>>();
        } catch (const nlohmann::json::exception& error) {
            ReportBadRow(error.what());
            return false;
        }
    }
    return true;
}

template <class T>
std::vector<T> JsonHelper::getJsonArray(std::string_view json) {
    std::optional<nlohmann::json> array = ReadArray(json);
    if (!array) return {};
    Wrapper<T> wrapper;
    if (!ReadRows(*array, wrapper.array)) return {};
    return wrapper.array;
}
