#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace test {

// The first column of the first row a query gives: "<none>" for no row, "<null>" for a null,
// "<error>" when the query fails.
inline std::string QueryOne(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else if (rc == SQLITE_DONE) {
            result = "<none>";
        }
    }
    sqlite3_finalize(statement);
    return result;
}

// The same on a file opened read-only; "<error>" also when the file does not open.
inline std::string QueryOne(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        result = QueryOne(db, sql);
    sqlite3_close(db);
    return result;
}

}  // namespace test
