#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/PrefsDatabase.h"

namespace engine {

// The process-wide preferences store: text values under text keys with an explicit save.
// It opens on Application::persistentDataPath() at first use unless Open named a folder.
class Preferences {
  public:
    // Opens the store on `folder`, closing the current one without saving it.
    static void Open(const std::filesystem::path& folder);
    // Drops the store and its unsaved changes, as a crash would.
    static void Close();
    static PrefsDatabase& Store();

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace engine
