#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// Reads the fields of one data-table row and keeps the first problem it meets, so a row
// parser can read every field in turn and check once at the end. Nothing throws.
class TableRowReader {
  public:
    enum class Bound { any, nonNegative, positive };

    explicit TableRowReader(const nlohmann::json& row);

    // Required fields: an absent key is an error. Optional ones keep `out` when absent.
    void Int(const char* key, int& out, int min, int max);
    void OptionalInt(const char* key, int& out, int min, int max);
    void Double(const char* key, double& out, Bound bound);
    void OptionalDouble(const char* key, double& out, Bound bound);
    void Float(const char* key, float& out, Bound bound);
    void OptionalFloat(const char* key, float& out, Bound bound);
    void Text(const char* key, std::string& out);

    // The array under `key`, or nullptr (with the error recorded) when it is absent or not an array.
    const nlohmann::json* Array(const char* key);
    bool Has(const char* key) const;

    void Fail(std::string problem);
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    const nlohmann::json* Field(const char* key, bool required);
    bool ReadInt(const char* key, const nlohmann::json& value, int min, int max, int& out);
    bool ReadDouble(const char* key, const nlohmann::json& value, Bound bound, double& out);

    const nlohmann::json& row_;
    std::string error_;
};
